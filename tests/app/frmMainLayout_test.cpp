// The main window's pane layout on the real window, resized offscreen: the window's floor, the
// canvas frame's floors, the splitters, the maximise and edit-pane toggles, the docked script
// editor's splitter and the pane settings across a restart.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "app/frmMainLayout.h"
#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "model/settings/mdlMainSettings.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/TestApp.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "tests/support/QuietScriptEditing.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/mToolTips.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int px = 15;

// Key-frame panels whose frame line stands 90 twips below the pane's top; they record the
// heights they were given and can fail on request.
class RecordingPanels : public QuietKeyFramePanels {
public:
    std::int32_t BorderTop() const override { return 90; }
    void Resize(FramePanel panel, std::int32_t height) override {
        if (fail)
            throw vb::VbError(5, QStringLiteral("frmFrameBackGround"),
                              QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        resized.emplace_back(panel, height);
    }
    bool fail = false;
    std::vector<std::pair<FramePanel, std::int32_t>> resized;
};

// A docked script editor with a command strip of 450 twips; it records the size it is given.
class DockedEditor : public QuietScriptEditing {
public:
    std::int32_t picCmdBackHeight() const override { return 450; }
    void DockedSize(std::int32_t width, std::int32_t height) override { size = {width, height}; }
    QSize size;
};

class frmMainLayoutTest : public SettingsFolderTest {
public:
    void TearDown() override {
        window.reset();
        SettingsFolderTest::TearDown();
    }
    // Loads and shows a window of the given size.
    frmMain& open(QSize size = {1012, 690}) {
        window.emplace();
        window->Load();
        EXPECT_FALSE(window->blLoadFailed) << prompt.Texts().join(u'|').toStdString();
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*window));
        settle();
        return *window;
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void resize(int width, int height) {
        window->resize(width, height);
        settle();
    }
    frmMain::Layout& layout() const { return *window->PaneLayout(); }
    QWidget* control(const char* name) const {
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A control's place in twips of its container.
    QRect twips(const char* name) const {
        const QRect r = control(name)->geometry();
        return {r.x() * px, r.y() * px, r.width() * px, r.height() * px};
    }
    int clientWidth() const { return window->centralWidget()->width() * px; }
    int clientHeight() const { return window->centralWidget()->height() * px; }
    // Drags splitter n's bar by (dx, dy) pixels, as the mouse would.
    void drag(int n, int dx, int dy) {
        QWidget* bar = layout().imgSplitter[std::size_t(n - 1)];
        const auto send = [bar](QEvent::Type type, QPointF pos) {
            const Qt::MouseButtons buttons =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, pos, bar->mapToGlobal(pos), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, {1, 1});
        send(QEvent::MouseMove, QPointF(1 + dx, 1 + dy));
        send(QEvent::MouseButtonRelease, QPointF(1 + dx, 1 + dy));
        settle();
    }
    // The tip the maximise button shows when the mouse rests on it.
    QString canvasFullTip() {
        QWidget* tool = control("picCmdCanvasFull");
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), tool->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tool, &help);
        const QString text = window->hToolTip()->Tip() ? window->hToolTip()->Tip()->text() : "";
        window->hToolTip()->Pop();
        return text;
    }
    // Places of every pane, to compare two layouts.
    std::vector<QRect> places() const {
        std::vector<QRect> all;
        for (const char* name : {"picFraSymbol", "picSymbol", "picFgrdSymbol", "picDataTbl",
                                 "picBackTimeLine", "picTimeLine", "picToolBars", "picFraCanvas",
                                 "picBackCanvas", "picCanvas", "picCmdEditVisible", "picEditFrame",
                                 "imgSplitter1", "imgSplitter2", "imgSplitter3", "imgSplitter4"})
            all.push_back(twips(name));
        return all;
    }

    ScriptedPrompt prompt;
    std::optional<frmMain> window;
    std::shared_ptr<RecordingPanels> panels;
};

