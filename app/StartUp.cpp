#include "app/StartUp.h"

#include "app/HandOver.h"
#include "app/ShellProjectServices.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "generate/mdlSWFAuthoring.h"
#include "import/image/mdlImageFile.h"
#include "import/sound/SoundInfo.h"
#include "import/sound/VBMP3.h"
#include "import/vector/VectorKind.h"
#include "import/video/MoviePreviewWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "platform/audio/QtAudioOutput.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/WebPlayer.h"
#include "ui/dialogs/QtPrompt.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmLoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace mdlMain {

namespace {

QString& previewFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString PreviewFolder() {
    return previewFolder();
}

PlayerFactory MoviePlayerFactory() {
    const QString unavailable = webplayer::Unavailable();
    if (!unavailable.isEmpty()) {
        qWarning("Quillo: movie windows play without scripts (our own renderer): %s",
                 qPrintable(unavailable));
        return {};
    }
    return [](QWidget* parent) {
        auto* player = new webplayer::WebPlayer(parent);
        return HostedPlayer{player, player};
    };
}

void InstallServices(const QString& previewFolder) {
    InstallSettings();
    static ShellProjectServices services;
    ProjectServices::Install(&services);
    RegisterVectorKind(previewFolder);
    MoviePreview::Install(std::make_shared<MoviePreviewWriter>(previewFolder));
    mdlSWFAuthoring::InstallGeneration();
    audio::InstallQtAudioOutput();
    StartSusiePlugins();
}

bool LoadDlls() {
    VBMP3::vbmp3_init();
    return true;
}

void FreeDlls() {
    VBMP3::vbmp3_stop();
    VBMP3::vbmp3_close();
    VBMP3::vbmp3_free();
}

void DeleteDefaultKeywordFile() {
    const QString path =
        QDir(ProgramFolder()).filePath(QStringLiteral("keyword/default/keyword5.txt"));
    if (QFileInfo::exists(path))
        (void)QFile::remove(path);
}

void LoadWithStartUpMovie(frmMain& window) {
    std::unique_ptr<frmLoad> movie;
    if (GetFlgLoadMovie()) {
        movie = std::make_unique<frmLoad>();
        movie->show();
        window.setEnabled(false);
    }
    window.Load();
    if (movie && !window.blLoadFailed)
        movie->WaitForEnd();
    window.setEnabled(true);
}

int Main(QApplication& app) {
    const QStringList arguments = app.arguments();
    const QString first =
        arguments.size() > 1 ? QFileInfo(arguments[1]).absoluteFilePath() : QString();
    // Without a private place for the socket this start runs on its own, reachable by no other.
    const QString serverName = HandOverServerName();
    HandOverServer server;
    if (!serverName.isEmpty()) {
        if (PassCommandToPrevInstance(serverName, first))
            return 0;
        // Another start may take the socket in between: hand over to it instead.
        if (!server.Listen(serverName) && PassCommandToPrevInstance(serverName, first))
            return 0;
    }

    // Files of this run only (previews, waveforms), removed at exit.
    QTemporaryDir runFolder;
    previewFolder() = QDir::toNativeSeparators(runFolder.path());
    SetWaveFileFolder(runFolder.path());
    // Boxes and file dialogs are Qt's from here on.
    QtPrompt qtPrompt;
    prompt::Install(&qtPrompt);
    InstallServices(runFolder.path());
    if (!LoadDlls()) {
        FreeDlls();
        return 1;
    }
    DeleteDefaultKeywordFile();

    const PlayerFactory players = MoviePlayerFactory();
    InstallPlayerFactory(players);
    frmMain window;
    progress::InstallStatusBox(&window.StatusBox());
    QObject::connect(&server, &HandOverServer::LinkExecute, &window, &frmMain::LinkExecute);
    LoadWithStartUpMovie(window);
    int code = 1;
    if (!window.blLoadFailed) {
        ShellWindows::InstallShellWindows(&window, players);
        window.strCommandLine = first;
        window.show();
        code = app.exec();
    }
    previewFolder().clear();
    ReleaseSusiePlugins();
    progress::InstallStatusBox(nullptr);
    FreeDlls();
    prompt::Install(nullptr);
    return code;
}

} // namespace mdlMain
