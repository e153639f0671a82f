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
};
