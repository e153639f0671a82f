// The main window as a user sizes it and drags the bars between its panes, on a real desktop (a
// window manager on a virtual X server): at every size the window allows (its least, the first
// size, a large one, maximised) and with the bars at their limits, alone and together, every pane
// and every control of the panes (a sprite's and a button's key-frame panel with scripts, the
// docked script editor) lies inside the window, uncovered, and comes back where it was after a
// quit and start; the window keeps its least size against the window manager's resize, and its
// frame comes back inside the screen, where it was, start after start. The tests run themselves
// again under xvfb-run.
#include "app/frmMainLayout.h"
#include "model/timeline/clsObjFrameAction.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/MainWindowOnDesktop.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/app/VirtualServer.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace modelproject;
using mainwindowondesktop::Cuts;

// Where a drag takes a bar: to its least or greatest place, or nowhere.
enum class To { Stay, Least, Most };

// The bars' targets: splitters 1 (symbol pane's width), 2 (layer table's width), 3 (symbol pane
// above or beside the canvas) and 4 (bottom of the layer table).
struct Bars {
    const char* name;
    To symbolWidth, tableWidth, symbolBottom, tableBottom;
};

constexpr Bars kBars[] = {
    {"as opened", To::Stay, To::Stay, To::Stay, To::Stay},
    {"symbol pane at the bottom", To::Stay, To::Stay, To::Most, To::Stay},
    {"symbol pane at the bottom, widest", To::Most, To::Stay, To::Most, To::Stay},
    {"symbol pane above, widest, then the widest table", To::Most, To::Most, To::Least, To::Stay},
    {"layer table at its highest", To::Stay, To::Stay, To::Stay, To::Least},
    {"layer table at its lowest", To::Stay, To::Stay, To::Stay, To::Most},
    {"symbol pane at its narrowest", To::Least, To::Stay, To::Stay, To::Stay},
    {"layer table at its narrowest", To::Stay, To::Least, To::Stay, To::Stay},
    {"layer table at its widest", To::Stay, To::Most, To::Stay, To::Stay},
    {"every bar at its greatest", To::Most, To::Most, To::Most, To::Most},
    {"every bar at its least", To::Least, To::Least, To::Least, To::Least},
};

