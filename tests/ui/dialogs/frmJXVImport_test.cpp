/*
 * Tests for the import dialog over a saved symbol list and its main timeline. Sample builds a
 * DialogState with five symbols nested in two folders, a sprite that has its own layer, and a main
 * timeline of a chosen length. The ImportDialog fixture reads the check state of every list row,
 * toggles a row with Space as a user would, and lists the names in the layer list. Tests cover the
 * fixed-width type column, the initial layout and ID ranges, check propagation through folders,
 * which options enable which boxes, OK and Cancel, and how the add-ID range follows from the
 * sprite IDs.
 */
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Qt's font database loads fontconfig's global configuration, which fontconfig never frees.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this hook's text at startup; each line names a leak pattern it will not
    // report.
    return "leak:libfontconfig.so\n";
}

namespace {

using SymbolPtr = std::shared_ptr<clsSymbolData>;

// Wraps a symbol in a new layer, adds one entry at 1 with no data, and names it.
std::shared_ptr<clsLayer> layerOf(SymbolPtr symbol, const QString& name = QString()) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(std::move(symbol));
    layer->Add(1, nullptr);
    layer->LayerName(name);
    return layer;
}

// Rows: 1 folder A (3 members), 2 bitmap (ID 4) in A, 3 folder B in A (1 member), 4 sprite
// (ID 9) in B, 5 bitmap (ID 2). The main timeline: the given number of layers, the last one the
// background, as every saved main timeline ends.
struct Sample {
    Sample() {
        // Appends a symbol and sets its Index to the new count, so Index equals the symbol's
        // 1-based position and the list row it appears in; Item(5) is therefore the bitmap with ID
        // 2.
        const auto add = [this](std::int32_t type, std::int32_t id, SymbolPtr parent) {
            auto s = std::make_shared<clsSymbolData>();
            s->eType(type);
            s->ID(id);
            s->ParentFolder(parent);
            state.colSymbol.Add(s);
            s->Index(state.colSymbol.Count());
            return s;
        };
        const auto folderA = add(SymbolType::SymbolFolder, 0, nullptr);
        dynamic_cast<clsPropertySymbolFolder&>(*folderA->PropertyData()).FolderName("A");
        dynamic_cast<clsPropertySymbolFolder&>(*folderA->PropertyData()).LayerCount(3);
        add(SymbolType::Bitmap, 4, folderA);
        const auto folderB = add(SymbolType::SymbolFolder, 0, folderA);
        dynamic_cast<clsPropertySymbolFolder&>(*folderB->PropertyData()).LayerCount(1);
        sprite = add(SymbolType::Sprite, 9, folderB);
        dynamic_cast<clsPropertySprite&>(*sprite->PropertyData())
            .SpriteName(QStringLiteral("動き"));
        const auto bitmap = add(SymbolType::Bitmap, 2, nullptr);
        // The sprite's own timeline gets one layer holding the bitmap, named so the layer list can
        // be told apart from the main timeline's.
        SymbolReferences::Layers(*sprite)->Add(layerOf(bitmap, QStringLiteral("内側")));
        // The stored form, as the file dialog gives it.
        state.FileName = QStringLiteral("\\home\\u\\in.jxv");
        state.ID = 7;
        state.AddID = 6;
    }

    // Replaces the main timeline each call. Layers 1 to count-1 hold the bitmap from row 5, and
    // the last holds a fresh Background symbol that is not in colSymbol; for example, 3 gives
    // layers "1" and "2" holding the bitmap and "3" the background, while 1 gives only the
    // background.
    void withMainLayers(std::int32_t count) {
        state.colLayer = std::make_shared<ProjectImport::LayerCollection>();
        auto background = std::make_shared<clsSymbolData>();
        background->eType(SymbolType::Background);
        for (std::int32_t i = 1; i <= count; ++i)
            state.colLayer->Add(
                layerOf(i < count ? state.colSymbol.Item(5) : background, QString::number(i)));
    }

