// The main window's pane layout: the whole-window layout on every resize, the five splitters,
// the canvas maximise toggle, the edit-pane toggle, the canvas options button and the line
// scale. Places are twips of the window's client area (15 to a pixel); the boxes whose content
// is drawn measure their inside in pixels.
#include "app/frmMainLayout.h"

#include "app/MainTimeline.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/mToolTips.h"

#include <QCursor>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

namespace cp = ControlPlace;

namespace {

// One screen pixel in twips.
constexpr float px = float(PictureBox::TwipsPerPixel);
// The symbol pane's greatest width and the layer table's widths between their splitters'
// limits, pixels; the width the pane may be squeezed to where the screen is too small.
constexpr float SymbolMaxWidth = 469;
constexpr float SymbolSqueezedWidth = 3;
constexpr float TableMinWidth = 124;
constexpr float TableMaxWidth = 488;
// The canvas frame is never lower or narrower than this, pixels; its tool row and the
// key-frame pane's panels may ask more.
constexpr float MinCanvasHeight = 105;
constexpr float MinCanvasWidth = 96;
// Space between the canvas frame's tool row and its maximise button, pixels.
constexpr float ToolRowGap = 4;
// The docked script editor stands this far inside its box, twips.
constexpr float DockedEditorTop = 240;
// The least height of the docked editor's text box, twips.
constexpr float DockedEditorLine = 20 * px;

std::int32_t wholeTwips(double twips) {
    return std::int32_t(vb::RoundHalfEven(twips));
}

// Runs an event handler's body; what it throws is shown in the standard error box, so that a
// failure never leaves through the event loop.
void guarded(const QString& signature, const std::function<void()>& body) {
    try {
        body();
    } catch (const vb::VbError& e) {
        prompt::ShowError(signature, e);
    } catch (const std::exception& e) {
        prompt::ShowError(signature, 0, QString::fromUtf8(e.what()));
    }
}

template <class W>
QPointer<W> child(const frmMain& window, const char* name) {
    return window.findChild<W*>(QString::fromLatin1(name));
}

// A box's inside in its own scale (pixels for the drawn boxes).
float innerWidth(const PictureBox* box) {
    return box ? box->ScaleWidth() : 0;
}
float innerHeight(const PictureBox* box) {
    return box ? box->ScaleHeight() : 0;
}

// Places a control inside a pixel-scale box, in pixels of the box's inside.
void placePixels(QWidget* control, const PictureBox* box, int left, int top, int width,
                 int height) {
    if (!control || !box)
        return;
    const QPoint origin = box->ClientRect().topLeft();
    control->setGeometry(origin.x() + left, origin.y() + top, std::max(width, 0),
                         std::max(height, 0));
}

} // namespace

// Holds the window's drawing while a layout runs; the outermost one releases it, also when the
// layout fails half-way.
class frmMain::LayoutLock {
public:
    explicit LayoutLock(frmMain& window) : window_(window) {
        if (window_.layout_->locks++ == 0)
            window_.setUpdatesEnabled(false);
    }
    ~LayoutLock() {
        if (--window_.layout_->locks == 0)
            window_.setUpdatesEnabled(true);
    }
    LayoutLock(const LayoutLock&) = delete;
    LayoutLock& operator=(const LayoutLock&) = delete;

private:
    frmMain& window_;
};

frmMain::Layout::Layout(frmMain& window) {
    client = window.centralWidget();
    picFraSymbol = child<PictureBox>(window, "picFraSymbol");
    picSymbol = child<PictureBox>(window, "picSymbol");
    picFgrdSymbol = child<PictureBox>(window, "picFgrdSymbol");
    lblEditName = child<QLabel>(window, "lblEditName");
    lblSplitter2 = child<QLabel>(window, "lblSplitter2");
    lblSelFrame = child<QLabel>(window, "lblSelFrame");
    picDataTbl = child<PictureBox>(window, "picDataTbl");
    picToolBars = child<PictureBox>(window, "picToolBars");
    picStatus = child<PictureBox>(window, "picStatus");
    picBackTimeLine = child<PictureBox>(window, "picBackTimeLine");
    picTimeLine = child<PictureBox>(window, "picTimeLine");
    hscTimeLine = child<QScrollBar>(window, "hscTimeLine");
    vscDataTbl = child<QScrollBar>(window, "vscDataTbl");
    vscCanvas = child<QScrollBar>(window, "vscCanvas");
    hscCanvas = child<QScrollBar>(window, "hscCanvas");
    picFraCanvas = child<PictureBox>(window, "picFraCanvas");
    picCanvasTools = child<PictureBox>(window, "picCanvasTools");
    picCmdCanvasFull = child<PictureBox>(window, "picCmdCanvasFull");
    picBackCanvas = child<PictureBox>(window, "picBackCanvas");
    picCanvas = child<PictureBox>(window, "picCanvas");
    picCmdCanvasContext = child<PictureBox>(window, "picCmdCanvasContext");
    picFraScriptEditor = child<PictureBox>(window, "picFraScriptEditor");
    picCmdEditVisible = child<PictureBox>(window, "picCmdEditVisible");
    picEditFrame = child<PictureBox>(window, "picEditFrame");
    picLineScale = child<PictureBox>(window, "picLineScale");
    picLScLineScale = child<PictureBox>(window, "picLScLineScale");
    picCmdShowLineScale = child<PictureBox>(window, "picCmdShowLineScale");
    for (int i = 0; i < 5; ++i)
        imgSplitter[std::size_t(i)] =
            window.findChild<QWidget*>(QStringLiteral("imgSplitter") + QString::number(i + 1));
}

