#pragma once

#include <QDir>
#include <QString>

// The one-frame movie every symbol preview writes into the run's preview folder.
inline QString SymbolPreviewFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("SyblPrev.swf"));
}