// A normal window is never smaller than its least size, in either direction; the resize lays
// the panes out for the size kept.
TEST_F(frmMainLayoutTest, NormalWindowIsKeptAtLeastItsLeastSize) {
    struct Case {
        QSize asked; // pixels more than the least size
        QSize kept;
    };
    for (const Case& c : {Case{{-100, 50}, {0, 50}}, Case{{50, -100}, {50, 0}},
                          Case{{-300, -300}, {0, 0}}, Case{{60, 20}, {60, 20}}}) {
        open();
        const QSize least = window->LeastSize();
        EXPECT_EQ(window->minimumSize(), least);
        resize(least.width() + c.asked.width(), least.height() + c.asked.height());
        EXPECT_EQ(window->size(), least + c.kept) << c.asked.width() << "x" << c.asked.height();
        // Laid out for the kept size: the edit pane's right border lies one pixel outside. The
        // pane is 5820 twips wide, or as wide as its widest panel in these fonts.
        const int pane = twips("picEditFrame").width();
        EXPECT_GE(pane, 5820);
        EXPECT_EQ(twips("picEditFrame").left(), clientWidth() - pane + px);
        const QRect canvas = twips("picFraCanvas");
        EXPECT_LE(canvas.top() + canvas.height(), clientHeight() - 3 * px);
    }
}

// The canvas frame keeps 105 pixels of height and the width of its tool row (more than 96
// pixels), within the client area: at the least height it ends 3 pixels above the bottom; beside
// the symbol pane at the bottom the symbol pane gives way to it, and the edit pane stays inside.
TEST_F(frmMainLayoutTest, CanvasFrameFloors) {
    open({1012, 690});
    const QRect tall = twips("picFraCanvas");
    EXPECT_EQ(tall.height(), clientHeight() - tall.top() - 3 * px);
    EXPECT_GT(tall.height(), 105 * px);
    // The tool row: its last check box ends left of the maximise button.
    const QRect tools = twips("picCanvasTools");
    const QRect last = twips("chkEditTweenLine");
    EXPECT_LE(tools.left() + last.left() + last.width(), twips("picCmdCanvasFull").left());

    resize(1012, 300);
    const QRect low = twips("picFraCanvas");
    EXPECT_GE(low.height(), 105 * px);
    EXPECT_EQ(low.top() + low.height(), clientHeight() - 3 * px);
    // The edit pane ends where the canvas frame ends.
    const QRect pane = twips("picEditFrame");
    EXPECT_EQ(pane.top() + pane.height(), low.top() + low.height());

    // The symbol pane to the bottom and as wide as it goes puts the canvas frame at the layer
    // table's left, at its least width at most, the edit pane inside.
    resize(640, 690);
    drag(3, 0, 2000);
    drag(1, 2000, 0);
    const QRect canvas = twips("picFraCanvas");
    EXPECT_EQ(canvas.left(), twips("picDataTbl").left());
    EXPECT_GT(canvas.width(), 96 * px);
    EXPECT_EQ(canvas.width(), layout().minCanvasWidth);
    EXPECT_LE(tools.left() + last.left() + last.width(), twips("picCmdCanvasFull").left());
    EXPECT_EQ(twips("picCmdEditVisible").left(), canvas.left() + canvas.width());
    EXPECT_EQ(twips("picEditFrame").left(), canvas.left() + canvas.width() + 135);
    EXPECT_EQ(twips("picEditFrame").left() + twips("picEditFrame").width(), clientWidth() + px);
}

