/*
 * Drives clsProject's commands (new, open, save, save as, recent files, import, reselecting
 * missing media, recovery copies) against real files in a temporary folder. TestServices installs
 * itself for each fixture, records the flag of each font-admin request, and can switch per-sprite
 * histories on. ScriptedPrompt supplies the queued answers and file choices the commands ask for
 * and records each message and file request, so tests check both which dialogs appeared and in
 * what order. Files are first written with ProjectWriter or sampleFile, opened through clsProject,
 * and marked modified by edit(); their bytes are then checked with ReadFileBytes. MediaServices
 * extends TestServices to record which media files the reader asks to load.
 */
#include "core/MdlFileOperation.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/prompt.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using prompt::Answer;

// The question a command asks before it replaces a modified project. The tests expect it with
// Yes/No/Cancel buttons and an exclamation icon.
const QString kModified = QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？");

// Installed for the lifetime of each fixture. blUndoRedoSprite answers from perSprite, so a test
// can ask for one history per sprite before it opens a file.
class TestServices : public ProjectServices {
public:
    TestServices() { Install(this); }
    ~TestServices() override { Install(nullptr); }
    bool blUndoRedoSprite() const override { return perSprite; }
    // Records the flag of each request. New is expected to ask once with true, and an import is
    // expected to ask for none.
    void NewFontAdmin(bool blSJis) override { fontAdmins.push_back(blSJis); }
    // Sets the inherited htmlToProject_ flag. The import test sets it before reading a file whose
    // HTML row it expects the services to take over.
    void KeepHtml(bool value) { htmlToProject_ = value; }

    bool perSprite = false;
    std::vector<bool> fontAdmins;
};

// Members are built in the order services, prompt, dir and destroyed in reverse, so the services
// stay installed while the temporary folder and prompt go away.
class ProjectCommands : public ::testing::Test {
protected:
    QString stored(const QString& name) const { return StoredPath::FromNative(dir.file(name)); }

    // Writes a project of two sprites (IDs 3 and 4) as a file of the folder.
    QString twoSprites(const QString& name) {
        // The two sprites take positions 1 and 2 with IDs 3 and 4. EXPECT is used rather than
        // ASSERT because gtest's ASSERT macros cannot be used in a function that returns a value.
        ProjectContent c;
        for (std::int32_t id : {3, 4})
            AddSymbol(c, SymbolType::Sprite, id);
        std::int32_t n = 0;
        QString d;
        EXPECT_TRUE(ProjectWriter::SaveProject(c, stored(name), n, d));
        return stored(name);
    }

    // Writes the sample project as a file of the folder.
    QString sampleFile(const QString& name) {
        std::int32_t n = 0;
        QString d;
        EXPECT_TRUE(ProjectWriter::SaveProject(sampleProject(), stored(name), n, d));
        return stored(name);
    }

    // An edit of the main timeline, as the window records it.
    void edit(clsProject& project, const QString& tag = QString()) {
        // Records one step on the main history that holds the main timeline. A "drag" tag is what
        // AnEditAfterSavingCountsAsModified treats as an edit that merges into the current step.
        clsUndoRedoData state;
        state.ColEditLayer(project.colMainLayer());
        project.AddUndoRedoData(1, tag, state);
    }

    TestServices services;
    ScriptedPrompt prompt;
    TempDir dir;
};

TEST_F(ProjectCommands, OpenTakesOverTheFileAndStartsUnmodified) {
    const QString path = sampleFile(QStringLiteral("a.jxv"));
    clsProject project;
    int replaced = 0;
    project.window.ProjectReplaced = [&] { ++replaced; };
    project.OpenProject(path);
    EXPECT_EQ(project.ProjectPath(), path);
    // The folder is the stored form of the directory with a trailing backslash added.
    EXPECT_EQ(project.ProjectFolder(), StoredPath::FromNative(dir.path()) + QStringLiteral("\\"));
    // The user reads the path of this system; the file keeps the stored form.
    EXPECT_EQ(project.Caption(), prompt::ApplicationTitle() + QStringLiteral(" [") +
                                     dir.file(QStringLiteral("a.jxv")) + QStringLiteral("]"));
    EXPECT_EQ(project.colSymbol().Count(), 5);
    EXPECT_EQ(project.MainWidth(), 320);
    EXPECT_EQ(project.SWFVersion(), 6);
    // Opening also passes the file's SWF version to the services; an import must not do this.
    EXPECT_EQ(services.CurrentSWFVersion(), 6);
    EXPECT_EQ(project.RecentFiles[0], path);
    // The window callback fires once for the successful open.
    EXPECT_EQ(replaced, 1);
    EXPECT_FALSE(project.IsProjectModified());
    // A freshly opened project's main history holds a single state, the project as read.
    EXPECT_EQ(project.inMainUndoRedo()->Count(), 1);
    EXPECT_TRUE(prompt.messages.empty());
}

// The damaged file gets part-way through reading before it fails. Nothing it produced may replace
// the good project's path, symbols, layers, size or version.
TEST_F(ProjectCommands, FailedOpenLeavesTheOpenProjectAndItsFileAlone) {
    const QString good = sampleFile(QStringLiteral("good.jxv"));
    const QByteArray before = ReadFileBytes(dir.file(QStringLiteral("good.jxv")));
    QFile bad(dir.file(QStringLiteral("bad.jxv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The header and two symbols read; the third row is damaged.
    bad.write("JXV,0,6,4,1\r\n1,2,3,8\r\n3\r\n1,,Sﾌｫﾙﾀﾞ,,,f,0,True\r\nx\r\n");
    bad.close();
    clsProject project;
    project.OpenProject(good);
    project.OpenProject(stored(QStringLiteral("bad.jxv")));
    EXPECT_EQ(project.ProjectPath(), good);
    EXPECT_EQ(project.colSymbol().Count(), 5);
    EXPECT_EQ(project.MainWidth(), 320);
    EXPECT_EQ(project.colMainLayer()->Count(), 5);
    EXPECT_EQ(project.SWFVersion(), 6);
    // After the failed open, a save must leave good.jxv with the same bytes, so nothing of the bad
    // file reached the content being written.
    project.mnuSave();
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("good.jxv"))), before);
}

