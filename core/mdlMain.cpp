#include "core/mdlMain.h"

#include "core/MdlFileOperation.h"
#include "core/MdlSort.h"
#include "core/StoredPath.h"
#include "core/WholeFile.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "platform/fonts/FontList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace mdlMain {
namespace {

// Whole-file reads stop here: a file this large is not a project's media.
constexpr qint64 kMaxWholeFile = qint64(1) << 30;

Launcher launcher;
std::function<QString()> defaultFontSource;

QString& waveFolderOverride() {
    static QString folder;
    return folder;
}

bool startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

// Reads `size` bytes from the start of an open file into `out`.
bool readExactly(QFile& file, char* out, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(out + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// The shell's failure codes and their messages.
enum ShellError {
    OutOfMemory = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    NoAssociation = 31,
    Other = -1
};

bool shellFailure(ShellError error) {
    QString text;
    switch (error) {
    case OutOfMemory:
        text = QStringLiteral("メモリ不足です。");
        break;
    case FileNotFound:
        text = QStringLiteral("ファイルが見つかりません。");
        break;
    case PathNotFound:
        text = QStringLiteral("パスが見つかりません。");
        break;
    case NoAssociation:
        text = QStringLiteral("関連付けられているファイルがありません。");
        break;
    case Other:
        text = QStringLiteral("実行できませんでした。");
        break;
    }
    prompt::MsgBox(text, prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    return false;
}

// What a desktop helper's exit status says of a start it could not make.
using ExitMeaning = ShellError (*)(int exitCode);

// xdg-open: 2 the file is missing, 3 no program opens it, anything else the program failed.
ShellError xdgOpenFailure(int exitCode) {
    switch (exitCode) {
    case 2:
        return FileNotFound;
    case 3:
        return NoAssociation;
    default:
        return Other;
    }
}

// sensible-browser: 1 when it found no browser; otherwise the browser's own status.
ShellError browserFailure(int exitCode) {
    return exitCode == 1 ? NoAssociation : Other;
}

// Starts a desktop helper that finds and starts the handler of a file or an address, and reports
// the failure it ends with. A helper ends once the handler runs (or, started without a desktop,
// when the handler ends), so a failure comes after this returns: it is shown when it comes.
bool startWatched(const QString& program, const QStringList& arguments, ExitMeaning meaning) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The handler outlives this program, as a detached start would: its own session, and no
    // pipe that closes when this program ends.
    process->setChildProcessModifier([] { ::setsid(); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, meaning](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode != 0)
                             shellFailure(meaning(exitCode));
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    delete process;
    return false;
}

// Programs, scripts and desktop entries: what a desktop handler might run instead of show.
bool isRunnable(const QString& nativePath) {
    if (nativePath.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive))
        return true;
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head.startsWith("\x7f"
                           "ELF") ||
           head.startsWith("#!") || head.startsWith("MZ");
}

bool isWebAddress(const QString& file) {
    const QUrl url(file, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
            scheme == QStringLiteral("mailto"));
}

} // namespace

QStringList FontNameList;

QString GetFileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

void SplitPath(QString& folder, QString& name, const QString& path) {
    const qsizetype sep = path.lastIndexOf(u'\\');
    if (path.lastIndexOf(u'.') > sep) {
        folder = path.left(sep + 1);
        name = path.mid(sep + 1);
    } else {
        folder = MdlFileOperation::AddPathSep(path);
        name.clear();
    }
}

bool ReadFileToArray(QByteArray& buffer, const QString& path) {
    QFile file(StoredPath::ToNative(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return readExactly(file, buffer.data(), buffer.size());
}

bool LoadFileToArray(QByteArray& buffer, const QString& path, std::int32_t size1,
                     std::int32_t size2, std::int32_t size3) {
    const QString native = StoredPath::ToNative(path);
    const QFileInfo info(native);
    if (native.isEmpty() || !info.exists() || info.isDir())
        vb::raise(vb::err::FileNotFound, QStringLiteral("LoadFileToArray"));
    const qint64 length = info.size();
    if (length > kMaxWholeFile)
        return false;
    if (size1 == -1) {
        if (buffer.isEmpty()) {
            if (length == 0) {
                prompt::MsgBox(vb::standardDescription(vb::err::SubscriptOutOfRange));
                return false;
            }
            buffer.resize(length);
        } else if (buffer.size() != length) {
            return false;
        }
    } else {
        qint64 total = qint64(size1) + 1;
        if (size2 != -1)
            total *= qint64(size2) + 1;
        if (size3 != -1)
            total *= qint64(size3) + 1;
        if (total != length || total <= 0)
            return false;
        buffer.resize(length);
    }
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return readExactly(file, buffer.data(), length);
}

bool SaveArrayToFile(const QByteArray& buffer, const QString& path, std::int32_t dimensions) {
    if (dimensions < 1 || dimensions > 3)
        return false;
    const QString native = StoredPath::ToNative(path);
    if (native.isEmpty())
        return false;
    try {
        WholeFile::Write(native, buffer, QStringLiteral("SaveArrayToFile"));
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

QString GetFileVersion(const QString&) {
    return QString();
}

void SetShellLauncher(Launcher l) {
    launcher = std::move(l);
}

bool OpenWithShell(std::uintptr_t, const QString& operation, const QString& file, const QString&,
                   const QString& directory, std::int32_t) {
    const QString verb = operation.toLower();
    if (!verb.isEmpty() && verb != QStringLiteral("open") && verb != QStringLiteral("edit") &&
        verb != QStringLiteral("explore"))
        return shellFailure(NoAssociation);
    if (file.isEmpty())
        return shellFailure(FileNotFound);
    const Launcher start =
        launcher ? launcher : [](const QString& program, const QStringList& arguments) {
            return startWatched(program, arguments, xdgOpenFailure);
        };
    if (isWebAddress(file))
        return start(QStringLiteral("xdg-open"), {file}) || shellFailure(Other);

    QString stored = file;
    if (!StoredPath::IsAbsolute(stored) && !directory.isEmpty())
        stored = MdlFileOperation::AddPathSep(directory) + stored;
    const QString native = StoredPath::ToNative(stored);
    if (native.isEmpty())
        return shellFailure(PathNotFound);
    const QFileInfo info(native);
    if (!info.exists())
        return shellFailure(QFileInfo(info.absolutePath()).isDir() ? FileNotFound : PathNotFound);
    if (!info.isDir() && isRunnable(native))
        return shellFailure(Other);
    // An absolute path never starts with "-", so xdg-open cannot take it for an option.
    return start(QStringLiteral("xdg-open"), {info.absoluteFilePath()}) || shellFailure(Other);
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return shellFailure(FileNotFound);
    const Launcher& start = launcher ? launcher : Launcher(startDetached);
    return start(program, arguments) || shellFailure(Other);
}

bool OpenInDefaultBrowser(const QString& page) {
    if (page.isEmpty())
        return shellFailure(FileNotFound);
    const Launcher start =
        launcher ? launcher : [](const QString& program, const QStringList& arguments) {
            return startWatched(program, arguments, browserFailure);
        };
    // An absolute path never starts with "-": the browser cannot take it for an option.
    const QString address = isWebAddress(page) ? page : QFileInfo(page).absoluteFilePath();
    return start(QStringLiteral("sensible-browser"), {address}) || shellFailure(Other);
}

QString BrowseForFolder(std::uintptr_t, const QString& initialFolder) {
    const QString chosen =
        prompt::BrowseFolder(QStringLiteral("フォルダの選択"), StoredPath::ToNative(initialFolder));
    return chosen.isEmpty() ? QString() : StoredPath::FromNative(chosen);
}

namespace {

QString chooseFile(CommonDialog& dialog, prompt::FileRequest::Kind kind, const QString& filter,
                   std::int32_t filterIndex, std::int32_t flags) {
    dialog.Flags = flags | 0x1004;
    dialog.Filter = filter;
    dialog.FilterIndex = filterIndex + 1;
    prompt::FileRequest request;
    request.kind = kind;
    request.title = dialog.DialogTitle;
    request.filter = filter;
    request.filterIndex = dialog.FilterIndex;
    request.initialDir = StoredPath::ToNative(dialog.InitDir);
    request.fileName = StoredPath::ToNative(dialog.FileName);
    const QStringList chosen = prompt::ChooseFiles(request);
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return QString();
    dialog.FileName = StoredPath::FromNative(chosen.front());
    return dialog.FileName;
}

} // namespace

QString ShowFileDialog(CommonDialog& dialog, const QString& filter, bool bOpen,
                       std::int32_t filterIndex, std::int32_t flags) {
    return chooseFile(dialog,
                      bOpen ? prompt::FileRequest::Kind::Open : prompt::FileRequest::Kind::Save,
                      filter, filterIndex, flags);
}

QString ShowProgramDialog(CommonDialog& dialog) {
    return chooseFile(dialog, prompt::FileRequest::Kind::Program, QStringLiteral("実行ファイル|*"),
                      0, 0);
}

QString WaveFileFolder() {
    if (!waveFolderOverride().isEmpty())
        return waveFolderOverride();
    static const std::unique_ptr<QTemporaryDir> runFolder = std::make_unique<QTemporaryDir>();
    return runFolder->path();
}

void SetWaveFileFolder(const QString& folder) {
    waveFolderOverride() = folder;
}

QString WaveFilePath(std::int32_t n) {
    return QDir(WaveFileFolder()).filePath(QStringLiteral("_wav%1.tmp").arg(n));
}

QString FallbackFont() {
    return QStringLiteral("ＭＳ ゴシック");
}

void BuildFontList() {
    QStringList names = fonts::WithWindowsNames(fonts::InstalledFamilies());
    if (names.isEmpty()) {
        FontNameList = QStringList{FallbackFont()};
        return;
    }
    MdlSort::QuickSortStrings(names, 0, static_cast<std::int32_t>(names.size()) - 1);
    FontNameList = names;
}

bool FontExists(const QString& name) {
    return name.startsWith(u'_') || FontNameList.contains(name);
}

QString GetDefaultFont() {
    return defaultFontSource ? defaultFontSource() : FallbackFont();
}

void SetDefaultFontSource(std::function<QString()> source) {
    defaultFontSource = std::move(source);
}

} // namespace mdlMain
