/*
 * Tests clsPropertyButton's cells, where each of the down and over transforms is written as a
 * single "False" or as "True" followed by two offset cells and eight colour cells. The tests then
 * read shorter rows under older file versions set by FileVersionScope, and check which cells fail
 * to convert. They also cover what a symbol Copy shares or drops, and how size and indexes follow
 * the state symbols. Last comes the automatic hit rectangle, for which PropertyFactory::ScopedKind
 * swaps in RecordingVector as the vector kind to capture the rectangle the button asks for.
 */
#include "core/TwipsField.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Setting eType is what makes the symbol create the property object of that kind.
std::shared_ptr<clsSymbolData> symbolOf(std::int32_t type) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    return s;
}

// A bitmap symbol of the given pixel size, used as a button state whose size the button reports.
std::shared_ptr<clsSymbolData> bitmapOf(std::int32_t w, std::int32_t h) {
    auto s = symbolOf(SymbolType::Bitmap);
    auto& bmp = dynamic_cast<clsPropertyBmp&>(*s->PropertyData());
    bmp.Width(w);
    bmp.height(h);
    return s;
}

clsPropertyButton& buttonOf(const std::shared_ptr<clsSymbolData>& symbol) {
    return dynamic_cast<clsPropertyButton&>(*symbol->PropertyData());
}

// A vector kind that records the rectangle it is asked to draw.
class RecordingVector : public PropertyObject {
public:
    QString TypeText() const override { return SymbolType::TypeTextOf(SymbolType::Vector); }
    void CopyTo(PropertyObject&) const override {}
    void Load(clsCSV&) override {}
    void Save(clsCSV&) override {}
    // Reporting size lets the button measure a vector up state in pixels.
    std::optional<QSize> PixelSize() const override { return size; }
    void MakeRectShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
        // Stores the rectangle as x, y, width, height in the order they arrive.
        rect = {x, y, w, h};
    }

    QSize size;
    // Starts at -1 so that a rectangle that was never drawn shows in the comparison.
    std::array<std::int32_t, 4> rect{-1, -1, -1, -1};
};

} // namespace

TEST(clsPropertyButton, CellsWriteOnlyTheTransformsInUse) {
    clsPropertyButton b;
    EXPECT_EQ(b.eType(), 11);
    EXPECT_EQ(b.TypeText(), QStringLiteral("ﾎﾞﾀﾝ"));
    // A name holding a comma and quotes must stay one cell and come back unchanged.
    b.ButtonName(QStringLiteral("OK, \"go\""));
    b.blAutoHitTest(true);
    b.bl9Scale(true);
    b.ScaleGrid({100, 200, 300, 400});
    // Only the over transform moves, so down is the single "False" and over is
    // "True",3,-2,100,100,100,100,0,0,0,0, giving 19 cells with the last at index 18.
    b.matrixOver()->TranslatePos({3, -2});

    const SavedCells saved = savedCells(b);
    EXPECT_EQ(saved.cells,
              cells({"OK, \"go\"", "True", "True", "100", "300", "200", "400", "False", "True", "3",
                     "-2", "100", "100", "100", "100", "0", "0", "0", "0"}));
    EXPECT_EQ(saved.lastColumn, 18);

    // A colour transform alone is in use too, and the cells read back to the same row.
    b.matrixDown()->inEditColor->AddG(-7);
    const SavedCells both = savedCells(b);
    EXPECT_EQ(both.cells.mid(7, 11),
              cells({"True", "0", "0", "100", "100", "100", "100", "0", "-7", "0", "0"}));
    clsPropertyButton loaded;
    // Loading reads up to the same last column that saving wrote, here 29 cells ending at index
    // 28.
    EXPECT_EQ(loadCells(loaded, both.cells), both.lastColumn);
    EXPECT_EQ(loaded.ButtonName(), b.ButtonName());
    EXPECT_TRUE(loaded.blAutoHitTest());
    EXPECT_TRUE(loaded.bl9Scale());
    EXPECT_EQ(loaded.ScaleGrid(), (ScaleGridRect{100, 200, 300, 400}));
    EXPECT_EQ(loaded.matrixOver()->TranslatePos(), (POINT{3, -2}));
    EXPECT_EQ(loaded.matrixDown()->inEditColor->AddG(), -7);
    EXPECT_EQ(savedCells(loaded).cells, both.cells);
}

