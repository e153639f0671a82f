/*
 * Tests the project property dialog and the PrjProperty command that runs it, against FakeMain,
 * which implements PrjPropertyTarget with plain fields and logs each redraw to calls.
 * PrjProperty::Load fills a dialog from the target. PrjProperty::Run shows the dialog modally and,
 * on OK, writes back the values and redraws. runCommand drives Run from a zero-delay timer,
 * because Run does not return while the dialog is open. ScriptedPrompt collects the messages the
 * dialog shows, and SWFVersionKeeper restores the global mdlSWFTag::CurrentSWFVersion after each
 * test, since OK writes it.
 */
#include "swf/mdlSWFTag.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/mToolTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window as the command sees it; records every redraw and change in call order.
struct FakeMain : PrjPropertyTarget {
    // The defaults give a 550 by 400 project at 12 fps on SWF6 with no sprite open (editSprite
    // -1), and the tests compare against them.
    std::int32_t width = 550, height = 400, version = 6, editSprite = -1;
    float fps = 12;
    bool waveDisp = false, flv = false, timeMode = false, modified = false;
    // Stays empty until FontAdminSJis is called, so a test can tell no call apart from a call with
    // false.
    std::optional<bool> sjis;
    // Each modal flag change and redraw the command makes, in call order.
    QStringList calls;

    std::int32_t MainWidth() const override { return width; }
    void MainWidth(std::int32_t v) override { width = v; }
    std::int32_t MainHeight() const override { return height; }
    void MainHeight(std::int32_t v) override { height = v; }
    float ProjectFPS() const override { return fps; }
    void ProjectFPS(float v) override { fps = v; }
    std::int32_t SWFVersion() const override { return version; }
    void SWFVersion(std::int32_t v) override { version = v; }
    void FontAdminSJis(bool v) override { sjis = v; }
    // The modal flag brackets every run, so calls starts with modal on and ends with modal off.
    void blShowModal(bool v) override { calls << (v ? "modal on" : "modal off"); }
    bool blWaveDisp() const override { return waveDisp; }
    void ReDrawTimeLineRows() override { calls << "rows"; }
    void ShowMainCaption() override { calls << "caption"; }
    std::int32_t nEditSprite() const override { return editSprite; }
    void SetCanvasSize() override { calls << "canvas size"; }
    void ShowEditSWFBitmap(std::int32_t mode) override { calls << QString("bitmap %1").arg(mode); }
    bool CurrentSymbolIsFLV() const override { return flv; }
    void RefreshSymbolPreview() override { calls << "preview"; }
    bool TimeMode() const override { return timeMode; }
    void DrawTimeLineScale(bool redraw) override { calls << QString("scale %1").arg(redraw); }
    void DispLayers() override { calls << "layers"; }
    void MarkProjectModified() override { modified = true; }
};

// Saves the global SWF version on construction and puts it back on destruction, since OK and the
// tests both write it.
struct SWFVersionKeeper {
    std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    ~SWFVersionKeeper() { mdlSWFTag::CurrentSWFVersion = saved; }
};

class PrjPropertyTest : public ::testing::Test, protected WithApplication {
protected:
    ScriptedPrompt prompt;
    SWFVersionKeeper keeper;
    FakeMain main;
};

// Types into a box and validates it as leaving the box does; true when the value was accepted.
bool typeInto(clsNumTextBox& number, const QString& text) {
    number.TextObject()->setFocus();
    number.TextObject()->setText(text);
    // m_Object_Validate answers true when it refuses the value, hence the negation; a refusal also
    // shows a range message through the prompt.
    return !number.m_Object_Validate();
}

// Runs the command; `drive` acts on the modal dialog once it shows.
void runCommand(FakeMain& main, const std::function<void(frmPrjProperty&)>& drive) {
    // Queued before Run, so it fires from the modal dialog's event loop, when activeModalWidget is
    // the dialog Run shows.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frmPrjProperty*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // drive has to close the dialog, by OK, Cancel, the close box or reject, for Run to
        // return.
        drive(*dialog);
    });
    PrjProperty::Run(main, nullptr);
}