bool frmMain::Layout::CanvasMaximised() const {
    return fraCanvas && fraCanvas->Top() == 0;
}

bool frmMain::Layout::SymbolPaneAtBottom() const {
    // Maximised, the canvas frame keeps the top it had beside the panes.
    const float canvasTop = CanvasMaximised() ? float(canvasTopBeforeFull) : fraCanvas->Top();
    return m_Splitter[2] && canvasTop < float(splitter(3).Top());
}

// ---- Load steps.

void frmMain::CreatePaneFrames() {
    layout_ = std::make_unique<Layout>(*this);
    Layout& l = *layout_;
    l.fraCanvas = std::make_unique<clsFrame>();
    l.fraCanvas->PictureBox(l.picFraCanvas);
    l.fraSymbol = std::make_unique<clsFrame>();
    l.fraSymbol->PictureBox(l.picFraSymbol);
    l.fraScriptEditor = std::make_unique<clsFrame>();
    l.fraScriptEditor->PictureBox(l.picFraScriptEditor);
    l.m_lscLineScale = std::make_unique<clsLScrollBar>();
    clsLScrollBar& scale = *l.m_lscLineScale;
    scale.PictureBox(l.picLScLineScale);
    scale.blEvents(false);
    scale.Min(3);
    scale.Max(24);
    scale.LargeChange(1);
    scale.Value(mdlMain::GetMemoriScale());
    scale.blEvents(true);
    timeline_->Editor().LineScale(scale.Value());
    const auto changed = [this] {
        guarded(QStringLiteral("Private Sub m_lscLineScale_Change()"),
                [this] { m_lscLineScale_Change(); });
    };
    connect(&scale, &clsLScrollBar::Change, this, changed);
    connect(&scale, &clsLScrollBar::Scroll, this, changed);
}

void frmMain::SetSplitters() {
    Layout& l = *layout_;
    for (int n = 1; n <= 5; ++n) {
        auto splitter = std::make_unique<clsSplitter>();
        splitter->objImage(l.imgSplitter[std::size_t(n - 1)]);
        splitter->blHorizontal(n >= 3);
        l.m_Splitter[std::size_t(n - 1)] = std::move(splitter);
    }
    // Narrowed, the symbol pane keeps its list's column titles whole inside its margins.
    const clsFlexGrid* grid = m_fgrdSymbol_.get();
    l.symbolMinWidth = float(wholeTwips(
        2 * cp::Left(l.picFgrdSymbol) +
        float(grid ? grid->WholeHeadersWidth() : l.picFgrdSymbol->width()) * px));
    l.splitter(1).Min(wholeTwips(l.symbolMinWidth));
    l.splitter(1).Max(wholeTwips(SymbolMaxWidth * px));
    // Raised, splitter 4 leaves the symbol grid its header and one row inside the grid's border
    // (the grid ends 8 pixels above splitter 3, which stands at least 4 pixels below splitter 4,
    // above the canvas frame); lowered,
    // the layer table gets no taller than the window was designed with.
    const float gridRows =
        float(grid ? grid->ColHeight() + grid->CellHeight() : 32) * px +
        (cp::Height(l.picFgrdSymbol) - innerHeight(l.picFgrdSymbol) * px);
    l.splitter(4).Min(wholeTwips(cp::Top(l.picFgrdSymbol) + gridRows + 8 * px - 4 * px));
    l.tableBottomMax = l.splitter(4).Top();
    l.splitter(4).Max(l.tableBottomMax);
    // The tool row of the canvas frame: the zoom box, the check boxes and the maximise button.
    float tools = 0;
    for (const QWidget* check : l.picCanvasTools->findChildren<QWidget*>())
        tools = std::max(tools, float(check->geometry().right() + 1));
    l.minCanvasWidth = std::max(MinCanvasWidth * px,
                                cp::Left(l.picCanvasTools) + (tools + ToolRowGap + 4) * px +
                                    cp::Width(l.picCmdCanvasFull));
    l.toolBarWidth = cp::Left(l.picStatus) + cp::Width(l.picStatus);
    l.splitter(5).Min(wholeTwips(cp::Top(l.picBackCanvas) + 35 * px));
    const std::array<void (frmMain::*)(std::int32_t), 5> handlers = {
        &frmMain::m_Splitter1_Change, &frmMain::m_Splitter2_Change, &frmMain::m_Splitter3_Change,
        &frmMain::m_Splitter4_Change, &frmMain::m_Splitter5_Change};
    for (int n = 1; n <= 5; ++n) {
        const auto handler = handlers[std::size_t(n - 1)];
        const QString signature =
            QStringLiteral("Private Sub m_Splitter%1_Change(Position As Long)").arg(n);
        connect(&l.splitter(n), &clsSplitter::Change, this,
                [this, handler, signature](std::int32_t position) {
                    guarded(signature, [this, handler, position] { (this->*handler)(position); });
                });
    }
    // The splitter's place was once kept as a position; the ratio replaced it.
    if (mdlMain::GetScriptEditorSplitter() != 0)
        mdlMain::SaveScriptEditorSplitter(0);
    l.sngEditorRatio = mdlMain::GetScriptEditorRatio();
}

