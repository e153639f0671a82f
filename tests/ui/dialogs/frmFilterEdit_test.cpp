// The filter dialog: binding and the filter list, the version label and the closing warning, the
// preview redraws, each field's edit rule, the shared page per filter, the presets, and OK,
// Cancel and the close box.
#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// List rows of the filters.
enum Row { ColorRow, ColorMatrixRow, ConvolutionRow, BevelRow, DropShadowRow, GlowRow, BlurRow };

// Counts each request to redraw the edited bitmap and keeps every modal flag the dialog sets, in
// the order they arrive, so that cases can check both how many redraws happened and the on/off
// sequence around Run.
struct RecordingTarget : FilterEditTarget {
    int redraws = 0;
    std::vector<bool> modal;
    void ShowEditSWFBitmap2() override { ++redraws; }
    void blShowModal(bool value) override { modal.push_back(value); }
};

// Cases change the global mdlSWFTag::CurrentSWFVersion, so the fixture saves it when it is
// constructed and puts it back when it is destroyed; later cases then start from the version the
// process had.
class FilterEditTest : public ::testing::Test, protected WithApplication {
public:
    FilterEditTest() : version_(mdlSWFTag::CurrentSWFVersion) {}
    ~FilterEditTest() override { mdlSWFTag::CurrentSWFVersion = version_; }

    // Opens the dialog on `set`, shown and active so that the boxes take the focus.
    frmFilterEdit& open() {
        // Each call replaces the previous dialog, and the unique_ptr destroys the earlier one. The
        // set is bound through objFilter after construction and before show, which is the order
        // every case follows.
        dialog = std::make_unique<frmFilterEdit>(target);
        dialog->objFilter(set);
        dialog->show();
        dialog->activateWindow();
        // Typing depends on focus, and the line edits only take focus in an active window. EXPECT
        // is used rather than ASSERT because the function returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // Changes only the current row, not the check state, so the row's page shows while its filter
    // stays as it was.
    void choose(int row) { dialog->lstChkFilter->setCurrentRow(row); }

    // A click on the check box of the row's item.
    void toggle(int row) {
        QListWidget* list = dialog->lstChkFilter;
        // The point 6 pixels in from the item's left edge, at its vertical centre, falls on the
        // check indicator. The click therefore both makes the row current and flips its check
        // state, as the toggle cases expect.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 6, rect.center().y()));
    }

    // A real click runs the same handlers a user's click would; a second call switches the preview
    // off again.
    void preview() { dialog->chkPreView->click(); }

    // Types `text` over the box's text and presses Enter.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting everything first makes the typed text replace the old value instead of being
        // appended to it; Return then commits the box.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Rows are read in list order, so index i matches the Row enum value i.
    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (int i = 0; i < dialog->lstChkFilter->count(); ++i)
            out.push_back(dialog->lstChkFilter->item(i)->checkState() == Qt::Checked);
        return out;
    }

    // The visible page: 0 colour transform, 1 colour matrix, 2 convolution, 3 shared.
    int page() const {
        // The index of each page in this array is the page number the cases expect, with the four
        // shared-page filters all giving 3.
        const PictureBox* pages[] = {dialog->picFraEditColor, dialog->picFraColorMatrix,
                                     dialog->picFraConvolution, dialog->picFrame1};
        int shown = -1;
        // More than one visible page is reported as a failure; if no page is visible the result
        // stays -1.
        for (int i = 0; i < 4; ++i)
            if (!pages[i]->isHidden()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = i;
            }
        return shown;
    }

    // Members are destroyed in reverse order, so the dialog, declared last, goes before the set,
    // target and prompt it was given.
    ScriptedPrompt prompt;
    RecordingTarget target;
    clsFilterData set;
    std::unique_ptr<frmFilterEdit> dialog;

protected:
    std::int32_t version_;
};

// A set as a project file leaves it: values past the setters' limits and rounding.
void loadFileValues(clsFilterData& set) {
    clsCSV csv;
    set.Save(csv);
    csv.SetValue(QStringLiteral("True"), 9, 0);     // drop shadow on
    csv.SetValue(QStringLiteral("1.23456"), 16, 0); // drop shadow Angle
    csv.SetValue(QStringLiteral("True"), 23, 0);    // blur on
    csv.SetValue(QStringLiteral("40000"), 24, 0);   // blur BlurX
    csv.SetPosition(0, 0);
    set.Load(csv);
}