TEST_F(ProjectCommands, ModifiedProjectQuestionBeforeOpening) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        bool opened;
    };
    const Case cases[] = {
        {"cancel", {Answer::Cancel}, false},
        {"no", {Answer::No}, true},
        // Yes saves; without a path that is Save As, whose dialog is cancelled here.
        {"yes, save as cancelled", {Answer::Yes}, false},
    };
    const QString path = sampleFile(QStringLiteral("a.jxv"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        prompt.requests.clear();
        // Answers are queued before the call that asks. With Yes, the Save As dialog finds no
        // queued file and so counts as cancelled.
        for (Answer a : c.answers)
            prompt.QueueAnswer(a);
        clsProject project;
        // One edit marks the new project modified, so OpenProject must ask the question first.
        edit(project);
        ASSERT_TRUE(project.IsProjectModified());
        project.OpenProject(path);
        ASSERT_GE(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, kModified);
        EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::YesNoCancel);
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        // Only No goes on to open. Cancel, and Yes followed by a cancelled Save As, leave the
        // project without a path.
        EXPECT_EQ(project.ProjectPath().isEmpty(), !c.opened);
    }
}

TEST_F(ProjectCommands, AnEditAfterSavingCountsAsModified) {
    // Steps: d an edit tagged "drag", e an untagged edit, u undo, s save. The net change count
    // reads 0 after each run.
    struct Case {
        const char* name;
        const char* steps;
    };
    const Case cases[] = {
        {"merged edit", "dsd"},
        {"undo then edit", "dsue"},
        // The merge lands in the undone step, not in the saved one that is current.
        {"undo, save, merged edit", "dusd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsProject project;
        project.OpenProject(sampleFile(QStringLiteral("m.jxv")));
        // Runs each step letter in order. For "dsue" the net count goes 1, 0, −1, 0.
        for (const char* step = c.steps; *step; ++step) {
            std::shared_ptr<clsUndoRedoData> out;
            std::shared_ptr<clsSymbolData> sprite;
            std::int32_t sel = 0;
            std::int32_t obj = 0;
            switch (*step) {
            case 'd':
                edit(project, QStringLiteral("drag"));
                break;
            case 'e':
                edit(project);
                break;
            case 'u':
                // Undo steps the main history back one state.
                ASSERT_TRUE(
                    project.inMainUndoRedo()->Undo(out, project.colSymbol(), sprite, sel, obj));
                break;
            case 's':
                project.mnuSave();
                break;
            }
        }
        // Each run ends with a net count of 0 even though the content differs from what was saved.
        // The modified flag must still be set, so it cannot rest on that count alone.
        EXPECT_EQ(project.inMainUndoRedo()->TotalHistory(), 0);
        EXPECT_TRUE(project.IsProjectModified());
        prompt.QueueAnswer(Answer::Cancel);
        prompt.messages.clear();
        // New must ask the question exactly once. Cancel keeps the sample's five symbols.
        project.mnuNew();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, kModified);
        EXPECT_EQ(project.colSymbol().Count(), 5);
    }
}

TEST_F(ProjectCommands, MissingFileIsReportedAndKeptInTheRecentList) {
    clsProject project;
    const QString gone = stored(QStringLiteral("gone.jxv"));
    project.AddRecentFile(gone);
    // Opening recent entry 0 for a path that does not exist shows one exclamation message with the
    // native path. The entry stays in the list, and no project is opened.
    project.OpenRecentFile(0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("ファイルが見つかりません。\n\n") +
                                           dir.file(QStringLiteral("gone.jxv")));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_EQ(project.RecentFiles[0], gone);
    EXPECT_TRUE(project.ProjectPath().isEmpty());
}

TEST_F(ProjectCommands, OpenWithoutAPathAsksForTheFile) {
    const QString path = sampleFile(QStringLiteral("d.jxvz"));
    // The dialog returns the native form, and the project must keep the stored form.
    prompt.QueueFiles({StoredPath::ToNative(path)});
    clsProject project;
    project.mnuOpen();
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].title, QStringLiteral("プロジェクトを開く"));
    // Filters take the form of label|pattern pairs.
    EXPECT_EQ(prompt.requests[0].filter, QStringLiteral("JXVファイル (*.jxv;*.jxvz)|*.jxv;*.jxvz"));
    EXPECT_EQ(project.ProjectPath(), path);
    EXPECT_EQ(project.colSymbol().Count(), 5);
}

