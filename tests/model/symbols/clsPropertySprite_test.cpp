/*
 * Checks the sprite property's ten-cell row: name, size, base point, the nine-slice flag and the
 * scale grid. It checks how short rows from before the grid are read, which bad cells raise which
 * error, and what a copy shares. The grid rectangle is built left, top, right, bottom but written
 * left, right, top, bottom. A copy gets its own layers and layer objects, keeps pointing at the
 * same symbol data and has no undo history. The layer collection stays present after being set to
 * null, and it is emptied when the sprite is destroyed.
 */
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The undo history is opaque to the sprite: a stand-in that is held, never used.
std::shared_ptr<clsUndoRedo> someHistory() {
    // The aliasing constructor ties ownership to a separate char, so releasing the pointer never
    // deletes the static byte it points to.
    static char storage;
    return std::shared_ptr<clsUndoRedo>(std::make_shared<char>(),
                                        reinterpret_cast<clsUndoRedo*>(&storage));
}

} // namespace

TEST(clsPropertySprite, CellsWriteTheGridLeftRightTopBottom) {
    clsPropertySprite s;
    EXPECT_EQ(s.eType(), 7);
    EXPECT_EQ(s.TypeText(), QStringLiteral("ｽﾌﾟﾗｲﾄ"));
    s.SpriteName(QStringLiteral("walk, \"cat\""));
    s.Width(100);
    s.height(40);
    s.BasePoint({50, -20});
    s.bl9Scale(true);
    s.ScaleGrid({100, 200, 300, 400});

    const SavedCells saved = savedCells(s);
    // ScaleGrid {100, 200, 300, 400} saves as 100, 300, 200, 400: left and right come before top
    // and bottom.
    EXPECT_EQ(saved.cells, cells({"walk, \"cat\"", "100", "40", "50", "-20", "True", "100", "300",
                                  "200", "400"}));
    EXPECT_EQ(saved.lastColumn, 9);

    clsPropertySprite loaded;
    EXPECT_EQ(loadCells(loaded, saved.cells), 9);
    EXPECT_EQ(loaded.SpriteName(), s.SpriteName());
    EXPECT_EQ(loaded.Width(), 100);
    EXPECT_EQ(loaded.height(), 40);
    EXPECT_EQ(loaded.baseX(), 50);
    EXPECT_EQ(loaded.baseY(), -20);
    EXPECT_TRUE(loaded.bl9Scale());
    EXPECT_EQ(loaded.ScaleGrid(), (ScaleGridRect{100, 200, 300, 400}));
    // PixelSize is built from Width and height, and DisplayName returns the sprite name.
    EXPECT_EQ(loaded.PixelSize(), QSize(100, 40));
    EXPECT_EQ(loaded.DisplayName(), s.SpriteName());
}

TEST(clsPropertySprite, ARowFromBeforeTheGridKeepsTheGridAndSavesAllTenCells) {
    clsPropertySprite fresh;
    // A five-cell row leaves the flag off and the grid empty, yet saving still writes all ten
    // cells.
    loadCells(fresh, cells({"s", "10", "20", "1", "2"}));
    EXPECT_FALSE(fresh.bl9Scale());
    EXPECT_EQ(fresh.ScaleGrid(), ScaleGridRect{});
    EXPECT_EQ(savedCells(fresh).cells,
              cells({"s", "10", "20", "1", "2", "False", "0", "0", "0", "0"}));

    // The flag and the rectangle are not read, so an object keeps what it had.
    clsPropertySprite used;
    used.bl9Scale(true);
    used.ScaleGrid({1, 2, 3, 4});
    // With only six cells the flag and grid are not read, so the earlier values stay. The ten-cell
    // rows in the next test show that both are read when every cell is present.
    loadCells(used, cells({"s", "10", "20", "1", "2", ""}));
    EXPECT_TRUE(used.bl9Scale());
    EXPECT_EQ(used.ScaleGrid(), (ScaleGridRect{1, 2, 3, 4}));
}

