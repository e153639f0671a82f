/*
 * Checks how SymbolBitmap fills a clsPropertyBmp from a picture file, either as JPEG bytes or as
 * zlib-compressed lossless pixel data, and that failures leave the property as it was. The fixture
 * points the user folder at a temporary directory, copies a sample Susie plug-in there and starts
 * the plug-in host, so a file in the plug-in's own format is decoded through it. TearDown stops
 * the plug-ins and resets the folder again for later tests. Further tests check the layout
 * MakeLosslessBitmapData gives for each bit count, and the call through the installed project
 * services.
 */
#include "import/image/SymbolBitmap.h"

#include "core/ProgramFolder.h"
#include "core/mdlZlib.h"
#include "import/image/mdlImageFile.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsSymbolData.h"
#include "platform/plugins/SpiHost.h"
#include "tests/support/BmpFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// The folder of sample plug-ins is given by a macro set at build time.
const QString kSamples = QStringLiteral(QUILLO_SAMPLE_PLUGINS);

// The buffer is inflated in place to `expected` bytes; a result of 0 from UncompressBuffer counts
// as success. EXPECT is used rather than ASSERT because this helper returns a value.
QByteArray inflate(QByteArray bytes, std::int32_t expected) {
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, expected), 0);
    return bytes;
}

class SymbolBitmapTest : public ::testing::Test {
protected:
    // The plug-in is copied and the Susie flag and path are saved before StartSusiePlugins, which
    // is called last.
    void SetUp() override {
        mdlMain::SetUserFileFolder(dir.path());
        QDir().mkpath(dir.file(QStringLiteral("spi")));
        QFile::copy(kSamples + QStringLiteral("/samplepic.spi"), dir.file(QStringLiteral("spi/pic.spi")));
        mdlMain::SaveFlgLoadSusie(true);
        mdlMain::SaveSusiePath(dir.file(QStringLiteral("spi")));
        mdlMain::StartSusiePlugins();
    }
    // Reverses SetUp: plug-ins released, filter list cleared, host stopped, and the user folder
    // reset so later tests do not see this temporary directory.
    void TearDown() override {
        mdlMain::ReleaseSusiePlugins();
        mdlMain::SusieFilterList.clear();
        spi::StopHost();
        mdlMain::SetUserFileFolder(QString());
    }
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(dir.file(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // A 2 x 1 picture in the sample plug-in's format.
    QString picture() const {
        // Fourteen bytes in the sample plug-in's format; the length is given explicitly because
        // the bytes hold zeros.
        return write("p.qpc", QByteArray("QPIC\x02\x00\x01\x00\x0a\x64\xc8\x0b\x65\xc9", 14));
    }
    TempDir dir;
};

// A picture decoded by a plug-in is encoded from its pixels in JPEG mode.
TEST_F(SymbolBitmapTest, EncodesAPluginPictureAsJpeg) {
    clsPropertyBmp p;
    p.blJpegComp(true);
    p.JpegQuality(80);
    ASSERT_TRUE(SymbolBitmap::LoadSymbolBitmap(p, picture()));
    EXPECT_TRUE(p.blJpeg());
    // Every JPEG stream starts with the bytes FF D8 FF.
    EXPECT_TRUE(p.bufBmp().startsWith("\xff\xd8\xff"));
    EXPECT_EQ(p.BitCount(), 32);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.height(), 1);
    // JPEG encoding goes through this temporary file, which must be gone afterwards.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("_jpgTemp.jpg"))));
}

TEST_F(SymbolBitmapTest, StoresLosslessDataTopDownWithPremultipliedAlpha) {
    clsPropertyBmp p;
    ASSERT_TRUE(SymbolBitmap::LoadSymbolBitmap(p, picture()));
    EXPECT_FALSE(p.blJpeg());
    EXPECT_EQ(p.BitCount(), 32);
    // The inflated data is eight bytes, four for each of the two pixels.
    EXPECT_EQ(inflate(p.bufBmp(), 8), QByteArray("\xff\x0a\x64\xc8\xff\x0b\x65\xc9", 8));
}

// A file that cannot be read leaves the property as it was.
TEST_F(SymbolBitmapTest, AFailedReadChangesNothing) {
    clsPropertyBmp p;
    p.blJpegComp(true);
    p.bufBmp("old data");
    p.BitCount(8);
    // One name is handled by a built-in decoder and the other by the plug-in; both must fail
    // without touching the property.
    for (const char* name : {"missing.png", "missing.qpc"}) {
        EXPECT_FALSE(SymbolBitmap::LoadSymbolBitmap(p, dir.file(QLatin1String(name))));
        EXPECT_FALSE(p.blJpeg());
        EXPECT_EQ(p.bufBmp(), QByteArray("old data"));
        EXPECT_EQ(p.BitCount(), 8);
    }
}

// A picture that decodes but cannot be written as JPEG (wider than the format allows) leaves the
// property as it was, with no temporary file behind.
TEST_F(SymbolBitmapTest, AFailedJpegEncodingChangesNothing) {
    bmpfile::Spec spec;
    // One column more than libjpeg's largest dimension, 65500.
    spec.width = 65501;
    // A 24-bit row of 65501 pixels: 196503 bytes rounded up to 196504.
    spec.pixels = QByteArray((65501 * 3 + 3) / 4 * 4, '\x40');
    const QString wide = write("wide.bmp", bmpfile::Make(spec));
    // The file itself decodes, so the failure below can only come from JPEG encoding.
    ASSERT_TRUE(mdlMain::LoadImageFile(wide, true));
    clsPropertyBmp p;
    p.blJpegComp(true);
    p.bufBmp("old data");
    p.BitCount(8);
    p.Width(7);
    EXPECT_FALSE(SymbolBitmap::LoadSymbolBitmap(p, wide));
    EXPECT_FALSE(p.blJpeg());
    EXPECT_EQ(p.bufBmp(), QByteArray("old data"));
    EXPECT_EQ(p.BitCount(), 8);
    EXPECT_EQ(p.Width(), 7);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("_jpgTemp.jpg"))));
}