void frmMain::SetPaneButtons() {
    Layout& l = *layout_;
    const auto make = [this](PictureBox* box, const QString& caption) {
        auto button = std::make_unique<clsCmdPictureBox>();
        button->BoderWidth(0);
        button->PictureBox(box);
        button->Caption(caption);
        return button;
    };
    l.m_CmdCanvasFull = make(l.picCmdCanvasFull, QStringLiteral("□"));
    l.m_CmdShowLineScale = make(l.picCmdShowLineScale, QStringLiteral("⇔"));
    l.m_CmdShowLineScale->DispHoseiY(1);
    l.m_CmdEditVisible = make(l.picCmdEditVisible, QStringLiteral("▼"));
    l.m_CmdEditVisible->FontColor(0x606060u);
    l.m_CmdCanvasContext = make(l.picCmdCanvasContext, QStringLiteral("※"));
    l.m_CmdCanvasContext->DispHoseiY(1);
    // The maximise toggle reports its own failures.
    connect(l.m_CmdCanvasFull.get(), &clsCmdPictureBox::Click, this,
            [this] { m_CmdCanvasFull_Click(); });
    connect(l.m_CmdEditVisible.get(), &clsCmdPictureBox::Click, this, [this] {
        guarded(QStringLiteral("Private Sub m_CmdEditVisible_Click()"),
                [this] { m_CmdEditVisible_Click(); });
    });
    connect(l.m_CmdCanvasContext.get(), &clsCmdPictureBox::Click, this, [this] {
        guarded(QStringLiteral("Private Sub m_CmdCanvasContext_Click()"),
                [this] { m_CmdCanvasContext_Click(); });
    });
    connect(l.m_CmdShowLineScale.get(), &clsCmdPictureBox::Click, this, [this] {
        guarded(QStringLiteral("Private Sub m_CmdShowLineScale_Click()"),
                [this] { m_CmdShowLineScale_Click(); });
    });
}

void frmMain::RestorePaneSizes() {
    Layout& l = *layout_;
    // Stored sizes are kept within the splitters' limits, so that no bar lands out of reach.
    l.symbolWidth = float(
        std::clamp(mdlMain::GetSymbolFrameWidth(), l.splitter(1).Min(), l.splitter(1).Max()));
    l.fraSymbol->Width(l.symbolWidth);
    cp::Width(l.picDataTbl, std::clamp(float(mdlMain::GetLayerTblWidth()), TableMinWidth * px,
                                       TableMaxWidth * px));
    const std::int32_t bottom =
        std::clamp(mdlMain::GetLayerTblHeight(), l.splitter(4).Min(), l.splitter(4).Max());
    l.splitter(4).Top(float(bottom));
    m_Splitter4_Change(l.splitter(4).Top());
    if (mdlMain::GetSymbolFrameHeightMode() != 0) {
        // Just below the canvas frame's top: the symbol pane reaches the bottom.
        l.splitter(3).Top(l.fraCanvas->Top() + px);
        MoveSymbolFrame();
    }
    // Below the layer table the canvas frame holds the key-frame pane's panels whole beside it.
    const float borderTop =
        seams_.panels ? float(seams_.panels->BorderTop()) : l.emptyFrame.BorderTop();
    l.minCanvasHeight =
        std::max(MinCanvasHeight * px,
                 seams_.panels ? float(seams_.panels->WholeHeight()) - borderTop : 0.0F);
    // The window manager keeps the window at least this large; resizing clamps to it too.
    setMinimumSize(LeastSize());
}

float frmMain::Layout::BesideSymbolPane(float table) const {
    // The toolbar strip stands 3 pixels right of the table's splitter or of the edited
    // timeline's name, whichever ends further right, and 3 pixels inside the client area.
    const float bar = table + float(splitter(2).Width());
    const float name = cp::Width(lblEditName) + px;
    return std::max(bar, name) + toolBarWidth + 6 * px;
}

