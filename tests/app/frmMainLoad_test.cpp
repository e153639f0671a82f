#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/TestApp.h"
#include "tests/support/QuietScriptEditing.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "ui/dialogs/frmLoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class frmMainLoadTest : public SettingsFolderTest {
protected:
    ScriptedPrompt prompt;
};

TEST_F(frmMainLoadTest, CompletedLoadLeavesNoLogAndNoBox) {
    frmMain window;
    window.Load();
    EXPECT_FALSE(window.blLoadFailed);
    EXPECT_TRUE(window.blLayoutReady);
    EXPECT_TRUE(window.blHotKeyEnable);
    EXPECT_FALSE(window.blLoading);
    EXPECT_TRUE(prompt.messages.empty());
}

// A failure at a logged step: the box shows the log up to that step's label, then "エラー", the
// error's number and description; the window closes and writes no settings.
TEST_F(frmMainLoadTest, FailingStepEndsTheLogWithItsLabelAndWritesNoSettings) {
    struct Case {
        QString label;
        QString logBefore;
    };
    const QString dll = QStringLiteral("DLLの読み込み：完了\n");
    const QString fonts = QStringLiteral("フォントの列挙：");
    const QString panels = QStringLiteral("各編集フォームのロード：");
    const QString ini = QStringLiteral("ini読み込み：");
    const QString grid = QStringLiteral("シンボル用リストクラス初期化：");
    const QString background = QStringLiteral("背景レイヤー追加：");
    const QString splitters = QStringLiteral("各スプリッターの設定：");
    const QString toolbar = QStringLiteral("ツールバーのボタン画像読込：");
    const QString layers = QStringLiteral("メインのレイヤーをセット：");
    const QString panes = QStringLiteral("各位置調整：");
    const QString header = QStringLiteral("レイヤーテーブル背景描画：");
    const QString undo = QStringLiteral("アンドゥデータ初期設定：");
    const QString place = QStringLiteral("ウィンドウサイズ設定：");
    const QString done = QStringLiteral("完了\n");
    // Each step's log is the one before it with that step's label and "完了".
    const std::vector<QString> labels = {fonts,   panels, ini,   grid,   background, splitters,
                                         toolbar, layers, panes, header, undo,       place};
    std::vector<Case> cases;
    QString log = dll;
    for (const QString& label : labels) {
        cases.push_back({label, log});
        log += label + done;
    }
    const QByteArray stored = "[Setting]\r\nCanvasWidth=123\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        writeIni(stored);
        prompt.messages.clear();
        frmMain window;
        window.onLoadStep = [&c](const QString& label) {
            if (label == c.label)
                throw vb::VbError(5, QStringLiteral("frmMain"), QStringLiteral("不正な値です"));
        };
        window.show();
        window.Load();
        EXPECT_TRUE(window.blLoadFailed);
        EXPECT_FALSE(window.isVisible()) << "the window closes itself";
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  c.logBefore + c.label + QStringLiteral("エラー\n\nErr Number：5\n不正な値です"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(readIni(), stored) << "no settings written";
    }
}

TEST_F(frmMainLoadTest, LoadReadsTheEditingSettings) {
    writeIni("[Setting]\r\nUndoRedoType=Sprite\r\nGridWidth=25\r\nflgMouseSelect=0\r\n"
             "flgSameKeyFrameSelect=1\r\nflgCursorFrameDisp=1\r\nflgCanvasBlank=0\r\n");
    frmMain window;
    window.Load();
    ASSERT_FALSE(window.blLoadFailed);
    EXPECT_TRUE(window.blUndoRedoSprite);
    EXPECT_EQ(window.Edit()->nGridWidth, 25);
    EXPECT_FALSE(window.Edit()->blMouseSelect);
    EXPECT_TRUE(window.Edit()->blSameKeyFrameSelect);
    EXPECT_TRUE(window.Edit()->blCursorFrameDisp);
    EXPECT_EQ(window.Edit()->nCanvasBlank, 0);
    EXPECT_EQ(window.Edit()->nSelFrame, 1);
    EXPECT_EQ(window.Edit()->nEditSprite, -1);
}

