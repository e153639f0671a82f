/*
 * Tests the main window once it has loaded: where its panes stand before the load lays them out,
 * which shortcut and popup menu items exist and which are enabled, the controls' tool tips, the
 * canvas check boxes' captions, the symbol grid's columns and icons, the toolbar pictures, and how
 * the status box draws a text or a progress bar. The fixture builds one frmMain and loads it in
 * SetUp, so each test starts from a loaded window. Tests reach controls by object name through
 * control(). find() locates an expected picture inside a box's drawn image by comparing pixels.
 */
#include "app/MainMenus.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "tests/app/TestApp.h"
#include "tests/support/CutTexts.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/mToolTips.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fixture whose SetUp stops the test with a fatal failure when the window's load fails, so no
// test body runs against a half-loaded window.
class frmMainPanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
    }
    // Looks up a child by object name and casts it to W. A missing name or a child of another type
    // gives nullptr and records a non-fatal failure, so callers still check the result before
    // using it.
    template <class W = QWidget>
    W* control(const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Where the picture stands in the box's image, or (-1, -1).
    static QPoint find(const QImage& image, const QImage& picture) {
        // Both images are brought to one 32-bit format before their pixels are compared, so a
        // picture loaded in another format can still match.
        const QImage a = image.convertToFormat(QImage::Format_RGB32);
        const QImage b = picture.convertToFormat(QImage::Format_RGB32);
        // Scans rows from the top and, within each row, from the left, and returns the first
        // top-left corner where the picture matches. For a 20 x 20 picture in a 100 x 30 image, y
        // runs from 0 to 10 and x from 0 to 80. A picture larger than the image gives no
        // iterations and so (-1, -1).
        for (int y = 0; y + b.height() <= a.height(); ++y)
            for (int x = 0; x + b.width() <= a.width(); ++x)
                if (a.copy(x, y, b.width(), b.height()) == b)
                    return {x, y};
        return {-1, -1};
    }
    // Declared before window because members are built in declaration order, so the application
    // object exists when frmMain is constructed.
    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
};

// Until the load step lays them out.
TEST_F(frmMainPanesTest, PanesStandAtTheirPlacesInTwips) {
    // A separate, unloaded window, because SetUp has already run Load on the fixture's window.
    frmMain fresh;
    struct Case {
        const char* name;
        QRect twips;
    };
    for (const Case& c : {Case{"picFraSymbol", {0, 0, 3615, 5670}},
                          Case{"lblEditName", {3720, 45, 2775, 255}},
                          Case{"picDataTbl", {3720, 345, 3975, 5010}},
                          Case{"picToolBars", {6600, 0, 5835, 345}},
                          Case{"picBackTimeLine", {9120, 345, 5775, 5265}},
                          Case{"picFraCanvas", {0, 5745, 8055, 4575}},
                          Case{"picEditFrame", {8400, 5655, 5820, 4770}},
                          Case{"picStatus", {2280, 30, 3375, 285}}}) {
        QWidget* w = fresh.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        // Pixels are twips divided by 15, truncating. For lblEditName, {3720, 45, 2775, 255}
        // becomes (248, 3, 185, 17).
        EXPECT_EQ(w->geometry(), QRect(c.twips.x() / 15, c.twips.y() / 15, c.twips.width() / 15,
                                       c.twips.height() / 15))
            << c.name;
    }
    // The layer table holds only the timeline editor's visibility box; the key-frame pane holds
    // its own boxes and buttons and the docked background panel of the new project's background.
    const QObjectList tableChildren = control("picDataTbl")->children();
    ASSERT_EQ(tableChildren.size(), 1);
    EXPECT_NE(qobject_cast<QCheckBox*>(tableChildren.front()), nullptr);
    QStringList paneChildren;
    for (const QObject* child : control("picEditFrame")->children())
        paneChildren << child->objectName();
    // Sorted so that the comparison does not depend on the order in which the children were
    // created.
    paneChildren.sort();
    EXPECT_EQ(paneChildren,
              (QStringList{"cmdCopyLObject0", "cmdCopyLObject1", "cmdCopyLObject2",
                           "cmdEditObjNext", "cmdEditObjPrevious", "fraEdit", "picEditFrameNum"}));
    EXPECT_FALSE(control("picLineScale")->isVisible());
}