// The screen point of the last mouse move a widget has had.
class MovesSeen : public QObject {
public:
    explicit MovesSeen(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~MovesSeen() override {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    QPoint last{-1, -1};

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

// The window sized to `size` (without its frame) through the window manager, as a user sizes it.
bool sizeThroughManager(const QWidget& window, QSize size) {
    return desktopwindows::run(QStringLiteral("xdotool"),
                               {QStringLiteral("windowsize"),
                                QString::number(desktopwindows::Id(&window)),
                                QString::number(size.width()), QString::number(size.height())})
        .has_value();
}

class MainWindowSizesWindowTest : public MainWindowOnDesktopTest {
protected:
    static constexpr int kWait = 10000;
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWait); }

    QWidget* control(const char* name) const {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // A control's place in the client area.
    QRect at(const char* name) const {
        const QWidget* w = control(name);
        return {w->mapTo(window->centralWidget(), QPoint(0, 0)), w->size()};
    }
    std::uint64_t id() const { return desktopwindows::Id(&*window); }

    // A point of the screen, kept on it.
    QPoint onScreen(QPoint p) const {
        const QRect screen = window->screen()->geometry();
        return {std::clamp(p.x(), 0, screen.right()), std::clamp(p.y(), 0, screen.bottom())};
    }
    // The mouse moved to a point of the screen (kept on it).
    bool mouseTo(QPoint p) const {
        p = onScreen(p);
        return desktopwindows::run(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(p.x()), QString::number(p.y())})
            .has_value();
    }
    // Splitter n's bar dragged by the mouse as far as `to` goes (off the screen's edge: the
    // mouse stops at the edge).
    void drag(int n, To to) {
        using namespace desktopwindows;
        if (to == To::Stay)
            return;
        const clsSplitter& s = window->PaneLayout()->splitter(n);
        QWidget* bar = window->PaneLayout()->imgSplitter[std::size_t(n - 1)];
        const QPoint from = bar->mapToGlobal(QPoint(1, 1));
        const int far = to == To::Most ? 4000 : -4000;
        ASSERT_TRUE(mouseTo(from));
        ASSERT_TRUE(Press());
        ASSERT_TRUE(waitFor([&] { return s.Ghost() != nullptr; })) << "splitter " << n;
        ASSERT_TRUE(mouseTo(n <= 2 ? from + QPoint(far, 0) : from + QPoint(0, far)));
        ASSERT_TRUE(Release());
        ASSERT_TRUE(waitFor([&] { return s.Ghost() == nullptr; })) << "splitter " << n;
        QApplication::processEvents();
    }
    void apply(const Bars& bars) {
        drag(3, bars.symbolBottom);
        drag(4, bars.tableBottom);
        drag(1, bars.symbolWidth);
        drag(2, bars.tableWidth);
    }

    // Every pane inside the client area, the timeline area right after the layer table's bar
    // and out to the area's margin, the symbol grid with its header and a row.
    QStringList panesOutside() {
        QApplication::processEvents();
        QStringList out;
        const QRect client = window->centralWidget()->rect();
        for (const char* name : {"picFraSymbol", "picDataTbl", "picBackTimeLine", "picToolBars",
                                 "picFraCanvas", "picCmdEditVisible", "picEditFrame",
                                 "imgSplitter1", "imgSplitter2", "imgSplitter3", "imgSplitter4"})
            // The key-frame pane's right border lies a pixel outside by design.
            if (control(name)->isVisibleTo(&*window) &&
                !client.adjusted(0, 0, qstrcmp(name, "picEditFrame") == 0 ? 1 : 0, 0)
                     .contains(at(name)))
                out << QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                           .arg(QString::fromLatin1(name))
                           .arg(at(name).x())
                           .arg(at(name).y())
                           .arg(at(name).width())
                           .arg(at(name).height())
                           .arg(client.width())
                           .arg(client.height());
        const int table = at("picDataTbl").right() + 1;
        if (const int gap = at("picBackTimeLine").left() - table - at("imgSplitter2").width())
            out << QStringLiteral("the timeline area starts %1 px off the table's bar").arg(gap);
        if (const int margin = client.right() - at("picBackTimeLine").right(); margin != 3)
            out << QStringLiteral("the timeline area ends %1 px from the right").arg(margin);
        const clsFlexGrid& grid = *window->m_fgrdSymbol();
        const auto* box = static_cast<const PictureBox*>(control("picFgrdSymbol"));
        // A symbol pane narrower than the grid's margins hides it, by design.
        const bool narrow = at("picFraSymbol").width() < 2 * at("picFgrdSymbol").left();
        if (box->isHidden() != narrow ||
            (!narrow && box->ScaleHeight() < float(grid.ColHeight() + grid.CellHeight())))
            out << QStringLiteral("the symbol grid shows no row");
        return out;
    }
    // The script editor shown and docked into the canvas pane.
    void dockScriptEditor() {
        ScriptEditing& script = *window->Seams().script;
        script.Show();
        ASSERT_NE(script.FloatingWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(script.FloatingWindow()));
        script.cmdDocking_Click();
    }
    // What a user sees cut or outside with a sprite's and a button's panel, and with the script
    // editor docked into the canvas pane, its bar at both of its limits.
    void expectWhole(const QString& what) {
        SCOPED_TRACE(what.toStdString());
        EXPECT_TRUE(freeArea().contains(frame())) << "frame " << frame().x() << "," << frame().y();
        EXPECT_GE(window->width(), window->minimumWidth());
        EXPECT_GE(window->height(), window->minimumHeight());
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
        expectScriptedPanelsWhole();

        ScriptEditing& script = *window->Seams().script;
        dockScriptEditor();
        if (HasFatalFailure())
            return;
        for (const To to : {To::Stay, To::Least, To::Most}) {
            drag(5, to);
            EXPECT_EQ(Cuts(&*window).join(u'\n').toStdString(), "")
                << "docked script editor, its bar " << int(to);
            for (const char* name :
                 {"chkChrUpLow", "cboSeekText", "picCmdSeekTextPrevious", "picCmdSeekTextNext"})
                EXPECT_TRUE(control(name) && control(name)->isVisible()) << name;
        }
        script.cmdDocking_Click();
        script.Unload();
    }
    // The places of the panes, to compare a layout with the one before a quit and start.
    QStringList places() const {
        QStringList all;
        for (const char* name : {"picFraSymbol", "picFgrdSymbol", "picDataTbl", "picBackTimeLine",
                                 "picFraCanvas", "picCmdEditVisible", "picEditFrame",
                                 "imgSplitter1", "imgSplitter2", "imgSplitter3", "imgSplitter4"})
            if (control(name)->isVisibleTo(&*window))
                all << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(QString::fromLatin1(name))
                           .arg(at(name).x())
                           .arg(at(name).y())
                           .arg(at(name).width())
                           .arg(at(name).height());
        return all;
    }
    void quitAndStart() {
        ASSERT_TRUE(window->close());
        window.reset();
        open();
    }

    // The window's size through the window manager, as a user leaves it.
    enum class Size { Least, First, Large, Maximised };
    void sizeTo(Size size) {
        if (size == Size::Maximised) {
            window->setWindowState(Qt::WindowMaximized);
            ASSERT_TRUE(waitFor([this] {
                return window->isMaximized() && frame().size() == freeArea().size();
            })) << window->isMaximized()
                << " " << frame().width() << "x" << frame().height();
        } else if (size != Size::First) {
            const QSize asked = size == Size::Least ? QSize(200, 150) : QSize(1560, 940);
            ASSERT_TRUE(sizeThroughManager(*window, asked));
            const QSize kept = asked.expandedTo(window->minimumSize());
            ASSERT_TRUE(waitFor([&] { return window->size() == kept; }))
                << window->width() << "x" << window->height();
        }
        QApplication::processEvents();
    }

    // The frame's corner moved to `corner` of the screen through the window manager.
    void moveThroughManager(QPoint corner) {
        const QPoint was = frame().topLeft();
        ASSERT_TRUE(desktopwindows::run(QStringLiteral("xdotool"),
                                        {QStringLiteral("windowmove"), QString::number(id()),
                                         QString::number(corner.x()), QString::number(corner.y())})
                        .has_value());
        ASSERT_TRUE(waitFor([&] { return frame().topLeft() != was; }));
        QApplication::processEvents();
    }
    void waitMaximised() {
        ASSERT_TRUE(waitFor(
            [this] { return window->isMaximized() && frame().size() == freeArea().size(); }));
        QApplication::processEvents();
    }

    // The screen's pixels in a rectangle of the screen.
    QImage shown(const QRect& r) const {
        return window->screen()
            ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The toolbar's two etched separators as the screen shows them, between 上書き保存 and
    // プレビュー and before 元に戻す: a grey line with a white one right of it.
    void expectToolBarSeparators(const QString& what) {
        const QWidget* strip = control("picToolBars");
        for (const int x : {47, 99}) {
            const QPoint at = strip->mapToGlobal(strip->contentsRect().topLeft() + QPoint(x, 10));
            const auto etched = [&] {
                const QImage line = shown(QRect(at, QSize(2, 1)));
                return line.pixel(0, 0) == qRgb(128, 128, 128) &&
                       line.pixel(1, 0) == qRgb(255, 255, 255);
            };
            EXPECT_TRUE(waitFor(etched)) << what.toStdString() << ": no separator at " << x;
        }
    }

    // What the screen shows of the client area is what a fresh repaint of the same layout
    // draws: no pixels left from the panes' places before. A caret may blink in between, so
    // the two are compared a bounded number of times.
    void expectNoStalePixels(const QString& what) {
        QWidget* client = window->centralWidget();
        qint64 differ = 0;
        QRect where;
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (attempt > 0)
                QTest::qWait(150);
            QApplication::processEvents();
            const QImage drawn = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage screen = shown(QRect(client->mapToGlobal(QPoint(0, 0)), drawn.size()));
            differ = 0;
            where = QRect();
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (screen.pixel(x, y) != drawn.pixel(x, y)) {
                        ++differ;
                        where |= QRect(x, y, 1, 1);
                    }
            if (differ == 0)
                return;
        }
        ADD_FAILURE() << what.toStdString() << ": " << differ << " pixels differ from a fresh "
                      << "repaint, within " << where.x() << "," << where.y() << " " << where.width()
                      << "x" << where.height();
    }

    // Splitter n pressed and moved by `by` pixels: its guide stands where the bar then lands,
    // having moved with the mouse where the bar `moves` that way.
    void expectGuideWhereTheBarLands(int n, QPoint by, bool moves = true) {
        using namespace desktopwindows;
        SCOPED_TRACE(n);
        const clsSplitter& s = window->PaneLayout()->splitter(n);
        QWidget* bar = window->PaneLayout()->imgSplitter[std::size_t(n - 1)];
        const QPoint from = bar->mapToGlobal(QPoint(1, 1));
        ASSERT_TRUE(mouseTo(from));
        ASSERT_TRUE(Press());
        ASSERT_TRUE(waitFor([&] { return s.Ghost() != nullptr; }));
        const QRect pressed = s.Ghost()->geometry();
        const MovesSeen seen(bar);
        const QPoint to = onScreen(from + by);
        ASSERT_TRUE(mouseTo(to));
        EXPECT_TRUE(waitFor([&] { return seen.last == to; }));
        QApplication::processEvents();
        const QRect guide = s.Ghost() ? s.Ghost()->geometry() : QRect();
        EXPECT_EQ(guide != pressed, moves) << "the guide moved";
        ASSERT_TRUE(Release());
        ASSERT_TRUE(waitFor([&] { return s.Ghost() == nullptr; }));
        QApplication::processEvents();
        // Across its bar the guide stands exactly on it; along the drag the vertical bars
        // land a pixel right of the guide, past the pane they size.
        const QRect landed(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        if (s.blHorizontal()) {
            EXPECT_EQ(guide.top(), landed.top());
            EXPECT_EQ(guide.left(), landed.left());
        } else {
            EXPECT_EQ(guide.top(), landed.top());
            EXPECT_LE(std::abs(guide.left() - landed.left()), 1);
        }
    }

    // The symbol list shows its column titles whole: the column of names, which takes the rest
    // of the list's width beside a scroll bar, is as wide as its title.
    void expectSymbolTitlesWhole(const QString& what) {
        QApplication::processEvents();
        const clsFlexGrid& grid = *window->m_fgrdSymbol();
        const auto* box = static_cast<const PictureBox*>(control("picFgrdSymbol"));
        ASSERT_TRUE(box->isVisible()) << what.toStdString();
        const std::int32_t last = grid.ColCount() - 1;
        QFont font = box->font();
        font.setBold(grid.ColFontBold());
        const int names =
            int(box->ScaleWidth()) - grid.VScrollBar()->width() - grid.ColLeft(last) - 1;
        EXPECT_GE(names, QFontMetrics(font).horizontalAdvance(grid.ColTitle(last)) + 2)
            << what.toStdString() << ": the list " << box->width() << " px wide";
        EXPECT_EQ(mainwindowondesktop::Cuts(&*window).join(u'\n').toStdString(), "")
            << what.toStdString();
    }

    // The docked script editor with no script: its caption names none, and the screen shows
    // its text box empty and in the locked grey.
    void expectDockedEditorWithoutScript(const QString& what) {
        SCOPED_TRACE(what.toStdString());
        QApplication::processEvents();
        EXPECT_EQ(window->PaneLayout()->fraScriptEditor->Caption(),
                  QStringLiteral("スクリプトエディタ（）"));
        const auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("rtxtScript"));
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_TRUE(box->toPlainText().isEmpty());
        const QWidget* inside = box->viewport();
        const auto grey = [&] {
            const QImage pixels = shown(QRect(inside->mapToGlobal(QPoint(0, 0)), inside->size()));
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    if (pixels.pixel(x, y) != qRgb(0xE0, 0xE0, 0xE0))
                        return false;
            return true;
        };
        EXPECT_TRUE(waitFor(grey)) << "the text box is not grey";
    }

    // A frame action in simple mode: the simple-action group stands over the script text,
    // which shows nowhere round it.
    void expectSimpleActionCovered(const QString& what) {
        using namespace modelproject;
        auto& layers = *window->Project().colMainLayer();
        layers.Clear();
        const Layer layer = AddLayer(layers, SymbolType::FrameAction, QStringLiteral("act"));
        Action(layer, 1, QStringLiteral("gotoAndPlay(1);"));
        dynamic_cast<clsObjFrameAction&>(*layer->Object(1)->Object())
            .eScriptMode(clsScriptData::ModePlay);
        std::int32_t row = 1;
        std::int32_t key = 1;
        window->SetLayers(-1, row, key);
        window->ShowEditFrame();
        QApplication::processEvents();
        const QWidget* frame = control("picFraScript");
        ASSERT_NE(frame, nullptr);
        const auto* simple = frame->findChild<QWidget*>(QStringLiteral("picFraSimpleScript"));
        const auto* script = frame->findChild<QWidget*>(QStringLiteral("lblScript"));
        ASSERT_TRUE(simple && script);
        ASSERT_TRUE(simple->isVisible()) << what.toStdString();
        EXPECT_FALSE(script->isVisible() && !simple->geometry().contains(script->geometry()))
            << what.toStdString() << ": the script text at " << script->x() << "," << script->y()
            << " " << script->width() << "x" << script->height() << " beside the simple group at "
            << simple->x() << "," << simple->y() << " " << simple->width() << "x"
            << simple->height();
    }

    // The docked script editor's bar at each of its limits comes back there after a quit and
    // start, the window at `size`.
    void editorBarAcrossStarts(Size size) {
        writeIni(QByteArray());
        open();
        sizeTo(size);
        dockScriptEditor();
        if (HasFatalFailure())
            return;
        for (const To to : {To::Least, To::Most}) {
            SCOPED_TRACE(int(to));
            drag(5, to);
            const QRect bar = at("imgSplitter5");
            quitAndStart();
            if (size == Size::Maximised)
                waitMaximised();
            ASSERT_TRUE(waitFor([this] { return control("imgSplitter5")->isVisible(); }));
            QApplication::processEvents();
            EXPECT_EQ(at("imgSplitter5"), bar);
        }
        window.reset();
    }

    // The symbol list of a project with a folder of sprites, as the user files them.
    void showFolderOfSprites() {
        using namespace symbollist_test;
        auto& col = window->Project().colSymbol();
        col.Clear();
        for (const auto& s : Build({F("部品", 4), S("btnUp", 2), S("btnOver", 3), S("btnDown", 4),
                                    S("btnHit", 5), S("背景", 6), S("タイトル", 7)}))
            col.Add(s);
        window->SymbolListPane()->RefreshSymbolGrid();
        QApplication::processEvents();
    }

    // At a window size, each set of bars: whole, then after a quit and start whole and where it
    // was. Every set starts from the settings the one before left.
    void sizesAndBars(const std::vector<Size>& sizes) {
        for (const Size size : sizes) {
            writeIni(QByteArray());
            open();
            sizeTo(size);
            for (const Bars& bars : kBars) {
                const QString what = QStringLiteral("size %1, %2")
                                         .arg(int(size))
                                         .arg(QString::fromLatin1(bars.name));
                apply(bars);
                expectWhole(what);
                const QStringList before = places();
                const QRect was = frame();
                quitAndStart();
                if (size == Size::Maximised) {
                    ASSERT_TRUE(waitFor([this] { return frame().size() == freeArea().size(); }));
                }
                QApplication::processEvents();
                expectWhole(what + QStringLiteral(", started again"));
                EXPECT_EQ(frame(), was) << what.toStdString();
                EXPECT_EQ(places().join(u'\n').toStdString(), before.join(u'\n').toStdString())
                    << what.toStdString() << ": panes moved";
            }
            window.reset();
        }
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
};

// One window size on one screen each, so that each run stays well inside the server's time.
TEST_F(MainWindowSizesWindowTest, InnerBarsAtTheLeastSizeOnALargeScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesLeastWindow.Run";
    sizesAndBars({Size::Least});
}

TEST_F(MainWindowSizesWindowTest, InnerBarsAtTheFirstSizeOnALargeScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesFirstWindow.Run";
    sizesAndBars({Size::First});
}

TEST_F(MainWindowSizesWindowTest, InnerBarsAtALargeSizeOnALargeScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesLargeWindow.Run";
    sizesAndBars({Size::Large});
}

TEST_F(MainWindowSizesWindowTest, InnerBarsMaximisedOnALargeScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesMaximisedWindow.Run";
    sizesAndBars({Size::Maximised});
}

TEST_F(MainWindowSizesWindowTest, InnerBarsAtTheLeastSizeOnASmallScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesSmallLeastWindow.Run";
    sizesAndBars({Size::Least});
}

TEST_F(MainWindowSizesWindowTest, InnerBarsMaximisedOnASmallScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesSmallMaximisedWindow.Run";
    sizesAndBars({Size::Maximised});
}

TEST_F(MainWindowSizesWindowTest, InnerShrunkFromALargeSizeWithTheWidestSymbolPane) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesShrunkWindow.Run";
    // The symbol pane at the bottom and as wide as it goes in a large window, then the window
    // shrunk back to the size it first had: the pane gives way, and stays so after a start.
    open();
    const QSize first = window->size();
    sizeTo(Size::Large);
    apply(Bars{"symbol pane at the bottom, widest", To::Most, To::Stay, To::Most, To::Stay});
    const int widest = at("picFraSymbol").width();
    expectWhole(QStringLiteral("large"));
    ASSERT_TRUE(sizeThroughManager(*window, first));
    ASSERT_TRUE(waitFor([&] { return window->size() == first; }))
        << window->width() << "x" << window->height();
    QApplication::processEvents();
    EXPECT_LT(at("picFraSymbol").width(), widest);
    expectWhole(QStringLiteral("shrunk"));
    const QStringList before = places();
    quitAndStart();
    expectWhole(QStringLiteral("shrunk, started again"));
    EXPECT_EQ(places().join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerTheLeastSizeAndThePlaceAcrossStarts) {
    if (!virtualserver::Inner())
        GTEST_SKIP()
            << "runs under xvfb-run, started by MainWindowSizesPlaceAcrossStartsWindow.Run";
    open();
    const QSize least = window->minimumSize();
    // The window manager is told the least size, and keeps to it when asked for a smaller one,
    // each time.
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->minimumSize(), least);
        const QPoint origin = frame().topLeft();
        ASSERT_TRUE(sizeThroughManager(*window, QSize(300, 200)));
        ASSERT_TRUE(waitFor([&] { return window->size() == least; }))
            << window->width() << "x" << window->height() << ", least " << least.width() << "x"
            << least.height();
        EXPECT_EQ(frame().topLeft(), origin);
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
        ASSERT_TRUE(sizeThroughManager(*window, least + QSize(100, 100)));
        ASSERT_TRUE(waitFor([&] { return window->width() > least.width(); }));
    }

