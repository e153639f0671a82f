/*
 * Checks the bytes written by single control tags: background colour, file attributes, frame
 * labels, DoAction and DoInitAction, RemoveObject, Export, Import and the scaling grid. Tags whose
 * code depends on the SWF version are written inside SWFVersionScope blocks, and the version is
 * reset when each block ends. A short header is the tag code shifted left 6 plus the body length,
 * stored little-endian. A length field of 0x3F switches to the long header, which adds a 32-bit
 * length.
 */
#include "SWFTestSupport.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFTagExport.h"
#include "swf/clsSWFTagFileAttributes.h"
#include "swf/clsSWFTagFrameLabel.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagRemoveObject.h"
#include "swf/clsSWFTagSetBackgroundColor.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlTags, BackgroundColourIsWrittenRedGreenBlue) {
    clsSWFTagSetBackgroundColor tag;
    // The default colour is white. Code 9 with length 3 gives 0x0243. The low byte of the colour
    // is written first, so 0x336699 comes out as 99 66 33.
    EXPECT_EQ(Written(tag), "43 02 FF FF FF");
    tag.Color(0x336699);
    EXPECT_EQ(Written(tag), "43 02 99 66 33");
}

TEST(ControlTags, FileAttributes) {
    clsSWFTagFileAttributes tag;
    // Code 69 with length 4 gives 44 11. Metadata sets bit 0x10 of the first byte, and the network
    // flag sets 0x01.
    EXPECT_EQ(Written(tag), "44 11 00 00 00 00");
    tag.blHasMetadata(true);
    EXPECT_EQ(Written(tag), "44 11 10 00 00 00");
    tag.blHasMetadata(false);
    tag.blUseNetwork(true);
    EXPECT_EQ(Written(tag), "44 11 01 00 00 00");
}

TEST(ControlTags, FrameLabelByVersion) {
    clsSWFTagFrameLabel tag;
    tag.LabelName(QStringLiteral("ab"));
    tag.blAnchor(true);
    {
        SWFVersionScope version(6);
        // At version 6 the label is UTF-8 plus its 00 terminator, followed by the anchor byte 01,
        // so the length is 4.
        EXPECT_EQ(Written(tag), "FF 0A 04 00 00 00 61 62 00 01");
    }
    tag.LabelName(QStringLiteral("日"));
    tag.blAnchor(false);
    {
        SWFVersionScope version(8);
        // With the anchor off no trailing byte is written, and the one character takes three UTF-8
        // bytes.
        EXPECT_EQ(Written(tag), "FF 0A 04 00 00 00 E6 97 A5 00");
    }
    {
        SWFVersionScope version(4);
        // Below version 6 the label is not written as UTF-8; here the character takes two bytes.
        EXPECT_EQ(Written(tag), "FF 0A 03 00 00 00 93 FA 00");
    }
}

TEST(ControlTags, DoActionAndDoInitAction) {
    clsSWFTagDoAction tag;
    tag.bufAction(QByteArray::fromHex("0708"));
    EXPECT_EQ(tag.TagNum(), 12);
    // The body is the two action bytes plus a 00 end byte.
    EXPECT_EQ(Written(tag), "03 03 07 08 00");
    tag.SpriteID(5);
    EXPECT_EQ(tag.TagNum(), 59);
    // With a sprite ID the tag becomes code 59 (0x0EC5 with length 5), and the ID is written as 16
    // bits ahead of the actions.
    EXPECT_EQ(Written(tag), "C5 0E 05 00 07 08 00");

    // The header turns long when the body reaches 63 bytes.
    clsSWFTagDoAction big;
    big.bufAction(QByteArray(62, '\x07'));
    // 62 bytes plus the end byte make 63 (0x3F), the escape value, so a 32-bit length of 63
    // follows.
    EXPECT_TRUE(Written(big).startsWith("3F 03 3F 00 00 00 07"));
    big.bufAction(QByteArray(61, '\x07'));
    // 61 plus the end byte is 62, which still fits the short header as 3E 03.
    EXPECT_TRUE(Written(big).startsWith("3E 03 07"));
}

