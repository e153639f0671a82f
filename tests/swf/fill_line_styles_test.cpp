// Fill styles and line styles as their records.
#include "SWFTestSupport.h"
#include "swf/SWFBitmapCharacter.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTFillStyleBitmap.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/mdlSWFTagRecords.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace mdlSWFTag;

// The colour's low byte is red and its high byte is alpha, so these bytes come out in the order
// red, green, blue, alpha.
constexpr std::int32_t kRed = static_cast<std::int32_t>(0xFF0000FFu);  // alpha FF, red FF
constexpr std::int32_t kBlue = static_cast<std::int32_t>(0xFFFF0000u); // alpha FF, blue FF

// AlignByte(true) pads out a partly filled last byte, so records that end mid-byte still show it.
QString write(const std::function<void()>& body) {
    InitSWFBuffer();
    body();
    AlignByte(true);
    return Hex(Written());
}

std::shared_ptr<clsSWFTFillStyle> solid(std::int32_t color) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    // Mode 0 makes StyleObject a solid body, which the cast relies on.
    style->FillMode(0);
    std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(color);
    return style;
}

// A gradient of `count` stops: ratio 10 i, colour 0x010203 + i.
std::shared_ptr<clsSWFTFillStyle> gradient(std::int32_t mode, std::int32_t count) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(mode);
    auto body = std::static_pointer_cast<clsSWFTFillLinearRadial>(style->StyleObject());
    std::vector<std::int32_t> colors, ratios;
    for (std::int32_t i = 0; i < count; ++i) {
        colors.push_back(0x01020300 + i);
        ratios.push_back(10 * i);
    }
    body->CopyColorTbl(colors);
    body->CopyColorPosTbl(ratios);
    body->GradRatio(1);
    return style;
}

TEST(FillStyles, Solid) {
    // Save(3) writes type 00 and then RGBA. A morph save (-1) writes the start RGBA and then the
    // end RGBA.
    EXPECT_EQ(write([] { solid(kRed)->Save(3); }), "00 FF 00 00 FF");
    EXPECT_EQ(write([] { solid(kRed)->Save(-1, *solid(kBlue)); }), "00 FF 00 00 FF 00 00 FF FF");
    // DefineShape and DefineShape2 records hold RGB.
    EXPECT_EQ(write([] { solid(kRed)->Save(1); }), "00 FF 00 00");
}

TEST(FillStyles, GradientStopCapsByVersion) {
    struct Case {
        std::int32_t swf;
        std::int32_t stops;
        std::int32_t spread;
        const char* head; // type, MATRIX, count
        std::int32_t written;
    };
    // The count byte holds the stop count in its low 4 bits and the spread mode shifted left 6.
    // Version 7 writes at most 8 stops and version 8 at most 15, so 10 stops give 08 and 20 stops
    // give 0F.
    const Case cases[] = {
        {7, 3, 0, "10 02 00 03", 3},   {8, 3, 1, "10 02 00 43", 3}, {7, 10, 0, "10 02 00 08", 8},
        {8, 20, 0, "10 02 00 0F", 15}, {8, 2, 2, "10 02 00 82", 2},
    };
    for (const Case& c : cases) {
        SWFVersionScope scope(c.swf);
        auto style = gradient(1, c.stops);
        std::static_pointer_cast<clsSWFTFillLinearRadial>(style->StyleObject())
            ->spreadMode(c.spread);
        const QString bytes = write([&] { style->Save(3); });
        EXPECT_EQ(bytes.left(11), c.head) << c.swf << " " << c.stops;
        // Each record is 4 head bytes plus 5 bytes per stop (a ratio and RGBA); each byte takes 3
        // characters of hex text, minus the final space.
        EXPECT_EQ(bytes.size(), (4 + 5 * c.written) * 3 - 1);
        // These are the bytes of stop 0: ratio 00, then colour 0x01020300 with its low byte first.
        EXPECT_EQ(bytes.mid(12, 14), "00 00 03 02 01");
    }
}

