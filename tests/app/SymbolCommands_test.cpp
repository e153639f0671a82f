// Duplicating symbols, their property dialogs, folder names, reloading and opening the source
// files, driven through the symbol menu of the loaded main window.
#include "core/StoredPath.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "swf/clsFontAdmin.h"
#include "tests/app/SymbolCommandsFixture.h"
#include "tests/support/ModelProjects.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace symbollist_test;
using modelproject::PropertyOf;
using namespace Qt::StringLiterals;

namespace {

// A PNG of w x h pixels in the folder; its stored path.
QString Png(const QTemporaryDir& dir, const char* name, int w, int h) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    // The image format follows the file suffix. The returned path is in stored form, ready for
    // FilePathName.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path));
    return StoredPath::FromNative(path);
}

} // namespace

TEST_F(SymbolCommandsTest, DuplicateAppendsCopiesWithFreeIdsAndSelectsThem) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int row, rowSel;
        const char* values;
        const char* copyIds;
        int selRow, selRowSel;
    };
    // In "one of five" the IDs 1, 2, 3, 5 and 6 are taken, so the copy of b gets the lowest free
    // ID, 4. In "two rows" IDs 1, 2 and 4 are taken, so the copies of a and b get 3 and 5. In
    // "collapsed folder" the folder copy gets -1 and its members fill 4, 6 and 7.
    const Case cases[] = {
        {"one of five",
         {S("a", 1), S("b", 2), S("c", 3), S("d", 5), S("e", 6)},
         1,
         1,
         "a b c d e b",
         "4",
         5,
         5},
        {"two rows", {S("a", 1), S("b", 2), S("c", 4)}, 1, 0, "a b c a b", "3 5", 3, 4},
        // The hidden members go with the folder; the grid row m lies below the copies' start
        // when a collapsed folder is above them.
        {"collapsed folder",
         {S("a", 1), F("F", 3, false), S("x", 2), S("y", 3), S("z", 5)},
         1,
         1,
         "a F x y z F x y z",
         "-1 4 6 7",
         5,
         5},
        {"member without its folder",
         {F("F", 2), S("x", 1), S("y", 2)},
         1,
         1,
         "F x y x",
         "3",
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto symbols = Show(c.entries);
        // m is the count before copying, so SymbolIds from m + 1 lists the copies' IDs only.
        const std::int32_t m = col().Count();
        Select(c.row, c.rowSel);
        Run("mnuCopySymbolItem");
        EXPECT_EQ(Values(), QString::fromUtf8(c.values));
        EXPECT_EQ(SymbolIds(col(), m + 1), QString::fromUtf8(c.copyIds));
        EXPECT_EQ(grid->Row(), c.selRow);
        EXPECT_EQ(grid->RowSel(), c.selRowSel);
        // The grid scrolls to its bottom so the appended copies are in view.
        EXPECT_EQ(grid->VScrollBar()->value(), grid->VScrollBar()->maximum());
        // The originals are untouched and every symbol has its position again.
        for (std::size_t i = 0; i < symbols.size(); ++i)
            EXPECT_EQ(col().Item(std::int32_t(i) + 1), symbols[i]);
        for (std::int32_t p = 1; p <= col().Count(); ++p)
            EXPECT_EQ(col().Item(p)->Index(), p);
        EXPECT_TRUE(window.Project().IsProjectModified()) << "no undo step, yet modified";
        // Resetting the undo count clears the modified state, so each case checks its own change.
        window.Project().ResetUndoHistoryCount();
    }
    // The copied collapsed folder is open and owns the three copies; a member copied alone
    // stays at the top level.
    Show({S("a", 1), F("F", 3, false), S("x", 2), S("y", 3), S("z", 5)});
    Select(1, 1);
    Run("mnuCopySymbolItem");
    // Position 6 is the first copy, after the five originals. It is open, and positions 7 to 9 are
    // its members, while the original folder keeps its three.
    const auto& folder = col().Item(6);
    EXPECT_EQ(folder->PropertyData()->LayerCount(), 3);
    EXPECT_TRUE(folder->PropertyData()->Expand());
    for (std::int32_t p = 7; p <= 9; ++p)
        EXPECT_EQ(col().Item(p)->ParentFolder(), folder);
    EXPECT_EQ(col().Item(2)->PropertyData()->LayerCount(), 3);
    Show({F("F", 2), S("x", 1), S("y", 2)});
    Select(1, 1);
    Run("mnuCopySymbolItem");
    // The lone copy sits at position 4, after the three originals, with no parent. The original
    // folder still counts its two members.
    EXPECT_EQ(col().Item(4)->ParentFolder(), nullptr);
    EXPECT_EQ(col().Item(1)->PropertyData()->LayerCount(), 2);
}