TEST_F(frmMainLoadTest, SettingsWrittenAtCloseAreReadAtTheNextStart) {
    QSize size;
    {
        frmMain window;
        window.Load();
        window.Project().MainWidth(550);
        window.Project().MainHeight(400);
        window.Project().ProjectFrameRate(12.5f);
        // As the project's properties set it.
        window.Project().SWFVersion(7);
        mdlSWFTag::CurrentSWFVersion = 7;
        window.Project().RecentFiles[0] = QStringLiteral("/tmp/b.jxv");
        window.Project().RecentFiles[1] = QStringLiteral("/tmp/a.jxv");
        // The least size the window allows, which is what a user shrinking it leaves.
        size = window.minimumSize();
        window.setGeometry(QRect(QPoint(40, 50), size));
        window.show();
        ASSERT_TRUE(window.close());
    }
    frmMain next;
    next.Load();
    ASSERT_FALSE(next.blLoadFailed);
    EXPECT_EQ(next.Project().MainWidth(), 550);
    EXPECT_EQ(next.Project().MainHeight(), 400);
    EXPECT_FLOAT_EQ(next.Project().ProjectFrameRate(), 12.5f);
    EXPECT_EQ(next.Project().SWFVersion(), 7);
    EXPECT_EQ(next.Project().RecentFiles[0], QStringLiteral("/tmp/b.jxv"));
    EXPECT_EQ(next.Project().RecentFiles[1], QStringLiteral("/tmp/a.jxv"));
    EXPECT_TRUE(next.Project().RecentFiles[2].isEmpty());
    EXPECT_EQ(next.normalGeometry().size(), size);
}

// The files the last run kept are in ファイル → 最近使用したファイル as soon as the window is
// loaded, before any project is opened.
TEST_F(frmMainLoadTest, RecentFilesMenuListsTheStoredFilesAtStart) {
    writeIni("[RecentFile]\r\n0=\\home\\u\\b.jxv\r\n1=\\home\\u\\a.jxv\r\n");
    frmMain window;
    window.Load();
    ASSERT_FALSE(window.blLoadFailed);
    const QMenu* recent = nullptr;
    for (const QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("最近使用したファイル(&R)"))
            recent = menu;
    ASSERT_NE(recent, nullptr);
    QStringList items;
    for (const QAction* item : recent->actions()) {
        items << item->text();
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("&0：/home/u/b.jxv"),
                                  QStringLiteral("&1：/home/u/a.jxv")}));
}

// With nothing stored, the window's frame, its title bar included, stands at the screen's
// available corner; the placement written at close is the frame's corner, where the next start
// puts the frame again.
TEST_F(frmMainLoadTest, AtFirstStartTheFrameStandsOnTheScreenAndIsKeptAsPlaced) {
    writeIni("");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame;
    {
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        frame = window.frameGeometry();
        EXPECT_EQ(frame.topLeft(), screen.topLeft());
        ASSERT_TRUE(window.close());
    }
    const mdlMain::WindowPlacement stored =
        mdlMain::LoadWindowPlacement(QStringLiteral("Window"), {}, 1 << 20, 1 << 20);
    EXPECT_EQ(QPoint(stored.left, stored.top), frame.topLeft());
    frmMain next;
    next.Load();
    next.show();
    EXPECT_EQ(next.frameGeometry(), frame);
}

// Stored placements that no screen shows, or of no size, never fail the load nor hide the window.
TEST_F(frmMainLoadTest, StoredPlacementOffEveryScreenOrOfNoSizeStillLoads) {
    const std::vector<QByteArray> stored = {
        "[Window]\r\nleft=-50000\r\ntop=-50000\r\nright=-49000\r\nbottom=-49000\r\n",
        "[Window]\r\nleft=10\r\ntop=10\r\nright=10\r\nbottom=10\r\n",
        "[Window]\r\nleft=2147483647\r\ntop=-2147483648\r\nright=-2147483648\r\nbottom=0\r\n",
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QByteArray& text : stored) {
        SCOPED_TRACE(text.toStdString());
        writeIni(text);
        frmMain window;
        window.Load();
        EXPECT_FALSE(window.blLoadFailed);
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_TRUE(screen.intersects(window.normalGeometry()));
        EXPECT_GE(window.normalGeometry().width(), 100);
    }
}

} // namespace

namespace {

// The script editor as the close and the next load see it.
struct RecordingScriptEditor : QuietScriptEditing {
    bool loaded = false;
    QStringList calls;
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        calls << QStringLiteral("Show");
        loaded = true;
    }
    void Unload() override {
        calls << QStringLiteral("Unload");
        loaded = false;
    }
    void ScriptType(std::int32_t value) override {
        calls << QStringLiteral("ScriptType %1").arg(value);
    }
    void UnloadInputCandidate() override { calls << QStringLiteral("UnloadInputCandidate"); }
};

