/*
 * Checks the movie property's defaults and shows that values such as size and frame rate come from
 * an attached LoadedMovie. It also checks the three-cell row of start frame, sound flag and
 * smoothing flag. Duplicating the symbol shares the attached movie object while the user settings
 * are copied. The attached movie is not part of the row, so a loaded property has none.
 */
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Fixed answers let the test see the property pass each query on to the attached movie. Before any
// movie is attached, the property reports 0 for frame count and movie type.
class FixedMovie : public LoadedMovie {
public:
    std::int32_t MovieType() const override { return 1; }
    std::int32_t Width() const override { return 320; }
    std::int32_t height() const override { return 240; }
    float FrameRate() const override { return 29.97F; }
    std::int32_t CodecID() const override { return 2; }
    std::int32_t FrameCount() const override { return 100; }
};

} // namespace

TEST(clsPropertyMovie, DefaultsAndTheMovieValues) {
    clsPropertyMovie m;
    EXPECT_EQ(m.eType(), 8);
    EXPECT_EQ(m.TypeText(), QStringLiteral("動画"));
    EXPECT_EQ(m.StartFrame(), 1);
    EXPECT_TRUE(m.blSound());
    EXPECT_FALSE(m.blSmoothing());
    EXPECT_EQ(m.FrameCount(), 0);
    EXPECT_EQ(m.MovieType(), 0);

    m.inMovie(std::make_shared<FixedMovie>());
    EXPECT_EQ(m.MovieType(), 1);
    EXPECT_EQ(m.Width(), 320);
    EXPECT_EQ(m.height(), 240);
    EXPECT_EQ(m.FrameRate(), 29.97F);
    EXPECT_EQ(m.CodecID(), 2);
    EXPECT_EQ(m.FrameCount(), 100);
}

TEST(clsPropertyMovie, CellsRoundTrip) {
    clsPropertyMovie m;
    EXPECT_EQ(savedCells(m).cells,
              (QStringList{QStringLiteral("1"), QStringLiteral("True"), QStringLiteral("False")}));
    m.StartFrame(25);
    m.blSound(false);
    m.blSmoothing(true);
    const SavedCells saved = savedCells(m);
    EXPECT_EQ(saved.cells,
              (QStringList{QStringLiteral("25"), QStringLiteral("False"), QStringLiteral("True")}));
    EXPECT_EQ(saved.lastColumn, 2);
    clsPropertyMovie loaded;
    EXPECT_EQ(loadCells(loaded, saved.cells), 2);
    EXPECT_EQ(loaded.StartFrame(), 25);
    EXPECT_FALSE(loaded.blSound());
    EXPECT_TRUE(loaded.blSmoothing());
    EXPECT_FALSE(loaded.inMovie());

    // Each row has exactly one bad cell: an empty start frame, a flag that is not a boolean word,
    // or an empty smoothing flag. Every one gives 13.
    for (const QStringList& bad :
         {QStringList{QString(), QStringLiteral("True"), QStringLiteral("False")},
          QStringList{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("False")},
          QStringList{QStringLiteral("1"), QStringLiteral("True"), QString()}}) {
        EXPECT_EQ(loadError<clsPropertyMovie>(bad), 13) << bad.join(u',').toStdString();
    }
}

// A duplicated movie symbol keeps every setting the user made, smoothing included, and shares
// the loaded movie.
TEST(clsPropertyMovie, DuplicateSharesTheMovieAndKeepsEverySetting) {
    clsSymbolData symbol;
    symbol.eType(8);
    auto& m = dynamic_cast<clsPropertyMovie&>(*symbol.PropertyData());
    const auto movie = std::make_shared<FixedMovie>();
    m.inMovie(movie);
    m.StartFrame(7);
    m.blSound(false);
    m.blSmoothing(true);

    // The copy holds the same LoadedMovie pointer as the source, so both symbols share one movie.
    const auto copy = symbol.Copy();
    const auto& c = dynamic_cast<clsPropertyMovie&>(*copy->PropertyData());
    EXPECT_EQ(c.inMovie().get(), movie.get());
    EXPECT_EQ(c.StartFrame(), 7);
    EXPECT_FALSE(c.blSound());
    EXPECT_TRUE(c.blSmoothing());
}
