#include "core/mdlMain.h"

#include "core/MdlFileOperation.h"
#include "core/MdlSort.h"
#include "core/RunFolder.h"
#include "core/StoredPath.h"
#include "core/WholeFile.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "platform/fonts/FontList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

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

// The trimmed output of a desktop tool's query; "" when it is missing or fails.
QString query(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Whether the command a BROWSER entry names can be found: the entry's first word ("%s" stands
// for the address).
bool browserEntryFound(const QString& entry) {
    const QString command = entry.trimmed().section(u' ', 0, 0);
    return !command.isEmpty() && !command.contains(QStringLiteral("%s")) &&
           !QStandardPaths::findExecutable(command).isEmpty();
}

// Whether sensible-browser finds a browser: the command in BROWSER, or the system's choice of
// browser (x-www-browser under a display, www-browser without one).
bool sensibleBrowserFinds() {
    const QString browser = qEnvironmentVariable("BROWSER");
    const QString found = browser.isEmpty() ? QString() : QStandardPaths::findExecutable(browser);
    // It ignores a BROWSER that names itself.
    if (!found.isEmpty() && QFileInfo(found).fileName() != QStringLiteral("sensible-browser"))
        return true;
    const auto system = [](const char* name) {
        return isProgram(QStringLiteral("/usr/bin/") + QLatin1String(name));
    };
    if (hasDisplay())
        return system("x-www-browser") || system("gnome-www-browser") ||
               (system("x-terminal-emulator") && system("www-browser"));
    return system("www-browser");
}

// Whether xdg-open finds a browser, which it takes for any file or address it has no program
// for: the entries of BROWSER, or else the browsers it knows by name.
bool xdgOpenFindsBrowser() {
    QStringList entries = qEnvironmentVariable("BROWSER").split(u':', Qt::SkipEmptyParts);
    if (entries.isEmpty()) {
        entries = QStringList{QStringLiteral("www-browser"), QStringLiteral("links2"),
                              QStringLiteral("elinks"),      QStringLiteral("links"),
                              QStringLiteral("lynx"),        QStringLiteral("w3m")};
        if (hasDisplay())
            entries = QStringList{QStringLiteral("x-www-browser"), QStringLiteral("firefox"),
                                  QStringLiteral("chromium"),      QStringLiteral("google-chrome"),
                                  QStringLiteral("epiphany"),      QStringLiteral("konqueror")} +
                      entries;
    }
    return std::any_of(entries.begin(), entries.end(), browserEntryFound);
}

// The desktop entry `id` as xdg-open finds it: in the applications folder of XDG_DATA_HOME or of
// a folder of XDG_DATA_DIRS, or below it ("vendor-app.desktop" also as "vendor/app.desktop").
// "" when there is none.
QString desktopEntry(const QString& id) {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share/:/usr/share/");
    QString nested = id;
    if (const qsizetype dash = id.indexOf(u'-'); dash >= 0)
        nested[dash] = u'/';
    for (const QString& base : (home + u':' + system).split(u':', Qt::SkipEmptyParts)) {
        const QString folder = base + QStringLiteral("/applications");
        for (const QString& name : {id, nested})
            if (QFileInfo(folder + u'/' + name).isFile())
                return folder + u'/' + name;
        QDirIterator below(folder, {id}, QDir::Files, QDirIterator::Subdirectories);
        if (below.hasNext())
            return below.next();
    }
    return QString();
}

// The program a desktop entry starts: the first word of its Exec line.
QString entryProgram(const QString& entry) {
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5).trimmed().section(u' ', 0, 0);
    }
    return QString();
}

// What keeps xdg-open from starting a program for an existing file or folder (a native path) or
// a web address; nothing when it will start one. It starts the default program of the type, and
// fails when that program is missing; without one, it starts a browser.
std::optional<ShellError> xdgOpenFailure(const QString& target, bool isAddress) {
    QString type;
    if (isAddress) {
        type = QStringLiteral("x-scheme-handler/") + QUrl(target).scheme().toLower();
    } else {
        type = query(QStringLiteral("xdg-mime"),
                     {QStringLiteral("query"), QStringLiteral("filetype"), target})
                   .section(u';', 0, 0);
        if (type.isEmpty())
            type = QMimeDatabase().mimeTypeForFile(target).name();
    }
    const QString id = query(QStringLiteral("xdg-mime"),
                             {QStringLiteral("query"), QStringLiteral("default"), type});
    if (const QString entry = id.isEmpty() ? QString() : desktopEntry(id); !entry.isEmpty()) {
        const QString program = entryProgram(entry);
        if (program.isEmpty() || QStandardPaths::findExecutable(program).isEmpty())
            return Other;
        return std::nullopt;
    }
    if (xdgOpenFindsBrowser())
        return std::nullopt;
    return NoAssociation;
}

// The desktop's helpers that find and start the program for a file or an address.
enum class Helper { Open, Browser };

// Hands `target` to a desktop helper. Whether it can start a program is decided here, before the
// helper starts: the helpers wait for the program they start and pass on its exit status, so
// once it runs, what it ends with is its own affair, not a failure to open.
bool handOver(Helper helper, const QString& target, bool isAddress) {
    const QString program =
        helper == Helper::Open ? QStringLiteral("xdg-open") : QStringLiteral("sensible-browser");
    if (launcher)
        return launcher(program, {target}) || shellFailure(Other);
    std::optional<ShellError> failure;
    if (helper == Helper::Open)
        failure = xdgOpenFailure(target, isAddress);
    else if (!sensibleBrowserFinds())
        failure = NoAssociation;
    if (failure)
        return shellFailure(*failure);
    return startDetached(program, {target}) || shellFailure(Other);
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
    if (isWebAddress(file))
        return handOver(Helper::Open, file, true);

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
    return handOver(Helper::Open, info.absoluteFilePath(), false);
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
    // An absolute path never starts with "-": the browser cannot take it for an option.
    const bool address = isWebAddress(page);
    return handOver(Helper::Browser, address ? page : QFileInfo(page).absoluteFilePath(), address);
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
    static const std::unique_ptr<QTemporaryDir> runFolder = MakeRunFolder();
    return runFolder ? runFolder->path() : QString();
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
