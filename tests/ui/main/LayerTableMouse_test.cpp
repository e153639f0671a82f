// The layer table's double click and its scrolling while rows are selected by dragging.
#include "tests/ui/main/LayerTables.h"

#include <gtest/gtest.h>

using namespace layer_tables;

namespace {

TEST(LayerTableMouse, DoubleClickOpensThePropertiesOfTheEditedLayer) {
    LayerTable t("A B bg", true);
    t.doubleClick(50, rowY(2));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(t.services.properties, 1);
    // Not for the background layer.
    t.doubleClick(50, rowY(3));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(3));
    EXPECT_EQ(t.services.properties, 1);
    // Not over an armed visibility box: both releases toggle it, one step each.
    t.editor.SelectLayers(1, 0, 1);
    t.doubleClick(LayerTable::X + 5, rowY(1));
    EXPECT_EQ(t.services.properties, 1);
    EXPECT_TRUE(t.layer(1)->Visible(true));
    EXPECT_EQ(t.services.undo.size(), 2u);
}

TEST(LayerTableMouse, MovingPastTheLastRowScrollsOneRowPerMove) {
    LayerTable t("A B C D E F G H", false, 26 + 18 * 3);
    t.press(50, rowY(2));
    t.move(50, rowY(3)); // the first move after the press is ignored
    t.move(50, rowY(3));
    EXPECT_EQ(t.vsc.value(), 2);
    EXPECT_EQ(t.edit->nSelLayerEnd, 4);
    t.move(50, rowY(3));
    EXPECT_EQ(t.vsc.value(), 3);
    EXPECT_EQ(t.edit->nSelLayerEnd, 5);
    t.release(50, rowY(3));
    EXPECT_EQ(t.selection(), (std::vector<int>{2, 5}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    // Above the rows it scrolls back.
    t.editor.SelectLayers(5, 0, 1);
    t.press(50, rowY(1));
    t.move(50, 5);
    t.move(50, 5);
    EXPECT_EQ(t.vsc.value(), 2);
    t.release(50, 5);
}

} // namespace
