/*
 * Preview commands: each builds "_preview.swf" with MakeSWF in the edit folder, then shows it in
 * the preview window, in a browser page or in a standalone player. m_CmdPreview_Click picks one of
 * the three by the default-preview setting. The window carries the preview's file paths between
 * runs so that a stale preview elsewhere can be removed. Two file-scope hooks, replaceable through
 * SetPlayerLauncher and SetPageServer, decide how a player is started and whether the page is
 * served.
 */
#include "generate/mdlSWFAuthoringPreviewCommand.h"

#include "core/ShowingModal.h"
#include "core/StageSize.h"
#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/text.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "model/settings/mdlMainSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace mdlSWFAuthoring {
namespace {

// An empty launcher falls back to QProcess::startDetached. A server with empty members adds no
// player markup and lets the page open as a file.
PlayerLauncher playerLauncher;
PageServer pageServer;

// Window callbacks are optional; an unset one is skipped.
void call(const std::function<void()>& step) {
    if (step)
        step();
}

void clearStatus(const PreviewMainWindow& window) {
    if (window.picStatus) {
        window.picStatus->Cls();
        window.picStatus->Refresh();
    }
}

// Runs a command's body; a run-time failure shows the error box under the command's signature.
template <typename Body>
bool guarded(const QString& procedure, Body body) {
    // Only std::exception is caught. It is converted with AsVbError under the procedure's name,
    // shown, and the call returns false.
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        prompt::ShowError(procedure, vb::AsVbError(e, procedure));
    }
    return false;
}

// Only an existing regular file is removed, and an empty path is ignored.
void removeFile(const QString& path) {
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

// The player's markup for `movie` goes at the end of the page's head, or first when it has none.
void addPlayer(QString& page, const QString& movie) {
    if (!pageServer.PlayerMarkup)
        return;
    // The search is case-insensitive, and the markup goes before the first "</head>".
    const qsizetype head = page.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    page.insert(head < 0 ? 0 : head, pageServer.PlayerMarkup(movie));
}

} // namespace

QString GetEditSwfFolder(const PreviewMainWindow& window) {
    // The project's folder is used only when the project has a path, the setting is on and the
    // path converts to a native one. Otherwise the program folder is used.
    if (!window.ProjectPath.isEmpty() && mdlMain::GetFlgPrevPrjPath()) {
        const QString native = StoredPath::ToNative(window.ProjectPath);
        if (!native.isEmpty())
            return QFileInfo(native).absolutePath();
    }
    return window.ProgramFolder;
}

QString MkPreviewSWF(PreviewMainWindow& window, StringBuffer* anchors) {
    // The three window callbacks run first, each only when set, before the status box is cleared
    // and the build starts.
    call(window.FocusActiveForm);
    call(window.UpdateEndFrame);
    call(window.DispLayers);
    clearStatus(window);
    QString path;
    const bool done = guarded(QStringLiteral("Function MkPreviewSWF()"), [&] {
        QElapsedTimer timer;
        timer.start();
        // The fixed name makes each preview overwrite the last one in the same folder.
        path = QDir(GetEditSwfFolder(window)).filePath(QStringLiteral("_preview.swf"));
        // A preview elsewhere is stale; its page goes only together with it.
        if (!window.strPreviewSwfPath.isEmpty() && window.strPreviewSwfPath != path &&
            QFileInfo(window.strPreviewSwfPath).isFile()) {
            QFile::remove(window.strPreviewSwfPath);
            if (!window.strPreviewHtmlPath.isEmpty()) {
                removeFile(window.strPreviewHtmlPath);
                window.strPreviewHtmlPath.clear();
            }
        }
        window.strPreviewSwfPath = path;
        // A window without a symbol collection builds with an empty one.
        const SymbolCollection none;
        // A missing background-colour callback uses a fixed default colour. The file is written
        // without sync to disk, and on success the build time is shown in milliseconds with
        // thousands separators.
        MakeSWF(StageSize::Twips(window.CanvasWidth, QStringLiteral("MkPreviewSWF")),
                StageSize::Twips(window.CanvasHeight, QStringLiteral("MkPreviewSWF")),
                window.ProjectFrameRate, window.colSymbol ? *window.colSymbol : none,
                window.ColEditLayer, window.inFontAdmin, path, window.picStatus, false,
                window.BackgroundColor ? window.BackgroundColor() : 0xFFFFFF, anchors,
                WholeFile::Sync::No);
        if (window.SetStatusText)
            window.SetStatusText(vb::FormatThousands(timer.elapsed()) + QStringLiteral(" ms"));
    });
    // `path` may already be set when the build fails, so success is judged by `done`.
    return done ? path : QString();
}