// Splitter 1 stops where the symbol list keeps its column titles whole; widening shows the
// preview and the list at the pane's width less the margins.
TEST_F(frmMainLayoutTest, NarrowSymbolPaneKeepsTheListsTitles) {
    open();
    for (const int dx : {-1000, 200, -1000}) {
        drag(1, dx, 0);
        const int pane = twips("picFraSymbol").width();
        EXPECT_TRUE(control("picSymbol")->isVisible()) << pane;
        EXPECT_TRUE(control("picFgrdSymbol")->isVisible()) << pane;
        EXPECT_EQ(twips("picSymbol").width(), pane - 2 * 120);
        EXPECT_EQ(twips("picFgrdSymbol").width(), pane - 2 * 120);
        if (dx < 0) {
            EXPECT_EQ(pane, layout().splitter(1).Min()) << "splitter 1's minimum";
        }
        EXPECT_GE(control("picFgrdSymbol")->width(), window->m_fgrdSymbol()->WholeHeadersWidth());
        // The layer table follows the bar.
        EXPECT_EQ(twips("picDataTbl").left(), twips("imgSplitter1").left() + 45 + px);
    }
}

// Splitter 3 lands on one of its two places wherever it is dropped; the lower one makes the
// symbol pane reach the bottom and moves the canvas frame to the layer table's left. The choice
// survives a restart.
TEST_F(frmMainLayoutTest, Splitter3SnapsToTwoPlacesAndKeepsTheChoice) {
    open();
    const int bar = twips("imgSplitter3").height();
    const int upper = twips("picFraCanvas").top() - bar - px;
    const int lower = clientHeight() - bar;
    const int middle = (upper + lower) / 2;
    struct Case {
        int drop; // twips
        bool bottom;
    };
    for (const Case& c :
         {Case{lower - 600, true}, Case{upper + 300, false}, Case{middle + 30, true},
          Case{middle - 30, false}, Case{0, false}, Case{lower + 3000, true}}) {
        drag(3, 0, (c.drop - twips("imgSplitter3").top()) / px);
        const int top = twips("imgSplitter3").top();
        EXPECT_EQ(top, c.bottom ? lower : upper) << c.drop;
        EXPECT_EQ(twips("picFraCanvas").top() - bar - px, upper) << "the canvas stays";
        EXPECT_EQ(twips("picFraCanvas").left(), c.bottom ? twips("picDataTbl").left() : 0);
        EXPECT_EQ(twips("picFraSymbol").height(), top);
        EXPECT_EQ(twips("imgSplitter1").height(), top);
    }
    drag(3, 0, 3000);
    window->close();
    EXPECT_TRUE(readIni().contains("SymbolFrameHeightMode=1"));
    open();
    EXPECT_EQ(twips("imgSplitter3").top(), clientHeight() - bar);
    EXPECT_EQ(twips("picFraCanvas").left(), twips("picDataTbl").left());
}

// Splitter 4 moves the bottom of the layer table and the timeline; with the symbol pane above
// the canvas, splitter 3 follows at its upper place, at least 4 pixels below it. Raised to its
// highest, it leaves the symbol grid its header and a row; lowered, it stops where the window
// was designed, or higher where the key-frame pane would no longer hold its panels.
TEST_F(frmMainLayoutTest, Splitter4MovesTheTablesAndSplitter3) {
    open();
    struct Case {
        int dy;
        int top; // twips; 0: as dragged, -1: the highest
    };
    const clsFlexGrid& grid = *window->m_fgrdSymbol();
    const auto* gridBox = static_cast<const PictureBox*>(control("picFgrdSymbol"));
    for (const Case& c : {Case{-60, 0}, Case{-1000, -1}, Case{1000, -2}}) {
        const int before = twips("imgSplitter4").top();
        drag(4, 0, c.dy);
        const int top = twips("imgSplitter4").top();
        if (c.top == -1) {
            EXPECT_EQ(top, layout().splitter(4).Min());
            EXPECT_FALSE(gridBox->isHidden());
            EXPECT_GE(gridBox->ScaleHeight(), float(grid.ColHeight() + grid.CellHeight()));
        } else if (c.top == -2) {
            // As designed, or higher where the key-frame pane would no longer hold its panels.
            EXPECT_EQ(top, layout().splitter(4).Max());
            EXPECT_LE(top, 5610);
            if (window->Seams().panels) {
                EXPECT_GE(twips("picEditFrame").height(), window->Seams().panels->WholeHeight());
            }
        } else {
            EXPECT_EQ(top, c.top != 0 ? c.top : before + c.dy * px);
        }
        EXPECT_EQ(twips("picBackTimeLine").top() + twips("picBackTimeLine").height(), top);
        EXPECT_EQ(twips("imgSplitter3").top(),
                  twips("picFraCanvas").top() - twips("imgSplitter3").height() - px);
        EXPECT_GE(twips("imgSplitter3").top(), top + 4 * px);
        EXPECT_EQ(twips("picEditFrame").top(), top + twips("imgSplitter4").height());
        EXPECT_EQ(twips("picCmdEditVisible").top(), twips("picFraCanvas").top());
        EXPECT_EQ(twips("lblSelFrame").top(),
                  twips("picDataTbl").top() + twips("picDataTbl").height() + 2 * px);
    }
}

