#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString storedPath(const QString& native) {
    return StoredPath::FromNative(native);
}

void writeFile(const QString& native, const QByteArray& bytes) {
    QFile file(native);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(FileArrays, ReadFileToArrayFillsExactlyTheBuffer) {
    TempDir dir;
    writeFile(dir.file(QStringLiteral("a.bin")), QByteArray("JXVZ-rest"));
    QByteArray head(4, '\0');
    EXPECT_TRUE(mdlMain::ReadFileToArray(head, storedPath(dir.file(QStringLiteral("a.bin")))));
    EXPECT_EQ(head, QByteArray("JXVZ"));
    QByteArray tooLong(20, '\0');
    EXPECT_FALSE(mdlMain::ReadFileToArray(tooLong, storedPath(dir.file(QStringLiteral("a.bin")))));
    EXPECT_FALSE(mdlMain::ReadFileToArray(head, storedPath(dir.file(QStringLiteral("none")))));
}

TEST(FileArrays, LoadFileToArray) {
    TempDir dir;
    ScriptedPrompt prompt;
    const QString ten = storedPath(dir.file(QStringLiteral("ten")));
    writeFile(dir.file(QStringLiteral("ten")), QByteArray("0123456789"));
    writeFile(dir.file(QStringLiteral("empty")), QByteArray());

    QByteArray whole;
    EXPECT_TRUE(mdlMain::LoadFileToArray(whole, ten));
    EXPECT_EQ(whole, QByteArray("0123456789"));

    QByteArray allocated(10, 'x');
    EXPECT_TRUE(mdlMain::LoadFileToArray(allocated, ten));
    EXPECT_EQ(allocated, QByteArray("0123456789"));

    QByteArray tooSmall(5, 'x');
    EXPECT_FALSE(mdlMain::LoadFileToArray(tooSmall, ten));
    EXPECT_EQ(tooSmall, QByteArray("xxxxx"));

    QByteArray shaped;
    EXPECT_TRUE(mdlMain::LoadFileToArray(shaped, ten, 4, 1));     // 5 x 2
    EXPECT_FALSE(mdlMain::LoadFileToArray(shaped, ten, 2, 1, 1)); // 3 x 2 x 2

    EXPECT_TRUE(prompt.messages.empty());
    QByteArray none;
    EXPECT_FALSE(mdlMain::LoadFileToArray(none, storedPath(dir.file(QStringLiteral("empty")))));
    ASSERT_EQ(prompt.Texts(), QStringList{vb::standardDescription(9)});

    EXPECT_EQ(errorOf([&] {
                  mdlMain::LoadFileToArray(none, storedPath(dir.file(QStringLiteral("no"))));
              }),
              53);
}

TEST(FileArrays, SaveArrayToFileWritesTheWholeArray) {
    TempDir dir;
    const QString native = dir.file(QStringLiteral("out.bin"));
    writeFile(native, QByteArray("a much longer old content"));
    EXPECT_TRUE(mdlMain::SaveArrayToFile(QByteArray("new"), storedPath(native), 1));
    EXPECT_EQ(ReadFileBytes(native), QByteArray("new"));
    EXPECT_TRUE(mdlMain::SaveArrayToFile(QByteArray("abcdef"), storedPath(native), 3));
    EXPECT_EQ(ReadFileBytes(native), QByteArray("abcdef"));
    // Four dimensions: refused, the file untouched.
    EXPECT_FALSE(mdlMain::SaveArrayToFile(QByteArray("zz"), storedPath(native), 4));
    EXPECT_EQ(ReadFileBytes(native), QByteArray("abcdef"));
    // No folder is created.
    EXPECT_FALSE(mdlMain::SaveArrayToFile(QByteArray("zz"),
                                          storedPath(dir.file(QStringLiteral("sub/out.bin"))), 1));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("sub"))));
    EXPECT_FALSE(mdlMain::SaveArrayToFile(QByteArray("zz"), S("D:\\out.bin"), 1));
}

