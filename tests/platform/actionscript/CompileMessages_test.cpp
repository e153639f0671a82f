// The compiler's messages: every one readable in the syntax check's language, and every one
// that reaches the error text survives its code page.
#include "core/vb/cp932.h"
#include "platform/actionscript/CompileMessages.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using aclib::Msg;

TEST(CompileMessages, EveryMessageIsJapaneseAndFitsTheErrorText) {
    ASSERT_EQ(aclib::Messages().size(), std::size_t(Msg::Count));
    for (const aclib::MsgText& m : aclib::Messages()) {
        const QString text = QString::fromUtf16(m.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(aclib::TextOf(m.id), text);
        // A Japanese letter (kana or kanji), not only ASCII words.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) ||
                   (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
        }));
        EXPECT_EQ(vb::cp932::Decode(vb::cp932::Encode(text)), text);
    }
    // The label and the note stand where the error text is taken apart at ":" and "'".
    for (const Msg m : {Msg::LabelSyntax, Msg::LabelError, Msg::LabelInternal, Msg::NoteNear,
                        Msg::NoteAtEnd, Msg::NoteInStatement, Msg::NoteAt}) {
        EXPECT_FALSE(aclib::TextOf(m).contains(u':'));
        EXPECT_FALSE(aclib::TextOf(m).contains(u'\''));
    }
}