TEST_F(ProjectCommands, SaveAsProposesTheNameAndAsksBeforeOverwriting) {
    const QString path = sampleFile(QStringLiteral("demo.jxvz"));
    clsProject project;
    project.OpenProject(path);
    edit(project);
    const QString target = sampleFile(QStringLiteral("other.jxv"));
    // other.jxv is first written as a full project and then cut to 3 bytes, so any write over it
    // would change its bytes.
    QFile(dir.file(QStringLiteral("other.jxv"))).resize(3);
    const QByteArray before = ReadFileBytes(dir.file(QStringLiteral("other.jxv")));

    // No to the overwrite question: nothing written, still modified.
    prompt.QueueFiles({StoredPath::ToNative(target)});
    prompt.QueueAnswer(Answer::No);
    project.mnuSaveNew();
    ASSERT_EQ(prompt.requests.size(), 1u);
    const prompt::FileRequest& request = prompt.requests[0];
    EXPECT_EQ(request.kind, prompt::FileRequest::Kind::Save);
    EXPECT_EQ(request.title, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(request.filter,
              QStringLiteral("JXVファイル (*.jxv)|*.jxv|JXVZファイル (*.jxvz)|*.jxvz"));
    // Filter index 2 picks the compressed entry, matching the .jxvz form of the open project's
    // file.
    EXPECT_EQ(request.filterIndex, 2);
    // The proposed name is the project's file name without its extension, in the same folder.
    EXPECT_EQ(request.fileName, dir.file(QStringLiteral("demo")));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, dir.file(QStringLiteral("other.jxv")) +
                                           QStringLiteral(" は既に存在します。\n上書きしますか？"));
    EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::YesNo);
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("other.jxv"))), before);
    EXPECT_TRUE(project.IsProjectModified());
    EXPECT_EQ(project.ProjectPath(), path);

    // Yes: written as plain text, the project now lives there.
    prompt.QueueFiles({StoredPath::ToNative(target)});
    prompt.QueueAnswer(Answer::Yes);
    project.mnuSaveNew();
    // Choosing a .jxv name writes the plain form even though the project came from a compressed
    // file.
    EXPECT_TRUE(ReadFileBytes(dir.file(QStringLiteral("other.jxv"))).startsWith("JXV,0,6,4,1\r\n"));
    EXPECT_EQ(project.ProjectPath(), target);
    EXPECT_FALSE(project.IsProjectModified());
    EXPECT_EQ(project.RecentFiles[0], target);
    // The new path goes to the top of the recent list, and the previous path moves down to second.
    EXPECT_EQ(project.RecentFiles[1], path);
}

// A failed save of either form names the file and the reason, and leaves the old file and the
// project as they were: a folder in the way, a missing folder (which only the plain form
// creates), and a disk that takes all but the last byte of the small file, which would wait in a
// buffer until the file is flushed.
TEST_F(ProjectCommands, FailedSaveReportsAndKeepsTheOldFile) {
    enum class Fault { FolderInTheWay, MissingFolder, FullDisk };
    struct Case {
        const char* name;
        const char* file;
        Fault fault;
        const char* reason;
    };
    const char* inTheWay = "このファイルに書き込めません。同じ名前のフォルダがあるか、ディスクに書"
                           "き込めない状態です。";
    const char* full = "ディスクの空き容量が足りません。";
    const Case cases[] = {
        {"plain form onto a folder", "folder.jxv", Fault::FolderInTheWay, inTheWay},
        {"compressed form onto a folder", "folder.jxvz", Fault::FolderInTheWay, inTheWay},
        {"compressed form in a missing folder", "missing/p.jxvz", Fault::MissingFolder,
         "保存先のフォルダが見つかりません。"},
        {"plain form on a full disk", "full.jxv", Fault::FullDisk, full},
        {"compressed form on a full disk", "full.jxvz", Fault::FullDisk, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.file);
        const QString native = dir.file(name);
        clsProject project;
        QByteArray old;
        // RLIM_INFINITY leaves the cases other than a full disk without a size limit.
        rlim_t limit = RLIM_INFINITY;
        if (c.fault == Fault::FullDisk) {
            project.OpenProject(sampleFile(name));
            old = ReadFileBytes(native);
            // The size of the new file, which is the same project.
            ASSERT_TRUE(project.SaveProject(stored(QStringLiteral("scratch-") + name)));
            limit = static_cast<rlim_t>(
                ReadFileBytes(dir.file(QStringLiteral("scratch-") + name)).size() - 1);
            // Removed so that only the two full-disk files are left in the folder at the end.
            ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("scratch-") + name)));
        } else if (c.fault == Fault::FolderInTheWay) {
            // A folder is made under the target name, so the save has to open a folder as a file.
            ASSERT_TRUE(QDir(dir.path()).mkpath(name));
        }
        edit(project);
        prompt.messages.clear();
        {
            // The limit covers only this block, so the reads that follow are not cut short.
            FileSizeLimit sizeLimit(limit);
            if (c.fault == Fault::FullDisk) {
                // Full-disk cases save over the opened file. The others go through Save As to the
                // queued native path.
                project.mnuSave();
            } else {
                prompt.QueueFiles({native});
                project.mnuSaveNew();
            }
        }
        ASSERT_FALSE(prompt.messages.empty());
        // The file, then the reason in the program's words.
        EXPECT_EQ(prompt.messages.back().text, QStringLiteral("保存できませんでした。\n") + native +
                                                   QStringLiteral("\n\n") +
                                                   QString::fromUtf8(c.reason));
        EXPECT_EQ(prompt.messages.back().icon, prompt::Icon::Critical);
        EXPECT_TRUE(project.IsProjectModified());
        if (c.fault == Fault::FullDisk) {
            // A failed save over an existing file keeps the project's path and the old bytes.
            EXPECT_EQ(project.ProjectPath(), stored(name));
            EXPECT_EQ(ReadFileBytes(native), old);
        } else {
            // A Save As that fails leaves the never-saved project without a path.
            EXPECT_TRUE(project.ProjectPath().isEmpty());
        }
    }
    // Nothing is left behind beside the old files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("full.jxv"), QStringLiteral("full.jxvz")}));
}

