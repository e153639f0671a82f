/*
 * Tests the text property dialog bound to one symbol: each test builds a dialog on the fixture's
 * target, gives it the project's symbol list with colSymbol, binds a text with SymbolData, then
 * reads the controls, edits them, or leaves by OK, Cancel or the close box. state() encodes the
 * show, enable and check rules as one line so a table row states them whole, swatch() reads the
 * colour sample, and cells() serializes a whole symbol so a refused or cancelled dialog can be
 * shown to write nothing. Rules that depend on the SWF version read the global
 * mdlSWFTag::CurrentSWFVersion, so each case sets it before building its dialog. Messages go to
 * the fixture's scripted prompt, which cases clear before they count.
 */
#include "core/clsCSV.h"
#include "platform/playerwidget/MoviePlayerWidget.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MovieTags.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextFits.h"
#include "tests/ui/dialogs/TextDialogFixture.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <functional>

using namespace symboldialogs;
using namespace textdialog;

namespace {

// What the rules decide, as one line: "name" for a control shown and enabled, "-name" hidden,
// "~name" disabled, with "=1" / "=0" / "=?" for a check box's state.
QString state(const frmPropertyText& d) {
    // Flags are joined in the order they are added, which every expected string below follows.
    QStringList out;
    // The check state comes from the optional box, which here is always the same widget as w when
    // given.
    const auto flag = [&](const char* name, const QWidget* w, const QCheckBox* box = nullptr) {
        QString s = QString::fromLatin1(name);
        if (box)
            s += box->checkState() == Qt::Checked     ? "=1"
                 : box->checkState() == Qt::Unchecked ? "=0"
                                                      : "=?";
        // isHidden reads the widget's own hidden flag, so the rules can be checked before the
        // dialog is shown; a hidden control prints "-" even if it is also disabled.
        if (w->isHidden())
            s.prepend(u'-');
        else if (!w->isEnabled())
            s.prepend(u'~');
        out << s;
    };
    // Example: "~auto=1" is an auto size box shown, checked and disabled; "-multi=0" a hidden,
    // unchecked multi-line box.
    flag("dyn", d.chkDynamic, d.chkDynamic);
    flag("dynFrame", d.picFraDynamic);
    flag("defText", d.picFraDefText);
    flag("path", d.picFitShape);
    flag("export", d.picFraExport);
    flag("auto", d.chkAutoSize, d.chkAutoSize);
    flag("wrap", d.chkWordWrap, d.chkWordWrap);
    flag("w", d.txtWidth);
    flag("space", d.txtCharSpace);
    flag("sel", d.chkSelect, d.chkSelect);
    flag("multi", d.chkMultiLine, d.chkMultiLine);
    flag("thick", d.hscThickness);
    return out.join(u' ');
}

// Reads a pixel well inside the colour sample, alpha forced opaque for comparison with qRgb.
QRgb swatch(const frmPropertyText& d) {
    return d.picBackColor->Image().pixel(5, 5) | 0xFF000000u;
}

// The symbol's whole saved CSV text; comparing it before and after shows whether any field was
// written.
QString cells(const std::shared_ptr<clsSymbolData>& symbol) {
    clsCSV csv;
    symbol->Save(csv, QString());
    return csv.Text();
}

} // namespace

// A new dialog before binding: the dynamic and embedded-text frames hidden, auto size locked on.
TEST_F(TextDialogTest, LoadsWithTheStaticLayout) {
    // Built without binding any symbol.
    frmPropertyText d(target);
    // Static layout: auto size checked but locked, wrap and width locked, multi-line hidden, and
    // thickness locked until anti-aliasing is on.
    EXPECT_EQ(state(d), "dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 "
                        "-multi=0 ~thick");
    EXPECT_EQ(d.windowTitle(), "テキストのプロパティ");
    EXPECT_FALSE(d.blCancel());
    // The font list starts with six device fonts, "_sans" first and "_明朝" at index 5, followed by
    // every name in mdlMain::FontNameList.
    EXPECT_EQ(d.cboFontName->itemText(0), "_sans");
    EXPECT_EQ(d.cboFontName->itemText(5), "_明朝");
    EXPECT_EQ(d.cboFontName->count(), 6 + mdlMain::FontNameList.size());
    EXPECT_EQ(d.m_CmdPreview->Caption(), "更新");
    // The first tab's font frame is shown and the colour tab's frame is not.
    EXPECT_TRUE(d.picFraFontPrm->isVisibleTo(&d));
    EXPECT_FALSE(d.picFraFontColor->isVisibleTo(&d));
}