// Expected checks follow list order, so in the second case the colour matrix is row 1 and blur is
// row 6. The bevel's blOnTop is set before the snapshot, so a binding that wrote default side
// values back into the set would make CkUpDate report a difference.
TEST_F(FilterEditTest, BindingChecksTheFlagsAndShowsTheColourTransform) {
    struct Case {
        const char* name;
        std::function<void(clsFilterData&)> setUp;
        std::vector<bool> checks;
    };
    const Case cases[] = {
        {"all off", [](clsFilterData&) {}, {false, false, false, false, false, false, false}},
        {"blur and colour matrix",
         [](clsFilterData& s) {
             s.blBlur(true);
             s.blColorMatrix(true);
         },
         {false, true, false, false, false, false, true}},
        {"every filter",
         [](clsFilterData& s) {
             using Setter = void (clsFilterData::*)(bool);
             // Member pointers to all seven flag setters, which are listed in an order unlike the
             // rows; every row must still end up checked.
             const Setter flags[] = {&clsFilterData::blEditColor,  &clsFilterData::blDropShadow,
                                     &clsFilterData::blBlur,       &clsFilterData::blGlow,
                                     &clsFilterData::blBevel,      &clsFilterData::blConvolution,
                                     &clsFilterData::blColorMatrix};
             for (const Setter flag : flags)
                 (s.*flag)(true);
         },
         {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh set, and then calling open, which replaces the dialog, keeps each case
        // independent of the previous one.
        set = clsFilterData();
        c.setUp(set);
        set.fltBevel()->blOnTop(true);
        const auto before = set.ExactCopy();
        target.redraws = 0;
        open();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("フィルタ"));
        EXPECT_EQ(checks(), c.checks);
        EXPECT_EQ(dialog->lstChkFilter->currentRow(), 0);
        // The colour transform row has no id, so CurrentId gives -1 there.
        EXPECT_EQ(dialog->CurrentId(), -1);
        EXPECT_EQ(page(), 0);
        EXPECT_FALSE(dialog->chkPreView->isChecked());
        EXPECT_EQ(target.redraws, 0);
        EXPECT_FALSE(set.CkUpDate(*before)) << "binding writes nothing";
        dialog->close();
    }
}

// The ids do not follow the row order: drop shadow is 0, blur 1, glow 2, bevel 3, convolution 5
// and colour matrix 6, while the colour transform has -1. The version label is shown only when the
// version is below 8 and the row has an id other than -1.
TEST_F(FilterEditTest, ListItemsChooseTheirPagesAndTheVersionLabel) {
    struct Case {
        int row;
        std::int32_t id;
        int page;
        QString title;
    };
    const Case cases[] = {
        {ColorRow, -1, 0, QStringLiteral("カラー")},
        {ColorMatrixRow, 6, 1, QStringLiteral("カラーマトリクス")},
        {ConvolutionRow, 5, 2, QStringLiteral("コンボリューション行列")},
        {BevelRow, 3, 3, QStringLiteral("ベベル")},
        {DropShadowRow, 0, 3, QStringLiteral("ドロップシャドウ")},
        {GlowRow, 2, 3, QStringLiteral("グロー")},
        {BlurRow, 1, 3, QStringLiteral("ブラー")},
    };
    for (const std::int32_t version : {6, 7, 8}) {
        // The version is set before open, so the dialog is built and bound under the version each
        // pass checks.
        mdlSWFTag::CurrentSWFVersion = version;
        open();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "version " << version << " row " << c.row);
            choose(c.row);
            EXPECT_EQ(dialog->CurrentId(), c.id);
            EXPECT_EQ(page(), c.page);
            const clsFrame* frames[] = {dialog->fraEditColor, dialog->fraColorMatrix,
                                        dialog->fraConvolution, dialog->fraFrame1};
            // Frames are looked up by page number, so the bevel, drop shadow, glow and blur rows
            // all check the caption of fraFrame1, which must change with the row.
            EXPECT_EQ(frames[c.page]->Caption(), c.title);
            EXPECT_EQ(!dialog->lblVerInfo->isHidden(), version < 8 && c.id != -1);
        }
        // The label's text is checked once per version, whether or not the label is currently
        // visible.
        EXPECT_EQ(dialog->lblVerInfo->text(), QStringLiteral("SWF8以降でのみ有効"));
        dialog->close();
    }
}

TEST_F(FilterEditTest, ATogglesMakesItsItemCurrentAndSetsOnlyItsFlag) {
    open();
    // Switching the preview on causes one redraw by itself, so the count is reset before the
    // toggles are counted.
    preview();
    target.redraws = 0;
    toggle(BlurRow);
    // A toggle on a row that was not current makes that row current and shows its page, here the
    // shared page 3.
    EXPECT_EQ(dialog->lstChkFilter->currentRow(), int(BlurRow));
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(set.blBlur());
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(target.redraws, 1);
    // Switching it off redraws too, so that it leaves the canvas.
    toggle(BlurRow);
    EXPECT_FALSE(set.blBlur());
    EXPECT_EQ(target.redraws, 2);
    toggle(ColorRow);
    EXPECT_TRUE(set.blEditColor());
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(target.redraws, 3);
    // Without the preview nothing redraws.
    preview();
    toggle(GlowRow);
    EXPECT_TRUE(set.blGlow());
    EXPECT_EQ(target.redraws, 3);
}

