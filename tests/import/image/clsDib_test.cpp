// Loading a decoded bitmap from image files and from an image plug-in's memory handles, and
// writing it again as JPEG.
#include "DibFixtures.h"
#include "core/StoredPath.h"
#include "tests/support/BmpFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// fromHex skips the spaces that group the rows below.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// ImageMagick's built-in rose picture cropped to 37 x 23 with its page offset reset; each
// successful load below expects that size.
const QStringList kBase = {QStringLiteral("rose:"), QStringLiteral("-crop"),
                           QStringLiteral("37x23+10+10"), QStringLiteral("+repage")};

// The loader is given paths in stored form, converted from the native ones the temporary folder
// returns.
QString stored(const QString& path) {
    return StoredPath::FromNative(path);
}

// The extension, in any letter case, sets eType before decoding: .tif gives kTypeUnknown and
// fails, JPEG bytes named .png keep kTypePng yet fail, and a missing .gif keeps kTypeGif; every
// failure leaves no pixel data.
TEST(clsDibLoad, TheExtensionChoosesTheDecoderInAnyLetterCase) {
    TempDir dir;
    const QByteArray jpeg = imagemagick::Make(kBase, dir.file(QStringLiteral("a.jpg")));
    const QByteArray png = imagemagick::Make(kBase, dir.file(QStringLiteral("a.png")));
    struct Case {
        const char* name;
        QByteArray bytes;
        std::int32_t eType;
        bool loads;
    };
    for (const Case& c : {Case{"b.JPG", jpeg, clsDib::kTypeJpeg, true},
                          Case{"b.jpeg", jpeg, clsDib::kTypeJpeg, true},
                          Case{"b.Png", png, clsDib::kTypePng, true},
                          Case{"b.tif", jpeg, clsDib::kTypeUnknown, false},
                          Case{"b.png", jpeg, clsDib::kTypePng, false},
                          Case{"missing.gif", {}, clsDib::kTypeGif, false}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        }
        clsDib dib;
        EXPECT_EQ(dib.LoadFromFile(stored(path), true), c.loads);
        EXPECT_EQ(dib.eType(), c.eType);
        if (c.loads) {
            EXPECT_EQ(dib.BitmapInfoHeader().biWidth, 37);
            EXPECT_EQ(dib.BitmapInfoHeader().biHeight, 23);
        } else {
            EXPECT_TRUE(dib.dib().isEmpty());
        }
    }
}

TEST(clsDibLoad, CoreHeaderBecomesAFullHeaderWithFourByteEntries) {
    bmpfile::Spec s;
    s.headerSize = 12;
    s.width = 3;
    s.height = 2;
    s.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        s.table.append(char(i)).append(char(i / 2)).append(char(255 - i));
    s.pixels = hex("00FF0100 02030400");
    TempDir dir;
    const QString path = dir.file(QStringLiteral("core.bmp"));
    ASSERT_TRUE(WriteFileBytes(path, bmpfile::Make(s)));
    clsDib dib;
    ASSERT_TRUE(dib.LoadFromFile(stored(path), true));
    const image::BITMAPINFOHEADER& h = dib.BitmapInfoHeader();
    // A 12-byte core header is read into a 40-byte header, with no compression and a colour count
    // of 0.
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);
    const QByteArray info = dib.BitmapInfo();
    for (int i : {0, 1, 128, 255})
        EXPECT_EQ(info.mid(40 + 4 * i, 4), s.table.mid(3 * i, 3) + '\0') << i;
    EXPECT_EQ(dib.dib(), s.pixels);
    // Three 8-bit pixels take 3 bytes, padded to a 4-byte row.
    EXPECT_EQ(dib.Stride(), 4);
}

