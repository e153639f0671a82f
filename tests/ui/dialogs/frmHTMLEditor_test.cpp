/*
 * Tests the HTML settings dialog by opening it through HTMLEditor::Run for a given movie size. A
 * zero-delay timer acts on the dialog once it is the active modal widget, and the test then reads
 * back what the mdlMain settings getters return. OwnSettings keeps each test's settings file in
 * its own folder, and several tests write ini bytes first so they start from stored values. The
 * cases cover size units, each list's stored value, values no item carries, leaving without OK,
 * and the page later generated from the options.
 */
#include "core/ProgramFolder.h"
#include "core/StringBuffer.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/OwnSettings.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmHTMLEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The settings of a test live in a folder of their own.
class HTMLEditorTest : public ::testing::Test, protected WithApplication, protected OwnSettings {
protected:
    // Opens the dialog for a movie of the given size as the tool command does; `drive` acts on it.
    void run(std::int32_t w, std::int32_t h, const std::function<void(frmHTMLEditor&)>& drive) {
        // The timer fires only after Run has entered the dialog's modal loop, so the dialog is
        // reachable as the active modal widget; every `drive` here ends by closing it.
        QTimer::singleShot(0, [&] {
            // A failed ASSERT returns only from this lambda.
            auto* dialog = dynamic_cast<frmHTMLEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
        });
        HTMLEditor::Run(w, h, nullptr);
    }
    // A real mouse click on OK, which writes the settings.
    static void ok(frmHTMLEditor& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }

    ScriptedPrompt prompt;
};

TEST_F(HTMLEditorTest, WithoutSettingsTheMovieSizeShowsAndOkWritesTheDefaults) {
    run(550, 400, [](frmHTMLEditor& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("HTMLの設定"));
        EXPECT_EQ(d.cboSize->currentText(), QStringLiteral("ムービーに合わせる"));
        EXPECT_EQ(d.txtW->text(), "550");
        EXPECT_EQ(d.txtH->text(), "400");
        EXPECT_FALSE(d.txtW->isEnabled());
        EXPECT_FALSE(d.txtH->isEnabled());
        EXPECT_EQ(d.lblSize->text(), "px");
        EXPECT_EQ(d.cboQuality->currentText(), QStringLiteral("高"));
        EXPECT_TRUE(d.chkPlay->isChecked());
        EXPECT_TRUE(d.chkLoop->isChecked());
        EXPECT_FALSE(d.chkMenu->isChecked());
        EXPECT_TRUE(d.chkAnchors->isChecked());
        ok(d);
    });
    // Following the movie writes an empty unit and zero sizes. Untouched lists write empty
    // strings, except quality, which writes high.
    EXPECT_EQ(mdlMain::GetHtmlSizeUnit(), QString());
    EXPECT_EQ(mdlMain::GetHtmlWidth(), 0);
    EXPECT_EQ(mdlMain::GetHtmlHeight(), 0);
    EXPECT_EQ(mdlMain::GetHtmlAlign(), QString());
    EXPECT_EQ(mdlMain::GetHtmlSAlign(), QString());
    EXPECT_EQ(mdlMain::GetHtmlQuality(), "high");
    EXPECT_EQ(mdlMain::GetHtmlWMode(), QString());
    EXPECT_EQ(mdlMain::GetHtmlScale(), QString());
    EXPECT_TRUE(mdlMain::GetHtmlPlay());
    EXPECT_TRUE(mdlMain::GetHtmlLoop());
    EXPECT_FALSE(mdlMain::GetHtmlMenu());
    EXPECT_TRUE(mdlMain::GetHtmlNamedAnchors());
}