    ProjectImport::DialogState state;
    SymbolPtr sprite;
};

class ImportDialog : public ::testing::Test {
protected:
    ImportDialog() { testApplication(); }

    void withMainLayers(std::int32_t count) { sample.withMainLayers(count); }

    // One entry per list row, the header at index 0 included, so indexes match the row numbers
    // used by toggle.
    static std::vector<bool> checks(const frmJXVImport& d) {
        std::vector<bool> all;
        for (int r = 0; r < d.lstSymbol->count(); ++r)
            all.push_back(d.lstSymbol->item(r)->checkState() == Qt::Checked);
        return all;
    }

    // Toggles a row through the keyboard on the current row, so the dialog's own check handling
    // runs, including folder propagation.
    static void toggle(frmJXVImport& d, int row) {
        d.lstSymbol->setCurrentRow(row);
        QTest::keyClick(d.lstSymbol, Qt::Key_Space);
    }

    static QStringList layerNames(const frmJXVImport& d) {
        QStringList names;
        for (int r = 0; r < d.lstLayer->count(); ++r)
            names << d.lstLayer->item(r)->text();
        return names;
    }

    FakeKinds kinds;
    Sample sample;
    // Refers to the sample's state, so tests that change it through withMainLayers reach the same
    // object they pass to the dialog.
    ProjectImport::DialogState& state = sample.state;
};

