/*
 * Tests the options dialog and the Tool menu command that runs it. Each test keeps its settings
 * file in its own folder and may write or remove that file first. It then calls run, which starts
 * Option::Run against FakeMain and drives the modal dialog from a zero-delay timer that fires once
 * the dialog's event loop is running. After the dialog closes, the tests read the settings back
 * through mdlMain's getters or as raw bytes, and compare the calls that FakeMain recorded in
 * order. ScriptedPrompt stands in for message boxes and file or folder requests. Its queued
 * answers and recorded requests let the tests check prompts without showing any window.
 */
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "platform/plugins/SpiHost.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/OwnSettings.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmOption.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window as the command sees it; records what it is told, in call order.
struct FakeMain : OptionTarget {
    // These are the values that the command reads as the window's current state. Tests reset them
    // with `main = FakeMain()` so that no case inherits another's state or calls.
    std::int32_t grid = 10, blank = 32;
    bool waveDisp = true, editorLoaded = false;
    // Colours are integers with red in the low byte, so 0xFFFFFF is white and 0 is black.
    std::int32_t backColor = 0xFFFFFF, foreColor = 0;
    QString editorFont = QStringLiteral("ＭＳ ゴシック");
    vb::List<std::shared_ptr<clsSymbolData>> symbols;
    QStringList calls;

    void blShowModal(bool v) override { calls << (v ? "modal on" : "modal off"); }
    void blMouseSelect(bool v) override { calls << QString("mouse select %1").arg(v); }
    void nHitLayer(std::int32_t v) override { calls << QString("hit layer %1").arg(v); }
    void blSameKeyFrameSelect(bool v) override { calls << QString("same key frame %1").arg(v); }
    // Getters return the stored fields, so the command can compare the window's current state with
    // what the dialog chose.
    bool blWaveDisp() const override { return waveDisp; }
    // Setters store the new value and also record it, so the next read returns what was set.
    void blWaveDisp(bool v) override {
        waveDisp = v;
        calls << QString("wave %1").arg(v);
    }
    const vb::List<std::shared_ptr<clsSymbolData>>& colSymbol() const override { return symbols; }
    void MakeWaveDisplayData(clsSymbolData& s) override { calls << "waveform " + s.ObjectName(); }
    void ReDrawTimeLineRows() override { calls << "rows"; }
    std::int32_t nGridWidth() const override { return grid; }
    void nGridWidth(std::int32_t v) override {
        grid = v;
        calls << QString("grid %1").arg(v);
    }
    std::int32_t nCanvasBlank() const override { return blank; }
    void nCanvasBlank(std::int32_t v) override {
        blank = v;
        calls << QString("blank %1").arg(v);
    }
    void mnuCanvasBlank(bool v) override { calls << QString("blank tick %1").arg(v); }
    void SetCanvasSize() override { calls << "canvas size"; }
    void ShowEditSWFBitmap(std::int32_t f) override { calls << QString("bitmap %1").arg(f); }
    void Quality(std::int32_t v) override { calls << QString("quality %1").arg(v); }
    void LoadEditSwf() override { calls << "load edit"; }
    void DrawFlashToPicture() override { calls << "draw"; }
    void ShowEditSwf() override { calls << "show edit"; }
    void chkGrid_Click() override { calls << "grid click"; }
    bool ScriptEditorLoaded() const override { return editorLoaded; }
    std::int32_t EditorBackColor() const override { return backColor; }
    void EditorBackColor(std::int32_t v) override {
        backColor = v;
        // Zero-padded six-digit hex, so 0xEEFF records as "editor back 00eeff".
        calls << QString("editor back %1").arg(v, 6, 16, QChar('0'));
    }
    std::int32_t EditorForeColor() const override { return foreColor; }
    QString rtxtScriptFontName() const override { return editorFont; }
    void ReflashRTF(const QString& font, float size) override {
        calls << QString("rtf %1 %2").arg(font).arg(size);
    }
    void ChangeColor() override { calls << "colour"; }

    // What the command did between showing and hiding the dialog.
    QStringList applied() const {
        QStringList inner = calls;
        inner.removeAll("modal on");
        inner.removeAll("modal off");
        return inner;
    }
};

// The settings of a test live in a folder of their own.
class OptionTest : public ::testing::Test, protected WithApplication, protected OwnSettings {
protected:
    // The font list is static and shared by all tests, so it is built only the first time. The
    // dialog's font combos are filled from it.
    OptionTest() {
        if (mdlMain::FontNameList.isEmpty())
            mdlMain::BuildFontList();
    }