QSize frmMain::LeastSize() const {
    if (!layout_ || !layout_->m_Splitter[0])
        return {};
    const Layout& l = *layout_;
    const float toTable = float(l.splitter(1).Width()) + 2 * px;
    const float beside = cp::Width(l.picCmdEditVisible) + cp::Width(l.picEditFrame) - px;
    // The upper row: the symbol pane, the layer table and the toolbar strip at their least;
    // the lower one: the symbol pane at the bottom, the canvas frame and the key-frame pane.
    const float upper = l.symbolMinWidth + toTable + l.BesideSymbolPane(TableMinWidth * px);
    const float lower = toTable + l.minCanvasWidth + beside;
    const float borderTop =
        seams_.panels ? float(seams_.panels->BorderTop()) : l.emptyFrame.BorderTop();
    const float height = float(l.splitter(4).Min() + l.splitter(4).height()) + borderTop +
                         l.minCanvasHeight + 3 * px;
    const int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    const auto least = [&](float symbol) {
        return QSize(int(std::ceil(std::max(upper, symbol + lower) / px)),
                     menu + int(std::ceil(height / px)));
    };
    // The symbol list at the bottom keeps its titles where the screen leaves room for them
    // (its frame counted as a window not yet shown gets it); a smaller screen squeezes it.
    const QSize whole = least(l.symbolMinWidth);
    const QScreen* on = screen();
    if (!on || QSize(whole + frameGuess()).boundedTo(on->availableGeometry().size()) ==
                   whole + frameGuess())
        return whole;
    return least(SymbolSqueezedWidth * px);
}

void frmMain::FitPanes() {
    // Until the window shows on the screen at the size the desktop gives it (a maximised one
    // first shows at its normal size), the panes keep the sizes restored for it.
    if (!blLayoutReady || !layout_ || !layout_->m_Splitter[0] || !windowHandle() ||
        !windowHandle()->isExposed())
        return;
    Layout& l = *layout_;
    const float clientWidth = cp::Width(l.client);
    const float clientHeight = cp::Height(l.client);
    clsSplitter& s1 = l.splitter(1);
    clsSplitter& s2 = l.splitter(2);
    clsSplitter& s4 = l.splitter(4);
    // The layer table's left less the symbol pane's width.
    const float toTable = float(s1.Width()) + 2 * px;
    const float rightOfTable = float(s2.Width()) + l.toolBarWidth + 6 * px;
    // Where the canvas frame beside the symbol pane must end: at the key-frame pane's toggle.
    const float button = cp::Width(l.picCmdEditVisible);
    const float canvasRight = l.picEditFrame->isHidden()
                                  ? clientWidth - button
                                  : clientWidth - cp::Width(l.picEditFrame) + px - button;
    float symbolMax =
        std::min(SymbolMaxWidth * px, clientWidth - l.BesideSymbolPane(TableMinWidth * px) - toTable);
    if (l.SymbolPaneAtBottom())
        symbolMax = std::min(symbolMax, canvasRight - l.minCanvasWidth - toTable);
    // Below its titles only in a window that a small screen keeps under the least size.
    symbolMax = std::max(symbolMax, SymbolSqueezedWidth * px);
    // Squeezed below the user's width while the window is too small; widened again towards it
    // out of the room that the layer table at its width leaves.
    float symbol = std::min(l.fraSymbol->Width(), symbolMax);
    if (symbol < l.symbolWidth)
        symbol = std::max(symbol, std::min({l.symbolWidth, symbolMax,
                                            clientWidth -
                                                l.BesideSymbolPane(cp::Width(l.picDataTbl)) -
                                                toTable}));
    const float tableMax = std::clamp(clientWidth - rightOfTable - toTable - symbol,
                                      TableMinWidth * px, TableMaxWidth * px);
    if (cp::Width(l.picDataTbl) > tableMax) {
        cp::Width(l.picDataTbl, tableMax);
        timeline_->Editor().DrawDataTblHeader();
    }
    if (l.fraSymbol->Width() != symbol) {
        l.fraSymbol->Width(symbol);
        MoveSymbolFrame();
    }
    // Dragged, each bar stops where the panes beside it keep their least room. A symbol pane
    // the window squeezes below its titles can go neither way: its bar's guide stays on it.
    const float symbolLeast = std::min(l.symbolMinWidth, l.fraSymbol->Width());
    s1.Min(wholeTwips(symbolLeast));
    s1.Max(wholeTwips(std::max(
        symbolLeast,
        std::min(symbolMax, clientWidth - l.BesideSymbolPane(cp::Width(l.picDataTbl)) - toTable))));
    s2.Max(wholeTwips(cp::Left(l.picDataTbl) + tableMax));
    const float borderTop =
        seams_.panels ? float(seams_.panels->BorderTop()) : l.emptyFrame.BorderTop();
    const float lowest = clientHeight - 3 * px - l.minCanvasHeight - borderTop - float(s4.height());
    s4.Max(std::max(s4.Min(), std::min(l.tableBottomMax, wholeTwips(std::floor(lowest / px) * px))));
    if (s4.Top() > s4.Max()) {
        s4.Top(float(s4.Max()));
        MoveSplitter4Panes(s4.Top());
    }
}

