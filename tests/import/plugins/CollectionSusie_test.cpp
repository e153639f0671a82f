/*
 * Exercises CollectionSusie, the ordered list of Susie plug-ins loaded through the plug-in host.
 * The fixture points the user folder at a TempDir, installs sample plug-ins under new names in its
 * spi subfolder, and seeds or reads fault counters in the settings file through the ini helpers.
 * The tests cover ordering by stored fault Totals, resetting counters when a plug-in file's stamp
 * changes, charging a call that a previous run died in, refusing plug-ins other users can change,
 * dropping one that hangs while loading, per-call loading of large sets, and choosing the plug-in
 * for a file. TearDown stops the host and restores the default deadlines, so no test inherits a
 * host or a timeout from another.
 */
#include "import/plugins/CollectionSusie.h"

#include "core/ProgramFolder.h"
#include "import/plugins/mdlSusie.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/plugins/SpiHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSamples = QStringLiteral(QUILLO_SAMPLE_PLUGINS);

class CollectionSusieTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdlMain::SetUserFileFolder(dir.path());
        QDir().mkpath(folder());
    }
    void TearDown() override {
        spi::StopHost();
        spi::SetDeadlines(spi::Deadlines{});
        mdlMain::SetUserFileFolder(QString());
    }
    QString folder() const { return dir.file(QStringLiteral("spi")); }
    // A copy of a sample plug-in under another name.
    QString install(const char* sample, const QString& name) const {
        const QString target = folder() + QLatin1Char('/') + name;
        QFile::copy(kSamples + QLatin1Char('/') + QLatin1String(sample), target);
        return target;
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Seeds a fault Total together with an SPI_DATETIME stamp that matches the file, so Add keeps
    // the counter instead of resetting it.
    void setTotal(const QString& path, std::int32_t total) const {
        const QString name = QFileInfo(path).fileName();
        QDateTime t = QFileInfo(path).lastModified();
        // The stored stamp carries whole seconds only, so the milliseconds of the modification
        // time are dropped before formatting; 12:34:56.789 is written as 12:34:56.
        t = QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
        ini::WritePrivateProfileString(QStringLiteral("SPI_DATETIME"), name,
                                       t.toString(QStringLiteral("yyyy/M/d H:mm:ss")),
                                       mdlSusie::SettingsFile());
        ini::WritePrivateProfileString(mdlSusie::ErrorLogSection(name), QStringLiteral("Total"),
                                       QString::number(total), mdlSusie::SettingsFile());
    }
    std::int32_t total(const char* name) const {
        return ini::GetPrivateProfileInt(mdlSusie::ErrorLogSection(QLatin1String(name)),
                                         QStringLiteral("Total"), 0, mdlSusie::SettingsFile());
    }
    static QStringList order(const CollectionSusie& c) {
        QStringList names;
        c.ForEach([&](const std::shared_ptr<clsSusie>& s) { names.append(s->DllName()); });
        return names;
    }
    TempDir dir;
};

TEST_F(CollectionSusieTest, OrdersByFaultTotalsNewestFirstOnTies) {
    struct Case {
        std::vector<std::pair<const char*, int>> added; // name, Total
        QStringList expected;
    };
    // With equal Totals the plug-in added last comes first (c, b, a). Otherwise lower Totals come
    // first, giving a 0, b 2, d 3, c 5.
    const Case cases[] = {
        {{{"a.spi", 0}, {"b.spi", 0}, {"c.spi", 0}}, {"c.spi", "b.spi", "a.spi"}},
        {{{"a.spi", 0}, {"b.spi", 2}, {"c.spi", 5}, {"d.spi", 3}},
         {"a.spi", "b.spi", "d.spi", "c.spi"}},
    };
    for (const Case& c : cases) {
        // A fresh settings file for each case, so Totals from the previous case cannot affect the
        // order.
        QFile::remove(mdlSusie::SettingsFile());
        CollectionSusie col;
        for (const auto& [name, faults] : c.added) {
            const QString path = install("samplepic.spi", QLatin1String(name));
            setTotal(path, faults);
            EXPECT_TRUE(col.Add(path, QString(), true));
            EXPECT_EQ(total(name), faults); // the stored date-time matched: counters kept
        }
        EXPECT_EQ(order(col), c.expected);
        spi::StopHost();
        for (const auto& [name, faults] : c.added)
            QFile::remove(folder() + QLatin1Char('/') + QLatin1String(name));
    }
}