// Size index 0 follows the movie and disables both boxes, 1 is pixels and 2 is percent. A new
// percent setting starts at 100 x 100, and a pixel setting without a stored size starts from the
// movie. A stored pixel size is kept even when the movie's size differs.
TEST_F(HTMLEditorTest, SizeUnits) {
    struct Case {
        const char* name;
        QByteArray ini;
        std::int32_t movieW, movieH;
        int unit; // chosen in the dialog
        QString shownW, shownH, label;
        QString typedW, typedH; // empty: not typed
        QString unitWritten;
        std::int32_t writtenW, writtenH;
    };
    const std::vector<Case> cases = {
        {"percent in a new setting", "", 550, 400, 2, "100", "100", "％", "50", "80", "percent",
         50, 80},
        {"pixel without a stored size shows the movie", "", 550, 400, 1, "550", "400", "px",
         "640", "480", "pixel", 640, 480},
        {"stored pixel size stays when the movie changes",
         "[HTML]\r\nSizeUnit=pixel\r\nWIDTH=300\r\nHEIGHT=200\r\n", 800, 600, 1, "300", "200",
         "px", {}, {}, "pixel", 300, 200},
        {"stored pixel size, back to the movie", "[HTML]\r\nSizeUnit=pixel\r\nWIDTH=300\r\n"
         "HEIGHT=200\r\n", 800, 600, 0, "800", "600", "px", {}, {}, "", 0, 0},
        {"stored percent", "[HTML]\r\nSizeUnit=percent\r\nWIDTH=50\r\nHEIGHT=80\r\n", 550, 400,
         2, "50", "80", "％", {}, {}, "percent", 50, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first so a case without ini bytes starts from no settings, not from
        // the previous case's output.
        QFile::remove(ini());
        if (!c.ini.isEmpty())
            writeIni(c.ini);
        run(c.movieW, c.movieH, [&](frmHTMLEditor& d) {
            d.cboSize->setCurrentIndex(c.unit);
            EXPECT_EQ(d.txtW->text(), c.shownW);
            EXPECT_EQ(d.txtH->text(), c.shownH);
            EXPECT_EQ(d.lblSize->text(), c.label);
            EXPECT_EQ(d.txtW->isEnabled(), c.unit != 0);
            if (!c.typedW.isEmpty()) {
                d.txtW->setText(c.typedW);
                d.txtH->setText(c.typedH);
            }
            ok(d);
        });
        EXPECT_EQ(mdlMain::GetHtmlSizeUnit(), c.unitWritten);
        EXPECT_EQ(mdlMain::GetHtmlWidth(), c.writtenW);
        EXPECT_EQ(mdlMain::GetHtmlHeight(), c.writtenH);
    }
}

// Switching the unit refills the boxes instead of keeping typed text: pixel shows the movie's 550
// and percent goes back to 100. reject closes without writing.
TEST_F(HTMLEditorTest, TypedSizesAreNotKeptWhenTheUnitChanges) {
    run(550, 400, [](frmHTMLEditor& d) {
        d.cboSize->setCurrentIndex(2);
        d.txtW->setText("10");
        d.cboSize->setCurrentIndex(1);
        EXPECT_EQ(d.txtW->text(), "550");
        d.cboSize->setCurrentIndex(2);
        EXPECT_EQ(d.txtW->text(), "100");
        d.reject();
    });
}

// For every item of every list, OK stores the item's value from the matching static list, and
// reopening selects the item again. Each item therefore opens the dialog twice.
TEST_F(HTMLEditorTest, EveryListWritesTheValueOfItsItem) {
    struct Case {
        std::function<QComboBox*(frmHTMLEditor&)> box;
        const QStringList& values;
        std::function<QString()> read;
    };
    const std::vector<Case> cases = {
        {[](frmHTMLEditor& d) { return d.cboAlign; }, frmHTMLEditor::Aligns(), mdlMain::GetHtmlAlign},
        {[](frmHTMLEditor& d) { return d.cboSAlign; }, frmHTMLEditor::SAligns(),
         mdlMain::GetHtmlSAlign},
        {[](frmHTMLEditor& d) { return d.cboQuality; }, frmHTMLEditor::Qualities(),
         mdlMain::GetHtmlQuality},
        {[](frmHTMLEditor& d) { return d.cboWMode; }, frmHTMLEditor::WModes(), mdlMain::GetHtmlWMode},
        {[](frmHTMLEditor& d) { return d.cboScale; }, frmHTMLEditor::Scales(), mdlMain::GetHtmlScale},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.values.size(); ++i) {
            SCOPED_TRACE(c.values[i].toStdString());
            run(550, 400, [&](frmHTMLEditor& d) {
                // One entry per value, so index i stands for values[i].
                ASSERT_EQ(c.box(d)->count(), c.values.size());
                c.box(d)->setCurrentIndex(i);
                ok(d);
            });
            EXPECT_EQ(c.read(), c.values[i]);
            // Reopened, the list shows the stored item.
            run(550, 400, [&](frmHTMLEditor& d) {
                EXPECT_EQ(c.box(d)->currentIndex(), i);
                d.reject();
            });
        }
    }
}