QSize frmMain::WholeSize() const {
    QSize whole = QSize(DesignedWidth, DesignedHeight).expandedTo(LeastSize());
    if (!layout_ || !seams_.panels)
        return whole;
    const Layout& l = *layout_;
    // The key-frame pane runs from below splitter 4 as designed to 3 pixels above the client
    // area's bottom.
    const float client = float(l.tableBottomMax + l.splitter(4).height()) +
                         float(seams_.panels->WholeHeight()) + 3 * px;
    const int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    whole.setHeight(std::max(whole.height(), menu + int(std::ceil(client / px))));
    return whole;
}

void frmMain::SavePaneSizes() {
    if (!layout_ || !layout_->m_Splitter[0])
        return;
    Layout& l = *layout_;
    // The width the user left, which a larger window gives the pane back.
    mdlMain::SaveSymbolFrameWidth(wholeTwips(l.symbolWidth));
    // A window never laid out keeps the place it was started with.
    const bool bottom = l.snapPlaces ? l.splitter(3).Top() == l.splitter(3).MoveTblValue(1)
                                     : mdlMain::GetSymbolFrameHeightMode() != 0;
    mdlMain::SaveSymbolFrameHeightMode(bottom ? 1 : 0);
    mdlMain::SaveLayerTblWidth(wholeTwips(cp::Width(l.picDataTbl)));
    mdlMain::SaveLayerTblHeight(l.splitter(4).Top());
    mdlMain::SaveMemoriScale(l.m_lscLineScale->Value());
}

void frmMain::SavePaneState() {
    if (!layout_ || !layout_->m_Splitter[0])
        return;
    Layout& l = *layout_;
    // The fraction itself: the bar's top is rounded to a pixel.
    mdlMain::SaveScriptEditorRatio(l.sngEditorRatio);
    mdlMain::SaveFlgKeyFrameEditVisible(!l.picEditFrame->isHidden());
}

// ---- The layout routines.

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    noteNormalFrame();
    guarded(QStringLiteral("Private Sub Form_Resize()"), [this] { Form_Resize(); });
}

void frmMain::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    noteNormalFrame();
}

void frmMain::Form_Resize() {
    if (!blLayoutReady || !layout_ || !layout_->m_Splitter[0] || isMinimized())
        return;
    const LayoutLock lock(*this);
    FitPanes();
    Layout& l = *layout_;
    clsFrame& canvas = *l.fraCanvas;
    const float clientWidth = cp::Width(l.client);
    const float clientHeight = cp::Height(l.client);
    if (canvas.Top() != 0) {
        const float borderTop =
            seams_.panels ? float(seams_.panels->BorderTop()) : l.emptyFrame.BorderTop();
        canvas.Top(cp::Top(l.picEditFrame) + borderTop);
        const float room = clientHeight - canvas.Top() - 3 * px;
        canvas.height(std::max(room, l.minCanvasHeight));
        clsSplitter& s3 = l.splitter(3);
        s3.MoveTbl({wholeTwips(canvas.Top() - float(s3.height()) - px),
                    wholeTwips(clientHeight - float(s3.height()))});
        l.snapPlaces = true;
        if (!(canvas.Top() < float(s3.Top()))) {
            MoveSymbolFrame();
        } else {
            s3.Top(float(s3.MoveTblValue(1)));
            m_Splitter3_Change(s3.Top());
            timeline_->Editor().DrawTimeLineScale(true);
            timeline_->Editor().DispLayers();
        }
        const float pane = canvas.height() + canvas.Top() - cp::Top(l.picEditFrame);
        cp::Height(l.picEditFrame, pane);
        cp::Height(l.picCmdEditVisible, clientHeight - cp::Top(l.picCmdEditVisible));
        if (l.m_CmdEditVisible)
            l.m_CmdEditVisible->Disp();
        if (seams_.panels)
            for (const FramePanel panel :
                 {FramePanel::BackGround, FramePanel::Bitmap, FramePanel::Label, FramePanel::Action,
                  FramePanel::Sound})
                seams_.panels->Resize(panel, wholeTwips(pane));
    } else {
        canvas.Left(0);
        canvas.Width(clientWidth);
        canvas.height(clientHeight);
        MovefraCanvasSize();
        timeline_->Editor().DrawTimeLineScale(true);
        timeline_->Editor().DispLayers();
    }
}

void frmMain::MoveSymbolFrame() {
    if (!layout_ || !layout_->m_Splitter[0])
        return;
    Layout& l = *layout_;
    clsFrame& symbol = *l.fraSymbol;
    const float w = symbol.Width() - 2 * cp::Left(l.picSymbol);
    if (w < 0) {
        l.picSymbol->hide();
        l.picFgrdSymbol->hide();
    } else {
        cp::Width(l.picSymbol, w);
        cp::Width(l.picFgrdSymbol, w);
        l.picSymbol->show();
        l.picFgrdSymbol->show();
        if (seams_.symbols)
            seams_.symbols->m_fgrdSymbol_SelChange();
    }
    l.splitter(1).Left(symbol.Width() + px);
    cp::Left(l.picDataTbl, float(l.splitter(1).Left() + l.splitter(1).Width()) + px);
    cp::Left(l.lblEditName, cp::Left(l.picDataTbl));
    if (symbol.height() > l.fraCanvas->Top())
        l.fraCanvas->Left(cp::Left(l.picDataTbl));
    MoveEditFrame();
    l.splitter(3).Width(symbol.Width());
    MovefraCanvasSize();
    l.splitter(2).Min(wholeTwips(cp::Left(l.picDataTbl) + TableMinWidth * px));
    l.splitter(2).Max(wholeTwips(cp::Left(l.picDataTbl) + TableMaxWidth * px));
    FitPanes();
    timeline_->Editor().DrawTimeLineScale(true);
    timeline_->Editor().DispLayers();
}