TEST_F(CollectionSusieTest, AChangedPluginFileStartsWithoutFaults) {
    const QString path = install("samplepic.spi", QStringLiteral("x.spi"));
    // The file's Total of 4 is seeded first, then the stamp is overwritten with one that cannot
    // match the file.
    setTotal(path, 4);
    ini::WritePrivateProfileString(QStringLiteral("SPI_DATETIME"), QStringLiteral("x.spi"),
                                   QStringLiteral("2001/2/3 4:05:06"), mdlSusie::SettingsFile());
    CollectionSusie col;
    EXPECT_TRUE(col.Add(path, QString(), true));
    // The stamp mismatch reset Total to 0 and replaced the stored stamp with the file's.
    EXPECT_EQ(total("x.spi"), 0);
    EXPECT_NE(ini::GetPrivateProfileString(QStringLiteral("SPI_DATETIME"), QStringLiteral("x.spi"),
                                           QString(), 256, mdlSusie::SettingsFile()),
              QStringLiteral("2001/2/3 4:05:06"));

    ini::WritePrivateProfileString(QStringLiteral("SPI_DATETIME"), QStringLiteral("y.spi"),
                                   QStringLiteral("no date"), mdlSusie::SettingsFile());
    // A stored stamp that is no date at all makes Add throw VbError instead of being treated as a
    // mismatch. The failed Add leaves only x.spi in the collection.
    EXPECT_THROW(col.Add(install("samplepic.spi", QStringLiteral("y.spi")), QString(), true),
                 vb::VbError);
    EXPECT_EQ(col.Count(), 1);
}

TEST_F(CollectionSusieTest, CountsTheCallAPreviousRunDiedIn) {
    const QString settings = mdlSusie::SettingsFile();
    // An SPI_CALLLOG naming a function and a plug-in is the record left when a run dies inside a
    // plug-in call.
    ini::WritePrivateProfileString(QStringLiteral("SPI_CALLLOG"), QStringLiteral("Function"),
                                   QStringLiteral("GetPicture"), settings);
    ini::WritePrivateProfileString(QStringLiteral("SPI_CALLLOG"), QStringLiteral("SPI"),
                                   QStringLiteral("x.spi"), settings);
    { CollectionSusie col; }
    // Merely constructing the collection charged that call: one fault under GetPicture and one in
    // Total.
    EXPECT_EQ(ini::GetPrivateProfileInt(mdlSusie::ErrorLogSection(QStringLiteral("x.spi")),
                                        QStringLiteral("GetPicture"), 0, settings),
              1);
    EXPECT_EQ(total("x.spi"), 1);
    QFile f(settings);
    f.open(QIODevice::ReadOnly);
    // Checked in the raw text, so the section name itself is gone and not just its keys.
    EXPECT_FALSE(f.readAll().contains("SPI_CALLLOG"));

    // A record without a plug-in changes nothing.
    ini::WritePrivateProfileString(QStringLiteral("SPI_CALLLOG"), QStringLiteral("Function"),
                                   QStringLiteral("GetPicture"), settings);
    { CollectionSusie col; }
    // A record with a Function but no SPI charges no plug-in, so the Total stays 1.
    EXPECT_EQ(total("x.spi"), 1);
}

TEST_F(CollectionSusieTest, AddsTheFoldersPlugins) {
    // The upper-case ".SPI" extension still counts, while readme.txt is passed over.
    install("samplepic.spi", QStringLiteral("pic.SPI"));
    install("samplearc.spi", QStringLiteral("arc.spi"));
    write(QStringLiteral("spi/readme.txt"), "not a plug-in");
    struct Case {
        QString folder;
        std::int32_t count;
    };
    // A folder path with or without a trailing slash finds the plug-ins, while a file path or a
    // missing folder adds nothing. With true only one of the two samples is added, while with
    // false below both are.
    const Case cases[] = {
        {folder(), 1},
        {folder() + QLatin1Char('/'), 1},
        {folder() + QStringLiteral("/pic.SPI"), 0},
        {dir.file(QStringLiteral("missing")), 0},
    };
    for (const Case& c : cases) {
        CollectionSusie col;
        EXPECT_EQ(col.AddSPI(c.folder, true, QString()), c.count) << c.folder.toStdString();
        // AutoUnload stays off for a set this small.
        EXPECT_EQ(col.AutoUnload(), false);
    }
    CollectionSusie both;
    EXPECT_EQ(both.AddSPI(folder(), false, QString()), 2);
    // Item looks names up regardless of case; the picture plug-in reports DllStyle 0.
    EXPECT_EQ(both.Item(QStringLiteral("PIC.spi"))->DllStyle(), 0);
    CollectionSusie empty;
    // An empty collection returns nullptr for item 1 rather than throwing.
    EXPECT_EQ(empty.Item(1), nullptr);
}

