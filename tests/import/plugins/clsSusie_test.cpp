/*
 * Exercises clsSusie, which drives one Susie plug-in loaded in a separate host process through the
 * spi layer. SetUp points the user folder at a TempDir and copies the four sample plug-ins into
 * its spi subfolder. faulty.spi and faultyarc.spi take their misbehaviour from a "FAULT <mode>"
 * line, found either in the file they are asked about or in spi/faulty.mode. The tests follow a
 * plug-in from DllName through SetFile or SetMemoryHandle to DecodePicture, DecodeArchive and
 * ShowPicture. They check that each misbehaving call yields its failure value, one counted fault
 * in the settings file and no leftover SPI_CALLLOG record.
 */
#include "import/plugins/clsSusie.h"

#include "core/DibDevice.h"
#include "core/ProgramFolder.h"
#include "core/modMemory.h"
#include "import/plugins/mdlSusie.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/plugins/SpiHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <array>
#include <csignal>
#include <cstring>
#include <functional>

#include <unistd.h>

namespace {

const QString kSamples = QStringLiteral(QUILLO_SAMPLE_PLUGINS);

// A hung call costs a second (one whose progress rises for ever, three), and a host still
// starts in time on a busy machine.
const spi::Deadlines kShortDeadlines{std::chrono::seconds(1), std::chrono::seconds(1),
                                     std::chrono::seconds(1), std::chrono::seconds(3)};

// Kills the running host and waits until the system has closed its end of the socket; the host
// stays our child, for the program to reap.
void killHost() {
    // An ASSERT in a void helper only returns from it; a zero id means no host is running to kill.
    const std::int64_t pid = spi::HostProcessId();
    ASSERT_NE(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    // /proc/<pid>/stat holds the state letter two characters after the last ')'. The last one is
    // used because the command name in parentheses may itself contain one. A "Z" (zombie) or a
    // vanished file means the process is dead and its sockets are closed.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    for (;;) {
        QFile f(stat);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray line = f.readAll();
        const qsizetype paren = line.lastIndexOf(')');
        if (paren < 0 || line.mid(paren + 2, 1) == "Z")
            return;
        ::usleep(1000);
    }
}

// A picture in the sample plug-in's format: "QPIC", width, height, RGB rows top to bottom.
QByteArray qpic(int width, int height, const QByteArray& prefix = {}) {
    // Width and height are 16-bit little-endian. The pixel bytes are i×7, i×11 and i×13 cut to 8
    // bits, so qpic(3, 2) is 4 + 4 + 18 = 26 bytes after the prefix.
    QByteArray b = prefix + QByteArray("QPIC");
    b.append(char(width & 0xff)).append(char(width >> 8));
    b.append(char(height & 0xff)).append(char(height >> 8));
    for (int i = 0; i < width * height; ++i)
        b.append(char(i * 7)).append(char(i * 11)).append(char(i * 13));
    return b;
}

// An archive in the sample archive plug-in's format.
QByteArray qarc(const std::vector<std::tuple<QByteArray, QByteArray, QByteArray>>& members) {
    // Each member is a length byte and the path, a length byte and the name, a 32-bit
    // little-endian size, then the data.
    QByteArray b("QARC");
    for (const auto& [path, name, data] : members) {
        b.append(char(path.size())).append(path).append(char(name.size())).append(name);
        const auto n = std::uint32_t(data.size());
        b.append(char(n)).append(char(n >> 8)).append(char(n >> 16)).append(char(n >> 24));
        b.append(data);
    }
    return b;
}

class clsSusieTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdlMain::SetUserFileFolder(dir.path());
        QDir().mkpath(dir.file(QStringLiteral("spi")));
        for (const char* name : {"samplepic.spi", "samplearc.spi", "faulty.spi", "faultyarc.spi"})
            QFile::copy(kSamples + QLatin1Char('/') + QLatin1String(name), plugin(name));
    }
    void TearDown() override {
        spi::StopHost();
        spi::SetDeadlines(spi::Deadlines{});
        mdlMain::SetUserFileFolder(QString());
    }
    QString plugin(const char* name) const {
        return dir.file(QStringLiteral("spi/") + QLatin1String(name));
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Reads one counter of the plug-in's error-log section, 0 if it is absent. The key is a
    // function name or "Total".
    std::int32_t count(const QString& dll, const char* key) const {
        return ini::GetPrivateProfileInt(mdlSusie::ErrorLogSection(dll), QString::fromLatin1(key), 0,
                                         mdlSusie::SettingsFile());
    }
    // A new block of the program's heap holding the bytes.
    static LocalMemory::Handle block(const QByteArray& bytes) {
        // The caller owns the block and frees it with modMemory::FreeLocal.
        const LocalMemory::Handle h = LocalMemory::Alloc(0, size_t(bytes.size()));
        std::memcpy(LocalMemory::Lock(h), bytes.constData(), size_t(bytes.size()));
        LocalMemory::Unlock(h);
        return h;
    }
    static QByteArray bytesOf(LocalMemory::Handle h) {
        const QByteArray bytes(static_cast<const char*>(LocalMemory::Lock(h)),
                               qsizetype(LocalMemory::Size(h)));
        LocalMemory::Unlock(h);
        return bytes;
    }
    bool callLogPresent() const {
        // Only the SPI key is checked; it is non-empty while a call record exists.
        return !ini::GetPrivateProfileString(QStringLiteral("SPI_CALLLOG"), QStringLiteral("SPI"),
                                             QString(), 256, mdlSusie::SettingsFile())
                    .isEmpty();
    }
    TempDir dir;
};