TEST_F(SymbolCommandsTest, DuplicatedSpriteHasItsOwnHistoryOnlyPerTimeline) {
    for (const bool perSprite : {false, true}) {
        // With per-sprite undo on, the copy gets its own history holding one entry; with it off,
        // it gets none.
        window.blUndoRedoSprite = perSprite;
        Show({S("s", 1)});
        Select(0, 0);
        Run("mnuCopySymbolItem");
        const auto history = SymbolReferences::History(*col().Item(2));
        EXPECT_EQ(history != nullptr, perSprite);
        if (history) {
            EXPECT_EQ(history->Count(), 1);
        }
    }
}

TEST_F(SymbolCommandsTest, PropertiesBindTheRowsKindWithItsInputsWhileModal) {
    // The frame rate reaches the vector dialog as its first input, recorded as 12.5.
    window.Project().ProjectFrameRate(12.5f);
    Show({S("b1", 1, SymbolType::Bitmap), S("b2", 2, SymbolType::Bitmap),
          S("snd", 3, SymbolType::Sound), S("v1", 4, SymbolType::Vector),
          S("v2", 5, SymbolType::Vector), S("sp", 6), S("t", 7, SymbolType::Text),
          S("btn", 8, SymbolType::Button), S("k", 9, SymbolType::Koma),
          S("e", 10, SymbolType::MovieEmpty), S("m", 11, SymbolType::Movie),
          S("l", 12, SymbolType::LinkSymbol), S("l2", 13, SymbolType::LinkSymbol)});
    // Every dialog cancels, so the commands are checked for how they bind without changing
    // anything.
    dialogs->cancel = true;
    struct Case {
        int row, rowSel;
        const char* call;
    };
    // The dialog kind comes from the current row, and the range adds only symbols of that kind. So
    // rows 0 to 2 bind b1 and b2 but not snd, and a reversed range binds in list order. Several
    // vectors pass -1 instead of an index.
    const Case cases[] = {
        {0, 0, "Bmp() one:b1"},
        {0, 2, "Bmp() several:b1,b2"},
        {1, 0, "Bmp() several:b1,b2"},
        {2, 0, "Sound() one:snd"},
        {3, 4, "Vector(12.5,-1,colSymbol) several:v1,v2"},
        {4, 4, "Vector(12.5,5,colSymbol) one:v2"},
        {4, 2, "Vector(12.5,-1,colSymbol) several:v1,v2"},
        // One sprite in the range: bound alone.
        {5, 0, "Sprite(colSymbol,FontAdmin) one:sp"},
        {6, 6, "Text(colSymbol) one:t"},
        {7, 7, "Button(colSymbol,FontAdmin) one:btn"},
        {8, 8, "Koma(colSymbol) one:k"},
        {9, 9, "EmpMovie() one:e"},
        {10, 10, "Movie() one:m"},
        {11, 12, "LinkSymbol() one:l"},
    };
    for (const Case& c : cases) {
        Select(c.row, c.rowSel);
        Run("mnuSymbolProperty");
        ASSERT_FALSE(dialogs->calls.isEmpty());
        EXPECT_EQ(dialogs->calls.takeLast(), QString::fromUtf8(c.call));
        // The flag was set while the dialog ran and is cleared once it returns.
        EXPECT_TRUE(dialogs->modal.back()) << c.call;
        EXPECT_FALSE(bool(window.blShowModal)) << c.call;
    }
    EXPECT_TRUE(dialogs->calls.isEmpty());
    // Cancel changes nothing.
    EXPECT_FALSE(window.Project().IsProjectModified());
    EXPECT_EQ(canvas->builds, 0);
}