void frmMain::MoveEditFrame() {
    if (!layout_ || !layout_->fraCanvas)
        return;
    Layout& l = *layout_;
    const float clientWidth = cp::Width(l.client);
    const float button = cp::Width(l.picCmdEditVisible);
    float pane = clientWidth - cp::Width(l.picEditFrame) + px;
    float toggle = l.picEditFrame->isHidden() ? clientWidth - button : pane - button;
    clsFrame& canvas = *l.fraCanvas;
    const float room = toggle - canvas.Left();
    if (room < l.minCanvasWidth) {
        canvas.Width(l.minCanvasWidth);
        toggle = canvas.Left() + canvas.Width();
        pane = toggle + button;
    } else {
        canvas.Width(room);
    }
    cp::Left(l.picEditFrame, pane);
    cp::Left(l.picCmdEditVisible, toggle);
}

void frmMain::MovefraCanvasSize() {
    if (!layout_ || !layout_->m_Splitter[0])
        return;
    Layout& l = *layout_;
    clsFrame& canvas = *l.fraCanvas;
    clsSplitter& s5 = l.splitter(5);
    const float frameHeight = canvas.height();
    const float margin = cp::Left(l.picBackCanvas);
    const bool docked = !l.picFraScriptEditor->isHidden();
    if (docked) {
        // Lowered, the bar leaves the docked editor its command strip and a line of its text
        // below the editor's top and above the frame's margin.
        const std::int32_t strip = seams_.script ? seams_.script->picCmdBackHeight() : 0;
        s5.Max(wholeTwips(frameHeight - margin - DockedEditorTop - DockedEditorLine) - strip -
               s5.height());
    }
    // The fraction is where the user left the bar: a frame too low for it holds the bar at a
    // limit and keeps the fraction, so that the bar returns as the frame grows (a restored
    // window is laid out at its normal size before it shows maximised).
    std::int32_t place = wholeTwips(double(frameHeight) * double(l.sngEditorRatio));
    if (docked)
        place = std::min(place, s5.Max());
    place = std::max(place, s5.Min());
    if (PictureBox::TwipsToPixels(float(place)) != PictureBox::TwipsToPixels(float(s5.Top()))) {
        // The bar stands on the pixel nearest to the fraction, which is kept as it is: else
        // every resize would move it by the rounding.
        s5.Top(float(place));
        l.fraScriptEditor->Top(float(s5.Top() + s5.height()));
    }
    const float back = canvas.Width() - 2 * margin;
    cp::Width(l.picBackCanvas, back);
    if (docked) {
        l.imgSplitter[4]->show();
        s5.ShiftX(wholeTwips(canvas.Left()));
        s5.ShiftY(wholeTwips(canvas.Top()));
        s5.Width(back);
        l.fraScriptEditor->Width(back);
        l.fraScriptEditor->height(frameHeight - l.fraScriptEditor->Top() - margin);
        if (seams_.script)
            seams_.script->DockedSize(wholeTwips(back - 2 * px),
                                      wholeTwips(l.fraScriptEditor->height() - DockedEditorTop));
        cp::Height(l.picBackCanvas, float(s5.Top()) - cp::Top(l.picBackCanvas));
    } else {
        cp::Height(l.picBackCanvas, frameHeight - cp::Top(l.picBackCanvas) - margin);
        l.imgSplitter[4]->hide();
    }
    // Inside the canvas back, pixels: the options button where the two scroll bars meet.
    const int innerW = int(innerWidth(l.picBackCanvas));
    const int innerH = int(innerHeight(l.picBackCanvas));
    const QSize option = l.picCmdCanvasContext->size();
    placePixels(l.picCmdCanvasContext, l.picBackCanvas, innerW - option.width(),
                innerH - option.height(), option.width(), option.height());
    cp::Left(l.picCmdCanvasFull, canvas.Width() - cp::Width(l.picCmdCanvasFull) - 4 * px);
    if (cp::Left(l.picCanvasTools) < cp::Left(l.picCmdCanvasFull)) {
        cp::Width(l.picCanvasTools, cp::Left(l.picCmdCanvasFull) - cp::Left(l.picCanvasTools));
        l.picCanvasTools->show();
    } else {
        l.picCanvasTools->hide();
    }
    const int canvasW = innerW - l.vscCanvas->width() - 1;
    const int canvasH = innerH - l.hscCanvas->height() - 1;
    placePixels(l.picCanvas, l.picBackCanvas, 0, 0, canvasW, canvasH);
    placePixels(l.vscCanvas, l.picBackCanvas, canvasW + 1, 0, l.vscCanvas->width(), canvasH);
    placePixels(l.hscCanvas, l.picBackCanvas, 0, canvasH + 1, canvasW, l.hscCanvas->height());
    if (seams_.canvas)
        seams_.canvas->ShowEditSwf();
}

