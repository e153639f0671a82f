/*
 * Exercises the free-transformation dialog against property vectors built as filled rectangles,
 * checking how corners are moved, typed, dragged and written back and how the canvas is zoomed and
 * scrolled. Each test builds an object, hands it to the editor with inPropertyVector, and many
 * then drive the editor inside RunModal. There, OK writes the corners to the object, while Cancel
 * or the close box leaves them. Positions are held in twips, twenty to a pixel, while the text
 * boxes show pixels. The fixture points clsPropertyVector's preview folder at a temporary
 * directory for each test, so preview files the editor writes land there.
 */
#include "core/vb/convert.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsSubClass.h"

#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// A filled rectangle of w x h pixels with its corners as given (all zero: not set).
clsPropertyVector rectangle(std::int32_t w, std::int32_t h, std::array<POINT, 4> corners = {}) {
    clsPropertyVector p;
    clsVector image;
    // Width and height are given in pixels and the shape is drawn in twips, so 100 x 50 pixels
    // becomes a 2000 x 1000 twip box.
    image.SetRectShape(0, 0, w * 20, h * 20, static_cast<std::int32_t>(0xFF0000FF));
    p.inVector(image.inVector());
    p.Width(w);
    p.height(h);
    // All four corners are written, so the default argument leaves every corner at zero.
    for (std::int32_t i = 0; i < 4; ++i)
        p.FreeTransPoint(i, corners.at(std::size_t(i)));
    return p;
}

std::array<POINT, 4> cornersOf(const clsPropertyVector& p) {
    // Reads the corners in the order rectangle writes them, so the result compares directly with
    // the array passed there.
    return {p.FreeTransPoint(0), p.FreeTransPoint(1), p.FreeTransPoint(2), p.FreeTransPoint(3)};
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held,
           Qt::MouseButton button = Qt::NoButton) {
    // Qt reports in `held` the buttons still down after the event, so a release passes
    // Qt::NoButton there and Qt::LeftButton as the changed `button`.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The wheel message as the editor's subclassed window hears it, with the pointer over `widget`.
void wheel(QWidget* widget, int delta) {
    const QPoint g = widget->mapToGlobal(QPoint(5, 5));
    // The delta goes in the high word of wParam as a 16-bit value, so -120 becomes 0xFF88 there;
    // lParam packs the pointer's global x in the low word and y in the high word, each cut to 16
    // bits.
    const std::intptr_t wParam = std::intptr_t(std::uint16_t(std::int16_t(delta))) << 16;
    const std::intptr_t lParam =
        std::intptr_t(std::uint16_t(g.x())) | std::intptr_t(std::uint16_t(g.y())) << 16;
    modSubClass::SendMessage(widget->window(), modSubClass::WM_MOUSEWHEEL, wParam, lParam);
}

class FreeTransTest : public ::testing::Test, protected WithApplication {
protected:
    // Previews go to a fresh temporary folder per test; TearDown sets the folder back to an empty
    // path once the test ends.
    void SetUp() override { clsPropertyVector::PreviewFolder(previews.path()); }
    void TearDown() override { clsPropertyVector::PreviewFolder(QString()); }

    // Collects the message boxes the editor shows, so tests can count them and read their text,
    // title and icon.
    ScriptedPrompt prompt;
    TempDir previews;
};

} // namespace

