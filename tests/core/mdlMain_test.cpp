/*
 * Tests the file, shell, run-folder, dialog and font functions of mdlMain against real temporary
 * folders. ScriptedPrompt stands in for the user prompt, recording every message and file request
 * and answering file requests from a queue. Paths are handed in the stored form made by
 * StoredPath::FromNative, which the dialog tests show uses backslashes. Shell opening is checked
 * two ways: Shell swaps the launcher for a recorder, while ShellHandOver runs the desktop's real
 * helpers in a stripped-down environment against a scripted browser whose life the test controls.
 */
#include "core/RunFolder.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Turns UTF-8 literals into QString so the Japanese messages and font names compare exactly.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString storedPath(const QString& native) {
    return StoredPath::FromNative(native);
}

// A fatal assertion inside this void helper returns only from the helper, so the calling test goes
// on with a file that may be incomplete.
void writeFile(const QString& native, const QByteArray& bytes) {
    QFile file(native);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The buffer's size sets how many bytes are read. A 4-byte buffer takes the head of a 9-byte file,
// a buffer longer than the file fails, and a missing file fails by returning false rather than
// raising an error.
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

// An empty array is sized to the whole file, while a preallocated one must match the file exactly.
// The extra arguments act as VB upper bounds, so (4, 1) is 5 x 2 = 10 bytes, which fits, and (2,
// 1, 1) is 3 x 2 x 2 = 12, which does not. A size mismatch fails silently, an empty file fails
// with a prompt, and a missing file raises error 53.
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
    // A rejected load leaves the caller's array as it was.
    EXPECT_EQ(tooSmall, QByteArray("xxxxx"));

    QByteArray shaped;
    EXPECT_TRUE(mdlMain::LoadFileToArray(shaped, ten, 4, 1));     // 5 x 2
    EXPECT_FALSE(mdlMain::LoadFileToArray(shaped, ten, 2, 1, 1)); // 3 x 2 x 2

    // None of the mismatches above produced a prompt, which keeps the empty-file message below the
    // only one.
    EXPECT_TRUE(prompt.messages.empty());
    QByteArray none;
    EXPECT_FALSE(mdlMain::LoadFileToArray(none, storedPath(dir.file(QStringLiteral("empty")))));
    ASSERT_EQ(prompt.Texts(), QStringList{vb::standardDescription(9)});

    EXPECT_EQ(errorOf([&] {
                  mdlMain::LoadFileToArray(none, storedPath(dir.file(QStringLiteral("no"))));
              }),
              53);
}

// A save replaces the whole old content, even when that content is longer. The last argument is
// the array's number of dimensions: 1 and 3 are accepted, and 4 is refused before the file is
// touched. Missing parent folders are not created, and a Windows drive path is refused.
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
    // The limit applies to the file size of this process, so writing past it fails at the byte
    // where the file would grow beyond it.
    struct Case {
        const char* name;
        qsizetype size;
        rlim_t limit;
    };
    // The 64 KiB array fails long before the end, while the 100-byte array fails only on its final
    // byte once the buffered data is flushed.
    const Case cases[] = {
        {"large array, refused past 4 KiB", 64 * 1024, 4096},
        {"small array, refused in its last byte", 100, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString native = dir.file(QStringLiteral("out.bin"));
        writeFile(native, QByteArray("old"));
        // Starting at true makes sure the false checked below came from the call.
        bool saved = true;
        {
            // The limit holds only inside this block, so reading back and listing the folder
            // afterwards are not restricted.
            FileSizeLimit limit(c.limit);
            // Without an active limit the write would succeed and the test would show nothing.
            ASSERT_TRUE(limit.active());
            saved = mdlMain::SaveArrayToFile(QByteArray(c.size, 'n'), storedPath(native), 1);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFileBytes(native), QByteArray("old"));
        // Besides keeping "old", the failed save must leave no other file behind, hidden or not.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("out.bin")});
    }
}

// A folder with the target's name must make the save fail, and it must not be replaced.
TEST(FileArrays, SaveArrayToFileFailsWhenAFolderIsInTheWay) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out.bin")));
    EXPECT_FALSE(mdlMain::SaveArrayToFile(QByteArray("x"),
                                          storedPath(dir.file(QStringLiteral("out.bin"))), 1));
}