TEST_F(clsSusieTest, LoadsAndClassifiesPlugins) {
    clsSusie image;
    image.DllName(plugin("samplepic.spi"));
    EXPECT_EQ(image.DllStyle(), 0);
    EXPECT_EQ(image.DllName(), QStringLiteral("samplepic.spi"));
    EXPECT_EQ(image.FileFilterString(), QStringLiteral("*.QPC;*.QPK"));
    EXPECT_EQ(image.ProductName(), QStringLiteral("Sample picture plug-in 1.0"));
    EXPECT_TRUE(image.SupportConfigurationDialog());
    EXPECT_EQ(image.ShowConfigurationDialog(0x5000), 0x5001); // parent id + function 1

    clsSusie archive;
    archive.DllName(plugin("samplearc.spi"));
    EXPECT_EQ(archive.DllStyle(), 1);
    EXPECT_FALSE(archive.SupportConfigurationDialog());
    EXPECT_EQ(archive.ShowConfigurationDialog(1), -1);

    struct Bad {
        QString path;
        const char* error;
        const char* function;
    };
    const QString text = write(QStringLiteral("text.spi"), "no shared object");
    // An empty path and a file that is no shared object both leave DllStyle 255 and an empty name.
    // Each gives its error text, with the setter's name and argument as ErrorFunction.
    const Bad bad[] = {
        {QString(), "クラスのメソッド、プロパティーが不正なパラメータで呼び出されました",
         "Property Let DllName()"},
        {text, "予期されていないエラーが発生しました:登録されようとしたSPIファイルは有効な形式ではありません",
         nullptr},
    };
    for (const Bad& b : bad) {
        clsSusie s;
        s.DllName(b.path);
        EXPECT_EQ(s.DllStyle(), 255);
        EXPECT_EQ(s.DllName(), QString());
        EXPECT_EQ(s.ErrorString(), QString::fromUtf8(b.error));
        EXPECT_EQ(s.ErrorFunction(), QStringLiteral("Property Let DllName(") + b.path + ")");
    }
    // Failing to load leaves no call record.
    EXPECT_FALSE(callLogPresent());
}

TEST_F(clsSusieTest, BoundsThePatternsAPluginClaims) {
    struct Case {
        const char* mode;
        const char* filter;
        const char* name;
    };
    // Each mode makes the plug-in report bad patterns or names. The expected results show the
    // pattern list capped at 64 entries, patterns whose lengths run past the buffer dropped, and
    // an unterminated name cut at 255 characters.
    const Case cases[] = {
        {"endless-patterns", "*.END", "Faulty pictures"}, // bounded, every entry the same
        {"overlong-patterns", "", "Faulty pictures"},     // lengths past the buffer add nothing
        {"name-without-nul", "*.FLT", nullptr},           // the name cut at the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode is written to spi/faulty.mode before DllName, which loads the plug-in.
        write(QStringLiteral("spi/faulty.mode"), QByteArray("FAULT ") + c.mode);
        clsSusie s;
        s.DllName(plugin("faulty.spi"));
        ASSERT_EQ(s.DllStyle(), 0);
        const QString filter = s.FileFilterString();
        if (QByteArray(c.filter) == "*.END")
            EXPECT_EQ(filter, QStringList(64, QStringLiteral("*.END")).join(QLatin1Char(';')));
        else
            EXPECT_EQ(filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(s.ProductName(), c.name ? QString::fromLatin1(c.name) : QString(255, QLatin1Char('N')));
        // Each case starts with a new host.
        spi::StopHost();
    }
}

TEST_F(clsSusieTest, DecodesAPictureBehindAPrefixAndItsPreview) {
    // 128 bytes of 'x' come before the QPIC tag, and the plug-in still finds the picture.
    const QString file = write(QStringLiteral("a.qpc"), qpic(3, 2, QByteArray(128, 'x')));
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    ASSERT_TRUE(s.SetFile(file));
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.ColorDepth(), 24);
    EXPECT_EQ(s.FileNumber(), 1);

    LocalMemory::Handle info = 0, bits = 0;
    EXPECT_EQ(s.DecodePicture(1, 0, 0, QString(), &info, &bits), 0);
    // 40 bytes is the size of a BITMAPINFOHEADER. The bits hold 2 rows of 3 RGB pixels, 9 bytes
    // each, padded to 12.
    EXPECT_EQ(LocalMemory::Size(info), 40u);
    EXPECT_EQ(LocalMemory::Size(bits), 2u * 12u);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);

    // With flag 1 a preview is asked for. The test expects this result value and the bits of a
    // single pixel, 3 bytes padded to 4.
    EXPECT_EQ(s.DecodePicture(1, 1, 0, QString(), &info, &bits), std::int32_t(0x80000000u));
    EXPECT_EQ(LocalMemory::Size(bits), 4u); // the one-pixel preview
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);

    const QString bmp = dir.file(QStringLiteral("out.bmp"));
    // Mode 0 writes a BMP file: 14 bytes of file header, 40 of info header and 24 of bits.
    EXPECT_EQ(s.DecodePicture(0, 0, 0, bmp), 0);
    EXPECT_EQ(QFileInfo(bmp).size(), 14 + 40 + 24);

    // Mode 1 without a bits handle pointer is an invalid call, giving 52 and the invalid-parameter
    // text.
    EXPECT_EQ(s.DecodePicture(1, 0, 0, QString(), &info), 52);
    EXPECT_EQ(s.ErrorString(),
              QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
}