// Each case binds a fresh set, opens the dialog and switches the preview on, which must redraw
// exactly once; the count is then reset, so c.redraws counts only what the case's action causes.
TEST_F(FilterEditTest, PreviewRedrawsFollowTheRule) {
    struct Case {
        const char* name;
        std::function<void(FilterEditTest&)> act;
        int redraws;
    };
    // Calling preview a second time switches the preview off, and that must not redraw.
    const Case cases[] = {
        {"preview switched on", [](FilterEditTest&) {}, 0},
        {"preview switched off", [](FilterEditTest& t) { t.preview(); }, 0},
        {"value of a filter that is on",
         [](FilterEditTest& t) {
             t.toggle(BlurRow);
             t.target.redraws = 0;
             type(t.dialog->txtBlurX, QStringLiteral("7"));
         },
         1},
        {"value of a filter that is off",
         [](FilterEditTest& t) {
             t.choose(BlurRow);
             t.target.redraws = 0;
             type(t.dialog->txtBlurX, QStringLiteral("7"));
         },
         0},
        {"equal value in another form",
         [](FilterEditTest& t) {
             t.toggle(BlurRow);
             t.target.redraws = 0;
             // 4.0 is equal to the value the blur already stores, so although the text differs,
             // nothing changes and nothing redraws.
             type(t.dialog->txtBlurX, QStringLiteral("4.0"));
         },
         0},
        {"preset on a convolution that is on",
         [](FilterEditTest& t) {
             t.toggle(ConvolutionRow);
             t.target.redraws = 0;
             // A preset on a convolution whose flag is on changes its cells, so one redraw
             // follows.
             t.dialog->mnuConvolutionPresetItem_Click(3);
         },
         1},
        {"preset with 自動 off before",
         [](FilterEditTest& t) {
             t.toggle(ConvolutionRow);
             // The preset still redraws once even though 自動 was switched off first. The preset
             // test below shows that a preset switches 自動 back on.
             t.dialog->chkAutoConvolutionPrm->click();
             t.target.redraws = 0;
             t.dialog->mnuConvolutionPresetItem_Click(4);
         },
         1},
        {"preset on a colour matrix that is off",
         [](FilterEditTest& t) {
             t.choose(ColorMatrixRow);
             t.target.redraws = 0;
             // The colour matrix row is only made current, not switched on, so its preset changes
             // cells without a redraw.
             t.dialog->mnuColorMatrixPresetItem_Click(1);
         },
         0},
        {"自動 on with a change",
         [](FilterEditTest& t) {
             t.toggle(ConvolutionRow);
             t.dialog->chkAutoConvolutionPrm->click();
             // With 自動 off the divisor is typed as 5. Switching 自動 back on then recomputes it to 1
             // for the default cells, which is a real change and so redraws.
             type(t.dialog->txtConvolutionDivisor, QStringLiteral("5"));
             t.target.redraws = 0;
             t.dialog->chkAutoConvolutionPrm->click();
         },
         1},
        {"自動 on without a change",
         [](FilterEditTest& t) {
             t.toggle(ConvolutionRow);
             t.dialog->chkAutoConvolutionPrm->click();
             t.target.redraws = 0;
             // With 自動 switched off and straight back on, the recomputed divisor and bias equal
             // the stored ones, so nothing redraws.
             t.dialog->chkAutoConvolutionPrm->click();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set = clsFilterData();
        open();
        target.redraws = 0;
        preview();
        EXPECT_EQ(target.redraws, 1) << "switching the preview on redraws at once";
        target.redraws = 0;
        c.act(*this);
        EXPECT_EQ(target.redraws, c.redraws);
        dialog->close();
    }
}

// Each case names a box by member pointer, the text typed into it, how to read the stored value
// back, the value expected and the text the box shows afterwards. Angle is clamped to 32767.99 and
// rounded to four decimals (1.23456 becomes 1.2346), and distance is clamped at -32768. Long
// values keep full precision in the set while the box shows them cut to two decimals, so that the
// text fits.
TEST_F(FilterEditTest, FieldsStoreTheirValueAndShowTheStoredOne) {
    struct Case {
        const char* name;
        int row;
        QLineEdit* frmFilterEdit::*box;
        QString typed;
        std::function<float(const clsFilterData&)> stored;
        float expected;
        QString shown;
    };
    const auto blurX = [](const clsFilterData& s) { return s.fltBlur()->BlurX(); };
    const Case cases[] = {
        {"angle above the limit", DropShadowRow, &frmFilterEdit::txtAngle, QStringLiteral("40000"),
         [](const clsFilterData& s) { return s.fltDropShadow()->Angle(); }, 32767.99f,
         QStringLiteral("32767.99")},
        {"angle to four decimals", BevelRow, &frmFilterEdit::txtAngle, QStringLiteral("1.23456"),
         [](const clsFilterData& s) { return s.fltBevel()->Angle(); }, 1.2346f,
         QStringLiteral("1.2346")},
        {"distance", DropShadowRow, &frmFilterEdit::txtDistance, QStringLiteral("-12.5"),
         [](const clsFilterData& s) { return s.fltDropShadow()->Distance(); }, -12.5f,
         QStringLiteral("-12.5")},
        {"strength", GlowRow, &frmFilterEdit::txtStrength, QStringLiteral("255.99"),
         [](const clsFilterData& s) { return s.fltGlow()->Strength(); }, 255.99f,
         QStringLiteral("255.99")},
        {"blur equal in another form", BlurRow, &frmFilterEdit::txtBlurX, QStringLiteral("4.0"),
         blurX, 4.0f, QStringLiteral("4.0")},
        {"passes", BlurRow, &frmFilterEdit::txtPasses, QStringLiteral("3"),
         [](const clsFilterData& s) { return float(s.fltBlur()->Passes()); }, 3.0f,
         QStringLiteral("3")},
        {"divisor", ConvolutionRow, &frmFilterEdit::txtConvolutionDivisor, QStringLiteral("2.5"),
         [](const clsFilterData& s) { return s.fltConvolution()->Divisor(); }, 2.5f,
         QStringLiteral("2.5")},
        // The longest texts the clamped fields hold.
        {"angle of the longest text", BevelRow, &frmFilterEdit::txtAngle,
         QStringLiteral("-12345.6789"),
         [](const clsFilterData& s) { return s.fltBevel()->Angle(); }, -12345.6789f,
         QStringLiteral("-12345.68")},
        {"distance below the limit", DropShadowRow, &frmFilterEdit::txtDistance,
         QStringLiteral("-99999999"),
         [](const clsFilterData& s) { return s.fltDropShadow()->Distance(); }, -32768.0f,
         QStringLiteral("-32768")},
        {"blur of the longest text", BlurRow, &frmFilterEdit::txtBlurX,
         QStringLiteral("12345.6789"), blurX, 12345.6789f, QStringLiteral("12345.68")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set = clsFilterData();
        open();
        choose(c.row);
        // The divisor box is disabled while 自動 is on, as the automatic divisor case shows, so 自動
        // is switched off before typing into it.
        if (c.box == &frmFilterEdit::txtConvolutionDivisor)
            dialog->chkAutoConvolutionPrm->click();
        type((*dialog).*c.box, c.typed);
        EXPECT_EQ(c.stored(set), c.expected);
        EXPECT_EQ(((*dialog).*c.box)->text(), c.shown);
        // textfits::LineEdit gives an empty string when the box's text is visible in full.
        EXPECT_EQ(textfits::LineEdit((*dialog).*c.box).toStdString(), "") << "shown whole";
        dialog->close();
        // Closing with the close box marks the dialog as cancelled even after a value was typed.
        EXPECT_TRUE(dialog->blCancel());
    }
}

TEST_F(FilterEditTest, BlurLinkSetsBothValues) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link);
        set = clsFilterData();
        open();
        choose(DropShadowRow);
        // The drop shadow's blur X and Y are both 2 at binding, so the link is checked.
        EXPECT_TRUE(dialog->chkBlurLink->isChecked()); // 2 and 2
        if (!link)
            dialog->chkBlurLink->click();
        type(dialog->txtBlurX, QStringLiteral("3"));
        EXPECT_EQ(set.fltDropShadow()->BlurX(), 3.0f);
        // With the link on, a typed X is written to Y as well, both in the set and in the Y box;
        // with the link off, Y keeps its 2.
        EXPECT_EQ(set.fltDropShadow()->BlurY(), link ? 3.0f : 2.0f);
        EXPECT_EQ(dialog->txtBlurY->text(), link ? QStringLiteral("3") : QStringLiteral("2"));
        if (!link) {
            // Switching the link on makes Y follow X.
            dialog->chkBlurLink->click();
            EXPECT_EQ(set.fltDropShadow()->BlurY(), 3.0f);
            EXPECT_EQ(dialog->txtBlurY->text(), QStringLiteral("3"));
        }
        dialog->close();
    }
}