// What a row gives by its length and the file version: fields not read keep their values.
TEST(clsPropertyButton, OlderRowsAndVersionsReadLess) {
    // In this full row the down transform is in use with offset 5,6 and red multiplier 50, and the
    // over transform is "False".
    const QStringList full = cells({"b", "True", "True", "1", "3", "2", "4", "True", "5", "6", "50",
                                    "100", "100", "100", "0", "0", "0", "0", "False"});
    struct Case {
        const char* name;
        std::int32_t version;
        QStringList row;
        bool scale;
        ScaleGridRect grid;
        POINT down;
        std::int32_t downMultR;
        POINT over;
        std::int32_t lastColumn;
    };
    // Both transforms start at offset 9,9, so a value of 9,9 after loading means that part of the
    // row was not read.
    const POINT kept{9, 9};
    // 0x60401 and 0x50C00 read all 19 cells, up to column 18. 0x50BFF stops after the grid at
    // column 6, leaving both offsets at 9,9 and the multiplier at 100. A two-cell row reads only
    // the name and the auto hit flag, leaving the grid flag false.
    const Case cases[] = {
        {"current", 0x60401, full, true, {1, 2, 3, 4}, {5, 6}, 50, {0, 0}, 18},
        {"0.5.12", 0x50C00, full, true, {1, 2, 3, 4}, {5, 6}, 50, {0, 0}, 18},
        {"before 0.5.12", 0x50BFF, full, true, {1, 2, 3, 4}, kept, 100, kept, 6},
        {"before the grid", 0x40000, full.mid(0, 2), false, {}, kept, 100, kept, 2},
        {"grid but no transforms", 0x50B00, full.mid(0, 7), true, {1, 2, 3, 4}, kept, 100, kept, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version holds only while this scope lives, so each case reads under its own version.
        FileVersionScope version(c.version);
        clsPropertyButton b;
        b.matrixDown()->TranslatePos(kept);
        b.matrixOver()->TranslatePos(kept);
        EXPECT_EQ(loadCells(b, c.row), c.lastColumn);
        EXPECT_EQ(b.bl9Scale(), c.scale);
        EXPECT_EQ(b.ScaleGrid(), c.grid);
        EXPECT_EQ(b.matrixDown()->TranslatePos(), c.down);
        EXPECT_EQ(b.matrixDown()->inEditColor->MultR(), c.downMultR);
        // "False" resets a transform to offset 0 and the identity colour.
        EXPECT_EQ(b.matrixOver()->TranslatePos(), c.over);
        // The over colour is default in every case: current versions read "False", which resets
        // it, and older ones never touch it.
        EXPECT_TRUE(b.matrixOver()->inEditColor->CkDefault());
    }
}

TEST(clsPropertyButton, CellsThatDoNotConvertFail) {
    const struct {
        QStringList row;
        std::int32_t error;
    } cases[] = {
        {cells({"b", "maybe"}), 13},
        {cells({"b", "False", "True", "1", "x", "2", "4"}), 13},
        {cells({"b", "False", "True", "1", "3", "2", "4", "True", "x"}), 13},
        {cells({"b", "False", "True", "1", "3", "2", "4", "False", "no"}), 13},
        {cells({"b", "False", "True", "1", "3", "2", "4", "False", "0"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(u',').toStdString());
        EXPECT_EQ(loadError<clsPropertyButton>(c.row), c.error);
    }
}

// The copy holds the same four state symbols but new down and over transforms with equal values.
// The up transform, UpID and the automatic hit symbol stay at their defaults, yet both objects
// still write identical cells.
TEST(clsPropertyButton, CopyKeepsEveryStoredSettingAndSharesTheStates) {
    const auto up = bitmapOf(10, 20);
    const auto down = bitmapOf(1, 1);
    const auto over = bitmapOf(2, 2);
    const auto hit = bitmapOf(3, 3);
    const auto source = symbolOf(SymbolType::Button);
    clsPropertyButton& b = buttonOf(source);
    b.ButtonName(QStringLiteral("go"));
    b.UpSymbol(up);
    b.DownSymbol(down);
    b.OverSymbol(over);
    b.HitTestSymbol(hit);
    b.blAutoHitTest(true);
    b.bl9Scale(true);
    b.ScaleGrid({1, 2, 3, 4});
    b.matrixDown()->TranslatePos({4, 5});
    b.matrixOver()->inEditColor->MultA(50);
    b.matrixUP()->TranslatePos({7, 7});
    b.UpID(12);
    // Builds an automatic hit symbol on the source so the check below shows it is not carried into
    // the copy.
    b.SetNewHitRect();

    const auto copySymbol = source->Copy();
    clsPropertyButton& c = buttonOf(copySymbol);
    EXPECT_EQ(c.ButtonName(), QStringLiteral("go"));
    EXPECT_EQ(c.UpSymbol(), up);
    EXPECT_EQ(c.DownSymbol(), down);
    EXPECT_EQ(c.OverSymbol(), over);
    EXPECT_EQ(c.HitTestSymbol(), hit);
    EXPECT_TRUE(c.blAutoHitTest());
    EXPECT_TRUE(c.bl9Scale());
    EXPECT_EQ(c.ScaleGrid(), (ScaleGridRect{1, 2, 3, 4}));
    EXPECT_NE(c.matrixDown(), b.matrixDown());
    EXPECT_NE(c.matrixOver()->inEditColor, b.matrixOver()->inEditColor);
    EXPECT_EQ(c.matrixDown()->TranslatePos(), (POINT{4, 5}));
    EXPECT_EQ(c.matrixOver()->inEditColor->MultA(), 50);
    // What belongs to one movie, and the up transform, are not copied.
    EXPECT_EQ(c.matrixUP()->TranslatePos(), POINT{});
    EXPECT_EQ(c.UpID(), 0);
    EXPECT_FALSE(c.AutoHitTestSymbol());
    EXPECT_EQ(savedCells(c).cells, savedCells(b).cells);
}

// Width and height come from the up state's pixel size. Each index is taken from its state
// symbol's Index, or 0 when that state is empty.
TEST(clsPropertyButton, SizeAndIndexesComeFromTheStates) {
    clsPropertyButton b;
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_EQ(b.UpIndex(), 0);

    const auto up = bitmapOf(100, 40);
    up->Index(3);
    b.UpSymbol(up);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.height(), 40);
    EXPECT_EQ(b.UpIndex(), 3);
    EXPECT_EQ(b.DownIndex(), 0);
    EXPECT_EQ(b.OverIndex(), 0);
    EXPECT_EQ(b.HitTestIndex(), 0);
    const auto hit = bitmapOf(1, 1);
    hit->Index(5);
    b.HitTestSymbol(hit);
    EXPECT_EQ(b.HitTestIndex(), 5);

    // A kind without a size gives 0; a ring of buttons through their up states ends.
    b.UpSymbol(symbolOf(SymbolType::Sound));
    // A sound has no pixel size, so the width falls back to 0.
    EXPECT_EQ(b.Width(), 0);
    const auto first = symbolOf(SymbolType::Button);
    const auto second = symbolOf(SymbolType::Button);
    // first and second now point to each other through their up states, and PixelSize must stop at
    // the loop and return 0,0.
    buttonOf(first).UpSymbol(second);
    buttonOf(second).UpSymbol(first);
    EXPECT_EQ(buttonOf(first).PixelSize(), QSize(0, 0));
    buttonOf(second).UpSymbol(up);
    // Once second's up state is the 100x40 bitmap, first takes that size through two levels of
    // buttons.
    EXPECT_EQ(buttonOf(first).PixelSize(), QSize(100, 40));
    // Clearing this up state breaks the shared_ptr loop between the two buttons, so both symbols
    // are freed when the test ends.
    buttonOf(first).UpSymbol(nullptr);
}

TEST(clsPropertyButton, SetNewHitRectCoversTheUpSymbolInTwips) {
    // For as long as vectorKind lives, creating a vector symbol yields a RecordingVector,
    // including the button's automatic hit symbol.
    PropertyFactory::ScopedKind vectorKind(SymbolType::Vector,
                                           [] { return std::make_shared<RecordingVector>(); });
    const auto vector = symbolOf(SymbolType::Vector);
    dynamic_cast<RecordingVector&>(*vector->PropertyData()).size = QSize(100, 40);
    const auto sprite = symbolOf(SymbolType::Sprite);
    auto& s = dynamic_cast<clsPropertySprite&>(*sprite->PropertyData());
    s.Width(100);
    s.height(40);
    s.BasePoint({50, 20});
    // Base points of files written before the sprite dialog limited them.
    const auto far = symbolOf(SymbolType::Sprite);
    auto& f = dynamic_cast<clsPropertySprite&>(*far->PropertyData());
    f.Width(100);
    f.height(40);
    f.BasePoint({-99999999, 99999999});

    const struct {
        const char* name;
        std::shared_ptr<clsSymbolData> up;
        std::array<std::int32_t, 4> rect;
    } cases[] = {
        {"vector", vector, {0, 0, 2000, 800}},
        {"sprite around its base point", sprite, {-1000, -400, 2000, 800}},
        {"bitmap", bitmapOf(7, 3), {0, 0, 140, 60}},
        {"sprite at a base point past a movie's coordinates",
         far,
         {TwipsField::Max - 2000, TwipsField::Min, 2000, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsPropertyButton b;
        b.UpSymbol(c.up);
        b.SetNewHitRect();
        const auto first = b.AutoHitTestSymbol();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->eType(), SymbolType::Vector);
        EXPECT_EQ(dynamic_cast<const RecordingVector&>(*first->PropertyData()).rect, c.rect);
        // Calling again builds a new hit symbol rather than reusing the first one.
        b.SetNewHitRect();
        EXPECT_NE(b.AutoHitTestSymbol(), first);
    }
}

TEST(clsPropertyButton, MatrixCopiesAreIndependent) {
    clsButtonMatrix m;
    m.TranslatePos({-3, 8});
    m.inEditColor->MultB(20);
    // Copy gives the colour a new object with the same values.
    const auto copy = m.Copy();
    EXPECT_EQ(copy->TranslatePosX(), -3);
    EXPECT_EQ(copy->TranslatePosY(), 8);
    EXPECT_EQ(copy->inEditColor->MultB(), 20);
    EXPECT_NE(copy->inEditColor, m.inEditColor);

    auto target = std::make_shared<clsButtonMatrix>();
    const auto color = target->inEditColor;
    // CopyTo writes into the target's existing colour object instead of replacing it, so pointers
    // to that object see the new multiplier 20.
    m.CopyTo(target);
    EXPECT_EQ(target->inEditColor, color);
    EXPECT_EQ(color->MultB(), 20);
}
