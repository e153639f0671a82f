/*
 * Checks the bytes clsSWFrame writes for one frame: labels, tags added with and without the flag,
 * init-action tags, the sound block and the closing ShowFrame header. Each test fills a fresh
 * frame and compares the hex text from Written. Marker tags and one-byte actions stand in as
 * bodies, so the written markers show where each piece landed. Labels go through SWFVersionScope,
 * which sets the SWF version for the test's scope.
 */
#include "SWFTestSupport.h"
#include "swf/clsSWFrame.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a DoAction with one action byte, the marker, and the given order number, so its written
// body is the marker followed by the 00 end byte.
std::shared_ptr<clsSWFTagDoAction> action(std::uint8_t marker, std::int32_t order) {
    auto tag = std::make_shared<clsSWFTagDoAction>();
    tag->bufAction(QByteArray(1, static_cast<char>(marker)));
    tag->OrderNum(order);
    return tag;
}

TEST(clsSWFrame, EmptyFrameIsShowFrameOnly) {
    clsSWFrame frame;
    // A ShowFrame header is code 1 shifted left 6 with length 0, which is 0x0040 little-endian.
    EXPECT_EQ(Written(frame), "40 00");
}

TEST(clsSWFrame, LabelsAreUniqueCaseSensitiveAndNeverEmpty) {
    SWFVersionScope version(6);
    clsSWFrame frame;
    frame.SetLabelName(QStringLiteral("a"), false);
    frame.SetLabelName(QStringLiteral("A"), true);
    frame.SetLabelName(QStringLiteral("a"), true);
    frame.SetLabelName(QString(), true);
    // Only "a" and "A" are written, so labels differ by case, the repeated "a" is dropped and the
    // empty name is skipped. Each label uses the long header FF 0A. The anchored "A" carries a
    // trailing 01 byte, which makes its length 3 rather than 2.
    EXPECT_EQ(Written(frame), "FF 0A 02 00 00 00 61 00 FF 0A 03 00 00 00 41 00 01 40 00");
}

TEST(clsSWFrame, WritesDefinitionsControlsInitActionsAndSoundBlockInOrder) {
    clsSWFrame frame;
    frame.AddTagSoundBlock(std::make_shared<MarkerTag>(0xEE));
    vb::List<std::shared_ptr<clsSWFTagDoAction>> actions;
    actions.Add(action(0xAA, 0));
    frame.AddColInitAction(actions);
    frame.AddTag(std::make_shared<MarkerTag>(0xCC), false);
    frame.AddTag(std::make_shared<MarkerTag>(0xDD), true);
    // Tags added with true come first, then those added with false, then the init action, then the
    // sound block. The action's short header 02 03 is code 12 with length 2, the marker plus its
    // end byte.
    EXPECT_EQ(Written(frame), "DD CC 02 03 AA 00 EE 40 00");
}

TEST(clsSWFrame, InitActionsAreOrderedByTheirNumbers) {
    clsSWFrame frame;
    // 2, -1, 1, 2 arriving in that order are written 1, 2, -1, 2.
    const std::pair<std::uint8_t, std::int32_t> arrivals[] = {{0xA2, 2}, {0xA9, -1}, {0xA1, 1},
                                                              {0xB2, 2}};
    for (const auto& [marker, order] : arrivals) {
        vb::List<std::shared_ptr<clsSWFTagDoAction>> one;
        one.Add(action(marker, order));
        frame.AddColInitAction(one);
    }
    // The markers identify each tag, and the two tags numbered 2 keep the order in which they
    // arrived.
    EXPECT_EQ(Written(frame), "02 03 A1 00 02 03 A2 00 02 03 A9 00 02 03 B2 00 40 00");
}

TEST(clsSWFrame, ASecondSoundBlockReplacesTheFirst) {
    clsSWFrame frame;
    EXPECT_FALSE(frame.HasSoundBlock());
    EXPECT_TRUE(frame.AddTagSoundBlock(std::make_shared<MarkerTag>(0x01)));
    EXPECT_TRUE(frame.HasSoundBlock());
    // Returns true only when the frame had no block yet; the later block still takes the place of
    // the earlier one, since only 02 is written.
    EXPECT_FALSE(frame.AddTagSoundBlock(std::make_shared<MarkerTag>(0x02)));
    EXPECT_EQ(Written(frame), "02 40 00");
}

} // namespace
