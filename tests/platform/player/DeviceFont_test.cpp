#include "platform/fonts/FontList.h"
#include "platform/player/DeviceFont.h"

#include <gtest/gtest.h>

using namespace player;

TEST(DeviceFont, KeepsABoundedNumberOfGlyphs) {
    const QString face = fonts::DeviceFaceName(QStringLiteral("_sans"));
    const DeviceGlyph first = DeviceGlyphOf(face, false, false, U'A');
    // More characters than the cache keeps, as a long run of movies draws them.
    for (char32_t c = 0x4E00; c < 0x4E00 + kMaxDeviceGlyphs + 100; ++c) {
        DeviceGlyphOf(face, false, false, c);
        ASSERT_LE(DeviceGlyphsKept(), kMaxDeviceGlyphs);
    }
    // A glyph dropped from the cache comes back the same, and a copy held outlives the drop.
    const DeviceGlyph again = DeviceGlyphOf(face, false, false, U'A');
    EXPECT_GT(first.advance, 0);
    EXPECT_EQ(again.advance, first.advance);
    EXPECT_EQ(again.path, first.path);
}
