#pragma once

#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/progress.h"

#include <QString>

// The progress window of a vector file read: shown with the file's name for the life of the
// guard and hidden when it ends, whichever way the read ends.
class VectorLoadProgress {
public:
    explicit VectorLoadProgress(const QString& nativePath) : window_(progress::Current()) {
        window_.StatusText(QStringLiteral("ベクタファイル読込中...[") +
                           mdlMain::GetFileName(StoredPath::FromNative(nativePath)) + u']');
        window_.ShowEx();
    }
    ~VectorLoadProgress() { window_.HideEx(); }
    VectorLoadProgress(const VectorLoadProgress&) = delete;
    VectorLoadProgress& operator=(const VectorLoadProgress&) = delete;

    void Disp(std::int64_t value, std::int64_t maximum) { window_.Disp(value, maximum); }

private:
    progress::Progress& window_;
};
