#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsEdgingTable.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/panels/EdgingClipboard.h"
#include "ui/main/panels/frmCustomEdging.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using timeline_test::FakeServices;
using timeline_test::SendMouse;
using Table = std::vector<PointF>;

// Picture1 is 560 x 285 pixels: cells of 50 x 25, the plot 500 x 250 from (30, 17).
constexpr int X0 = 30;
constexpr int Y0 = 17;
constexpr int W = 500;
constexpr int H = 250;
constexpr int PictureWidth = 560;
constexpr int PictureHeight = 285;

// The pixel of a table point, as the plot places it.
QPoint pixelOf(double x, double y) {
    return QPoint(X0 + int(std::floor(x * W)), Y0 + int(std::floor((1 - y) * H)));
}

const Table Straight{{1, 1}};
// Control points at pixel columns 130, 230 and 330.
const Table ThreePoints{{0.2f, 0.8f}, {0.4f, 0.5f}, {0.6f, 0.3f}, {1, 1}};
const Table OtherCurve{{0.5f, 0.1f}, {1, 1}};

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Grid = qRgb(224, 224, 224);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Red = qRgb(255, 0, 0);

// The y of the curve through `table` at time t, by bisection on each quadratic piece's
// parameter; none when no piece reaches t.
std::optional<double> curveAt(const Table& table, double t) {
    if (table.size() <= 1)
        return t;
    struct P {
        double x, y;
    };
    std::vector<P> pts;
    P start{0, 0};
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const P c{table[i].x, table[i].y};
        const P end = i + 2 < table.size()
                          ? P{(c.x + table[i + 1].x) / 2, (c.y + table[i + 1].y) / 2}
                          : P{table.back().x, table.back().y};
        if (end.x >= t) {
            const auto at = [&](double s, double P::*k) {
                return (1 - s) * (1 - s) * start.*k + 2 * s * (1 - s) * c.*k + s * s * end.*k;
            };
            double lo = 0;
            double hi = 1;
            for (int n = 0; n < 60; ++n) {
                const double mid = (lo + hi) / 2;
                (at(mid, &P::x) < t ? lo : hi) = mid;
            }
            return at(lo, &P::y);
        }
        start = end;
    }
    return std::nullopt;
}

class CustomEasingTest : public WithApplication, public ::testing::Test {
protected:
    void SetUp() override { EdgingClipboard::Erase(); }
    void TearDown() override { EdgingClipboard::Erase(); }

    // Opens the dialog on the element's curves, as the element panel does.
    frmCustomEdging& open(const Table& xy, const Table& prm = Straight, std::int32_t allMode = 0,
                          std::int32_t frames = 11, std::int32_t start = 1) {
        element.EdgingTblXY()->EdgingArray(xy);
        element.EdgingTblPrm()->EdgingArray(prm);
        element.EdgingAllMode(allMode);
        dialog = std::make_unique<frmCustomEdging>();
        dialog->Services(&services);
        dialog->FrameCnt(frames);
        dialog->StartFrame(start);
        dialog->objElement(&element);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    PictureBox& picture() { return *dialog->Picture1(); }
    QRgb at(int x, int y) { return picture().Image().pixel(x, y) | 0xFF000000u; }
    QRgb at(QPoint p) { return at(p.x(), p.y()); }
    // How many pixels of a colour lie in the box (right and bottom included).
    int count(QRgb colour, QRect box) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += at(x, y) == colour;
        return n;
    }