// Replaces the shell launcher with a recorder of program plus arguments that returns
// launcherWorks. The lambda captures this, and it is installed in the constructor body, after
// started and launcherWorks exist.
class Shell : public ::testing::Test {
protected:
    Shell() {
        mdlMain::SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList{program} + arguments);
            return launcherWorks;
        });
    }
    // An empty function puts back the launcher in use outside the tests, so other tests are not
    // left with this recorder.
    ~Shell() override { mdlMain::SetShellLauncher({}); }

    // The other arguments stay fixed: no owner window, no parameters, show mode 1.
    bool open(const QString& operation, const QString& file, const QString& folder = {}) {
        return mdlMain::OpenWithShell(0, operation, file, QString(), folder, 1);
    }

    TempDir dir;
    ScriptedPrompt prompt;
    std::vector<QStringList> started;
    bool launcherWorks = true;
};

// A relative name is resolved against the folder and launches the same command as the absolute
// path. A web address reaches xdg-open unchanged, including its query characters. The command from
// the explore call is not checked.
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

// A refusal is decided before the launcher runs, and each one shows a single exclamation message.
// A missing file and a missing folder give different messages, and a Windows drive path counts as
// a missing folder. Executables, scripts and desktop entries are refused as not runnable, an
// operation other than opening gives the no-association message, and a javascript: address is
// treated as a file that is not found.
TEST_F(Shell, RefusesWithTheShellsMessages) {
    // The literal is split because a hex escape takes every hex digit that follows, so "\x7fELF"
    // would read the E as part of the escape.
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
    // A folder given without a file must not open the folder itself.
    EXPECT_FALSE(open(S("Open"), QString(), storedPath(dir.path()))); // no file: not the folder
    EXPECT_EQ(prompt.Texts(), QStringList{S("ファイルが見つかりません。")});
    // No refusal above reached the launcher.
    EXPECT_TRUE(started.empty());

    // When the launcher itself fails, the user gets the could-not-run message.
    launcherWorks = false;
    prompt.messages.clear();
    EXPECT_FALSE(open(S("Open"), storedPath(dir.file(QStringLiteral("a.swf")))));
    EXPECT_EQ(prompt.Texts(), QStringList{S("実行できませんでした。")});
}

