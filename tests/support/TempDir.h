#pragma once

#include <QString>
#include <QTemporaryDir>

// A private temporary folder for one test, removed with its contents afterwards.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // The path of `name` inside the folder.
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
