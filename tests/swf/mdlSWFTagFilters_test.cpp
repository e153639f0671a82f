// The filter records and the fixed order of the filter list.
#include "SWFTestSupport.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "swf/mdlSWFTagFilters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace mdlSWFTag;

// No byte alignment is applied here; each filter record ends on a whole byte.
QString write(const std::function<void()>& body) {
    InitSWFBuffer();
    body();
    return Hex(Written());
}

clsFilterDropShadow shadow() {
    clsFilterDropShadow f;
    f.DropShadowColor(0);
    f.DropShadowColorA(100);
    f.BlurX(4);
    f.BlurY(4);
    f.Angle(45);
    f.Distance(4);
    f.Strength(1);
    f.Passes(1);
    f.blInner(false);
    f.blKnockout(false);
    f.blCompositeSource(true);
    return f;
}

TEST(FilterRecords, DropShadow) {
    // Filter ID 00, RGBA 00 00 00 FF, blur 4.0 in 16.16, angle 45° as radians in 16.16 (0xC910),
    // distance 4.0, strength 1.0 in 8.8, and flags 0x21 (composite plus one pass).
    EXPECT_EQ(write([] { SetDropShadowFilter(shadow()); }),
              "00 00 00 00 FF 00 00 04 00 00 00 04 00 10 C9 00 00 00 00 04 00 00 01 21");
}

TEST(FilterRecords, Conversions) {
    struct Case {
        const char* name;
        std::function<void(clsFilterDropShadow&)> change;
        int offset; // first byte of the field in the record
        const char* bytes;
    };
    // An opacity of 50 scales to 127. An angle of 90° becomes 0x019220, about π/2·65536. Passes
    // are held to 0..31: 100 writes 0x1F under the composite bit 0x20, and -3 writes 0.
    const Case cases[] = {
        {"opacity 50", [](auto& f) { f.DropShadowColorA(50); }, 4, "7F"},
        {"opacity 0", [](auto& f) { f.DropShadowColorA(0); }, 4, "00"},
        {"colour", [](auto& f) { f.DropShadowColor(0x332211); }, 1, "11 22 33"},
        {"angle -45", [](auto& f) { f.Angle(-45); }, 13, "F0 36 FF FF"},
        {"angle 90", [](auto& f) { f.Angle(90); }, 13, "20 92 01 00"},
        {"blur 1.5", [](auto& f) { f.BlurX(1.5f); }, 5, "00 80 01 00"},
        {"strength 2.5", [](auto& f) { f.Strength(2.5f); }, 21, "80 02"},
        {"inner knockout",
         [](auto& f) {
             f.blInner(true);
             f.blKnockout(true);
         },
         23, "E1"},
        // Passes beyond the five bits stay out of the flags above them.
        {"passes 100", [](auto& f) { f.Passes(100); }, 23, "3F"},
        {"passes -3", [](auto& f) { f.Passes(-3); }, 23, "20"},
    };
    for (const Case& c : cases) {
        clsFilterDropShadow f = shadow();
        c.change(f);
        const QString all = write([&] { SetDropShadowFilter(f); });
        // width is the length of the expected hex text, so it compares exactly the bytes of the
        // field.
        const int width = static_cast<int>(QString(c.bytes).size());
        EXPECT_EQ(all.mid(c.offset * 3, width), c.bytes) << c.name;
    }
}

TEST(FilterRecords, BlurPasses) {
    clsFilterBlur blur;
    blur.BlurX(2);
    blur.BlurY(2);
    blur.Passes(3);
    // The passes value sits in the top five bits (3 << 3 is 0x18); 40 is held to 31, which gives
    // 0xF8.
    EXPECT_EQ(write([&] { SetBlurFilter(blur); }), "01 00 00 02 00 00 00 02 00 18");
    blur.Passes(40);
    EXPECT_EQ(write([&] { SetBlurFilter(blur); }), "01 00 00 02 00 00 00 02 00 F8");
}