// Stored values that match no item leave each list unselected at index -1, and OK writes them back
// unchanged. An empty stored quality stays empty rather than becoming high.
TEST_F(HTMLEditorTest, AStoredValueNoItemCarriesIsShownAsNoneAndWrittenBack) {
    writeIni("[HTML]\r\nquality=\r\nscale=Fit\r\nalign=LEFT\r\nsalign=tl\r\nwmode=window\r\n");
    run(550, 400, [](frmHTMLEditor& d) {
        for (QComboBox* box : {d.cboQuality, d.cboScale, d.cboAlign, d.cboSAlign, d.cboWMode})
            EXPECT_EQ(box->currentIndex(), -1);
        ok(d);
    });
    EXPECT_EQ(mdlMain::GetHtmlQuality(), "");
    EXPECT_EQ(mdlMain::GetHtmlScale(), "Fit");
    EXPECT_EQ(mdlMain::GetHtmlAlign(), "LEFT");
    EXPECT_EQ(mdlMain::GetHtmlSAlign(), "tl");
    EXPECT_EQ(mdlMain::GetHtmlWMode(), "window");
}

// Both ways out leave the ini bytes exactly as written, even after the unit, a check box and a
// list were changed.
TEST_F(HTMLEditorTest, CancelAndTheCloseBoxLeaveTheFileAsItWas) {
    const QByteArray bytes = "[HTML]\r\nSizeUnit=pixel\r\nWIDTH=300\r\nHEIGHT=200\r\nmenu=0\r\n";
    for (const bool closeBox : {false, true}) {
        writeIni(bytes);
        run(550, 400, [&](frmHTMLEditor& d) {
            d.cboSize->setCurrentIndex(2);
            d.chkMenu->setChecked(true);
            d.cboQuality->setCurrentIndex(0);
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(ReadFileBytes(ini()), bytes);
    }
}

// Options saved through the dialog fill the template's placeholders. Percent sizes gain a % sign,
// an unchecked loop appears as loop="false", and a checked menu adds no attribute.
TEST_F(HTMLEditorTest, APageWrittenAfterwardsCarriesTheChosenOptions) {
    run(550, 400, [](frmHTMLEditor& d) {
        d.cboSize->setCurrentIndex(2);
        d.txtW->setText("75");
        d.txtH->setText("60");
        d.cboAlign->setCurrentIndex(1);
        d.cboSAlign->setCurrentIndex(5);
        d.chkLoop->setChecked(false);
        d.chkMenu->setChecked(true);
        d.cboQuality->setCurrentIndex(3);
        d.cboWMode->setCurrentIndex(2);
        d.cboScale->setCurrentIndex(3);
        ok(d);
    });
    QString page = "W=<<WIDTH>> H=<<HEIGHT>> A=<<ALIGN>> Q=<<QUALITY>> <<E_LOOP>> <<E_MENU>> "
                   "<<E_SALIGN>> <<E_WMODE>> <<E_SCALE>> end";
    // The global CurrentSWFVersion is saved and restored around the call, so later tests see it as
    // it was.
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFAuthoring::MkHtmlFromTemplate(page, 8, "movie.swf", 550, 400, nullptr);
    mdlSWFTag::CurrentSWFVersion = saved;
    EXPECT_EQ(page, "W=75% H=60% A=left Q=best loop=\"false\" salign=\"TL\" "
                    "wmode=\"transparent\" scale=\"noscale\" end");
}

} // namespace