// Index 0 to 3 of txtMult, txtAdd and hscMult are red, green, blue and alpha: txtMult[1] writes
// MultG, txtAdd[2] writes AddB and txtMult[3] writes MultA, while MultR keeps its 100 and AddR its
// 0.
TEST_F(FilterEditTest, ColourTransformRowsWriteTheirOwnTerms) {
    open();
    toggle(ColorRow);
    type(dialog->txtMult[1], QStringLiteral("150"));
    type(dialog->txtAdd[2], QStringLiteral("-20"));
    type(dialog->txtMult[3], QStringLiteral("-50"));
    const auto f = set.fltEditColor();
    EXPECT_EQ(f->MultR(), 100);
    EXPECT_EQ(f->MultG(), 150);
    EXPECT_EQ(f->MultA(), -50);
    EXPECT_EQ(f->AddB(), -20);
    EXPECT_EQ(f->AddR(), 0);
    EXPECT_EQ(dialog->hscMult[1]->Value(), 150);
    EXPECT_EQ(dialog->hscMult[3]->Value(), -50);

    // 250 is beyond the bar: refused with the range message, the box and the bar keep 150.
    type(dialog->txtMult[1], QStringLiteral("250"));
    // A refused value raises exactly one message titled with the range error; the box returns to
    // its last accepted text and nothing is written.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("数値が異常です"));
    EXPECT_EQ(dialog->txtMult[1]->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog->hscMult[1]->Value(), 150);
    EXPECT_EQ(f->MultG(), 150);

    // The bar writes when its value is set.
    dialog->hscMult[0]->Value(-10);
    EXPECT_EQ(f->MultR(), -10);
    EXPECT_EQ(dialog->txtMult[0]->text(), QStringLiteral("-10"));
}

// A stored multiplier or opacity beyond its bar: the box shows it, the thumb stands at the
// nearer end, and nothing is written until the user sets that bar or box.
TEST_F(FilterEditTest, StoredValuesBeyondTheBarsAreKeptUntilSet) {
    // A multiplier of 300 and of -500 and an opacity of 180 lie past their bars, whose thumbs stop
    // at 200, -200 and 100. The box shows the stored number while the thumb stands at the nearer
    // end of its bar.
    set.fltEditColor()->MultR(300);
    set.fltEditColor()->MultB(-500);
    set.fltGlow()->GlowColorA(180);
    set.blGlow(true);
    open();
    EXPECT_EQ(dialog->txtMult[0]->text(), QStringLiteral("300"));
    EXPECT_EQ(dialog->hscMult[0]->Value(), 200);
    EXPECT_EQ(dialog->txtMult[2]->text(), QStringLiteral("-500"));
    EXPECT_EQ(dialog->hscMult[2]->Value(), -200);
    choose(GlowRow);
    EXPECT_EQ(dialog->txtToumei1->text(), QStringLiteral("180"));
    EXPECT_EQ(dialog->hscToumei1->Value(), 100);
    // Passing through the boxes without a change writes nothing.
    choose(ColorRow);
    // Moving focus into a box and out again without typing does not commit anything, so the stored
    // 300 survives.
    dialog->txtMult[0]->setFocus();
    dialog->txtAdd[0]->setFocus();
    EXPECT_EQ(set.fltEditColor()->MultR(), 300);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    // OK with nothing changed reports cancelled, and the opacity of 180 that lies past its bar is
    // still in the set.
    EXPECT_TRUE(dialog->blCancel());
    EXPECT_EQ(set.fltGlow()->GlowColorA(), 180);

    // The same set is bound again and still holds its stored values past the bars; setting the bar
    // to 199 or typing 100 into the opacity box are the only steps here that write.
    open();
    dialog->hscMult[0]->Value(199);
    EXPECT_EQ(set.fltEditColor()->MultR(), 199);
    choose(GlowRow);
    type(dialog->txtToumei1, QStringLiteral("100"));
    EXPECT_EQ(set.fltGlow()->GlowColorA(), 100);
    dialog->close();
}

