/*
 * Tests clsPropertyKoma's two cells, a name and a display count, and SetSize, which takes the
 * largest width and the largest height separately among the frames that have a size. A symbol Copy
 * must keep the stored values and get a new frame collection holding the same frame symbols.
 * picture builds frames of several kinds with a given size.
 */
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Sets the size on whichever property class the kind produces, and gives a button a bitmap of that
// size as its up state. Any other kind, such as the sound kind 5, is left without a size.
std::shared_ptr<clsSymbolData> picture(std::int32_t eType, std::int32_t w, std::int32_t h) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(eType);
    if (auto* bmp = dynamic_cast<clsPropertyBmp*>(symbol->PropertyData().get())) {
        bmp->Width(w);
        bmp->height(h);
    } else if (auto* emp = dynamic_cast<clsPropertyMovieEmp*>(symbol->PropertyData().get())) {
        emp->Width(w);
        emp->height(h);
    } else if (auto* sprite = dynamic_cast<clsPropertySprite*>(symbol->PropertyData().get())) {
        sprite->Width(w);
        sprite->height(h);
    } else if (auto* button = dynamic_cast<clsPropertyButton*>(symbol->PropertyData().get())) {
        button->UpSymbol(picture(3, w, h));
    }
    return symbol;
}

} // namespace

TEST(clsPropertyKoma, CellsRoundTrip) {
    clsPropertyKoma k;
    EXPECT_EQ(k.eType(), 12);
    EXPECT_EQ(k.TypeText(), QStringLiteral("ｺﾏ動画"));
    EXPECT_EQ(savedCells(k).cells, cells({"", "1"}));

    clsPropertyKoma loaded;
    // A name holding a comma and quotes loads as one cell, and the count is the last column, index
    // 1.
    EXPECT_EQ(loadCells(loaded, cells({"走る, \"猫\"", "3"})), 1);
    EXPECT_EQ(loaded.KomaName(), QString::fromUtf8("走る, \"猫\""));
    EXPECT_EQ(loaded.DispCount(), 3);
    const SavedCells saved = savedCells(loaded);
    EXPECT_EQ(saved.cells, cells({"走る, \"猫\"", "3"}));
    EXPECT_EQ(saved.lastColumn, 1);
    // A count that is not a number raises 13.
    EXPECT_EQ(loadError<clsPropertyKoma>(cells({"a", "x"})), 13);
}

TEST(clsPropertyKoma, SetSizeTakesTheLargestOfThePicturesThatHaveASize) {
    clsPropertyKoma k;
    k.Width(7);
    k.height(7);
    k.colKomas()->Add(picture(3, 100, 40));
    k.colKomas()->Add(picture(9, 60, 80));
    k.colKomas()->Add(picture(5, 0, 0)); // a sound has no size
    k.colKomas()->Add(picture(3, 100, 40));
    // The widths and heights are taken separately: 100 comes from the bitmap and 80 from the empty
    // movie, giving 100x80 although no frame has that size. This replaces the preset 7x7.
    k.SetSize();
    EXPECT_EQ(k.Width(), 100);
    EXPECT_EQ(k.height(), 80);
    // A sprite has the size of its box, a button that of its up state.
    k.colKomas()->Add(picture(7, 30, 120));
    k.colKomas()->Add(picture(11, 150, 10));
    // The sprite's 120 height and the button's 150 width, through its up bitmap, now win.
    k.SetSize();
    EXPECT_EQ(k.Width(), 150);
    EXPECT_EQ(k.height(), 120);

    clsPropertyKoma soundOnly;
    soundOnly.colKomas()->Add(picture(5, 0, 0));
    soundOnly.Width(9);
    // With no frame that has a size, both sides become 0, replacing the preset width 9.
    soundOnly.SetSize();
    EXPECT_EQ(soundOnly.Width(), 0);
    EXPECT_EQ(soundOnly.height(), 0);
}

// Duplicating an animation keeps how long each picture is shown and its size.
TEST(clsPropertyKoma, CopyKeepsEveryStoredValueAndCopiesTheCollection) {
    auto a = picture(3, 10, 10);
    auto b = picture(3, 20, 20);
    clsSymbolData source;
    source.eType(12);
    auto& k = dynamic_cast<clsPropertyKoma&>(*source.PropertyData());
    k.KomaName(QStringLiteral("walk"));
    k.DispCount(3);
    k.colKomas()->Add(a);
    k.colKomas()->Add(b);
    k.colKomas()->Add(a);
    // The largest frame, b, makes the size 20x20.
    k.SetSize();

    const auto copySymbol = source.Copy();
    const auto& copy = dynamic_cast<const clsPropertyKoma&>(*copySymbol->PropertyData());
    EXPECT_EQ(copy.KomaName(), QStringLiteral("walk"));
    EXPECT_EQ(copy.DispCount(), 3);
    EXPECT_EQ(copy.Width(), 20);
    EXPECT_EQ(copy.height(), 20);
    // Items are numbered from 1, and the repeated frame a keeps both of its places.
    ASSERT_NE(copy.colKomas(), k.colKomas());
    ASSERT_EQ(copy.colKomas()->Count(), 3);
    EXPECT_EQ(copy.colKomas()->Item(1), a);
    EXPECT_EQ(copy.colKomas()->Item(2), b);
    EXPECT_EQ(copy.colKomas()->Item(3), a);
    // begin and end walk the copy's frames, three in all.
    std::vector<std::shared_ptr<clsSymbolData>> walked(copy.begin(), copy.end());
    EXPECT_EQ(walked.size(), 3U);

    // Removing a frame from the source leaves the copy's own collection at three.
    k.colKomas()->Remove(1);
    EXPECT_EQ(copy.colKomas()->Count(), 3);
}
