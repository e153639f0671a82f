/*
 * Tests how text files are decoded for symbol texts. DecodeTextFile reads the bytes as UTF-8 when
 * they are well formed, and otherwise as code page 932. A leading byte-order mark is dropped.
 * LoadSymbolText reads a file through a StoredPath and puts the decoded text into a
 * clsPropertyText, leaving it unchanged when the file is missing. Both tests run the same table of
 * cases, so loading a file and decoding its bytes must agree.
 */
#include "core/StoredPath.h"
#include "core/vb/cp932.h"
#include "import/SymbolText.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* what;
    QByteArray bytes;
    // Reading with vb::cp932::Decode lets the invalid UTF-8 cases avoid writing the code page 932
    // result by hand.
    QString text; // null: the bytes read as code page 932
};

// Kanji, katakana, full-width digits and a CR LF, so both encodings and line breaks are exercised.
const QString kJapanese = QString::fromUtf8("日本語テキスト\r\n２行目");

std::vector<DecodeCase> decodeCases() {
    const QByteArray bom("\xEF\xBB\xBF");
    // Well-formed UTF-8 wins even when the same bytes are valid code page 932. Only the first
    // byte-order mark is dropped.
    return {
        {"UTF-8 Japanese", kJapanese.toUtf8(), kJapanese},
        {"UTF-8 with one accented letter", QByteArray("caf\xC3\xA9"), QString::fromUtf8("café")},
        {"UTF-8 with a letter outside the basic plane", QByteArray("\xF0\x9F\x98\x80!"),
         QString::fromUtf8("😀!")},
        {"byte-order mark, dropped", bom + kJapanese.toUtf8(), kJapanese},
        {"byte-order mark before ASCII", bom + "abc", QStringLiteral("abc")},
        {"byte-order mark alone", bom, QString("")},
        {"byte-order mark twice: the second is a letter", bom + bom + "a",
         QString(QChar(0xFEFF)) + QStringLiteral("a")},
        {"code page 932 Japanese", vb::cp932::Encode(kJapanese), kJapanese},
        {"code page 932 half-width katakana", QByteArray("\xC3\xB7\xBD\xC4"),
         QString::fromUtf8("ﾃｷｽﾄ")},
        {"ASCII", QByteArray("plain\\text\r\n"), QStringLiteral("plain\\text\r\n")},
        {"empty", QByteArray(), QString("")},
        // Two half-width katakana whose bytes are also one well-formed UTF-8 letter: read as UTF-8.
        {"code page 932 that is well-formed UTF-8", QByteArray("\xC3\xBD"),
         QString::fromUtf8("ý")},
        // Not well-formed UTF-8: code page 932, as the bytes say there.
        {"UTF-8 cut inside its last letter", kJapanese.toUtf8().chopped(1), {}},
        {"overlong form of '/'", QByteArray("a\xC0\xAF"), {}},
        {"overlong three-byte form", QByteArray("\xE0\x80\xAF"), {}},
        {"surrogate half", QByteArray("\xED\xA0\x80"), {}},
        {"beyond U+10FFFF", QByteArray("\xF4\x90\x80\x80"), {}},
        {"lone trail byte", QByteArray("\x82\xA0\x80"), {}},
    };
}

TEST(SymbolText, DecodesUtf8AndCodePage932Files) {
    for (const DecodeCase& c : decodeCases()) {
        // Cases without an expected text take the code page 932 reading of the same bytes.
        const QString expected = c.text.isNull() ? vb::cp932::Decode(c.bytes) : c.text;
        EXPECT_EQ(mdlMain::DecodeTextFile(c.bytes), expected) << c.what;
    }
}

TEST(SymbolText, LoadsTheFileDecodedIntoTheText) {
    TempDir dir;
    for (const DecodeCase& c : decodeCases()) {
        const QString path = dir.file(QStringLiteral("memo.txt"));
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)) << c.what;
        clsPropertyText text;
        text.InitialText(QStringLiteral("before"));
        // The file is written before the check but not loaded, so only non-empty files are tried.
        if (c.bytes.isEmpty())
            continue; // an empty file is the file reader's error, told in a box
        ASSERT_TRUE(mdlMain::LoadSymbolText(text, StoredPath::FromNative(path))) << c.what;
        // Loading must match DecodeTextFile exactly, and replaces the "before" text.
        EXPECT_EQ(text.InitialText(), mdlMain::DecodeTextFile(c.bytes)) << c.what;
    }
    clsPropertyText text;
    text.InitialText(QStringLiteral("before"));
    EXPECT_FALSE(mdlMain::LoadSymbolText(
        text, StoredPath::FromNative(dir.file(QStringLiteral("missing.txt")))));
    // A missing file gives false and keeps the text it had.
    EXPECT_EQ(text.InitialText(), QStringLiteral("before"));
}

} // namespace
