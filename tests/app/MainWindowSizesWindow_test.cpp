// The main window as a user sizes it and drags the bars between its panes, on a real desktop (a
// window manager on a virtual X server): at every size the window allows (its least, the first
// size, a large one, maximised) and with the bars at their limits, alone and together, every pane
// and every control of the panes (a sprite's and a button's key-frame panel with scripts, the
// docked script editor) lies inside the window, uncovered, and comes back where it was after a
// quit and start; the window keeps its least size against the window manager's resize, and its
// frame comes back inside the screen, where it was, start after start. The tests run themselves
// again under xvfb-run.
#include "app/frmMainLayout.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/MainWindowOnDesktop.h"
#include "tests/app/VirtualServer.h"
#include "ui/main/ScriptEditing.h"
#include "ui/widgets/clsFlexGrid.h"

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

    // The mouse moved to a point of the screen (kept on it).
    bool mouseTo(QPoint p) const {
        const QRect screen = window->screen()->geometry();
        return desktopwindows::run(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(std::clamp(p.x(), 0, screen.right())),
                                    QString::number(std::clamp(p.y(), 0, screen.bottom()))})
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
    // What a user sees cut or outside with a sprite's and a button's panel, and with the script
    // editor docked into the canvas pane, its bar at both of its limits.
    void expectWhole(const QString& what) {
        SCOPED_TRACE(what.toStdString());
        EXPECT_TRUE(freeArea().contains(window->frameGeometry()))
            << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y();
        EXPECT_GE(window->width(), window->minimumWidth());
        EXPECT_GE(window->height(), window->minimumHeight());
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
        expectScriptedPanelsWhole();

        ScriptEditing& script = *window->Seams().script;
        script.Show();
        ASSERT_NE(script.FloatingWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(script.FloatingWindow()));
        script.cmdDocking_Click();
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
                return window->isMaximized() && window->frameGeometry().size() == freeArea().size();
            }));
        } else if (size != Size::First) {
            const QSize asked = size == Size::Least ? QSize(200, 150) : QSize(1560, 940);
            ASSERT_TRUE(sizeThroughManager(*window, asked));
            const QSize kept = asked.expandedTo(window->minimumSize());
            ASSERT_TRUE(waitFor([&] { return window->size() == kept; }))
                << window->width() << "x" << window->height();
        }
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
                const QRect frame = window->frameGeometry();
                quitAndStart();
                if (size == Size::Maximised)
                    ASSERT_TRUE(waitFor(
                        [this] { return window->frameGeometry().size() == freeArea().size(); }));
                QApplication::processEvents();
                expectWhole(what + QStringLiteral(", started again"));
                EXPECT_EQ(window->frameGeometry(), frame) << what.toStdString();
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
        const QPoint origin = window->frameGeometry().topLeft();
        ASSERT_TRUE(sizeThroughManager(*window, QSize(300, 200)));
        ASSERT_TRUE(waitFor([&] { return window->size() == least; }))
            << window->width() << "x" << window->height() << ", least " << least.width() << "x"
            << least.height();
        EXPECT_EQ(window->frameGeometry().topLeft(), origin);
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
        ASSERT_TRUE(sizeThroughManager(*window, QSize(1100, 800)));
        ASSERT_TRUE(waitFor([&] { return window->width() > least.width(); }));
    }

    // Left at the least size somewhere on the screen: ten starts bring it back there.
    const QPoint opened = window->frameGeometry().topLeft();
    ASSERT_TRUE(desktopwindows::run(QStringLiteral("xdotool"),
                                    {QStringLiteral("windowmove"), QString::number(id()),
                                     QStringLiteral("70"), QStringLiteral("90")})
                    .has_value());
    ASSERT_TRUE(waitFor([&] { return window->frameGeometry().topLeft() != opened; }));
    ASSERT_TRUE(sizeThroughManager(*window, QSize(300, 200)));
    ASSERT_TRUE(waitFor([&] { return window->size() == least; }));
    const QRect left = window->frameGeometry();
    for (int start = 1; start <= 10; ++start) {
        quitAndStart();
        EXPECT_EQ(window->frameGeometry(), left) << "start " << start;
        EXPECT_TRUE(freeArea().contains(window->frameGeometry())) << "start " << start;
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
        EXPECT_TRUE(freeArea().contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        EXPECT_GE(window->width(), least.width());
        EXPECT_GE(window->height(), least.height());
        EXPECT_EQ(panesOutside().join(u'\n').toStdString(), "");
    }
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

} // namespace