TEST_F(clsSusieTest, WidthIsTheLowSixteenBitsSigned) {
    const QString file = write(QStringLiteral("wide.qpc"), qpic(40000, 1));
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    ASSERT_TRUE(s.SetFile(file));
    // qpic(40000, 1) stores 40000 (0x9C40) in 16 bits, and Width reads it signed: 40000 - 65536 =
    // -25536.
    EXPECT_EQ(s.Width(), std::int16_t(40000 - 65536));
}

TEST_F(clsSusieTest, SetFileComparesNamesExactly) {
    const QString lower = write(QStringLiteral("p.qpc"), qpic(1, 1));
    const QString upper = write(QStringLiteral("P.qpc"), "not a picture");
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    EXPECT_TRUE(s.SetFile(lower));
    // Setting the same name again succeeds.
    EXPECT_TRUE(s.SetFile(lower));
    // P.qpc differs only in case, so it is another file; it is asked about and refused for its
    // content.
    EXPECT_FALSE(s.SetFile(upper)); // another file: asked again, and refused
    EXPECT_EQ(s.ErrorString(), QStringLiteral("サポートされていないファイル形式です"));
    EXPECT_EQ(s.ErrorFunction(), QStringLiteral("SetFile(") + upper + ")");
}

// Every misbehaviour: the failure value, one fault under the function and the Total, no handles,
// no call record left, and the next good call works.
TEST_F(clsSusieTest, ContainsAMisbehavingPlugin) {
    // A case names the fault mode written into the file, the flags for DecodePicture, and the
    // function the fault is charged to.
    struct Case {
        const char* mode;
        std::int32_t flags;
        const char* function;
    };
    const Case cases[] = {
        {"crash-GetPicture", 0, "GetPicture"}, {"abort-GetPicture", 0, "GetPicture"},
        {"exit-GetPicture", 0, "GetPicture"},  {"forged-handles", 0, "GetPicture"},
        {"small-info", 0, "GetPicture"},       {"short-rows", 0, "GetPicture"},
        {"absurd-size", 0, "GetPicture"},      {"many-colours", 0, "GetPicture"},
        {"hang-GetPicture", 0, "GetPicture"},  {"stuck-progress", 0, "GetPicture"},
        {"progress 1000000 100", 0, "GetPicture"}, // rising for ever
    };
    spi::SetDeadlines(kShortDeadlines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Removing the settings file lets each case expect counts of exactly 1.
        QFile::remove(mdlSusie::SettingsFile());
        const QString bad = write(QStringLiteral("bad.flt"), QByteArray("FAULT ") + c.mode + "\n");
        clsSusie s;
        s.DllName(plugin("faulty.spi"));
        ASSERT_TRUE(s.SetFile(bad));
        // 7 is a marker value: a failed decode must leave both handles untouched.
        LocalMemory::Handle info = 7, bits = 7;
        EXPECT_EQ(s.DecodePicture(1, c.flags, 0, QString(), &info, &bits), 35);
        EXPECT_EQ(info, 7u);
        EXPECT_EQ(bits, 7u);
        EXPECT_EQ(s.ErrorString(), QStringLiteral("画像の展開に失敗しました"));
        // The fault is charged once to its function and once to Total. The call record is cleared
        // whether the plug-in crashed, hung or returned bad results.
        EXPECT_EQ(count(QStringLiteral("faulty.spi"), c.function), 1);
        EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 1);
        EXPECT_FALSE(callLogPresent());

        const QString good = write(QStringLiteral("good.flt"), "FAULT none\n");
        // A good file then decodes with the same clsSusie, so the plug-in works again after the
        // failure, and the Total is not raised again.
        ASSERT_TRUE(s.SetFile(good));
        EXPECT_EQ(s.DecodePicture(1, 0, 0, QString(), &info, &bits), 0);
        EXPECT_TRUE(modMemory::FreeLocal(info));
        EXPECT_TRUE(modMemory::FreeLocal(bits));
        EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 1);
    }
}

