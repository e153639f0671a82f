#include "platform/plugins/SpiHost.h"
#include "platform/plugins/SpiPlugin.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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
    void TearDown() override {
        spi::StopHost();
        spi::SetDeadlines(spi::Deadlines{});
    }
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

using namespace std::chrono_literals;

// Deadlines short enough that a hung call costs the test a second; long enough for a host to
// start and load a plug-in on a busy machine.
const spi::Deadlines kShort{1000ms, 1000ms, 1000ms};

// A plug-in that never returns is killed at its call's deadline: the call gives nothing, as for
// a crash, and the next call, in a fresh host, works.
TEST_F(SpiHostTest, KillsAPluginThatPassesItsDeadline) {
    spi::SetDeadlines(kShort);
    struct Case {
        const char* mode;
        // The call that hangs, after IsSupported has read the mode from the file.
        std::function<bool(std::uint64_t module, const QByteArray& path)> call;
    };
    const auto picture = [](std::uint64_t m, const QByteArray& path) {
        return spi::GetPicture(m, false, {false, path, 0, 0}).has_value();
    };
    const Case cases[] = {
        {"hang-IsSupported", nullptr},
        {"hang-GetPluginInfo",
         [](std::uint64_t m, const QByteArray&) {
             return spi::GetPluginInfo(m, 1, QByteArray(255, '\0')).has_value();
         }},
        {"hang-GetPictureInfo",
         [](std::uint64_t m, const QByteArray& path) {
             return spi::GetPictureInfo(m, {false, path, 0, 0}).has_value();
         }},
        {"hang-GetPicture", picture},
        {"stuck-progress", picture}, // reports, but never a step further
        {"hang-ConfigurationDlg",
         [](std::uint64_t m, const QByteArray&) {
             return spi::ConfigurationDlg(m, 0, 1).has_value();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QByteArray path =
            QFile::encodeName(writeFile(dir, "f.flt", QByteArray("FAULT ") + c.mode + "\n"));
        auto m = spi::LoadLibrary(plugin("faulty.spi"))->module;
        const bool supported = spi::IsSupported(m, "f.flt", false, path).has_value();
        EXPECT_EQ(supported, c.call != nullptr);
        if (c.call) {
            EXPECT_FALSE(c.call(m, path));
        }
        EXPECT_EQ(spi::HostProcessId(), 0);
        EXPECT_EQ(spi::ModuleHandle(plugin("faulty.spi")), 0u);

        const QString good = writeFile(dir, "g.flt", "FAULT none\n");
        auto again = spi::LoadLibrary(plugin("faulty.spi"));
        ASSERT_TRUE(again);
        auto decoded =
            spi::GetPicture(again->module, false, {false, QFile::encodeName(good), 0, 0});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->result, 0);
        spi::StopHost();
    }

    // A plug-in that hangs while it is loaded.
    const QTemporaryDir own;
    const QString copy = own.filePath(QStringLiteral("faulty.spi"));
    QFile::copy(plugin("faulty.spi"), copy);
    writeFile(own, "faulty.mode", "FAULT hang-load\n");
    EXPECT_FALSE(spi::LoadLibrary(copy));
    EXPECT_EQ(spi::HostProcessId(), 0);
}

// Each report that moves forward gives a picture or archive call its whole deadline again: six
// reports a quarter of the deadline apart outlast it.
TEST_F(SpiHostTest, ProgressReportsRestartTheDeadline) {
    spi::SetDeadlines(kShort);
    const QByteArray picture = QFile::encodeName(writeFile(dir, "p.flt", "FAULT progress 6 250\n"));
    auto m = spi::LoadLibrary(plugin("faulty.spi"))->module;
    auto decoded = spi::GetPicture(m, false, {false, picture, 0, 0});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->result, 0);

    const QByteArray archive = QFile::encodeName(writeFile(dir, "a.fla", "FAULT progress 6 250\n"));
    auto a = spi::LoadLibrary(plugin("faultyarc.spi"))->module;
    ASSERT_TRUE(spi::GetArchiveInfo(a, {false, archive, 0, 0})); // chooses the mode
    auto member = spi::GetFile(a, {false, archive, 4, SPI_OUTPUT_MEMORY}, QByteArray());
    ASSERT_TRUE(member);
    EXPECT_EQ(member->result, 0);
    EXPECT_EQ(member->block, QByteArray("xxxx"));
}

// However far its count moves, a call ends at its longest time in all: a plug-in that reports
// a step further every tenth of a second for ever is killed, as a hung one is.
TEST_F(SpiHostTest, ProgressNeverOutlastsTheLongestTime) {
    spi::SetDeadlines({1000ms, 1000ms, 1000ms, 2000ms});
    const QByteArray picture =
        QFile::encodeName(writeFile(dir, "p.flt", "FAULT progress 1000000 100\n"));
    auto m = spi::LoadLibrary(plugin("faulty.spi"))->module;
    EXPECT_FALSE(spi::GetPicture(m, false, {false, picture, 0, 0}));
    EXPECT_EQ(spi::LastFailure(), spi::Failure::Fault);
    EXPECT_EQ(spi::HostProcessId(), 0);

    const QByteArray archive =
        QFile::encodeName(writeFile(dir, "a.fla", "FAULT progress 1000000 100\n"));
    auto a = spi::LoadLibrary(plugin("faultyarc.spi"))->module;
    ASSERT_TRUE(spi::GetArchiveInfo(a, {false, archive, 0, 0})); // chooses the mode
    EXPECT_FALSE(spi::GetFile(a, {false, archive, 4, SPI_OUTPUT_MEMORY}, QByteArray()));
    EXPECT_EQ(spi::LastFailure(), spi::Failure::Fault);
}

// A call with no host to take it fails before any plug-in runs.
TEST_F(SpiHostTest, TellsACallThatReachedNoPlugin) {
    spi::SetHostProgram(dir.filePath(QStringLiteral("no-such-host")));
    EXPECT_FALSE(spi::LoadLibrary(plugin("samplepic.spi")));
    EXPECT_EQ(spi::LastFailure(), spi::Failure::NotCalled);
    spi::SetHostProgram(QString());
    ASSERT_TRUE(spi::LoadLibrary(plugin("samplepic.spi")));
    EXPECT_EQ(spi::LastFailure(), spi::Failure::None);
}

// The host itself loads no file that others may write, whoever asks for it.
TEST_F(SpiHostTest, LoadsNoPluginOthersMayWrite) {
    const QString copy = dir.filePath(QStringLiteral("pic.spi"));
    ASSERT_TRUE(QFile::copy(plugin("samplepic.spi"), copy));
    struct Case {
        QFileDevice::Permissions permissions;
        bool loads;
    };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const Case cases[] = {
        {owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup, false},
        {owner | QFileDevice::ReadOther | QFileDevice::WriteOther, false},
        {owner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(copy, c.permissions));
        auto loaded = spi::LoadLibrary(copy);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->module != 0, c.loads) << int(c.permissions);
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