// A write that runs out of room must fail and leave the old file as it was: early for a large
// array, and for a small one only in its last byte, which waits in a buffer until the flush.
TEST(FileArrays, SaveArrayToFileReportsAShortWriteAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        qsizetype size;
        rlim_t limit;
    };
    const Case cases[] = {
        {"large array, refused past 4 KiB", 64 * 1024, 4096},
        {"small array, refused in its last byte", 100, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString native = dir.file(QStringLiteral("out.bin"));
        writeFile(native, QByteArray("old"));
        bool saved = true;
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.active());
            saved = mdlMain::SaveArrayToFile(QByteArray(c.size, 'n'), storedPath(native), 1);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFileBytes(native), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("out.bin")});
    }
}

TEST(FileArrays, SaveArrayToFileFailsWhenAFolderIsInTheWay) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out.bin")));
    EXPECT_FALSE(mdlMain::SaveArrayToFile(QByteArray("x"),
                                          storedPath(dir.file(QStringLiteral("out.bin"))), 1));
}

class Shell : public ::testing::Test {
protected:
    Shell() {
        mdlMain::SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList{program} + arguments);
            return launcherWorks;
        });
    }
    ~Shell() override { mdlMain::SetShellLauncher({}); }

    bool open(const QString& operation, const QString& file, const QString& folder = {}) {
        return mdlMain::OpenWithShell(0, operation, file, QString(), folder, 1);
    }

    TempDir dir;
    ScriptedPrompt prompt;
    std::vector<QStringList> started;
    bool launcherWorks = true;
};

TEST_F(Shell, OpensExistingFilesFoldersAndWebAddresses) {
    writeFile(dir.file(QStringLiteral("page.html")), QByteArray("<html>"));
    EXPECT_TRUE(open(S("Open"), storedPath(dir.file(QStringLiteral("page.html")))));
    EXPECT_TRUE(open(QString(), S("page.html"), storedPath(dir.path()))); // relative to folder
    EXPECT_TRUE(open(S("explore"), storedPath(dir.path())));
    EXPECT_TRUE(open(S("Open"), S("https://example.org/a?b=1&c=2")));
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[0], (QStringList{S("xdg-open"), dir.file(QStringLiteral("page.html"))}));
    EXPECT_EQ(started[1], started[0]);
    EXPECT_EQ(started[3], (QStringList{S("xdg-open"), S("https://example.org/a?b=1&c=2")}));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(Shell, RefusesWithTheShellsMessages) {
    writeFile(dir.file(QStringLiteral("tool")), QByteArray("\x7f"
                                                           "ELF\x02\x01"));
    writeFile(dir.file(QStringLiteral("run.sh")), QByteArray("#!/bin/sh\necho\n"));
    writeFile(dir.file(QStringLiteral("app.desktop")), QByteArray("[Desktop Entry]\n"));
    writeFile(dir.file(QStringLiteral("a.swf")), QByteArray("FWS"));
    const struct {
        const char* operation;
        QString file;
        const char* message;
    } cases[] = {
        {"Open", storedPath(dir.file(QStringLiteral("none.swf"))), "ファイルが見つかりません。"},
        {"Open", storedPath(dir.file(QStringLiteral("no/none.swf"))), "パスが見つかりません。"},
        {"Open", S("D:\\movie\\a.swf"), "パスが見つかりません。"},
        {"Open", storedPath(dir.file(QStringLiteral("tool"))), "実行できませんでした。"},
        {"Open", storedPath(dir.file(QStringLiteral("run.sh"))), "実行できませんでした。"},
        {"", storedPath(dir.file(QStringLiteral("app.desktop"))), "実行できませんでした。"},
        {"print", storedPath(dir.file(QStringLiteral("a.swf"))),
         "関連付けられているファイルがありません。"},
        {"Open", S("javascript:alert(1)"), "ファイルが見つかりません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prompt.messages.clear();
        EXPECT_FALSE(open(S(c.operation), c.file));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, S(c.message));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    }
    prompt.messages.clear();
    EXPECT_FALSE(open(S("Open"), QString(), storedPath(dir.path()))); // no file: not the folder
    EXPECT_EQ(prompt.Texts(), QStringList{S("ファイルが見つかりません。")});
    EXPECT_TRUE(started.empty());

    launcherWorks = false;
    prompt.messages.clear();
    EXPECT_FALSE(open(S("Open"), storedPath(dir.file(QStringLiteral("a.swf")))));
    EXPECT_EQ(prompt.Texts(), QStringList{S("実行できませんでした。")});
}