// A two-byte character counts as 2 of the 8 bytes and a half-width character as 1, and the result
// is padded with spaces. For example, "ﾃｷｽﾄ*" uses 5 and gets 3 spaces, while "スプライト" keeps 4
// characters, 8 bytes. In "ABC画像DEF", the first 3 letters and 2 wide characters make 7 bytes, "D"
// makes 8, and the rest is cut.
TEST(ImportDialogRows, TypeColumnIsCutToWholeCharacters) {
    struct Case {
        const char* text;
        const char* column;
    };
    const Case cases[] = {
        {"画像", "画像    "},
        {"ﾃｷｽﾄ*", "ﾃｷｽﾄ*   "},
        {"L:画像*~", "L:画像*~"},
        // A two-byte character that would reach past byte 8 leaves a space instead.
        {"ABCDEFG画", "ABCDEFG "},
        {"スプライト", "スプライ"},
        {"ABC画像DEF", "ABC画像D"},
        {"", "        "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmJXVImport::TypeColumn(QString::fromUtf8(c.text), 8),
                  QString::fromUtf8(c.column))
            << c.text;
}

// With three main layers, the list holds a header row plus one row per symbol, so row r shows
// symbol r. The sprite at depth two under folders A and B is indented by two full-width spaces,
// its type shown half-width and padded to 8. A folder row leaves its ID column blank.
TEST_F(ImportDialog, ListShowsHeaderAndSymbolsAllChecked) {
    withMainLayers(3);
    frmJXVImport d(state);
    ASSERT_EQ(d.lstSymbol->count(), 6);
    EXPECT_EQ(d.lstSymbol->item(0)->text(), QStringLiteral("ID   : 種別     : "));
    EXPECT_EQ(d.lstSymbol->item(4)->text(), QStringLiteral("9    : ｽﾌﾟﾗｲﾄ   : 　　動き"));
    EXPECT_TRUE(d.lstSymbol->item(1)->text().startsWith(QStringLiteral("     : ")));
    EXPECT_EQ(checks(d), std::vector<bool>(6, true));
    EXPECT_EQ(d.lstSymbol->currentRow(), 0);
    EXPECT_EQ(d.lblFilePath->text(), QStringLiteral("/home/u/in.jxv"));
    // IDs 2 to 9 (the folders keep theirs) may move down by 1 and up by 9990.
    EXPECT_EQ(d.m_inNumAddID->Min(), -1);
    EXPECT_EQ(d.m_inNumAddID->Max(), 9990);
    EXPECT_EQ(d.m_inNumAddID->mode(), 1);
    EXPECT_EQ(d.txtAddID->text(), QStringLiteral("6"));
    // The new-sprite ID box covers [1～9999], with no offset.
    EXPECT_EQ(d.m_inNumID->Min(), 1);
    EXPECT_EQ(d.m_inNumID->Max(), 9999);
    EXPECT_EQ(d.m_inNumID->mode(), 0);
    EXPECT_EQ(d.txtID->text(), QStringLiteral("7"));
    // There are three group frames, each holding an inner option frame. The three widgets listed
    // just after are one option from each group, checked against frame i.
    ASSERT_EQ(d.m_Frames.size(), 3u);
    EXPECT_EQ(d.m_Frames[0]->Caption(), QStringLiteral("シンボル"));
    EXPECT_GT(d.m_Frames[0]->BorderTop(), 0);
    // Inside each group, a frame captioned with one space holds the group's options.
    ASSERT_EQ(d.m_OptionFrames.size(), 3u);
    const QWidget* options[] = {d.chkFolder, d.chkLayerFolder, d.optID[0]};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const clsFrame& inner = *d.m_OptionFrames[i];
        EXPECT_EQ(inner.Caption(), QStringLiteral(" "));
        EXPECT_GT(inner.BorderTop(), 0);
        EXPECT_TRUE(d.m_Frames[i]->PictureBox()->isAncestorOf(inner.PictureBox()));
        EXPECT_TRUE(inner.PictureBox()->isAncestorOf(options[i]));
    }
    // chkNotRepetition and chkNoMain sit in their group but outside its option frame, while txtID
    // sits inside the second option frame.
    EXPECT_FALSE(d.m_OptionFrames[0]->PictureBox()->isAncestorOf(d.chkNotRepetition));
    EXPECT_FALSE(d.m_OptionFrames[1]->PictureBox()->isAncestorOf(d.chkNoMain));
    EXPECT_TRUE(d.m_OptionFrames[1]->PictureBox()->isAncestorOf(d.txtID));
    // With the header row current, the layer list shows the main timeline, its background layer
    // "3" included.
    EXPECT_EQ(layerNames(d), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(d.lblSpriteName->text(), QStringLiteral("メイン"));
}

TEST_F(ImportDialog, ChecksPropagateThroughFolders) {
    struct Case {
        const char* name;
        std::vector<int> toggled;
        std::vector<bool> expected;
    };
    // Row 0 toggles every row. A folder row toggles itself and every row nested under it, so row 1
    // reaches rows 1 to 4 but not the top-level bitmap in row 5. In "member back", row 1 unchecks
    // rows 1 to 4, then row 4 rechecks itself and folders 3 and 1, leaving the bitmap in row 2
    // unchecked.
    const Case cases[] = {
        {"header", {0}, {false, false, false, false, false, false}},
        {"header twice", {0, 0}, {true, true, true, true, true, true}},
        {"outer folder", {1}, {true, false, false, false, false, true}},
        {"inner folder", {3}, {true, true, true, false, false, true}},
        // Unchecking a member leaves its folders checked.
        {"member", {4}, {true, true, true, true, false, true}},
        // Checking a member again checks every folder around it.
        {"member back", {1, 4}, {true, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmJXVImport d(state);
        for (int row : c.toggled)
            toggle(d, row);
        EXPECT_EQ(checks(d), c.expected);
    }
}

TEST_F(ImportDialog, OptionsEnableTheirBoxes) {
    struct Case {
        const char* name;
        std::int32_t mainLayers;
        std::vector<const char*> clicks;
        // chkNoMain checked and enabled, chkLayerFolder, chkSprite checked and enabled,
        // txtLayerFolderName, txtSpriteName, txtID, txtFolderName, txtAddID enabled.
        std::vector<bool> expected;
    };
    // Worked rows: with a background-only timeline, chkNoMain is checked but disabled and both
    // wrap options are disabled. Checking chkSprite enables chkNoMain, txtSpriteName and txtID.
    // Checking chkNoMain then disables both wrap options and every name and ID box, though
    // chkSprite stays checked. optID[1] enables txtAddID, and optID[0] disables it again.
    const Case cases[] = {
        {"start", 3, {}, {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}},
        {"background only", 1, {}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"layer folder", 3, {"layerFolder"}, {0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
        {"sprite", 3, {"sprite"}, {0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0}},
        // The two ways of wrapping exclude each other.
        {"folder then sprite", 3, {"layerFolder", "sprite"}, {0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0}},
        {"sprite then folder", 3, {"sprite", "layerFolder"}, {0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
        {"no main", 3, {"sprite", "noMain"}, {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"symbol folder and add", 3, {"folder", "add"}, {0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1}},
        {"add then free", 3, {"add", "free"}, {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the shared sample's main timeline before building its dialog.
        withMainLayers(c.mainLayers);
        frmJXVImport d(state);
        d.show();
        for (const char* click : c.clicks) {
            const QString what = QString::fromUtf8(click);
            QAbstractButton* button = what == "layerFolder" ? d.chkLayerFolder
                                      : what == "sprite"    ? d.chkSprite
                                      : what == "noMain"    ? d.chkNoMain
                                      : what == "folder"    ? d.chkFolder
                                      : what == "add" ? static_cast<QAbstractButton*>(d.optID[1])
                                                      : d.optID[0];
            // Clicks 5 pixels in from the left edge at mid-height rather than at the widget's
            // centre, toward the side where a check or radio indicator is drawn.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        }
        const std::vector<bool> got = {d.chkNoMain->isChecked(),
                                       d.chkNoMain->isEnabled(),
                                       d.chkLayerFolder->isChecked(),
                                       d.chkLayerFolder->isEnabled(),
                                       d.chkSprite->isChecked(),
                                       d.chkSprite->isEnabled(),
                                       d.txtLayerFolderName->isEnabled(),
                                       d.txtSpriteName->isEnabled(),
                                       d.txtID->isEnabled(),
                                       d.txtFolderName->isEnabled(),
                                       d.txtAddID->isEnabled()};
        EXPECT_EQ(got, c.expected);
    }
}

// Row 4 is the sprite, so the label shows its name and ID and the layer list shows its own layer.
// Row 2, a bitmap, brings back the main timeline.
TEST_F(ImportDialog, SpriteRowShowsItsLayers) {
    withMainLayers(2);
    frmJXVImport d(state);
    d.lstSymbol->setCurrentRow(4);
    EXPECT_EQ(d.lblSpriteName->text(), QStringLiteral("動き (ID：9)"));
    EXPECT_EQ(layerNames(d), QStringList{QStringLiteral("内側")});
    d.lstSymbol->setCurrentRow(2);
    EXPECT_EQ(d.lblSpriteName->text(), QStringLiteral("メイン"));
    EXPECT_EQ(layerNames(d), (QStringList{"1", "2"}));
}

TEST_F(ImportDialog, OkAppliesTheChoicesAndCancelTakesNothing) {
    struct Case {
        const char* name;
        bool ok;
        std::vector<int> toggled;
        std::vector<std::int32_t> ids;
    };
    // ids lists every remaining symbol's ID in order. With add 6, the IDs 4, 9 and 2 become 10, 15
    // and 8, and both folders keep 0. Unchecking row 3 drops the inner folder and its sprite from
    // the list, and Cancel leaves all five symbols and IDs as they were.
    const Case cases[] = {
        {"ok with add", true, {}, {0, 10, 0, 15, 8}},
        // The unchecked inner folder goes with its sprite; the outer folder keeps one member.
        {"ok without inner folder", true, {3}, {0, 10, 8}},
        {"cancel", false, {}, {0, 4, 0, 9, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Sample per case, because OK rewrites the symbol list and the main timeline it is
        // given.
        Sample fresh;
        fresh.withMainLayers(2);
        frmJXVImport d(fresh.state);
        for (int row : c.toggled)
            toggle(d, row);
        QTest::mouseClick(d.optID[1], Qt::LeftButton, {}, QPoint(5, d.optID[1]->height() / 2));
        QTest::mouseClick(c.ok ? d.cmdOK : d.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(fresh.state.blCancel, !c.ok);
        std::vector<std::int32_t> ids;
        for (const auto& s : fresh.state.colSymbol)
            ids.push_back(s->ID());
        EXPECT_EQ(ids, c.ids);
        if (c.ok) {
            EXPECT_EQ(fresh.state.IDMode, 1);
            EXPECT_EQ(fresh.state.AddID, 6);
            // The main layers lose the background row.
            ASSERT_TRUE(fresh.state.colLayer);
            // Two main layers, one of them the background, leave one layer after OK.
            EXPECT_EQ(fresh.state.colLayer->Count(), 1);
        }
    }
}

TEST_F(ImportDialog, NumberBoxesRefuseIDsOutsideTheirRanges) {
    ScriptedPrompt prompt;
    withMainLayers(2);
    frmJXVImport d(state);
    // DefaultString sets the text a refused value is replaced with, so 9991, one above the range's
    // maximum of 9990, leaves "6".
    d.m_inNumAddID->DefaultString(QStringLiteral("6"));
    d.txtAddID->setText(QStringLiteral("9991"));
    EXPECT_TRUE(d.m_inNumAddID->m_Object_Validate());
    EXPECT_EQ(d.txtAddID->text(), QStringLiteral("6"));
    d.m_inNumID->DefaultString(QStringLiteral("7"));
    d.txtID->setText(QStringLiteral("0"));
    EXPECT_TRUE(d.m_inNumID->m_Object_Validate());
    // A non-digit entry leads to the third message and leaves the default "7", with no explicit
    // validate call here.
    d.txtID->setText(QStringLiteral("x"));
    EXPECT_EQ(d.txtID->text(), QStringLiteral("7"));
    EXPECT_EQ(
        prompt.Texts(),
        (QStringList{
            QStringLiteral(
                "設定値は有効範囲を超えています。\n[-1～9990]の数値を入力してください。"),
            QStringLiteral("設定値は有効範囲を超えています。\n[1～9999]の数値を入力してください。"),
            QStringLiteral("半角数字以外の文字が入力されたか、\n異常な値が入力されました。")}));
}

} // namespace

namespace {

// A dialog over sprites of the given IDs (a symbol folder of -1 first), proposing `add`.
struct IDSample {
    // Row 1 is a symbol folder with ID -1, followed by one sprite per given ID. Index is set after
    // all are added, so it runs from 1 to the symbol count; the refusal check later maps Index
    // back to the case's ids by subtracting 2.
    IDSample(const std::vector<std::int32_t>& ids, std::int32_t add) {
        auto folder = std::make_shared<clsSymbolData>();
        folder->eType(SymbolType::SymbolFolder);
        folder->ID(-1);
        state.colSymbol.Add(folder);
        for (const std::int32_t id : ids) {
            auto s = std::make_shared<clsSymbolData>();
            s->eType(SymbolType::Sprite);
            s->ID(id);
            state.colSymbol.Add(s);
        }
        for (std::int32_t i = 1; i <= state.colSymbol.Count(); ++i)
            state.colSymbol.Item(i)->Index(i);
        state.AddID = add;
    }
    ProjectImport::DialogState state;
};

TEST(ImportDialogIDs, TheProposalLiesInTheRangeAndOkRefusesWhatTheBoxRefuses) {
    testApplication();
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::int32_t proposal;
        // The range the add value has, and the value the dialog proposes in it.
        const char* range;
        const char* proposed;
        // A value left in the box at OK (the program's or the proposal when empty).
        const char* left;
        bool accepted;
    };
    // The range keeps every shifted sprite ID within 1 to 9999. Its lower end is 1 minus the
    // lowest sprite ID and its upper end is 9999 minus the highest: {1, -3, 4} gives [4～9995]. A
    // proposal outside the range is moved to its nearer end, so 20 becomes 9 and 0 becomes 1. In
    // "no room", min 5001 exceeds max 999, the proposal 0 stays as it is, and OK is refused.
    const Case cases[] = {
        // The folder's shared -1 bounds nothing.
        {"plain", {1, 2, 3}, 0, "[0～9996]", "0", "", true},
        {"lone 0, new project", {1, 0, 3}, 0, "[1～9996]", "1", "", true},
        {"negative, open project", {1, -3, 4}, 7, "[4～9995]", "7", "", true},
        {"far above", {1, 2, 9990}, 20, "[0～9]", "9", "", true},
        {"lone 0, 0 left", {1, 0, 3}, 0, "[1～9996]", "1", "0", false},
        {"negative, -5 left", {1, -3, 4}, 0, "[4～9995]", "4", "-5", false},
        {"empty left", {1, 0, 3}, 0, "[1～9996]", "1", " ", false},
        // No value fits: the free IDs are the way.
        {"no room", {-5000, 9000}, 0, "[5001～999]", "0", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        IDSample sample(c.ids, c.proposal);
        frmJXVImport d(sample.state);
        EXPECT_EQ(QStringLiteral("[%1～%2]")
                      .arg(static_cast<std::int64_t>(d.m_inNumAddID->Min()))
                      .arg(static_cast<std::int64_t>(d.m_inNumAddID->Max())),
                  QString::fromUtf8(c.range));
        EXPECT_EQ(d.txtAddID->text(), QString::fromUtf8(c.proposed));
        d.optID[1]->setChecked(true);
        // An empty `left` keeps the proposal in the box; otherwise the text is typed after
        // trimming, so " " leaves the box empty.
        if (*c.left)
            d.txtAddID->setText(QString::fromUtf8(c.left).trimmed());
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(sample.state.blCancel, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(sample.state.AddID, QString::fromUtf8(c.proposed).toInt());
            continue;
        }
        // The box's own message, and the dialog stays with the value to correct.
        EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("設定値は有効範囲を超えています。\n") +
                                              QString::fromUtf8(c.range) +
                                              QStringLiteral("の数値を入力してください。")});
        // A result of 0 means the dialog was not accepted. Every ID must still match the one the
        // sample was built with, the folder's -1 included.
        EXPECT_EQ(d.result(), 0);
        for (const auto& s : sample.state.colSymbol)
            EXPECT_EQ(s->ID(), s->Index() == 1 ? -1 : c.ids[static_cast<size_t>(s->Index() - 2)]);
    }
}

// One main layer holds the sprite in row 2, so checking chkSprite wraps the main timeline in a new
// sprite. An empty ID box then makes OK refuse with the ID box's range message and leave blCancel
// raised.
TEST(ImportDialogIDs, OkRefusesANewSpriteWithoutAnID) {
    testApplication();
    ScriptedPrompt prompt;
    IDSample sample({1, 2}, 0);
    auto background = std::make_shared<clsSymbolData>();
    background->eType(SymbolType::Background);
    sample.state.colLayer = std::make_shared<ProjectImport::LayerCollection>();
    sample.state.colLayer->Add(layerOf(sample.state.colSymbol.Item(2)));
    sample.state.colLayer->Add(layerOf(background));
    frmJXVImport d(sample.state);
    d.chkSprite->setChecked(true);
    d.txtID->setText(QString());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(sample.state.blCancel);
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral(
                  "設定値は有効範囲を超えています。\n[1～9999]の数値を入力してください。")});
}

} // namespace