// New project properties record no undo step; closing must still ask to save them.
TEST_F(ProjectCommands, NewPropertiesAskToSaveUntilSavedOrReplaced) {
    const QString path = sampleFile(QStringLiteral("p.jxv"));
    clsProject project;
    project.OpenProject(path);
    // Changing the width records no undo step, so MarkProjectModified has to raise the flag.
    project.MainWidth(640);
    project.MarkProjectModified();
    EXPECT_TRUE(project.IsProjectModified());
    prompt.QueueAnswer(Answer::Cancel);
    project.mnuNew();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kModified);
    // Cancel kept the open project and its path.
    EXPECT_EQ(project.ProjectPath(), path);

    // A save clears the flag. Marking it again and answering No to the reopen discards the change,
    // and the fresh open starts unmodified.
    project.mnuSave();
    EXPECT_FALSE(project.IsProjectModified());
    project.MarkProjectModified();
    prompt.QueueAnswer(Answer::No);
    project.OpenProject(path);
    // Two messages: the one answered Cancel earlier and the one answered No here.
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_FALSE(project.IsProjectModified());
}

TEST_F(ProjectCommands, SaveWritesToTheProjectPathAndReportsInTheStatusBox) {
    const QString path = sampleFile(QStringLiteral("s.jxv"));
    clsProject project;
    QString status;
    project.window.SetStatusText = [&](const QString& text) { status = text; };
    project.OpenProject(path);
    project.MainWidth(999);
    edit(project);
    project.mnuSave();
    EXPECT_EQ(status, QStringLiteral("保存しました"));
    EXPECT_FALSE(project.IsProjectModified());
    // The row holding width, height, frame rate and SWF version now reads 999 where the sample had
    // 320, so the new width reached the file.
    EXPECT_TRUE(ReadFileBytes(dir.file(QStringLiteral("s.jxv"))).contains("999,240,29.97,6"));
}

TEST_F(ProjectCommands, RecentFilesMoveToTheTopAndKeepSixteen) {
    clsProject project;
    // Adding 15 down to 0 leaves 0 at the top and 15 at the bottom, sixteen entries in all.
    for (int i = 15; i >= 0; --i)
        project.AddRecentFile(QStringLiteral("D:\\p\\%1.jxv").arg(i));
    // An entry equal without regard to case moves to the top in the new form.
    project.AddRecentFile(QStringLiteral("d:\\P\\5.JXV"));
    // The 5 entry moves from index 5 to index 0 and 0–4 shift down one, so index 5 now holds 4 and
    // index 6 still holds 6.
    EXPECT_EQ(project.RecentFiles[0], QStringLiteral("d:\\P\\5.JXV"));
    EXPECT_EQ(project.RecentFiles[5], QStringLiteral("D:\\p\\4.jxv"));
    EXPECT_EQ(project.RecentFiles[6], QStringLiteral("D:\\p\\6.jxv"));
    EXPECT_EQ(project.RecentFiles[15], QStringLiteral("D:\\p\\15.jxv"));
    // A new path drops the oldest.
    project.AddRecentFile(QStringLiteral("D:\\p\\new.jxv"));
    EXPECT_EQ(project.RecentFiles[0], QStringLiteral("D:\\p\\new.jxv"));
    // The list keeps sixteen: new.jxv pushes 15 off the end and leaves 14 last.
    EXPECT_EQ(project.RecentFiles[15], QStringLiteral("D:\\p\\14.jxv"));
    // The older entry that differed only in case was replaced, not kept alongside.
    EXPECT_EQ(std::count(project.RecentFiles.begin(), project.RecentFiles.end(),
                         QStringLiteral("d:\\P\\5.JXV")),
              1);
}

TEST_F(ProjectCommands, RecentFileMenuListsTheUsedEntries) {
    using Item = clsProject::MenuItem;
    clsProject project;
    // An empty list gives one disabled item with ID 200.
    EXPECT_EQ(project.RecentFileMenu(), (std::vector<Item>{{QStringLiteral("なし"), 200, false}}));
    for (int i = 11; i >= 1; --i)
        project.AddRecentFile(QStringLiteral("D:\\%1.jxv").arg(i));
    project.AddRecentFile(QStringLiteral("\\home\\u\\0.jxv"));
    const auto items = project.RecentFileMenu();
    // Twelve entries give twelve items.
    ASSERT_EQ(items.size(), 12u);
    // Paths of this system as the user knows them; a drive-letter path as it stands.
    EXPECT_EQ(items[0], (Item{QStringLiteral("&0：/home/u/0.jxv"), 200, true}));
    // Access keys run 0–9 and then letters, so the twelfth item is &B. IDs start at 200, so the
    // twelfth is 211.
    EXPECT_EQ(items[11], (Item{QStringLiteral("&B：D:\\11.jxv"), 211, true}));
}