TEST(FilterRecords, GlowAndBevel) {
    clsFilterGlow glow;
    glow.GlowColor(0x0000FF);
    glow.GlowColorA(100);
    glow.BlurX(1);
    glow.BlurY(1);
    glow.Strength(1);
    glow.blInner(false);
    glow.blKnockout(false);
    glow.blCompositeSource(true);
    glow.Passes(2);
    // Glow is filter 02. Colour 0x0000FF is written low byte first as FF 00 00, and the flags 0x22
    // are composite plus two passes.
    EXPECT_EQ(write([&] { SetGlowFilter(glow); }),
              "02 FF 00 00 FF 00 00 01 00 00 00 01 00 00 01 22");

    clsFilterBevel bevel;
    bevel.HighlightColor(0xFFFFFF);
    bevel.HighlightColorA(100);
    bevel.ShadowColor(0x000000);
    bevel.ShadowColorA(50);
    bevel.BlurX(1);
    bevel.BlurY(1);
    bevel.Angle(0);
    bevel.Distance(0);
    bevel.Strength(1);
    bevel.blInner(false);
    bevel.blKnockout(false);
    bevel.blCompositeSource(false);
    bevel.blOnTop(true);
    bevel.Passes(1);
    const QString bytes = write([&] { SetBevelFilter(bevel); });
    EXPECT_EQ(
        bytes,
        "03 FF FF FF FF 00 00 00 7F 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 01 11");
    bevel.Passes(20); // four bits: the on-top flag survives
    // A bevel has four bits for passes, so 20 becomes 15 and 0x10 stays set beside it.
    EXPECT_EQ(write([&] { SetBevelFilter(bevel); }).right(2), "1F");
}

TEST(FilterRecords, ConvolutionUsesItsCellsOnly) {
    clsFilterConvolution f;
    f.MatrixX(3);
    f.MatrixY(3);
    f.Divisor(1);
    f.Bias(0);
    for (int i = 0; i < 25; ++i)
        f.MatrixTbl(i, i == 4 ? 1.0f : 0.0f);
    f.DefaultColor(0x0000FF);
    f.DefaultColorA(100);
    f.blClamp(true);
    f.blPreserveAlpha(false);
    const QString bytes = write([&] { SetConvolutionFilter(f); });
    // Filter 05, a 3×3 size, then a float divisor of 1.0 (00 00 80 3F) and a float bias of 0.
    EXPECT_EQ(bytes.left(3 * 11 - 1), "05 03 03 00 00 80 3F 00 00 00 00");
    // Cells 0..8 of the table: 1.0 in cell 4, the rest 0.
    const QString zeros = QStringLiteral("00 00 00 00 ").repeated(4);
    const QString cells = zeros + "00 00 80 3F " + zeros;
    EXPECT_EQ(bytes.mid(3 * 11, cells.size()), cells);
    // After the cells come the default colour as RGBA and a flags byte, where clamp is 0x02.
    EXPECT_EQ(bytes.right(3 * 5 - 1), "FF 00 00 FF 02");
    // Only MatrixX·MatrixY = 9 of the 25 table cells are written, four bytes each.
    EXPECT_EQ(bytes.size(), (3 + 8 + 9 * 4 + 5) * 3 - 1);
}

TEST(FilterList, FixedOrder) {
    clsFilterData set;
    set.blColorMatrix(true);
    set.blBlur(true);
    set.blGlow(true);
    const QString bytes = write([&] { SetFilterList(set, 3); });
    // A count byte, then a colour matrix of 1 + 20 floats, a glow of 16 bytes and a blur of 10
    // bytes. They are written as colour matrix, glow, blur whatever order the flags were set in.
    ASSERT_EQ(bytes.size(), (1 + 81 + 16 + 10) * 3 - 1);
    EXPECT_EQ(bytes.left(5), "03 06");
    EXPECT_EQ(bytes.mid(82 * 3, 2), "02"); // glow
    EXPECT_EQ(bytes.mid(98 * 3, 2), "01"); // blur
    // The identity colour matrix: 1.0 in cells 0, 6, 12 and 18.
    EXPECT_EQ(bytes.mid(2 * 3, 11), "00 00 80 3F");
}

TEST(FilterList, NothingEnabled) {
    clsFilterData set;
    // With no filters on, only the count byte 0 is written.
    EXPECT_EQ(write([&] { SetFilterList(set, 0); }), "00");
}

} // namespace