// Maximising covers the client area and hides the edit-pane toggle; restoring puts every pane
// back where the normal layout puts it, also after a resize while maximised.
TEST_F(frmMainLayoutTest, MaximiseToggleCaptionsTipsAndRestore) {
    open({900, 650});
    const std::vector<QRect> at900 = places();
    resize(1000, 700);
    EXPECT_EQ(canvasFullTip(), QStringLiteral("最大化"));

    window->m_CmdCanvasFull_Click();
    EXPECT_EQ(layout().m_CmdCanvasFull->Caption(), QStringLiteral("＿"));
    EXPECT_EQ(canvasFullTip(), QStringLiteral("元に戻す(縮小)"));
    EXPECT_EQ(twips("picFraCanvas"), QRect(0, 0, clientWidth(), clientHeight()));
    EXPECT_TRUE(control("picCmdEditVisible")->isHidden());
    resize(900, 650);
    EXPECT_EQ(twips("picFraCanvas"), QRect(0, 0, clientWidth(), clientHeight()));

    window->m_CmdCanvasFull_Click();
    EXPECT_EQ(layout().m_CmdCanvasFull->Caption(), QStringLiteral("□"));
    EXPECT_EQ(canvasFullTip(), QStringLiteral("最大化"));
    EXPECT_FALSE(control("picCmdEditVisible")->isHidden());
    EXPECT_EQ(places(), at900);
    EXPECT_TRUE(window->updatesEnabled());
}

// Hiding the edit pane gives its room to the canvas frame and puts "▲" at the right edge; a
// start with the pane stored hidden comes up that way, and the setting follows the toggle.
TEST_F(frmMainLayoutTest, HiddenEditPane) {
    const auto expectHidden = [this] {
        EXPECT_TRUE(control("picEditFrame")->isHidden());
        EXPECT_EQ(layout().m_CmdEditVisible->Caption(), QStringLiteral("▲"));
        const QRect toggle = twips("picCmdEditVisible");
        EXPECT_EQ(toggle.left(), clientWidth() - toggle.width());
        const QRect canvas = twips("picFraCanvas");
        EXPECT_EQ(canvas.left() + canvas.width(), toggle.left());
    };
    open();
    EXPECT_EQ(layout().m_CmdEditVisible->Caption(), QStringLiteral("▼"));
    const int shownWidth = twips("picFraCanvas").width();
    const int pane = twips("picEditFrame").width();
    EXPECT_GE(pane, 5820);
    window->m_CmdEditVisible_Click();
    expectHidden();
    EXPECT_EQ(twips("picFraCanvas").width(), shownWidth + pane - px);
    window->close();
    EXPECT_TRUE(readIni().contains("flgKeyFrameEditVisible=0"));

    open();
    expectHidden();
    window->m_CmdEditVisible_Click();
    EXPECT_FALSE(control("picEditFrame")->isHidden());
    EXPECT_EQ(layout().m_CmdEditVisible->Caption(), QStringLiteral("▼"));
    EXPECT_EQ(twips("picCmdEditVisible").left() + 135, twips("picEditFrame").left());
}