// The default cells hold 1 only at cell 12, the centre of the 5 by 5 grid, so typing the centre
// makes the cell sum equal to that number. In these cases a zero sum gives divisor 1 and bias 128,
// a sum of -3 gives divisor -3 and bias 255, and a sum of 9 gives divisor 9 and bias 0.
TEST_F(FilterEditTest, AutomaticDivisorAndBiasFollowTheCells) {
    struct Case {
        QString centre;
        float divisor, bias;
    };
    const Case cases[] = {
        {QStringLiteral("0"), 1, 128},
        {QStringLiteral("-3"), -3, 255},
        {QStringLiteral("9"), 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre.toStdString());
        set = clsFilterData();
        open();
        choose(ConvolutionRow);
        EXPECT_TRUE(dialog->chkAutoConvolutionPrm->isChecked()); // 1 and 0 are automatic
        EXPECT_FALSE(dialog->txtConvolutionDivisor->isEnabled());
        type(dialog->txtConvolution[12], c.centre);
        const auto f = set.fltConvolution();
        // vb::CSng turns the typed text into the number the cell is expected to hold, and vb::CStr
        // below turns the expected divisor and bias into the text the boxes should show.
        EXPECT_EQ(f->MatrixTbl(12), vb::CSng(c.centre));
        EXPECT_EQ(f->Divisor(), c.divisor);
        EXPECT_EQ(f->Bias(), c.bias);
        EXPECT_EQ(dialog->txtConvolutionDivisor->text(), vb::CStr(c.divisor));
        EXPECT_EQ(dialog->txtConvolutionBias->text(), vb::CStr(c.bias));
        dialog->close();
    }
    // A stored divisor that is not the automatic one opens with 自動 off; another cell then
    // leaves divisor and bias alone.
    set = clsFilterData();
    // A stored divisor of 4, against the automatic 1 for the default cells, makes binding switch
    // 自動 off and enable the boxes; a later cell edit then keeps 4.
    set.fltConvolution()->Divisor(4);
    open();
    choose(ConvolutionRow);
    EXPECT_FALSE(dialog->chkAutoConvolutionPrm->isChecked());
    EXPECT_TRUE(dialog->txtConvolutionBias->isEnabled());
    type(dialog->txtConvolution[0], QStringLiteral("2"));
    EXPECT_EQ(set.fltConvolution()->Divisor(), 4.0f);
    dialog->close();
}

TEST_F(FilterEditTest, MatrixCellsGoToTheCellOfTheBoxTypedIn) {
    open();
    choose(ColorMatrixRow);
    type(dialog->txtColorMatrix[7], QStringLiteral("0.5"));
    type(dialog->txtColorMatrix[19], QStringLiteral("-255"));
    // Leaving a box for the next one commits it through the moved number box.
    dialog->txtColorMatrix[3]->setFocus();
    dialog->txtColorMatrix[3]->selectAll();
    QTest::keyClicks(dialog->txtColorMatrix[3], QStringLiteral("2"));
    dialog->txtColorMatrix[4]->setFocus();
    const auto f = set.fltColorMatrix();
    EXPECT_EQ(f->MatrixTbl(7), 0.5f);
    EXPECT_EQ(f->MatrixTbl(19), -255.0f);
    EXPECT_EQ(f->MatrixTbl(3), 2.0f);
    // Cells that were not typed keep the identity defaults, 1 at cell 0 and 0 at cell 4.
    EXPECT_EQ(f->MatrixTbl(0), 1.0f);
    EXPECT_EQ(f->MatrixTbl(4), 0.0f);
    dialog->close();
}

// Every field is checked against the list for each filter, so both a missing field and an extra
// one fail. Only the bevel shows the second colour, its opacity and the both-sides option. Blur
// shows only Blur and Passes, and its colour caption is not checked.
TEST_F(FilterEditTest, SharedPageShowsTheFieldsOfEachFilter) {
    using F = frmFilterEdit::Field;
    struct Case {
        int row;
        std::vector<F> shown;
        QString colourCaption;
    };
    const Case cases[] = {
        {BevelRow,
         {F::Color1, F::Toumei1, F::Color2, F::Toumei2, F::Blur, F::Angle, F::Distance, F::Strength,
          F::Passes, F::Side, F::BothSides, F::CompositeSource, F::Knockout},
         QStringLiteral("ﾊｲﾗｲﾄの色：")},
        {DropShadowRow,
         {F::Color1, F::Toumei1, F::Blur, F::Angle, F::Distance, F::Strength, F::Passes, F::Side,
          F::CompositeSource, F::Knockout},
         QStringLiteral("影の色：")},
        {GlowRow,
         {F::Color1, F::Toumei1, F::Blur, F::Strength, F::Passes, F::Side, F::CompositeSource,
          F::Knockout},
         QStringLiteral("ﾊｲﾗｲﾄの色：")},
        {BlurRow, {F::Blur, F::Passes}, QString()},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        choose(c.row);
        for (int f = 0; f < frmFilterEdit::FieldCount; ++f) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), F(f)) != c.shown.end();
            EXPECT_EQ(dialog->FieldShown(F(f)), expected) << "field " << f;
        }
        // Spot checks show that FieldShown agrees with whether the widgets themselves are hidden.
        EXPECT_EQ(dialog->txtAngle->isHidden(), !dialog->FieldShown(F::Angle));
        EXPECT_EQ(dialog->optBoth->isHidden(), !dialog->FieldShown(F::BothSides));
        EXPECT_EQ(dialog->lblColor2->isHidden(), !dialog->FieldShown(F::Color2));
        if (!c.colourCaption.isEmpty()) {
            EXPECT_EQ(dialog->lblColor1Caption->text(), c.colourCaption);
        }
    }
    dialog->close();
}

