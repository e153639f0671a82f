/*
 * Checks how mdlMain loads image files through its built-in decoders and through .spi plug-ins,
 * and how it builds the file-dialog filters. The fixture points the user-file folder at a
 * temporary folder holding an spi subfolder. install copies a sample plug-in into a folder of its
 * own, and start brings the host up with just those folders. TearDown releases the plug-ins,
 * clears the filter list, stops the host and clears the folder, since all of that is global state
 * shared by every test. One 3 x 2 picture is built both in the sample plug-in's QPIC format and as
 * a 24-bit BMP, so the two load paths can be compared.
 */
#include "import/image/mdlImageFile.h"

#include "core/ProgramFolder.h"
#include "model/settings/mdlMainSettings.h"
#include "platform/plugins/SpiHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Folder of the sample plug-ins, fixed by a macro when the tests are compiled.
const QString kSamples = QStringLiteral(QUILLO_SAMPLE_PLUGINS);

// Pixels (red, green, blue) of a 3 x 2 picture, top row first.
QByteArray pixels() {
    QByteArray p;
    for (int i = 0; i < 6; ++i)
        p.append(char(10 + i)).append(char(100 + i)).append(char(200 + i));
    return p;
}

// The sample plug-in's format: a short header, then the pixels, top row first, in red, green, blue
// order.
QByteArray qpic() { return QByteArray("QPIC\x03\x00\x02\x00", 8) + pixels(); }

// The same picture as a 24-bit BMP file: rows bottom-up, blue first, padded to 4 bytes.
QByteArray bmp() {
    QByteArray rows;
    const QByteArray p = pixels();
    // y runs from 1 down to 0, so the bottom row is written first.
    for (int y = 1; y >= 0; --y) {
        for (int x = 0; x < 3; ++x) {
            const char* s = p.constData() + (y * 3 + x) * 3;
            rows.append(s[2]).append(s[1]).append(s[0]);
        }
        // Three pixels of 3 bytes make 9, padded with 3 zeros to 12.
        rows.append(3, '\0');
    }
    QByteArray f("BM");
    auto u32 = [&f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.append(char(v >> (8 * i)));
    };
    auto u16 = [&f](std::uint16_t v) { f.append(char(v)).append(char(v >> 8)); };
    // File size: a 14-byte file header and a 40-byte info header make 54, plus 24 bytes of rows.
    u32(54 + rows.size());
    u32(0);
    u32(54);
    u32(40);
    u32(3);
    u32(2);
    u16(1);
    u16(24);
    for (int i = 0; i < 6; ++i)
        u32(0);
    return f + rows;
}

class LoadImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdlMain::SetUserFileFolder(dir.path());
        QDir().mkpath(dir.file(QStringLiteral("spi")));
    }
    void TearDown() override {
        mdlMain::ReleaseSusiePlugins();
        mdlMain::SusieFilterList.clear();
        spi::StopHost();
        mdlMain::SetUserFileFolder(QString());
    }
    void install(const char* sample, const char* as, const QByteArray& mode = {}) {
        const QString folder = dir.file(QStringLiteral("spi/") + QLatin1String(as));
        QDir().mkpath(folder);
        QFile::copy(kSamples + QLatin1Char('/') + QLatin1String(sample),
                    folder + QLatin1Char('/') + QLatin1String(as) + QStringLiteral(".spi"));
        // Only a non-empty mode writes faulty.mode next to the copied plug-in.
        if (!mode.isEmpty())
            write(QStringLiteral("spi/") + QLatin1String(as) + QStringLiteral("/faulty.mode"), mode);
        folders.append(folder);
    }
    // Starts up with the plug-ins installed so far, each from its own folder.
    void start() {
        // Loading from the settings is switched off first, so the host starts empty and holds only
        // the folders added here.
        mdlMain::SaveFlgLoadSusie(false);
        mdlMain::StartSusiePlugins();
        for (const QString& f : folders)
            mdlMain::SusiePlugins->AddSPI(f, true, QString());
        mdlMain::SusieFilterList = mdlMain::SusiePlugins->GetCommonDialogString();
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    TempDir dir;
    QStringList folders;
};

// Plug-ins load from the saved folder only when loading is on and the folder exists; an empty or
// missing path gives an empty filter list, yet SusiePlugins is still created.
TEST_F(LoadImageFileTest, StartsWithThePluginsOfTheSettingsFolder) {
    install("samplepic.spi", "pic");
    struct Case {
        bool load;
        QString path;
        const char* filter;
    };
    const Case cases[] = {
        {true, folders[0], "*.QPC;*.QPK"},
        {false, folders[0], ""},
        {true, QString(), ""},
        {true, dir.file(QStringLiteral("missing")), ""},
    };
    for (const Case& c : cases) {
        mdlMain::SaveFlgLoadSusie(c.load);
        mdlMain::SaveSusiePath(c.path);
        mdlMain::StartSusiePlugins();
        ASSERT_NE(mdlMain::SusiePlugins, nullptr);
        EXPECT_EQ(mdlMain::SusieFilterList, QLatin1String(c.filter));
    }
}

