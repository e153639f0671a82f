#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace mdlMain {

// Makes the private folder of this run's files (previews, waveforms), removed with the object:
// in the system's temporary folder (TMPDIR), or in `fallback` when it cannot be made there (TMPDIR
// names a missing folder or one that takes no files). When neither works it shows
// "一時ファイルのフォルダを作成できません。" and gives nothing; nothing is ever made at the root.
std::unique_ptr<QTemporaryDir> MakeRunFolder(const QString& fallback = QStringLiteral("/tmp"));

} // namespace mdlMain
