#include "tests/support/PeakHeap.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/clsSubClass.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace previewmovies;
using namespace symboldialogs;

namespace {

const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);

class NineSliceTest : public ::testing::Test, protected WithApplication {
protected:
    // An editor for a symbol of `w` x `h` pixels over a movie of red and blue halves, shown and
    // past its loading. SetRect takes Xmin, Xmax, Ymin, Ymax.
    frm9ScaleEdit& open(int w, int h, ScaleGridRect r = {}, int baseX = 0, int baseY = 0) {
        WriteHalves(movie, w, h);
        editor = std::make_unique<frm9ScaleEdit>();
        editor->CanvasWidth(w);
        editor->CanvasHeight(h);
        editor->SetRect(r.Xmin, r.Xmax, r.Ymin, r.Ymax, baseX, baseY);
        editor->LoadSwf(movie);
        editor->show();
        QApplication::processEvents();
        EXPECT_FALSE(editor->Canvas().blLoading()) << "activated";
        return *editor;
    }
    void zoom(int z) { editor->cboScale->setCurrentIndex(z - 1); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(editor->picCanvas, b, {}, p);
    }
    void move(QPoint p) { QTest::mouseMove(editor->picCanvas, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(editor->picCanvas, b, {}, p);
    }
    Qt::CursorShape pointer() const { return editor->picCanvas->cursor().shape(); }
    clsNumTextBox* numberBoxOf(const QLineEdit* box) const {
        for (clsNumTextBox* n : editor->findChildren<clsNumTextBox*>())
            if (n->TextObject() == box)
                return n;
        return nullptr;
    }
    QStringList boxes() const {
        return {editor->txtXMin->text(), editor->txtXMax->text(), editor->txtYMin->text(),
                editor->txtYMax->text()};
    }
    // Turns the wheel by `delta` with the pointer over the middle of `over`.
    void wheel(QWidget* over, int delta) {
        const QPoint g = over->mapToGlobal(over->rect().center());
        const std::intptr_t wParam = std::intptr_t(std::uint16_t(std::int16_t(delta))) << 16;
        const std::intptr_t lParam =
            std::intptr_t(std::uint16_t(g.x())) | std::intptr_t(std::uint16_t(g.y())) << 16;
        modSubClass::SendMessage(editor.get(), modSubClass::WM_MOUSEWHEEL, wParam, lParam);
    }

    ScriptedPrompt prompt;
    TempDir dir;
    QString movie = dir.file(QStringLiteral("SyblPrev.swf"));
    std::unique_ptr<frm9ScaleEdit> editor;
};

} // namespace

// The default rectangle: guides at a quarter and three quarters of each side, taken only when
// Xmax and Ymax are both 0; any other rectangle stays as given.
TEST_F(NineSliceTest, SetRectTakesTheDefaultOnlyForAnUnsetRectangle) {
    struct Case {
        const char* name;
        int w, h;
        ScaleGridRect given, expected; // Xmin, Ymin, Xmax, Ymax
    };
    const Case cases[] = {
        {"unset, 101 x 40", 101, 40, {0, 0, 0, 0}, {505, 200, 1515, 600}},
        {"unset, 3 x 3", 3, 3, {7, 9, 0, 0}, {15, 15, 45, 45}},
        {"Xmax 0, Ymax 15", 101, 40, {3, 4, 0, 15}, {3, 4, 0, 15}},
        {"outside the symbol", 50, 50, {-100, 20, 5000, 3000}, {-100, 20, 5000, 3000}},
    };
    for (const Case& c : cases) {
        frm9ScaleEdit e;
        e.CanvasWidth(c.w);
        e.CanvasHeight(c.h);
        e.SetRect(c.given.Xmin, c.given.Xmax, c.given.Ymin, c.given.Ymax, 0, 0);
        EXPECT_EQ(e.Rect9(), c.expected) << c.name;
    }
    // "デフォルト値" at any time, the boxes following.
    open(101, 40, {10, 10, 30, 30});
    editor->cmdDefault->click();
    EXPECT_EQ(editor->Rect9(), (ScaleGridRect{505, 200, 1515, 600}));
    EXPECT_EQ(boxes(), (QStringList{"25.25", "75.75", "10", "30"}));
}

