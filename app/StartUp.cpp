/*
 * Starts and ends the program's single run. Main first tries to hand its file argument to an
 * already running instance. It then installs Qt boxes and translations, checks the screen, creates
 * a temporary run folder, and inside RunStartSteps loads libraries and installs the project,
 * preview, generation, audio and plug-in services. It then builds, loads and shows the main window
 * and runs the event loop. The preview folder and the sound-output flag are state shared by these
 * steps. Each failure path releases what was set up before it and returns exit code 1, and a
 * normal exit releases the same things in turn.
 */
#include "app/StartUp.h"

#include "app/BrowserHandOver.h"
#include "app/HandOver.h"
#include "app/ShellProjectServices.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/RunFolder.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "import/image/mdlImageFile.h"
#include "import/sound/SoundInfo.h"
#include "import/sound/VBMP3.h"
#include "import/vector/VectorKind.h"
#include "import/video/MoviePreviewWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "platform/audio/QtAudioOutput.h"
#include "platform/plugins/SpiHost.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"
#include "platform/webplayer/WebPlayer.h"
#include "ui/dialogs/QtPrompt.h"
#include "ui/dialogs/ShellWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace mdlMain {

namespace {

QString& previewFolder() {
    // Empty whenever Main is not running: it is set once the run folder exists and cleared on
    // every way out.
    static QString folder;
    return folder;
}

// The sound output was started by LoadDlls.
bool vbmp3Loaded = false;

// The Qt boxes and file dialogs, installed while this lives.
class InstalledQtPrompt {
public:
    InstalledQtPrompt() { prompt::Install(&prompt_); }
    ~InstalledQtPrompt() { prompt::Install(nullptr); }
    InstalledQtPrompt(const InstalledQtPrompt&) = delete;
    InstalledQtPrompt& operator=(const InstalledQtPrompt&) = delete;

private:
    QtPrompt prompt_;
};

} // namespace

QString PreviewFolder() {
    if (!previewFolder().isEmpty())
        return previewFolder();
    // Windows driven without a run of Main (before it, after it, or by a host of their own)
    // still write their previews into a private folder, never into the working folder.
    static const std::unique_ptr<QTemporaryDir> fallback = MakeRunFolder();
    // The fallback folder is created once and kept for the rest of the process. If it cannot be
    // created, the result is an empty string.
    return fallback ? QDir::toNativeSeparators(fallback->path()) : QString();
}

PlayerFactory MoviePlayerFactory() {
    const QString unavailable = webplayer::Unavailable();
    if (!unavailable.isEmpty()) {
        qWarning("Quillo: movie windows play without scripts (our own renderer): %s",
                 qPrintable(unavailable));
        // An empty factory tells the windows to use their own renderer.
        return {};
    }
    return [](QWidget* parent) {
        // The player is parented to `parent`, which owns it; both fields of HostedPlayer point to
        // the same object.
        auto* player = new webplayer::WebPlayer(parent);
        return HostedPlayer{player, player};
    };
}

void InstallServices(const QString& previewFolder) {
    // Settings are installed first, before the services that read them.
    InstallSettings();
    // Static, so the services outlive Main and stay installed for the rest of the process.
    static ShellProjectServices services;
    ProjectServices::Install(&services);
    RegisterVectorKind(previewFolder);
    MoviePreview::Install(std::make_shared<MoviePreviewWriter>(previewFolder));
    mdlSWFAuthoring::InstallGeneration();
    mdlSWFAuthoring::SetPageServer(
        {webplayer::PreviewPagePlayer, [](const QString& page) {
             const QUrl address = webplayer::PreviewServer::Instance().Address(page);
             // An empty address, meaning the server has no page, gives an empty string instead of
             // a forwarding page.
             return address.isEmpty() ? QString()
                                      : ForwardingPage(address.toString(QUrl::FullyEncoded));
         }});
    audio::InstallQtAudioOutput();
    StartSusiePlugins();
}