TEST_F(SymbolBitmapTest, OpeningAProjectReadsBitmapsThroughTheServices) {
    ImageProjectServices services;
    ProjectServices::Install(&services);
    clsSymbolData symbol;
    symbol.eType(3);
    symbol.FilePathName(picture());
    EXPECT_TRUE(ProjectServices::Current().LoadSymbolBitmap(symbol));
    auto p = std::dynamic_pointer_cast<clsPropertyBmp>(symbol.PropertyData());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 2);
    symbol.FilePathName(dir.file(QStringLiteral("missing.bmp")));
    EXPECT_FALSE(ProjectServices::Current().LoadSymbolBitmap(symbol));
    // Removes the global services again so that later tests do not use this stack object.
    ProjectServices::Install(nullptr);
}

TEST(MakeLosslessBitmapData, LaysOutEachBitCount) {
    // A 40-byte header plus 256 four-byte colour entries, 1064 bytes. Only the low byte of width,
    // height and bit count is set, at their little-endian offsets, so each value must be below
    // 256.
    auto info = [](int bits, int width, int height) {
        QByteArray b(1064, '\0');
        b[0] = 40;
        b[4] = char(width);
        b[8] = char(height);
        b[12] = 1;
        b[14] = char(bits);
        return b;
    };
    QByteArray info8 = info(8, 2, 1);
    info8[40] = char(100); // blue
    info8[41] = char(50);  // green
    info8[42] = char(200); // red
    info8[43] = char(128); // alpha
    // 1024 bytes of colour table plus one 4-byte row for the two 8-bit pixels.
    const QByteArray out8 = inflate(SymbolBitmap::MakeLosslessBitmapData(QByteArray(4, '\0'), info8), 1028);
    EXPECT_EQ(out8.size(), 1028);
    EXPECT_EQ(out8.left(4), QByteArray("\x64\x19\x32\x80", 4));

    const QByteArray out16 = inflate(
        SymbolBitmap::MakeLosslessBitmapData(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8), info(16, 3, 1)), 8);
    // Three 16-bit pixels fill six bytes and two bytes pad the row; each pair of bytes is swapped,
    // and the padding comes out as zeros.
    EXPECT_EQ(out16, QByteArray("\x02\x01\x04\x03\x06\x05\x00\x00", 8));

    const QByteArray out32 = inflate(
        SymbolBitmap::MakeLosslessBitmapData(QByteArray("\x10\x20\x30\x00\xff\x80\x40\x80", 8), info(32, 2, 1)), 8);
    // The first pixel has alpha 0 and comes out as all zeros.
    EXPECT_EQ(out32, QByteArray("\x00\x00\x00\x00\x80\x20\x40\x80", 8));
}

} // namespace