TEST_F(ProjectCommands, ImportAppliesTheHtmlRowOnlyWhenTheReadSucceeds) {
    // The file is saved with kept as the HTML settings, then the services switch to original, so
    // the test can tell whether the import took the file's row.
    services.KeepHtml(true);
    HtmlSettings kept;
    kept.SizeUnit = QStringLiteral("file");
    services.SetHTML(kept);
    const QString path = sampleFile(QStringLiteral("h.jxv"));
    HtmlSettings original;
    original.SizeUnit = QStringLiteral("mine");
    services.SetHTML(original);
    // The sample file has SWF version 6. Setting 8 makes the import ask about the differing
    // version.
    services.CurrentSWFVersion(8);
    clsProject project;
    clsProject::SymbolCollection symbols;
    std::shared_ptr<clsProject::LayerCollection> layers;
    std::int32_t w = 0;
    std::int32_t h = 0;

    // Declines the version question.
    prompt.QueueAnswer(Answer::No);
    EXPECT_FALSE(project.LoadProject(path, symbols, layers, w, h, true));
    // Declining ends the import as a file that cannot be read.
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("SWFのバージョンが違います。\n読み込みますか？"));
    EXPECT_EQ(
        prompt.messages[1].text,
        QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。"));
    // The refused import leaves the HTML settings as they were.
    EXPECT_EQ(services.GetHTML(), original);

    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(project.LoadProject(path, symbols, layers, w, h, true));
    EXPECT_EQ(services.GetHTML(), kept);
    EXPECT_EQ(symbols.Count(), 5);
    // Importing leaves the movie-wide values alone.
    EXPECT_EQ(services.CurrentSWFVersion(), 8);
    EXPECT_TRUE(services.fontAdmins.empty());
}

TEST_F(ProjectCommands, NewKeepsTheMovieSettingsAndStartsFresh) {
    clsProject project;
    project.OpenProject(sampleFile(QStringLiteral("n.jxv")));
    // This change leaves the project unmodified, so New goes ahead without a question.
    project.SWFVersion(4);
    project.mnuNew();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(project.ProjectPath().isEmpty());
    EXPECT_EQ(project.colSymbol().Count(), 0);
    ASSERT_EQ(project.colMainLayer()->Count(), 1);
    EXPECT_EQ(project.colMainLayer()->Item(1)->SymbolData()->eType(), SymbolType::Background);
    EXPECT_TRUE(project.colMainLayer()->Item(1)->Object(1)->blFixed());
    // The width and frame rate of the opened sample survive New.
    EXPECT_EQ(project.MainWidth(), 320);
    EXPECT_EQ(project.ProjectFrameRate(), 29.97F);
    // New requests a font admin with true.
    EXPECT_EQ(services.fontAdmins.back(), true);
    // With no path, the caption has no bracketed file.
    EXPECT_EQ(project.Caption(), prompt::ApplicationTitle() + QStringLiteral(" Ver."));
    EXPECT_FALSE(project.IsProjectModified());
}

TEST_F(ProjectCommands, EverySpriteGetsItsOwnHistoryWhenTheSettingAsks) {
    FakeKinds kinds;
    services.perSprite = true;
    clsProject project;
    // The per-sprite setting is on before the open, so each of the two sprites gets its own
    // history of one state.
    project.OpenProject(twoSprites(QStringLiteral("sp.jxv")));
    ASSERT_EQ(project.colSymbol().Count(), 2);
    std::vector<std::shared_ptr<clsUndoRedo>> histories;
    for (const auto& s : project.colSymbol()) {
        const auto history = SymbolReferences::History(*s);
        ASSERT_TRUE(history);
        EXPECT_EQ(history->Count(), 1);
        histories.push_back(history);
    }
    EXPECT_NE(histories[0], histories[1]);
    EXPECT_FALSE(project.IsProjectModified());
    // An edit of one sprite alone makes the project modified; a save clears it.
    histories[1]->Change(clsUndoRedoData(), 0);
    EXPECT_TRUE(project.IsProjectModified());
    // Clears the flag and brings that sprite's net count back to 0.
    project.ResetUndoHistoryCount();
    EXPECT_FALSE(project.IsProjectModified());
    EXPECT_EQ(histories[1]->TotalHistory(), 0);
}

// A sprite's history may keep a layer of a symbol that has since come to show the sprite. The
// project lets go of such a ring when it goes: by New, by opening another project, at its end;
// also once both are removed from the list and only the main timeline's history keeps the sprite
// (as removing a symbol the main timeline shows leaves it).
TEST_F(ProjectCommands, ASpriteWhoseHistoryShowsWhatNowShowsItGoesWithTheProject) {
    FakeKinds kinds;
    services.perSprite = true;
    const QString file = twoSprites(QStringLiteral("ring.jxv"));
    const auto showing = [](const std::shared_ptr<clsSymbolData>& s) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(s);
        return layer;
    };
    // Six runs: each of the three ways the project goes, first with the symbols still listed and
    // then with them removed.
    for (const bool removed : {false, true})
        for (const char* how : {"new", "open", "end"}) {
            SCOPED_TRACE(std::string(how) + (removed ? ", removed" : ", listed"));
            std::weak_ptr<clsSymbolData> sprite;
            std::weak_ptr<clsSymbolData> other;
            auto project = std::make_unique<clsProject>();
            project->OpenProject(file);
            ASSERT_EQ(project->colSymbol().Count(), 2);
            {
                const auto S = project->colSymbol().Item(1);
                const auto R = project->colSymbol().Item(2);
                // S's history keeps a state showing R; R has come to show S.
                clsUndoRedoData state;
                // S's history holds a state whose layer shows R, while R's layers show S, which
                // forms a ring of shared pointers.
                state.ColEditLayer()->Add(showing(R));
                state.inSpriteOwner(S);
                SymbolReferences::History(*S)->Change(state, 0);
                SymbolReferences::Layers(*R)->Add(showing(S));
                // In the removed case, a main-history step shows S and a second step follows. The
                // list is then cleared, so only the main history keeps S.
                if (removed) {
                    clsUndoRedoData main;
                    main.ColEditLayer()->Add(showing(S));
                    project->AddUndoRedoData(1, QString(), main);
                    project->AddUndoRedoData(1, QString(), clsUndoRedoData());
                    project->colSymbol().Clear();
                }
                sprite = S;
                other = R;
            }
            ASSERT_FALSE(sprite.expired());
            // New and open ask the modified question, and No lets them go on. Queues and records
            // are cleared afterwards because reset asks nothing.
            prompt.QueueAnswer(Answer::No);
            if (std::string(how) == "new")
                project->mnuNew();
            else if (std::string(how) == "open")
                project->OpenProject(sampleFile(QStringLiteral("other.jxv")));
            else
                project.reset();
            prompt.answers.clear();
            prompt.messages.clear();
            // Both symbols of the ring must be gone once the project has let go.
            EXPECT_TRUE(sprite.expired());
            EXPECT_TRUE(other.expired());
        }
}

} // namespace

