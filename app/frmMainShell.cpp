// The main window's shell windows: the preview commands, the trace window, help and the About
// box on the Window and Help menus and the toolbar.
#include "app/MainTimeline.h"
#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "core/HandlerFailure.h"
#include "core/ShowingModal.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/main/CanvasEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/clsCmdPictureBox.h"

namespace {

// A preview command on the edited timeline as it is when the command runs.
std::function<void()> previewCommand(frmMain& main,
                                     void (*command)(mdlSWFAuthoring::PreviewMainWindow&)) {
    // The lambda holds the window by reference and reads the project only when it runs, so each
    // run sees the current movie size, edited sprite and paths; the window must outlive every
    // connection made with it.
    return [&main, command] {
        const clsProject& project = main.Project();
        mdlSWFAuthoring::PreviewMainWindow window;
        window.ProjectPath = project.ProjectPath();
        window.ProgramFolder = mdlMain::PreviewFolder();
        // The stage the canvas shows: the movie's, or the open sprite's own.
        window.CanvasWidth = project.MainWidth();
        window.CanvasHeight = project.MainHeight();
        // Only a positive nEditSprite counts as an open sprite. With a 550×400 movie and an open
        // sprite whose property is 200×100, the canvas becomes 200×100; if the symbol's property
        // is not a clsPropertySprite, the movie's size stays.
        if (const std::int32_t sprite = main.Edit()->nEditSprite; sprite > 0) {
            const auto& symbol = project.colSymbol().Item(sprite);
            if (const auto* property =
                    dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get())) {
                window.CanvasWidth = property->Width();
                window.CanvasHeight = property->height();
            }
        }
        // Read through a callback, so the colour comes from the canvas when the command asks for
        // it; without a canvas seam it falls back to 0xFFFFFF, which is white.
        window.BackgroundColor = [&main] {
            const auto& canvas = main.Seams().canvas;
            return canvas ? canvas->BackgroundColor() : 0xFFFFFF;
        };
        window.UpdateEndFrame = [&main] { main.Timeline().Editor().UpdateEndFrame(); };
        window.SWFVersion = project.SWFVersion();
        window.ProjectFrameRate = project.ProjectFrameRate();
        window.colSymbol = &main.Project().colSymbol();
        window.ColEditLayer = main.ColEditLayer();
        // With no installed services, inFontAdmin keeps whatever default the preview window struct
        // gives it.
        if (const ShellProjectServices* services = ShellProjectServices::Installed())
            window.inFontAdmin = services->inFontAdmin();
        window.picStatus = &main.StatusBox();
        window.FocusActiveForm = [&main] { main.FocusActiveForm(); };
        // The timeline redraw is skipped while no TimelineRefresh handler is set.
        window.DispLayers = [&main] {
            if (main.TimelineRefresh)
                main.TimelineRefresh(false);
        };
        window.SetStatusText = [&main](const QString& text) { main.SetStatusText(text); };
        window.ShowModal = [&main](bool on) { main.blShowModal = on; };
        window.PreView = [&main] { return ShellWindows::PreView(&main); };
        // The preview paths go in and are copied back after the command, so a path the command
        // sets is where the next preview command starts.
        window.strPreviewSwfPath = main.strPreviewSwfPath;
        window.strPreviewHtmlPath = main.strPreviewHtmlPath;
        command(window);
        main.strPreviewSwfPath = window.strPreviewSwfPath;
        main.strPreviewHtmlPath = window.strPreviewHtmlPath;
    };
}

} // namespace

void frmMain::connectShellWindows() {
    connectItem(QStringLiteral("mnuPreView"),
                previewCommand(*this, &mdlSWFAuthoring::mnuPreView_Click));
    connectItem(QStringLiteral("mnuPreViewBrowse"),
                previewCommand(*this, &mdlSWFAuthoring::mnuPreViewBrowse_Click));
    connectItem(QStringLiteral("mnuPreViewStandAlone"),
                previewCommand(*this, &mdlSWFAuthoring::mnuPreViewStandAlone_Click));
    connectItem(QStringLiteral("mnuTraceShow"), [this] { frmTrace::ShowTrace(this); });
    connectItem(QStringLiteral("mnuHelpShow"), [] { ShellWindows::ShowHelp(); });
    connectItem(QStringLiteral("mnuVersionShow"), [this] {
        // The About box runs with blShowModal held through the ShowingModal scope, the same flag
        // the preview commands switch through ShowModal.
        const prompt::ShowingModal showing(blShowModal);
        frmVersionInfo::ShowAbout(this);
    });
}

void frmMain::connectPreviewButton() {
    clsCmdPictureBox* button = ToolBarButton(QStringLiteral("picCmdPreView"));
    // Without a toolbar button of this name, the preview button gets neither its enabling nor its
    // handlers.
    if (!button)
        return;
    button->Enabled(true);
    // Click and Leave each get their own previewCommand, wrapped by HandlerFailure::Guarded, with
    // the same window read afresh on each run.
    connect(button, &clsCmdPictureBox::Click, this,
            HandlerFailure::Guarded(previewCommand(*this, &mdlSWFAuthoring::m_CmdPreview_Click)));
    connect(button, &clsCmdPictureBox::Leave, this,
            HandlerFailure::Guarded(previewCommand(*this, &mdlSWFAuthoring::m_CmdPreview_Leave)));
}
