// Symbol rows of the kinds with a property object of their own, through the symbol's Save and
// Load: the registered class writes its cells after the common ones and reads them back.
#include "core/clsCSV.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Saving against the folder "C:\project\" writes the file path relative to it, so
// "C:\project\a.png" shows up as ".\a.png" in the second cell of each expected row.
QString rowOf(const clsSymbolData& symbol) {
    clsCSV csv;
    symbol.Save(csv, QStringLiteral("C:\\project\\"));
    return csv.Text();
}

} // namespace

// Each case sets a few fields on the kind's property object and checks the exact row. It then
// loads that row into a fresh symbol and saves it again, so Load must read back exactly the cells
// Save wrote.
TEST(SymbolPropertyRows, EveryKindRoundTripsThroughItsRow) {
    struct Case {
        std::int32_t type;
        std::function<void(PropertyObject&)> set;
        const char* row;
    };
    // Every row starts with ID 7, the relative path, the kind's type text and two empty common
    // cells. The kind's own cells follow; for kind 3 the colour 0x0080FF is written low byte first
    // as 255,128,0, and shading kind 2 is written as "BL".
    const Case cases[] = {
        {3,
         [](PropertyObject& p) {
             auto& b = dynamic_cast<clsPropertyBmp&>(p);
             b.blToumei(true);
             b.ToumeiColor(0x0080FF);
             b.ShadingType(2);
         },
         "7,.\\a.png,画像,,,True,255,128,0,False,BL,1,False,70\r\n"},
        {4,
         [](PropertyObject& p) {
             auto& t = dynamic_cast<clsPropertyText&>(p);
             t.InitialText(QStringLiteral("hi"));
             t.FontName(QStringLiteral("Arial"));
             t.blDynamic(true);
             t.VariableName(QStringLiteral("v"));
         },
         "7,.\\a.png,ﾃｷｽﾄ,,,hi,,Arial,0,0,0,0,0,False,False,0,0,0,0,True,True,False,False,False,"
         "False,False,False,False,v,False,0,0,1,1,True,False,False,1\r\n"},
        {5, [](PropertyObject& p) { dynamic_cast<clsPropertySound&>(p).blWavRead(false); },
         "7,.\\a.png,ｻｳﾝﾄﾞ,,,False\r\n"},
        {7,
         [](PropertyObject& p) {
             auto& s = dynamic_cast<clsPropertySprite&>(p);
             s.SpriteName(QStringLiteral("sp"));
             s.Width(100);
             s.height(40);
             s.BasePoint({50, 20});
             s.bl9Scale(true);
             // The grid {1,2,3,4} is written as 1,3,2,4, so the cell order differs from the order
             // the grid is built in.
             s.ScaleGrid({1, 2, 3, 4});
         },
         "7,.\\a.png,ｽﾌﾟﾗｲﾄ,,,sp,100,40,50,20,True,1,3,2,4\r\n"},
        {8, [](PropertyObject& p) { dynamic_cast<clsPropertyMovie&>(p).StartFrame(3); },
         "7,.\\a.png,動画,,,3,True,False\r\n"},
        {9,
         [](PropertyObject& p) {
             auto& e = dynamic_cast<clsPropertyMovieEmp&>(p);
             e.MovieName(QStringLiteral("v"));
             e.Width(2);
         },
         "7,.\\a.png,空動画,,,v,2,0\r\n"},
        {11,
         [](PropertyObject& p) {
             auto& b = dynamic_cast<clsPropertyButton&>(p);
             b.ButtonName(QStringLiteral("b"));
             b.blAutoHitTest(true);
             // Only the down transform is changed, so it alone is written as "True" with its
             // offset 0,-1, four 100 multipliers and four 0 adds. The unchanged over transform is
             // the single "False" that ends the row.
             b.matrixDown()->TranslatePosY(-1);
         },
         "7,.\\a.png,ﾎﾞﾀﾝ,,,b,True,False,0,0,0,0,True,0,-1,100,100,100,100,0,0,0,0,False\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        clsSymbolData symbol;
        symbol.eType(c.type);
        symbol.ID(7);
        symbol.FilePathName(QStringLiteral("C:\\project\\a.png"));
        // Setting eType must create the kind's property object; ASSERT ends this case before a
        // null object would be dereferenced.
        ASSERT_NE(symbol.PropertyData(), nullptr);
        c.set(*symbol.PropertyData());
        const QString row = rowOf(symbol);
        EXPECT_EQ(row, QString::fromUtf8(c.row));

        clsCSV csv;
        csv.Text(row);
        clsSymbolData loaded;
        loaded.Load(csv, QStringLiteral("C:\\project\\"));
        EXPECT_EQ(loaded.eType(), c.type);
        // Re-saving the loaded symbol must give the same row, which checks the relative path as
        // well as every kind cell.
        EXPECT_EQ(rowOf(loaded), row);
    }
}