    void hover(int x, int y) {
        SendMouse(picture(), QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton, {});
    }
    // Hovers the point at (x, y), presses it, moves to `to` and releases there.
    void drag(QPoint from, QPoint to) {
        hover(from.x(), from.y());
        SendMouse(picture(), QEvent::MouseButtonPress, from.x(), from.y(), Qt::LeftButton,
                  Qt::LeftButton, {});
        SendMouse(picture(), QEvent::MouseMove, to.x(), to.y(), Qt::NoButton, Qt::LeftButton, {});
        SendMouse(picture(), QEvent::MouseButtonRelease, to.x(), to.y(), Qt::LeftButton,
                  Qt::NoButton, {});
    }
    // The events of a double click as the platform delivers them.
    void doubleClick(int x, int y) {
        hover(x, y);
        SendMouse(picture(), QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, {});
        SendMouse(picture(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, {});
        SendMouse(picture(), QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, {});
        SendMouse(picture(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, {});
    }
    void rightPress(int x, int y) {
        hover(x, y);
        SendMouse(picture(), QEvent::MouseButtonPress, x, y, Qt::RightButton, Qt::RightButton, {});
        SendMouse(picture(), QEvent::MouseButtonRelease, x, y, Qt::RightButton, Qt::NoButton, {});
    }
    void chooseFromMenu(QAction* action) {
        QMenu& menu = *dialog->mnuRightClick();
        ASSERT_TRUE(menu.isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        QCoreApplication::processEvents();
    }

    PlainLayerObjElement element;
    FakeServices services;
    std::unique_ptr<frmCustomEdging> dialog;
};

// ---- Drawing

TEST_F(CustomEasingTest, StraightLineGridAndLabels) {
    open(Straight);
    EXPECT_TRUE(dialog->ControlPixels().empty());
    // Grid lines of every cell, across the whole picture.
    EXPECT_EQ(at(X0 + 50, 3), Grid);
    EXPECT_EQ(at(X0 + 150, PictureHeight - 1), Grid);
    EXPECT_EQ(at(200, Y0 + 25), Grid);
    EXPECT_EQ(at(PictureWidth - 1, Y0 + 75), Grid);
    EXPECT_EQ(at(X0 + 25, 3), White);
    // The diagonal and the end dots.
    EXPECT_EQ(at(pixelOf(0.5, 0.5)), Black);
    EXPECT_EQ(at(pixelOf(0.25, 0.25)), Black);
    EXPECT_EQ(at(X0, Y0 + H), Black);
    EXPECT_EQ(at(X0 + 2, Y0 + H), Black);
    EXPECT_EQ(at(X0 + W - 1, Y0 - 1), Black);
    // Percentages in grey: up the left edge and along the bottom at every second line.
    EXPECT_GT(count(Grey, QRect(0, Y0 - 6, X0 - 2, 13)), 0);
    EXPECT_GT(count(Grey, QRect(0, PictureHeight - 16, X0 - 2, 14)), 0);
    for (int k = 1; k <= 5; ++k)
        EXPECT_GT(count(Grey, QRect(X0 + 100 * k - 5, PictureHeight - 14, 11, 12)), 0) << k;
    EXPECT_EQ(count(Grey, QRect(X0 + 150, PictureHeight - 14, 20, 12)), 0);
}

// With per-frame points the vertical lines stand at the frames (every c-th frame from 11 frames
// on), the bottom shows frame numbers, and the dots lie on the diagonal (every c-th frame from
// 101 frames on).
TEST_F(CustomEasingTest, PerFrameLinesLabelsAndDotsOnTheDiagonal) {
    struct Case {
        std::int32_t frames;
        std::vector<int> lines;   // columns with a grid line
        std::vector<int> noLines; // columns without
        int firstDot;             // the first frame that has a dot
    };
    const Case cases[] = {
        {5, {X0, X0 + 125, X0 + 250, X0 + 375, X0 + W}, {X0 + 50, X0 + 100}, 1},
        {10, {X0 + 55, X0 + 111}, {X0 + 50}, 1},
        {11, {X0 + 50, X0 + 150, X0 + 450, X0 + W}, {X0 + 100, X0 + 200}, 1},
        {100, {X0 + 45, X0 + 95}, {X0 + 5, X0 + 50}, 1},
        {101, {X0 + 50, X0 + 105}, {X0 + 5, X0 + 55}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        open(Straight, Straight, 0, c.frames, 10);
        dialog->chkFramePntVisible()->setChecked(true);
        for (int x : c.lines)
            EXPECT_EQ(at(x, 3), Grid) << x;
        for (int x : c.noLines)
            EXPECT_EQ(at(x, 3), White) << x;
        for (int f = 1; f <= c.frames - 2; ++f) {
            const double t = float(double(f) / (c.frames - 1));
            const QPoint p = pixelOf(t, t);
            const bool dot = f >= c.firstDot && (f - c.firstDot) % c.firstDot == 0;
            EXPECT_EQ(at(p) == Grey, dot) << f;
            if (f > 12)
                break;
        }
    }
    // Frame numbers replace the percentages along the bottom, the first frame left out.
    open(Straight, Straight, 0, 5, 10);
    const int bottom = PictureHeight - 14;
    EXPECT_GT(count(Grey, QRect(X0 + 100 - 5, bottom, 11, 12)), 0);
    dialog->chkFramePntVisible()->setChecked(true);
    EXPECT_EQ(count(Grey, QRect(X0 + 100 - 5, bottom, 11, 12)), 0);
    for (int x : {X0 + 125, X0 + 250, X0 + 375})
        EXPECT_GT(count(Grey, QRect(x - 6, bottom, 13, 12)), 0) << x;
    EXPECT_EQ(count(Grey, QRect(X0 + W - 6, bottom, 13, 12)), 0);
}

// Frame dots follow the curve with its control points, as evaluated independently.
TEST_F(CustomEasingTest, FrameDotsLieOnTheCurve) {
    for (const Table& table : {Table{{0.2f, 0.8f}, {1, 1}}, ThreePoints,
                               Table{{0.1f, 0.9f}, {0.3f, 0.1f}, {0.9f, 0.95f}, {1, 1}}}) {
        open(table, Straight, 0, 21);
        dialog->chkFramePntVisible()->setChecked(true);
        for (int f = 1; f <= 19; ++f) {
            const double t = float(f / 20.0);
            const auto y = curveAt(table, t);
            ASSERT_TRUE(y);
            EXPECT_EQ(at(pixelOf(t, *y)), Grey) << f << " " << table.size();
        }
    }
}

// Control points are white dots with the hovered one ringed; the preview draws a red line at
// its frame.
TEST_F(CustomEasingTest, ControlPointsHoverRingAndPreviewLine) {
    open(ThreePoints);
    const std::vector<POINT> expected{{130, 67}, {230, 142}, {330, 192}};
    EXPECT_EQ(dialog->ControlPixels(), expected);
    for (const POINT& p : expected) {
        EXPECT_EQ(at(p.x, p.y), White);
        EXPECT_EQ(at(p.x - 2, p.y), Black);
        EXPECT_NE(at(p.x - 3, p.y), Black);
    }
    hover(231, 140);
    EXPECT_EQ(dialog->HoverIndex(), 1);
    EXPECT_EQ(at(227, 142), Black);
    EXPECT_NE(at(127, 67), Black);
    EXPECT_EQ(count(Red, QRect(0, 0, PictureWidth, PictureHeight)), 0);

    dialog->m_lscPreview()->Value(6);
    dialog->chkPreview()->setChecked(true);
    EXPECT_EQ(at(X0 + 250, 1), Red);
    EXPECT_EQ(at(X0 + 250, PictureHeight - 1), Red);
    dialog->m_lscPreview()->Value(11);
    EXPECT_EQ(at(X0 + W, 1), Red);
    EXPECT_EQ(at(X0 + 250, 1), Grid);
}

// ---- Mouse

TEST_F(CustomEasingTest, HoverTolerance) {
    open(ThreePoints);
    struct Case {
        int x, y, hovered;
    };
    for (const Case& c : std::vector<Case>{{130, 67, 0},
                                           {133, 64, 0},
                                           {127, 70, 0},
                                           {134, 67, -1},
                                           {130, 71, -1},
                                           {126, 67, -1},
                                           {232, 144, 1},
                                           {329, 190, 2},
                                           {500, 100, -1}}) {
        hover(c.x, c.y);
        EXPECT_EQ(dialog->HoverIndex(), c.hovered) << c.x << "," << c.y;
    }
}

// A dragged point stays one pixel inside its neighbours (or the plot's ends) and inside the plot
// vertically.
TEST_F(CustomEasingTest, DragsAreClamped) {
    struct Case {
        int index;
        QPoint to;
        PointF expected;
    };
    const Case cases[] = {
        {1, {180, 92}, {0.3f, 0.7f}},    {1, {20, 92}, {0.202f, 0.7f}},
        {1, {500, 92}, {0.598f, 0.7f}},  {1, {200, -15}, {0.34f, 1.0f}},
        {1, {200, 300}, {0.34f, 0.0f}},  {0, {-15, 142}, {0.002f, 0.5f}},
        {2, {575, 142}, {0.998f, 0.5f}},
    };
    for (const Case& c : cases) {
        open(ThreePoints);
        const POINT from = dialog->ControlPixels()[std::size_t(c.index)];
        // The offset between the mouse and the point carries through the drag.
        drag(QPoint(from.x + 1, from.y - 1), c.to + QPoint(1, -1));
        const Table& work = dialog->WorkTable();
        ASSERT_EQ(work.size(), 4u);
        EXPECT_FLOAT_EQ(work[std::size_t(c.index)].x, c.expected.x) << c.to.x() << "," << c.to.y();
        EXPECT_FLOAT_EQ(work[std::size_t(c.index)].y, c.expected.y) << c.to.x() << "," << c.to.y();
    }
}

// A curve read from a file may have neighbours on one column or out of order: dragging a point
// between them keeps its x and never crosses a neighbour; y still follows.
TEST_F(CustomEasingTest, DragBetweenNeighboursWithoutRoomKeepsX) {
    const Table cases[] = {
        {{0.2f, 0.2f}, {0.201f, 0.5f}, {0.202f, 0.8f}, {1, 1}},
        {{0.3f, 0.2f}, {0.2f, 0.5f}, {0.2f, 0.8f}, {1, 1}},
    };
    for (const Table& table : cases) {
        for (int toX : {10, 400}) {
            open(table);
            const POINT from = dialog->ControlPixels()[1];
            drag(QPoint(from.x, from.y), QPoint(toX, Y0 + 50));
            EXPECT_EQ(dialog->WorkTable()[1].x, table[1].x) << table[0].x << " " << toX;
            EXPECT_FLOAT_EQ(dialog->WorkTable()[1].y, 0.8f);
        }
    }
}

TEST_F(CustomEasingTest, ReleaseFarOutsideDeletesThePoint) {
    struct Case {
        QPoint release;
        bool deleted;
    };
    const Case cases[] = {
        {{200, 100}, false},
        {{-20, 100}, false},
        {{-21, 100}, true},
        {{PictureWidth + 20, 100}, false},
        {{PictureWidth + 21, 100}, true},
        {{200, -21}, true},
        {{200, PictureHeight + 20}, false},
        {{200, PictureHeight + 21}, true},
    };
    for (const Case& c : cases) {
        open(ThreePoints);
        drag(QPoint(230, 142), c.release);
        const Table& work = dialog->WorkTable();
        EXPECT_EQ(work.size(), c.deleted ? 3u : 4u) << c.release.x() << "," << c.release.y();
        if (c.deleted) {
            EXPECT_EQ(work[1], ThreePoints[2]);
            EXPECT_EQ(dialog->ControlPixels().size(), 2u);
        }
    }
}

TEST_F(CustomEasingTest, DoubleClickAddsAPoint) {
    struct Case {
        QPoint click;
        std::optional<std::size_t> index; // none: nothing added
        PointF added;
    };
    const Case cases[] = {
        {{180, 117}, 1, {0.3f, 0.6f}},  {{30, 117}, 0, {0.002f, 0.6f}},
        {{5, 300}, 0, {0.002f, 0.0f}},  {{540, 5}, 3, {0.998f, 1.0f}},
        {{130, 200}, std::nullopt, {}}, {{330, 100}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        open(ThreePoints);
        doubleClick(c.click.x(), c.click.y());
        const Table& work = dialog->WorkTable();
        if (!c.index) {
            EXPECT_EQ(work, ThreePoints) << c.click.x();
            continue;
        }
        ASSERT_EQ(work.size(), 5u) << c.click.x();
        EXPECT_FLOAT_EQ(work[*c.index].x, c.added.x) << c.click.x();
        EXPECT_FLOAT_EQ(work[*c.index].y, c.added.y) << c.click.x();
        EXPECT_EQ(work.back(), (PointF{1, 1}));
    }
    // Next to a point one pixel inside the plot there is no room at the left edge.
    open(Table{{0.002f, 0.5f}, {1, 1}});
    doubleClick(X0, 100);
    EXPECT_EQ(dialog->WorkTable().size(), 2u);
}

// The right-click menu offers adding off a point and deleting on one.
TEST_F(CustomEasingTest, RightClickMenuByHover) {
    open(ThreePoints);
    rightPress(180, 117);
    EXPECT_TRUE(dialog->mnuAddPoint()->isVisible());
    EXPECT_FALSE(dialog->mnuDelPoint()->isVisible());
    chooseFromMenu(dialog->mnuAddPoint());
    ASSERT_EQ(dialog->WorkTable().size(), 5u);
    EXPECT_FLOAT_EQ(dialog->WorkTable()[1].x, 0.3f);

    rightPress(330, 192);
    EXPECT_FALSE(dialog->mnuAddPoint()->isVisible());
    EXPECT_TRUE(dialog->mnuDelPoint()->isVisible());
    chooseFromMenu(dialog->mnuDelPoint());
    const Table expected{ThreePoints[0], {0.3f, 0.6f}, ThreePoints[1], {1, 1}};
    ASSERT_EQ(dialog->WorkTable().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(dialog->WorkTable()[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(dialog->WorkTable()[i].y, expected[i].y) << i;
    }
}

// ---- Modes, closing, clipboard, caption

TEST_F(CustomEasingTest, OpeningShowsTheCurveOfTheMode) {
    struct Case {
        std::int32_t allMode;
        int shown;
        bool same;
        const Table* work;
    };
    const Case cases[] = {
        {0, 0, false, &ThreePoints},
        {1, 0, true, &ThreePoints},
        {2, 1, true, &OtherCurve},
    };
    for (const Case& c : cases) {
        open(ThreePoints, OtherCurve, c.allMode);
        EXPECT_EQ(dialog->cboEditMode()->currentIndex(), c.shown) << c.allMode;
        EXPECT_EQ(dialog->chkAllMode()->isChecked(), c.same) << c.allMode;
        EXPECT_EQ(dialog->cboEditMode()->isEnabled(), !c.same) << c.allMode;
        EXPECT_EQ(dialog->WorkTable(), *c.work) << c.allMode;
        EXPECT_EQ(element.EdgingAllMode(), c.allMode);
        EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), ThreePoints);
        EXPECT_EQ(element.EdgingTblPrm()->EdgingArray(), OtherCurve);
    }
}

TEST_F(CustomEasingTest, SameSettingBoxFollowsTheShownMode) {
    open(ThreePoints, OtherCurve);
    dialog->chkAllMode()->setChecked(true);
    EXPECT_EQ(element.EdgingAllMode(), 1);
    EXPECT_FALSE(dialog->cboEditMode()->isEnabled());
    dialog->chkAllMode()->setChecked(false);
    EXPECT_EQ(element.EdgingAllMode(), 0);
    EXPECT_TRUE(dialog->cboEditMode()->isEnabled());
    dialog->cboEditMode()->setCurrentIndex(1);
    EXPECT_EQ(dialog->WorkTable(), OtherCurve);
    dialog->chkAllMode()->setChecked(true);
    EXPECT_EQ(element.EdgingAllMode(), 2);
}

// OK writes the shown curve; the other keeps what the last mode switch stored in it.
TEST_F(CustomEasingTest, OkKeepsTheOtherModesStoredCurve) {
    open(ThreePoints, OtherCurve);
    dialog->cmdReset()->click();
    dialog->cboEditMode()->setCurrentIndex(1);
    EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), Straight);
    doubleClick(180, 117);
    dialog->cmdOK()->click();
    EXPECT_FALSE(dialog->blCancel());
    EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), Straight);
    const Table& prm = element.EdgingTblPrm()->EdgingArray();
    ASSERT_EQ(prm.size(), 3u);
    EXPECT_FLOAT_EQ(prm[0].x, 0.3f);
    EXPECT_EQ(prm[1], OtherCurve[0]);
    EXPECT_EQ(element.EdgingAllMode(), 0);
}

// Cancel and the close box restore both curves and the mode after switching, previewing and
// changing the same-setting box.
TEST_F(CustomEasingTest, CancelAndCloseBoxRestoreTheElement) {
    for (bool closeBox : {false, true}) {
        open(ThreePoints, OtherCurve);
        dialog->cmdReset()->click();
        dialog->cboEditMode()->setCurrentIndex(1);
        doubleClick(180, 117);
        dialog->chkPreview()->setChecked(true);
        dialog->chkAllMode()->setChecked(true);
        EXPECT_EQ(element.EdgingAllMode(), 2);
        EXPECT_EQ(element.EdgingTblPrm()->EdgingArray().size(), 3u);
        EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), Straight);
        if (closeBox)
            dialog->close();
        else
            dialog->cmdCancel()->click();
        EXPECT_TRUE(dialog->blCancel());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), ThreePoints) << closeBox;
        EXPECT_EQ(element.EdgingTblPrm()->EdgingArray(), OtherCurve) << closeBox;
        EXPECT_EQ(element.EdgingAllMode(), 0) << closeBox;
    }
}