namespace {

// Services that record the media they are asked to read again.
class MediaServices : public TestServices {
public:
    // Records each path it is asked for and answers with bitmapsRead, so a test can make the read
    // fail.
    bool LoadSymbolBitmap(clsSymbolData& symbol) override {
        loaded.push_back(symbol.FilePathName());
        return bitmapsRead;
    }
    // Sound reads always succeed; loaded shows which files were tried.
    bool ReadWaveInfo(clsSymbolData& symbol) override {
        loaded.push_back(symbol.FilePathName());
        return true;
    }
    // The filter the reselect dialog is expected to show.
    QString GetBitmapFileFilter() const override { return QStringLiteral("画像|*.png"); }

    bool bitmapsRead = true;
    QStringList loaded;
};

class MediaReload : public ::testing::Test {
protected:
    // A project of one symbol of the type whose file is `file` (stored form).
    QString projectWith(std::int32_t type, const QString& file) {
        // Only the symbol and its file path are written. Whether the media file exists is what
        // each test controls.
        ProjectContent c;
        AddSymbol(c, type, 1)->FilePathName(file);
        const QString path = StoredPath::FromNative(dir.file(QStringLiteral("m.jxv")));
        std::int32_t n = 0;
        QString d;
        EXPECT_TRUE(ProjectWriter::SaveProject(c, path, n, d));
        return path;
    }
    // Creates an empty file and returns its stored path. The file only has to exist.
    QString touch(const QString& name) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return StoredPath::FromNative(dir.file(name));
    }

    MediaServices services;
    ScriptedPrompt prompt;
    TempDir dir;
};

TEST_F(MediaReload, MissingFileIsAskedForAndReadFromTheChosenPath) {
    const QString moved = touch(QStringLiteral("moved.png"));
    // a.png is never created, so opening reports it missing and asks for another file.
    const QString path =
        projectWith(SymbolType::Bitmap, StoredPath::FromNative(dir.file(QStringLiteral("a.png"))));
    prompt.QueueFiles({StoredPath::ToNative(moved)});
    clsProject project;
    project.OpenProject(path);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("ファイルが見つかりません。\n\n") + dir.file(QStringLiteral("a.png")));
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].title, QStringLiteral("ファイル選択"));
    EXPECT_EQ(prompt.requests[0].filter, QStringLiteral("画像|*.png"));
    EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::Open);
    // Only the chosen file is read, and the symbol keeps the chosen path.
    EXPECT_EQ(services.loaded, QStringList{moved});
    EXPECT_EQ(project.ProjectPath(), path);
    EXPECT_EQ(project.colSymbol()(1)->FilePathName(), moved);
}