// MoveCorner takes a 1-based corner and a twip position, and it returns whether the corner moved.
// A corner is refused when it would land on or past the diagonal through its neighbours. For
// example, (1000, 500) lies on the line from (2000, 0) to (0, 1000), since 1000/2000 + 500/1000 =
// 1. Each case gets a fresh object and editor.
TEST_F(FreeTransTest, MoveCornerKeepsTheQuadrilateralConvex) {
    struct Case {
        const char* name;
        std::int32_t k;
        POINT to;
        bool moved;
    };
    // The box is 2000 x 1000 twips; the diagonals cross at (1000, 500).
    const std::vector<Case> cases = {
        {"upper left inward", 1, {200, 100}, true},
        {"upper left outward", 1, {-3000, -5000}, true},
        {"upper left on the other diagonal", 1, {1000, 500}, false},
        {"upper left across", 1, {1500, 600}, false},
        {"upper right outward", 2, {2200, -100}, true},
        {"upper right on the other diagonal", 2, {1000, 500}, false},
        {"upper right across", 2, {500, 500}, false},
        {"lower right outward", 3, {2100, 1100}, true},
        {"lower right across", 3, {400, 300}, false},
        {"lower left outward", 4, {-100, 1100}, true},
        {"lower left across", 4, {1500, 200}, false},
        {"lower left beyond its neighbour's side", 4, {-100, -10}, false},
        {"far outside", 4, {-1000000000, 2000000000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPropertyVector object = rectangle(100, 50);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        const auto before = editor.Corner(c.k);
        EXPECT_EQ(editor.MoveCorner(c.k, c.to), c.moved);
        // A refused move leaves the corner exactly where it was.
        EXPECT_EQ(editor.Corner(c.k), c.moved ? c.to : before);
        if (c.moved) {
            const auto i = std::size_t(c.k - 1);
            // Each box shows twips divided by 20 as formatted by vb::CStr; for example, 200 twips
            // reads as 10.
            EXPECT_EQ(editor.txtX[i]->text(), vb::CStr(double(c.to.x) / 20));
            EXPECT_EQ(editor.txtY[i]->text(), vb::CStr(double(c.to.y) / 20));
        }
    }
}

// A rectangle whose corners are all zero opens with them on the full box, so corner 3 shows 100 by
// 50 pixels. Pressing OK writes those four box corners into the object.
TEST_F(FreeTransTest, AnObjectWithoutCornersOpensOnTheFullRectangle) {
    clsPropertyVector object = rectangle(100, 50);
    frmFreeTransformation editor;
    editor.inPropertyVector(object);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("自由変形"));
    EXPECT_EQ(editor.txtX[2]->text(), QStringLiteral("100"));
    EXPECT_EQ(editor.txtY[2]->text(), QStringLiteral("50"));
    EXPECT_TRUE(editor.HasPreview());
    RunModal(editor, [&] { editor.cmdOK->click(); });
    EXPECT_FALSE(editor.blCancel());
    EXPECT_EQ(cornersOf(object), (std::array<POINT, 4>{POINT{0, 0}, POINT{2000, 0},
                                                       POINT{2000, 1000}, POINT{0, 1000}}));
}

// Stored corners show as pixels on opening, where 10 twips reads as 0.5. Moving corner 1 and
// pressing cmdDefault_Click change only the dialog. Leaving without OK keeps the stored corners
// and shows no message, both for Cancel and for the close box.
TEST_F(FreeTransTest, CancelAndTheCloseBoxWriteNothing) {
    const std::array<POINT, 4> set{POINT{10, 20}, POINT{1990, 0}, POINT{2000, 1000}, POINT{0, 990}};
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        clsPropertyVector object = rectangle(100, 50, set);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        EXPECT_EQ(editor.txtX[0]->text(), QStringLiteral("0.5"));
        RunModal(editor, [&] {
            EXPECT_TRUE(editor.MoveCorner(1, {200, 200}));
            editor.cmdDefault_Click();
            EXPECT_EQ(editor.txtY[0]->text(), QStringLiteral("0"));
            LeaveBy(editor, how, editor.cmdOK, editor.cmdCancel);
        });
        EXPECT_TRUE(editor.blCancel());
        EXPECT_EQ(cornersOf(object), set);
    }
    EXPECT_EQ(prompt.messages.size(), 0u);
}