    // Runs the Tool menu's command; `drive` acts on the modal dialog once it shows.
    void run(const std::function<void(frmOption&)>& drive) {
        // Capturing by reference is fine because Option::Run blocks until the dialog closes, and
        // the timer fires inside that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmOption*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
            // Closes the dialog if `drive` left it open, so Run returns even when a step fails or
            // only inspects the dialog.
            if (dialog->isVisible())
                dialog->close();
        });
        Option::Run(main, nullptr);
    }
    // Clicks OK with a mouse event rather than calling click().
    static void ok(frmOption& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }

    // Catches message boxes and file requests so that none of them shows or blocks.
    ScriptedPrompt prompt;
    FakeMain main;
};

// Answers the colour picker that opens next with the colour code.
void answerPicker(const QString& code, bool cancel = false) {
    // Must be called before the action that opens the picker. The timer then finds the picker once
    // its modal loop runs, sets the code, and answers with OK or Cancel.
    QTimer::singleShot(0, [code, cancel] {
        auto* picker = dynamic_cast<frmColorEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("カラー選択"));
        picker->txtCode->setText(code);
        ASSERT_TRUE(picker->ApplyCode());
        QTest::mouseClick(cancel ? picker->cmdCancel : picker->cmdOK, Qt::LeftButton);
    });
}

void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    // ASSERT returns only from pick. The failing text is streamed into the report.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