TEST(Dialogs, FileDialogTakesAndGivesStoredPaths) {
    ScriptedPrompt prompt;
    CommonDialog dialog;
    dialog.DialogTitle = S("プロジェクトを開く");
    dialog.InitDir = S("\\home\\u\\proj\\");
    prompt.QueueFiles({S("/home/u/proj/a.jxv")});
    EXPECT_EQ(mdlMain::ShowFileDialog(dialog, S("JXVファイル (*.jxv)|*.jxv"), true, 0, 0),
              S("\\home\\u\\proj\\a.jxv"));
    EXPECT_EQ(dialog.FileName, S("\\home\\u\\proj\\a.jxv"));
    EXPECT_EQ(dialog.Flags, 0x1004);
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::Open);
    EXPECT_EQ(prompt.requests[0].title, S("プロジェクトを開く"));
    EXPECT_EQ(prompt.requests[0].initialDir, S("/home/u/proj/"));
    EXPECT_EQ(prompt.requests[0].filterIndex, 1);

    // Cancelled: "" and the file name stays.
    EXPECT_EQ(mdlMain::ShowFileDialog(dialog, S("a|*.a|b|*.b"), false, 1, 2), QString());
    EXPECT_EQ(prompt.requests[1].kind, prompt::FileRequest::Kind::Save);
    EXPECT_EQ(prompt.requests[1].filterIndex, 2);
    EXPECT_EQ(dialog.FileName, S("\\home\\u\\proj\\a.jxv"));
}

TEST(Dialogs, FolderBrowser) {
    ScriptedPrompt prompt;
    prompt.QueueFiles({S("/home/u/素材")});
    EXPECT_EQ(mdlMain::BrowseForFolder(0, S("\\home\\u\\")), S("\\home\\u\\素材"));
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::Folder);
    EXPECT_EQ(prompt.requests[0].title, S("フォルダの選択"));
    EXPECT_EQ(prompt.requests[0].initialDir, S("/home/u/"));
    EXPECT_EQ(mdlMain::BrowseForFolder(0, QString()), QString());
}

TEST(FontList, WindowsFaceNamesOfInstalledStandInsExist) {
    mdlMain::BuildFontList();
    const QStringList& list = mdlMain::FontNameList;
    ASSERT_FALSE(list.isEmpty());
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1], list[i]); // ascending, each once
    for (const char* name :
         {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Arial",
          "Times New Roman", "Courier New", "IPAGothic", "Liberation Sans"})
        EXPECT_TRUE(mdlMain::FontExists(S(name))) << name;
    EXPECT_TRUE(mdlMain::FontExists(S("_sans")));
    EXPECT_TRUE(mdlMain::FontExists(S("_どこにもない")));
    EXPECT_FALSE(mdlMain::FontExists(S("arial"))); // exact match only
    EXPECT_FALSE(mdlMain::FontExists(S("No Such Face")));
}

TEST(FontList, DefaultFontComesFromTheInstalledSource) {
    EXPECT_EQ(mdlMain::GetDefaultFont(), S("ＭＳ ゴシック"));
    mdlMain::SetDefaultFontSource([] { return S("ＭＳ 明朝"); });
    EXPECT_EQ(mdlMain::GetDefaultFont(), S("ＭＳ 明朝"));
    mdlMain::SetDefaultFontSource({});
}

} // namespace