// Binding sets the controls in its order, and each value that changes a control runs that
// control's rule.
TEST_F(TextDialogTest, BindingRunsTheRulesInItsOrder) {
    // Each case picks a SWF version, sets the bound symbol's fields, and gives the state line and
    // the prompt texts expected right after binding.
    struct Case {
        const char* name;
        std::int32_t swfVersion;
        std::function<void(clsPropertyText&)> set;
        const char* state;
        QStringList messages;
    };
    // The warning raised when a dynamic text under SWF 4 keeps auto size on.
    const QString swf4Warning = QStringLiteral(
        "SWF4では、ダイナミックテキストの自動サイズは使用できません。\r\n正しく表示されません。");
    // Rows come in contrasting pairs: dynamic opens the dynamic and embedded-text frames and hides
    // the path frame, a device font locks dynamic, and a path hides the export frame only for a
    // static text.
    const std::vector<Case> cases = {
        {"static",
         8,
         [](clsPropertyText&) {},
         "dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 ~thick",
         {}},
        {"dynamic",
         8,
         [](clsPropertyText& p) { p.blDynamic(true); },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick",
         {}},
        {"device font locks dynamic",
         8,
         [](clsPropertyText& p) {
             // A device font plus dynamic: dynamic stays checked but locked, and the embedded-text
             // frame is hidden though the dynamic frame shows.
             p.FontName(QStringLiteral("_sans"));
             p.blDynamic(true);
         },
         "~dyn=1 dynFrame -defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick",
         {}},
        // The font checks the box first; the symbol's own flag then clears it, and the box stays
        // locked.
        {"device font of a static text",
         8,
         [](clsPropertyText& p) { p.FontName(QStringLiteral("_sans")); },
         "~dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 ~thick",
         {}},
        {"dynamic without auto size",
         8,
         [](clsPropertyText& p) {
             // Dynamic with a fixed box unlocks auto size, which reads 0, and opens the wrap box
             // and the width box while spacing stays locked.
             p.blDynamic(true);
             p.blAutoSize(false);
             p.blWordWrap(true);
         },
         "dyn=1 dynFrame defText -path export auto=0 wrap=1 w ~space sel=0 -multi=0 ~thick",
         {}},
        // Word wrap is set before auto size: turning auto size on later clears it again.
        // Auto size stays locked (only the dynamic rule unlocks it); its own rule opens the box.
        {"static text with a fixed box",
         8,
         [](clsPropertyText& p) {
             // Auto size stays off here, so wrap keeps its 1 and the width box opens, though auto
             // size itself is still locked.
             p.blAutoSize(false);
             p.blWordWrap(true);
         },
         "dyn=0 -dynFrame -defText path export ~auto=0 wrap=1 w space sel=0 -multi=0 ~thick",
         {}},
        {"input",
         8,
         [](clsPropertyText& p) {
             // Input checks and locks select and shows the multi-line box, here checked.
             p.blDynamic(true);
             p.blInput(true);
             p.blMultiLine(true);
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space ~sel=1 multi=1 ~thick",
         {}},
        {"anti-aliasing",
         8,
         [](clsPropertyText& p) { p.blFlashType(true); },
         "dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 thick",
         {}},
        {"static on a path",
         8,
         [this](clsPropertyText& p) { p.FitShapeSymbol(path); },
         "dyn=0 -dynFrame -defText path -export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 ~thick",
         {}},
        {"dynamic on a path",
         8,
         [this](clsPropertyText& p) {
             // Dynamic on a path hides the path frame but keeps export shown, unlike the static
             // row above, where export is hidden.
             p.FitShapeSymbol(path);
             p.blDynamic(true);
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick",
         {}},
        // SWF 4: checking dynamic clears auto size; setting it again warns and keeps it.
        {"SWF 4 dynamic auto size",
         4,
         [](clsPropertyText& p) { p.blDynamic(true); },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick",
         {swf4Warning}},
        {"SWF 4 dynamic fixed box",
         4,
         [](clsPropertyText& p) {
             // With auto size already off, SWF 4 raises no warning and wrap and width open as
             // under SWF 8.
             p.blDynamic(true);
             p.blAutoSize(false);
         },
         "dyn=1 dynFrame defText -path export auto=0 wrap=0 w ~space sel=0 -multi=0 ~thick",
         {}},
        {"SWF 5 dynamic auto size",
         5,
         [](clsPropertyText& p) { p.blDynamic(true); },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, because the binding rules read it.
        mdlSWFTag::CurrentSWFVersion = c.swfVersion;
        auto symbol = text(QStringLiteral("x"));
        c.set(P(symbol));
        // Cleared so only this binding's messages are compared.
        prompt.messages.clear();
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        // Binds the single symbol, running each control's rule as its value is set.
        d.SymbolData(symbol);
        EXPECT_EQ(state(d), c.state);
        EXPECT_EQ(prompt.Texts(), c.messages);
    }
}

// The values shown after binding one symbol.
TEST_F(TextDialogTest, BindingShowsTheValues) {
    // Each field is set away from the fixture's value, so each control is seen reading its own
    // symbol field.
    auto& p = P(A);
    p.InitialText(QStringLiteral("one\r\ntwo"));
    p.DefineText(QStringLiteral("0123"));
    // Size 0 is shown as the dialog's default size rather than as 0.
    p.FontSize(0);
    p.FontLeading(1.5f);
    p.FontCharSpace(-2);
    p.Alignment(2);
    p.FontColor(0x00FF8040); // red 0x40, green 0x80, blue 0xFF
    p.Thickness(-30);
    p.Sharpness(0);
    p.Width(120);
    p.height(40);
    p.VariableName(QStringLiteral("v"));
    p.FitShapeSymbol(path);
    // Equal X and Y scales check the scale link; unequal ones, as for B below, leave it unchecked.
    p.FitShapeScaleX(1.5f);
    p.FitShapeScaleY(1.5f);
    // blFitAngle false shows as the "not fit angle" box checked, the opposite sense.
    p.blFitAngle(false);
    // Base position 2 selects "下" in the list.
    p.eBasePos(2);
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    // The CRLF stored in the symbol shows as a single line break.
    EXPECT_EQ(d.txtInitText->toPlainText(), "one\ntwo");
    EXPECT_EQ(d.txtDefText->toPlainText(), "0123");
    EXPECT_EQ(d.cboFontName->currentText(), InstalledFont());
    EXPECT_EQ(d.txtSize->text(), QString::number(frmPropertyText::DefaultFontSize()));
    // The default's exact value, 16, is compared only on a 96 DPI screen.
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchY() == 96) {
        EXPECT_EQ(d.txtSize->text(), "16");
    }
    EXPECT_EQ(d.txtLeading->text(), "1.5");
    EXPECT_EQ(d.txtCharSpace->text(), "-2");
    // Alignment 2 selects the third list entry.
    EXPECT_EQ(d.cboAlignment->currentText(), "中央揃え");
    EXPECT_EQ(d.txtR->text(), "64");
    EXPECT_EQ(d.txtG->text(), "128");
    EXPECT_EQ(d.txtB->text(), "255");
    EXPECT_EQ(swatch(d), qRgb(0x40, 0x80, 0xFF));
    EXPECT_EQ(d.txtThickness->text(), "-30");
    EXPECT_EQ(d.txtSharpness->text(), "0");
    EXPECT_EQ(d.txtWidth->text(), "120");
    EXPECT_EQ(d.txtVariable->text(), "v");
    // The entry holds the shape index as item data; its text pads the index to four digits, then
    // gives the symbol type and the path's value.
    EXPECT_EQ(d.cboShapeID->currentData().toInt(), 2);
    EXPECT_EQ(d.cboShapeID->currentText(), "0002 |ﾍﾞｸﾀ  |" + path->Value());
    // Entry 0 is the no-path choice, followed here by two path entries.
    EXPECT_EQ(d.cboShapeID->itemText(0), "結合しない");
    EXPECT_EQ(d.cboShapeID->count(), 3);
    EXPECT_EQ(d.txtFitShapeScaleX->text(), "1.5");
    EXPECT_EQ(d.chkFitShapeScaleLink->checkState(), Qt::Checked);
    EXPECT_EQ(d.chkNotFitAngle->checkState(), Qt::Checked);
    EXPECT_EQ(d.choBasePos->currentText(), "下");
    // The ID box shows the symbol's ID.
    EXPECT_EQ(d.txtID->text(), "1");

    // A white text shows 255 in every colour box and a white swatch, though no bar moved.
    P(B).FontColor(0xFFFFFF);
    P(B).FitShapeScaleX(1.5f);
    P(B).FitShapeScaleY(2);
    frmPropertyText white(target);
    white.colSymbol(project.colSymbol);
    white.SymbolData(B);
    EXPECT_EQ(white.txtR->text() + white.txtG->text() + white.txtB->text(), "255255255");
    EXPECT_EQ(swatch(white), qRgb(255, 255, 255));
    EXPECT_EQ(white.chkFitShapeScaleLink->checkState(), Qt::Unchecked);
    // A text off any path selects the no-path entry 0.
    EXPECT_EQ(white.cboShapeID->currentIndex(), 0);

    // A shape index that matches no entry leaves the list without a selection.
    P(C).FitShapeSymbol(A);
    frmPropertyText none(target);
    none.colSymbol(project.colSymbol);
    none.SymbolData(C);
    EXPECT_EQ(none.cboShapeID->currentIndex(), -1);
}

// A font missing from the list is replaced by the default font after the routine's message.
TEST_F(TextDialogTest, AMissingFontIsReplacedWithAMessage) {
    P(A).FontName(QStringLiteral("No Such Font"));
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    // Exactly one message is raised while binding.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("「No Such Font」が見つかりません。"));
    // The list shows a replacement font instead of the missing name.
    EXPECT_NE(d.cboFontName->currentText(), "No Such Font");
    // Binding alone writes nothing back, so the symbol keeps the missing name.
    EXPECT_EQ(P(A).FontName(), "No Such Font");
}

// The rules as the user runs them.
TEST_F(TextDialogTest, UserEditsRunTheRules) {
    // Each case edits a freshly bound static text and gives the expected state line and the number
    // of messages.
    struct Case {
        const char* name;
        std::int32_t swfVersion;
        std::function<void(frmPropertyText&)> edit;
        const char* state;
        int messages;
    };
    // findText gives -1 for a name not in the list, which would leave the list with no selection.
    const auto pick = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
    };
    const std::vector<Case> cases = {
        {"device font chosen", 8,
         [&](frmPropertyText& d) { pick(d.cboFontName, QStringLiteral("_明朝")); },
         "~dyn=1 dynFrame -defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick", 0},
        {"installed font again: unlocked, still dynamic", 8,
         [&](frmPropertyText& d) {
             // A device font checks and locks dynamic; returning to an installed font unlocks it
             // but leaves it checked.
             pick(d.cboFontName, QStringLiteral("_明朝"));
             pick(d.cboFontName, InstalledFont());
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick", 0},
        {"input checked", 8,
         [](frmPropertyText& d) {
             // Input is reached only after dynamic is checked, which opens its frame.
             d.chkDynamic->click();
             d.chkInput->click();
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space ~sel=1 multi=0 ~thick", 0},
        {"input unchecked clears multi-line", 8,
         [](frmPropertyText& d) {
             // Unchecking input hides and clears the multi-line box; select is unlocked again but
             // keeps its check.
             d.chkDynamic->click();
             d.chkInput->click();
             d.chkMultiLine->click();
             d.chkInput->click();
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=1 -multi=0 ~thick", 0},
        {"SWF 4 dynamic clears auto size", 4, [](frmPropertyText& d) { d.chkDynamic->click(); },
         "dyn=1 dynFrame defText -path export auto=0 wrap=0 w ~space sel=0 -multi=0 ~thick", 0},
        {"SWF 4 auto size again warns and stays", 4,
         [](frmPropertyText& d) {
             // Under SWF 4 checking dynamic clears auto size; checking it again raises one warning
             // and leaves it checked and locked.
             d.chkDynamic->click();
             d.chkAutoSize->click();
         },
         "dyn=1 dynFrame defText -path export auto=1 ~wrap=0 ~w ~space sel=0 -multi=0 ~thick", 1},
        {"back to static", 8,
         [](frmPropertyText& d) {
             // Unchecking dynamic returns to the static layout, with auto size checked and locked
             // again.
             d.chkDynamic->click();
             d.chkAutoSize->click();
             d.chkDynamic->click();
         },
         "dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 ~thick", 0},
        {"anti-aliasing on", 8, [](frmPropertyText& d) { d.chkFlashType->click(); },
         "dyn=0 -dynFrame -defText path export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 thick", 0},
        {"path chosen", 8, [](frmPropertyText& d) { d.cboShapeID->setCurrentIndex(1); },
         "dyn=0 -dynFrame -defText path -export ~auto=1 ~wrap=0 ~w space sel=0 -multi=0 ~thick", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before building, since the dialog reads it while binding and while the user edits.
        mdlSWFTag::CurrentSWFVersion = c.swfVersion;
        prompt.messages.clear();
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        // Each case starts from a fresh static text.
        d.SymbolData(text(QStringLiteral("x")));
        c.edit(d);
        EXPECT_EQ(state(d), c.state);
        EXPECT_EQ(int(prompt.messages.size()), c.messages);
    }
}

// Number boxes, bars, the swatch, the scale link and the tabs.
TEST_F(TextDialogTest, BoxesBarsAndTabsFollowEachOther) {
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    // Shown so that isVisible reflects which tab's frame is on top.
    d.show();
    // Typing then Return commits the box, running its validation as a user would.
    const auto validate = [](QLineEdit* box, const QString& text) {
        TypeInto(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // Tab 1 swaps the font frame for the colour frame.
    d.TabStrip1->setCurrentIndex(1);
    EXPECT_FALSE(d.picFraFontPrm->isVisible());
    EXPECT_TRUE(d.picFraFontColor->isVisible());
    // A committed red value moves its bar and repaints the swatch; a moved bar in turn writes its
    // box, as blue shows.
    validate(d.txtR, QStringLiteral("200"));
    EXPECT_EQ(d.hscR->value(), 200);
    EXPECT_EQ(swatch(d), qRgb(200, 0, 0));
    d.hscB->setValue(17);
    EXPECT_EQ(d.txtB->text(), "17");
    EXPECT_EQ(swatch(d), qRgb(200, 0, 17));
    // The colour editor opens on the swatch's colour; its choice moves the three bars.
    QTimer::singleShot(0, &d, [] {
        auto* editor = dynamic_cast<frmColorEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditColor(), 0x1100C8u);
        // 0x332211 therefore gives red 0x11, green 0x22 and blue 0x33; the green box shows 34,
        // decimal for 0x22.
        editor->EditColor(0x332211);
        editor->cmdOK->click();
    });
    QTest::mouseClick(d.picBackColor, Qt::LeftButton);
    EXPECT_EQ(d.hscR->value(), 0x11);
    EXPECT_EQ(d.hscG->value(), 0x22);
    EXPECT_EQ(d.hscB->value(), 0x33);
    EXPECT_EQ(d.txtG->text(), "34");

    // Tab 2 shows the anti-aliasing frame.
    d.TabStrip1->setCurrentIndex(2);
    EXPECT_FALSE(d.picFraFontColor->isVisible());
    EXPECT_TRUE(d.picFraFlashType->isVisible());
    // Anti-aliasing on unlocks the thickness box and bar, and its label then draws black.
    d.chkFlashType->click();
    validate(d.txtThickness, QStringLiteral("-55"));
    EXPECT_EQ(d.hscThickness->value(), -55);
    d.hscSharpness->setValue(40);
    EXPECT_EQ(d.txtSharpness->text(), "40");
    EXPECT_EQ(d.lblThickness->palette().color(QPalette::WindowText), QColor(Qt::black));

    d.TabStrip1->setCurrentIndex(0);
    // Leading shows one decimal: 1.26 becomes 1.3, 3.0 drops to 3, -0.04 shows 0 without a sign,
    // and -2.25 rounds away from zero to -2.3.
    for (const auto& [typed, shown] : std::vector<std::pair<QString, QString>>{
             {"1.26", "1.3"}, {"3.0", "3"}, {"-0.04", "0"}, {"-2.25", "-2.3"}}) {
        validate(d.txtLeading, typed);
        EXPECT_EQ(d.txtLeading->text(), shown) << typed.toStdString();
    }

    // Linked scales: the height box follows the width box when it is left.
    ASSERT_EQ(d.chkFitShapeScaleLink->checkState(), Qt::Checked);
    // Linked, the Y box takes X's 3 once X is committed.
    validate(d.txtFitShapeScaleX, QStringLiteral("3"));
    EXPECT_EQ(d.txtFitShapeScaleY->text(), "3");
    // Unlinked, Y can hold 2 while X keeps 3; relinking copies X into Y again.
    d.chkFitShapeScaleLink->click();
    validate(d.txtFitShapeScaleY, QStringLiteral("2"));
    EXPECT_EQ(d.txtFitShapeScaleX->text(), "3");
    d.chkFitShapeScaleLink->click();
    EXPECT_EQ(d.txtFitShapeScaleY->text(), "3");
}

// What ApplyTextProperty writes for each control, hidden or disabled ones included.
TEST_F(TextDialogTest, ApplyWritesEveryControl) {
    // Each case edits one control of a fresh text, presses OK, and reads back only the field that
    // control writes.
    struct Case {
        const char* name;
        std::function<void(frmPropertyText&)> edit;
        std::function<QString(const clsPropertyText&)> read;
        QString expected;
    };
    // setText fills the box without the Return used above, so OK reads the raw text.
    const auto box = [](QLineEdit* b, const char* t) { b->setText(QString::fromUtf8(t)); };
    // In the colour row, green 9 prints as hex "900": green sits in the byte above red, blue in
    // the byte above that.
    const std::vector<Case> cases = {
        {"initial text", [](frmPropertyText& d) { d.txtInitText->setPlainText("a\nb"); },
         [](const clsPropertyText& p) { return p.InitialText(); }, "a\r\nb"},
        {"embedded text of a static text",
         [](frmPropertyText& d) { d.txtDefText->setPlainText("xyz"); },
         [](const clsPropertyText& p) { return p.DefineText(); }, "xyz"},
        {"font", [](frmPropertyText& d) { d.cboFontName->setCurrentIndex(2); },
         [](const clsPropertyText& p) { return p.FontName(); }, "_typewriter"},
        {"colour", [](frmPropertyText& d) { d.hscG->setValue(9); },
         [](const clsPropertyText& p) { return QString::number(p.FontColor(), 16); }, "900"},
        {"size", [&](frmPropertyText& d) { box(d.txtSize, "33"); },
         [](const clsPropertyText& p) { return QString::number(p.FontSize()); }, "33"},
        {"leading", [&](frmPropertyText& d) { box(d.txtLeading, "-1.5"); },
         [](const clsPropertyText& p) { return QString::number(p.FontLeading()); }, "-1.5"},
        {"spacing while disabled",
         [&](frmPropertyText& d) {
             // Dynamic disables the spacing box, yet OK still writes the 2.5 typed into it.
             d.chkDynamic->click();
             box(d.txtCharSpace, "2.5");
         },
         [](const clsPropertyText& p) { return QString::number(p.FontCharSpace()); }, "2.5"},
        {"bold, italic",
         [](frmPropertyText& d) {
             d.chkFontBold->click();
             d.chkFontItalic->click();
         },
         [](const clsPropertyText& p) {
             return QString("%1%2").arg(p.FontBold()).arg(p.FontItalic());
         },
         "11"},
        {"alignment", [](frmPropertyText& d) { d.cboAlignment->setCurrentIndex(1); },
         [](const clsPropertyText& p) { return QString::number(p.Alignment()); }, "1"},
        {"hidden field options of a static text",
         [&](frmPropertyText& d) {
             // These options sit in the dynamic frame, hidden for a static text; OK writes all of
             // them and dynamic stays 0.
             d.txtVariable->setText("v");
             for (QCheckBox* c : {d.chkBorder, d.chkPassWord, d.chkHtml})
                 c->setCheckState(Qt::Checked);
         },
         [](const clsPropertyText& p) {
             return QString("%1 %2%3%4%5")
                 .arg(p.VariableName())
                 .arg(p.blBorder())
                 .arg(p.blPassword())
                 .arg(p.blHtml())
                 .arg(p.blDynamic());
         },
         "v 1110"},
        {"input locks select",
         [](frmPropertyText& d) {
             // Input checks select, so all three read 1.
             d.chkDynamic->click();
             d.chkInput->click();
         },
         [](const clsPropertyText& p) {
             return QString("%1%2%3").arg(p.blDynamic()).arg(p.blInput()).arg(p.blSelect());
         },
         "111"},
        {"disabled anti-alias bars", [](frmPropertyText& d) { d.hscThickness->setValue(-7); },
         [](const clsPropertyText& p) {
             // The thickness bar is written though anti-aliasing is off, while sharpness keeps the
             // fixture's 1.
             return QString("%1 %2 %3").arg(p.blFlashType()).arg(p.Thickness()).arg(p.Sharpness());
         },
         "0 -7 1"},
        {"box size without auto size",
         [&](frmPropertyText& d) {
             // A static text locks auto size, so the case enables it before unchecking it; the
             // emptied height is written as 0.
             d.chkAutoSize->setEnabled(true);
             d.chkAutoSize->click();
             box(d.txtWidth, "150");
             box(d.txtHeight, "");
         },
         [](const clsPropertyText& p) {
             return QString("%1 %2x%3").arg(p.blAutoSize()).arg(p.Width()).arg(p.height());
         },
         "0 150x0"},
        {"auto size keeps the box of an installed font",
         [&](frmPropertyText& d) { box(d.txtWidth, "150"); },
         [](const clsPropertyText& p) { return QString("%1x%2").arg(p.Width()).arg(p.height()); },
         "77x33"},
        {"auto size empties the box of a device font",
         [](frmPropertyText& d) { d.cboFontName->setCurrentIndex(0); },
         [](const clsPropertyText& p) { return QString("%1x%2").arg(p.Width()).arg(p.height()); },
         "0x0"},
        {"path options, hidden by a dynamic field",
         [&](frmPropertyText& d) {
             // List entry 1 writes shape index 2. The dynamic click at the end hides the path
             // frame, yet every path option is written; checking the angle box writes blFitAngle
             // 0.
             d.cboShapeID->setCurrentIndex(1);
             d.chkFitShapeScaleLink->click();
             box(d.txtFitShapeScaleX, "2");
             box(d.txtFitShapeScaleY, "0.5");
             d.chkNotFitAngle->click();
             d.chkFitEven->click();
             d.chkFitOpposite->click();
             d.choBasePos->setCurrentIndex(1);
             d.chkDynamic->click();
         },
         [](const clsPropertyText& p) {
             return QString("%1 %2 %3 %4%5%6 %7")
                 .arg(p.FitShapeIndex())
                 .arg(p.FitShapeScaleX())
                 .arg(p.FitShapeScaleY())
                 .arg(p.blFitAngle())
                 .arg(p.blFitEven())
                 .arg(p.blFitOpposite())
                 .arg(p.eBasePos());
         },
         "2 2 0.5 011 1"},
        {"a size box emptied takes its restore text",
         [&](frmPropertyText& d) { box(d.txtSize, ""); },
         [](const clsPropertyText& p) { return QString::number(p.FontSize()); }, "20"},
    };
    // The last row empties the size box and OK writes 20, the size the text held at binding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = text(QStringLiteral("x"));
        // A 77x33 box and sharpness 1 give rows a value to keep: with auto size on, an installed
        // font keeps 77x33 despite the typed 150, while a device font writes 0x0.
        P(symbol).Width(77);
        P(symbol).height(33);
        P(symbol).Sharpness(1);
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.SymbolData(symbol);
        c.edit(d);
        // OK is pressed outside a modal loop; blCancel false confirms it was accepted.
        d.cmdOK->click();
        EXPECT_FALSE(d.blCancel());
        EXPECT_EQ(c.read(P(symbol)), c.expected);
    }
}

// OK's two refusals and the appended "*", through the scripted prompt.
TEST_F(TextDialogTest, OKRefusesAndAppendsTheAsterisk) {
    // stays means OK was refused and the dialog is still showing; defText is the box's text
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(frmPropertyText&)> edit;
        QStringList messages;
        bool stays;
        QString defText;
    };
    const QString noText = QStringLiteral("テキストが入力されていません。");
    const QString star =
        QStringLiteral("パスワード表示時は、'*'を埋め込む必要があります。\r\n'*'を埋め込みます。");
    const QString noName = QStringLiteral("シンボル書き出し用の識別子を設定して下さい。");
    const std::vector<Case> cases = {
        {"static without text",
         [](frmPropertyText& d) { d.txtInitText->clear(); },
         {noText},
         true,
         "ab"},
        {"dynamic without text",
         [](frmPropertyText& d) {
             // A dynamic text may be left without initial text.
             d.txtInitText->clear();
             d.chkDynamic->click();
         },
         {},
         false,
         "ab"},
        {"password without asterisk",
         [](frmPropertyText& d) {
             // A password field without asterisk: after the message the box gets "ab*" and OK goes
             // on.
             d.chkDynamic->click();
             d.chkPassWord->click();
         },
         {star},
         false,
         "ab*"},
        {"password with an asterisk inside",
         [](frmPropertyText& d) {
             // An asterisk anywhere in the embedded text is enough.
             d.chkDynamic->click();
             d.chkPassWord->click();
             d.txtDefText->setPlainText("a*b");
         },
         {},
         false,
         "a*b"},
        {"export without identifier keeps the asterisk",
         [](frmPropertyText& d) {
             // The asterisk is appended first, then the missing identifier refuses OK, so the box
             // keeps "ab*" while the symbol stays unchanged.
             d.chkDynamic->click();
             d.chkPassWord->click();
             d.chkExport->click();
         },
         {star, noName},
         true,
         "ab*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = text(QStringLiteral("x"));
        // Every case starts with embedded text "ab".
        P(symbol).DefineText(QStringLiteral("ab"));
        // Snapshot for showing that a refused OK writes nothing.
        const QString before = cells(symbol);
        prompt.messages.clear();
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.SymbolData(symbol);
        RunModal(d, [&] {
            c.edit(d);
            d.cmdOK->click();
            // Read inside the modal loop right after OK: a refused dialog is still visible.
            EXPECT_EQ(d.isVisible(), c.stays);
            // A refusal for the identifier moves focus to the identifier box.
            if (c.stays && c.messages.last() == noName) {
                EXPECT_EQ(d.focusWidget(), d.txtObjectName);
            }
        });
        EXPECT_EQ(prompt.Texts(), c.messages);
        // Checked in every case, so the appended asterisk shows even when OK is refused.
        EXPECT_EQ(d.txtDefText->toPlainText(), c.defText);
        if (c.stays) {
            EXPECT_EQ(cells(symbol), before);
        } else {
            EXPECT_EQ(P(symbol).DefineText(), c.defText);
        }
        // Every message uses the exclamation icon; the two checks below add their titles.
        for (const auto& m : prompt.messages)
            EXPECT_EQ(m.icon, prompt::Icon::Exclamation);
        if (!c.messages.isEmpty() && c.messages[0] == noText) {
            EXPECT_EQ(prompt.messages[0].title, "テキスト未入力");
        }
        if (!c.messages.isEmpty() && c.messages[0] == star) {
            EXPECT_EQ(prompt.messages[0].title, "'*'埋め込み");
        }
    }
}

// OK writes ID, identifier and export flags; Cancel and the close box write nothing.
TEST_F(TextDialogTest, OKWritesTheSymbolAndCancelNothing) {
    for (Leave how : {Leave::OK, Leave::Cancel, Leave::CloseBox}) {
        // The way of leaving is traced as its number.
        SCOPED_TRACE(int(how));
        auto symbol = text(QStringLiteral("x"));
        const QString before = cells(symbol);
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.SymbolData(symbol);
        RunModal(d, [&] {
            d.txtInitText->setPlainText(QStringLiteral("new"));
            d.txtID->setText(QStringLiteral("77"));
            d.txtObjectName->setText(QStringLiteral("name"));
            d.chkExport->click();
            d.chkFontBold->click();
            // List entry 2 writes shape index 4.
            d.cboShapeID->setCurrentIndex(2);
            d.hscR->setValue(5);
            LeaveBy(d, how, d.cmdOK, d.cmdCancel);
        });
        if (how == Leave::OK) {
            EXPECT_FALSE(d.blCancel());
            EXPECT_EQ(symbol->ID(), 77);
            EXPECT_EQ(symbol->ObjectName(), "name");
            EXPECT_TRUE(symbol->blExport());
            EXPECT_EQ(P(symbol).InitialText(), "new");
            EXPECT_EQ(P(symbol).FitShapeIndex(), 4);
        } else {
            EXPECT_TRUE(d.blCancel());
            // After Cancel or the close box the whole saved symbol matches its snapshot.
            EXPECT_EQ(cells(symbol), before);
        }
    }
}

// The preview movie: the preview's own font first, then the path shape, then the text; the
// rendering settings follow a static or dynamic text from SWF 8 on.
TEST_F(TextDialogTest, PreviewMovieHoldsTheFontShapeAndText) {
    // A version, whether A is dynamic, and whether it sits on the path.
    struct Case {
        const char* name;
        std::int32_t version;
        bool dynamic, onPath;
    };
    const std::vector<Case> cases = {
        {"static 7", 7, false, false},
        {"static 8", 8, false, false},
        {"dynamic 7", 7, true, false},
        {"dynamic 8", 8, true, false},
        {"path 7", 7, false, true},
        {"path 8", 8, false, true},
        {"dynamic with a hidden path", 8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before binding, which writes the preview movie.
        mdlSWFTag::CurrentSWFVersion = c.version;
        P(A).blDynamic(c.dynamic);
        // nullptr takes A off any path from an earlier case, since A is reused across cases.
        P(A).FitShapeSymbol(c.onPath ? path : nullptr);
        P(A).FitShapeScaleX(2);
        P(A).FitShapeScaleY(0.5f);
        // Set before building so the player takes it up.
        target.background = 0x123456;
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.SymbolData(A);
        // Reads the movie written while binding.
        const movietags::Movie movie = movietags::Read(d.PreviewPath());
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movie.version, c.version);
        EXPECT_EQ(movie.frameCount, 1);
        EXPECT_EQ(movie.rate, 24);
        // Movie sizes are in twips, 20 to a pixel, so the movie matches the player widget.
        EXPECT_EQ(movie.width, d.ShockwaveFlash1->width() * 20);
        EXPECT_EQ(movie.height, d.ShockwaveFlash1->height() * 20);
        // Code and ID of each defining tag, in file order.
        std::vector<std::pair<int, int>> defined; // code, ID
        int settings = 0, texts = 0;
        for (const auto& tag : movie.tags) {
            if (const auto id = movietags::DefinedID(tag))
                defined.emplace_back(tag.code, *id);
            // settings counts tags of code 74 and texts those of code 33, compared below.
            settings += tag.code == 74 ? 1 : 0;
            texts += tag.code == 33 ? 1 : 0;
        }
        ASSERT_GE(defined.size(), 2u);
        // The first definition, the preview's font, takes ID 1.
        EXPECT_TRUE(defined[0].first == 48 || defined[0].first == 75);
        EXPECT_EQ(defined[0].second, 1);
        const auto places = movietags::Places(movie);
        // A dynamic text hides its path, so it previews like one with none: two definitions, the
        // text as ID 2 placed once at depth 257 without matrix or colour transform, and one
        // settings tag only from SWF 8.
        if (c.dynamic || !c.onPath) {
            EXPECT_EQ(defined.size(), 2u);
            EXPECT_EQ(defined[1], std::make_pair(c.dynamic ? 37 : 33, 2));
            EXPECT_EQ(settings, c.version >= 8 ? 1 : 0);
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(places[0].depth, 257);
            EXPECT_EQ(places[0].id, 2);
            EXPECT_FALSE(places[0].hasMatrix);
            EXPECT_FALSE(places[0].hasColor);
        } else {
            // The shape takes the version its outline needs.
            EXPECT_TRUE(defined[1].first == 22 || defined[1].first == 32 || defined[1].first == 83);
            EXPECT_EQ(defined[1].second, 2);
            EXPECT_EQ(defined.back().first, 39);
            // The letters' own texts carry their settings from SWF 8; the dialog adds none.
            EXPECT_EQ(settings, c.version >= 8 ? texts : 0);
            // The shape sits at depth 256 below the text, scaled 2 by 0.5 as the symbol's path
            // scales, with colour multiplier 64; the last definition is placed at 257.
            ASSERT_EQ(places.size(), 2u);
            EXPECT_EQ(places[0].depth, 256);
            EXPECT_EQ(places[0].id, 2);
            EXPECT_EQ(places[0].scaleX, 2);
            EXPECT_EQ(places[0].scaleY, 0.5);
            EXPECT_EQ(places[0].multA, 64);
            EXPECT_EQ(places[1].depth, 257);
            EXPECT_EQ(places[1].id, defined.back().second);
            EXPECT_FALSE(places[1].hasMatrix);
        }
        // The player loads the preview file with the target's background, quality 1 and no
        // fitting.
        EXPECT_EQ(d.ShockwaveFlash1->Player().Movie(), d.PreviewPath());
        EXPECT_EQ(d.ShockwaveFlash1->Player().BackgroundColor(), 0x123456);
        EXPECT_EQ(d.ShockwaveFlash1->Player().Quality(), 1);
        EXPECT_FALSE(d.ShockwaveFlash1->Fitted());
    }
}

// Edits are not previewed until "更新"; a preview that cannot be written shows nothing.
TEST_F(TextDialogTest, OnlyTheUpdateButtonRebuildsThePreview) {
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    d.show();
    // Bytes of the preview written at binding.
    const QByteArray first = ReadFileBytes(d.PreviewPath());
    const QImage before = d.ShockwaveFlash1->grab().toImage();
    ASSERT_FALSE(first.isEmpty());
    // Edits alone rewrite neither the file nor the player's image.
    d.txtInitText->setPlainText(QStringLiteral("WWWW"));
    d.hscR->setValue(255);
    EXPECT_EQ(ReadFileBytes(d.PreviewPath()), first);
    EXPECT_EQ(d.ShockwaveFlash1->grab().toImage(), before);
    // The update click rebuilds both.
    QTest::mouseClick(d.picCmdPreview, Qt::LeftButton);
    EXPECT_NE(ReadFileBytes(d.PreviewPath()), first);
    EXPECT_NE(d.ShockwaveFlash1->grab().toImage(), before);
    EXPECT_EQ(P(A).InitialText(), "Ab") << "the preview works on a copy";

    // The folder is gone: the old movie is not shown as the new one.
    target.folder = dir.file(QStringLiteral("missing/deeper"));
    QTest::mouseClick(d.picCmdPreview, Qt::LeftButton);
    EXPECT_EQ(d.ShockwaveFlash1->Player().TotalFrames(), 0);
    const QImage empty = d.ShockwaveFlash1->grab().toImage();
    for (const QPoint p : {QPoint(10, 10), QPoint(40, 20), QPoint(100, 30)})
        EXPECT_EQ(empty.pixel(p), empty.pixel(0, 0));
    EXPECT_TRUE(prompt.messages.empty());
}

// The "更新" button shows at the preview's lower right corner at any size of the window; a click
// there, as the user clicks, shows the edited text, size and bold exactly as a symbol bound with
// them is previewed.
TEST_F(TextDialogTest, UpdateButtonShowsAndPreviewsTheEdits) {
    P(B).InitialText(QStringLiteral("WWWW"));
    P(B).FontSize(40);
    P(B).FontBold(true);
    // Reference: B bound with the values the edits will enter, shown, grabbed, then closed.
    frmPropertyText edited(target);
    edited.colSymbol(project.colSymbol);
    edited.SymbolData(B);
    edited.show();
    const QImage expected = edited.ShockwaveFlash1->grab().toImage();
    edited.close();

    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The default size, a larger and a narrower one.
    for (const QSize size : {QSize(760, 575), QSize(1000, 800), QSize(500, 600)}) {
        d.resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(size.width());
        // Whole inside its frame, above the player, and what a click there reaches.
        EXPECT_TRUE(d.picFraPrev->rect().contains(d.picCmdPreview->geometry()));
        // childAt finds the button at its own centre, so nothing covers it there.
        const QPoint centre = d.picCmdPreview->mapTo(&d, d.picCmdPreview->rect().center());
        EXPECT_EQ(d.childAt(centre), d.picCmdPreview);
        EXPECT_TRUE(d.picFraInitText->rect().contains(d.txtInitText->geometry()));
    }
    // Back at the size both opened at.
    d.resize(edited.size());
    QApplication::processEvents();
    ASSERT_EQ(d.ShockwaveFlash1->size(), edited.ShockwaveFlash1->size());
    const QImage before = d.ShockwaveFlash1->grab().toImage();
    // Precondition: A's preview differs from the reference before the edits.
    ASSERT_NE(before, expected);

    d.txtInitText->setPlainText(QStringLiteral("WWWW"));
    d.txtSize->setText(QStringLiteral("40"));
    d.chkFontBold->click();
    EXPECT_EQ(d.ShockwaveFlash1->grab().toImage(), before) << "nothing previews before the click";
    const QPoint centre = d.picCmdPreview->mapTo(&d, d.picCmdPreview->rect().center());
    // Whatever widget the user would hit at that point takes the click, at its local position.
    QWidget* hit = d.childAt(centre);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&d, centre));
    EXPECT_EQ(d.ShockwaveFlash1->grab().toImage(), expected);
}

// Every caption shows whole, the dynamic check box on the path frame's top line included, for a
// static text and for a dynamic field.
TEST_F(TextDialogTest, EveryCaptionShowsWhole) {
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // CutTexts lists captions drawn cut short; empty means every caption is whole.
    EXPECT_EQ(CutTexts(&d), QStringList());
    // The number boxes hold their widest values whole.
    const std::pair<QLineEdit*, const char*> values[] = {
        {d.txtFitShapeScaleX, "1.5083"}, {d.txtFitShapeScaleY, "1.5083"}, {d.txtSize, "32767"},
        {d.txtLeading, "-99.9"},         {d.txtCharSpace, "-99.9"},       {d.txtID, "9999"}};
    for (const auto& [box, value] : values)
        EXPECT_EQ(textfits::LineEdit(box, QString::fromLatin1(value)).toStdString(), "");
    // The dynamic layout shows other frames, so it is checked too.
    d.chkDynamic->click();
    EXPECT_EQ(CutTexts(&d), QStringList());
}

// A path symbol of a 200-character file name: the path list's drop-down stays on the screen,
// the name shortened.
TEST_F(TextDialogTest, PathListDropDownStaysOnTheScreen) {
    // 196 characters plus ".svg" make the 200-character file name after the ".\\" prefix.
    path->FilePathName(QStringLiteral(".\\") + QString(196, u'長') + QStringLiteral(".svg"));
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.SymbolData(A);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Precondition: the entry's text is wider than the screen.
    ASSERT_GT(d.cboShapeID->fontMetrics().horizontalAdvance(d.cboShapeID->itemText(1)),
              d.screen()->availableGeometry().width());
    // DropDown returns empty when the list fits on the screen.
    EXPECT_EQ(textfits::DropDown(d.cboShapeID).toStdString(), "");
    // The list's entries are shortened in the middle.
    EXPECT_EQ(d.cboShapeID->view()->textElideMode(), Qt::ElideMiddle);
}

// Resizing moves the preview and the initial text; the floors are minimum sizes.
TEST_F(TextDialogTest, LayoutFollowsTheWindow) {
    frmPropertyText d(target);
    d.show();
    // At 900 wide the preview frame ends 3 pixels short of the window's right edge.
    d.resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(d.picFraPrev->width(), 900 - d.picFraPrev->x() - 3);
    // The initial-text frame takes the preview frame's size, and its text box the player's size.
    EXPECT_EQ(d.picFraInitText->width(), d.picFraPrev->width());
    EXPECT_EQ(d.picFraInitText->height(), d.picFraPrev->height());
    // The update button's bottom-right corner matches the player's.
    EXPECT_EQ(d.picCmdPreview->geometry().bottomRight(),
              d.ShockwaveFlash1->geometry().bottomRight());
    EXPECT_EQ(d.txtInitText->size(), d.ShockwaveFlash1->size());
    // A tiny request is held by minimum sizes: at least 5 pixels below the ID box, and wide enough
    // for the update button past the preview frame's left edge.
    d.resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(d.height(), d.txtID->geometry().bottom() + 5);
    EXPECT_GE(d.width(), d.picFraPrev->x() + d.picCmdPreview->width());
}