TEST_F(OptionTest, EveryControlWritesItsSetting) {
    using Read = std::function<QString()>;
    // flag and number wrap getters so that every row compares its setting as text.
    const auto flag = [](bool (*get)()) { return Read([get] { return QString::number(get()); }); };
    const auto number = [](std::int32_t (*get)()) {
        return Read([get] { return QString::number(get()); });
    };
    // Builds a step that types text into the line edit selected by a pointer to a frmOption
    // member.
    const auto type = [](QLineEdit* frmOption::*member, QString text) {
        return [member, text](frmOption& d) { (d.*member)->setText(text); };
    };
    struct Case {
        const char* key;
        std::function<void(frmOption&)> change;
        Read read;
        QString expected; // the setting as read back after OK
    };
    // Defaults: every flag as the settings file's default; each row changes one control.
    const std::vector<Case> cases = {
        {"UndoRedoMaxCount", type(&frmOption::txtUndoRedoMaxCnt, "500"),
         number(mdlMain::GetUndoRedoMaxCount), "500"},
        {"UndoRedoType",
         [](frmOption& d) {
             QTest::mouseClick(d.optUndoRedoType[1], Qt::LeftButton, {}, QPoint(5, 5));
         },
         number(mdlMain::GetUndoRedoType), "1"},
        {"flgTopToBottom", [](frmOption& d) { d.chkTopToBottom->click(); },
         flag(mdlMain::GetFlgTopToBottom), "0"},
        {"flgSWFCompress", [](frmOption& d) { d.chkSWFCompress->click(); },
         flag(mdlMain::GetFlgSWFCompress), "0"},
        {"flgMakeHTML", [](frmOption& d) { d.chkMakeHtml->click(); }, flag(mdlMain::GetFlgMakeHTML),
         "1"},
        {"GridWidth", type(&frmOption::txtGridWidth, "25"), number(mdlMain::GetGridWidth), "25"},
        {"flgCanvasBlank", [](frmOption& d) { d.chkCanvasBlank->click(); },
         flag(mdlMain::GetFlgCanvasBlank), "0"},
        {"CanvasBlank", type(&frmOption::txtCanvasBlank, "0"), number(mdlMain::GetCanvasBlank),
         "0"},
        {"flgPrevPrjPath", [](frmOption& d) { d.chkPreviewPath->click(); },
         flag(mdlMain::GetFlgPrevPrjPath), "0"},
        {"flgIEPreview", [](frmOption& d) { d.chkIE->click(); }, flag(mdlMain::GetFlgIEPreview),
         "1"},
        {"flgSpecifiedStandAlone", [](frmOption& d) { d.chkStandAlone->click(); },
         flag(mdlMain::GetFlgSpecifiedStandAlone), "1"},
        {"StandAlonePath", type(&frmOption::txtStandAlonePath, "C:\\Player\\flash.exe"),
         [] { return mdlMain::GetStandAlonePath(); }, "C:\\Player\\flash.exe"},
        {"DefaultPreview", [](frmOption& d) { pick(d.cboDefaultPreview, "ブラウザ"); },
         number(mdlMain::GetDefaultPreview), "1"},
        {"flgLoadMovie", [](frmOption& d) { d.chkLoadView->click(); },
         flag(mdlMain::GetFlgLoadMovie), "0"},
        {"flgMouseSelect", [](frmOption& d) { d.chkMouseSelect->click(); },
         flag(mdlMain::GetFlgMouseSelect), "0"},
        {"flgSameKeyFrameSelect", [](frmOption& d) { d.chkSameKeyFrameSelect->click(); },
         flag(mdlMain::GetFlgSameKeyFrameSelect), "1"},
        {"flgCanvasAA", [](frmOption& d) { d.chkCanvasAA->click(); }, flag(mdlMain::GetFlgCanvasAA),
         "0"},
        {"flgHTMLtoProject", [](frmOption& d) { d.chkSaveHtml->click(); },
         flag(mdlMain::GetFlgHTMLtoProject), "1"},
        {"flgWaveDisp", [](frmOption& d) { d.chkDispWave->click(); }, flag(mdlMain::GetFlgWaveDisp),
         "0"},
        {"MorphFrames", type(&frmOption::txtMorphFrames, "40"), number(mdlMain::GetMorphFrames),
         "40"},
        {"DefaultFont", [](frmOption& d) { pick(d.cboFontName, "_serif"); },
         [] { return mdlMain::GetDefaultFont(); }, "_serif"},
        {"EditorFontName", [](frmOption& d) { pick(d.cboEditorFontName, "ＭＳ 明朝"); },
         [] { return mdlMain::GetEditorFontName(); }, "ＭＳ 明朝"},
        {"EditorFontSize", type(&frmOption::txtEditorFontSize, "14"),
         number(mdlMain::GetEditorFontSize), "14"},
        {"EditorForeColor",
         [](frmOption& d) {
             // The picker is answered before the label is clicked, because the click opens it
             // modally and blocks.
             answerPicker("#123456");
             QTest::mouseClick(d.lblEditorColor[0], Qt::LeftButton);
         },
         [] { return QString::number(mdlMain::GetEditorForeColor(), 16); }, "563412"},
        {"EditorBackColor",
         [](frmOption& d) {
             answerPicker("#FFEE00");
             QTest::mouseClick(d.lblEditorColor[1], Qt::LeftButton);
         },
         [] { return QString::number(mdlMain::GetEditorBackColor(), 16); }, "eeff"},
        {"flgLoadSusie", [](frmOption& d) { d.chkLoadSusie->click(); },
         flag(mdlMain::GetFlgLoadSusie), "1"},
        {"SusiePath", type(&frmOption::txtSusiePath, "C:\\spi"),
         [] { return mdlMain::GetSusiePath(); }, "C:\\spi"},
        {"flgSusiePriority", [](frmOption& d) { d.chkSusiePriority->click(); },
         flag(mdlMain::GetFlgSusiePriority), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Removing the file makes every row start from the defaults, not from an earlier row's OK.
        QFile::remove(ini());
        const QString before = c.read();
        // A row whose new value already equals the default would prove nothing, so it fails here.
        ASSERT_NE(before, c.expected) << "the row must change the setting";
        run([&](frmOption& d) {
            c.change(d);
            ok(d);
        });
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(OptionTest, CancelAndTheCloseBoxLeaveTheFileAsItWas) {
    const QByteArray bytes =
        "[Setting]\r\nGridWidth=12\r\nflgMouseSelect=0\r\nSusiePath=C:\\spi\r\n";
    // Cancel and the close box both have to discard every kind of change made below.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        writeIni(bytes);
        main.calls.clear();
        run([&](frmOption& d) {
            d.txtGridWidth->setText("30");
            d.chkMouseSelect->click();
            d.txtSusiePath->setText("C:\\other");
            d.cboDefaultPreview->setCurrentIndex(2);
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        // The file must match byte for byte, which means it was not even rewritten.
        EXPECT_EQ(ReadFileBytes(ini()), bytes);
        EXPECT_EQ(main.calls, QStringList({"modal on", "modal off"}));
        EXPECT_TRUE(prompt.messages.empty());
    }
}

TEST_F(OptionTest, TheSusieMessageShowsExactlyWhenTheFolderTextChanged) {
    struct Case {
        QString stored, typed;
        bool message;
    };
    // The comparison is exact: a case change, a trailing backslash or clearing the text each count
    // as a change. An empty text that stays empty is not a change.
    const std::vector<Case> cases = {
        {"C:\\Spi", "C:\\Spi", false},
        {"C:\\Spi", "C:\\spi", true},
        {"C:\\Spi", "C:\\Spi\\", true},
        {"C:\\Spi", "", true},
        {"", "", false},
        {"", "D:\\plugins", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + " -> " + c.typed).toStdString());
        QFile::remove(ini());
        mdlMain::SaveSusiePath(c.stored);
        prompt.messages.clear();
        run([&](frmOption& d) {
            EXPECT_EQ(d.txtSusiePath->text(), c.stored);
            d.txtSusiePath->setText(c.typed);
            ok(d);
        });
        // The typed folder is saved either way. The message only says that it takes effect after a
        // restart.
        EXPECT_EQ(mdlMain::GetSusiePath(), c.typed);
        if (!c.message) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("Susieプラグインフォルダが変更されました。\n"
                                 "変更の適用は再起動後に有効になります。"));
        EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::OKOnly);
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::None);
    }
}

