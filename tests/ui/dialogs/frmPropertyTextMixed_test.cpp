// The text dialog bound to several text symbols.
#include "platform/playerwidget/MoviePlayerWidget.h"
#include "tests/ui/dialogs/TextDialogFixture.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

using namespace symboldialogs;
using namespace textdialog;

namespace {

// Reduces a check box to one character: '1' checked, '0' unchecked, and '?' for the partial state,
// which the rows below read as a grayed value the bound texts disagree on.
char check(const QCheckBox* box) {
    return box->checkState() == Qt::Checked ? '1' : box->checkState() == Qt::Unchecked ? '0' : '?';
}

// What the dialog shows of the fields 14 texts may differ in, one "name:value" each.
QString shown(const frmPropertyText& d) {
    // Reads the same fields, in the same order and format, that fields() reads from a symbol, so a
    // row compares whole. Blanks in the font name become "~" so the row still splits on single
    // spaces, and "aa:" joins the anti-alias box's character to the thickness box, e.g. "aa:?0"
    // for a grayed box over thickness 0.
    return QStringList{
        "text:" + d.txtInitText->toPlainText(),
        "rgb:" + d.txtR->text() + "," + d.txtG->text() + "," + d.txtB->text(),
        "font:" + QString(d.cboFontName->currentText()).replace(u' ', u'~'),
        "size:" + d.txtSize->text(),
        "bold:" + QString(check(d.chkFontBold)),
        "align:" + QString::number(d.cboAlignment->currentIndex()),
        "dyn:" + QString(check(d.chkDynamic)),
        "auto:" + QString(check(d.chkAutoSize)),
        "box:" + d.txtWidth->text() + "x" + d.txtHeight->text(),
        "var:" + d.txtVariable->text(),
        "aa:" + QString(check(d.chkFlashType)) + d.txtThickness->text(),
    }
        .join(u' ');
}

// Symbol-side counterpart of shown(): booleans print as 0 or 1, so "aa:10" is anti-aliasing on
// with thickness 0. The extra "def:" field carries the embedded text, which shown() leaves out.
QString fields(const clsPropertyText& p) {
    return QStringList{
        "text:" + p.InitialText(),
        "rgb:" + QString("%1,%2,%3")
                     .arg(p.FontColorRed())
                     .arg(p.FontColorGreen())
                     .arg(p.FontColorBlue()),
        "font:" + QString(p.FontName()).replace(u' ', u'~'),
        "size:" + QString::number(p.FontSize()),
        "bold:" + QString::number(p.FontBold()),
        "align:" + QString::number(p.Alignment()),
        "dyn:" + QString::number(p.blDynamic()),
        "auto:" + QString::number(p.blAutoSize()),
        "box:" + QString("%1x%2").arg(p.Width()).arg(p.height()),
        "var:" + p.VariableName(),
        "aa:" + QString::number(p.blFlashType()) + QString::number(p.Thickness()),
        "def:" + p.DefineText(),
    }
        .join(u' ');
}

} // namespace