    // Left at the least size somewhere on the screen: ten starts bring it back there.
    const QPoint opened = frame().topLeft();
    ASSERT_TRUE(desktopwindows::run(QStringLiteral("xdotool"),
                                    {QStringLiteral("windowmove"), QString::number(id()),
                                     QStringLiteral("70"), QStringLiteral("90")})
                    .has_value());
    ASSERT_TRUE(waitFor([&] { return frame().topLeft() != opened; }));
    ASSERT_TRUE(sizeThroughManager(*window, QSize(300, 200)));
    ASSERT_TRUE(waitFor([&] { return window->size() == least; }));
    const QRect left = frame();
    for (int start = 1; start <= 10; ++start) {
        quitAndStart();
        EXPECT_EQ(frame(), left) << "start " << start;
        EXPECT_TRUE(freeArea().contains(frame())) << "start " << start;
    }

    // Places stored with the title bar above the screen or the window past its right edge, and
    // sizes below the least: the window starts inside the screen's free area, whole.
    struct Stored {
        const char* ini;
    };
    for (const Stored& stored :
         {Stored{"[Window]\r\nleft=-1\r\ntop=-20\r\nright=637\r\nbottom=436\r\n"},
          Stored{"[Window]\r\nleft=-2\r\ntop=-40\r\nright=636\r\nbottom=416\r\n"},
          Stored{"[Window]\r\nleft=900\r\ntop=700\r\nright=1900\r\nbottom=1400\r\n"}}) {
        SCOPED_TRACE(stored.ini);
        window.reset();
        writeIni(stored.ini);
        open();
        EXPECT_TRUE(freeArea().contains(frame())) << frame().x() << "," << frame().y() << " "
                                                  << frame().width() << "x" << frame().height();
        EXPECT_GE(window->width(), least.width());
        EXPECT_GE(window->height(), least.height());
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerMaximisedRestartsKeepTheNormalPlace) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesMaximisedStartsWindow.Run";
    // Maximised, quit, started maximised, back to normal: five times, and the normal place has
    // not moved; the started window shows its toolbar whole.
    open();
    moveThroughManager(QPoint(100, 0));
    const QRect normal = frame();
    for (int cycle = 1; cycle <= 5; ++cycle) {
        SCOPED_TRACE(cycle);
        sizeTo(Size::Maximised);
        quitAndStart();
        ASSERT_TRUE(waitFor([this] {
            return window->isMaximized() && frame().size() == freeArea().size();
        })) << window->isMaximized()
            << " " << frame().x() << "," << frame().y() << " " << frame().width() << "x"
            << frame().height();
        QApplication::processEvents();
        expectToolBarSeparators(QStringLiteral("started maximised"));
        window->setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(waitFor([&] { return !window->isMaximized() && frame() == normal; }))
            << frame().x() << "," << frame().y() << " " << frame().width() << "x"
            << frame().height();
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerTheFrameTheDesktopHasNow) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesChangedFrameWindow.Run";
    // A window manager may change a window's decoration after it configured the window (it takes
    // the borders off a maximised window, and puts them back on its restore, a moment after the
    // window has its new size). Here the test publishes the extents as a manager does, on a
    // server with no manager of its own: the window counts the frame it has now, in its frame and
    // in the place it saves.
    ASSERT_NO_FATAL_FAILURE(load());
    QApplication::processEvents();
    // What a read right after the configure keeps.
    const QRect configured = window->frameGeometry();
    struct Extents {
        int left, right, top, bottom;
    };
    for (const Extents& e : {Extents{4, 4, 24, 4}, Extents{0, 0, 19, 0}, Extents{1, 1, 20, 5}}) {
        ASSERT_TRUE(
            desktopwindows::run(
                QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(id()), QStringLiteral("-f"),
                 QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("32c"),
                 QStringLiteral("-set"), QStringLiteral("_NET_FRAME_EXTENTS"),
                 QStringLiteral("%1,%2,%3,%4").arg(e.left).arg(e.right).arg(e.top).arg(e.bottom)})
                .has_value());
        const QRect now = window->geometry().adjusted(-e.left, -e.top, e.right, e.bottom);
        EXPECT_TRUE(waitFor([&] { return frame() == now; }))
            << e.left << "," << e.top << ": " << frame().x() << "," << frame().y();
        EXPECT_EQ(window->frameGeometry(), configured) << "the frame read at the configure";
    }
    const QRect client = window->geometry();
    ASSERT_TRUE(window->close());
    const QByteArray ini = readIni();
    EXPECT_TRUE(ini.contains(QStringLiteral("left=%1\r\ntop=%2\r\n")
                                 .arg(client.x() - 1)
                                 .arg(client.y() - 20)
                                 .toLatin1()))
        << ini.toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerAWindowFillingTheScreenAcrossStarts) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesFillingWindow.Run";
    open();
    const QSize least = window->minimumSize();
    const QSize around = frame().size() - window->size();
    moveThroughManager(freeArea().topLeft() + QPoint(5, 5));
    moveThroughManager(freeArea().topLeft());
    const QSize whole = freeArea().size() - around;
    ASSERT_TRUE(sizeThroughManager(*window, whole));
    ASSERT_TRUE(waitFor([&] { return window->size() == whole; }))
        << window->width() << "x" << window->height();
    const QRect full = frame();
    ASSERT_EQ(full, freeArea());
    for (int start = 1; start <= 2; ++start) {
        quitAndStart();
        EXPECT_EQ(frame(), full) << "start " << start;
    }

    // Left past the right and the bottom edge: the frame comes back against them, its size kept.
    const QSize size = (least + QSize(8, 8)).boundedTo(whole - QSize(4, 4));
    const QPoint corner = freeArea().bottomRight() - QPoint(size.width() / 2, size.height() / 2);
    window.reset();
    writeIni(QStringLiteral("[Window]\r\nleft=%1\r\ntop=%2\r\nright=%3\r\nbottom=%4\r\n")
                 .arg(corner.x())
                 .arg(corner.y())
                 .arg(corner.x() + size.width())
                 .arg(corner.y() + size.height())
                 .toLatin1());
    open();
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(frame().bottomRight(), freeArea().bottomRight());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerTheEditorBarAcrossStartsMaximised) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesEditorBarWindow.Run";
    editorBarAcrossStarts(Size::Maximised);
    editorBarAcrossStarts(Size::Least);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerTheSymbolListAtTheBottomAsTheWindowShrinksAndGrows) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesSymbolListWindow.Run";
    open();
    const int left = at("picFraSymbol").width();
    drag(3, To::Most);
    expectSymbolTitlesWhole(QStringLiteral("first size"));
    expectSimpleActionCovered(QStringLiteral("first size"));
    sizeTo(Size::Least);
    expectSymbolTitlesWhole(QStringLiteral("least size"));
    expectSimpleActionCovered(QStringLiteral("least size"));
    sizeTo(Size::Large);
    EXPECT_EQ(at("picFraSymbol").width(), left) << "grown";
    expectSymbolTitlesWhole(QStringLiteral("grown"));
    quitAndStart();
    EXPECT_EQ(at("picFraSymbol").width(), left) << "started again";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The drags that once left pixels behind, each then compared with a fresh repaint.