TEST(FillStyles, StoredMatrixIsWrittenAsItIs) {
    SWFVersionScope scope(8);
    auto style = gradient(2, 1);
    const SWFMatrix m{0x20000, 0x20000, 0, 0, 200, 400};
    // Storing a matrix sets blMatrix2, and Save then writes this matrix rather than one derived
    // from the body's placement.
    style->GradMatrix(m);
    EXPECT_TRUE(style->blMatrix2());
    InitSWFBuffer();
    SetMatrixRecord(m);
    const QString matrix = Hex(Written());
    EXPECT_EQ(write([&] { style->Save(3); }), "12 " + matrix + " 01 00 00 03 02 01");
    // Copy keeps the stored matrix.
    auto copy = style->Copy();
    EXPECT_TRUE(copy->blMatrix2());
    EXPECT_EQ(copy->GradMatrix(), m);
    // A new mode starts an empty body.
    style->FillMode(2);
    EXPECT_FALSE(style->blMatrix2());
    EXPECT_TRUE(std::static_pointer_cast<clsSWFTFillLinearRadial>(style->StyleObject())
                    ->ColorTbl()
                    .empty());
}

TEST(FillStyles, MorphGradientPairsStops) {
    SWFVersionScope scope(8);
    auto start = gradient(1, 3);
    auto end = gradient(1, 3);
    std::static_pointer_cast<clsSWFTFillLinearRadial>(end->StyleObject())->skewX2(0.5f);
    // The end MATRIX has no shear: 02 00 like the start's.
    EXPECT_EQ(write([&] { start->Save(-1, *end); }),
              "10 02 00 02 00 03 00 00 03 02 01 00 00 03 02 01 0A 01 03 02 01 0A 01 03 02 01 "
              "14 02 03 02 01 14 02 03 02 01");
    // An end with fewer stops repeats its last one instead of reading past its table.
    auto shortEnd = gradient(1, 1);
    EXPECT_EQ(write([&] { start->Save(-1, *shortEnd); }),
              "10 02 00 02 00 03 00 00 03 02 01 00 00 03 02 01 0A 01 03 02 01 00 00 03 02 01 "
              "14 02 03 02 01 00 00 03 02 01");
}

// Stands in for a bitmap whose ID can be changed after it is attached to a fill.
class Bitmap : public SWFBitmapCharacter {
public:
    std::int32_t ID() const override { return id; }
    std::int32_t id = 0;
};

TEST(FillStyles, BitmapFills) {
    clsSWFTFillStyleBitmap symbolFill;
    symbolFill.BitmapID(3);
    {
        SWFVersionScope scope(8);
        // Type 41 is followed by bitmap ID 03 00 and then the MATRIX.
        EXPECT_EQ(write([&] { symbolFill.Save(1); }), "41 03 00 D9 40 00 05 00 00 01 00");
    }
    {
        SWFVersionScope scope(7);
        // Only the last byte changes with the version.
        EXPECT_EQ(write([&] { symbolFill.Save(1); }), "41 03 00 D9 40 00 05 00 00 01 C0");
    }
    // A vector's bitmap fill names its bitmap by the ID it has when the shape is saved.
    auto bitmap = std::make_shared<Bitmap>();
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(5);
    style->GradRatio(1);
    std::static_pointer_cast<clsSWFTFillBmpClippedTiled>(style->StyleObject())->objBitmap(bitmap);
    bitmap->id = 9;
    // The ID is set to 9 after the bitmap is attached, and 09 00 is written, so the ID is read at
    // save time.
    EXPECT_EQ(write([&] { style->Save(3); }), "41 09 00 02 00");
    auto copy = style->Copy();
    // The copy holds the same bitmap pointer rather than a new bitmap.
    EXPECT_EQ(
        std::static_pointer_cast<clsSWFTFillBmpClippedTiled>(copy->StyleObject())->objBitmap(),
        bitmap);
}

TEST(FillStyles, PlacementOfASolidFillIsNoMember) {
    auto style = solid(kRed);
    // errorOf returns the error number that was raised: asking a solid fill for its angle gives
    // 438, while GradMatrix gives the zero matrix without an error.
    EXPECT_EQ(errorOf([&] { style->GradAngle(); }), 438);
    EXPECT_EQ(style->GradMatrix(), (SWFMatrix{0, 0, 0, 0, 0, 0}));
    clsSWFTFillStyle empty;
    // A default style has no body, so it writes nothing.
    EXPECT_EQ(write([&] { empty.Save(3); }), "");
}

clsSWFTLineStyle line(std::int32_t width, std::int32_t color) {
    clsSWFTLineStyle style;
    style.Width(width);
    style.Color(color);
    return style;
}