TEST_F(PrjPropertyTest, NumberBoxesKeepTheirRangesAndTheRateKeepsTwoDecimals) {
    struct Case {
        const char* box;
        QString typed;
        bool accepted;
        QString shown; // the text after validation when accepted
    };
    // Width and height take 1 to 2000. The rate takes 0.01 to 100 and is rounded to two decimals
    // with trailing zeros dropped, so 12.345 shows 12.35, 24.50 shows 24.5 and 29.997 shows 30.
    const std::vector<Case> cases = {
        {"width", "1", true, "1"},           {"width", "2000", true, "2000"},
        {"width", "0", false, {}},           {"width", "2001", false, {}},
        {"height", "1", true, "1"},          {"height", "2000", true, "2000"},
        {"height", "0", false, {}},          {"height", "2001", false, {}},
        {"rate", "12.345", true, "12.35"},   {"rate", "24", true, "24"},
        {"rate", "24.50", true, "24.5"},     {"rate", "0.01", true, "0.01"},
        {"rate", "100", true, "100"},        {"rate", "0.001", false, {}},
        {"rate", "100.01", false, {}},       {"rate", "29.997", true, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        frmPrjProperty dialog;
        PrjProperty::Load(dialog, main);
        dialog.show();
        // Picks the box under test by the name given in the case.
        clsNumTextBox& number = std::string(c.box) == "width"    ? *dialog.m_ntxtWidth
                                : std::string(c.box) == "height" ? *dialog.m_ntxtHeight
                                                                  : *dialog.m_ntxtFrameRate;
        // Counted per case, so each refusal is checked to add exactly one message.
        const auto before = prompt.messages.size();
        EXPECT_EQ(typeInto(number, c.typed), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(number.TextObject()->text(), c.shown);
            EXPECT_EQ(prompt.messages.size(), before);
        } else {
            ASSERT_EQ(prompt.messages.size(), before + 1);
            EXPECT_TRUE(prompt.messages.back().text.contains(QStringLiteral("有効範囲")));
            // A refused value does not stay in the box.
            EXPECT_NE(number.TextObject()->text(), c.typed);
        }
    }
}

TEST_F(PrjPropertyTest, LoadsTheProjectAndOkReadsTheBoxesAndTheTickedVersion) {
    main.fps = 12.5f;
    frmPrjProperty dialog;
    PrjProperty::Load(dialog, main);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プロジェクトのプロパティ"));
    EXPECT_EQ(dialog.txtCanvasWidth->text(), "550");
    EXPECT_EQ(dialog.txtCanvasHeight->text(), "400");
    // The rate shows without trailing zeros: 12.5, not 12.50.
    EXPECT_EQ(dialog.txtFrameRate->text(), "12.5");
    EXPECT_TRUE(dialog.optSWFVer[1]->isChecked()); // SWF6
    dialog.show();
    typeInto(*dialog.m_ntxtWidth, "640");
    typeInto(*dialog.m_ntxtHeight, "480");
    typeInto(*dialog.m_ntxtFrameRate, "29.97");
    // The options stand for SWF 4, 6, 7 and 8, so the fourth gives version 8.
    QTest::mouseClick(dialog.optSWFVer[3], Qt::LeftButton);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.blCancel());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CanvasWidth(), 640);
    EXPECT_EQ(dialog.CanvasHeight(), 480);
    EXPECT_FLOAT_EQ(dialog.FrameRate(), 29.97f);
    EXPECT_EQ(dialog.SWFVersion(), 8);
}