// Paste stays disabled until a curve was copied in this run; the copy serves later dialogs.
TEST_F(CustomEasingTest, CopyPasteAndReset) {
    open(ThreePoints);
    EXPECT_FALSE(dialog->cmdPaste()->isEnabled());
    dialog->cmdCopy()->click();
    EXPECT_TRUE(dialog->cmdPaste()->isEnabled());
    dialog->cmdReset()->click();
    EXPECT_EQ(dialog->WorkTable(), Straight);
    EXPECT_TRUE(dialog->ControlPixels().empty());
    dialog->cmdOK()->click();

    open(OtherCurve);
    EXPECT_TRUE(dialog->cmdPaste()->isEnabled());
    dialog->cmdPaste()->click();
    EXPECT_EQ(dialog->WorkTable(), ThreePoints);
    EXPECT_EQ(dialog->ControlPixels().size(), 3u);
    dialog->cmdOK()->click();
    EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), ThreePoints);

    EdgingClipboard::Erase();
    open(OtherCurve);
    EXPECT_FALSE(dialog->cmdPaste()->isEnabled());
}

TEST_F(CustomEasingTest, CaptionPreviewRangeAndBoxes) {
    struct Case {
        std::int32_t frames, start;
        const char* caption;
        std::int32_t min, max;
        bool framePoints, preview;
    };
    const Case cases[] = {
        {1, 5, "カスタムイージング [5]", 5, 5, false, false},
        {2, 5, "カスタムイージング [5 - 6]", 5, 6, false, true},
        {3, 10, "カスタムイージング [10 - 12]", 10, 12, true, true},
        {40, 200, "カスタムイージング [200 - 239]", 200, 239, true, true},
    };
    for (const Case& c : cases) {
        open(ThreePoints, Straight, 0, c.frames, c.start);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog->m_lscPreview()->Min(), c.min);
        EXPECT_EQ(dialog->m_lscPreview()->Max(), c.max);
        EXPECT_EQ(dialog->chkFramePntVisible()->isEnabled(), c.framePoints);
        EXPECT_EQ(dialog->chkPreview()->isEnabled(), c.preview);
    }
}