// The key-frame panels give the canvas frame's distance below the edit pane and get the pane's
// height, background first; without their own frame line the canvas frame starts at the pane.
TEST_F(frmMainLayoutTest, KeyFramePanelsFollowTheEditPane) {
    open();
    // The pane measures the background panel's group frame.
    const auto real = window->Seams().panels;
    EXPECT_GT(real->BorderTop(), 0);
    EXPECT_EQ(twips("picFraCanvas").top(), twips("picEditFrame").top() + real->BorderTop());
    panels = std::make_shared<RecordingPanels>();
    window->Seams().panels = panels;
    resize(1000, 680);
    const int pane = twips("picEditFrame").height();
    EXPECT_EQ(twips("picFraCanvas").top(), twips("picEditFrame").top() + 90);
    const std::vector<std::pair<FramePanel, std::int32_t>> order = {{FramePanel::BackGround, pane},
                                                                    {FramePanel::Bitmap, pane},
                                                                    {FramePanel::Label, pane},
                                                                    {FramePanel::Action, pane},
                                                                    {FramePanel::Sound, pane}};
    ASSERT_GE(panels->resized.size(), order.size());
    EXPECT_EQ(std::vector(panels->resized.end() - 5, panels->resized.end()), order);
}

// The key-frame pane's check boxes each show their whole caption, one below the other with room
// between their boxes, and all stand above the docked panel's own controls.
TEST_F(frmMainLayoutTest, KeyFramePaneCheckBoxesShowWholeAndApart) {
    open();
    QWidget* num = control("picEditFrameNum");
    ASSERT_TRUE(num->isVisible()) << "the new project's background key frame is shown";
    QRect above;
    QRect aboveIndicator;
    for (const char* name : {"chkObjVisible", "chkFixed", "chkTween"}) {
        auto* box = qobject_cast<QCheckBox*>(control(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->parentWidget(), num) << name;
        EXPECT_GE(box->width(), box->sizeHint().width()) << name;
        EXPECT_GE(box->height(), box->fontMetrics().height()) << name;
        EXPECT_TRUE(num->rect().contains(box->geometry())) << name;
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .translated(box->pos());
        if (!above.isNull()) {
            EXPECT_FALSE(box->geometry().intersects(above)) << name;
            // At least 2 pixels between the indicators, as 13-pixel boxes 15 pixels apart leave.
            EXPECT_GE(indicator.top() - aboveIndicator.bottom() - 1, 2) << name;
        }
        above = box->geometry();
        aboveIndicator = indicator;
    }
    const QWidget* content = window->findChild<QWidget*>(QStringLiteral("picFraBackGround"));
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->isVisible());
    EXPECT_LT(num->geometry().bottom(), content->mapTo(control("picEditFrame"), QPoint()).y());
}