TEST_F(MainWindowSizesWindowTest, InnerDragsLeaveNothingDrawnOnALargeScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesDragsLargeWindow.Run";
    open();
    showFolderOfSprites();
    drag(4, To::Least);
    expectNoStalePixels(QStringLiteral("layer table at its highest"));
    drag(3, To::Most);
    expectNoStalePixels(QStringLiteral("then the symbol pane at the bottom"));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerDragsLeaveNothingDrawn) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesDragsWindow.Run";
    open();
    showFolderOfSprites();
    // The key-frame pane hidden and shown again, which squeezes the symbol list.
    window->m_CmdEditVisible_Click();
    QApplication::processEvents();
    drag(1, To::Most);
    expectNoStalePixels(QStringLiteral("key-frame pane hidden, symbol pane widest"));
    window->m_CmdEditVisible_Click();
    expectNoStalePixels(QStringLiteral("key-frame pane shown"));
    drag(3, To::Most);
    window->m_CmdEditVisible_Click();
    QApplication::processEvents();
    drag(1, To::Most);
    window->m_CmdEditVisible_Click();
    expectNoStalePixels(QStringLiteral("symbol pane at the bottom, key-frame pane shown"));

    ScriptEditing& script = *window->Seams().script;
    dockScriptEditor();
    if (HasFatalFailure())
        return;
    drag(5, To::Least);
    expectNoStalePixels(QStringLiteral("docked editor's bar at its highest"));
    drag(5, To::Most);
    expectNoStalePixels(QStringLiteral("docked editor's bar at its lowest"));
    script.cmdDocking_Click();
    script.Unload();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(MainWindowSizesWindowTest, InnerTheDragGuideStandsWhereTheBarLands) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesGuideWindow.Run";
    open();
    expectGuideWhereTheBarLands(4, QPoint(0, -68));
    expectGuideWhereTheBarLands(1, QPoint(-40, 0));
    expectGuideWhereTheBarLands(2, QPoint(30, 0));
    expectGuideWhereTheBarLands(3, QPoint(0, 4000));
    ScriptEditing& script = *window->Seams().script;
    dockScriptEditor();
    if (HasFatalFailure())
        return;
    expectGuideWhereTheBarLands(5, QPoint(0, 50));
    script.cmdDocking_Click();
    script.Unload();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The symbol list at the bottom, narrowed to the room beside the canvas frame: a drag of its bar