TEST_F(MediaReload, FailuresLeaveTheOpenProject) {
    struct Case {
        const char* name;
        bool chooseFile;
        bool readable;
        QStringList texts;
    };
    const Case cases[] = {
        {"dialog cancelled", false, true, {}},
        {"read fails", true, false, {QStringLiteral("ファイルの読み込みに失敗しました。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        services.bitmapsRead = c.readable;
        // A path with no file behind it in the test folder, so the open reports it missing.
        const QString path = projectWith(SymbolType::Bitmap, QStringLiteral("D:\\gone\\a.png"));
        if (c.chooseFile)
            prompt.QueueFiles({StoredPath::ToNative(touch(QStringLiteral("b.png")))});
        clsProject project;
        project.OpenProject(path);
        QStringList expected{QStringLiteral("ファイルが見つかりません。\n\nD:\\gone\\a.png")};
        // Each failure ends with the open-failed message. The project stays the empty new one,
        // with no symbols and one main layer.
        expected << c.texts << QStringLiteral("プロジェクトを開けませんでした。");
        EXPECT_EQ(prompt.Texts(), expected);
        EXPECT_TRUE(project.ProjectPath().isEmpty());
        EXPECT_EQ(project.colSymbol().Count(), 0);
        EXPECT_EQ(project.colMainLayer()->Count(), 1);
    }
}

TEST_F(MediaReload, SoundsAreReadByTheirExtension) {
    struct Case {
        const char* file;
        bool read;
    };
    // The extension is matched without regard to case. MP3 and wav are read; ogg is not tried, yet
    // the symbol still opens.
    for (const Case& c : {Case{"s.MP3", true}, Case{"s.wav", true}, Case{"s.ogg", false}}) {
        SCOPED_TRACE(c.file);
        services.loaded.clear();
        const QString file = touch(QString::fromUtf8(c.file));
        clsProject project;
        project.OpenProject(projectWith(SymbolType::Sound, file));
        EXPECT_EQ(project.colSymbol().Count(), 1);
        EXPECT_EQ(services.loaded.size(), c.read ? 1 : 0);
    }
}

// Recovery copies are named after the project and the time, never after a file already there.
TEST(RecoveryCopy, FileNames) {
    TempDir folder;
    // Names already taken in the folder. For anim, both the plain name and -2 are taken, so the
    // next free name is -3.
    for (const char* taken : {"anim_20261215-224501.jxv", "anim_20261215-224501-2.jxv",
                              "clip_20261215-224501.jxvz", "無題_20261215-224501.jxv"})
        ASSERT_TRUE(WriteFileBytes(folder.file(QString::fromUtf8(taken)), "x"));
    const QDateTime time(QDate(2026, 12, 15), QTime(22, 45, 1));
    struct Case {
        const char* name;
        const char* projectPath;
        const char* expected;
    };
    // Only a file of the same extension counts as taken: clip.jxv is free though clip.jxvz is not.
    // Any extension other than .jxvz, in any case, gives .jxv. An empty path gives the untitled
    // name.
    const Case cases[] = {
        {"never saved, name taken", "", "無題_20261215-224501-2.jxv"},
        {"saved, name and -2 taken", "\\home\\u\\work\\anim.jxv", "anim_20261215-224501-3.jxv"},
        {"compressed keeps its extension", "\\home\\u\\work\\film.jxvz",
         "film_20261215-224501.jxvz"},
        {"extension in capitals", "\\home\\u\\work\\FILM.JXVZ", "FILM_20261215-224501.jxvz"},
        {"compressed name taken", "\\home\\u\\clip.jxvz", "clip_20261215-224501-2.jxvz"},
        {"other form of a taken name", "\\home\\u\\clip.jxv", "clip_20261215-224501.jxv"},
        {"dots in the name", "\\home\\u\\v1.2 final.jxv", "v1.2 final_20261215-224501.jxv"},
        {"other extension saved plain", "D:\\work\\old.txt", "old_20261215-224501.jxv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            clsProject::RecoveryFileName(QString::fromUtf8(c.projectPath), time, folder.path()),
            QString::fromUtf8(c.expected));
    }
}

// The copy holds the project as it stands, unsaved edits included, in the form of the project's
// own file, opens with the program's Open (media paths still pointing at the same files), and
// leaves the project, its file and earlier copies alone.
TEST_F(ProjectCommands, RecoveryCopyOpensAsTheProjectStoodAndTouchesNoOtherFile) {
    // Gives the test its own data folder, in which the recovery folder quillo/recovery is made.
    const OwnDataHome data;
    ProjectContent sample = sampleProject();
    const QString media = stored(QStringLiteral("media/clip.flv"));
    // Symbol 3 is the empty video. Its media path must survive the copy and the reopen.
    sample.colSymbol.Item(3)->FilePathName(media);
    std::int32_t n = 0;
    QString d;
    const QString path = stored(QStringLiteral("film.jxvz"));
    ASSERT_TRUE(ProjectWriter::SaveProject(sample, path, n, d));
    const QByteArray onDisk = ReadFileBytes(dir.file(QStringLiteral("film.jxvz")));

    clsProject project;
    project.OpenProject(path);
    project.MainWidth(999);
    edit(project);
    // Two copies taken back to back must get distinct file names.
    const HandlerFailure::Recovery first = project.SaveRecoveryCopy();
    const HandlerFailure::Recovery second = project.SaveRecoveryCopy();
    ASSERT_TRUE(first.written) << first.reason.toStdString();
    ASSERT_TRUE(second.written) << second.reason.toStdString();
    EXPECT_NE(first.file, second.file);
    const QString folder = data.home.file(QStringLiteral("quillo/recovery"));
    EXPECT_EQ(folder, HandlerFailure::RecoveryFolder());
    for (const QString& copy : {first.file, second.file}) {
        EXPECT_EQ(QFileInfo(copy).absolutePath(), folder);
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("film_")));
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".jxvz")));
        // The project's file is .jxvz, so each copy is compressed and starts with JXVZ.
        EXPECT_TRUE(ReadFileBytes(copy).startsWith("JXVZ"));
    }
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("film.jxvz"))), onDisk);
    EXPECT_EQ(project.ProjectPath(), path);
    EXPECT_TRUE(project.IsProjectModified());

    // Writing with one fixed folder gives bytes that depend only on the content. This lets the
    // reopened copy and the live project compare equal wherever each file lies.
    const auto table = [this](const ProjectContent& content) {
        clsCSV csv;
        ProjectWriter::WriteTable(csv, content, StoredPath::FromNative(dir.path()));
        return csv.FileBytes();
    };
    clsProject reopened;
    reopened.OpenProject(StoredPath::FromNative(first.file));
    EXPECT_EQ(reopened.ProjectPath(), StoredPath::FromNative(first.file));
    // The unsaved width of 999 is in the copy.
    EXPECT_EQ(reopened.MainWidth(), 999);
    EXPECT_EQ(reopened.colSymbol().Item(3)->FilePathName(), media);
    EXPECT_EQ(table(reopened.Content()), table(project.Content()));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(ProjectCommands, RecoveryCopyOfANewProjectIsUntitled) {
    const OwnDataHome data;
    clsProject project;
    edit(project);
    // An unsaved project gets the untitled name and the plain form.
    const HandlerFailure::Recovery copy = project.SaveRecoveryCopy();
    ASSERT_TRUE(copy.written) << copy.reason.toStdString();
    EXPECT_TRUE(QFileInfo(copy.file).fileName().startsWith(QStringLiteral("無題_")));
    EXPECT_TRUE(copy.file.endsWith(QStringLiteral(".jxv")));
    EXPECT_TRUE(ReadFileBytes(copy.file).startsWith("JXV,"));
    EXPECT_TRUE(project.ProjectPath().isEmpty());
}