// The preview writes the working curve into the element, asks the canvas for the bar's frame
// and shows the frame; turning it off hides the bar.
TEST_F(CustomEasingTest, PreviewShowsTheFrameOnTheStage) {
    open(ThreePoints, OtherCurve, 0, 11, 20);
    EXPECT_FALSE(dialog->picLScPreview()->isVisible());
    dialog->cmdReset()->click();
    EXPECT_TRUE(services.shownFrames.empty());
    EXPECT_FALSE(dialog->Previewed());
    dialog->chkPreview()->setChecked(true);
    EXPECT_TRUE(dialog->picLScPreview()->isVisible());
    EXPECT_TRUE(dialog->lblPrevFrame()->isVisible());
    EXPECT_EQ(dialog->lblPrevFrame()->text(), QStringLiteral("20"));
    EXPECT_EQ(element.EdgingTblXY()->EdgingArray(), Straight);
    dialog->m_lscPreview()->Value(25);
    EXPECT_EQ(services.shownFrames, (std::vector<std::int32_t>{20, 25}));
    EXPECT_EQ(dialog->lblPrevFrame()->text(), QStringLiteral("25"));
    EXPECT_TRUE(dialog->Previewed());
    // Edits refresh through the preview.
    doubleClick(180, 117);
    EXPECT_EQ(services.shownFrames.size(), 3u);
    EXPECT_EQ(element.EdgingTblXY()->EdgingArray().size(), 2u);
    dialog->chkPreview()->setChecked(false);
    EXPECT_FALSE(dialog->picLScPreview()->isVisible());
    EXPECT_FALSE(dialog->lblPrevFrame()->isVisible());
    dialog->cmdReset()->click();
    EXPECT_EQ(services.shownFrames.size(), 3u);
}

// A curve whose control points share a column can put a frame on a piece whose x never quite
// reaches it (the root's radicand rounds below 0): that frame has no dot, the rest draws.
TEST_F(CustomEasingTest, FrameWithoutSolutionHasNoDot) {
    const Table table{{1.0f / 30, 0.2f}, {0.5f, 0.5f}, {0.5f, 0.8f}, {1, 1}};
    open(table, Straight, 0, 3);
    EXPECT_NO_THROW(dialog->chkFramePntVisible()->setChecked(true));
    EXPECT_EQ(count(Grey, QRect(X0 + 240, Y0, 20, H)), 0);
    for (const POINT& p : dialog->ControlPixels())
        EXPECT_EQ(at(p.x, p.y), White);
}

} // namespace