// that cannot move the bar shows the guide on the bar and changes nothing, so that the list takes
// the width the user gave back above the canvas, in a larger window and after a start.
TEST_F(MainWindowSizesWindowTest, InnerABarThatCannotMoveKeepsTheSymbolListsWidth) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesStuckBar*Window.Run";
    open();
    const int given = at("picFraSymbol").width();
    drag(3, To::Most);
    ASSERT_LT(at("picFraSymbol").width(), given);
    const QRect bar = at("imgSplitter1");
    expectGuideWhereTheBarLands(1, QPoint(30, 0), false);
    EXPECT_EQ(at("imgSplitter1"), bar) << "the bar moved";
    drag(3, To::Least);
    EXPECT_EQ(at("picFraSymbol").width(), given) << "above the canvas";
    // As large as the screen lets the window be, up to 1500 x 900.
    const QSize larger =
        QSize(1500, 900).boundedTo(freeArea().size() - (frame().size() - window->size()));
    ASSERT_TRUE(sizeThroughManager(*window, larger));
    ASSERT_TRUE(waitFor([&] { return window->size() == larger; }))
        << window->width() << "x" << window->height();
    QApplication::processEvents();
    EXPECT_EQ(at("picFraSymbol").width(), given) << "grown";
    quitAndStart();
    EXPECT_EQ(at("picFraSymbol").width(), given) << "started again";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The script editor opened from the Edit menu by its keys with no key frame to edit, docked