TEST_F(frmMainPanesTest, EveryShortCutMenuItemExistsAndOnlyConnectedOnesAreEnabled) {
    // The commands expected to be enabled; every other item from the tables must be disabled.
    const QSet<QString> connected = {
        QStringLiteral("mnuNew"),       QStringLiteral("mnuOpen"),
        QStringLiteral("mnuSave"),      QStringLiteral("mnuSaveNew"),
        QStringLiteral("mnuJXVImport"), QStringLiteral("mnuAuthoring"),
        QStringLiteral("mnuUnloadMain"), QStringLiteral("mnuPrjProperty"),
        QStringLiteral("mnuEditHTML"),   QStringLiteral("mnuOption"),
        QStringLiteral("mnuJump"),       QStringLiteral("mnuTextViewShow"),
        QStringLiteral("mnuPreView"),    QStringLiteral("mnuPreViewBrowse"),
        QStringLiteral("mnuPreViewStandAlone"), QStringLiteral("mnuTraceShow"),
        QStringLiteral("mnuHelpShow"),   QStringLiteral("mnuVersionShow"),
        QStringLiteral("mnuEditShortCut"), QStringLiteral("mnuMouseSelect"),
        QStringLiteral("mnuDispAllLine"),  QStringLiteral("mnuCurFrameDisp"),
        QStringLiteral("mnuCanvasBlank"), QStringLiteral("mnuScriptEditor"),
        QStringLiteral("mnuEditScriptKeyword"),
        QStringLiteral("mnuSortSymbolSelID_0"),    QStringLiteral("mnuSortSymbolSelID_1"),
        QStringLiteral("mnuSortSymbolSelType_0"),  QStringLiteral("mnuSortSymbolSelType_1"),
        // The new-symbol commands whose dialogs the window offers.
        QStringLiteral("mnuAddSymbolItem_File"),   QStringLiteral("mnuAddSymbolItem_Koma"),
        QStringLiteral("mnuAddSymbolItem_LinkSymbol"), QStringLiteral("mnuAddSymbolItem_EmpMovie"),
        QStringLiteral("mnuAddSymbolItem_SymbolFolder"), QStringLiteral("mnuAddSymbolItem_Sprite"),
        QStringLiteral("mnuAddSymbolItem_Button"), QStringLiteral("mnuAddSymbolItem_Text")};
    int items = 0;
    for (const MainMenus::Table& table : MainMenus::Tables()) {
        for (const MainMenus::Item& item : table.items) {
            const QString name = MainMenus::CommandName(item);
            QAction* action = window.MenuItem(name);
            ASSERT_NE(action, nullptr) << name.toStdString();
            EXPECT_EQ(action->text(), MainMenus::ShownCaption(item));
            EXPECT_EQ(action->isEnabled(), connected.contains(name)) << name.toStdString();
            ++items;
        }
    }
    // The tables hold 67 items in all.
    EXPECT_EQ(items, 8 + 3 + 4 + 5 + 2 + 21 + 8 + 12 + 4);
    EXPECT_NE(window.MenuItem(QStringLiteral("mnuSortSymbolSelID_1")), nullptr);
    EXPECT_NE(window.MenuItem(QStringLiteral("mnuUndoRedo1")), nullptr);
    for (const char* popup :
         {"mnuSymbol", "mnuDataTbl", "mnuTimeLine", "mnuTimeLine2", "mnuCanvasContect"})
        EXPECT_NE(window.PopupMenu(QString::fromLatin1(popup)), nullptr) << popup;
    // The second timeline popup holds exactly one command, mnuJump.
    ASSERT_EQ(window.PopupMenu(QStringLiteral("mnuTimeLine2"))->actions().size(), 1);
    EXPECT_EQ(window.PopupMenu(QStringLiteral("mnuTimeLine2"))->actions()[0]->objectName(),
              QStringLiteral("mnuJump"));
}