void InstallSettingsWriteWarning() {
    // Shared by the copies the handler goes through.
    auto told = std::make_shared<bool>(false);
    // The box is shown only for the first failure after this call; later failures are silent until
    // the warning is installed again.
    SettingsWriteFailed([told](const QString& file) {
        if (*told)
            return;
        *told = true;
        prompt::MsgBox(QStringLiteral("設定を保存できませんでした。\n") +
                           QDir::toNativeSeparators(file) +
                           QStringLiteral("\n\nディスクの空き容量と書き込み権限を確認してください。"
                                          "変更した設定は次回の起動に引き継がれません。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    });
}

bool CheckScreenSize(const QSize& screen) {
    // Both sides must meet the minimum; for example, 800×400 is refused.
    if (screen.width() >= 640 && screen.height() >= 480)
        return true;
    prompt::MsgBox(QStringLiteral("本ソフトは640x480以上の解像度を要求します。\n起動できません。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    return false;
}

std::vector<OutsideLibrary> OutsideLibraries() {
    // The compiler, zlib, the image and sound decoders and the MIDI reader are linked in; the
    // plug-ins run in a host process of their own, started from its file when first needed.
    return {{QStringLiteral("aclib"), QString()},  {QStringLiteral("zlib"), QString()},
            {QStringLiteral("imgctl"), QString()}, {QStringLiteral("susiectl"), spi::HostProgram()},
            {QStringLiteral("VBMP3"), QString()},  {QStringLiteral("stools"), QString()}};
}

// Only entries with a file are checked on disk, so here only the plug-in host is. The first
// missing or non-executable file shows a box and stops the loop, skipping any library after it.
bool LoadDlls(const std::vector<OutsideLibrary>& libraries) {
    for (const OutsideLibrary& library : libraries) {
        if (!library.file.isEmpty()) {
            const QFileInfo file(library.file);
            if (!file.isFile() || !file.isExecutable()) {
                prompt::MsgBox(file.fileName() + QStringLiteral(" が見つかりません。"),
                               prompt::Buttons::OKOnly, prompt::Icon::Exclamation,
                               QStringLiteral("Dll読込エラー"));
                return false;
            }
        }
        if (library.name == QLatin1String("VBMP3")) {
            VBMP3::vbmp3_init();
            // Recording that the library was initialized lets FreeDlls shut down only what was
            // started.
            vbmp3Loaded = true;
        }
    }
    return true;
}

bool LoadDlls() {
    return LoadDlls(OutsideLibraries());
}

void FreeDlls() {
    // Does nothing unless sound output was started, and clears the flag, so a second call is
    // harmless.
    if (!vbmp3Loaded)
        return;
    VBMP3::vbmp3_stop();
    VBMP3::vbmp3_close();
    VBMP3::vbmp3_free();
    vbmp3Loaded = false;
}

bool RunStartSteps(const std::function<bool()>& steps) {
    const QString procedure = QStringLiteral("Sub Main()");
    try {
        // Only std::exception is caught. It is shown as an error of "Sub Main()", and the start is
        // reported as failed.
        return steps();
    } catch (const std::exception& e) {
        prompt::ShowError(procedure, vb::AsVbError(e, procedure));
    }
    return false;
}

void DeleteDefaultKeywordFile() {
    const QString path =
        QDir(ProgramFolder()).filePath(QStringLiteral("keyword/default/keyword5.txt"));
    if (QFileInfo::exists(path))
        (void)QFile::remove(path);
}

void LoadWithStartUpMovie(frmMain& window, std::function<std::int64_t()> clock) {
    window.Load(true, std::move(clock));
    // The start-up movie is ended after Load returns, whether or not loading failed.
    window.EndStartUpMovie();
}

std::unique_ptr<QTranslator> InstallQtTranslation() {
    auto translator = std::make_unique<QTranslator>();
    // Returns nullptr if the Japanese Qt texts cannot be loaded or installed. Qt does not own an
    // installed translator, so the caller must keep the returned one alive.
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

int Main(QApplication& app) {
    const QStringList arguments = app.arguments();
    // The argument is made absolute so another running instance resolves it the same way.
    const QString first =
        arguments.size() > 1 ? QFileInfo(arguments[1]).absoluteFilePath() : QString();
    // Without a private place for the socket this start runs on its own, reachable by no other.
    const QString serverName = HandOverServerName();
    HandOverServer server;
    if (!serverName.isEmpty()) {
        // A running instance that accepts the argument ends this start with code 0.
        if (PassCommandToPrevInstance(serverName, first))
            return 0;
        // Another start may take the socket in between: hand over to it instead.
        if (!server.Listen(serverName) && PassCommandToPrevInstance(serverName, first))
            return 0;
    }

    // Boxes and file dialogs are Qt's from here on, their own texts in Japanese.
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslation();
    // Installed before the screen check, so that box and every later one are Qt boxes.
    const InstalledQtPrompt qtPrompt;
    InstallSettingsWriteWarning();
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && !CheckScreenSize(screen->size()))
        return 1;

    // Files of this run only (previews, waveforms), removed at exit.
    const std::unique_ptr<QTemporaryDir> runFolder = MakeRunFolder();
    if (!runFolder)
        return 1;
    // Set before the start steps, because the services installed there write into this folder.
    previewFolder() = QDir::toNativeSeparators(runFolder->path());
    SetWaveFileFolder(runFolder->path());
    const bool started = RunStartSteps([&runFolder] {
        if (!LoadDlls())
            return false;
        InstallServices(runFolder->path());
        DeleteDefaultKeywordFile();
        return true;
    });
    // On failure, cleanup runs in the reverse order of setup and the preview folder is cleared.
    if (!started) {
        ReleaseSusiePlugins();
        FreeDlls();
        previewFolder().clear();
        return 1;
    }

    const PlayerFactory players = MoviePlayerFactory();
    InstallPlayerFactory(players);
    frmMain window;
    // The status box is installed before Load, so loading can report progress through it.
    progress::InstallStatusBox(&window.StatusBox());
    QObject::connect(&server, &HandOverServer::LinkExecute, &window, &frmMain::LinkExecute);
    LoadWithStartUpMovie(window);
    // Stays 1 when the window failed to load, so the event loop is never entered.
    int code = 1;
    if (!window.blLoadFailed) {
        ShellWindows::InstallShellWindows(&window, players);
        window.strCommandLine = first;
        window.show();
        code = app.exec();
    }
    // The folder is cleared before the run folder is removed at scope exit, so PreviewFolder never
    // returns a deleted path.
    previewFolder().clear();
    ReleaseSusiePlugins();
    progress::InstallStatusBox(nullptr);
    FreeDlls();
    // The warning handler is removed last, after every step that could save settings.
    SettingsWriteFailed(nullptr);
    return code;
}

} // namespace mdlMain