// Splitter 5 with the script editor docked: it keeps its fraction of the canvas frame's height
// through a resize; moves up when the editor's strip would not fit below it, the fraction kept
// for a taller frame; a stored fraction above its minimum is raised to the minimum.
TEST_F(frmMainLayoutTest, Splitter5WithADockedEditor) {
    writeIni("[ScriptEditor]\r\nEditorRatio=0.4\r\n");
    open({1012, 690});
    auto editor = std::make_shared<DockedEditor>();
    window->Seams().script = editor;
    layout().fraScriptEditor->Visible(true);
    window->MovefraCanvasSize();
    const auto height = [this] { return float(twips("picFraCanvas").height()); };
    const auto bar = [this] { return twips("imgSplitter5"); };
    EXPECT_FALSE(control("imgSplitter5")->isHidden());
    EXPECT_NEAR(bar().top(), height() * 0.4F, px / 2.0 + 0.01);
    EXPECT_EQ(twips("picBackCanvas").height(), bar().top() - twips("picBackCanvas").top());
    const QRect dock = twips("picFraScriptEditor");
    EXPECT_EQ(dock.top(), bar().top() + bar().height());
    EXPECT_EQ(dock.height(), int(height()) - dock.top() - 120);
    EXPECT_EQ(editor->size, QSize(dock.width() - 2 * px, dock.height() - 240));

    resize(1012, 600);
    const float ratio = layout().sngEditorRatio;
    EXPECT_NEAR(bar().top(), height() * ratio, px / 2.0 + 0.01);

    // No room for the strip below the bar: the bar goes up to its maximum, which leaves the
    // editor, 240 twips inside its box, its strip and a line of 20 pixels above the margin.
    window->PaneLayout()->sngEditorRatio = 0.95F;
    window->MovefraCanvasSize();
    EXPECT_EQ(bar().top(), int(height()) - 120 - 240 - 20 * px - 450 - bar().height());
    EXPECT_EQ(editor->size.height(), 450 + 20 * px);
    EXPECT_FLOAT_EQ(layout().sngEditorRatio, 0.95F);

    // Above its minimum: raised to it.
    window->PaneLayout()->sngEditorRatio = 0.01F;
    window->MovefraCanvasSize();
    EXPECT_EQ(bar().top(), twips("picBackCanvas").top() + 35 * px);

    // Undocked, the bar is hidden and the canvas back takes the frame's height.
    ASSERT_TRUE(window->Timeline().picFraScriptEditorVisible());
    window->Timeline().HideScriptEditorDock();
    EXPECT_FALSE(window->Timeline().picFraScriptEditorVisible());
    EXPECT_TRUE(control("imgSplitter5")->isHidden());
    EXPECT_EQ(twips("picBackCanvas").height(), int(height()) - twips("picBackCanvas").top() - 120);
}