// Hovering each control of the window that carries a tip shows that control's own tip; the
// layer-view and tween-point boxes break theirs into two lines, the others keep one.
TEST_F(frmMainPanesTest, HoveredControlsShowTheirOwnTips) {
    struct Case {
        const char* name;
        int lines;
    };
    const Case cases[] = {
        {"picCmdNew", 1},          {"picCmdSave", 1},          {"picCmdPreView", 1},
        {"picCmdTextView", 1},     {"picCmdUndo", 1},          {"picCmdRedo", 1},
        {"chkVisibleForwardLayer", 2}, {"chkVisibleBackLayer", 2}, {"chkGrid", 1},
        {"chkGridAdsorp", 1},      {"chkEditTweenLine", 2},    {"picCmdShowLineScale", 1},
        {"picCmdCanvasFull", 1},
    };
    ASSERT_NE(window.hToolTip(), nullptr);
    QSet<QString> seen;
    for (const Case& c : cases) {
        QWidget* tool = control(c.name);
        ASSERT_NE(tool, nullptr);
        // A tool-tip help event at the control's local point (1, 1) is sent straight to the
        // control, so no real mouse hover is needed.
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), tool->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tool, &help);
        ASSERT_NE(window.hToolTip()->Tip(), nullptr) << c.name;
        const QString text = window.hToolTip()->Tip()->text();
        // The number of parts after splitting on CRLF is the line count: "a\r\nb" gives 2. A
        // trailing CRLF would add an empty part and fail the count.
        EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), c.lines) << c.name;
        EXPECT_FALSE(text.trimmed().isEmpty()) << c.name;
        // seen gathers every tip shown so far, so two controls sharing one text fail here.
        EXPECT_FALSE(seen.contains(text)) << c.name << " repeats another control's tip";
        seen.insert(text);
        // The tip is hidden before the next control, so each hover is checked against a newly
        // shown tip.
        window.hToolTip()->Pop();
        EXPECT_FALSE(window.hToolTip()->Tip() && window.hToolTip()->Tip()->isVisible()) << c.name;
    }
}

// The canvas's check boxes show their captions whole, side by side, in the shown window.
TEST_F(frmMainPanesTest, CanvasToolsShowTheirCaptionsWhole) {
    // The window is shown and exposed so that the check boxes have their laid-out sizes rather
    // than their unshown ones.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* tools = control("picCanvasTools");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isVisible());
    // The key-frame pane's boxes stand in a pane this unloaded window has not laid out.
    QStringList cut;
    // Keeps only the cut texts of check boxes whose names start with chk, leaving out the
    // key-frame pane's boxes by their chkObj, chkFixed and chkTween prefixes.
    for (const QString& line : CutTexts(&window))
        if (line.startsWith(QStringLiteral("chk")) && !line.startsWith(QStringLiteral("chkObj")) &&
            !line.startsWith(QStringLiteral("chkFixed")) &&
            !line.startsWith(QStringLiteral("chkTween")))
            cut << line;
    EXPECT_EQ(cut, QStringList()) << cut.join(u'|').toStdString();
    for (const char* name : {"chkVisibleForwardLayer", "chkVisibleBackLayer", "chkGrid",
                             "chkGridAdsorp", "chkEditTweenLine"}) {
        const auto* check = control<QCheckBox>(name);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->parentWidget(), tools) << name;
        // A width at least the size hint means the caption is not clipped.
        EXPECT_GE(check->width(), check->sizeHint().width()) << name;
    }
}

