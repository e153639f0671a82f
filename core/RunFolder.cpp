#include "core/RunFolder.h"

#include "core/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace mdlMain {

std::unique_ptr<QTemporaryDir> MakeRunFolder(const QString& fallback) {
    // QDir::tempPath() is "" for a TMPDIR that names no folder: a folder made there would stand
    // at the root.
    for (const QString& base : {QDir::tempPath(), fallback}) {
        if (base.isEmpty() || !QFileInfo(base).isDir())
            continue;
        auto folder =
            std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("quillo-XXXXXX")));
        if (folder->isValid())
            return folder;
    }
    prompt::MsgBox(QStringLiteral("一時ファイルのフォルダを作成できません。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    return nullptr;
}

} // namespace mdlMain