// The line-scale button opens its pop-up in the lower right corner of the timeline area; the
// scale sets the timeline's frame width. The options button pops the canvas menu up.
TEST_F(frmMainLayoutTest, PaneButtonsOpenTheirPopUps) {
    open();
    window->m_CmdShowLineScale_Click();
    const QRect area = twips("picBackTimeLine");
    const QRect pop = twips("picLineScale");
    EXPECT_FALSE(control("picLineScale")->isHidden());
    EXPECT_EQ(pop.topLeft() + QPoint(pop.width(), pop.height()),
              area.topLeft() + QPoint(area.width(), area.height()));
    EXPECT_FALSE(layout().m_CmdShowLineScale->blSetCapture());
    layout().m_lscLineScale->Value(17);
    EXPECT_EQ(window->Timeline().Editor().LineScale(), 17);
    window->LineScaleButtonTracking();
    EXPECT_TRUE(layout().m_CmdShowLineScale->blSetCapture());

    QMenu* menu = window->PopupMenu(QStringLiteral("mnuCanvasContect"));
    window->m_CmdCanvasContext_Click();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

// The splitter position of old versions is removed from the settings file at start.
TEST_F(frmMainLayoutTest, OldSplitterKeyIsRemovedAtStart) {
    struct Case {
        QByteArray stored;
        bool kept;
    };
    for (const Case& c : {Case{"Splitter=2400", false}, Case{"Splitter=0", true}}) {
        writeIni("[ScriptEditor]\r\n" + c.stored + "\r\nDocking=1\r\n");
        window.emplace();
        window->Load();
        EXPECT_EQ(readIni().contains("Splitter="), c.kept) << c.stored.constData();
        EXPECT_TRUE(readIni().contains("Docking=1"));
        window.reset();
    }
}

// Pane sizes, the line scale, the editor's fraction and the edit pane's visibility are written
// at close and come back at the next start; stored sizes outside the splitters' limits are
// brought within them.
TEST_F(frmMainLayoutTest, PaneSettingsRoundTripThroughCloseAndStart) {
    writeIni("[Setting]\r\nSymbolFrameWidth=3000\r\nLayerTblWidth=3600\r\nLayerTblHeight=4500\r\n"
             "MemoriScale=12\r\nflgKeyFrameEditVisible=0\r\nSymbolFrameHeightMode=1\r\n"
             "[ScriptEditor]\r\nEditorRatio=0.25\r\n");
    // Wide enough for the symbol pane of that width beside the canvas frame at its least.
    open({1200, 690});
    EXPECT_EQ(twips("picFraSymbol").width(), 3000);
    EXPECT_EQ(twips("picDataTbl").width(), 3600);
    EXPECT_EQ(twips("imgSplitter4").top(), 4500);
    EXPECT_EQ(layout().m_lscLineScale->Value(), 12);
    EXPECT_EQ(window->Timeline().Editor().LineScale(), 12);
    EXPECT_TRUE(control("picEditFrame")->isHidden());
    EXPECT_EQ(twips("imgSplitter3").top(), clientHeight() - twips("imgSplitter3").height());
    EXPECT_FLOAT_EQ(layout().sngEditorRatio, 0.25F);
    window->close();
    const QByteArray after = readIni();
    for (const char* key :
         {"SymbolFrameWidth=3000", "LayerTblWidth=3600", "LayerTblHeight=4500", "MemoriScale=12",
          "flgKeyFrameEditVisible=0", "SymbolFrameHeightMode=1", "EditorRatio=0.25"})
        EXPECT_TRUE(after.contains(key)) << key << "\n" << after.constData();

    writeIni("[Setting]\r\nSymbolFrameWidth=99999\r\nLayerTblWidth=-5\r\nLayerTblHeight=100\r\n");
    open({1200, 690});
    EXPECT_EQ(twips("picFraSymbol").width(), 469 * px);
    EXPECT_EQ(twips("picDataTbl").width(), 124 * px);
    EXPECT_EQ(twips("imgSplitter4").top(), layout().splitter(4).Min());
}

// A window loaded and closed without being shown keeps the stored panes.
TEST_F(frmMainLayoutTest, WindowNeverShownKeepsTheStoredPanes) {
    writeIni("[Setting]\r\nSymbolFrameWidth=3000\r\nSymbolFrameHeightMode=1\r\n");
    window.emplace();
    window->Load();
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(readIni().contains("SymbolFrameWidth=3000"));
    EXPECT_TRUE(readIni().contains("SymbolFrameHeightMode=1"));
}

// A failure while a layout holds the window's drawing shows the handler's error box and leaves
// the window drawing again.
TEST_F(frmMainLayoutTest, FailureInsideALockedLayoutReleasesTheWindow) {
    struct Case {
        const char* name;
        std::function<void(frmMainLayoutTest&)> act;
        QString box;
    };
    const std::vector<Case> cases = {
        {"resize", [](frmMainLayoutTest& t) { t.resize(950, 660); },
         QStringLiteral("Private Sub Form_Resize()\nErr Number：5\n")},
        // Maximised, the panels are not resized: restoring fails.
        {"maximise",
         [](frmMainLayoutTest& t) {
             t.panels->fail = false;
             t.window->m_CmdCanvasFull_Click();
             t.panels->fail = true;
             t.window->m_CmdCanvasFull_Click();
         },
         QStringLiteral("Sub m_CmdCanvasFull_Click()\nErr Number：5\n")},
        {"splitter 4", [](frmMainLayoutTest& t) { t.drag(4, 0, -30); },
         QStringLiteral("Private Sub m_Splitter4_Change(Position As Long)\nErr Number：5\n")},
    };
    for (const Case& c : cases) {
        open();
        const auto real = window->Seams().panels;
        panels = std::make_shared<RecordingPanels>();
        panels->fail = true;
        window->Seams().panels = panels;
        prompt.messages.clear();
        c.act(*this);
        EXPECT_TRUE(window->updatesEnabled()) << c.name;
        ASSERT_FALSE(prompt.messages.empty()) << c.name;
        EXPECT_TRUE(prompt.messages.front().text.startsWith(c.box))
            << c.name << ": " << prompt.messages.front().text.toStdString();
        EXPECT_EQ(layout().locks, 0) << c.name;
        window->Seams().panels = real;
        window.reset();
        panels.reset();
    }
}

} // namespace