TEST_F(LoadImageFileTest, ChoosesBetweenBuiltInDecodersAndPlugins) {
    install("samplepic.spi", "pic");
    install("faulty.spi", "bmpclaim", "FAULT claims-bmp");
    const QString bmpFile = write(QStringLiteral("a.BMP"), bmp());
    const QString qpcFile = write(QStringLiteral("x.qpc"), qpic());
    const QString notQpc = write(QStringLiteral("y.qpc"), "something else");
    const QString broken = write(QStringLiteral("z.bmp2"), "FAULT crash-GetPicture\n");
    struct Case {
        bool priority;
        QString file;
        std::int32_t width; // 0: no image
    };
    // A BMP goes to the built-in decoder unless the priority flag is on, in which case the plug-in
    // claiming bmp answers instead; QPC files reach the sample plug-in either way, and unknown or
    // missing files give no image.
    const Case cases[] = {
        {false, bmpFile, 3},  // built-in first, although a plug-in claims bmp
        {true, bmpFile, 2},   // the plug-in's 2 x 2 picture
        {false, qpcFile, 3},  {true, qpcFile, 3},
        {false, notQpc, 0},   // no plug-in takes it, and no built-in decoder knows it
        {false, broken, 0},   // taken by a plug-in that cannot decode it (type detection)
        {false, dir.file(QStringLiteral("none.png")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.priority ? " priority" : ""));
        start(); // no plug-in took a file before
        mdlMain::SaveFlgSusiePriority(c.priority);
        auto dib = mdlMain::LoadImageFile(c.file, true);
        if (c.width == 0) {
            EXPECT_EQ(dib, nullptr);
            continue;
        }
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->BitmapInfoHeader().biWidth, c.width);
    }
}

TEST_F(LoadImageFileTest, APictureReadThroughAPluginEqualsTheSameBmp) {
    install("samplepic.spi", "pic");
    start();
    auto viaPlugin = mdlMain::LoadImageFile(write(QStringLiteral("x.qpc"), qpic()), false);
    auto viaBmp = mdlMain::LoadImageFile(write(QStringLiteral("x.bmp"), bmp()), false);
    ASSERT_NE(viaPlugin, nullptr);
    ASSERT_NE(viaBmp, nullptr);
    // Pixel rows and header fields match the BMP exactly; an image from a plug-in gets eType 0 and
    // cannot be saved as JPEG.
    EXPECT_EQ(viaPlugin->dib(), viaBmp->dib());
    EXPECT_EQ(viaPlugin->BitmapInfoHeader().biWidth, viaBmp->BitmapInfoHeader().biWidth);
    EXPECT_EQ(viaPlugin->BitmapInfoHeader().biHeight, viaBmp->BitmapInfoHeader().biHeight);
    EXPECT_EQ(viaPlugin->BitmapInfoHeader().biBitCount, viaBmp->BitmapInfoHeader().biBitCount);
    EXPECT_EQ(viaPlugin->eType(), 0);
    EXPECT_FALSE(viaPlugin->SaveJpg(dir.file(QStringLiteral("o.jpg")), 80));
}

TEST_F(LoadImageFileTest, FiltersListThePluginPatternsAfterTheBuiltInOnes) {
    struct Case {
        QString plugins;
        const char* image;
        const char* bitmap;
    };
    // Each filter is a label with its patterns in parentheses, a bar, then the patterns again;
    // plug-in patterns follow the built-in ones, and the bitmap filter leaves out swf, tkw, svg
    // and svgz.
    const Case cases[] = {
        {QString(),
         "画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.tkw;*.svg;*.svgz)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.tkw;*.svg;*.svgz",
         "ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif"},
        {QStringLiteral("*.PIC;*.MAG"),
         "画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.tkw;*.svg;*.svgz;*.PIC;*.MAG)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.tkw;*.svg;*.svgz;*.PIC;*.MAG",
         "ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.PIC;*.MAG)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.PIC;*.MAG"},
    };
    for (const Case& c : cases) {
        mdlMain::SusieFilterList = c.plugins;
        EXPECT_EQ(mdlMain::GetImageFileFilter(), QString::fromUtf8(c.image));
        EXPECT_EQ(mdlMain::GetBitmapFileFilter(), QString::fromUtf8(c.bitmap));
    }
}

} // namespace
