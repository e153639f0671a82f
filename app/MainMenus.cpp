/*
 * Holds the fixed command tables as constexpr arrays and provides read access, displayed captions
 * and command names. Tables returns kTables in order. Each table spans one item array and, for the
 * symbol list, its sub-menus. Items point to a sub-menu by its control name, which FindSubMenu
 * looks up by string. withLetter swaps the access letter after "(&" for an item's override letter.
 */
#include "app/MainMenus.h"

#include <QByteArray>

namespace MainMenus {

namespace {

// Fields in order: control, index, caption, override letter, sub-menu and separator flag.
constexpr Item kFile[] = {
    {"mnuNew", -1, "新規作成(&N)"},
    {"mnuOpen", -1, "プロジェクトを開く(&O)"},
    {"mnuSave", -1, "上書き保存(&S)"},
    {"mnuSaveNew", -1, "名前を付けて保存(&A)"},
    {"mnuJXVImport", -1, "プロジェクトのインポート(&I)"},
    {"mnuAuthoring", -1, "SWFファイル生成(&M)"},
    {"mnuPrjProperty", -1, "プロジェクトのプロパティ(&P)"},
    {"mnuUnloadMain", -1, "終了(&X)", 0, nullptr, true},
};
// Both items share one control and differ by index, so CommandName gives "mnuUndoRedo0" and
// "mnuUndoRedo1".
constexpr Item kEdit[] = {
    {"mnuUndoRedo", 0, "元に戻す(&U)"},
    {"mnuUndoRedo", 1, "やり直し(&R)"},
    {"mnuScriptEditor", -1, "スクリプトエディタ(&E)"},
};
constexpr Item kTool[] = {
    {"mnuEditHTML", -1, "HTMLの編集(&H)"},
    {"mnuEditScriptKeyword", -1, "キーワード編集(&K)"},
    {"mnuEditShortCut", -1, "ショートカット編集(&S)"},
    {"mnuOption", -1, "オプション(&O)"},
};
constexpr Item kWindow[] = {
    {"mnuPreView", -1, "プレビュー(&P)"},
    {"mnuTraceShow", -1, "トレース(&T)"},
    {"mnuPreViewBrowse", -1, "ブラウザ(&B)"},
    {"mnuPreViewStandAlone", -1, "スタンドアロン(&A)"},
    {"mnuTextViewShow", -1, "一覧(&L)"},
};
constexpr Item kHelp[] = {
    {"mnuHelpShow", -1, "ヘルプ(&H)"},
    {"mnuVersionShow", -1, "バージョン情報(&V)"},
};
// The same string serves as each item's submenu and as the sub-menu's control, which lets
// FindSubMenu match them.
constexpr const char* kAdd = "mnuAddSymbolItem";
constexpr const char* kSortSel = "mnuSortSymbolSel";
// The letter overrides keep letters distinct within each menu. For example, the folder item shows
// G because the file item in the same sub-menu already uses F, and the two type-sort items show A
// and Z instead of U and D, which the ID-sort items use.
constexpr Item kSymbol[] = {
    {"mnuAddToEvents", -1, "レイヤーに追加(&L)"},
    {"mnuAddSymbolItem_File", -1, "ファイル追加(&F)", 0, kAdd},
    {"mnuAddSymbolItem_Text", -1, "テキスト追加(&T)", 0, kAdd},
    {"mnuAddSymbolItem_Sprite", -1, "スプライト追加(&S)", 0, kAdd},
    {"mnuAddSymbolItem_Button", -1, "ボタン追加(&B)", 0, kAdd},
    {"mnuAddSymbolItem_Koma", -1, "コマ動画追加(&K)", 0, kAdd},
    {"mnuAddSymbolItem_LinkSymbol", -1, "リンクシンボル追加(&L)", 0, kAdd},
    {"mnuAddSymbolItem_EmpMovie", -1, "空の動画追加(&M)", 0, kAdd},
    {"mnuAddSymbolItem_SymbolFolder", -1, "フォルダ追加(&F)", 'G', kAdd, true},
    {"mnuCopySymbolItem", -1, "アイテムを複製(&C)"},
    {"mnuRemoveSymbolItem", -1, "アイテムを削除(&D)"},
    {"mnuSymbolFileOpen", -1, "ファイルを開く(&O)", 0, nullptr, true},
    {"mnuSymbolFileEdit", -1, "ファイルを編集(&E)"},
    {"mnuSymbolFileDir", -1, "ディレクトリを開く(&D)", 'Y'},
    {"mnuSymbolReLoad", -1, "リロード(&R)"},
    {"mnuSortSymbolSelID", 0, "[ID]昇順で並び替え(&U)", 0, kSortSel},
    {"mnuSortSymbolSelID", 1, "[ID]降順で並び替え(&D)", 0, kSortSel},
    {"mnuSortSymbolSelType", 0, "[種別]昇順で並び替え(&U)", 'A', kSortSel},
    {"mnuSortSymbolSelType", 1, "[種別]降順で並び替え(&D)", 'Z', kSortSel},
    {"mnuSymbolIDEdit", -1, "ID編集(&I)"},
    {"mnuSymbolProperty", -1, "プロパティ(&P)"},
};
// The adding sub-menu shows "A": "I" is the renumbering command's, whose caption the short-cut
// editor lists.
constexpr SubMenu kSymbolSubMenus[] = {
    {kAdd, "アイテムを追加(&I)", 'A', true},
    {kSortSel, "選択範囲を並び替え", 0, true},
};
// The property item shows R because the paste item already uses P.
constexpr Item kLayer[] = {
    {"mnuAddFrameLabel", -1, "ラベルレイヤーを挿入(&L)"},
    {"mnuAddFrameAction", -1, "アクションレイヤーを挿入(&A)"},
    {"mnuAddLayerFolder", -1, "フォルダを追加(&F)"},
    {"mnuCutLayer", -1, "切り取り(&T)"},
    {"mnuCopyLayer", -1, "コピー(&C)"},
    {"mnuPasteLayer", -1, "貼り付け(&P)"},
    {"mnuRemoveLayer", -1, "削除(&D)"},
    {"mnuLayerProperty", -1, "プロパティ(&P)", 'R'},
};
// Both whole-timeline shifts take G and H, because R and L already belong to the single shifts.
constexpr Item kTimeLine[] = {
    {"mnuCutKeyFrames", -1, "切り取り(&T)"},
    {"mnuCopyKeyFrames", -1, "コピー(&C)"},
    {"mnuPasteKeyFrames", -1, "貼り付け(&P)"},
    {"mnuOverWriteKeyFrames", -1, "上書き(&O)"},
    {"mnuInsertKeyFrames", -1, "挿入(&I)"},
    {"mnuRemoveKeyFrames", -1, "削除(&D)"},
    {"mnuAddKeyFrame", -1, "キーフレーム追加(&A)"},
    {"mnuShiftRight", -1, "右へシフト(&R)"},
    {"mnuShiftLeft", -1, "左へシフト(&L)"},
    {"mnuShiftRightAll", -1, "全体を右へシフト(&R)", 'G'},
    {"mnuShiftLeftAll", -1, "全体を左へシフト(&L)", 'H'},
    {"mnuJump", -1, "ジャンプ(&J)"},
};
constexpr Item kCanvas[] = {
    {"mnuMouseSelect", -1, "オブジェクト選択を許可(&S)"},
    {"mnuDispAllLine", -1, "前後の移動ラインを表示する(&T)"},
    {"mnuCurFrameDisp", -1, "カーソル位置のフレームを表示(&C)"},
    {"mnuCanvasBlank", -1, "余白を表示する(&B)"},
};

// Menu-bar tables use their title and no suffix. Popups carry a suffix, so that a caption shared
// by tables, such as the cut item in both the layer and timeline tables, still gives distinct
// sections in the short-cut file.
constexpr Table kTables[] = {
    {"ファイル(&F)", false, "", kFile},
    {"編集(&E)", false, "", kEdit},
    {"ツール(&T)", false, "", kTool},
    {"ウィンドウ(&W)", false, "", kWindow},
    {"ヘルプ(&H)", false, "", kHelp},
    {"mnuSymbol", true, "_S", kSymbol, kSymbolSubMenus},
    {"mnuDataTbl", true, "_L", kLayer},
    {"mnuTimeLine", true, "_T", kTimeLine},
    {"mnuCanvasContect", true, "_C", kCanvas},
};

// The caption with its access letter replaced by `letter` (0 keeps it).
QString withLetter(const char* text, char letter) {
    QString caption = QString::fromUtf8(text);
    const qsizetype at = caption.indexOf(QLatin1String("(&"));
    // The bound makes sure a character follows "(&". For example, in the folder-add caption "(&"
    // is at index 6, so the F at index 8 becomes G.
    if (letter != 0 && at >= 0 && at + 2 < caption.size())
        caption[at + 2] = QLatin1Char(letter);
    return caption;
}

} // namespace

std::span<const Table> Tables() {
    return kTables;
}

QString ShownCaption(const Item& item) {
    return withLetter(item.caption, item.letter);
}

QString ShownCaption(const SubMenu& submenu) {
    return withLetter(submenu.caption, submenu.letter);
}

const SubMenu* FindSubMenu(const Table& table, const char* control) {
    // The strings are compared by content, not by pointer; a table with no sub-menus has an empty
    // span and yields nullptr.
    for (const SubMenu& submenu : table.submenus)
        if (qstrcmp(submenu.control, control) == 0)
            return &submenu;
    return nullptr;
}

QString CommandName(const Item& item) {
    QString name = QString::fromLatin1(item.control);
    if (item.index < 0)
        return name;
    // The symbol list's sort items separate the index; the Edit menu's undo pair does not.
    if (name.startsWith(QLatin1String("mnuSort")))
        name += u'_';
    // For example, index 1 of mnuSortSymbolSelType gives "mnuSortSymbolSelType_1".
    return name + QString::number(item.index);
}

} // namespace MainMenus