// The boxes show pixels from the base point; each takes its range when it gets the focus, and
// a typed value becomes its guide (halves of a twip to even).
TEST_F(NineSliceTest, NumberBoxesWorkInPixelsFromTheBasePoint) {
    open(200, 100, {600, 400, 1800, 1200}, 400, 200);
    EXPECT_EQ(boxes(), (QStringList{"10", "70", "10", "50"}));
    struct Range {
        QLineEdit* box;
        double min, max;
    };
    const Range ranges[] = {
        {editor->txtXMin, -20, 69},
        {editor->txtXMax, 11, 180},
        {editor->txtYMin, -10, 49},
        {editor->txtYMax, 11, 90},
    };
    for (const Range& r : ranges) {
        r.box->setFocus();
        QApplication::processEvents();
        const clsNumTextBox* number = numberBoxOf(r.box);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->Min(), r.min) << r.box->objectName().toStdString();
        EXPECT_EQ(number->Max(), r.max);
    }
    struct Typed {
        QString text;
        std::int32_t Xmin;
    };
    const Typed typed[] = {{"10", 600}, {"-3", 340}, {"12.5", 650}, {"0.025", 400}, {"0.075", 402}};
    for (const Typed& t : typed) {
        TypeInto(editor->txtXMin, t.text);
        editor->txtYMax->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(editor->rct9Xmin(), t.Xmin) << t.text.toStdString();
    }
    // Beyond the range: refused by the box, the guide unchanged.
    TypeInto(editor->txtXMin, QStringLiteral("75"));
    editor->txtYMax->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("[-20～69]")));
    EXPECT_EQ(editor->rct9Xmin(), 402);
}

// A press grabs a guide closer than 60 / zoom twips: 3 canvas pixels at every zoom.
TEST_F(NineSliceTest, GrabDistanceFollowsTheZoom) {
    open(100, 80, {600, 400, 1800, 1200});
    struct Case {
        int zoom;
        int nearX, farX; // canvas pixels; Xmin at 600 twips
    };
    const Case cases[] = {{1, 32, 33}, {2, 62, 63}, {3, 92, 93}, {4, 122, 123}, {5, 152, 153}};
    for (const Case& c : cases) {
        zoom(c.zoom);
        ASSERT_EQ(editor->Zoom(), c.zoom);
        press(QPoint(c.nearX, 40 * c.zoom));
        EXPECT_EQ(editor->DragFlags(), 1) << "zoom " << c.zoom;
        release(QPoint(c.nearX, 40 * c.zoom));
        press(QPoint(c.farX, 40 * c.zoom));
        EXPECT_EQ(editor->DragFlags(), 0) << "zoom " << c.zoom;
        EXPECT_EQ(editor->picCanvas->Tag, QStringLiteral("Drag")) << "panning";
        release(QPoint(c.farX, 40 * c.zoom));
        EXPECT_EQ(editor->picCanvas->Tag, QString());
    }
}