TEST_F(SymbolCommandsTest, PropertiesOkCheckTheIdAndRewriteOneRowOrTheGrid) {
    Show({S("a", 1), S("b", 2), S("c", 4)});
    // One symbol given another's ID: the warning, then the lowest free ID; only its row is
    // written again.
    dialogs->onOK = [](const SymbolSelection& s) {
        s.SymbolData->ID(1);
        PropertyOf<clsPropertySprite>(s.SymbolData).SpriteName(u"b2"_s);
    };
    // Row 0 gets a marker so the test can tell whether only b's row is written again.
    grid->TextMatrix(0, 6, u"stale"_s);
    Select(1, 1);
    Run("mnuSymbolProperty");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, u"IDが重複しています。\n空いているIDへ変更します。"_s);
    EXPECT_EQ(col().Item(2)->ID(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), u"2"_s);
    EXPECT_EQ(grid->TextMatrix(1, 6), u"b2"_s);
    EXPECT_EQ(grid->TextMatrix(0, 6), u"stale"_s) << "the other rows are not rebuilt";
    EXPECT_TRUE(window.Project().IsProjectModified());
    EXPECT_EQ(canvas->builds, 1);
    // Several symbols: the whole grid is rebuilt; no ID check.
    dialogs->onOK = [](const SymbolSelection& s) {
        for (const auto& symbol : s.colEditSymbol)
            PropertyOf<clsPropertySprite>(symbol).SpriteName(
                PropertyOf<clsPropertySprite>(symbol).SpriteName() + u'!');
    };
    prompt.messages.clear();
    Select(0, 2);
    Run("mnuSymbolProperty");
    EXPECT_EQ(Column(6), u"a!|b2!|c!"_s);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SymbolCommandsTest, PropertiesOfTheEditedSpriteResizeTheCanvasAndCaption) {
    Show({S("a", 1), S("walk", 2)});
    std::int32_t row = 1;
    std::int32_t key = 0;
    // After SetLayers with 2, walk is the edited sprite, so OK on its row resizes the canvas and
    // rewrites the caption from the new name and ID.
    window.SetLayers(2, row, key);
    dialogs->onOK = [](const SymbolSelection& s) {
        auto& sprite = PropertyOf<clsPropertySprite>(s.SymbolData);
        sprite.Width(320);
        sprite.height(200);
        sprite.SpriteName(u"run"_s);
        s.SymbolData->ID(9);
    };
    Select(1, 1);
    Run("mnuSymbolProperty");
    ASSERT_FALSE(canvas->sizes.empty());
    EXPECT_EQ(canvas->sizes.back(), std::make_pair(320, 200));
    EXPECT_EQ(window.lblEditName()->text(), u"run (ID：9)"_s);
    // Another sprite leaves both alone.
    const auto sizes = canvas->sizes.size();
    Select(0, 0);
    Run("mnuSymbolProperty");
    EXPECT_EQ(canvas->sizes.size(), sizes);
    EXPECT_EQ(window.lblEditName()->text(), u"run (ID：9)"_s);
}

TEST_F(SymbolCommandsTest, BitmapsAreReadAgainAfterOkAndAFailedReadIsReported) {
    QTemporaryDir dir;
    const auto symbols = Show({S("a", 1, SymbolType::Bitmap), S("b", 2, SymbolType::Bitmap)});
    symbols[0]->FilePathName(Png(dir, "a.png", 3, 2));
    symbols[1]->FilePathName(Png(dir, "b.png", 4, 4));
    const QString other = Png(dir, "c.png", 7, 5);
    // Only a gets a new file, the 7 by 5 picture. b is still read again after OK and keeps its
    // width of 4.
    dialogs->onOK = [&](const SymbolSelection& s) {
        for (const auto& symbol : s.colEditSymbol)
            if (symbol == symbols[0])
                symbol->FilePathName(other);
    };
    Select(0, 1);
    Run("mnuSymbolProperty");
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[0]).Width(), 7);
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[1]).Width(), 4);
    EXPECT_TRUE(prompt.messages.empty());
    // A new file that cannot be read: the add command's message; the old picture stays.
    dialogs->onOK = [&](const SymbolSelection& s) {
        s.SymbolData->FilePathName(StoredPath::FromNative(dir.filePath(u"gone.png"_s)));
    };
    Select(0, 0);
    Run("mnuSymbolProperty");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, u"ファイルの読み込みに失敗しました。"_s);
    EXPECT_EQ(prompt.messages[0].title, u"読み込みエラー"_s);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[0]).Width(), 7);
}