// Typed pixels are applied when OK is pressed and rounded half to even: 12.5 gives 12 (240 twips),
// 13.5 gives 14 (280) and -2.5 gives -2 (-40). An x of 150 pixels puts corner 1 at 3000 twips,
// right of corner 2, so it is refused with an exclamation message. A value past the box's range
// gets the range message instead. In both refused cases the dialog stays open.
TEST_F(FreeTransTest, TypedPositionsAreWholePixelsAndRefusedOutsideTheRange) {
    struct Case {
        const char* name;
        std::size_t box; // 0..3 txtX, 4..7 txtY
        QString typed;
        bool accepted;
        POINT corner;            // of the box's corner afterwards
        bool outOfRange = false; // refused by the box's range rather than the corner's move
    };
    const std::vector<Case> cases = {
        {"half down to even", 0, "12.5", true, {240, 0}},
        {"half up to even", 0, "13.5", true, {280, 0}},
        {"negative", 4, "-2.5", true, {0, -40}},
        {"concave", 0, "150", false, {0, 0}},
        {"past what a movie holds", 4, "-200000000", false, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case, so the check for exactly one message refers to this
        // case alone.
        prompt.messages.clear();
        clsPropertyVector object = rectangle(100, 50);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        // Boxes 0 to 3 are txtX and 4 to 7 are txtY, so box 4 is corner 1's y.
        QLineEdit* box = c.box < 4 ? editor.txtX[c.box] : editor.txtY[c.box - 4];
        const QString before = box->text();
        RunModal(editor, [&] {
            box->setFocus();
            QApplication::processEvents();
            box->setText(c.typed);
            editor.cmdOK->click();
            EXPECT_EQ(editor.isVisible(), !c.accepted);
        });
        // Only corner 1 is checked, because boxes 0 and 4 both belong to it.
        EXPECT_EQ(editor.Corner(1), c.corner);
        if (c.accepted) {
            EXPECT_FALSE(editor.blCancel());
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(object.FreeTransPoint(0), c.corner);
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        if (c.outOfRange) {
            EXPECT_EQ(prompt.messages[0].text,
                      QStringLiteral("設定値は有効範囲を超えています。\n[-53687088～53687088]"
                                     "の数値を入力してください。"));
            EXPECT_EQ(prompt.messages[0].title, QStringLiteral("数値が異常です"));
        } else {
            EXPECT_EQ(prompt.messages[0].text, QStringLiteral("範囲外の数値が入力されました。"));
            EXPECT_EQ(prompt.messages[0].title, QStringLiteral("入力値不正"));
            EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        }
        // A refused value puts back the text the box had before, and the object keeps its all-zero
        // corners.
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(cornersOf(object), (std::array<POINT, 4>{}));
    }
}

// The other box of the corner: its fraction becomes a whole pixel when the corner is applied.
TEST_F(FreeTransTest, LeavingABoxAppliesItsCornerAgain) {
    // Corner 1 is (10, 30) twips, shown as 0.5 and 1.5 pixels. Moving focus through txtX[0]
    // applies both of its boxes, rounding half to even: 0.5 becomes 0 and 1.5 becomes 2, giving
    // (0, 40) twips.
    clsPropertyVector object =
        rectangle(100, 50, {POINT{10, 30}, POINT{2000, 0}, POINT{2000, 1000}, POINT{0, 1000}});
    frmFreeTransformation editor;
    editor.inPropertyVector(object);
    EXPECT_EQ(editor.txtY[0]->text(), QStringLiteral("1.5"));
    RunModal(editor, [&] {
        editor.txtX[0]->setFocus();
        QApplication::processEvents();
        editor.txtX[1]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(editor.Corner(1), (POINT{0, 40}));
        EXPECT_EQ(editor.txtX[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(editor.txtY[0]->text(), QStringLiteral("2"));
    });
}

// A left-button drag that starts on a corner moves it by the pointer movement times 20 twips,
// divided by the zoom and truncated toward zero. For example, 7 pixels at zoom 3 give 140 / 3 =
// 46, and -7 gives -46.
TEST_F(FreeTransTest, DraggingACornerFollowsTheCanvasGeometry) {
    struct Case {
        const char* name;
        int zoomIndex;
        QPoint by; // pointer movement from the corner, pixels
        POINT to;
    };
    const std::vector<Case> cases = {
        {"zoom 1", 0, {7, 3}, {140, 60}},
        {"zoom 2", 1, {7, 3}, {70, 30}},
        {"zoom 3 truncates", 2, {7, 3}, {46, 20}},
        {"zoom 3 toward zero", 2, {-7, -3}, {-46, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPropertyVector object = rectangle(100, 50);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        RunModal(editor, [&] {
            editor.cboScale->setCurrentIndex(c.zoomIndex);
            // Combo indexes 0 to 4 give zoom 1 to 5.
            EXPECT_EQ(editor.Zoom(), c.zoomIndex + 1);
            const std::int64_t sw = editor.picCanvas->width(), sh = editor.picCanvas->height();
            const std::int64_t h = editor.hscCanvas->value(), v = editor.vscCanvas->value();
            // With the scroll bars at zero, the box's centre (50 x 25 pixels in) sits at the
            // canvas centre, and each scroll unit shifts the box by one zoomed pixel.
            EXPECT_EQ(editor.CanvasLeft(), sw / 2 - (h + 50) * editor.Zoom());
            EXPECT_EQ(editor.CanvasTop(), sh / 2 - (v + 25) * editor.Zoom());
            // ScreenOf maps a twip position to canvas pixels, with x in [0] and y in [1].
            const auto screen = editor.ScreenOf(editor.Corner(1));
            const QPoint at{int(screen[0]), int(screen[1])};
            mouse(editor.picCanvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            mouse(editor.picCanvas, QEvent::MouseMove, at + c.by, Qt::LeftButton);
            mouse(editor.picCanvas, QEvent::MouseButtonRelease, at + c.by, Qt::NoButton,
                  Qt::LeftButton);
            EXPECT_EQ(editor.Corner(1), c.to);
        });
    }
}

// A drag that starts away from the corners scrolls the view instead of moving a corner.
TEST_F(FreeTransTest, DraggingTheEmptyCanvasPans) {
    clsPropertyVector object = rectangle(100, 50);
    frmFreeTransformation editor;
    editor.inPropertyVector(object);
    RunModal(editor, [&] {
        editor.cboScale->setCurrentIndex(1);
        const QPoint at(5, 5);
        mouse(editor.picCanvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // floor((anchor - pointer) / z), the anchor being the start plus z \ 2.
        mouse(editor.picCanvas, QEvent::MouseMove, at + QPoint(-10, 7), Qt::LeftButton);
        // At zoom 2 the anchor is (5, 5) plus 1 = (6, 6), and the pointer ends at (-5, 12). That
        // gives floor((6 + 5) / 2) = 5 across and floor((6 - 12) / 2) = -3 down.
        EXPECT_EQ(editor.hscCanvas->value(), 5);
        EXPECT_EQ(editor.vscCanvas->value(), -3);
        mouse(editor.picCanvas, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
    });
    // The pan changed only the view, so corner 1 is still at the origin.
    EXPECT_EQ(editor.Corner(1), (POINT{0, 0}));
}

// Small steps add up as in the main window: 60 and then 360 make three notches.
TEST_F(FreeTransTest, TheWheelMovesTheZoomByWholeNotches) {
    // Each case starts from a chosen zoom index and sends one wheel message. A positive delta
    // steps toward index 0 and a negative one toward index 4, one step per 120, stopping at either
    // end. All cases share one dialog, so the 60 left over from {2, 60, 2} carries into the next
    // case.
    struct Case {
        int from;
        int delta;
        int to;
    };
    const std::vector<Case> cases = {
        {2, 120, 1}, {0, 120, 0}, {0, -240, 2}, {4, -120, 4}, {2, 60, 2}, {3, 360, 0},
    };
    clsPropertyVector object = rectangle(100, 50);
    frmFreeTransformation editor;
    editor.inPropertyVector(object);
    RunModal(editor, [&] {
        for (const Case& c : cases) {
            // The trace label joins the start index and the delta into one number; for example,
            // the last case reads 3360.
            SCOPED_TRACE(c.from * 1000 + c.delta);
            editor.cboScale->setCurrentIndex(c.from);
            wheel(editor.picCanvas, c.delta);
            EXPECT_EQ(editor.cboScale->currentIndex(), c.to);
            EXPECT_EQ(editor.Zoom(), c.to + 1);
        }
    });
}

// PreviewBounds covers the corners in twips, with all-zero corners counting as the full box. Each
// scroll range is those bounds in pixels, widened by 1024 across and 768 down. For the box this
// gives 0 - 1024 = -1024 to 100 + 1024 = 1124, and 0 - 768 to 50 + 768 = 818.
TEST_F(FreeTransTest, FarCornersWidenTheBoundsAndTheScrollRanges) {
    using Bounds = frmFreeTransformation::Bounds;
    struct Case {
        const char* name;
        std::array<POINT, 4> corners;
        Bounds bounds;
        int hMin, hMax, vMin, vMax;
    };
    const std::vector<Case> cases = {
        {"the box", {}, {0, 0, 2000, 1000}, -1024, 1124, -768, 818},
        {"far outside",
         {POINT{-40000, -20000}, POINT{60000, -20000}, POINT{60000, 40000}, POINT{-40000, 40000}},
         {-40000, -20000, 60000, 40000},
         -3024,
         4024,
         -1768,
         2768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPropertyVector object = rectangle(100, 50, c.corners);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        const Bounds b = editor.PreviewBounds();
        EXPECT_EQ(b.xMin, c.bounds.xMin);
        EXPECT_EQ(b.yMin, c.bounds.yMin);
        EXPECT_EQ(b.xMax, c.bounds.xMax);
        EXPECT_EQ(b.yMax, c.bounds.yMax);
        EXPECT_EQ(editor.hscCanvas->minimum(), c.hMin);
        EXPECT_EQ(editor.hscCanvas->maximum(), c.hMax);
        EXPECT_EQ(editor.vscCanvas->minimum(), c.vMin);
        EXPECT_EQ(editor.vscCanvas->maximum(), c.vMax);
        // The far corner can be scrolled into view.
        RunModal(editor, [&] {
            editor.hscCanvas->setValue(editor.hscCanvas->maximum());
            const auto screen = editor.ScreenOf(editor.Corner(3));
            EXPECT_LT(screen[0], editor.picCanvas->width());
        });
    }
}

// Corners near the end of what a movie holds: the ranges and the zoomed screen positions pass
// 32 bits on the way and are worked out in 64.
TEST_F(FreeTransTest, FarCornersAtTheLargestZoomKeepTheirPlaces) {
    // At zoom 5, 1,000,000,000 twips scale to 250,000,000 pixels by way of 5,000,000,000, which
    // needs more than 32 bits.
    const std::int32_t far = 1000000000;
    clsPropertyVector object = rectangle(
        100, 50, {POINT{-far, -far}, POINT{far, -far}, POINT{far, far}, POINT{-far, far}});
    frmFreeTransformation editor;
    editor.inPropertyVector(object);
    const auto b = editor.PreviewBounds();
    EXPECT_EQ(b.xMin, -far);
    EXPECT_EQ(b.xMax, far);
    // The range is 50,000,000 pixels each way plus the 1024 margin; far / 10 - far / 20 is the
    // same 50,000,000.
    EXPECT_EQ(editor.hscCanvas->minimum(), -far / 20 - 1024);
    EXPECT_EQ(editor.hscCanvas->maximum(), far / 10 - far / 20 + 1024);
    RunModal(editor, [&] {
        editor.cboScale->setCurrentIndex(4);
        const auto screen = editor.ScreenOf(editor.Corner(3));
        // The expected side is widened to std::int64_t before multiplying, so it does not wrap
        // either.
        EXPECT_EQ(screen[0], editor.CanvasLeft() + std::int64_t(far) * 5 / 20);
        EXPECT_EQ(screen[1], editor.CanvasTop() + std::int64_t(far) * 5 / 20);
        // Scrolled to its end, the far corner comes into view.
        editor.hscCanvas->setValue(editor.hscCanvas->maximum());
        EXPECT_LT(editor.ScreenOf(editor.Corner(3))[0], editor.picCanvas->width());
    });
}

// A preview that could not be written shows no movie, not the one an earlier preview left.
TEST_F(FreeTransTest, AnUnwrittenPreviewShowsNoEarlierMovie) {
    {
        // The first editor writes a preview file for the rectangle into the test's folder.
        clsPropertyVector object = rectangle(100, 50);
        frmFreeTransformation editor;
        editor.inPropertyVector(object);
        EXPECT_TRUE(editor.HasPreview());
    }
    ASSERT_TRUE(QFile::exists(SymbolPreviewFile(previews.path())));
    // An object given only a size has nothing to preview, and opening it removes the file the
    // first editor left.
    clsPropertyVector empty;
    empty.Width(100);
    empty.height(50);
    frmFreeTransformation editor;
    editor.inPropertyVector(empty);
    EXPECT_FALSE(editor.HasPreview());
    EXPECT_FALSE(QFile::exists(SymbolPreviewFile(previews.path())));
    RunModal(editor, [&] {
        // Only the box's outline and the corners: the canvas's background inside the box.
        const auto inside = editor.ScreenOf(POINT{1000, 500});
        EXPECT_EQ(editor.picCanvas->Point(int(inside[0]), int(inside[1])), 0xE0E0E0);
        editor.cmdOK->click();
    });
    // OK still writes the full-box corners, so corner 3 reaches (2000, 1000).
    EXPECT_EQ(empty.FreeTransPoint(2), (POINT{2000, 1000}));
}