TEST_F(PrjPropertyTest, CancelAndTheCloseBoxChangeNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // A default FakeMain holds the values main must still have after the dialog is dismissed.
        FakeMain before;
        // Kept apart from both the project's 6 and the clicked 4, so a write of either would show.
        mdlSWFTag::CurrentSWFVersion = 7;
        runCommand(main, [&](frmPrjProperty& dialog) {
            // Set directly without validation, and still dropped.
            dialog.txtCanvasWidth->setText("800");
            QTest::mouseClick(dialog.optSWFVer[0], Qt::LeftButton);
            if (closeBox)
                dialog.close();
            else
                QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(main.width, before.width);
        EXPECT_EQ(main.height, before.height);
        EXPECT_EQ(main.fps, before.fps);
        EXPECT_EQ(main.version, before.version);
        EXPECT_EQ(mdlSWFTag::CurrentSWFVersion, 7);
        EXPECT_FALSE(main.sjis.has_value());
        EXPECT_FALSE(main.modified);
        // Only the modal flag is touched: no redraw, no font cache call and no modified mark.
        EXPECT_EQ(main.calls, QStringList({"modal on", "modal off"}));
        // The second pass reuses main, so its log starts empty.
        main.calls.clear();
    }
}

TEST_F(PrjPropertyTest, EnterInANumberBoxPressesOkAndCancelChecksNothing) {
    // The user selects the width, types 640 and presses Enter: the dialog closes with it.
    runCommand(main, [&](frmPrjProperty& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.txtCanvasWidth->setFocus();
        // Selects the old 550 so the typed digits replace it.
        QTest::keyClick(dialog.txtCanvasWidth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.txtCanvasWidth, "640");
        // Return acts as OK: the value is validated and the dialog closes with it accepted.
        QTest::keyClick(dialog.txtCanvasWidth, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        if (dialog.isVisible())
            dialog.reject(); // the test goes on
    });
    EXPECT_EQ(main.width, 640);
    EXPECT_TRUE(prompt.messages.empty());

    // A value out of range is thrown away by Cancel without a word.
    runCommand(main, [&](frmPrjProperty& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.txtCanvasHeight->setFocus();
        // Out of range and never validated, since Cancel closes the dialog before the box is
        // checked.
        dialog.txtCanvasHeight->setText("99999");
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.blCancel());
    });
    EXPECT_EQ(main.height, 400);
    // No range message: Cancel does not validate the height box.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(PrjPropertyTest, OkAppliesTheVersionToTheWriterAndTheFontCache) {
    struct Case {
        int option; // index into the options 4, 6, 7, 8
        std::int32_t version;
        bool sjis;
    };
    for (const Case c : {Case{0, 4, true}, Case{1, 6, false}, Case{2, 7, false},
                         Case{3, 8, false}}) {
        SCOPED_TRACE(c.version);
        // Starts from a different version, 8 for the SWF4 case and 4 for the others, so OK always
        // changes it and marks the project modified.
        main.version = c.version == 4 ? 8 : 4;
        main.modified = false;
        runCommand(main, [&](frmPrjProperty& dialog) {
            QTest::mouseClick(dialog.optSWFVer[c.option], Qt::LeftButton);
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(main.version, c.version);
        EXPECT_EQ(mdlSWFTag::CurrentSWFVersion, c.version);
        // Only SWF4 turns the font cache's SJis flag on; the other versions set it to false.
        EXPECT_EQ(main.sjis, c.sjis);
        EXPECT_TRUE(main.modified);
    }
}

TEST_F(PrjPropertyTest, OkRedrawsWhatTheChangedPropertiesReach) {
    struct Case {
        const char* name;
        std::function<void(FakeMain&)> setUp;
        QString width, rate;
        QStringList calls;
    };
    // Equals FakeMain's default of 12 fps, so these cases leave the rate unchanged.
    const QString same = "12";
    // Every OK redraws the caption, the canvas and bitmap 0. A changed rate adds rows before the
    // caption when waveforms show, preview after the bitmap for an FLV symbol, and scale 1 then
    // layers in time display. An unchanged rate adds none of these, even with every display on.
    // With a sprite open (editSprite 3), the canvas size call is left out.
    const std::vector<Case> cases = {
        {"nothing changed", [](FakeMain&) {}, "550", same,
         {"caption", "canvas size", "bitmap 0"}},
        {"rate, time display off, no FLV row", [](FakeMain&) {}, "550", "24",
         {"caption", "canvas size", "bitmap 0"}},
        {"rate with the waveforms shown", [](FakeMain& m) { m.waveDisp = true; }, "550", "24",
         {"rows", "caption", "canvas size", "bitmap 0"}},
        {"rate with an FLV row", [](FakeMain& m) { m.flv = true; }, "550", "24",
         {"caption", "canvas size", "bitmap 0", "preview"}},
        {"rate in time display", [](FakeMain& m) { m.timeMode = true; }, "550", "24",
         {"caption", "canvas size", "bitmap 0", "scale 1", "layers"}},
        {"size unchanged rate, every display on",
         [](FakeMain& m) { m.waveDisp = m.flv = m.timeMode = true; }, "640", same,
         {"caption", "canvas size", "bitmap 0"}},
        {"size while a sprite is edited", [](FakeMain& m) { m.editSprite = 3; }, "640", same,
         {"caption", "bitmap 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMain m;
        c.setUp(m);
        runCommand(m, [&](frmPrjProperty& dialog) {
            typeInto(*dialog.m_ntxtWidth, c.width);
            typeInto(*dialog.m_ntxtFrameRate, c.rate);
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        });
        // The redraws come between the modal flag being turned on and off.
        EXPECT_EQ(m.calls, QStringList{"modal on"} + c.calls + QStringList{"modal off"});
        EXPECT_EQ(m.width, c.width.toInt());
        EXPECT_EQ(m.height, 400);
        EXPECT_FLOAT_EQ(m.fps, c.rate.toFloat());
    }
}

// Without an undo step the project used to stay unmodified, so closing dropped the new
// properties without the save question.
TEST_F(PrjPropertyTest, AcceptedNewPropertiesMarkTheProjectModified) {
    struct Case {
        const char* name;
        std::function<void(frmPrjProperty&)> edit;
        bool modified;
    };
    // Each case changes one value from the defaults: width 551 against 550, height 1 against 400,
    // rate 12.01 against 12, and option 2 (SWF7) against SWF6. The unchanged case leaves the
    // project unmarked.
    const std::vector<Case> cases = {
        {"unchanged", [](frmPrjProperty&) {}, false},
        {"width", [](frmPrjProperty& d) { typeInto(*d.m_ntxtWidth, "551"); }, true},
        {"height", [](frmPrjProperty& d) { typeInto(*d.m_ntxtHeight, "1"); }, true},
        {"rate", [](frmPrjProperty& d) { typeInto(*d.m_ntxtFrameRate, "12.01"); }, true},
        {"version", [](frmPrjProperty& d) { d.optSWFVer[2]->setChecked(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMain m;
        runCommand(m, [&](frmPrjProperty& dialog) {
            c.edit(dialog);
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(m.modified, c.modified);
    }
}

TEST_F(PrjPropertyTest, AVersionTipStaysWhileTheMouseRestsOnItsOption) {
    frmPrjProperty dialog;
    PrjProperty::Load(dialog, main);
    dialog.show();
    QRadioButton* swf4 = dialog.optSWFVer[0];
    // A tooltip request at a point inside the SWF4 option, as the mouse resting there would send.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), swf4->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(swf4, &hover);
    ASSERT_NE(dialog.hVersionTip->Tip(), nullptr);
    EXPECT_EQ(dialog.hVersionTip->Tip()->text(), frmPrjProperty::VersionTip(4));
    EXPECT_TRUE(dialog.hVersionTip->Tip()->text().startsWith("***** SWF4 [FLASH4 相当] *****\n"));
    EXPECT_EQ(dialog.hShownVersionTip.Tool(), swf4);
    // hShownVersionTip records the option under the tip and runs a timer while the tip is shown.
    EXPECT_TRUE(dialog.hShownVersionTip.tmrToolTip.isActive());

    QEvent leave(QEvent::Leave);
    // Leaving the option hides the tip, forgets the option and stops the timer.
    QApplication::sendEvent(swf4, &leave);
    EXPECT_EQ(dialog.hVersionTip->Tip(), nullptr);
    EXPECT_EQ(dialog.hShownVersionTip.Tool(), nullptr);
    EXPECT_FALSE(dialog.hShownVersionTip.tmrToolTip.isActive());
}

} // namespace