TEST(LineStyles, Records) {
    // The width comes first as 16 bits (40 is 28 00), then RGBA for version 3 and RGB for version
    // 2.
    EXPECT_EQ(write([] { line(0, 0).Save(3); }), "00 00 00 00 00 00");
    EXPECT_EQ(write([] { line(40, kRed).Save(3); }), "28 00 FF 00 00 FF");
    EXPECT_EQ(write([] { line(40, kRed).Save(2); }), "28 00 FF 00 00");
    // Version 4 writes two flag bytes between the width and the colour.
    EXPECT_EQ(write([] { line(40, kRed).Save(4); }), "28 00 00 00 FF 00 00 FF");
    // A morph writes the start width, the end width, the start RGBA and the end RGBA.
    EXPECT_EQ(write([] { line(40, kRed).Save(-1, line(80, kBlue)); }),
              "28 00 50 00 FF 00 00 FF 00 00 FF FF");
    auto miter = line(40, kRed);
    miter.JoinStyle(2);
    miter.MiterLimitFactor(768);
    // Miter join sets 0x20 in the first flag byte and adds the 8.8 limit: 768 is 00 03, which is
    // 3.0.
    EXPECT_EQ(write([&] { miter.Save(4); }), "28 00 20 00 00 03 FF 00 00 FF");
    miter.JoinStyle(1);
    // The other joins write no limit field.
    EXPECT_EQ(write([&] { miter.Save(4); }), "28 00 10 00 FF 00 00 FF");
    auto capped = line(40, kRed);
    capped.StartCapStyle(2);
    capped.EndCapStyle(1);
    capped.blNoHScaleFlag(true);
    capped.blNoVScaleFlag(true);
    capped.blPixelHintingFlag(true);
    capped.blNoClose(true);
    // 0x87 is start cap 2 in the top two bits plus the no-horizontal-scale, no-vertical-scale and
    // pixel-hinting bits. 0x05 is the no-close bit plus end cap 1.
    EXPECT_EQ(write([&] { capped.Save(-2, line(80, kBlue)); }),
              "28 00 50 00 87 05 FF 00 00 FF 00 00 FF FF");
    auto filled = line(40, kRed);
    filled.inFillStyle(solid(kBlue));
    // A fill sets flag 0x08 and writes the fill record (solid blue, 00 00 00 FF FF) in place of
    // the colour.
    EXPECT_EQ(write([&] { filled.Save(4); }), "28 00 08 00 00 00 00 FF FF");
}

TEST(LineStyles, Reach) {
    struct Case {
        std::int32_t width, cap, join, miter, ver, reach;
    };
    const Case cases[] = {
        {41, 0, 0, 256, 3, 20},   {41, 0, 0, 256, 4, 20},   {100, 2, 0, 256, 4, 71},
        {100, 2, 0, 256, 3, 50},  {100, 0, 2, 512, 4, 100}, {100, 2, 2, 300, 4, 71},
        {100, 2, 2, 512, 4, 100}, {100, 0, 2, 256, 4, 50},
    };
    for (const Case& c : cases) {
        auto style = line(c.width, 0);
        style.EndCapStyle(c.cap);
        style.JoinStyle(c.join);
        style.MiterLimitFactor(c.miter);
        // The reach is half the width, made larger by caps and joins at version 4. For example,
        // 100 wide with a square cap gives 50·√2 ≈ 71. A miter limit of 512 (2.0) gives 100. At
        // version 3 the cap is ignored, so the reach stays 50. Width 41 gives 20.
        EXPECT_EQ(style.GetLineWidth(c.ver), c.reach) << c.width << " " << c.ver;
    }
}

TEST(LineStyles, CopyWithoutAllKeepsWidthColourNoCloseAndFill) {
    auto style = line(40, kRed);
    style.StartCapStyle(2);
    style.EndCapStyle(2);
    style.JoinStyle(2);
    style.MiterLimitFactor(600);
    style.blNoClose(true);
    style.inFillStyle(solid(kBlue));
    // Copy(false) puts caps, join and miter limit back to 0, 0 and 256. It keeps the width, colour
    // and no-close flag, and shares the same fill pointer.
    const auto copy = style.Copy(false);
    EXPECT_EQ(copy->StartCapStyle(), 0);
    EXPECT_EQ(copy->JoinStyle(), 0);
    EXPECT_EQ(copy->MiterLimitFactor(), 256);
    EXPECT_TRUE(copy->blNoClose());
    EXPECT_EQ(copy->inFillStyle(), style.inFillStyle());
    // Copy(true) keeps the miter limit as well.
    EXPECT_EQ(style.Copy(true)->MiterLimitFactor(), 600);
}

} // namespace