void mnuPreView_Click(PreviewMainWindow& window) {
    // The modal guard is held for the whole command.
    const prompt::ShowingModal showing(window.ShowModal);
    guarded(QStringLiteral("Sub mnuPreView_Click()"), [&] {
        // The preview window needs no anchors, so none are collected.
        const QString path = MkPreviewSWF(window, nullptr);
        // If there is no PreView callback, or it returns null, the movie is written but not shown.
        if (path.isEmpty() || !window.PreView)
            return;
        PreviewWindow* preview = window.PreView();
        if (!preview)
            return;
        preview->CanvasWidth(window.CanvasWidth);
        preview->CanvasHeight(window.CanvasHeight);
        preview->LoadSwf(path);
        if (!preview->Visible())
            preview->Show();
    });
}

void mnuPreViewBrowse_Click(PreviewMainWindow& window) {
    const QString cannotShow = QStringLiteral("ブラウザが表示できません。");
    guarded(QStringLiteral("Sub mnuPreViewBrowse_Click()"), [&] {
        QString page;
        // The template is checked before the build, so a missing template costs no build.
        if (!LoadPageTemplate(page)) {
            prompt::MsgBox(QStringLiteral("template.txt が開けません。\n") + cannotShow,
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return;
        }
        StringBuffer anchors;
        const QString path = MkPreviewSWF(window, &anchors);
        if (path.isEmpty())
            return;
        const QFileInfo movie(path);
        // The VERSION placeholder takes the window's SWFVersion.
        MkHtmlFromTemplate(page, window.SWFVersion, movie.fileName(), window.CanvasWidth,
                           window.CanvasHeight, &anchors);
        addPlayer(page, path);
        const QString pagePath = movie.dir().filePath(QStringLiteral("_preview.html"));
        // The page path is recorded before saving, so a later preview in another folder removes it
        // even when this save failed.
        window.strPreviewHtmlPath = pagePath;
        if (!SavePage(page, pagePath, path, WholeFile::Sync::No)) {
            prompt::MsgBox(pagePath + QStringLiteral(" に書き込めません。\n") + cannotShow,
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return;
        }
        // Served, the page plays with the shipped player; else it opens as a file. flgIEPreview:
        // the system's default web browser; else the program the desktop opens pages with.
        const QString forwarding =
            pageServer.ForwardingPage ? pageServer.ForwardingPage(pagePath) : QString();
        const QString shown = forwarding.isEmpty() ? pagePath : forwarding;
        if (mdlMain::GetFlgIEPreview())
            mdlMain::OpenInDefaultBrowser(shown);
        else
            mdlMain::OpenWithShell(0, QString(), StoredPath::FromNative(shown), QString(),
                                   QString(), 1);
    });
}

// The build guards itself, and this command adds no guard of its own around the launch.
void mnuPreViewStandAlone_Click(PreviewMainWindow& window) {
    const QString path = MkPreviewSWF(window, nullptr);
    if (path.isEmpty())
        return;
    const QString player = mdlMain::GetStandAlonePath();
    // The configured player is used only when its option is on and its path names an existing
    // file. Otherwise the shell opens the movie with the "Open" verb.
    if (mdlMain::GetFlgSpecifiedStandAlone() && !player.isEmpty() && QFileInfo(player).isFile()) {
        // The movie's path is one argument, blanks and all.
        const PlayerLauncher& start =
            playerLauncher
                ? playerLauncher
                : PlayerLauncher([](const QString& program, const QStringList& arguments) {
                      return QProcess::startDetached(program, arguments);
                  });
        // A player that fails to start gets a warning box, and there is no fallback to the shell.
        if (!start(player, {path}))
            prompt::MsgBox(QStringLiteral("実行できませんでした。"), prompt::Buttons::OKOnly,
                           prompt::Icon::Exclamation);
        return;
    }
    mdlMain::OpenWithShell(0, QStringLiteral("Open"), StoredPath::FromNative(path), QString(),
                           QString(), 1);
}

void m_CmdPreview_Click(PreviewMainWindow& window) {
    // 0 shows the preview window, 1 shows the browser page, and any other value starts the
    // standalone player.
    switch (mdlMain::GetDefaultPreview()) {
    case 0:
        mnuPreView_Click(window);
        break;
    case 1:
        mnuPreViewBrowse_Click(window);
        break;
    default:
        mnuPreViewStandAlone_Click(window);
        break;
    }
}

// Leaving the command clears the status box that the build filled.
void m_CmdPreview_Leave(PreviewMainWindow& window) {
    clearStatus(window);
}

// Replaces the launcher for every later standalone preview; an empty one brings back the QProcess
// fallback.
void SetPlayerLauncher(PlayerLauncher launcher) {
    playerLauncher = std::move(launcher);
}

// Replaces the page server for every later browser preview; empty members turn off the player
// markup and the forwarding page.
void SetPageServer(PageServer server) {
    pageServer = std::move(server);
}

} // namespace mdlSWFAuthoring
