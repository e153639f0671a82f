/*
 * Checks that three widget wrappers, each bound to a PictureBox through its own setter, turn
 * positions and sizes given in twips into pixel geometry of that box and read them back from it,
 * at 15 twips per pixel here. While unbound, they ignore writes and read zero. A second test
 * checks that resizing a bound button redraws its picture at the new size.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsSplitter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Bound : ::testing::Test, WithApplication {};

} // namespace

// Each widget object places the control it is bound to in twips of its container.
TEST_F(Bound, PlaceAndSizeAreTwipsOfTheBoundControl) {
    // Each case binds its own object to the given box, or unbinds it with null, and returns the
    // object through the shared ControlBinding interface.
    struct Case {
        const char* name;
        std::function<ControlBinding&(PictureBox*)> bind;
    };
    clsCmdPictureBox button;
    clsFlexGrid grid;
    clsSplitter splitter;
    const Case cases[] = {
        {"button",
         [&](PictureBox* box) -> ControlBinding& {
             button.PictureBox(box);
             return button;
         }},
        {"grid",
         [&](PictureBox* box) -> ControlBinding& {
             grid.PictureBox(box);
             return grid;
         }},
        {"splitter",
         [&](PictureBox* box) -> ControlBinding& {
             splitter.objImage(box);
             return splitter;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlBinding& none = c.bind(nullptr);
        none.Left(300);
        EXPECT_EQ(none.Left(), 0);
        EXPECT_EQ(none.Width(), 0);

        QWidget form;
        auto* box = new PictureBox(&form);
        ControlBinding& b = c.bind(box);
        b.Left(150);
        b.Top(300);
        b.Width(1500);
        b.height(457); // 30.47 pixels: whole pixels, halves to even
        EXPECT_EQ(box->geometry(), QRect(10, 20, 100, 30));
        EXPECT_EQ(b.Left(), 150);
        EXPECT_EQ(b.Top(), 300);
        EXPECT_EQ(b.Width(), 1500);
        // Reads back 30 pixels times 15, not the 457 written.
        EXPECT_EQ(b.height(), 450);
        // Unbinds before the form, and the box it owns, is destroyed at the end of the iteration.
        c.bind(nullptr);
    }
}

TEST_F(Bound, ResizingAButtonRedrawsIt) {
    QWidget form;
    auto* box = new PictureBox(&form);
    box->resize(40, 20);
    clsCmdPictureBox button;
    button.PictureBox(box);
    button.Width(1200);
    button.height(450);
    // 1200 and 450 twips give 80 by 30 pixels, replacing the 40 by 20 set before.
    EXPECT_EQ(box->Image().size(), QSize(80, 30));
    // The border is drawn at the new edges.
    EXPECT_EQ(box->Point(79, 29), box->Point(0, 0));
    // The middle pixel differs from the corner, so only the edges carry the border colour.
    EXPECT_NE(box->Point(40, 15), box->Point(0, 0));
}