// A plug-in that hangs in IsSupported: the file is not taken, the hang counts as that
// function's fault, and the plug-in answers again afterwards.
TEST_F(clsSusieTest, CountsAHungIsSupportedAsAFault) {
    spi::SetDeadlines(kShortDeadlines);
    clsSusie s;
    s.DllName(plugin("faulty.spi"));
    // The hang makes SetFile return false with the unsupported-format text, and it counts one
    // IsSupported fault.
    EXPECT_FALSE(s.SetFile(write(QStringLiteral("h.flt"), "FAULT hang-IsSupported\n")));
    EXPECT_EQ(s.ErrorString(), QStringLiteral("サポートされていないファイル形式です"));
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "IsSupported"), 1);
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 1);
    EXPECT_FALSE(callLogPresent());
    EXPECT_TRUE(s.SetFile(write(QStringLiteral("g.flt"), "FAULT none\n")));
}

// A call that never reaches the plug-in (its host had gone) is no fault of the plug-in: result
// 20 with its own text, nothing counted, and the call record stays for the next start to count,
// as for a call that never returned. The next call starts a new host.
TEST_F(clsSusieTest, ACallThatNeverReachesThePluginIsNoFaultOfIt) {
    struct Case {
        const char* function;
        std::function<void(clsSusie&, const QString&)> call;
    };
    // Each case calls a different function into a host that was just killed.
    const Case cases[] = {
        {"IsSupported",
         [](clsSusie& s, const QString& file) { EXPECT_FALSE(s.FileSupported(file)); }},
        {"ConfigurationDlg",
         [](clsSusie& s, const QString&) { EXPECT_EQ(s.ShowConfigurationDialog(0), 20); }},
    };
    const QString file = write(QStringLiteral("n.flt"), "FAULT none\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        QFile::remove(mdlSusie::SettingsFile());
        clsSusie s;
        s.DllName(plugin("faulty.spi"));
        ASSERT_EQ(s.DllStyle(), 0);
        // The host is killed after DllName, so the next call finds it gone.
        killHost();
        c.call(s, file);
        EXPECT_EQ(s.ErrorString(),
                  QStringLiteral("SPI内部の関数呼び出し時に予期されていないエラーが発生しました"));
        // ShowConfigurationDialog gives 20 and FileSupported gives false, both with this text. No
        // Total is charged, and SPI_CALLLOG still names the function so the next start will count
        // it.
        EXPECT_EQ(s.ErrorFunction(), QLatin1String(c.function));
        EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 0);
        EXPECT_EQ(ini::GetPrivateProfileString(QStringLiteral("SPI_CALLLOG"),
                                               QStringLiteral("Function"), QString(), 256,
                                               mdlSusie::SettingsFile()),
                  QLatin1String(c.function));
        // The next call starts a new host, succeeds, and clears the record.
        EXPECT_TRUE(s.FileSupported(file));
        EXPECT_FALSE(callLogPresent());
    }

    // No host to load the plug-in in: an invalid plug-in, but no fault of its loading.
    QFile::remove(mdlSusie::SettingsFile());
    // With a host program that does not exist, loading fails with DllStyle 255, and neither
    // LoadLibrary nor Total is counted. The default host is restored right after DllName.
    spi::SetHostProgram(dir.file(QStringLiteral("no-such-host")));
    clsSusie s;
    s.DllName(plugin("faulty.spi"));
    spi::SetHostProgram(QString());
    EXPECT_EQ(s.DllStyle(), 255);
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "LoadLibrary"), 0);
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 0);
    EXPECT_FALSE(callLogPresent());
}

TEST_F(clsSusieTest, PreviewFallsBackToThePicture) {
    // GetPreview crashes. DecodePicture with the preview flag then decodes the full picture
    // instead and returns 0 rather than the preview result. The crash is charged to GetPreview.
    const QString file = write(QStringLiteral("p.flt"), "FAULT crash-GetPreview\n");
    clsSusie s;
    s.DllName(plugin("faulty.spi"));
    ASSERT_TRUE(s.SetFile(file));
    LocalMemory::Handle info = 0, bits = 0;
    EXPECT_EQ(s.DecodePicture(1, 1, 0, QString(), &info, &bits), 0);
    EXPECT_NE(info, 0u);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "GetPreview"), 1);
}