TEST_F(OptionTest, TheSameStartFrameOptionFollowsSelectionByMouseAndKeepsItsTick) {
    writeIni("[Setting]\r\nflgMouseSelect=0\r\nflgSameKeyFrameSelect=1\r\n");
    run([&](frmOption& d) {
        EXPECT_FALSE(d.chkMouseSelect->isChecked());
        EXPECT_FALSE(d.chkSameKeyFrameSelect->isEnabled());
        EXPECT_TRUE(d.chkSameKeyFrameSelect->isChecked());
        // Shows the general page so the box is visible when the mouse clicks it at (5, 5).
        d.TabStrip1->setCurrentIndex(0);
        QTest::mouseClick(d.chkMouseSelect, Qt::LeftButton, {}, QPoint(5, 5));
        // Turning selection by mouse on enables the dependent box, and turning it off disables it
        // again. Its tick stays set throughout and is saved as 1.
        EXPECT_TRUE(d.chkSameKeyFrameSelect->isEnabled());
        EXPECT_TRUE(d.chkSameKeyFrameSelect->isChecked());
        QTest::mouseClick(d.chkMouseSelect, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(d.chkSameKeyFrameSelect->isEnabled());
        EXPECT_TRUE(d.chkSameKeyFrameSelect->isChecked());
        ok(d);
    });
    EXPECT_FALSE(mdlMain::GetFlgMouseSelect());
    EXPECT_TRUE(mdlMain::GetFlgSameKeyFrameSelect());
}

TEST_F(OptionTest, ColourCodeTextsAreTheSameOnOpeningAndAfterPicking) {
    struct Case {
        std::int32_t colour; // red in the low byte
        const char* code;
    };
    // The stored integer has red in the low byte, so 0x0A0B0C shows as "#0C0B0A". The code text
    // reverses the byte order.
    const Case cases[] = {
        {0x000000, "#000000"}, {0x0000FF, "#FF0000"}, {0xFF0000, "#0000FF"},
        {0x563412, "#123456"}, {0xFFFFFF, "#FFFFFF"}, {0x0A0B0C, "#0C0B0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QFile::remove(ini());
        mdlMain::SaveEditorForeColor(c.colour);
        mdlMain::SaveEditorBackColor(c.colour);
        run([&](frmOption& d) {
            EXPECT_EQ(d.lblEditorColorCode[0]->text(), QString::fromLatin1(c.code));
            EXPECT_EQ(d.lblEditorColorCode[1]->text(), QString::fromLatin1(c.code));
            EXPECT_EQ(d.EditorColor(0), c.colour);
            // Picking another colour and then this one again shows the same text.
            answerPicker("#808080");
            // Calls the click handler directly. The picker was queued just before so that the
            // handler's modal picker gets its answer.
            d.lblEditorColor_Click(0);
            EXPECT_EQ(d.lblEditorColorCode[0]->text(), QStringLiteral("#808080"));
            answerPicker(QString::fromLatin1(c.code));
            d.lblEditorColor_Click(0);
            EXPECT_EQ(d.lblEditorColorCode[0]->text(), QString::fromLatin1(c.code));
            // Picking the same code back gives exactly the stored integer, so the conversion is
            // the same in both directions.
            EXPECT_EQ(d.EditorColor(0), c.colour);
            // A cancelled picker changes nothing.
            answerPicker("#010203", true);
            d.lblEditorColor_Click(1);
            EXPECT_EQ(d.lblEditorColorCode[1]->text(), QString::fromLatin1(c.code));
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
    }
}

TEST_F(OptionTest, AStoredDefaultPreviewOutsideTheListShowsTheStandAlonePlayer) {
    for (const char* stored : {"0", "1", "2", "3", "-1", "99"}) {
        SCOPED_TRACE(stored);
        writeIni(QByteArray("[Setting]\r\nDefaultPreview=") + stored + "\r\n");
        // Only 0 and 1 map to themselves. 2, 3, -1 and 99 all show the third entry, so OK writes 2
        // back.
        const int expected = QByteArray(stored) == "0" ? 0 : QByteArray(stored) == "1" ? 1 : 2;
        run([&](frmOption& d) {
            EXPECT_EQ(d.cboDefaultPreview->currentIndex(), expected);
            EXPECT_EQ(d.cboDefaultPreview->count(), 3);
            ok(d);
        });
        EXPECT_EQ(mdlMain::GetDefaultPreview(), expected);
    }
}

TEST_F(OptionTest, ARefusedNumberKeepsTheDialogOpenAndWritesNothing) {
    writeIni("[Setting]\r\nGridWidth=12\r\n");
    const QByteArray before = ReadFileBytes(ini());
    // The box has focus first, with events processed, so OK has to check it. 1001 is above the
    // grid width's maximum of 1000.
    run([&](frmOption& d) {
        d.txtGridWidth->setFocus();
        QApplication::processEvents();
        d.txtGridWidth->setText("1001");
        ok(d);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("有効範囲")));
        // The refusal puts back the last accepted text, 12, and leaves the dialog open.
        EXPECT_EQ(d.txtGridWidth->text(), "12");
        // The box accepts its restored text: OK now runs.
        ok(d);
        EXPECT_FALSE(d.isVisible());
    });
    // The second OK still writes the file, so its bytes differ even though the grid width read
    // back is unchanged.
    EXPECT_NE(ReadFileBytes(ini()), before);
    EXPECT_EQ(mdlMain::GetGridWidth(), 12);
}

TEST_F(OptionTest, CancelClosesWithoutCheckingTheFocusedBox) {
    run([&](frmOption& d) {
        d.TabStrip1->setCurrentIndex(1);
        d.txtMorphFrames->setFocus();
        QApplication::processEvents();
        // 1 is below the morph frames' minimum of 2. Cancel must close the dialog without
        // complaining about it.
        d.txtMorphFrames->setText("1");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(prompt.messages.empty());
    });
    // Cancel writes nothing, so the test's own folder still has no settings file.
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(OptionTest, TheGeneralPageShowsFirstAndATabShowsItsOwnPage) {
    run([&](frmOption& d) {
        ASSERT_EQ(d.TabStrip1->count(), 4);
        const QStringList tabs = {"全般", "シンボル", "エディタ", "Susie"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.TabStrip1->tabText(i), tabs[i]);
        EXPECT_TRUE(d.picTabContainer[0]->isVisible());
        // Visits every page and ends back on the general one. After each click, only the clicked
        // tab's container may be visible.
        for (int shown : {3, 1, 2, 0}) {
            QTest::mouseClick(d.TabStrip1->tabBar(), Qt::LeftButton, {},
                              d.TabStrip1->tabBar()->tabRect(shown).center());
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(d.picTabContainer[std::size_t(i)]->isVisible(), i == shown)
                    << shown << " " << i;
        }
        // The plug-in settings button starts disabled.
        EXPECT_FALSE(d.cmdDialogSusie->isEnabled());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(OptionTest, NumberBoxRanges) {
    struct Case {
        QLineEdit* frmOption::*box;
        double min, max;
    };
    const Case cases[] = {
        {&frmOption::txtUndoRedoMaxCnt, 1, 2147483645.0},
        {&frmOption::txtGridWidth, 1, 1000},
        {&frmOption::txtCanvasBlank, 0, 1000},
        {&frmOption::txtMorphFrames, 2, 1000},
        {&frmOption::txtEditorFontSize, 2, 1000},
    };
    frmOption dialog;
    for (const Case& c : cases) {
        // Finds the clsNumTextBox that wraps each line edit. The last match wins, and a box with
        // no wrapper fails the ASSERT.
        QLineEdit* box = dialog.*c.box;
        clsNumTextBox* number = nullptr;
        for (clsNumTextBox* n : dialog.NumberBoxes())
            if (n->TextObject() == box)
                number = n;
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->mode(), 0);
        EXPECT_EQ(number->Min(), c.min);
        EXPECT_EQ(number->Max(), c.max);
    }
}

TEST_F(OptionTest, BrowsingChoosesTheStandAlonePlayerAndTheSusieFolder) {
    run([&](frmOption& d) {
        d.txtStandAlonePath->setText("C:\\old.exe");
        // One answer is queued for the first browse. The second browse finds none, which the
        // prompt treats as a cancel, so the text stays unchanged.
        prompt.QueueFiles({QStringLiteral("/opt/player/flashplayer")});
        QTest::mouseClick(d.cmdStandAloneBrowse, Qt::LeftButton);
        ASSERT_EQ(prompt.requests.size(), 1u);
        // Programs of this system, which carry no extension.
        EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::Program);
        EXPECT_EQ(prompt.requests[0].filter, QStringLiteral("実行ファイル|*"));
        EXPECT_EQ(prompt.requests[0].filterIndex, 1);
        EXPECT_TRUE(prompt.requests[0].fileName.isEmpty());
        // The chosen native path is stored in the converted form.
        EXPECT_EQ(d.txtStandAlonePath->text(),
                  StoredPath::FromNative(QStringLiteral("/opt/player/flashplayer")));
        QTest::mouseClick(d.cmdStandAloneBrowse, Qt::LeftButton); // cancelled
        EXPECT_EQ(d.txtStandAlonePath->text(),
                  StoredPath::FromNative(QStringLiteral("/opt/player/flashplayer")));

        // From the current folder while the text names nothing that exists, else from the text.
        d.txtSusiePath->setText(StoredPath::FromNative(dir.file("missing")));
        QTest::mouseClick(d.cmdSusieBrowse, Qt::LeftButton);
        // Request 1 was the cancelled player browse, so the first folder request is at index 2.
        ASSERT_EQ(prompt.requests.size(), 3u);
        EXPECT_EQ(prompt.requests[2].kind, prompt::FileRequest::Kind::Folder);
        EXPECT_EQ(prompt.requests[2].title, QStringLiteral("フォルダの選択"));
        // The text names a folder that does not exist, so the request starts from the current
        // folder. No answer is queued, so the text is kept.
        EXPECT_EQ(QDir(prompt.requests[2].initialDir), QDir(QDir::currentPath()));
        EXPECT_EQ(d.txtSusiePath->text(), StoredPath::FromNative(dir.file("missing")));
        d.txtSusiePath->setText(StoredPath::FromNative(dir.path()));
        prompt.QueueFiles({dir.file("spi")});
        QTest::mouseClick(d.cmdSusieBrowse, Qt::LeftButton);
        // An existing folder in the text becomes the request's start folder, and the queued answer
        // replaces the text.
        EXPECT_EQ(QDir(prompt.requests[3].initialDir), QDir(dir.path()));
        EXPECT_EQ(d.txtSusiePath->text(), StoredPath::FromNative(dir.file("spi")));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

// The main window's side: what it applies after OK.
TEST_F(OptionTest, OkAppliesWhatTheMainWindowKeepsInMemory) {
    struct Case {
        const char* name;
        QByteArray ini; // [Setting] before
        std::function<void(frmOption&)> change;
        QStringList applied; // after "mouse select", "hit layer 0"
    };
    // Every OK reports selection by mouse, the hit layer and the same-key-frame setting before
    // anything case-specific.
    const QStringList common = {"mouse select 1", "hit layer 0", "same key frame 0"};
    // A grid-only change records the grid step and its click handler. Any margin change sets the
    // grid, margin and tick, resizes the canvas and redraws frame 0. Switching anti-aliasing sets
    // quality 0 or 1 and then reloads, draws and shows the edited movie. With nothing changed,
    // nothing more is recorded.
    const std::vector<Case> cases = {
        {"nothing changed", "", [](frmOption&) {}, {}},
        {"grid step only",
         "",
         [](frmOption& d) { d.txtGridWidth->setText("20"); },
         {"grid 20", "grid click"}},
        {"margin",
         "",
         [](frmOption& d) { d.txtCanvasBlank->setText("50"); },
         {"grid 10", "blank 50", "blank tick 1", "canvas size", "bitmap 0"}},
        {"margin switched off",
         "",
         [](frmOption& d) {
             d.chkCanvasBlank->click();
             d.txtGridWidth->setText("15");
         },
         {"grid 15", "blank 0", "blank tick 0", "canvas size", "bitmap 0"}},
        {"anti-aliasing off",
         "",
         [](frmOption& d) { d.chkCanvasAA->click(); },
         {"grid 10", "quality 0", "load edit", "draw", "show edit"}},
        {"anti-aliasing on",
         "[Setting]\r\nflgCanvasAA=0\r\n",
         [](frmOption& d) { d.chkCanvasAA->click(); },
         {"grid 10", "quality 1", "load edit", "draw", "show edit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        main = FakeMain();
        run([&](frmOption& d) {
            c.change(d);
            ok(d);
        });
        EXPECT_EQ(main.calls.front(), "modal on");
        EXPECT_EQ(main.calls.back(), "modal off");
        // applied() drops the modal markers, so the rest must be the common calls followed by the
        // case's own calls, in order.
        EXPECT_EQ(main.applied(), common + c.applied);
    }
}

// Builds a sound symbol with the given name, wave-read flag and wave file number, which are the
// fields the waveform step looks at.
std::shared_ptr<clsSymbolData> soundSymbol(const QString& name, bool wavRead, std::int32_t file) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Sound);
    symbol->ObjectName(name);
    auto& sound = dynamic_cast<clsPropertySound&>(*symbol->PropertyData());
    sound.blWavRead(wavRead);
    sound.WavFileNum(file);
    return symbol;
}

TEST_F(OptionTest, SwitchingTheWaveformDisplayOnMakesTheMissingWaveforms) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        writeIni(on ? "[Setting]\r\nflgWaveDisp=0\r\n" : "");
        main = FakeMain();
        // The window's current flag is the opposite of what the click will save, so the command
        // sees a change.
        main.waveDisp = !on;
        // Only "missing" needs a waveform: it is marked for reading and has file number 0. "made"
        // already has file 3, "not wanted" is not marked, and the bitmap is not a sound.
        main.symbols.Add(soundSymbol("missing", true, 0));
        main.symbols.Add(soundSymbol("made", true, 3));
        main.symbols.Add(soundSymbol("not wanted", false, 0));
        auto bitmap = std::make_shared<clsSymbolData>();
        bitmap->eType(SymbolType::Bitmap);
        main.symbols.Add(bitmap);
        run([&](frmOption& d) {
            d.chkDispWave->click();
            ok(d);
        });
        const QStringList expected =
            on ? QStringList{"wave 1", "waveform missing", "rows"} : QStringList{"wave 0", "rows"};
        // Skips the first two recorded calls and compares the next ones. Switching on makes the
        // missing waveform before the rows are redrawn, and switching off only redraws the rows.
        EXPECT_EQ(main.applied().mid(2, expected.size()), expected);
    }
}

TEST_F(OptionTest, TheScriptEditorIsRestyledOnlyWhenItsLookChanged) {
    struct Case {
        const char* name;
        bool loaded;
        std::function<void(frmOption&)> change;
        bool restyled;
    };
    // The editor is restyled only when it is loaded and its font name, font size or a colour
    // differs from what it already shows.
    const std::vector<Case> cases = {
        {"not loaded", false, [](frmOption& d) { d.txtEditorFontSize->setText("20"); }, false},
        {"already showing the settings", true, [](frmOption&) {}, false},
        {"font size", true, [](frmOption& d) { d.txtEditorFontSize->setText("20"); }, true},
        {"font name", true, [](frmOption& d) { pick(d.cboEditorFontName, "ＭＳ 明朝"); }, true},
        {"back colour", true,
         [](frmOption& d) {
             answerPicker("#000080");
             d.lblEditorColor_Click(1);
         },
         true},
        {"text colour", true,
         [](frmOption& d) {
             answerPicker("#FF0000");
             d.lblEditorColor_Click(0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        main = FakeMain();
        main.editorLoaded = c.loaded;
        run([&](frmOption& d) {
            c.change(d);
            ok(d);
        });
        const QStringList calls = main.applied();
        // A restyle is marked by the "colour" call.
        const bool restyled = calls.contains("colour");
        EXPECT_EQ(restyled, c.restyled) << calls.join(", ").toStdString();
        if (restyled) {
            // The two calls just before it set the back colour and then the RTF font, both to the
            // saved values.
            const qsizetype at = calls.indexOf("colour");
            EXPECT_EQ(
                calls[at - 2],
                QString("editor back %1").arg(mdlMain::GetEditorBackColor(), 6, 16, QChar('0')));
            EXPECT_EQ(calls[at - 1], QString("rtf %1 %2")
                                         .arg(mdlMain::GetEditorFontName())
                                         .arg(mdlMain::GetEditorFontSize()));
        }
    }
}

#ifdef QUILLO_SAMPLE_PLUGINS
TEST_F(OptionTest, ThePluginListEnablesTheSettingsButtonForPluginsWithADialog) {
    // Points the user folder at the temporary folder so the plug-ins are read from its spi
    // subfolder.
    mdlMain::SetUserFileFolder(dir.path());
    QDir().mkpath(dir.file("spi"));
    for (const char* name : {"samplepic.spi", "samplearc.spi"})
        QFile::copy(QStringLiteral(QUILLO_SAMPLE_PLUGINS "/") + QLatin1String(name),
                    dir.file(QStringLiteral("spi/") + QLatin1String(name)));
    mdlMain::SusiePlugins = std::make_unique<CollectionSusie>();
    // Both copied sample plug-ins must load for the rows below to exist.
    ASSERT_EQ(mdlMain::SusiePlugins->AddSPI(dir.file("spi"), false, QString()), 2);
    run([&](frmOption& d) {
        clsFlexGrid& grid = *d.m_fgrdPlugin;
        EXPECT_EQ(grid.ColTitle(0), QStringLiteral("ﾌﾟﾗｸﾞｲﾝ名"));
        EXPECT_EQ(grid.ColTitle(1), QStringLiteral("対応拡張子"));
        EXPECT_EQ(grid.ColWidth(0), 96);
        EXPECT_FALSE(grid.ColFontBold());
        ASSERT_EQ(grid.Rows(), 2);
        EXPECT_FALSE(d.cmdDialogSusie->isEnabled());
        // Rows from 0, in the collection's order; the first is current without a change.
        for (const std::int32_t row : {1, 0}) {
            grid.Row(row);
            const QString name = grid.Text(0);
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(name, mdlMain::SusiePlugins->Item(row + 1)->DllName().toUpper());
            EXPECT_EQ(grid.Text(1), mdlMain::SusiePlugins->Item(row + 1)->FileFilterString());
            // The settings button is enabled only for the plug-in that has a settings dialog, and
            // clicking it opens that dialog.
            EXPECT_EQ(d.cmdDialogSusie->isEnabled(), name == QStringLiteral("SAMPLEPIC.SPI"));
            if (d.cmdDialogSusie->isEnabled())
                QTest::mouseClick(d.cmdDialogSusie, Qt::LeftButton);
        }
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    // Resets the global collection and stops the plug-in host so later tests start with no
    // plug-ins.
    mdlMain::SusiePlugins.reset();
    spi::StopHost();
}

// A plug-in file others may write is not loaded: its row gives the reason in place of the
// patterns, and it has no settings to open.
TEST_F(OptionTest, ThePluginListSaysWhyAPluginWasRefused) {
    mdlMain::SetUserFileFolder(dir.path());
    QDir().mkpath(dir.file("spi"));
    for (const char* name : {"samplepic.spi", "open.spi"})
        QFile::copy(QStringLiteral(QUILLO_SAMPLE_PLUGINS "/samplepic.spi"),
                    dir.file(QStringLiteral("spi/") + QLatin1String(name)));
    // Makes the second copy writable by other users, which is the file the loader refuses.
    QFile(dir.file("spi/open.spi"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                        QFileDevice::WriteOther);
    mdlMain::SusiePlugins = std::make_unique<CollectionSusie>();
    // Only the unmodified copy loads, yet the grid still lists both files.
    ASSERT_EQ(mdlMain::SusiePlugins->AddSPI(dir.file("spi"), false, QString()), 1);
    run([&](frmOption& d) {
        clsFlexGrid& grid = *d.m_fgrdPlugin;
        ASSERT_EQ(grid.Rows(), 2);
        grid.Row(1);
        // The refused file keeps its row, with the reason shown in the column that would hold the
        // patterns.
        EXPECT_EQ(grid.Text(0), QStringLiteral("OPEN.SPI"));
        EXPECT_EQ(grid.Text(1),
                  QStringLiteral("読込しません：他のユーザーも書き込めるファイルです"));
        EXPECT_FALSE(d.cmdDialogSusie->isEnabled());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    mdlMain::SusiePlugins.reset();
    spi::StopHost();
}
#endif

} // namespace