TEST(ControlTags, RemoveObjectOfConsecutiveDepths) {
    clsSWFTagRemoveObject tag;
    tag.Depth(16383);
    tag.RemoveCnt(3);
    EXPECT_EQ(tag.TagNum(), 28);
    // RemoveCnt 3 writes three separate tags at depths 16383, 16384 and 16385, each with header 02
    // 07 (code 28, length 2).
    EXPECT_EQ(Written(tag), "02 07 FF 3F 02 07 00 40 02 07 01 40");
    tag.Ver(1);
    tag.RemoveID(7);
    tag.RemoveCnt(2);
    EXPECT_EQ(tag.TagNum(), 5);
    // Version 1 uses code 5 with an ID and a depth (header 44 01). Both the ID and the depth go up
    // by one for each repeat.
    EXPECT_EQ(Written(tag), "44 01 07 00 FF 3F 44 01 08 00 00 40");
    tag.RemoveCnt(0);
    // A count of 0 writes no tag at all.
    EXPECT_EQ(Written(tag), "");
    // A version without a tag code writes nothing rather than a header of code -1.
    tag.Ver(3);
    tag.RemoveCnt(1);
    EXPECT_EQ(tag.TagNum(), -1);
    EXPECT_EQ(Written(tag), "");
}

TEST(ControlTags, ExportByVersion) {
    clsSWFTagExport tag;
    tag.AddSymbol(3, QStringLiteral("日a"));
    {
        SWFVersionScope version(4);
        EXPECT_EQ(tag.TagNum(), 40);
        // At version 4 the symbol is written as code 40: ID 03 00, then the name in the older
        // encoding, then 00.
        EXPECT_EQ(Written(tag), "06 0A 03 00 93 FA 61 00");
    }
    {
        SWFVersionScope version(6);
        EXPECT_EQ(tag.TagNum(), 56);
        // At version 6 the tag uses the long header 3F 0E with length 9: count 01 00, ID 03 00,
        // then the UTF-8 name and 00.
        EXPECT_EQ(Written(tag), "3F 0E 09 00 00 00 01 00 03 00 E6 97 A5 61 00");
    }
    clsSWFTagExport none;
    {
        SWFVersionScope version(4);
        EXPECT_EQ(Written(none), "");
    }
    {
        SWFVersionScope version(8);
        // With no symbols, version 4 writes nothing, while version 8 still writes a tag whose body
        // is just a count of 0.
        EXPECT_EQ(Written(none), "3F 0E 02 00 00 00 00 00");
    }
}

TEST(ControlTags, ImportByVersionWithItsEscapedUrl) {
    clsSWFTagImport tag;
    tag.URL(QStringLiteral("a/b\\c"));
    // The setter puts a backslash before each slash and each backslash, and the getter returns
    // that escaped text.
    EXPECT_EQ(tag.URL(), QStringLiteral("a\\/b\\\\c"));
    tag.URL(QStringLiteral("l"));
    tag.AddSymbol(4, QStringLiteral("s"));
    {
        SWFVersionScope version(8);
        EXPECT_EQ(tag.TagNum(), 71);
        // Code 71 (FF 11, long header), length 10: URL "l" 00, the two bytes 01 00, count 01 00,
        // ID 04 00, name "s" 00.
        EXPECT_EQ(Written(tag), "FF 11 0A 00 00 00 6C 00 01 00 01 00 04 00 73 00");
    }
    {
        SWFVersionScope version(6);
        EXPECT_EQ(tag.TagNum(), 57);
        // Code 57 has no 01 00 pair, so its length is 8.
        EXPECT_EQ(Written(tag), "7F 0E 08 00 00 00 6C 00 01 00 04 00 73 00");
    }
    {
        SWFVersionScope version(4);
        EXPECT_EQ(tag.TagNum(), -1);
        EXPECT_EQ(Written(tag), "");
    }
}

TEST(ControlTags, ScalingGridWithAPatchedShortHeader) {
    // The body is ID 02 00 plus a 5-byte RECT, so its length is 7 and the header is short: code 78
    // gives 87 13.
    clsSWFTagDefineScalingGrid tag;
    tag.ID(2);
    tag.XMin(0);
    tag.XMax(100);
    tag.YMin(0);
    tag.YMax(100);
    // Nbits 8: 01000 00000000 01100100 00000000 01100100 -> 5 bytes.
    EXPECT_EQ(Written(tag), "87 13 02 00 40 03 20 03 20");
}

} // namespace