TEST_F(clsSusieTest, CountsFaultsAndStopsAtTheLimit) {
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    // SpiSEHError counts a fault under the function and in Total; ErrorCount with an empty name
    // reads Total.
    s.SpiSEHError(QStringLiteral("GetPicture"));
    s.SpiSEHError(QStringLiteral("GetPicture"));
    EXPECT_EQ(s.ErrorCount(QStringLiteral("GetPicture")), 2);
    EXPECT_EQ(s.ErrorCount(QString()), 2);
    ini::WritePrivateProfileString(mdlSusie::ErrorLogSection(QStringLiteral("samplepic.spi")),
                                   QStringLiteral("Total"), QStringLiteral("2147483647"),
                                   mdlSusie::SettingsFile());
    // Total is already at INT32_MAX (2147483647). The next fault raises GetPicture to 3 but leaves
    // Total there instead of wrapping.
    s.SpiSEHError(QStringLiteral("GetPicture"));
    EXPECT_EQ(s.ErrorCount(QStringLiteral("GetPicture")), 3);
    EXPECT_EQ(s.ErrorCount(QString()), 2147483647);
}

TEST_F(clsSusieTest, APluginThatCrashesWhenFreedIsNeverFreedAgain) {
    const QString file = write(QStringLiteral("f.flt"), "FAULT crash-free\n");
    {
        clsSusie s;
        s.DllName(plugin("faulty.spi"));
        ASSERT_TRUE(s.SetFile(file)); // chooses the mode
        // UnloadDLL reports success even though the plug-in crashes while being freed; the crash
        // is charged to FreeLibrary.
        EXPECT_TRUE(s.UnloadDLL());
    }
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "FreeLibrary"), 1);
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 1);
    EXPECT_FALSE(callLogPresent());

    clsSusie again;
    again.DllName(plugin("faulty.spi"));
    // A later clsSusie for the same plug-in refuses to free it, and the module stays loaded in the
    // host.
    EXPECT_FALSE(again.UnloadDLL());
    EXPECT_NE(spi::ModuleHandle(plugin("faulty.spi")), 0u);
}

TEST_F(clsSusieTest, ReadsArchiveMembersAndExtractsThem) {
    const QString file = write(QStringLiteral("a.qar"),
                               qarc({{"", "a.pic", "AAAA"}, {"sub\\", "b.pic", "BB"}}));
    clsSusie s;
    s.DllName(plugin("samplearc.spi"));
    ASSERT_TRUE(s.SetFile(file));
    EXPECT_EQ(s.FileNumber(), 2);
    QStringList names;
    EXPECT_EQ(s.GetExpandFileList(names), 2);
    // A member with an empty path is listed with a leading backslash.
    EXPECT_EQ(names, QStringList({QStringLiteral("\\a.pic"), QStringLiteral("sub\\b.pic")}));
    // Files is 1-based: 0 and 3 are out of range for two members and give an empty name.
    EXPECT_EQ(s.Files(0), QString());
    EXPECT_EQ(s.Files(3), QString());

    // With these arguments "2" is taken as an index, and member two comes back as a handle.
    const auto h = LocalMemory::Handle(s.DecodeArchive(QStringLiteral("2"), 1, 1, 0, false, QString()));
    ASSERT_TRUE(modMemory::IsLocalHandle(h));
    EXPECT_EQ(QByteArray(static_cast<const char*>(LocalMemory::Lock(h)), 2), QByteArray("BB"));
    // h is const, so a copy is passed to FreeLocal.
    auto copy = h;
    modMemory::FreeLocal(copy);

    const QString out = dir.file(QStringLiteral("out"));
    // Member names match regardless of case. Without the member path, the file lands directly in
    // out.
    EXPECT_EQ(s.DecodeArchive(QStringLiteral("sub\\B.PIC"), 0, 0, 0, false, out), 0);
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/b.pic")));
    // A name that no member has still returns 0.
    EXPECT_EQ(s.DecodeArchive(QStringLiteral("none"), 0, 0, 0, false, out), 0);

    // In index mode "x" is no number and gives the invalid-parameter text, while "3" is past the
    // two members.
    EXPECT_EQ(s.DecodeArchive(QStringLiteral("x"), 1, 0, 0, false, out), 0);
    EXPECT_EQ(s.ErrorString(),
              QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
    EXPECT_EQ(s.DecodeArchive(QStringLiteral("3"), 1, 0, 0, false, out), 0);
    EXPECT_EQ(s.ErrorString(), QStringLiteral("指定されたインデックス番号は無効です"));

    clsSusie image;
    image.DllName(plugin("samplepic.spi"));
    ASSERT_TRUE(image.SetFile(write(QStringLiteral("p.qpc"), qpic(1, 1))));
    // The picture plug-in cannot list archive members, so it gives -1 and the unsupported-method
    // text.
    EXPECT_EQ(image.GetExpandFileList(names), -1);
    EXPECT_EQ(image.ErrorString(),
              QStringLiteral("このメソッドは現在登録されているSPIファイルではサポートされません"));
    // s is the archive plug-in, so writing a picture from it gives 48.
    EXPECT_EQ(s.DecodePicture(0, 0, 0, QStringLiteral("x.bmp")), 48);
}

// Members whose name or path would lead out of the output folder are refused, nothing written.
TEST_F(clsSusieTest, RefusesMembersOutsideTheOutputFolder) {
    struct Case {
        QByteArray path;
        QByteArray name;
        bool useMemberPath;
    };
    // Names that climb out with ".." using either slash, absolute Unix or backslash-rooted names,
    // and a drive-letter name. With useMemberPath set, member paths that climb out or are rooted.
    const Case cases[] = {
        {"", "..\\evil", false},    {"", "../evil", false},     {"", "/tmp/evil", false},
        {"", "\\evil", false},      {"", "C:evil", false},      {"..\\", "evil", true},
        {"\\abs\\", "evil", true},  {"a\\..\\..\\", "evil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + c.name).toStdString());
        const QString file = write(QStringLiteral("t.qar"), qarc({{c.path, c.name, "EVIL"}}));
        // The output folder is two levels down, so a climb lands inside the TempDir where it can
        // be checked.
        const QString out = dir.file(QStringLiteral("deep/out"));
        clsSusie s;
        s.DllName(plugin("samplearc.spi"));
        ASSERT_TRUE(s.SetFile(file));
        EXPECT_EQ(s.DecodeArchive(QStringLiteral("1"), 1, 0, 0, c.useMemberPath, out), 0);
        // Each member is refused with the save-failure text while DecodeArchive returns 0, and
        // none of the three places a climb could reach holds a file.
        EXPECT_EQ(s.ErrorString(), QStringLiteral("ファイルの保存に失敗しました"));
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("deep/evil"))));
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("evil"))));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil")));
    }
}