// The desktop's helpers as a user without a desktop session meets them: no display, no
// registered default programs, and as browser (BROWSER) a script of the test that runs until the
// test lets it end and then ends with a failing status, as a browser closed after an error does.
// The helpers wait for the browser and pass its status on.
class ShellHandOver : public ::testing::Test {
protected:
    // QProcess needs a QCoreApplication, so one is created only if none exists yet. Its argc and
    // argv are static because the application keeps referring to them. HOME and every XDG folder
    // point into the temporary folder, and every display and session variable is removed, so no
    // user setting or default program applies. Putting bin first on PATH lets the helpers find the
    // scripted browser.
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "core_tests";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QCoreApplication>(argc, argv);
        }
        for (const char* folder : {"bin", "data", "config"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
        env.Set("HOME", dir.path());
        env.Set("XDG_DATA_HOME", dir.file(QStringLiteral("data")));
        env.Set("XDG_DATA_DIRS", dir.file(QStringLiteral("data")));
        env.Set("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")));
        env.Set("XDG_CONFIG_DIRS", dir.file(QStringLiteral("config")));
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"})
            env.Unset(name);
        env.Set("PATH", dir.file(QStringLiteral("bin")) + u':' + qEnvironmentVariable("PATH"));
        const QString browser = dir.file(QStringLiteral("bin/failing-browser"));
        // The script writes its parent's PID, which is the helper that started it, and then waits
        // for the release file. It exits with status 1.
        writeFile(browser, "#!/bin/sh\n"
                           "echo \"$PPID\" > \"$0.helper\"\n"
                           "while [ ! -e \"$0.release\" ]; do sleep 0.05; done\n"
                           "exit 1\n");
        // Without execute permission the helpers could not run the script.
        ASSERT_TRUE(
            QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        helperRecord = browser + QStringLiteral(".helper");
        release = browser + QStringLiteral(".release");
        writeFile(dir.file(QStringLiteral("page.html")), QByteArray("<html>"));
        writeFile(dir.file(QStringLiteral("movie.swf")), QByteArray("FWS\x06"));
    }

    // A page in the default browser (sensible-browser).
    bool openPage() { return mdlMain::OpenInDefaultBrowser(dir.file(QStringLiteral("page.html"))); }
    // A movie with the desktop's handler (xdg-open).
    bool openMovie() {
        return mdlMain::OpenWithShell(0, S("Open"),
                                      storedPath(dir.file(QStringLiteral("movie.swf"))), QString(),
                                      QString(), 1);
    }

    // Lets the browser end once it runs, waits until the helper that started it has ended too,
    // and then until any news of that end reached this program.
    void letTheBrowserFail() {
        // The PID file is created by the shell redirection before echo writes to it, so the poll
        // waits for content rather than for the file to exist.
        ASSERT_TRUE(poll([&] { return QFileInfo(helperRecord).size() > 0; }))
            << "the browser never started";
        const QByteArray helper = ReadFileBytes(helperRecord).trimmed();
        // Creating the release file lets the browser end with its failing status.
        writeFile(release, QByteArray());
        // Once the helper's /proc entry is gone, or its state field after the command name is Z
        // (zombie), the helper has ended.
        ASSERT_TRUE(poll([&] {
            QFile stat(QStringLiteral("/proc/") + QString::fromLatin1(helper) +
                       QStringLiteral("/stat"));
            // Gone, or ended and not yet collected by whoever adopted it.
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        })) << "the helper never ended";
        // A program started and ended after it: its end is news once the helper's was.
        QProcess later;
        // Waiting for a process started later, and then running the event loop, makes sure any
        // notice of the helper's end has been processed. Sending deferred deletes does the same
        // for objects that were scheduled for deletion. Only after that does the test check that
        // no late failure message appeared.
        later.start(QStringLiteral("true"));
        ASSERT_TRUE(later.waitForFinished());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the event loop until `done`; false when it did not come within a bound of rounds.
    template <typename Done>
    static bool poll(Done done) {
        // Gives up after 2000 rounds of 5 ms each, about 10 seconds, so a browser that never
        // starts fails the test instead of hanging it.
        for (int round = 0; round < 2000; ++round) {
            if (done())
                return true;
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // One last check after the final wait.
        return done();
    }

    // Set only when this fixture created the application, so an instance that already existed is
    // never deleted.
    std::unique_ptr<QCoreApplication> app_;
    TempDir dir;
    ScopedEnvironment env;
    ScriptedPrompt prompt;
    QString helperRecord;
    QString release;
};

// The browser runs: the file or page is opened, whatever the browser ends with later.
TEST_F(ShellHandOver, ABrowserThatFailsLongAfterItStartedIsNoFailureToOpen) {
    const struct {
        const char* name;
        std::function<bool()> open;
    } cases[] = {
        {"sensible-browser", [&] { return openPage(); }},
        {"xdg-open", [&] { return openMovie(); }},
    };
    // The name is found through the PATH prefix set in SetUp.
    env.Set("BROWSER", S("failing-browser"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the record and release files lets each case wait for its own browser run.
        QFile::remove(helperRecord);
        QFile::remove(release);
        prompt.messages.clear();
        // Success is reported as soon as the browser is running, before its exit status is known.
        EXPECT_TRUE(c.open());
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        letTheBrowserFail();
        // The browser's later failure must still cause no message.
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// Nothing that would open it: said at once, and no helper is started.
TEST_F(ShellHandOver, NoProgramForTheFileOrPageIsSaidAtOnce) {
    // With no browser that can run and no default program registered, each open must fail at once
    // with the no-association message.
    env.Set("BROWSER", S("no-such-browser"));
    const struct {
        const char* name;
        std::function<bool()> open;
    } cases[] = {
        {"sensible-browser", [&] { return openPage(); }},
        {"xdg-open, a file", [&] { return openMovie(); }},
        {"xdg-open, an address",
         [&] {
             return mdlMain::OpenWithShell(0, S("Open"), S("https://example.org/"), QString(),
                                           QString(), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // sensible-browser looks for the system's browser at a fixed place no test can empty.
        if (QString(QLatin1String(c.name)) == QStringLiteral("sensible-browser") &&
            QFileInfo(QStringLiteral("/usr/bin/www-browser")).isExecutable())
            continue;
        // Clearing the recorded messages makes each case expect exactly one message of its own.
        prompt.messages.clear();
        EXPECT_FALSE(c.open());
        EXPECT_EQ(prompt.Texts(), QStringList{S("関連付けられているファイルがありません。")});
    }
}

// The run's own folder goes where TMPDIR says, else into the fallback; when neither takes it the
// user is told, and nothing is made at the root (where a TMPDIR naming no folder used to lead).
TEST(RunFolder, MadeInTheTemporaryFolderOrTheFallbackNeverAtTheRoot) {
    // TMPDIR is used when it names a folder that can be made in, and otherwise the fallback is
    // used, whose default is /tmp. When neither works the result is null and the user is told. A
    // TMPDIR path below a regular file counts as unusable, just like a missing folder.
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fallback")));
    writeFile(dir.file(QStringLiteral("file")), QByteArray("x"));
    const QString temp = dir.file(QStringLiteral("temp"));
    const QString fallback = dir.file(QStringLiteral("fallback"));
    const QString missing = dir.file(QStringLiteral("missing"));
    const QString underAFile = dir.file(QStringLiteral("file/sub"));
    const struct {
        const char* name;
        QString tmpdir;
        QString fallback; // "": the default, the system's /tmp
        QString madeIn;   // "": none is made
    } cases[] = {
        {"TMPDIR a folder", temp, fallback, temp},
        {"TMPDIR a missing folder", missing, fallback, fallback},
        {"TMPDIR a missing folder, the system's /tmp", missing, QString(), S("/tmp")},
        {"TMPDIR below a file", underAFile, fallback, fallback},
        {"nowhere to make it", missing, missing, QString()},
        {"nowhere: the fallback below a file", missing, underAFile, QString()},
    };
    // A snapshot of the root taken before any case, to show afterwards that no case created
    // anything there.
    const QStringList rootBefore = QDir(S("/")).entryList(QDir::AllEntries | QDir::Hidden);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment env;
        env.Set("TMPDIR", c.tmpdir);
        ScriptedPrompt prompt;
        const std::unique_ptr<QTemporaryDir> folder =
            c.fallback.isEmpty() ? mdlMain::MakeRunFolder() : mdlMain::MakeRunFolder(c.fallback);
        if (c.madeIn.isEmpty()) {
            EXPECT_EQ(folder, nullptr);
            EXPECT_EQ(prompt.Texts(), QStringList{S("一時ファイルのフォルダを作成できません。")});
            continue;
        }
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(prompt.messages.empty());
        // The run folder is created directly inside the expected folder. That folder is compared
        // by its canonical form so links along the path do not matter.
        EXPECT_EQ(QFileInfo(folder->path()).absolutePath(), QDir(c.madeIn).canonicalPath());
        EXPECT_TRUE(QFileInfo(folder->path()).isDir());
    }
    // The root must look the same after every case has run.
    EXPECT_EQ(QDir(S("/")).entryList(QDir::AllEntries | QDir::Hidden), rootBefore);
}

// Stored paths are converted to native slashes for the prompt, and the answer is converted back.
// The result is both returned and stored in FileName, and Flags must come back set to the value
// shown. With only one answer queued, the second request gets none, which counts as cancelled and
// leaves FileName as it was.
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

// The initial folder is converted the same way, and the title defaults to the folder-selection
// text. The second call has no answer queued and returns an empty string.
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

// The list is strictly ascending, which also rules out duplicates. Windows face names must be
// found, and so must any name starting with an underscore. Matching is exact and case-sensitive.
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
    // The first check assumes the source in use outside the tests is the installed one.
    EXPECT_EQ(mdlMain::GetDefaultFont(), S("ＭＳ ゴシック"));
    mdlMain::SetDefaultFontSource([] { return S("ＭＳ 明朝"); });
    EXPECT_EQ(mdlMain::GetDefaultFont(), S("ＭＳ 明朝"));
    // An empty function restores the installed source for later tests.
    mdlMain::SetDefaultFontSource({});
}

} // namespace
