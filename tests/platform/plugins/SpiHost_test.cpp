#include "platform/plugins/SpiHost.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kPlugins = QStringLiteral(QUILLO_SAMPLE_PLUGINS);

QString plugin(const char* name) { return kPlugins + QLatin1Char('/') + QLatin1String(name); }

// A 2 x 1 picture in the sample plug-in's format.
QByteArray samplePicture() {
    return QByteArray("QPIC\x02\x00\x01\x00", 8) + QByteArray("\x10\x20\x30\x40\x50\x60", 6);
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

class SpiHostTest : public ::testing::Test {
protected:
    void TearDown() override { spi::StopHost(); }
    QTemporaryDir dir;
};

TEST_F(SpiHostTest, LoadsAPluginAndReportsItsEntries) {
    auto image = spi::LoadLibrary(plugin("samplepic.spi"));
    ASSERT_TRUE(image);
    EXPECT_NE(image->module, 0u);
    EXPECT_EQ(image->entries, (1u << spi::eGetPluginInfo) | (1u << spi::eIsSupported) |
                                  (1u << spi::eGetPictureInfo) | (1u << spi::eGetPicture) |
                                  (1u << spi::eGetPreview) | (1u << spi::eConfigurationDlg));
    EXPECT_EQ(spi::ModuleHandle(plugin("samplepic.spi")), image->module);

    auto missing = spi::LoadLibrary(plugin("none.spi"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->module, 0u);

    auto info = spi::GetPluginInfo(image->module, 2, QByteArray(255, '\0'));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->result, 13);
    EXPECT_EQ(info->text.size(), 255);
    EXPECT_TRUE(info->text.startsWith("*.qpc; *.qpk;"));

    EXPECT_EQ(spi::FreeLibrary(image->module), 1);
    EXPECT_EQ(spi::ModuleHandle(plugin("samplepic.spi")), 0u);
}

TEST_F(SpiHostTest, DecodesAFileAtItsOffset) {
    const QString file = writeFile(dir, "a.qpc", QByteArray(128, 'p') + samplePicture());
    auto m = spi::LoadLibrary(plugin("samplepic.spi"))->module;
    EXPECT_EQ(spi::IsSupported(m, "a.qpc", false, QFile::encodeName(file)), 1);

    spi::Source src{false, QFile::encodeName(file), 0, 0};
    EXPECT_EQ(spi::GetPicture(m, false, src)->result, 2);
    src.length = 128;
    auto picture = spi::GetPicture(m, false, src);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->result, 0);
    ASSERT_TRUE(picture->info && picture->bits);
    EXPECT_EQ(picture->info->size(), 40);
    EXPECT_EQ(picture->bits->left(6), QByteArray("\x30\x20\x10\x60\x50\x40", 6));

    auto info = spi::GetPictureInfo(m, src);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 2);
    EXPECT_EQ(info->height, 1);
    EXPECT_EQ(info->colorDepth, 24);
}

// Each misbehaviour ends the host during the call, or its reply is refused; the call gives
// nothing, and the next call, in a fresh host, works.
TEST_F(SpiHostTest, ContainsEveryMisbehaviour) {
    struct Case {
        const char* mode;
        bool preview;
    };
    const Case cases[] = {
        {"crash-GetPicture", false}, {"abort-GetPicture", false}, {"exit-GetPicture", false},
        {"crash-GetPreview", true},  {"forged-handles", false},   {"small-info", false},
        {"short-rows", false},       {"absurd-size", false},      {"many-colours", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = writeFile(dir, "f.flt", QByteArray("FAULT ") + c.mode + "\n");
        auto m = spi::LoadLibrary(plugin("faulty.spi"))->module;
        const auto pid = spi::HostProcessId();
        EXPECT_FALSE(spi::GetPicture(m, c.preview, {false, QFile::encodeName(file), 0, 0}));
        EXPECT_EQ(spi::HostProcessId(), 0);
        EXPECT_EQ(spi::ModuleHandle(plugin("faulty.spi")), 0u);

        const QString good = writeFile(dir, "g.flt", "FAULT none\n");
        auto again = spi::LoadLibrary(plugin("faulty.spi"));
        ASSERT_TRUE(again);
        EXPECT_NE(spi::HostProcessId(), pid);
        auto picture = spi::GetPicture(again->module, false, {false, QFile::encodeName(good), 0, 0});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->result, 0);
        spi::StopHost();
    }
}

TEST_F(SpiHostTest, TakesArchiveListingsAsWholeRecords) {
    const QString file = writeFile(dir, "f.fla", "FAULT odd-listing\n");
    auto m = spi::LoadLibrary(plugin("faultyarc.spi"))->module;
    auto listing = spi::GetArchiveInfo(m, {false, QFile::encodeName(file), 0, 0});
    ASSERT_TRUE(listing && listing->block);
    EXPECT_EQ(listing->block->size(), 3 * spi::kFileInfoSize);
}

TEST(SpiProtocol, RefusesRepliesOutOfBounds) {
    spi::Writer ok;
    ok.i32(5).bytes("abc");
    EXPECT_TRUE(spi::ParsePluginInfoReply(ok.data(), 3));
    EXPECT_FALSE(spi::ParsePluginInfoReply(ok.data(), 2));
    EXPECT_FALSE(spi::ParsePluginInfoReply(ok.data().left(9), 3));
    spi::Writer extra = ok;
    extra.u8(0);
    EXPECT_FALSE(spi::ParsePluginInfoReply(extra.data(), 3));

    spi::Writer record;
    record.i32(0).u8(1).bytes(QByteArray(427, 0));
    EXPECT_FALSE(spi::ParseFileInfoReply(record.data()));
    spi::Writer badPresence;
    badPresence.i32(0).u8(2);
    EXPECT_FALSE(spi::ParseArchiveInfoReply(badPresence.data()));
}

} // namespace