TEST_F(SymbolCommandsTest, TextPropertiesRebuildTheFontAdministratorAndSizes) {
    const auto symbols = Show({S("t", 1, SymbolType::Text), S("u", 2, SymbolType::Text)});
    for (const auto& s : symbols) {
        auto& text = PropertyOf<clsPropertyText>(s);
        text.FontName(u"ＭＳ ゴシック"_s);
        text.FontSize(24);
        text.blAutoSize(true);
    }
    // The edited layer shows the first text.
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbols[0]);
    window.Project().colMainLayer()->Add(layer);
    window.EditLayer(layer);
    struct Case {
        std::int32_t version;
        bool sjis;
        int row;
        int refills;
    };
    // Version 4 must give a Shift JIS font administrator and version 6 must not; both replace the
    // administrator. Only the text on the edited layer, row 0, refills the key-frame pane.
    for (const Case& c : {Case{4, true, 0, 1}, Case{6, false, 1, 0}}) {
        window.Project().SWFVersion(c.version);
        const auto before = ShellProjectServices::Installed()->inFontAdmin();
        const auto& symbol = symbols[std::size_t(c.row)];
        dialogs->onOK = [](const SymbolSelection& s) {
            auto& text = PropertyOf<clsPropertyText>(s.SymbolData);
            text.InitialText(u"あいうえお"_s);
            // Width is set to 1 so the check below shows that auto-size widened it to at least 5 *
            // 20.
            text.Width(1);
        };
        const int shown = panels->shown;
        Select(c.row, c.row);
        Run("mnuSymbolProperty");
        const auto after = ShellProjectServices::Installed()->inFontAdmin();
        EXPECT_NE(after, before) << c.version;
        EXPECT_EQ(after->blSJis(), c.sjis) << c.version;
        EXPECT_GE(PropertyOf<clsPropertyText>(symbol).Width(), 5 * 20) << c.version;
        EXPECT_EQ(panels->shown - shown, c.refills) << c.version;
    }
}

TEST_F(SymbolCommandsTest, FolderIsRenamedThroughTheInputBox) {
    struct Case {
        std::optional<QString> typed;
        const char* name;
    };
    for (const Case& c :
         {Case{u"新しい"_s, "新しい"}, Case{QString(), ""}, Case{std::nullopt, "F"}}) {
        Show({S("a", 1), F("F", 1), S("x", 2)});
        prompt.QueueText(c.typed);
        Select(1, 1);
        Run("mnuSymbolProperty");
        ASSERT_FALSE(prompt.textRequests.empty());
        EXPECT_EQ(prompt.textRequests.back().prompt, u"フォルダ名を入力して下さい。"_s);
        EXPECT_EQ(prompt.textRequests.back().title, u"フォルダ名入力"_s);
        EXPECT_EQ(prompt.textRequests.back().text, u"F"_s);
        EXPECT_EQ(col().Item(2)->Value(), QString::fromUtf8(c.name));
        EXPECT_EQ(grid->TextMatrix(1, 6), QString::fromUtf8(c.name));
        EXPECT_EQ(window.Project().IsProjectModified(), c.typed.has_value());
        window.Project().ResetUndoHistoryCount();
    }
    // Folders are renamed through the input box alone and never reach a property dialog.
    EXPECT_TRUE(dialogs->calls.isEmpty());
}

TEST_F(SymbolCommandsTest, PropertiesAreOfferedOnlyForInstalledDialogs) {
    Show({S("b", 1, SymbolType::Bitmap), F("F", 0)});
    // With no dialog offered, a bitmap row disables the item and a double-click calls nothing. The
    // folder row stays enabled because it uses the input box.
    dialogs->offered = false;
    Select(0, 0);
    EXPECT_FALSE(Enabled("mnuSymbolProperty"));
    list->m_fgrdSymbol_DblClick();
    EXPECT_TRUE(dialogs->calls.isEmpty());
    Select(1, 1);
    EXPECT_TRUE(Enabled("mnuSymbolProperty"));
    dialogs->offered = true;
    Select(0, 0);
    EXPECT_TRUE(Enabled("mnuSymbolProperty"));
}

