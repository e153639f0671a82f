// Drawing a decoded bitmap: placement, stretching, and blending that leaves the object as it was.
#include "DibFixtures.h"

#include <gtest/gtest.h>

namespace {

using dibtest::Make;
using dibtest::RecordingDevice;

// fromHex skips characters that are not hex digits, so the spaces grouping pixels and palette
// entries below are ignored.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Both sides shrink by one factor and nothing is enlarged: 200 x 100 in a 100 x 100 box gives 100
// x 50, 50 x 50 stays, and 300 x 300 in a 100 x 50 box is bound by the height, giving 50 x 50.
TEST(clsDibDraw, FitToBoxShrinksKeepingProportions) {
    struct Case {
        std::int32_t w, h, boxW, boxH, fittedW, fittedH;
    };
    for (const Case& c : {Case{200, 100, 100, 100, 100, 50}, Case{50, 200, 100, 100, 25, 100},
                          Case{50, 50, 100, 100, 50, 50}, Case{300, 300, 100, 50, 50, 50}}) {
        std::int32_t w = c.w, h = c.h;
        clsDib::FitToBox(w, h, c.boxW, c.boxH);
        EXPECT_EQ(w, c.fittedW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fittedH) << c.w << "x" << c.h;
    }
}

// The slack is halved and rounded down: 50 x 200 at (10, 20) fits to 25 x 100 at x = 10 + 75 / 2 =
// 47. A negative height counts by its magnitude, so 3 x -7 fits a 4 x 4 box as 1 x 4 at x = 1 + 3
// / 2 = 2, with source size 3 x 7.
TEST(clsDibDraw, AjustDrawCentresTheFittedImageInTheBox) {
    struct Placement {
        std::int32_t x, y, width, height, srcWidth, srcHeight;
    };
    struct Case {
        std::int32_t w, h, x, y, boxW, boxH;
        Placement expected;
    };
    const std::vector<Case> cases = {
        {200, 100, 0, 0, 100, 100, {0, 25, 100, 50, 200, 100}},
        {50, 200, 10, 20, 100, 100, {47, 20, 25, 100, 50, 200}},
        {5, 3, 0, 0, 10, 10, {2, 3, 5, 3, 5, 3}},
        {3, -7, 1, 1, 4, 4, {2, 1, 1, 4, 3, 7}},
    };
    for (const Case& c : cases) {
        // The pixel buffer is far larger than any case's rows need, so every case draws from
        // enough data.
        clsDib dib = Make(c.w, c.h, 24, QByteArray(4 * 4 * 3 * 200, '\0'));
        RecordingDevice device;
        dib.AjustDraw(device, c.x, c.y, c.boxW, c.boxH, true);
        ASSERT_EQ(device.calls.size(), 1u);
        const RecordingDevice::Call& got = device.calls[0];
        EXPECT_TRUE(got.stretched);
        EXPECT_EQ(got.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.srcWidth, c.expected.srcWidth);
        EXPECT_EQ(got.srcHeight, c.expected.srcHeight);
    }
}

TEST(clsDibDraw, StretchDrawSetsItsModeAndRestoresTheDevices) {
    const clsDib dib = Make(2, 2, 24, QByteArray(16, '\0'));
    for (bool halftone : {true, false}) {
        RecordingDevice device;
        dib.StretchDraw(device, 1, 2, 30, 40, halftone);
        ASSERT_EQ(device.calls.size(), 1u);
        EXPECT_EQ(device.calls[0].mode,
                  halftone ? DibDevice::HALFTONE : DibDevice::COLORONCOLOR);
        // Whatever mode the stretch used, the device is expected to be back at 1 afterwards.
        EXPECT_EQ(device.mode, 1) << "the device's own mode again";
    }
    RecordingDevice device;
    dib.Draw(device, 5, 6);
    ASSERT_EQ(device.calls.size(), 1u);
    // Draw uses the bitmap's own 2 x 2 size and, as the last check shows, sets no stretch mode at
    // all.
    EXPECT_FALSE(device.calls[0].stretched);
    EXPECT_EQ(device.calls[0].x, 5);
    EXPECT_EQ(device.calls[0].width, 2);
    EXPECT_EQ(device.calls[0].height, 2);
    EXPECT_TRUE(device.modes.empty());
}

// The colour entry i of what was drawn.
QByteArray entry(const RecordingDevice::Call& call, int i) {
    // The 40-byte header comes first and each entry is 4 bytes, so entry 1 is bytes 44 to 47.
    return call.info.mid(40 + 4 * i, 4);
}

TEST(clsDibDraw, GifTransparencyShowsTheBlendColourOnlyInTheDrawnCopy) {
    clsDib gif = Make(2, 1, 8, hex("00050000"), hex("01020300 04050600 07080900"));
    gif.eType(clsDib::kTypeGif);
    gif.blHasBlend(true);
    gif.blHasPalTrans(true);
    gif.TransIndex(1);
    gif.BlendColor(0x0000FF); // red
    const QByteArray infoBefore = gif.BitmapInfo();

    RecordingDevice device;
    gif.Draw(device, 0, 0);
    // The blend colour's low byte lands in the entry's third byte, the red one, so 0x0000FF
    // replaces transparent entry 1 as 00 00 ff 00 while entry 0 keeps its colour.
    EXPECT_EQ(entry(device.calls[0], 1).toHex(), QByteArray("0000ff00"));
    EXPECT_EQ(entry(device.calls[0], 0).toHex(), QByteArray("01020300"));
    EXPECT_EQ(device.calls[0].bits, gif.dib());
    EXPECT_EQ(gif.BitmapInfo(), infoBefore);

    // With blending off, the drawn header equals the stored one, so entry 1 shows its own colour
    // again.
    gif.blBlend(false);
    gif.Draw(device, 0, 0);
    EXPECT_EQ(device.calls[1].info, infoBefore);
}

TEST(clsDibDraw, PaletteAlphaMixesEntriesBelowTheCount) {
    clsDib png = Make(1, 1, 8, hex("00000000"), hex("10204000 FF804000 01020300"));
    png.eType(clsDib::kTypePng);
    png.blHasBlend(true);
    png.blHasPalTrans(true);
    clsDib::PaletteAlpha block;
    block.Count = 2;
    block.Alpha[0] = 0;
    block.Alpha[1] = 128;
    png.PalAlphaInfo(block);
    png.BlendColor(0x0000FF);
    const QByteArray infoBefore = png.BitmapInfo();

    RecordingDevice device;
    png.StretchDraw(device, 0, 0, 1, 1, false);
    const RecordingDevice::Call& call = device.calls[0];
    // Alpha 0 gives the blend colour itself, and entry 2 is not below the count of 2, so it stays
    // unmixed.
    EXPECT_EQ(entry(call, 0).toHex(), QByteArray("0000ff00"));
    // (c * 128 + b * 127) / 255: blue 255 -> 128, green 128 -> 64, red 64 -> 159.
    EXPECT_EQ(entry(call, 1).toHex(), QByteArray("80409f00"));
    EXPECT_EQ(entry(call, 2).toHex(), QByteArray("01020300"));
    EXPECT_EQ(png.BitmapInfo(), infoBefore);
}

TEST(clsDibDraw, AlphaPlaneMixesPixelsInACopy) {
    // Three 32-bit pixels, alpha 0, 128 and 255, over red.
    clsDib dib = Make(3, 1, 32, hex("C8643211 C8643222 C8643233"));
    dibtest::GiveAlphaPlane(dib, hex("0080FF00"));
    dib.BlendColor(0x0000FF);
    const QByteArray before = dib.dib();

    RecordingDevice device;
    dib.Draw(device, 0, 0);
    // 200 * 128 / 255 = 100; 100 * 128 / 255 = 50; (50 * 128 + 255 * 127) / 255 = 152. The fourth
    // bytes of the copy are 0.
    EXPECT_EQ(device.calls[0].bits.toHex(), QByteArray("0000ff00643298" "00c8643200"));
    // The mixing happens only in the drawn copy; the object's pixel bytes stay as they were.
    EXPECT_EQ(dib.dib(), before);

    // An 8-bit grey image with an alpha plane is drawn as 24 bits, its byte standing for grey.
    clsDib grey = Make(2, 1, 8, hex("C8640000"));
    dibtest::GiveAlphaPlane(grey, hex("FF000000"));
    grey.BlendColor(0x00FF00);
    grey.Draw(device, 0, 0);
    const image::BITMAPINFOHEADER drawn = image::BITMAPINFOHEADER::Read(
        reinterpret_cast<const std::uint8_t*>(device.calls[1].info.constData()));
    EXPECT_EQ(drawn.biBitCount, 24);
    // Two 3-byte pixels make 6 bytes, rounded up to a 4-byte row of 8.
    EXPECT_EQ(drawn.biSizeImage, 8u);
    // Grey 200 at alpha 255 stays c8 c8 c8; grey 100 at alpha 0 becomes the green blend colour 00
    // ff 00.
    EXPECT_EQ(device.calls[1].bits.toHex(), QByteArray("c8c8c800ff000000"));
    EXPECT_EQ(grey.BitmapInfoHeader().biBitCount, 8);
}

} // namespace