TEST_F(clsSusieTest, CutsArchiveListingsToWholeRecords) {
    struct Case {
        const char* mode;
        std::int32_t files;
        QString first;
    };
    // odd-listing reports a listing that ends in a partial record, and only whole records are
    // kept. names-without-nul fills the path and name fields with no terminator, and each is cut
    // to 200 characters.
    const Case cases[] = {
        {"odd-listing", 2, QStringLiteral("\\m1.bin")},
        {"names-without-nul", 2, QString(200, QLatin1Char('P')) + "\\" + QString(200, QLatin1Char('F'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = write(QStringLiteral("l.fla"), QByteArray("FAULT ") + c.mode + "\n");
        clsSusie s;
        s.DllName(plugin("faultyarc.spi"));
        ASSERT_TRUE(s.SetFile(file));
        EXPECT_EQ(s.FileNumber(), c.files);
        EXPECT_EQ(s.Files(1), c.first);
    }
}

// A picture handed over in memory is asked about, measured and decoded from the block, shorter
// than the 2 KB a plug-in may read for the question.
TEST_F(clsSusieTest, DecodesAPictureGivenInMemory) {
    LocalMemory::Handle h = block(qpic(3, 2));
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    // A null handle is not supported.
    EXPECT_TRUE(s.MemorySupported(h, QStringLiteral("m.qpc")));
    EXPECT_FALSE(s.MemorySupported(0, QStringLiteral("m.qpc")));
    ASSERT_TRUE(s.SetMemoryHandle(h, QStringLiteral("m.qpc")));
    // FileMode 1 marks a memory source, and GetFile is then empty.
    EXPECT_EQ(s.FileMode(), 1);
    EXPECT_EQ(s.GetMemoryHandle(), h);
    EXPECT_EQ(s.GetFile(), QString());
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.ColorDepth(), 24);
    EXPECT_EQ(s.FileNumber(), 1);

    LocalMemory::Handle info = 0, bits = 0;
    ASSERT_EQ(s.DecodePicture(1, 0, 0, QString(), &info, &bits), 0);
    const QByteArray fromMemory = bytesOf(bits);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);
    EXPECT_EQ(s.DecodePicture(1, 1, 0, QString(), &info, &bits), std::int32_t(0x80000000u));
    EXPECT_EQ(LocalMemory::Size(bits), 4u);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);

    clsSusie fromFile;
    fromFile.DllName(plugin("samplepic.spi"));
    ASSERT_TRUE(fromFile.SetFile(write(QStringLiteral("m.qpc"), qpic(3, 2))));
    ASSERT_EQ(fromFile.DecodePicture(1, 0, 0, QString(), &info, &bits), 0);
    // The same picture decoded from a file gives identical bits.
    EXPECT_EQ(bytesOf(bits), fromMemory);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);

    LocalMemory::Handle other = block("not a picture");
    // A refused block clears the stored handle to 0, and ErrorFunction shows the handle as a
    // number.
    EXPECT_FALSE(s.SetMemoryHandle(other, QStringLiteral("x.qpc")));
    EXPECT_EQ(s.ErrorString(), QStringLiteral("サポートされていないファイル形式です"));
    EXPECT_EQ(s.ErrorFunction(),
              QStringLiteral("SetMemory(%1, x.qpc)").arg(QString::number(other)));
    EXPECT_EQ(s.GetMemoryHandle(), 0u);
    // With no source left, decoding fails with 32.
    EXPECT_EQ(s.DecodePicture(1, 0, 0, QString(), &info, &bits), 32);
    EXPECT_EQ(count(QStringLiteral("samplepic.spi"), "Total"), 0); // asked, not faulted
    modMemory::FreeLocal(other);
    modMemory::FreeLocal(h);

    // A plug-in may read 2 KB for the question, however short the block.
    LocalMemory::Handle shortBlock = block("FAULT reads-2k\n");
    clsSusie faulty;
    faulty.DllName(plugin("faulty.spi"));
    // The block is 15 bytes, yet the plug-in that reads 2 KB for the question still answers, and
    // no fault is counted.
    EXPECT_TRUE(faulty.MemorySupported(shortBlock, QStringLiteral("f.flt")));
    EXPECT_EQ(count(QStringLiteral("faulty.spi"), "Total"), 0);
    modMemory::FreeLocal(shortBlock);
}