// A plug-in file that another user placed or can change, or one in such a folder, is not
// loaded; the collection keeps why, for the plug-in list.
TEST_F(CollectionSusieTest, RefusesPluginsOtherUsersCanChange) {
    // Modes and owners are set with chmod and chown on each case's own folder. Reasons are
    // compared as the exact text the collection keeps.
    const uid_t us = geteuid();
    const uid_t other = 12345;
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        uid_t fileOwner;
        uid_t folderOwner;
        const char* reason; // nullptr: loaded
    };
    const Case cases[] = {
        {"0644 in 0755", 0644, 0755, us, us, nullptr},
        {"0600 in 0700", 0600, 0700, us, us, nullptr},
        {"0664", 0664, 0755, us, us, "読込しません：他のユーザーも書き込めるファイルです"},
        {"0666", 0666, 0755, us, us, "読込しません：他のユーザーも書き込めるファイルです"},
        {"folder 0775", 0644, 0775, us, us,
         "読込しません：他のユーザーも書き込めるフォルダにあります"},
        {"folder 0777", 0644, 0777, us, us,
         "読込しません：他のユーザーも書き込めるフォルダにあります"},
        {"file of another user", 0644, 0755, other, us, "読込しません：他のユーザーのファイルです"},
        {"folder of another user", 0644, 0755, us, other,
         "読込しません：他のユーザーのフォルダにあります"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString here = dir.file(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(here));
        const QByteArray file = QFile::encodeName(here + QStringLiteral("/pic.spi"));
        ASSERT_TRUE(
            QFile::copy(kSamples + QStringLiteral("/samplepic.spi"), QFile::decodeName(file)));
        ASSERT_EQ(chmod(file.constData(), c.fileMode), 0);
        ASSERT_EQ(chmod(QFile::encodeName(here).constData(), c.folderMode), 0);
        // Only root gives files away (the tests run as root).
        if ((c.fileOwner != us && chown(file.constData(), c.fileOwner, gid_t(-1)) != 0) ||
            (c.folderOwner != us &&
             chown(QFile::encodeName(here).constData(), c.folderOwner, gid_t(-1)) != 0)) {
            // chown to another user needs root. Without it the case is reported as failed and the
            // next one runs.
            ADD_FAILURE() << "cannot give the file to another user";
            continue;
        }
        CollectionSusie col;
        // A refused plug-in is not counted by AddSPI, but it appears in Refused with its file name
        // and reason.
        EXPECT_EQ(col.AddSPI(here, true, QString()), c.reason ? 0 : 1);
        if (c.reason) {
            ASSERT_EQ(col.Refused().size(), 1u);
            EXPECT_EQ(col.Refused()[0].name, QStringLiteral("pic.spi"));
            EXPECT_EQ(col.Refused()[0].reason, QString::fromUtf8(c.reason));
        } else {
            EXPECT_TRUE(col.Refused().empty());
        }
        spi::StopHost();
    }

    // A link is judged by the file it leads to and the folder that holds that file.
    const QString open = dir.file(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(QFile::copy(kSamples + QStringLiteral("/samplepic.spi"), open + "/pic.spi"));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    // The link lies in the test's own spi folder, but its target sits in the 0777 folder, and that
    // folder decides the reason.
    ASSERT_TRUE(QFile::link(open + "/pic.spi", folder() + QStringLiteral("/link.spi")));
    CollectionSusie col;
    EXPECT_EQ(col.AddSPI(folder(), true, QString()), 0);
    ASSERT_EQ(col.Refused().size(), 1u);
    EXPECT_EQ(col.Refused()[0].reason,
              QStringLiteral("読込しません：他のユーザーも書き込めるフォルダにあります"));
}

// A plug-in that hangs while it is loaded is left out, counted as a fault of its loading; the
// others of the folder load.
TEST_F(CollectionSusieTest, LeavesOutAPluginThatHangsWhenLoaded) {
    spi::SetDeadlines({std::chrono::seconds(1), std::chrono::seconds(1), std::chrono::seconds(1)});
    install("samplepic.spi", QStringLiteral("pic.spi"));
    install("faulty.spi", QStringLiteral("hangs.spi"));
    // The faulty plug-in takes its behaviour from faulty.mode in its folder; here it hangs while
    // being loaded.
    write(QStringLiteral("spi/faulty.mode"), "FAULT hang-load");
    CollectionSusie col;
    EXPECT_EQ(col.AddSPI(folder(), true, QString()), 1);
    EXPECT_EQ(order(col), QStringList({"pic.spi"}));
    // The hang is charged to LoadLibrary and to Total, and pic.spi from the same folder still
    // loads.
    EXPECT_EQ(ini::GetPrivateProfileInt(mdlSusie::ErrorLogSection(QStringLiteral("hangs.spi")),
                                        QStringLiteral("LoadLibrary"), 0, mdlSusie::SettingsFile()),
              1);
    EXPECT_EQ(total("hangs.spi"), 1);
}

TEST_F(CollectionSusieTest, ManyPluginsAreLoadedOnlyForEachCall) {
    for (int i = 0; i < 51; ++i)
        install("samplepic.spi", QStringLiteral("p%1.spi").arg(i));
    CollectionSusie col;
    EXPECT_EQ(col.AddSPI(folder(), true, QString()), 51);
    // With 51 plug-ins the collection loads each one only for a call: every plug-in has AutoUnload
    // on, and none stays in memory after AddSPI.
    EXPECT_TRUE(col.AutoUnload());
    std::int32_t on = 0;
    col.ForEach([&](const std::shared_ptr<clsSusie>& s) { on += s->AutoUnload() ? 1 : 0; });
    EXPECT_EQ(on, 51);
    EXPECT_EQ(col.GetInMemorySPICount(), 0);
}

TEST_F(CollectionSusieTest, ChoosesThePluginThatTakesAFile) {
    const QString pic = install("samplepic.spi", QStringLiteral("pic.spi"));
    // This mode makes faulty.spi claim JPG files. The combined filter lists its *.JPG before the
    // picture plug-in's patterns, following collection order, where jpg.spi comes first because it
    // was added last.
    write(QStringLiteral("spi/faulty.mode"), "FAULT claims-jpg");
    const QString jpg = install("faulty.spi", QStringLiteral("jpg.spi"));
    CollectionSusie col;
    ASSERT_TRUE(col.Add(pic, QString(), true));
    ASSERT_TRUE(col.Add(jpg, QString(), true));
    ASSERT_EQ(order(col), QStringList({"jpg.spi", "pic.spi"}));
    EXPECT_EQ(col.GetCommonDialogString(), QStringLiteral("*.JPG;*.QPC;*.QPK"));

    // A 1×1 QPIC picture: the tag, width 1 and height 1 as 16-bit little-endian values, then three
    // colour bytes, 11 bytes in all.
    QByteArray picture("QPIC\x01\x00\x01\x00\x01\x02\x03", 11);
    struct Case {
        QString file;
        const char* plugin; // nullptr: none
        std::int32_t last;
    };
    // LastPluginNumber is the 1-based position of the plug-in that took the last file. a.qpk goes
    // to pic.spi at 2 by extension, and the JPEG bytes in photo.jpeg go to jpg.spi by content.
    // b.qpc then goes to jpg.spi because the last taker is asked first and accepts it. A wildcard
    // name or a missing file finds no plug-in and leaves the number at 1.
    const Case cases[] = {
        {write(QStringLiteral("a.qpk"), picture), "pic.spi", 2},        // by extension
        {write(QStringLiteral("photo.jpeg"), "\xff\xd8\xff\xe0"), "jpg.spi", 1}, // by detected type
        {write(QStringLiteral("b.qpc"), picture), "jpg.spi", 1},        // the last taker first
        {dir.file(QStringLiteral("*.qpc")), nullptr, 1},
        {dir.file(QStringLiteral("missing.qpc")), nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        auto s = col.SetFile(c.file, 1);
        if (c.plugin) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->DllName(), QLatin1String(c.plugin));
            EXPECT_EQ(s->GetFile(), c.file);
        } else {
            EXPECT_EQ(s, nullptr);
        }
        EXPECT_EQ(col.LastPluginNumber(), c.last);
    }

    // Extensions match regardless of case and need the dot, so "x.qp" and a bare "qpk" are not
    // supported.
    struct Ext {
        const char* file;
        bool supported;
    };
    for (const Ext& e : {Ext{"x.qpk", true}, Ext{"x.QPC", true}, Ext{"x.jpg", true},
                         Ext{"x.qp", false}, Ext{"qpk", false}})
        EXPECT_EQ(col.IsSupportedExt(QLatin1String(e.file)), e.supported) << e.file;
}

} // namespace