// Which guides a press takes and the pointer it shows, the minimum guide of an axis first.
TEST_F(NineSliceTest, DragFlagsAndPointersInTheirOrder) {
    open(100, 80, {600, 400, 1800, 1200}); // guides at x 30, 90 and y 20, 60 pixels
    struct Case {
        QPoint at;
        std::int32_t flags;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {{30, 20}, 5, Qt::SizeFDiagCursor},  {{30, 60}, 9, Qt::SizeBDiagCursor},
        {{30, 40}, 1, Qt::SizeHorCursor},    {{90, 20}, 6, Qt::SizeBDiagCursor},
        {{90, 60}, 10, Qt::SizeFDiagCursor}, {{90, 40}, 2, Qt::SizeHorCursor},
        {{60, 20}, 4, Qt::SizeVerCursor},    {{60, 60}, 8, Qt::SizeVerCursor},
        {{60, 40}, 0, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        move(c.at + QPoint(0, 1));
        move(c.at);
        EXPECT_EQ(pointer(), c.shape) << "hover " << c.at.x() << "," << c.at.y();
        press(c.at);
        EXPECT_EQ(editor->DragFlags(), c.flags) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(pointer(), c.shape);
        release(c.at);
        EXPECT_EQ(editor->DragFlags(), 0);
    }
    // Another button: nothing is dragged, the pointer is the default one.
    press(QPoint(30, 20), Qt::RightButton);
    EXPECT_EQ(editor->DragFlags(), 0);
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(editor->picCanvas->Tag, QString());
    release(QPoint(30, 20), Qt::RightButton);
    // Two guides of an axis within reach: the minimum one.
    open(100, 80, {600, 400, 640, 1200});
    press(QPoint(31, 40));
    EXPECT_EQ(editor->DragFlags(), 1);
    release(QPoint(31, 40));
}

// A dragged guide keeps its grab offset, stays inside the symbol and a pixel from its partner.
TEST_F(NineSliceTest, DraggedGuidesAreClampedAPixelApart) {
    open(100, 80, {600, 400, 1800, 1200});
    press(QPoint(31, 40)); // 20 twips right of Xmin
    move(QPoint(61, 40));
    EXPECT_EQ(editor->rct9Xmin(), 1200) << "no jump to the pointer";
    EXPECT_EQ(editor->txtXMin->text(), QStringLiteral("60"));
    move(QPoint(200, 40));
    EXPECT_EQ(editor->rct9Xmin(), 1780) << "stops a pixel left of Xmax";
    release(QPoint(200, 40));
    press(QPoint(50, 60));
    move(QPoint(50, 500));
    EXPECT_EQ(editor->rct9Ymax(), 1600) << "inside the symbol";
    move(QPoint(50, -50));
    EXPECT_EQ(editor->rct9Ymax(), 420) << "a pixel below Ymin";
    release(QPoint(50, -50));
    press(QPoint(50, 20));
    move(QPoint(50, -30));
    EXPECT_EQ(editor->rct9Ymin(), 0);
    release(QPoint(50, -30));
    EXPECT_EQ(editor->Rect9(), (ScaleGridRect{1780, 0, 1800, 420}));
}

// Dragging the empty canvas moves the bars by whole zoomed pixels from the anchor, within their
// limits; the picture follows.
TEST_F(NineSliceTest, PanningStaysWithinTheBarLimits) {
    open(1000, 800);
    zoom(2);
    const QSize canvas = editor->Canvas().CanvasSize();
    const int hMax = 1000 - canvas.width() / 2;
    const int vMax = 800 - canvas.height() / 2;
    EXPECT_EQ(editor->hscCanvas->maximum(), hMax);
    EXPECT_EQ(editor->vscCanvas->maximum(), vMax);
    press(QPoint(100, 100)); // anchor 101
    ASSERT_EQ(editor->DragFlags(), 0);
    struct Step {
        QPoint to;
        int h, v;
    };
    const Step steps[] = {
        {{60, 80}, 20, 10}, {{59, 80}, 21, 10}, {{300, 300}, 0, 0}, {{-2000, -2000}, hMax, vMax}};
    for (const Step& s : steps) {
        move(s.to);
        EXPECT_EQ(editor->hscCanvas->value(), s.h) << s.to.x();
        EXPECT_EQ(editor->vscCanvas->value(), s.v) << s.to.y();
    }
    EXPECT_EQ(At(*editor->picCanvas, 5, 5), blue) << "the right half in view";
    move(QPoint(100, 100));
    EXPECT_EQ(At(*editor->picCanvas, 5, 5), red);
    release(QPoint(100, 100));

    // A symbol smaller than the canvas: nothing to pan.
    open(40, 30);
    EXPECT_EQ(editor->hscCanvas->maximum(), 0);
    press(QPoint(100, 100));
    move(QPoint(10, 10));
    EXPECT_EQ(editor->hscCanvas->value(), 0);
    EXPECT_EQ(editor->vscCanvas->value(), 0);
    release(QPoint(10, 10));
}

// Over the canvas the wheel steps the zoom list by notches (small steps adding up); away from
// the user towards "100%"; elsewhere, or past the list, nothing.
TEST_F(NineSliceTest, TheWheelStepsTheZoomOverTheCanvas) {
    open(100, 80);
    ASSERT_EQ(editor->cboScale->currentIndex(), 0);
    struct Case {
        int delta;
        int index; // after
    };
    const Case cases[] = {{120, 0}, {-120, 1}, {-240, 3}, {-240, 3}, {40, 3},   {40, 3},
                          {40, 2},  {60, 2},   {-100, 2}, {-20, 3},  {-120, 4}, {1200, 4}};
    for (const Case& c : cases) {
        wheel(editor->picCanvas, c.delta);
        EXPECT_EQ(editor->cboScale->currentIndex(), c.index) << c.delta;
        EXPECT_EQ(editor->Zoom(), c.index + 1);
    }
    wheel(editor->txtXMin, 120);
    wheel(editor->cboScale, 120);
    EXPECT_EQ(editor->cboScale->currentIndex(), 4);
}

// The guides are inverted lines over the picture at their zoomed places, scrolled.
TEST_F(NineSliceTest, GuidesInvertThePictureUnderThemAtZoomOneAndThree) {
    // Red below x 200 pixels, blue from there; guides at x 150 and 230, y 60 and 240 pixels.
    open(400, 300, {3000, 1200, 4600, 4800});
    struct Pixel {
        QPoint at;
        QRgb colour;
    };
    struct Case {
        int zoom, h, v;
        std::vector<Pixel> pixels;
    };
    const std::vector<Case> cases = {
        {1,
         50,
         20,
         {{{100, 100}, Inverted(red)},
          {{101, 100}, red},
          {{180, 100}, Inverted(blue)},
          {{179, 100}, blue},
          {{120, 40}, Inverted(red)},
          {{160, 220}, Inverted(blue)},
          {{100, 40}, red}}},
        {3,
         140,
         50,
         {{{30, 100}, Inverted(red)},
          {{31, 100}, red},
          {{270, 100}, Inverted(blue)},
          {{271, 100}, blue},
          {{100, 30}, Inverted(red)},
          {{200, 30}, Inverted(blue)},
          {{30, 30}, red}}},
    };
    for (const Case& c : cases) {
        zoom(c.zoom);
        editor->hscCanvas->setValue(c.h);
        editor->vscCanvas->setValue(c.v);
        ASSERT_EQ(editor->hscCanvas->value(), c.h);
        ASSERT_EQ(editor->vscCanvas->value(), c.v);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(At(*editor->picCanvas, p.at.x(), p.at.y()), p.colour)
                << "zoom " << c.zoom << " at " << p.at.x() << "," << p.at.y();
    }
}

// Only the shown part of a large symbol is drawn, at any zoom.
TEST_F(NineSliceTest, ALargeSymbolAtFiveHundredPercentCostsOnlyTheCanvas) {
    open(9999, 9999);
    PeakHeap heap;
    zoom(5);
    EXPECT_EQ(At(*editor->picCanvas, 5, 5), red);
    editor->hscCanvas->setValue(editor->hscCanvas->maximum());
    EXPECT_EQ(At(*editor->picCanvas, 5, 5), blue);
    if (PeakHeap::Counted()) {
        EXPECT_LT(heap.Rise(), 64 << 20);
    }
}

// OK keeps blCancel false with the edited rectangle; Cancel and the close box set it.
TEST_F(NineSliceTest, LeavingTheEditor) {
    for (Leave how : {Leave::OK, Leave::Cancel, Leave::CloseBox}) {
        WriteHalves(movie, 100, 80);
        frm9ScaleEdit e;
        e.CanvasWidth(100);
        e.CanvasHeight(80);
        e.SetRect(0, 0, 0, 0, 0, 0);
        e.LoadSwf(movie);
        RunModal(e, [&] {
            e.cmdDefault->click();
            TypeInto(e.txtXMin, QStringLiteral("7"));
            LeaveBy(e, how, e.cmdOK, e.cmdCancel);
        });
        EXPECT_EQ(e.blCancel(), how != Leave::OK);
        if (how == Leave::OK) {
            EXPECT_EQ(e.rct9Xmin(), 140) << "the focused box is taken first";
        }
    }
}

// Without a movie the canvas stays empty and the guides can still be edited.
TEST_F(NineSliceTest, AMissingMovieLeavesTheCanvasEmpty) {
    editor = std::make_unique<frm9ScaleEdit>();
    editor->CanvasWidth(100);
    editor->CanvasHeight(80);
    editor->SetRect(0, 0, 0, 0, 0, 0);
    editor->LoadSwf(dir.file(QStringLiteral("none.swf")));
    editor->show();
    QApplication::processEvents();
    EXPECT_FALSE(editor->Canvas().HasMovie());
    EXPECT_EQ(editor->cboScale->currentIndex(), -1);
    EXPECT_EQ(At(*editor->picCanvas, 5, 5), qRgb(224, 224, 224));
    press(QPoint(25, 40)); // Xmin at 500 twips
    move(QPoint(35, 40));
    release(QPoint(35, 40));
    EXPECT_EQ(editor->rct9Xmin(), 700);
}