TEST(clsPropertySprite, CellsThatDoNotConvertFail) {
    // A grid value beyond 32 bits gives 6 instead of 13. The last case gives 0, so a flag cell of
    // 1 is accepted as a boolean.
    const struct {
        QStringList row;
        std::int32_t error;
    } cases[] = {
        {cells({"s", "", "20", "1", "2"}), 13},
        {cells({"s", "10", "20", "x", "2"}), 13},
        {cells({"s", "10", "20", "1", "2", "yes", "0", "0", "0", "0"}), 13},
        {cells({"s", "10", "20", "1", "2", "True", "0", "", "0", "0"}), 13},
        {cells({"s", "10", "20", "1", "2", "True", "0", "0", "0", "9999999999"}), 6},
        {cells({"s", "10", "20", "1", "2", "1", "0", "0", "0", "0"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(u',').toStdString());
        EXPECT_EQ(loadError<clsPropertySprite>(c.row), c.error);
    }
}

TEST(clsPropertySprite, CopyHasItsOwnLayersAndNoHistory) {
    auto bitmap = std::make_shared<clsSymbolData>();
    bitmap->eType(3);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(bitmap);
    layer->LayerName(QStringLiteral("photo"));
    // This gives the layer one object, so the test can check that the copy holds its own instance
    // of it.
    layer->Add(1, nullptr);

    clsSymbolData source;
    source.eType(7);
    auto& s = dynamic_cast<clsPropertySprite&>(*source.PropertyData());
    s.SpriteName(QStringLiteral("a"));
    s.Width(30);
    s.height(40);
    s.BasePoint({5, 6});
    s.bl9Scale(true);
    s.ScaleGrid({1, 2, 3, 4});
    s.colLayer()->Add(layer);
    // A history on the source shows that the copy starts without one while the source keeps its
    // own.
    s.cUndoRedo(someHistory());

    const auto copySymbol = source.Copy();
    const auto& copy = dynamic_cast<const clsPropertySprite&>(*copySymbol->PropertyData());
    EXPECT_EQ(copy.SpriteName(), QStringLiteral("a"));
    EXPECT_EQ(copy.Width(), 30);
    EXPECT_EQ(copy.height(), 40);
    EXPECT_EQ(copy.BasePoint(), (POINT{5, 6}));
    EXPECT_TRUE(copy.bl9Scale());
    EXPECT_EQ(copy.ScaleGrid(), (ScaleGridRect{1, 2, 3, 4}));
    EXPECT_FALSE(copy.cUndoRedo());
    EXPECT_TRUE(s.cUndoRedo());

    ASSERT_NE(copy.colLayer(), s.colLayer());
    ASSERT_EQ(copy.colLayer()->Count(), 1);
    // Layer items are numbered from 1.
    const auto& copiedLayer = copy.colLayer()->Item(1);
    EXPECT_NE(copiedLayer, layer);
    EXPECT_EQ(copiedLayer->SymbolData(), bitmap);
    EXPECT_EQ(copiedLayer->LayerName(), QStringLiteral("photo"));
    ASSERT_EQ(copiedLayer->ObjectCount(), 1);
    EXPECT_NE(copiedLayer->Object(1), layer->Object(1));
    // Changing the copied object's end frame does not change the source's, so the object was
    // duplicated and not shared.
    copiedLayer->Object(1)->endFrame(9);
    EXPECT_NE(layer->Object(1)->endFrame(), 9);
}

TEST(clsPropertySprite, TheLayerCollectionAlwaysExistsAndIsEmptiedWhenTheSpriteEnds) {
    auto s = std::make_unique<clsPropertySprite>();
    EXPECT_TRUE(s->colLayer());
    EXPECT_FALSE(s->cUndoRedo());
    // Setting null does not leave the sprite without a collection; a collection exists afterwards.
    s->colLayer(nullptr);
    ASSERT_TRUE(s->colLayer());
    const auto layers = std::make_shared<clsPropertySprite::LayerCollection>();
    layers->Add(std::make_shared<clsLayer>());
    s->colLayer(layers);
    EXPECT_EQ(s->colLayer(), layers);
    // Destroying the sprite empties a collection that is still held elsewhere, so any other holder
    // sees it with no layers.
    s.reset();
    EXPECT_EQ(layers->Count(), 0);
}