TEST(clsDibLoad, TransparencyFlagsFollowTheFile) {
    TempDir dir;
    // -fx makes the five leftmost columns, where i is below 5, fully transparent and the rest
    // opaque.
    const QStringList alpha = QStringList(kBase)
                              << QStringLiteral("-alpha") << QStringLiteral("set")
                              << QStringLiteral("-channel") << QStringLiteral("A")
                              << QStringLiteral("-fx") << QStringLiteral("i<5?0:1")
                              << QStringLiteral("+channel");
    struct Case {
        const char* name;
        QStringList arguments;
        QString output;
        bool hasBlend, hasPalTrans;
    };
    // Every palette output, opaque or not, expects blHasPalTrans, while blHasBlend is expected
    // only where the alpha arguments made pixels transparent.
    const std::vector<Case> cases = {
        {"PNG with an alpha channel", alpha, QStringLiteral("PNG32:%1/a.png"), true, false},
        {"PNG palette with transparent entries", alpha, QStringLiteral("PNG8:%1/b.png"), true,
         true},
        {"opaque PNG palette", kBase, QStringLiteral("PNG8:%1/c.png"), false, true},
        {"GIF with a transparent colour", alpha, QStringLiteral("%1/d.gif"), true, true},
        {"GIF without", kBase, QStringLiteral("%1/e.gif"), false, true},
        {"JPEG", kBase, QStringLiteral("%1/f.jpg"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = c.output.arg(dir.path());
        imagemagick::Make(c.arguments, output);
        clsDib dib;
        // For a directory path starting with a slash, cutting at the first slash drops a prefix
        // such as PNG8: and leaves a plain path whole.
        ASSERT_TRUE(dib.LoadFromFile(stored(output.mid(output.indexOf(u'/'))), true));
        EXPECT_EQ(dib.blHasBlend(), c.hasBlend);
        EXPECT_EQ(dib.blHasPalTrans(), c.hasPalTrans);
        EXPECT_TRUE(dib.blBlend());
        if (c.hasBlend && !c.hasPalTrans) {
            // With a full alpha channel the alpha plane has one byte per pixel: 37 rounded up to
            // 40 per row, times 23 rows.
            EXPECT_EQ(dib.ADib().size(), 40 * 23) << "rows padded to 4 bytes";
            EXPECT_EQ(dib.AlphaStride(), 40);
        }
    }
}

// A plug-in's pair of memory blocks: the header with its colour table, and the rows.
struct PluginImage {
    // Owns two local memory blocks filled with the given bytes and frees both when destroyed.
    modMemory::Handle info = 0, bits = 0;
    PluginImage(const QByteArray& header, const QByteArray& rows) {
        info = LocalMemory::Alloc(0, static_cast<std::size_t>(header.size()));
        bits = LocalMemory::Alloc(0, static_cast<std::size_t>(rows.size()));
        if (info)
            std::memcpy(LocalMemory::Lock(info), header.data(), std::size_t(header.size()));
        if (bits)
            std::memcpy(LocalMemory::Lock(bits), rows.data(), std::size_t(rows.size()));
        // Both blocks end unlocked here, so a lock count seen after SethMemDib comes from that
        // call.
        LocalMemory::Unlock(info);
        LocalMemory::Unlock(bits);
    }
    ~PluginImage() {
        modMemory::FreeLocal(info);
        modMemory::FreeLocal(bits);
    }
};

QByteArray pluginHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                        qsizetype size = 40) {
    return dibtest::Header(width, height, bitCount, 0, size, '\7');
}

// Three 32-bit pixels make a 12-byte row, the rows are copied out of the handle, and eType keeps
// the value set before.
TEST(clsDibLoad, PluginHandlesAreCopied) {
    const QByteArray rows = hex("0102030405060708090A0B0C 0D0E0F101112131415161718");
    PluginImage image(pluginHeader(3, 2, 32, 2000), rows);
    clsDib dib;
    dib.eType(clsDib::kTypeBmp);
    ASSERT_TRUE(dib.SethMemDib(image.info, image.bits));
    EXPECT_EQ(dib.eType(), clsDib::kTypeBmp) << "left as it was";
    EXPECT_EQ(dib.dib(), rows);
    EXPECT_EQ(dib.Stride(), 12);
    // Of the 2000-byte info block, only 40 bytes of header and 1024 of colour table are kept.
    EXPECT_EQ(dib.BitmapInfo().mid(40), QByteArray(1024, '\7')) << "at most 1064 bytes";
    EXPECT_GT(LocalMemory::Flags(image.info) & 0xFF, 0u) << "left locked";
    // SaveJpg is expected to refuse an image taken from plug-in handles.
    EXPECT_FALSE(dib.SaveJpg(QStringLiteral("never.jpg"), 80));
}

TEST(clsDibLoad, RefusesPluginHandlesItCannotTrust) {
    struct Case {
        const char* name;
        QByteArray header;
        QByteArray rows;
    };
    // Each case breaks one check: 3 x 2 pixels of 4 bytes need 24 bytes of rows, not 23, and 32768
    // x 32768 x 4 is 2^32, which wraps to 0 in 32-bit arithmetic, so a 64-byte block must still be
    // refused.
    const std::vector<Case> cases = {
        {"info block under 40 bytes", pluginHeader(1, 1, 32).left(39), QByteArray(4, '\0')},
        {"rows shorter than the header says", pluginHeader(3, 2, 32), QByteArray(23, '\0')},
        {"rows of a height that wraps 32 bits", pluginHeader(32768, 32768, 32),
         QByteArray(64, '\0')},
        {"width past a SWF bitmap's side", pluginHeader(65536, 1, 8), QByteArray(65536, '\0')},
        {"no width", pluginHeader(0, 1, 8), QByteArray(4, '\0')},
        {"2 bits per pixel", pluginHeader(1, 1, 2), QByteArray(4, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginImage image(c.header, c.rows);
        clsDib dib;
        EXPECT_FALSE(dib.SethMemDib(image.info, image.bits));
        EXPECT_TRUE(dib.dib().isEmpty());
    }
    PluginImage valid(pluginHeader(1, 1, 32), QByteArray(4, '\0'));
    clsDib dib;
    // The handles themselves are checked too: a null info handle, a value that was never allocated
    // and a zero-length rows block are all refused.
    EXPECT_FALSE(dib.SethMemDib(0, valid.bits));
    EXPECT_FALSE(dib.SethMemDib(valid.info, 12345));
    modMemory::Handle empty = LocalMemory::Alloc(0, 0);
    EXPECT_FALSE(dib.SethMemDib(valid.info, empty));
    modMemory::FreeLocal(empty);
}

TEST(clsDibSave, SaveJpgWritesTheKeptImageAtTheQualityAsked) {
    TempDir dir;
    const QString source = dir.file(QStringLiteral("a.png"));
    imagemagick::Make(kBase, source);
    clsDib dib;
    // Loaded with false, the object can save; the same file loaded with true, at the end, cannot.
    ASSERT_TRUE(dib.LoadFromFile(stored(source), false));
    // Conversions since do not change what is written.
    dib.Change24to32();
    dib.blBottomUp(false);
    for (int quality : {37, 90}) {
        const QString out = dir.file(QStringLiteral("q%1.jpg").arg(quality));
        ASSERT_TRUE(dib.SaveJpg(stored(out), quality));
        // The quality asked for is read back from the written file, and the file loads again at 37
        // x 23.
        EXPECT_EQ(imagemagick::JpegQuality(out), quality);
        clsDib back;
        ASSERT_TRUE(back.LoadFromFile(stored(out), true));
        EXPECT_EQ(back.BitmapInfoHeader().biWidth, 37);
        EXPECT_EQ(back.BitmapInfoHeader().biHeight, 23);
    }
    // Saving is refused from a Copy, and after DeleteDIBHandle the object refuses too, without
    // creating the file.
    EXPECT_FALSE(dib.Copy().SaveJpg(stored(dir.file(QStringLiteral("copy.jpg"))), 80));
    dib.DeleteDIBHandle();
    EXPECT_FALSE(dib.SaveJpg(stored(dir.file(QStringLiteral("deleted.jpg"))), 80));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("deleted.jpg"))));

    clsDib released;
    ASSERT_TRUE(released.LoadFromFile(stored(source), true));
    EXPECT_FALSE(released.SaveJpg(stored(dir.file(QStringLiteral("released.jpg"))), 80));
}

} // namespace