// An archive handed over in memory: its members are listed, extracted from their place in the
// block into a handle or a file, and a member past the block's end is refused.
TEST_F(clsSusieTest, ExtractsMembersOfAnArchiveInMemory) {
    LocalMemory::Handle h = block(qarc({{"", "a.pic", "AAAA"}, {"sub\\", "b.pic", "BB"}}));
    clsSusie s;
    s.DllName(plugin("samplearc.spi"));
    ASSERT_TRUE(s.SetMemoryHandle(h, QStringLiteral("m.qar")));
    EXPECT_EQ(s.FileNumber(), 2);
    EXPECT_EQ(s.Files(2), QStringLiteral("sub\\b.pic"));

    auto member = LocalMemory::Handle(s.DecodeArchive(QStringLiteral("2"), 1, 1, 0, false, QString()));
    ASSERT_TRUE(modMemory::IsLocalHandle(member));
    EXPECT_EQ(bytesOf(member), QByteArray("BB"));
    modMemory::FreeLocal(member);
    EXPECT_EQ(count(QStringLiteral("samplearc.spi"), "Total"), 0);

    const QString out = dir.file(QStringLiteral("out"));
    // The name matches "\a.pic" regardless of case and is written out as a.pic.
    EXPECT_EQ(s.DecodeArchive(QStringLiteral("\\A.PIC"), 0, 0, 0, false, out), 0);
    QFile written(out + QStringLiteral("/a.pic"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("AAAA"));
    modMemory::FreeLocal(h);

    // The faulty archive plug-in places its second member at 14, past this 17-byte block's end.
    LocalMemory::Handle shortBlock = block("FAULT files-only\n");
    clsSusie faulty;
    faulty.DllName(plugin("faultyarc.spi"));
    ASSERT_TRUE(faulty.SetMemoryHandle(shortBlock, QStringLiteral("f.fla")));
    EXPECT_EQ(faulty.FileNumber(), 2);
    // Member two lies past the block's end, so extraction is refused with the invalid-handle text
    // and returns 0.
    EXPECT_EQ(faulty.DecodeArchive(QStringLiteral("2"), 1, 1, 0, false, out), 0);
    EXPECT_EQ(faulty.ErrorString(), QStringLiteral("メモリーハンドルが不正です"));
    modMemory::FreeLocal(shortBlock);
}

// A plug-in that gives no block extracts into the folder; the member is then read back into a
// handle, from an archive file and from one in memory alike.
TEST_F(clsSusieTest, ReadsBackAMemberThePluginOnlyWrites) {
    const QByteArray archive("FAULT files-only\n");
    LocalMemory::Handle h = block(archive);
    const QString out = dir.file(QStringLiteral("x"));
    // The same archive text is used as a file and as a block. Removing out first makes each pass
    // write m1.bin anew.
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory);
        QDir(out).removeRecursively();
        clsSusie s;
        s.DllName(plugin("faultyarc.spi"));
        ASSERT_TRUE(inMemory ? s.SetMemoryHandle(h, QStringLiteral("f.fla"))
                             : s.SetFile(write(QStringLiteral("f.fla"), archive)));
        // faultyarc only writes m1.bin into out; the wrapper then reads it back and returns its
        // bytes in a handle.
        auto member = LocalMemory::Handle(s.DecodeArchive(QStringLiteral("1"), 1, 1, 0, false, out));
        ASSERT_TRUE(modMemory::IsLocalHandle(member)) << s.ErrorString().toStdString();
        EXPECT_EQ(bytesOf(member), QByteArray("file"));
        modMemory::FreeLocal(member);
        EXPECT_TRUE(QFile::exists(out + QStringLiteral("/m1.bin")));
    }
    modMemory::FreeLocal(h);
}