void frmMain::LayoutTimeLineArea() {
    if (!layout_ || !layout_->m_Splitter[0])
        return;
    Layout& l = *layout_;
    clsSplitter& s2 = l.splitter(2);
    s2.Left(cp::Left(l.picDataTbl) + cp::Width(l.picDataTbl));
    cp::Left(l.lblSplitter2, float(s2.Left()) - px);
    const float left = float(s2.Left() + s2.Width());
    cp::Left(l.picBackTimeLine, left);
    const float bar = cp::Width(l.vscDataTbl);
    const float width = std::max(cp::Width(l.client) - left - 3 * px, bar + 6 * px);
    cp::Width(l.picBackTimeLine, width);
    // Inside the timeline area, one pixel in from its left.
    cp::Left(l.picTimeLine, px);
    const float timeline = width - bar - 3 * px;
    cp::Width(l.picTimeLine, timeline);
    clsSplitter& s4 = l.splitter(4);
    s4.Left(cp::Left(l.picDataTbl));
    s4.Width(left + width - cp::Left(l.picDataTbl));
    // The strip starts right of the edited timeline's name, which may be wider than the table.
    const float tools =
        std::max(left, cp::Left(l.lblEditName) + cp::Width(l.lblEditName) + px) + 3 * px;
    cp::Left(l.picToolBars, tools);
    cp::Width(l.picToolBars, left + width - tools);
    if (cp::Left(l.picStatus) < cp::Width(l.picToolBars))
        cp::Width(l.picStatus, cp::Width(l.picToolBars) - cp::Left(l.picStatus));
    cp::Left(l.lblSelFrame,
             cp::Left(l.picDataTbl) + cp::Width(l.picDataTbl) - cp::Width(l.lblSelFrame));
    cp::Left(l.vscDataTbl, timeline + px);
    cp::Width(l.hscTimeLine, timeline);
    cp::Left(l.picCmdShowLineScale, timeline);
}

// ---- The splitters' handlers: the bar already stands at the position (twips).

void frmMain::m_Splitter1_Change(std::int32_t position) {
    const LayoutLock lock(*this);
    // The position is the pane's width and the bar stands a pixel right of it, so a drop at
    // the width the pane has (a drag past a limit the pane stands at) moves nothing: the bar
    // goes back, and the width the user gave is kept for a larger window.
    if (position == wholeTwips(layout_->fraSymbol->Width())) {
        layout_->splitter(1).Left(layout_->fraSymbol->Width() + px);
        return;
    }
    layout_->symbolWidth = float(position);
    layout_->fraSymbol->Width(float(position));
    MoveSymbolFrame();
}

void frmMain::m_Splitter2_Change(std::int32_t position) {
    const LayoutLock lock(*this);
    Layout& l = *layout_;
    cp::Width(l.picDataTbl, float(position) - cp::Left(l.picDataTbl));
    FitPanes();
    timeline_->Editor().DrawDataTblHeader();
    timeline_->Editor().DrawTimeLineScale(true);
    timeline_->Editor().DispLayers();
}

void frmMain::m_Splitter3_Change(std::int32_t position) {
    const LayoutLock lock(*this);
    Layout& l = *layout_;
    l.fraSymbol->height(float(position));
    l.splitter(1).height(float(position));
    cp::Height(l.picFgrdSymbol, float(position) - cp::Top(l.picFgrdSymbol) - 8 * px);
    l.fraCanvas->Left(l.fraCanvas->Top() < float(position) ? cp::Left(l.picDataTbl) : 0.0F);
    MoveEditFrame();
    MovefraCanvasSize();
    // Beside the canvas frame the symbol pane may have less room than above it.
    FitPanes();
}

void frmMain::m_Splitter4_Change(std::int32_t position) {
    // While loading, the pane sizes are restored one by one; the first resize lays out.
    std::optional<LayoutLock> lock;
    if (!blLoading)
        lock.emplace(*this);
    MoveSplitter4Panes(position);
    if (!blLoading)
        Form_Resize();
}