// with its button: after a quit and start it stands docked as it was, caption and grey box.
TEST_F(MainWindowSizesWindowTest, InnerTheDockedEditorWithoutAScriptAcrossStarts) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowSizesDockedEditorWindow.Run";
    open();
    ASSERT_TRUE(desktopwindows::Activate(id()));
    ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("alt+e"), QStringLiteral("e")}));
    const ScriptEditing& script = *window->Seams().script;
    ASSERT_TRUE(waitFor([&] { return script.FloatingWindow() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(script.FloatingWindow()));
    const auto* docking =
        script.FloatingWindow()->findChild<QPushButton*>(QStringLiteral("cmdDocking"));
    ASSERT_NE(docking, nullptr);
    ASSERT_TRUE(desktopwindows::Click(docking));
    ASSERT_TRUE(waitFor([this] { return control("imgSplitter5")->isVisible(); }));
    expectDockedEditorWithoutScript(QStringLiteral("docked"));
    // The caption as the frame draws it, above the editor.
    const QWidget* dock = control("picFraScriptEditor");
    const auto strip = [&] {
        const QWidget* editor = dock->findChild<QWidget*>(QStringLiteral("frmScriptEditor"));
        return QRect(dock->mapToGlobal(QPoint(0, 0)),
                     QSize(dock->width(), editor ? editor->mapTo(dock, QPoint(0, 0)).y() : 0));
    };
    const QImage caption = shown(strip());
    ASSERT_FALSE(caption.isNull());

    quitAndStart();
    ASSERT_TRUE(waitFor([this] { return control("imgSplitter5")->isVisible(); }));
    expectDockedEditorWithoutScript(QStringLiteral("started again"));
    dock = control("picFraScriptEditor");
    EXPECT_TRUE(waitFor([&] { return shown(strip()) == caption; })) << "the caption as drawn";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The inner test `inner` on a virtual screen of `screen` pixels, under a window manager.
void runOnScreen(const char* inner, QSize screen) {
    virtualserver::RunInner(QStringLiteral("MainWindowSizesWindowTest.") + QLatin1String(inner),
                            virtualserver::Desktop::WindowManager, screen);
}

// One suite each, so that they run side by side.
TEST(MainWindowSizesPlaceAcrossStartsWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerTheLeastSizeAndThePlaceAcrossStarts", QSize(1280, 1024));
}

TEST(MainWindowSizesShrunkWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerShrunkFromALargeSizeWithTheWidestSymbolPane", QSize(1600, 1000));
}

TEST(MainWindowSizesLeastWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsAtTheLeastSizeOnALargeScreen", QSize(1600, 1000));
}

TEST(MainWindowSizesFirstWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsAtTheFirstSizeOnALargeScreen", QSize(1600, 1000));
}

TEST(MainWindowSizesLargeWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsAtALargeSizeOnALargeScreen", QSize(1600, 1000));
}

TEST(MainWindowSizesMaximisedWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsMaximisedOnALargeScreen", QSize(1600, 1000));
}

TEST(MainWindowSizesSmallLeastWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsAtTheLeastSizeOnASmallScreen", QSize(1024, 768));
}

TEST(MainWindowSizesSmallMaximisedWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerBarsMaximisedOnASmallScreen", QSize(1024, 768));
}

TEST(MainWindowSizesMaximisedStartsWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerMaximisedRestartsKeepTheNormalPlace", QSize(1600, 1000));
}

TEST(MainWindowSizesChangedFrameWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("MainWindowSizesWindowTest.InnerTheFrameTheDesktopHasNow"));
}

TEST(MainWindowSizesFillingWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerAWindowFillingTheScreenAcrossStarts", QSize(1024, 768));
}

TEST(MainWindowSizesEditorBarWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerTheEditorBarAcrossStartsMaximised", QSize(1920, 1080));
}

TEST(MainWindowSizesSymbolListWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerTheSymbolListAtTheBottomAsTheWindowShrinksAndGrows", QSize(1600, 1000));
}

TEST(MainWindowSizesDragsLargeWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerDragsLeaveNothingDrawnOnALargeScreen", QSize(1920, 1080));
}

TEST(MainWindowSizesDragsWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerDragsLeaveNothingDrawn", QSize(1280, 1024));
}

TEST(MainWindowSizesDragsSmallWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerDragsLeaveNothingDrawn", QSize(1024, 768));
}

TEST(MainWindowSizesStuckBarWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerABarThatCannotMoveKeepsTheSymbolListsWidth", QSize(1600, 1000));
}

TEST(MainWindowSizesStuckBarSmallWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerABarThatCannotMoveKeepsTheSymbolListsWidth", QSize(1024, 768));
}

TEST(MainWindowSizesDockedEditorWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerTheDockedEditorWithoutAScriptAcrossStarts", QSize(1600, 1000));
}

TEST(MainWindowSizesGuideWindow, Run) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    runOnScreen("InnerTheDragGuideStandsWhereTheBarLands", QSize(1280, 1024));
}

} // namespace