// An editor open at exit commits nothing, is closed, and opens again during the next load,
// with no script as it was closed.
TEST_F(frmMainLoadTest, ScriptEditorOpenAtExitOpensAgainAtTheNextStart) {
    auto editor = std::make_shared<RecordingScriptEditor>();
    {
        frmMain window;
        window.Seams().script = editor;
        window.Load();
        editor->Show();
        editor->calls.clear();
        window.show();
        ASSERT_TRUE(window.close());
        EXPECT_EQ(editor->calls,
                  (QStringList{QStringLiteral("ScriptType 3"), QStringLiteral("Unload"),
                               QStringLiteral("UnloadInputCandidate")}));
    }
    EXPECT_TRUE(readIni().contains("Visible=1"));
    editor->calls.clear();
    frmMain next;
    next.Seams().script = editor;
    QStringList labels;
    next.onLoadStep = [&labels](const QString& label) { labels << label; };
    next.Load();
    EXPECT_TRUE(labels.contains(QStringLiteral("スクリプトエディターのドッキング：")));
    EXPECT_EQ(editor->calls, (QStringList{QStringLiteral("ScriptType 3"), QStringLiteral("Show")}));
}

// The start-up movie plays while the window loads, the window disabled meanwhile; its end is
// waited for after a load that succeeded, and a failed load or the setting off waits for nothing.
TEST_F(frmMainLoadTest, StartUpMoviePlaysWhileTheWindowLoads) {
    struct Case {
        const char* name;
        bool movieSetting;
        bool failing;
    };
    const Case cases[] = {{"movie, load succeeds", true, false},
                          {"movie, load fails", true, true},
                          {"no movie", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mdlMain::SaveFlgLoadMovie(c.movieSetting));
        ScriptedPlayer* player = nullptr;
        ScriptedPlayer::Install(&player, {});
        frmMain window;
        QStringList seen;
        window.onLoadStep = [&](const QString& label) {
            if (label != QStringLiteral("ini読み込み："))
                return;
            const bool playing = player && player->window()->isVisible();
            seen << QStringLiteral("%1 %2").arg(playing ? "playing" : "none",
                                                window.isEnabled() ? "enabled" : "disabled");
            if (c.failing)
                throw vb::VbError(5, QStringLiteral("frmMain"), QStringLiteral("不正な値です"));
            // The movie ends itself while the window still loads.
            if (player)
                player->Send(QStringLiteral("blEnd"), QStringLiteral("true"));
        };
        // The movie window's clock moves 10 ms at each reading: a wait for the 5 s limit would
        // read it 500 times.
        std::int64_t now = 0;
        int readings = 0;
        mdlMain::LoadWithStartUpMovie(window, [&] {
            ++readings;
            return now += 10;
        });
        EXPECT_LT(readings, 10) << "no wait for the 5 s limit";
        EXPECT_EQ(window.blLoadFailed, c.failing);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(seen, QStringList{c.movieSetting ? QStringLiteral("playing disabled")
                                                   : QStringLiteral("none enabled")});
        InstallPlayerFactory({});
        prompt.messages.clear();
    }
}

// The start-up movie is the load's first logged step; a failing step takes it away before its
// box shows.
TEST_F(frmMainLoadTest, StartUpMovieIsTheFirstLoggedStepAndGoesBeforeAFailureBox) {
    ASSERT_TRUE(mdlMain::SaveFlgLoadMovie(true));
    ScriptedPlayer* player = nullptr;
    ScriptedPlayer::Install(&player, {});
    const auto moviePlaying = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmLoad*>(w) && w->isVisible())
                return true;
        return false;
    };
    frmMain window;
    QStringList labels;
    bool playingAtFirstStep = false;
    window.onLoadStep = [&](const QString& label) {
        if (labels.size() == 1)
            playingAtFirstStep = moviePlaying();
        labels << label;
        if (label == QStringLiteral("ini読み込み："))
            throw vb::VbError(5, QStringLiteral("frmMain"), QStringLiteral("不正な値です"));
    };
    bool playingAtBox = true;
    prompt.whileOpen = [&] { playingAtBox = moviePlaying(); };
    mdlMain::LoadWithStartUpMovie(window);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), QStringLiteral("ロードムービー表示："));
    EXPECT_TRUE(playingAtFirstStep);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("DLLの読み込み：完了\nロードムービー表示：完了\nフォントの列挙：完了\n")))
        << prompt.messages[0].text.toStdString();
    EXPECT_FALSE(playingAtBox);
    EXPECT_TRUE(window.isEnabled());
    InstallPlayerFactory({});
}

} // namespace