// Pairs and triples of texts: what shows empty or grayed, and exactly what OK writes.
TEST_F(TextDialogTest, SeveralTextsShowWhatTheyShareAndWriteWhatIsSet) {
    using Set = std::function<void(clsPropertyText&)>;
    // One table row: a setter per bound symbol in binding order, the shown() string right after
    // binding, the edit made while the dialog is modal, and each symbol's fields() after OK,
    // indexed from 0 for the collection's item 1.
    struct Case {
        const char* name;
        std::vector<Set> texts; // one per bound symbol
        QString shownBefore;
        std::function<void(frmPropertyText&)> edit;
        std::vector<QString> after; // fields of each symbol after OK
    };
    // Font names as the rows show them: blanks as "~".
    const QString F = QString(InstalledFont()).replace(u' ', u'~');
    // A setter that leaves the fixture text as the fixture builds it.
    const Set plain = [](clsPropertyText&) {};
    // Returns a setter that stores the given UTF-8 literal as the initial text; it captures only
    // the pointer, which stays valid because every argument here is a literal.
    const auto initial = [](const char* t) {
        return [t](clsPropertyText& p) { p.InitialText(QString::fromUtf8(t)); };
    };
    // Everything fields() prints between "text:" and "def:" for an untouched fixture text: black,
    // the installed font, size 20, auto size on, an empty box and no anti-aliasing.
    const QString base =
        "rgb:0,0,0 font:" + F + " size:20 bold:0 align:0 dyn:0 auto:1 box:0x0 var: aa:00";
    // Example: row("Ab", "size:12") gives "text:Ab " + base with "size:20" replaced by "size:12",
    // then " def:". The text and each change must hold no spaces, since the row is split on them.
    const auto row = [&](const QString& text, const QString& changes = {}) {
        // The fields of a fixture text, with `changes` ("name:value" ...) replacing some.
        QStringList parts = ("text:" + text + " " + base + " def:").split(u' ');
        for (const QString& change : changes.split(u' ', Qt::SkipEmptyParts)) {
            // The key keeps its colon so that "aa:" cannot match "align:" or "auto:" by prefix.
            const QString key = change.section(u':', 0, 0) + ":";
            // Each part with that key is replaced; a change whose key matches no part is dropped
            // without notice.
            for (QString& part : parts)
                if (part.startsWith(key))
                    part = change;
        }
        return parts.join(u' ');
    };
    // Read the rows as one rule: a value the texts share is shown, one they differ in shows empty,
    // '?' or alignment -1. A field left as shown is written only where it held a shared value,
    // while an edited field goes to every text. Colours add a twist: with empty boxes the bars
    // stand at 255, so moving red to 128 writes 128,255,255 to both. Size 0 shows empty even when
    // both texts hold it.
    const std::vector<Case> cases = {
        {"different texts, left empty",
         {initial("a"), initial("b")},
         "text: " + base,
         [](frmPropertyText&) {},
         {row("a"), row("b")}},
        {"different texts, one typed",
         {initial("a"), initial("b")},
         "text: " + base,
         [](frmPropertyText& d) { d.txtInitText->setPlainText("c"); },
         {row("c"), row("c")}},
        {"equal texts cleared",
         {initial("a"), initial("a")},
         "text:a " + base,
         [](frmPropertyText& d) { d.txtInitText->clear(); },
         {row(""), row("")}},
        {"black and red, red bar moved",
         {plain, [](clsPropertyText& p) { p.FontColorRed(255); }},
         "text:Ab rgb:,, font:" + F + " size:20 bold:0 align:0 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText& d) { d.hscR->setValue(128); },
         {row("Ab", "rgb:128,255,255"), row("Ab", "rgb:128,255,255")}},
        {"sizes 12 and 20",
         {[](clsPropertyText& p) { p.FontSize(12); }, plain},
         "text:Ab rgb:0,0,0 font:" + F + " size: bold:0 align:0 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "size:12"), row("Ab")}},
        {"two sizes of 0",
         {[](clsPropertyText& p) { p.FontSize(0); }, [](clsPropertyText& p) { p.FontSize(0); }},
         "text:Ab rgb:0,0,0 font:" + F + " size: bold:0 align:0 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "size:0"), row("Ab", "size:0")}},
        {"bold and plain left",
         {[](clsPropertyText& p) { p.FontBold(true); }, plain, plain},
         "text:Ab rgb:0,0,0 font:" + F + " size:20 bold:? align:0 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "bold:1"), row("Ab"), row("Ab")}},
        {"bold and plain, clicked",
         {[](clsPropertyText& p) { p.FontBold(true); }, plain, plain},
         "text:Ab rgb:0,0,0 font:" + F + " size:20 bold:? align:0 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText& d) { d.chkFontBold->click(); },
         {row("Ab", "bold:1"), row("Ab", "bold:1"), row("Ab", "bold:1")}},
        {"different fonts and alignments",
         {[](clsPropertyText& p) {
              // Only the first text moves to "_sans" and alignment 2, so the font box shows empty
              // and the alignment list has no row; left alone, each text keeps its own font and
              // alignment.
              p.FontName(QStringLiteral("_sans"));
              p.Alignment(2);
          },
          plain},
         "text:Ab rgb:0,0,0 font: size:20 bold:0 align:-1 dyn:0 auto:1 box:0x0 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "font:_sans align:2"), row("Ab")}},
        // Anti-aliasing grayed: the shared thickness is shown but not written.
        {"anti-aliasing grayed",
         {[](clsPropertyText& p) { p.blFlashType(true); }, plain},
         "text:Ab rgb:0,0,0 font:" + F + " size:20 bold:0 align:0 dyn:0 auto:1 box:0x0 var: aa:?0",
         [](frmPropertyText& d) { d.hscThickness->setValue(50); },
         {row("Ab", "aa:10"), row("Ab")}},
        {"box sizes: widths differ, heights shared",
         {[](clsPropertyText& p) {
              // Widths 100 and 120 differ while heights agree at 40: the width box shows empty
              // and, unlike an empty text or size box, is written as 0 to both texts.
              p.blAutoSize(false);
              p.Width(100);
              p.height(40);
          },
          [](clsPropertyText& p) {
              p.blAutoSize(false);
              p.Width(120);
              p.height(40);
          }},
         "text:Ab rgb:0,0,0 font:" + F + " size:20 bold:0 align:0 dyn:0 auto:0 box:x40 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "auto:0 box:0x40"), row("Ab", "auto:0 box:0x40")}},
        // A grayed dynamic box runs the static rule: auto size checked, then grayed by its count.
        {"dynamic grayed",
         {[](clsPropertyText& p) {
              // Only the first of three texts is dynamic with a fixed box and a variable, so
              // dynamic and auto size both show '?', the variable box shows empty, and OK leaves
              // every text as bound.
              p.blDynamic(true);
              p.blAutoSize(false);
              p.VariableName(QStringLiteral("v"));
          },
          plain, plain},
         "text:Ab rgb:0,0,0 font:" + F + " size:20 bold:0 align:0 dyn:? auto:? box:0x0 var: aa:00",
         [](frmPropertyText&) {},
         {row("Ab", "dyn:1 auto:0 var:v"), row("Ab"), row("Ab")}},
    };
    // Each case binds fresh fixture texts, so no case sees another's edits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolPropertyDialog::SymbolCollection bound;
        for (const Set& set : c.texts) {
            // Every bound symbol starts as fixture text "Ab" before its case setter runs, which is
            // why most expected rows use "Ab".
            auto symbol = text(QStringLiteral("Ab"));
            set(P(symbol));
            bound.Add(symbol);
        }
        // The project's symbol list is given before the bound set, as in every binding test here.
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.colEditSymbol(bound);
        // Checked right after binding, before the case's edit runs.
        EXPECT_EQ(shown(d), c.shownBefore);
        // The edit and the OK click run inside the modal loop, as a user would make them.
        RunModal(d, [&] {
            c.edit(d);
            d.cmdOK->click();
        });
        EXPECT_FALSE(d.blCancel());
        // The collection is indexed from 1; a failure also prints the item number and its actual
        // fields.
        for (std::int32_t i = 1; i <= bound.Count(); ++i)
            EXPECT_EQ(fields(P(bound.Item(i))), c.after[std::size_t(i - 1)])
                << i << " " << fields(P(bound.Item(i))).toStdString();
    }
}

// Black texts show black; differing colours an empty swatch of the window's colour.
TEST_F(TextDialogTest, SeveralTextsShowTheSharedColour) {
    // A and B are both black as the fixture makes them.
    frmPropertyText black(target);
    black.colSymbol(project.colSymbol);
    black.colEditSymbol(Collection({A, B}));
    EXPECT_EQ(black.txtR->text() + black.txtG->text() + black.txtB->text(), "000");
    // The alpha byte is forced opaque so only the colour is compared with qRgb.
    EXPECT_EQ(black.picBackColor->Image().pixel(5, 5) | 0xFF000000u, qRgb(0, 0, 0));
    // Making B red before the second dialog is bound makes the two colours differ.
    P(B).FontColorRed(255);
    frmPropertyText mixed(target);
    mixed.colSymbol(project.colSymbol);
    mixed.colEditSymbol(Collection({A, B}));
    // With differing colours the swatch takes the window background instead of any mix of the two.
    EXPECT_EQ(mixed.picBackColor->BackColor(), SysColor::WindowBackground);
    // The bars stand at 255, the values the table's colour row writes back for green and blue
    // after moving red.
    EXPECT_EQ(mixed.hscR->value(), 255);
    EXPECT_EQ(mixed.hscG->value(), 255);
}

// The ID, identifier, path list and preview are out of use with several texts.
TEST_F(TextDialogTest, SeveralTextsHaveNoIDPathOrPreview) {
    // Only A sits on the path, so the two texts differ in their path index.
    P(A).FitShapeSymbol(path);
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.colEditSymbol(Collection({A, B}));
    // The title gains a multiple-selection suffix.
    EXPECT_EQ(d.windowTitle(), "テキストのプロパティ-複数選択");
    // The ID and identifier boxes are emptied and disabled, and the preview button is off.
    EXPECT_TRUE(d.txtID->text().isEmpty());
    EXPECT_FALSE(d.txtID->isEnabled());
    EXPECT_FALSE(d.txtObjectName->isEnabled());
    EXPECT_FALSE(d.m_CmdPreview->Enabled());
    EXPECT_FALSE(d.picFitShape->isVisibleTo(&d));
    EXPECT_EQ(d.cboShapeID->currentIndex(), -1);
    // No preview movie is written and the player holds no frames.
    EXPECT_FALSE(QFile::exists(d.PreviewPath()));
    EXPECT_EQ(d.ShockwaveFlash1->Player().TotalFrames(), 0);
    // Choosing dynamic and back keeps the path frame hidden.
    d.chkDynamic->click();
    d.chkDynamic->click();
    EXPECT_FALSE(d.picFitShape->isVisibleTo(&d));
    // OK with the path list unselected writes no path index: A keeps 2, B keeps 0, and A's ID
    // stays 1.
    RunModal(d, [&] { d.cmdOK->click(); });
    EXPECT_EQ(P(A).FitShapeIndex(), 2);
    EXPECT_EQ(P(B).FitShapeIndex(), 0);
    EXPECT_EQ(A->ID(), 1);
}

// Password fields with an empty embedded-text box: one message, and only the text without an
// asterisk gets one.
TEST_F(TextDialogTest, SeveralPasswordFieldsGetTheAsteriskOnce) {
    // All three texts are dynamic password fields, the case in which OK requires an asterisk in
    // the embedded text.
    for (const auto& symbol : {A, B, C}) {
        P(symbol).blDynamic(true);
        P(symbol).blPassword(true);
    }
    // A already holds an asterisk, B does not, and C keeps the embedded text the fixture gives it.
    P(A).DefineText(QStringLiteral("x*"));
    P(B).DefineText(QStringLiteral("y"));
    frmPropertyText d(target);
    d.colSymbol(project.colSymbol);
    d.colEditSymbol(Collection({A, B, C}));
    // The three embedded texts differ, so the box shows empty.
    EXPECT_TRUE(d.txtDefText->toPlainText().isEmpty());
    RunModal(d, [&] { d.cmdOK->click(); });
    // One message covers both texts lacking an asterisk; the assert stops before messages[0] is
    // read.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "'*'埋め込み");
    // The asterisk goes onto each text's own embedded text only where missing: "x*" stays, "y"
    // becomes "y*", C ends as "*".
    EXPECT_EQ(P(A).DefineText(), "x*");
    EXPECT_EQ(P(B).DefineText(), "y*");
    EXPECT_EQ(P(C).DefineText(), "*");

    // A typed embedded text is treated as for one symbol.
    prompt.messages.clear();
    frmPropertyText typed(target);
    typed.colSymbol(project.colSymbol);
    typed.colEditSymbol(Collection({A, B}));
    RunModal(typed, [&] {
        // A typed value is one shared embedded text: "abc" lacks an asterisk, gets it once after
        // one message, and "abc*" goes to both texts.
        typed.txtDefText->setPlainText(QStringLiteral("abc"));
        typed.cmdOK->click();
    });
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(P(A).DefineText(), "abc*");
    EXPECT_EQ(P(B).DefineText(), "abc*");
}

// Cancel and the close box after edits leave every bound text as it was.
TEST_F(TextDialogTest, SeveralTextsCancelWritesNothing) {
    // Both ways of leaving run on the same A and B, which stay unchanged while the test passes.
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        // Snapshot of initial text, font name and bold for both texts, built by an immediately
        // invoked lambda.
        const QString a = [&] {
            QString s;
            for (const auto& symbol : {A, B})
                s += P(symbol).InitialText() + P(symbol).FontName() +
                     QString::number(P(symbol).FontBold());
            return s;
        }();
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.colEditSymbol(Collection({A, B}));
        RunModal(d, [&] {
            d.txtInitText->setPlainText(QStringLiteral("zz"));
            // The edits touch a text box, the font list and a check box, covering each kind of
            // control.
            d.cboFontName->setCurrentIndex(0);
            d.chkFontBold->click();
            // Leaves by the way under test; both buttons are passed so the helper can press the
            // one that way needs.
            LeaveBy(d, how, d.cmdOK, d.cmdCancel);
        });
        // Cancel and the close box both mark the dialog cancelled.
        EXPECT_TRUE(d.blCancel());
        QString s;
        for (const auto& symbol : {A, B})
            s += P(symbol).InitialText() + P(symbol).FontName() +
                 QString::number(P(symbol).FontBold());
        EXPECT_EQ(s, a);
    }
}