TEST_F(SymbolCommandsTest, ReloadReadsTheFileAgainOrReportsTheFailure) {
    QTemporaryDir dir;
    const auto symbols = Show({S("b", 1, SymbolType::Bitmap), S("v", 2, SymbolType::Vector),
                               S("m", 3, SymbolType::Movie), S("s", 4)});
    const QString png = Png(dir, "b.png", 3, 2);
    symbols[0]->FilePathName(png);
    const QString missing = StoredPath::FromNative(dir.filePath(u"gone"_s));
    symbols[1]->FilePathName(missing + u".svg"_s);
    symbols[2]->FilePathName(missing + u".flv"_s);
    struct Case {
        int row;
        const char* message; // "" for none
    };
    // The missing SVG shows the read failure, and the missing FLV shows the open failure, whose
    // text differs.
    const Case cases[] = {
        {0, ""},
        {1, "ファイルの読み込みに失敗しました。"},
        {2, "ファイルのオープンに失敗しました。\nファイルが使用中の場合は、閉じてから読み込んで下さ"
            "い。"},
    };
    // The read errors among the boxes (the preview of a symbol without its file has its own).
    const auto readErrors = [this] {
        QStringList texts;
        for (const auto& m : prompt.messages)
            if (m.title == u"読み込みエラー"_s)
                texts << m.text;
        return texts.join(u'|');
    };
    for (const Case& c : cases) {
        prompt.messages.clear();
        const int builds = canvas->builds;
        Select(c.row, c.row);
        Run("mnuSymbolReLoad");
        EXPECT_EQ(readErrors(), QString::fromUtf8(c.message)) << c.row;
        EXPECT_EQ(canvas->builds, builds + 1) << "the canvas is rebuilt in every case";
    }
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[0]).Width(), 3);
    // A bitmap whose file went.
    QFile::remove(StoredPath::ToNative(png));
    prompt.messages.clear();
    Select(0, 0);
    Run("mnuSymbolReLoad");
    EXPECT_EQ(readErrors(), u"ファイルの読み込みに失敗しました。"_s);
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[0]).Width(), 3);
    // Reload is disabled for the sprite row.
    Select(3, 3);
    EXPECT_FALSE(Enabled("mnuSymbolReLoad"));
}

TEST_F(SymbolCommandsTest, OpenEditAndFolderGoThroughTheLauncher) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"my pictures"_s));
    const QString native = dir.filePath(u"my pictures/a b.png"_s);
    const auto symbols = Show({S("b", 1, SymbolType::Bitmap), S("gone", 2, SymbolType::Bitmap)});
    symbols[0]->FilePathName(StoredPath::FromNative(Png(dir, "my pictures/a b.png", 2, 2)));
    symbols[1]->FilePathName(StoredPath::FromNative(dir.filePath(u"none.png"_s)));
    const QString program = dir.filePath(u"viewer"_s);
    struct Case {
        const char* what;
        const char* item;
        int row;
        std::deque<bool> answers;
        QStringList chosen; // the program chooser's answer, none to cancel
        QStringList launches;
        int warnings;
        bool chooser;
    };
    const QString open = u"xdg-open|"_s + native;
    // Open and edit first hand the native path to xdg-open. When that launch fails, one warning is
    // shown, then the program chooser. The chosen program gets the path with its spaces as one
    // argument. A file that does not exist, or a folder that does not exist, launches nothing and
    // shows no box.
    const Case cases[] = {
        {"open", "mnuSymbolFileOpen", 0, {true}, {}, {open}, 0, false},
        {"edit", "mnuSymbolFileEdit", 0, {true}, {}, {open}, 0, false},
        // The desktop fails: its warning, then the chooser; the path is one argument.
        {"edit fails",
         "mnuSymbolFileEdit",
         0,
         {false, true},
         {program},
         {open, program + u'|' + native},
         1,
         true},
        {"chooser cancelled", "mnuSymbolFileOpen", 0, {false}, {}, {open}, 1, true},
        {"missing file", "mnuSymbolFileOpen", 1, {}, {}, {}, 0, false},
        {"folder",
         "mnuSymbolFileDir",
         0,
         {true},
         {},
         {u"xdg-open|"_s + dir.filePath(u"my pictures"_s)},
         0,
         false},
        // A folder without files is not opened.
        {"empty folder", "mnuSymbolFileDir", 1, {}, {}, {}, 0, false},
    };
    QFile::remove(dir.filePath(u"viewer"_s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only for this case, symbol 1 points into a folder that was never created.
        if (std::string(c.what) == "empty folder")
            symbols[1]->FilePathName(
                StoredPath::FromNative(dir.filePath(u"my pictures/empty/none.png"_s)));
        launches.clear();
        prompt.messages.clear();
        prompt.requests.clear();
        // Each case sets its own answers. An empty queue would answer true, but those cases expect
        // no launch at all.
        launchAnswers = c.answers;
        if (!c.chosen.isEmpty())
            prompt.QueueFiles(c.chosen);
        Select(c.row, c.row);
        Run(c.item);
        EXPECT_EQ(launches, c.launches);
        EXPECT_EQ(int(prompt.messages.size()), c.warnings);
        ASSERT_EQ(prompt.requests.size(), c.chooser ? 1u : 0u);
        if (c.chooser) {
            EXPECT_EQ(prompt.requests[0].title, u"アプリケーション選択"_s);
            // Programs of this system, which carry no extension.
            EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::Program);
            EXPECT_EQ(prompt.requests[0].filter, u"実行ファイル|*"_s);
        }
    }
}