void frmMain::MoveSplitter4Panes(std::int32_t position) {
    Layout& l = *layout_;
    cp::Height(l.picBackTimeLine, float(position) - cp::Top(l.picBackTimeLine));
    // Inside the timeline area, twips.
    const float bar = innerHeight(l.picBackTimeLine) - cp::Height(l.hscTimeLine);
    cp::Top(l.hscTimeLine, bar);
    cp::Height(l.picTimeLine, bar - px);
    cp::Height(l.vscDataTbl, bar - px);
    cp::Top(l.picCmdShowLineScale, cp::Height(l.vscDataTbl));
    cp::Height(l.picDataTbl, bar + px);
    cp::Height(l.lblSplitter2, cp::Height(l.picDataTbl));
    l.splitter(2).height(cp::Height(l.picDataTbl));
    cp::Top(l.lblSelFrame, cp::Top(l.picDataTbl) + cp::Height(l.picDataTbl) + 2 * px);
    const bool symbolAbove = l.fraCanvas->Top() > float(l.splitter(3).Top());
    cp::Top(l.picEditFrame, float(l.splitter(4).Top() + l.splitter(4).height()));
    const float borderTop =
        seams_.panels ? float(seams_.panels->BorderTop()) : l.emptyFrame.BorderTop();
    l.fraCanvas->Top(cp::Top(l.picEditFrame) + borderTop);
    cp::Top(l.picCmdEditVisible, l.fraCanvas->Top());
    if (symbolAbove) {
        // At the upper of its two places, as a drag leaves it.
        l.splitter(3).Top(l.fraCanvas->Top() - float(l.splitter(3).height()) - px);
        m_Splitter3_Change(l.splitter(3).Top());
    }
}

void frmMain::m_Splitter5_Change(std::int32_t position) {
    const LayoutLock lock(*this);
    Layout& l = *layout_;
    l.fraScriptEditor->Top(float(position + l.splitter(5).height()));
    l.sngEditorRatio = float(position) / l.fraCanvas->height();
    MovefraCanvasSize();
}

// ---- The pane buttons.

void frmMain::m_CmdCanvasFull_Click() {
    if (!layout_ || !layout_->m_CmdCanvasFull)
        return;
    Layout& l = *layout_;
    // A failure leaves the layout as far as it got, with the window's drawing released.
    guarded(QStringLiteral("Sub m_CmdCanvasFull_Click()"), [this, &l] {
        QString tip;
        {
            const LayoutLock lock(*this);
            clsFrame& canvas = *l.fraCanvas;
            if (canvas.Top() != 0) {
                l.m_CmdCanvasFull->Caption(QStringLiteral("＿"));
                tip = QStringLiteral("元に戻す(縮小)");
                l.canvasTopBeforeFull = wholeTwips(canvas.Top());
                canvas.Top(0);
                l.picCmdEditVisible->hide();
            } else {
                l.m_CmdCanvasFull->Caption(QStringLiteral("□"));
                tip = QStringLiteral("最大化");
                canvas.Top(float(l.canvasTopBeforeFull));
                l.picCmdEditVisible->show();
            }
            Form_Resize();
        }
        if (hToolTip_)
            hToolTip_->UpdateTipText(l.picCmdCanvasFull, tip);
    });
}

void frmMain::m_CmdEditVisible_Click() {
    if (!layout_ || !layout_->m_CmdEditVisible)
        return;
    const LayoutLock lock(*this);
    Layout& l = *layout_;
    bool visible;
    if (blLoading) {
        visible = mdlMain::GetFlgKeyFrameEditVisible();
        if (visible)
            return;
    } else {
        visible = l.picEditFrame->isHidden();
    }
    l.picEditFrame->setVisible(visible);
    const float button = cp::Width(l.picCmdEditVisible);
    if (visible) {
        l.m_CmdEditVisible->Caption(QStringLiteral("▼"));
        cp::Left(l.picCmdEditVisible, cp::Left(l.picEditFrame) - button);
    } else {
        l.m_CmdEditVisible->Caption(QStringLiteral("▲"));
        cp::Left(l.picCmdEditVisible, cp::Width(l.client) - button);
    }
    MoveEditFrame();
    MovefraCanvasSize();
    FitPanes();
}

void frmMain::m_CmdCanvasContext_Click() {
    if (QMenu* menu = PopupMenu(QStringLiteral("mnuCanvasContect")))
        menu->popup(QCursor::pos());
}

void frmMain::m_CmdShowLineScale_Click() {
    if (!layout_ || !layout_->m_CmdShowLineScale)
        return;
    Layout& l = *layout_;
    PictureBox& pop = *l.picLineScale;
    cp::Left(&pop, cp::Left(l.picBackTimeLine) + cp::Width(l.picBackTimeLine) - cp::Width(&pop));
    cp::Top(&pop, cp::Top(l.picBackTimeLine) + cp::Height(l.picBackTimeLine) - cp::Height(&pop));
    // The pop-up takes the mouse over from the button until the pointer leaves it.
    l.m_CmdShowLineScale->blSetCapture(false);
    pop.show();
    pop.raise();
}

void frmMain::LineScaleButtonTracking() {
    if (layout_ && layout_->m_CmdShowLineScale)
        layout_->m_CmdShowLineScale->blSetCapture(true);
}

void frmMain::m_lscLineScale_Change() {
    TimelineEditor& editor = timeline_->Editor();
    editor.LineScale(layout_->m_lscLineScale->Value());
    editor.DrawTimeLineScale(true);
    editor.ReDrawTimeLineRows();
}