TEST_F(frmMainPanesTest, SymbolGridColumnsAndIcons) {
    clsFlexGrid* grid = window.m_fgrdSymbol();
    ASSERT_NE(grid, nullptr);
    struct Column {
        const char* title;
        std::int32_t width;
        std::int32_t alignment;
    };
    // The seven columns in order, each with its title, width and alignment, several of them
    // zero-width.
    const Column columns[] = {{"INDEX", 0, 0},  {"ID", 32, 2},     {"種別", 51, 2},
                              {"<ICON>", 0, 0}, {"<ROOT>", 0, 0},  {"<SHFT>", 0, 0},
                              {"名称", -1, 0}};
    ASSERT_EQ(grid->ColCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid->ColTitle(i), QString::fromUtf8(columns[i].title));
        EXPECT_EQ(grid->ColWidth(i), columns[i].width) << columns[i].title;
        EXPECT_EQ(grid->ColAlignment(i), columns[i].alignment) << columns[i].title;
    }
    EXPECT_TRUE(grid->blColSelect());
    EXPECT_EQ(grid->PictureBox(), control("picFgrdSymbol"));
    // The resource number expected at each icon index. 0 means no icon, and the grid's entry must
    // then be a null image. Indices 8 and 9 share one picture.
    const std::int32_t resources[15] = {0,   0,   0,   112, 116, 114, 113, 119,
                                        120, 120, 118, 115, 121, 110, 111};
    ASSERT_EQ(grid->IconTbl().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        if (resources[i] == 0) {
            EXPECT_TRUE(grid->IconTbl()[std::size_t(i)].isNull()) << i;
            continue;
        }
        EXPECT_EQ(grid->IconTbl()[std::size_t(i)].size(), QSize(13, 13)) << i;
        // Each icon is compared with the picture LoadToolPicture gives for the same number, so the
        // grid and the toolbar load from one source.
        EXPECT_EQ(grid->IconTbl()[std::size_t(i)], window.LoadToolPicture(resources[i])) << i;
    }
    // The New command's grid is a new one with the same columns.
    const clsFlexGrid* before = grid;
    // InitSymbolGrid replaces the grid object, so the pointer changes while the column layout
    // stays the same.
    window.InitSymbolGrid();
    EXPECT_NE(window.m_fgrdSymbol(), before);
    EXPECT_EQ(window.m_fgrdSymbol()->ColCount(), 7);
}

TEST_F(frmMainPanesTest, ToolbarPictures) {
    // The window's face colour is what hover pictures must show where their file holds magenta.
    const QRgb face = window.palette().color(QPalette::Window).rgb();
    // Every picture is 20 x 20; the hover pictures show the window's colour where the file
    // holds magenta (their corner pixel).
    for (const std::int32_t n : {201, 202, 204, 205, 207, 208, 210, 211, 213, 214, 215, 216, 217,
                                 218}) {
        const QImage picture = window.LoadToolPicture(n);
        EXPECT_EQ(picture.size(), QSize(20, 20)) << n;
        // The hover pictures are 202, 205, 208, 211, 214 and 217.
        const bool hover = n == 202 || n == 205 || n == 208 || n == 211 || n == 214 || n == 217;
        if (hover) {
            EXPECT_EQ(picture.pixel(1, 1), face) << n;
            // The raw resource's pixel, masked to RGB, is still magenta, which shows that
            // LoadToolPicture itself replaces the colour.
            EXPECT_EQ(QImage(QStringLiteral(":/bitmap/%1").arg(n)).pixel(1, 1) & 0xFFFFFF,
                      0xFF00FFu)
                << n;
        }
    }
    // A number with no resource throws rather than returning an empty image.
    EXPECT_THROW(window.LoadToolPicture(203), vb::VbError) << "203 does not exist";

    struct Case {
        const char* box;
        std::int32_t shown;
    };
    // A fresh history: Undo and Redo are disabled and show their disabled pictures.
    for (const Case& c : {Case{"picCmdNew", 201}, Case{"picCmdSave", 204},
                          Case{"picCmdPreView", 207}, Case{"picCmdTextView", 210},
                          Case{"picCmdUndo", 215}, Case{"picCmdRedo", 218}}) {
        auto* box = control<PictureBox>(c.box);
        ASSERT_NE(box, nullptr);
        // The expected picture must appear somewhere in the box's drawn image; find() gives (-1,
        // -1) when it does not.
        EXPECT_NE(find(box->Image(), window.LoadToolPicture(c.shown)), QPoint(-1, -1)) << c.box;
    }
    // One undo entry enables Undo, which then shows picture 213.
    window.AddUndoRedoData(1, QString());
    EXPECT_TRUE(window.ToolBarButton(QStringLiteral("picCmdUndo"))->Enabled());
    EXPECT_NE(find(control<PictureBox>("picCmdUndo")->Image(), window.LoadToolPicture(213)),
              QPoint(-1, -1));
}