// A copy that cannot be written says where it was to go and why, and leaves nothing behind.
TEST_F(ProjectCommands, FailedRecoveryCopySaysWhy) {
    const OwnDataHome data;
    clsProject project;
    project.OpenProject(sampleFile(QStringLiteral("p.jxv")));
    {
        // A file where the folder must be made.
        ASSERT_TRUE(WriteFileBytes(data.home.file(QStringLiteral("quillo")), "x"));
        const HandlerFailure::Recovery copy = project.SaveRecoveryCopy();
        EXPECT_FALSE(copy.written);
        // When the folder cannot be made, file holds the folder path.
        EXPECT_EQ(copy.file, HandlerFailure::RecoveryFolder());
        EXPECT_EQ(copy.reason, QStringLiteral("フォルダを作成できません。"));
        ASSERT_TRUE(QFile::remove(data.home.file(QStringLiteral("quillo"))));
    }
    {
        // A disk that takes no more bytes.
        ASSERT_TRUE(QDir().mkpath(HandlerFailure::RecoveryFolder()));
        HandlerFailure::Recovery copy;
        {
            // An 8-byte limit lets the copy start but not finish.
            FileSizeLimit full(8);
            ASSERT_TRUE(full.active());
            copy = project.SaveRecoveryCopy();
        }
        EXPECT_FALSE(copy.written);
        EXPECT_EQ(QFileInfo(copy.file).absolutePath(), HandlerFailure::RecoveryFolder());
        EXPECT_EQ(copy.reason, QStringLiteral("ディスクの空き容量が足りません。"));
        // The partly written copy is removed.
        EXPECT_TRUE(QDir(HandlerFailure::RecoveryFolder())
                        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// A copy replaces no file: where the program's own reader would refuse it (a fault of the
// program), its bytes are written all the same, since they are the work, and it says why the
// program cannot open it as it stands. A save of the same project is still refused.
TEST_F(ProjectCommands, RecoveryCopyTheReaderWouldRefuseKeepsItsBytes) {
    struct Case {
        const char* name;
        const char* projectFile;
        std::function<void(clsProject&)> spoil;
        // What the reason begins and ends with.
        QString begins;
        QString ends;
    };
    const auto overrunFolder = [](clsProject& project) {
        modelproject::Folder(*project.colMainLayer(), 2)->LayerName(QStringLiteral("F"));
    };
    const QString overrun =
        QStringLiteral("で読み込めなくなります。\nフォルダの格納レイヤー数（2）が、"
                       "フォルダに続くレイヤーの数を超えています。");
    const Case cases[] = {
        {"a layer folder counting members the timeline does not have", "p.jxv", overrunFolder,
         QStringLiteral("メインタイムラインのレイヤー「F」"), overrun},
        {"the same, compressed", "p.jxvz", overrunFolder,
         QStringLiteral("メインタイムラインのレイヤー「F」"), overrun},
        {"a layer of a symbol the list no longer holds", "p.jxv",
         [](clsProject& project) {
             // The last symbol is shown on a new layer and then taken out of the list, so the
             // layer refers to a symbol the list no longer holds.
             const std::int32_t last = project.colSymbol().Count();
             modelproject::AddLayer(*project.colMainLayer(), project.colSymbol().Item(last),
                                    QStringLiteral("G"));
             project.colSymbol().Remove(last);
         },
         QStringLiteral("メインタイムラインのレイヤー「G」"),
         QStringLiteral("シンボル一覧にないシンボルを指しています。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnDataHome data;
        clsProject project;
        project.OpenProject(sampleFile(QString::fromUtf8(c.projectFile)));
        ASSERT_FALSE(project.ProjectPath().isEmpty());
        c.spoil(project);
        const HandlerFailure::Recovery copy = project.SaveRecoveryCopy();
        ASSERT_TRUE(copy.written) << copy.reason.toStdString();
        // The write succeeded, so reason stays empty. unreadable carries why the program could not
        // open the copy.
        EXPECT_TRUE(copy.reason.isEmpty());
        EXPECT_TRUE(copy.unreadable.startsWith(c.begins) && copy.unreadable.contains(c.ends))
            << copy.unreadable.toStdString();
        // The bytes are the project's table as it stands, in the project file's form.
        clsCSV csv;
        // The expected bytes are computed against the copy's own folder, the base the copy was
        // written with.
        ProjectWriter::WriteTable(csv, project.Content(),
                                  MdlFileOperation::RemovePathSep(MdlFileOperation::GetFolderPath(
                                      StoredPath::FromNative(copy.file))));
        QByteArray bytes = ReadFileBytes(copy.file);
        // Compressed copies are unpacked before the comparison.
        if (copy.file.endsWith(QStringLiteral(".jxvz"))) {
            QByteArray text;
            ASSERT_TRUE(ProjectReader::UnpackContainer(bytes, text));
            bytes = text;
        }
        EXPECT_EQ(bytes, csv.FileBytes());
        // The project's own save refuses what the copy kept, and leaves the file as it was.
        const QByteArray own = ReadFileBytes(dir.file(QString::fromUtf8(c.projectFile)));
        std::int32_t number = 0;
        QString description;
        // SaveProject refuses the same content, and the project's own file keeps its bytes.
        EXPECT_FALSE(ProjectWriter::SaveProject(project.Content(), project.ProjectPath(), number,
                                                description));
        EXPECT_EQ(ReadFileBytes(dir.file(QString::fromUtf8(c.projectFile))), own);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

} // namespace
