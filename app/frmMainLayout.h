#pragma once

#include "app/frmMain.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/clsSplitter.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include <array>
#include <cstdint>
#include <memory>

class PictureBox;

// What the main window's pane layout works with: the placed controls, the layout objects made by
// the load step and the layout's own state.
struct frmMain::Layout {
    explicit Layout(frmMain& window);

    QPointer<QWidget> client;
    QPointer<PictureBox> picFraSymbol, picSymbol, picFgrdSymbol;
    QPointer<QLabel> lblEditName, lblSplitter2, lblSelFrame;
    QPointer<PictureBox> picDataTbl, picToolBars, picStatus, picBackTimeLine, picTimeLine;
    QPointer<QScrollBar> hscTimeLine, vscDataTbl, vscCanvas, hscCanvas;
    QPointer<PictureBox> picFraCanvas, picCanvasTools, picCmdCanvasFull, picBackCanvas, picCanvas;
    QPointer<PictureBox> picCmdCanvasContext, picFraScriptEditor, picCmdEditVisible, picEditFrame;
    QPointer<PictureBox> picLineScale, picLScLineScale, picCmdShowLineScale;
    std::array<QPointer<QWidget>, 5> imgSplitter;

    // Made by the load step.
    std::unique_ptr<clsFrame> fraSymbol, fraCanvas, fraScriptEditor;
    std::unique_ptr<clsLScrollBar> m_lscLineScale;
    // m_Splitter[0] is splitter 1.
    std::array<std::unique_ptr<clsSplitter>, 5> m_Splitter;
    std::unique_ptr<clsCmdPictureBox> m_CmdCanvasFull, m_CmdCanvasContext, m_CmdEditVisible,
        m_CmdShowLineScale;

    // The least width and height of the canvas frame, twips: its tool row whole, and below the
    // layer table the key-frame pane's panels whole. Taken when the panes are restored.
    float minCanvasWidth = 0;
    float minCanvasHeight = 0;
    // The symbol pane's least width, twips: the symbol list's column titles whole.
    float symbolMinWidth = 0;
    // The symbol pane's width as the user left it, twips; a window too small for it squeezes the
    // pane, which widens again to it as the window grows.
    float symbolWidth = 0;
    // The toolbar strip's width with the status box at its designed width, twips: the least
    // width of the timeline area, which holds the strip.
    float toolBarWidth = 0;
    // Splitter 4's lowest place as the window was designed, twips.
    std::int32_t tableBottomMax = 0;
    // Splitter 5's place as a fraction of the canvas frame's height.
    float sngEditorRatio = 0.5F;
    // The canvas frame's top before it was maximised, whole twips.
    std::int32_t canvasTopBeforeFull = 0;
    // Splitter 3's two places have been set by a layout.
    bool snapPlaces = false;
    // Nested layouts that hold the window's drawing; it is released when the last one ends.
    int locks = 0;
    // Stands for the key-frame panel's frame while no panels are installed: a group frame
    // without a caption.
    clsFrame emptyFrame;

    clsSplitter& splitter(int n) const { return *m_Splitter.at(std::size_t(n - 1)); }
    // The canvas is maximised exactly when its frame's top is 0.
    bool CanvasMaximised() const;
    // The symbol pane reaches the client area's bottom, the canvas frame beside it.
    bool SymbolPaneAtBottom() const;
    // The least room right of the symbol pane with the layer table `table` wide: the layer
    // table and the toolbar strip whole, twips.
    float BesideSymbolPane(float table) const;
};
