/*
 * Tests for DefineButton2 writing: how the symbols and transforms of the up, over, down and hit
 * states merge into button records with state flag bits (1 up, 2 over, 4 down, 8 hit), how the
 * factory numbers buttons, and how compiled handlers follow the records. Expected bytes come from
 * the same record writer through the shared mdlSWFTag buffer, so the tests compare the merge and
 * not the record encoding.
 */
#include "SWFTestSupport.h"
#include "model/symbols/clsPropertyButton.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineButton.h"
#include "swf/mdlSWFTagRecords.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

SWFButtonMatrix offsetBy(std::int32_t x, std::int32_t y) {
    SWFButtonMatrix m;
    m.TranslatePosX(x);
    m.TranslatePosY(y);
    return m;
}

// The bytes of one button record at depth 1.
QString record(std::int32_t flags, std::int32_t id, const SWFButtonMatrix& m) {
    // Clears the shared buffer first, so each expected record stands on its own.
    mdlSWFTag::InitSWFBuffer();
    mdlSWFTag::SetButtonRecord(flags, id, 1, true, m);
    return Hex(mdlSWFTag::Written());
}

// The button records of the tag: after header (6), ID (2), flags (1) and action offset (2),
// up to the end byte of the records.
QString records(clsSWFTagDefineButton& button) {
    // Written gives three characters per byte ("XX "), so skipping 11 bytes skips 33 characters.
    return Written(button).mid(33);
}

// A state with symbol 0 takes the up symbol, and states with the same symbol and transform share
// one record: 0x0F marks one record used for all four states, and 0x0B marks one used for up, over
// and hit.
TEST(clsSWFTagDefineButton, OneRecordPerCharacterAndTransform) {
    const SWFButtonMatrix plain;
    const SWFButtonMatrix moved = offsetBy(2, 0);
    struct {
        const char* name;
        SWFButtonSource source;
        QString records;
    } const cases[] = {
        {"only an up symbol stands for every state",
         {5, 0, 0, 0, plain, plain, plain},
         record(0x0F, 5, plain)},
        {"up and over share a symbol; down differs",
         {5, 6, 5, 0, plain, plain, plain},
         record(0x04, 6, plain) + " " + record(0x0B, 5, plain)},
        {"a down state offset from the same symbol",
         {5, 5, 0, 0, plain, moved, plain},
         record(0x04, 5, moved) + " " + record(0x0B, 5, plain)},
        {"a hit symbol equal to the up symbol",
         {5, 0, 0, 5, plain, plain, plain},
         record(0x0F, 5, plain)},
        {"a hit symbol of its own",
         {5, 0, 0, 7, plain, plain, plain},
         record(0x08, 7, plain) + " " + record(0x07, 5, plain)},
        {"no up symbol: no record for character 0",
         {0, 0, 6, 0, plain, plain, plain},
         record(0x02, 6, plain)},
        {"no symbol at all", {0, 0, 0, 0, plain, plain, plain}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFAdmin swf;
        auto button = swf.GetNewButton(c.source, 1);
        // The records always end with one 00 byte, even when there are none.
        const QString expected = c.records.isEmpty() ? QStringLiteral("00") : c.records + " 00";
        EXPECT_EQ(records(*button), expected);
    }
}

TEST(clsSWFTagDefineButton, FactoryNumbersAndTheHeaderIsAlwaysLong) {
    clsSWFAdmin swf;
    swf.DefineID(3);
    swf.colDefineObj()->Add(std::make_shared<MarkerTag>(1));
    swf.colDefineObj()->Add(std::make_shared<MarkerTag>(1));
    swf.colDefineObj()->Add(std::make_shared<MarkerTag>(1));
    auto button = swf.GetNewButton(SWFButtonSource{5, 0, 0, 0, {}, {}, {}}, 1);
    EXPECT_EQ(button->ID(), 4);
    EXPECT_EQ(swf.DefineObj(4), button);
    EXPECT_EQ(button->TagNum(), 34);
    // BF 08 is tag 34 in long form (0x3F) even though its length, 14, would fit the short one. The
    // ID is 4 because the registry already holds three definitions.
    EXPECT_EQ(Written(*button), "BF 08 0E 00 00 00 04 00 00 00 00 0F 05 00 01 00 02 00 00 00");
}

TEST(clsSWFTagDefineButton, HandlersFollowTheRecords) {
    FakeScripts scripts;
    const QString head = QStringLiteral("01 00 00 ");
    const QString up = record(0x0F, 5, {}) + " 00";
    struct {
        const char* name;
        const char* script;
        bool ok;
        QString tail;
    } const cases[] = {
        // The last record has size 0 and ends the list: no empty record follows.
        {"two handlers, two records", "1:AB|4:C", true,
         "0B 00 " + up + " 07 00 01 00 41 42 00 00 00 04 00 43 00"},
        {"the key of a key press goes into the condition word", "200/65:K", true,
         "0B 00 " + up + " 00 00 00 82 4B 00"},
        {"a handler that does not compile leaves none", "1:AB|2:bad", false, "00 00 " + up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTagDefineButton button;
        button.Ver(2);
        button.ID(1);
        button.Depth(1);
        button.UpSymbolID(5);
        EXPECT_EQ(button.SetAnction(QString::fromLatin1(c.script)), c.ok);
        EXPECT_EQ(scripts.lastMode, 1);
        // Skipping the 6-byte header leaves the ID (01 00), the flags and the action offset. The
        // key press goes into the high bits of the condition word: 65 << 9 = 0x8200, written 00
        // 82.
        EXPECT_EQ(Written(button).mid(18), head + c.tail);
    }
}

TEST(clsSWFTagDefineButton, StatesCompareOffsetAndColour) {
    SWFButtonMatrix a;
    SWFButtonMatrix b;
    // Two states are the same only when both their offset and their edit colour match.
    EXPECT_TRUE(clsSWFTagDefineButton::IsSameStateMatrix(a, b));
    b.inEditColor()->AddR(10);
    EXPECT_FALSE(clsSWFTagDefineButton::IsSameStateMatrix(a, b));
    EXPECT_FALSE(clsSWFTagDefineButton::IsSameStateMatrix(a, offsetBy(0, 1)));
}

TEST(clsSWFTagDefineButton, WrittenFromAButtonPropertyObject) {
    clsPropertyButton p;
    p.UpID(5);
    p.DownID(6);
    p.matrixDown()->TranslatePos(POINT{2, -1});
    p.matrixDown()->inEditColor->AddR(10);
    // The over state has no character of its own: its transform is not used.
    p.matrixOver()->TranslatePos(POINT{7, 7});
    clsSWFAdmin swf;
    // The down state keeps both its offset and its red change. The over offset is dropped because
    // over falls back to the up symbol.
    auto button = swf.GetNewButton(p, 1);
    EXPECT_EQ(button->TagNum(), 34);
    EXPECT_EQ(button->ID(), 1);

    SWFButtonMatrix down = offsetBy(2, -1);
    down.inEditColor()->AddR(10);
    EXPECT_EQ(records(*button), record(0x04, 6, down) + " " + record(0x0B, 5, {}) + " 00");
    // The state's edit colour is shared, not copied.
    EXPECT_EQ(SWFButtonMatrix::Of(p.matrixDown()).inEditColor(), p.matrixDown()->inEditColor);
    EXPECT_EQ(SWFButtonMatrix::Of(nullptr).TranslatePosX(), 0);
}

} // namespace