// While a plug-in runs, app.ini names the call, the plug-in and the registered file; once the
// call returned the record is gone.
TEST_F(clsSusieTest, KeepsTheCallRecordWhileAPluginRuns) {
    const QString settings = mdlSusie::SettingsFile();
    // In this mode the plug-in copies the settings file to settings + ".during" while it runs, so
    // the copy shows the record as it stood during the call.
    const QString file = write(QStringLiteral("c.flt"), "FAULT copy-settings " +
                                                            QFile::encodeName(settings) + "\n");
    clsSusie s;
    s.DllName(plugin("faulty.spi"));
    ASSERT_TRUE(s.SetFile(file));
    LocalMemory::Handle info = 0, bits = 0;
    ASSERT_EQ(s.DecodePicture(1, 0, 0, QString(), &info, &bits), 0);
    modMemory::FreeLocal(info);
    modMemory::FreeLocal(bits);

    const QString during = settings + QStringLiteral(".during");
    ASSERT_TRUE(QFile::exists(during));
    // "(none)" is the default, so it marks a key that is absent.
    auto read = [](const QString& ini, const char* key) {
        return ini::GetPrivateProfileString(QStringLiteral("SPI_CALLLOG"), QString::fromLatin1(key),
                                            QStringLiteral("(none)"), 256, ini);
    };
    EXPECT_EQ(read(during, "Function"), QStringLiteral("GetPicture"));
    EXPECT_EQ(read(during, "SPI"), QStringLiteral("faulty.spi"));
    EXPECT_EQ(read(during, "File"), file);
    EXPECT_EQ(read(settings, "Function"), QStringLiteral("(none)"));
    EXPECT_EQ(read(settings, "SPI"), QStringLiteral("(none)"));
    EXPECT_EQ(read(settings, "File"), QStringLiteral("(none)"));
}

// A DibDevice that records the stretch mode set and the last StretchDIBits call as x, y, width,
// height, source width and source height; SetDIBitsToDevice draws nothing.
struct RecordingDevice : DibDevice {
    std::int32_t SetStretchBltMode(std::int32_t mode) override {
        this->mode = mode;
        return 0;
    }
    void SetDIBitsToDevice(std::int32_t, std::int32_t, std::int32_t, std::int32_t, QByteArrayView,
                           QByteArrayView) override {}
    void StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t srcWidth, std::int32_t srcHeight, QByteArrayView,
                       QByteArrayView) override {
        drawn = {x, y, width, height, srcWidth, srcHeight};
    }
    std::int32_t mode = 0;
    std::array<std::int32_t, 6> drawn{};
};

TEST_F(clsSusieTest, ShowsThePictureAtItsSizeOrFitted) {
    const QString file = write(QStringLiteral("s.qpc"), qpic(100, 50));
    struct Case {
        std::int32_t showType, boxWidth, boxHeight;
        std::array<std::int32_t, 6> drawn;
        const char* text;
    };
    // The picture is 100×50. Fitted (1) into 300×300 the width limits: scale 3, drawn 300×150
    // centred at y = (300 - 150) / 2 = 75. Into 300×100 the height limits: scale 2, 200×100 at x =
    // (300 - 200) / 2 = 50. 200×100 fits exactly. At its own size (0) it is drawn 100×50 at 0,0
    // although the box is larger. ErrorString holds a status line even on success.
    const Case cases[] = {
        {1, 300, 300, {0, 75, 300, 150, 100, 50}, "ShowPicture Return:50 PreView ShowFixControl"},
        {1, 300, 100, {50, 0, 200, 100, 100, 50}, "ShowPicture Return:50 PreView ShowFixControl"},
        {1, 200, 100, {0, 0, 200, 100, 100, 50}, "ShowPicture Return:50 PreView ShowFixControl"},
        {0, 300, 300, {0, 0, 100, 50, 100, 50}, "ShowPicture Return:50 PreView ShowDefault"},
    };
    clsSusie s;
    s.DllName(plugin("samplepic.spi"));
    ASSERT_TRUE(s.SetFile(file));
    for (const Case& c : cases) {
        RecordingDevice box;
        s.ShowType(c.showType);
        EXPECT_EQ(s.ShowPicture(box, c.boxWidth, c.boxHeight, QStringLiteral("picPreview"), 0, 0), 0);
        // COLORONCOLOR is set for each drawing.
        EXPECT_EQ(box.mode, DibDevice::COLORONCOLOR);
        EXPECT_EQ(box.drawn, c.drawn);
        EXPECT_EQ(s.ErrorString(), QLatin1String(c.text));
    }

    clsSusie archive;
    archive.DllName(plugin("samplearc.spi"));
    ASSERT_TRUE(archive.SetFile(write(QStringLiteral("a.qar"), qarc({{"", "a", "A"}}))));
    RecordingDevice box;
    // An archive plug-in has no picture to show. The result is this code with the
    // invalid-memory-handle text, and an ErrorFunction listing the control name and the two 0
    // arguments.
    EXPECT_EQ(archive.ShowPicture(box, 10, 10, QStringLiteral("pic"), 0, 0),
              std::int32_t(0x80040000u + 64));
    EXPECT_EQ(archive.ErrorString(), QStringLiteral("メモリーハンドルが不正です"));
    EXPECT_EQ(archive.ErrorFunction(), QStringLiteral("ShowPicture( pic, 0, 0)"));
}

} // namespace