// A stored colour is shown with its lowest byte first: 0x3366CC appears as #CC6633. The bevel's
// blur X of 2 and Y of 3 differ, so the link opens unchecked, and its angle shows 45. The glow's
// stored colour is shown as #FFFF00.
TEST_F(FilterEditTest, SharedPageLoadsTheCurrentFiltersValues) {
    const auto bevel = set.fltBevel();
    bevel->blOnTop(true);
    bevel->HighlightColor(0x3366CC);
    bevel->ShadowColorA(40);
    bevel->BlurY(3);
    set.fltDropShadow()->blInner(true);
    open();
    choose(BevelRow);
    EXPECT_TRUE(dialog->optBoth->isChecked());
    EXPECT_EQ(dialog->lblColorCode1->text(), QStringLiteral("#CC6633"));
    EXPECT_EQ(dialog->txtToumei2->text(), QStringLiteral("40"));
    EXPECT_EQ(dialog->hscToumei2->Value(), 40);
    EXPECT_EQ(dialog->txtBlurX->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->txtBlurY->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog->chkBlurLink->isChecked());
    EXPECT_EQ(dialog->txtAngle->text(), QStringLiteral("45"));
    choose(DropShadowRow);
    EXPECT_TRUE(dialog->optInner->isChecked());
    EXPECT_EQ(dialog->lblColorCode1->text(), QStringLiteral("#000000"));
    EXPECT_TRUE(dialog->chkBlurLink->isChecked());
    choose(GlowRow);
    EXPECT_TRUE(dialog->optOuter->isChecked());
    EXPECT_EQ(dialog->lblColorCode1->text(), QStringLiteral("#FFFF00"));
    // Showing a filter writes nothing into the set.
    EXPECT_TRUE(bevel->blInner());
    EXPECT_TRUE(bevel->blOnTop());
    EXPECT_TRUE(set.fltDropShadow()->blInner());

    // Side options and flags of the current filter.
    choose(BevelRow);
    // Outer clears both blInner and blOnTop, and both-sides sets blOnTop with blInner cleared.
    // Knockout goes to the current filter only, so the glow's flag stays off.
    dialog->optOuter->click();
    EXPECT_FALSE(bevel->blInner());
    EXPECT_FALSE(bevel->blOnTop());
    dialog->optBoth->click();
    EXPECT_FALSE(bevel->blInner());
    EXPECT_TRUE(bevel->blOnTop());
    dialog->chkKnockout->click();
    EXPECT_TRUE(bevel->blKnockout());
    EXPECT_FALSE(set.fltGlow()->blKnockout());
    dialog->close();
}

// Answers the colour chooser that opens next with `code`, or cancels it.
void answerChooser(const QString& code, bool cancel) {
    // The zero-time timer runs inside the modal loop that the next swatch click opens, so the
    // active modal widget is then the chooser. A failed ASSERT inside the lambda leaves only the
    // lambda. The code is applied before OK or Cancel is pressed.
    QTimer::singleShot(0, [code, cancel] {
        auto* chooser = dynamic_cast<frmColorEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->txtCode->setText(code);
        ASSERT_TRUE(chooser->ApplyCode());
        QTest::mouseClick(cancel ? chooser->cmdCancel : chooser->cmdOK, Qt::LeftButton);
    });
}