TEST_F(frmMainPanesTest, StatusBoxShowsOneTextOrOneBar) {
    auto* box = control<PictureBox>("picStatus");
    ASSERT_NE(box, nullptr);
    // Counts pixels in columns x0 up to x1 (exclusive, clamped to the image width) whose RGB
    // differs from the box's top-left pixel, which is taken as the background.
    const auto inked = [box](int x0, int x1) {
        int n = 0;
        const QImage image = box->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < std::min(x1, image.width()); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != (box->Image().pixel(0, 0) & 0xFFFFFF))
                    ++n;
        return n;
    };
    window.SetStatusText(QStringLiteral("保存しました"));
    // Columns 60 to 99 lie inside the drawn text, so ink there shows that the later double-byte
    // characters are drawn too.
    EXPECT_GT(inked(60, 100), 0) << "every double-byte character is drawn";
    window.SetStatusText(QString());
    EXPECT_EQ(inked(0, 1000), 0);
    // One of two items gives a half-filled bar: blue near the left edge, not near the right.
    window.StatusBox().Disp(1, 2);
    const QImage image = box->Image();
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(image.pixel(image.width() - 3, 2) & 0xFFFFFF, 0x0000FFu);
    window.SetStatusText(QStringLiteral("a"));
    // Setting a text replaces the bar, so the left pixel at (2, 10) is no longer blue.
    EXPECT_NE(box->Image().pixel(2, 10) & 0xFFFFFF, 0x0000FFu) << "a text replaces the bar";
}

// A reader reports every item it reads; the box is drawn again only when its bar changes, at a
// bounded pace, and a text between two reports does not leave the box showing the text.
TEST_F(frmMainPanesTest, StatusBoxDrawsABarOnlyWhenItChanges) {
    auto* box = control<PictureBox>("picStatus");
    ASSERT_NE(box, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Counts the box's paints from here on.
    PaintCounter counter(*box);
    constexpr int kItems = 20000;
    for (int i = 1; i <= kItems; ++i)
        window.StatusBox().Disp(i, kItems);
    EXPECT_GE(counter.paints, 1);
    // At most about one paint per pixel column of the bar across 20000 reports, so most reports
    // draw nothing.
    EXPECT_LE(counter.paints, box->width() + 2);
    const QImage full = box->Image();
    EXPECT_EQ(full.pixel(full.width() - 1, 2) & 0xFFFFFF, 0x0000FFu) << "the last report fills it";

    counter.paints = 0;
    window.StatusBox().Disp(kItems, kItems);
    // A report that gives the same bar as the last one causes no repaint.
    EXPECT_EQ(counter.paints, 0) << "the same bar again";
    window.SetStatusText(QStringLiteral("a"));
    window.StatusBox().Disp(kItems, kItems);
    EXPECT_EQ(box->Image().pixel(2, 10) & 0xFFFFFF, 0x0000FFu) << "the bar replaces the text";
    // A report with zero steps clears the bar.
    window.StatusBox().Disp(0, 0);
    EXPECT_NE(box->Image().pixel(2, 10) & 0xFFFFFF, 0x0000FFu) << "no steps clears the box";

    // Generation draws its bar at the same pace.
    counter.paints = 0;
    for (int i = 1; i <= kItems; ++i)
        mdlSWFAuthoring::DrawProgress(window.StatusBox(), i, kItems);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, box->width() + 2);
    EXPECT_EQ(box->Image().pixel(box->Image().width() - 1, 2) & 0xFFFFFF, 0x0000FFu);
}

} // namespace