// #112233 is stored as 0x332211, with the pairs in reverse. Choosing #FFFF00, which the glow
// already holds as 0x00FFFF, changes nothing and so does not redraw; Cancel keeps the old colour
// whatever code was typed.
TEST_F(FilterEditTest, SwatchesStoreAChosenColour) {
    struct Case {
        QString code;
        bool cancel;
        std::int32_t stored;
        int redraws;
    };
    const Case cases[] = {
        {QStringLiteral("#112233"), false, 0x332211, 1},
        {QStringLiteral("#FFFF00"), false, 0x00FFFF, 0}, // the glow's colour already
        {QStringLiteral("#112233"), true, 0x00FFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        set = clsFilterData();
        open();
        // The glow is switched on before the preview, so the toggle causes no redraw, and the
        // count is reset once more before the swatch click.
        toggle(GlowRow);
        preview();
        target.redraws = 0;
        answerChooser(c.code, c.cancel);
        // The click opens the chooser as a modal dialog and returns only after the queued answer
        // has closed it, so the checks that follow see the final colour.
        emit dialog->lblColor1->Click();
        EXPECT_EQ(set.fltGlow()->GlowColor(), c.stored);
        EXPECT_EQ(dialog->lblColorCode1->text(), set.fltGlow()->GlowColorText());
        EXPECT_EQ(target.redraws, c.redraws);
        dialog->close();
    }
}

// Each preset is 20 cells, four rows of five in order. Going from the last preset to the first
// means each trigger changes cells, whereas applying the default first would leave the default
// cells unchanged. The presets fill the cells without switching the colour matrix filter on.
TEST_F(FilterEditTest, ColourMatrixPresetsFillEveryCell) {
    const float expected[4][20] = {
        {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {0.299f, 0.587f, 0.114f, 0, 0, 0.299f, 0.587f, 0.114f, 0, 0,
         0.299f, 0.587f, 0.114f, 0, 0, 0,      0,      0,      1, 0},
        {0.28106f, 0.55178f, 0.10716f, 0, 0, 0.23322f, 0.45786f, 0.08892f, 0, 0,
         0.17043f, 0.33459f, 0.06498f, 0, 0, 0,        0,        0,        1, 0},
        {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0},
    };
    const QString captions[4] = {QStringLiteral("デフォルト"), QStringLiteral("モノクロ"),
                                 QStringLiteral("セピア"), QStringLiteral("反転")};
    open();
    choose(ColorMatrixRow);
    const auto actions = dialog->mnuColorMatrixPreset->actions();
    ASSERT_EQ(actions.size(), 4);
    // From the last to the first, so that each preset changes cells.
    for (int k = 3; k >= 0; --k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(actions[k]->text(), captions[k]);
        actions[k]->trigger();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(set.fltColorMatrix()->MatrixTbl(i), expected[k][i]) << "cell " << i;
            EXPECT_EQ(dialog->txtColorMatrix[std::size_t(i)]->text(), vb::CStr(expected[k][i]));
        }
    }
    // The last preset applied is the default, so cell 0 ends at 1.
    EXPECT_EQ(dialog->txtColorMatrix[0]->text(), QStringLiteral("1"));
    EXPECT_FALSE(set.blColorMatrix());
    dialog->close();
}

// In every preset the divisor and bias agree with the automatic rule. ぼかし2 sums to 9·4 + 3·4 + 1 =
// 49, シャープ to -8 + 10 = 2, and エンボス and エッジ to 0, which gives divisor 1 with bias 128. This is why
// 自動 stays on after any preset.
TEST_F(FilterEditTest, ConvolutionPresetsFillEveryCellWithTheirDivisorAndBias) {
    struct Preset {
        QString caption;
        float cells[25];
        float divisor, bias;
    };
    const Preset presets[8] = {
        {QStringLiteral("デフォルト"),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         0},
        {QStringLiteral("ぼかし"),
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
         9,
         0},
        {QStringLiteral("ぼかし2"),
         {9, 0, 3, 0, 9, 0, 0, 0, 0, 0, 3, 0, 1, 0, 3, 0, 0, 0, 0, 0, 9, 0, 3, 0, 9},
         49,
         0},
        {QStringLiteral("シャープ"),
         {0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 10, -1, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0},
         2,
         0},
        {QStringLiteral("エンボス"),
         {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0},
         1,
         128},
        {QStringLiteral("カラー付きエンボス"),
         {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0},
         1,
         0},
        {QStringLiteral("エッジ"),
         {0, 2, 0, 0, 1, 2, 0, -4, 0, 0, 0, -5, 5, 5, 0, 0, 0, -4, 0, 0, 0, 0, -2, 0, 0},
         1,
         128},
        {QStringLiteral("輪郭"),
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, -7, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
         1,
         0},
    };
    for (const bool autoBefore : {true, false}) {
        set = clsFilterData();
        open();
        choose(ConvolutionRow);
        const auto actions = dialog->mnuConvolutionPreset->actions();
        ASSERT_EQ(actions.size(), 8);
        for (int k = 7; k >= 0; --k) {
            SCOPED_TRACE(testing::Message() << "preset " << k << " 自動 before " << autoBefore);
            // The box is clicked only when its state differs, so each preset starts with 自動 as
            // autoBefore wants, even though the previous preset switched it back on.
            if (dialog->chkAutoConvolutionPrm->isChecked() != autoBefore)
                dialog->chkAutoConvolutionPrm->click();
            EXPECT_EQ(actions[k]->text(), presets[k].caption);
            actions[k]->trigger();
            const auto f = set.fltConvolution();
            for (int i = 0; i < 25; ++i) {
                EXPECT_EQ(f->MatrixTbl(i), presets[k].cells[i]) << "cell " << i;
                EXPECT_EQ(dialog->txtConvolution[std::size_t(i)]->text(),
                          vb::CStr(presets[k].cells[i]));
            }
            EXPECT_EQ(f->Divisor(), presets[k].divisor);
            EXPECT_EQ(f->Bias(), presets[k].bias);
            EXPECT_EQ(dialog->txtConvolutionDivisor->text(), vb::CStr(presets[k].divisor));
            EXPECT_EQ(dialog->txtConvolutionBias->text(), vb::CStr(presets[k].bias));
            // Whatever 自動 was before, a preset leaves it on with the divisor and bias boxes
            // disabled.
            EXPECT_TRUE(dialog->chkAutoConvolutionPrm->isChecked());
            EXPECT_FALSE(dialog->txtConvolutionDivisor->isEnabled());
            EXPECT_FALSE(dialog->txtConvolutionBias->isEnabled());
        }
        EXPECT_FALSE(set.blConvolution());
        dialog->close();
    }
}

// cancelled is what blCancel must report after closing, and restored means the set must match its
// state at open exactly, including the values from the file that lie past the setters' limits.
// typedBack types a strength of 3 and then 1 again, so OK sees no net change and reports
// cancelled.
TEST_F(FilterEditTest, OkCancelAndTheCloseBox) {
    enum class Way { OK, Cancel, CloseBox, Escape };
    struct Case {
        const char* name;
        std::function<void(FilterEditTest&)> edit;
        Way way;
        bool cancelled;
        bool restored;
    };
    const auto edits = [](FilterEditTest& t) {
        t.toggle(BlurRow);
        type(t.dialog->txtBlurX, QStringLiteral("12"));
        t.toggle(GlowRow);
        type(t.dialog->txtStrength, QStringLiteral("3"));
        t.choose(ColorMatrixRow);
        t.dialog->mnuColorMatrixPresetItem_Click(3);
        t.toggle(DropShadowRow);
        type(t.dialog->txtAngle, QStringLiteral("90"));
    };
    const auto typedBack = [](FilterEditTest& t) {
        t.choose(GlowRow);
        type(t.dialog->txtStrength, QStringLiteral("3"));
        type(t.dialog->txtStrength, QStringLiteral("1"));
    };
    const Case cases[] = {
        {"OK without a change", [](FilterEditTest&) {}, Way::OK, true, false},
        {"OK after edits", edits, Way::OK, false, false},
        {"Cancel after edits", edits, Way::Cancel, true, true},
        {"close box after edits", edits, Way::CloseBox, true, true},
        {"Esc does not close", edits, Way::Escape, false, false},
        {"OK after a pending edit",
         [](FilterEditTest& t) {
             t.choose(BlurRow);
             t.dialog->txtBlurY->setFocus();
             t.dialog->txtBlurY->selectAll();
             // The 6 is typed without Return; OK must commit it and report a change.
             QTest::keyClicks(t.dialog->txtBlurY, QStringLiteral("6"));
         },
         Way::OK, false, false},
        {"OK after an edit typed back", typedBack, Way::OK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set = clsFilterData();
        loadFileValues(set);
        // The snapshot is taken after the file values are loaded and before the dialog binds the
        // set.
        const auto atOpen = set.ExactCopy();
        // The blur object is held so that after closing it can be checked that the set still holds
        // this same object; Cancel writes the old values back into it.
        const auto blur = set.fltBlur();
        open();
        c.edit(*this);
        switch (c.way) {
        case Way::OK:
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            break;
        case Way::Cancel:
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            break;
        case Way::CloseBox:
            dialog->close();
            break;
        case Way::Escape:
            // Esc is sent both to the dialog and to the list that has the focus, and the dialog
            // must stay open. continue skips the checks for a closed dialog.
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QTest::keyClick(dialog->lstChkFilter, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            continue;
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->blCancel(), c.cancelled);
        EXPECT_EQ(set.fltBlur(), blur);
        if (c.restored) {
            EXPECT_FALSE(set.CkUpDate(*atOpen));
            EXPECT_EQ(blur->BlurX(), 40000.0f);
            EXPECT_EQ(set.fltDropShadow()->Angle(), 1.23456f);
        }
    }
}

// Making rows current loads their values into the boxes, and OK must still not clamp or round the
// values that came from the file.
TEST_F(FilterEditTest, OkWithoutAChangeKeepsFileValuesAndReportsNoChange) {
    loadFileValues(set);
    open();
    choose(BlurRow);
    choose(DropShadowRow);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog->blCancel());
    EXPECT_EQ(set.fltBlur()->BlurX(), 40000.0f);
    EXPECT_EQ(set.fltDropShadow()->Angle(), 1.23456f);
}

// The warning comes only below SWF 8, and only when a filter other than the colour transform is on
// after closing. Cancel restores the set first: a glow that was on at open is on again and warns,
// while a blur switched on in the dialog is off again and does not. Every message shown must be an
// OK-only exclamation with the application's title.
TEST_F(FilterEditTest, ClosingBelowSwf8WarnsAboutSwitchedOnFilters) {
    const QString warning6 =
        QStringLiteral("フィルタはSWF8以降の機能です。\nSWF6では使用できません。\n"
                       "SWFファイル生成時に参照されません。");
    struct Case {
        const char* name;
        std::int32_t version;
        std::function<void(clsFilterData&)> atOpen;
        std::function<void(FilterEditTest&)> edit;
        bool byCancel;
        QStringList texts;
    };
    const auto blurOn = [](FilterEditTest& t) { t.toggle(BlurRow); };
    const auto colourOn = [](FilterEditTest& t) { t.toggle(ColorRow); };
    const auto none = [](clsFilterData&) {};
    const Case cases[] = {
        {"blur at SWF 6", 6, none, blurOn, false, {warning6}},
        {"colour only at SWF 6", 6, none, colourOn, false, {}},
        {"blur at SWF 8", 8, none, blurOn, false, {}},
        {"cancel restores a glow at SWF 6",
         6,
         [](clsFilterData& s) { s.blGlow(true); },
         [](FilterEditTest& t) { t.toggle(GlowRow); },
         true,
         {warning6}},
        {"cancel switches a new blur off at SWF 6", 6, none, blurOn, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdlSWFTag::CurrentSWFVersion = c.version;
        // Messages are cleared for each case, because the prompt belongs to the fixture and would
        // otherwise collect those of earlier cases.
        prompt.messages.clear();
        set = clsFilterData();
        c.atOpen(set);
        open();
        c.edit(*this);
        QTest::mouseClick(c.byCancel ? dialog->cmdCancel : dialog->cmdOK, Qt::LeftButton);
        EXPECT_EQ(prompt.Texts(), c.texts);
        for (const auto& message : prompt.messages) {
            EXPECT_EQ(message.icon, prompt::Icon::Exclamation);
            EXPECT_EQ(message.buttons, prompt::Buttons::OKOnly);
            EXPECT_EQ(message.title, prompt::ApplicationTitle());
        }
    }
}

// Before a set is bound the fields have nothing to write into.
TEST_F(FilterEditTest, AnUnboundDialogWritesNothing) {
    // No set is bound. Typing into the colour transform boxes and setting a bar must neither
    // write, redraw nor raise a message, and closing reports cancelled.
    dialog = std::make_unique<frmFilterEdit>(target);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    type(dialog->txtMult[0], QStringLiteral("50"));
    type(dialog->txtAdd[0], QStringLiteral("5"));
    dialog->hscMult[1]->Value(10);
    dialog->close();
    EXPECT_TRUE(dialog->blCancel());
    EXPECT_EQ(target.redraws, 0);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FilterEditTest, RunSetsTheModalFlagAroundTheDialog) {
    // The timer fires inside Run's modal loop, where the dialog is the active modal widget and the
    // modal flag has already been set on. The check state is set on the item directly rather than
    // by a click.
    QTimer::singleShot(0, [this] {
        auto* shown = dynamic_cast<frmFilterEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(target.modal, std::vector<bool>{true});
        shown->lstChkFilter->setCurrentRow(BlurRow);
        shown->lstChkFilter->item(BlurRow)->setCheckState(Qt::Checked);
        QTest::mouseClick(shown->cmdOK, Qt::LeftButton);
    });
    // Run returns false here, where OK follows a switched-on blur, and the flag is set off again
    // after the dialog closes.
    EXPECT_FALSE(FilterEdit::Run(set, target, nullptr));
    EXPECT_TRUE(set.blBlur());
    EXPECT_EQ(target.modal, (std::vector<bool>{true, false}));
}

// Every filter's name shows whole in the list, "コンボリューション行列" included; the pages stand
// right of the list and inside the window.
TEST_F(FilterEditTest, ListShowsEveryNameWholeBesideThePages) {
    frmFilterEdit& d = open();
    // textfits::List gives the names that do not fit in the list, so an empty list means every
    // name is shown whole.
    EXPECT_EQ(textfits::List(d.lstChkFilter), QStringList());
    for (const PictureBox* p :
         {d.picFraEditColor, d.picFraColorMatrix, d.picFraConvolution, d.picFrame1}) {
        // Each page's left edge lies past the list's right edge, and textfits::Inside gives an
        // empty string when the widget lies within the window.
        EXPECT_GT(p->x(), d.lstChkFilter->geometry().right()) << p->objectName().toStdString();
        EXPECT_EQ(textfits::Inside(p, &d).toStdString(), "");
    }
    for (const QWidget* w : {static_cast<QWidget*>(d.cmdOK), static_cast<QWidget*>(d.cmdCancel)})
        EXPECT_EQ(textfits::Inside(w, &d).toStdString(), "");
}

} // namespace
