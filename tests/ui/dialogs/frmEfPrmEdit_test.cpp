// The effect dialog over templates written into the program's own effect folders: the version
// filter, the kinds, choosing templates with values carried over by name, the parameter editors
// and their ranges and choice checks, the per-letter options, and OK, Cancel and the close box.
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/project/ProjectWriter.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/EfPrmEditFixture.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmEfPrmEdit.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using efprmedit::EfPrmEditTest;

// The declarations of the parameter template "Params": a number, a choice and a text.
const char* kParams = "var __speed = 4; /* 速度:num:10,0 */ // 速さ\r\n"
                      "var __color = green; /* 色:cbo:red, green ,blue */\r\n"
                      "var __label = abc; /* ラベル */\r\n";

class EffectDialogTest : public EfPrmEditTest {
protected:
    void SetUp() override {
        for (const char* name : {"[SWF6]Wave.jxv", "[swf8]Wave.jxv", "Wave.jxv", "[swfx]Odd.jxv",
                                 "[swf99999999999]Big.jxv", "Fade.jxv", "Fade.jxvz"})
            WriteTemplate("in", QString::fromUtf8(name), "var __a = 1; /* A:num:0,9 */\r\n");
        WriteTemplate("in", QStringLiteral("Params.jxv"), kParams, "作者A", "説明A");
        WriteTemplate("out", QStringLiteral("Gone.jxv"), kParams);
        WriteTemplate("loop", QStringLiteral("[SWF7]Spin.jxv"), "");
        WriteTemplate("loop", QStringLiteral("Shake.jxv"), "");
        // Not listed: another extension, and a file that is no template.
        WriteFile(folders.program.file(QStringLiteral("effect/in/notes.txt")), "x");
        prompt.messages.clear();
    }

    static QStringList listed(const frmEfPrmEdit& d) {
        QStringList titles;
        for (int i = 0; i < d.cboEffect->count(); ++i)
            titles << d.cboEffect->itemText(i);
        return titles;
    }

    // The grid's cells of a row: name, value, default, comment.
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << dialog->m_fgrdPrmTbl->TextMatrix(r, c);
        return cells;
    }

    void choose(const QString& title) {
        const int index = dialog->cboEffect->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        dialog->cboEffect->setCurrentIndex(index);
        emit dialog->cboEffect->activated(index);
    }

    // The effect's parameters as "name=value".
    static QStringList values(const clsEffectElement& e) {
        QStringList out;
        if (const auto params = e.colEffectPrm())
            params->ForEach([&](const std::shared_ptr<clsEffectParam>& p) {
                out << p->Name() + u'=' + p->Value();
            });
        return out;
    }
};

TEST_F(EffectDialogTest, CataloguesReadEveryTemplateOnceAndReportTheBrokenFile) {
    WriteFile(folders.program.file(QStringLiteral("effect/in/Broken.jxv")), "no project");
    open();
    QStringList in;
    dialog->Catalogue(0).ForEach(
        [&](const std::shared_ptr<clsEffectData>& e) { in << e->Title(); });
    // Name order, letter case ignored; Fade.jxv before Fade.jxvz, which is passed over.
    EXPECT_EQ(in, (QStringList{QStringLiteral("[SWF6]Wave"), QStringLiteral("[swf8]Wave"),
                               QStringLiteral("[swf99999999999]Big"), QStringLiteral("[swfx]Odd"),
                               QStringLiteral("Fade"), QStringLiteral("Params"),
                               QStringLiteral("Wave")}));
    EXPECT_EQ(dialog->Catalogue(1).Count(), 1);
    EXPECT_EQ(dialog->Catalogue(2).Count(), 2);
    // The reader's own warning names the broken file's failure; nothing else is said.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("読込できませんでした。")));
}

TEST_F(EffectDialogTest, VersionOptionsFilterTheList) {
    struct Case {
        int option; // index into optSWF: SWF8, SWF7, SWF6, SWF4, all
        QStringList titles;
    };
    const Case cases[] = {
        {2, {QStringLiteral("[SWF6]Wave")}},
        {0, {QStringLiteral("[swf8]Wave")}},
        {1, {}},
        {3, {}},
        {4,
         {QStringLiteral("[SWF6]Wave"), QStringLiteral("[swf8]Wave"),
          QStringLiteral("[swf99999999999]Big"), QStringLiteral("[swfx]Odd"),
          QStringLiteral("Fade"), QStringLiteral("Params"), QStringLiteral("Wave")}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        dialog->optSWF[std::size_t(c.option)]->click();
        EXPECT_EQ(listed(*dialog), c.titles);
        EXPECT_EQ(dialog->cboEffect->currentIndex(), -1);
    }
}

TEST_F(EffectDialogTest, TitleVersionTest) {
    struct Case {
        const char* title;
        std::int32_t version;
        bool listed;
    };
    const Case cases[] = {
        {"[SWF6]Wave", 6, true}, {"[swf6]Wave", 6, true},  {"[swf8]Wave", 6, false},
        {"Wave", 6, false},      {"Wave", 0, true},        {"[swf10]Big", 10, true},
        {"[swfx]Odd", 6, false}, {"[swf]Empty", 6, false}, {"[swf6", 6, false},
        {"[swf6]]x", 6, true},   {"x[swf6]", 6, false},    {"[swf4294967302]", 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmEfPrmEdit::TitleMatchesVersion(QString::fromUtf8(c.title), c.version),
                  c.listed)
            << c.title << " " << c.version;
}

// Another kind, or another filter, refills the list and clears the chosen effect with its
// parameters; the filter keeps the kind.
TEST_F(EffectDialogTest, KindsAndFiltersClearTheChoice) {
    element.EffectName(QStringLiteral("Params"));
    open();
    ASSERT_EQ(dialog->cboEffect->currentText(), QStringLiteral("Params"));
    ASSERT_EQ(values(element).size(), 3);

    dialog->optEffectInOut[1]->click();
    EXPECT_EQ(element.EffectType(), 1);
    EXPECT_EQ(element.EffectName(), QString());
    EXPECT_EQ(element.colEffectPrm(), nullptr);
    EXPECT_EQ(listed(*dialog), QStringList{QStringLiteral("Gone")});
    EXPECT_EQ(dialog->m_fgrdPrmTbl->Rows(), 0);
    EXPECT_TRUE(dialog->chkEfAllStop->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->txtLoopFrames->isVisibleTo(dialog.get()));

    dialog->optEffectInOut[2]->click();
    choose(QStringLiteral("Shake"));
    EXPECT_EQ(element.EffectName(), QStringLiteral("Shake"));
    EXPECT_FALSE(dialog->chkEfAllStop->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->txtLoopFrames->isVisibleTo(dialog.get()));
    dialog->optSWF[1]->click();
    EXPECT_TRUE(dialog->optEffectInOut[2]->isChecked());
    EXPECT_EQ(element.EffectType(), 2);
    EXPECT_EQ(listed(*dialog), QStringList{QStringLiteral("[SWF7]Spin")});
    EXPECT_EQ(element.EffectName(), QString());
}

// Stored values are carried over by name at opening; a template chosen again brings the values
// last entered while the dialog is open.
TEST_F(EffectDialogTest, ChoosingEffectsCarriesValuesByName) {
    auto stored = std::make_shared<EffectParamCollection>();
    for (const auto& [name, value] : {std::pair{"speed", "7"}, std::pair{"gone", "1"}}) {
        auto p = std::make_shared<clsEffectParam>();
        p->Name(QString::fromUtf8(name));
        p->Value(QString::fromUtf8(value));
        stored->Add(p, p->Name());
    }
    element.EffectName(QStringLiteral("params"));
    element.colEffectPrm(stored);
    ASSERT_EQ(values(element), (QStringList{QStringLiteral("speed=7"), QStringLiteral("gone=1")}));
    open();
    EXPECT_EQ(values(element),
              (QStringList{QStringLiteral("speed=7"), QStringLiteral("color=green"),
                           QStringLiteral("label=abc")}));
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("速度"), QStringLiteral("7"), QStringLiteral("4"),
                                   QStringLiteral("速さ")}));
    EXPECT_EQ(row(2)[0], QStringLiteral("ラベル"));
    EXPECT_EQ(dialog->lblEfAuthor->text(), QStringLiteral("作者A"));
    EXPECT_EQ(dialog->lblEfComment->text(), QStringLiteral("説明A"));

    choose(QStringLiteral("Fade"));
    EXPECT_EQ(element.EffectName(), QStringLiteral("Fade"));
    EXPECT_EQ(values(element), QStringList{QStringLiteral("a=1")});
    choose(QStringLiteral("Params"));
    EXPECT_EQ(values(element),
              (QStringList{QStringLiteral("speed=7"), QStringLiteral("color=green"),
                           QStringLiteral("label=abc")}));
}

// The number editor's range from the parameter's list: two parts give the range (exchanged
// when reversed, a part that is no number is open), any other count none.
TEST_F(EffectDialogTest, NumberRangesComeFromTheList) {
    struct Case {
        const char* list;
        bool ranged;
        double min, max;
        const char* typed;
        bool taken;
    };
    const Case cases[] = {
        {"10,0", true, 0, 10, "11", false},
        {"10,0", true, 0, 10, "10", true},
        {"5", false, -1, -1, "123456", true},
        {"a,5", true, -3.402823E+38, 5, "-99999", true},
        {"a,5", true, -3.402823E+38, 5, "6", false},
        {"1,2,3", false, -1, -1, "-7.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.typed);
        WriteTemplate(
            "in", QStringLiteral("Num.jxv"),
            QStringLiteral("var __n = 1; /* N:num:%1 */\r\n").arg(QString::fromUtf8(c.list)));
        clsEffectElement e;
        e.EffectName(QStringLiteral("Num"));
        open(e);
        ASSERT_TRUE(dialog->txtInputNum->isVisible());
        EXPECT_EQ(dialog->m_ntxtInputNum->RangeEnable(), c.ranged);
        if (c.ranged) {
            EXPECT_FLOAT_EQ(float(dialog->m_ntxtInputNum->Min()), float(c.min));
            EXPECT_FLOAT_EQ(float(dialog->m_ntxtInputNum->Max()), float(c.max));
        }
        prompt.messages.clear();
        type(dialog->txtInputNum, QString::fromUtf8(c.typed));
        const QString value = e.colEffectPrm()->Item(1)->Value();
        EXPECT_EQ(value, c.taken ? QString::fromUtf8(c.typed) : QStringLiteral("1"));
        EXPECT_EQ(dialog->m_fgrdPrmTbl->TextMatrix(0, 1), value);
        EXPECT_EQ(prompt.messages.empty(), c.taken);
        dialog->cmdOK->click();
    }
}

// A choice value must be one of the trimmed choices (or empty); anything else is warned about
// and replaced by the default, which the list selects only when it is a choice itself.
TEST_F(EffectDialogTest, ChoiceValuesOutsideTheListFallBackToTheDefault) {
    const QString warning =
        QStringLiteral("不正な値が設定されています。\r\nデフォルトの値へ変更します。");
    struct Case {
        const char* defaultValue;
        const char* value;
        bool warned;
        const char* shown;
        int selected;
    };
    const Case cases[] = {
        {"green", "green", false, "green", 1},     {"green", "blue", false, "blue", 2},
        {"green", "black", true, "green", 1},      {"green", "ree", true, "green", 1},
        {"green", "red, green", true, "green", 1}, {"green", "", false, "", -1},
        {"purple", "black", true, "purple", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaultValue) + "/" + c.value);
        WriteTemplate("in", QStringLiteral("Pick.jxv"),
                      QStringLiteral("var __c = %1; /* C:cbo:red, green ,blue */\r\n")
                          .arg(QString::fromUtf8(c.defaultValue)));
        auto stored = std::make_shared<EffectParamCollection>();
        auto p = std::make_shared<clsEffectParam>();
        p->Name(QStringLiteral("c"));
        p->Value(QString::fromUtf8(c.value));
        stored->Add(p, p->Name());
        clsEffectElement e;
        e.EffectName(QStringLiteral("Pick"));
        e.colEffectPrm(stored);
        prompt.messages.clear();
        open(e);
        EXPECT_EQ(prompt.Texts(), c.warned ? QStringList{warning} : QStringList{});
        ASSERT_TRUE(dialog->cboInput->isVisible());
        EXPECT_EQ(dialog->cboInput->count(), 3);
        EXPECT_EQ(dialog->cboInput->itemText(1), QStringLiteral("green"));
        EXPECT_EQ(dialog->cboInput->currentIndex(), c.selected);
        EXPECT_EQ(dialog->m_fgrdPrmTbl->TextMatrix(0, 1), QString::fromUtf8(c.shown));
        EXPECT_EQ(e.colEffectPrm()->Item(1)->Value(), QString::fromUtf8(c.shown));
        // Picking an entry stores it.
        dialog->cboInput->setCurrentIndex(0);
        emit dialog->cboInput->activated(0);
        EXPECT_EQ(e.colEffectPrm()->Item(1)->Value(), QStringLiteral("red"));
        EXPECT_EQ(dialog->m_fgrdPrmTbl->TextMatrix(0, 1), QStringLiteral("red"));
        dialog->cmdOK->click();
    }
}

TEST_F(EffectDialogTest, TextEditorCommitsOnEnterAndRowsMoveTheEditor) {
    element.EffectName(QStringLiteral("Params"));
    open();
    dialog->m_fgrdPrmTbl->Row(2);
    ASSERT_TRUE(dialog->txtInput->isVisible());
    EXPECT_FALSE(dialog->txtInputNum->isVisible());
    EXPECT_EQ(dialog->txtInput->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialog->txtInput->x(), dialog->m_fgrdPrmTbl->ColLeft(1));
    type(dialog->txtInput, QStringLiteral("x,y"));
    EXPECT_EQ(values(element)[2], QStringLiteral("label=x,y"));
    EXPECT_EQ(row(2)[1], QStringLiteral("x,y"));
    dialog->m_fgrdPrmTbl->Row(1);
    EXPECT_TRUE(dialog->cboInput->isVisible());
    EXPECT_FALSE(dialog->txtInput->isVisible());
}

// Scrolled, the editor keeps to its row, and goes out of sight above the grid when its row does.
TEST_F(EffectDialogTest, EditorFollowsItsRowWhileTheGridScrolls) {
    QString params;
    for (int i = 1; i <= 30; ++i)
        params += QStringLiteral("var __p%1 = %1; /* P%1:num:0,99 */\r\n").arg(i);
    WriteTemplate("in", QStringLiteral("Many.jxv"), params);
    element.EffectName(QStringLiteral("Many"));
    open();
    ASSERT_GT(dialog->vscPrmTbl->maximum(), 5);
    dialog->m_fgrdPrmTbl->Row(3);
    const auto rowY = [this](int r) {
        return int(dialog->m_fgrdPrmTbl->RowTop(r) / PictureBox::TwipsPerPixel) - 1;
    };
    EXPECT_EQ(dialog->txtInputNum->y(), rowY(3));
    dialog->vscPrmTbl->setValue(2);
    EXPECT_EQ(dialog->txtInputNum->y(), rowY(3));
    EXPECT_GE(dialog->txtInputNum->y(), 0);
    dialog->vscPrmTbl->setValue(5);
    EXPECT_LT(dialog->txtInputNum->geometry().bottom(), 0);
    dialog->vscPrmTbl->setValue(0);
    EXPECT_EQ(dialog->txtInputNum->y(), rowY(3));
    EXPECT_EQ(dialog->txtInputNum->text(), QStringLiteral("4"));
}

// Letter by letter is offered for texts only; a sprite's interval and order stay disabled with
// the interval empty.
TEST_F(EffectDialogTest, PerLetterOptionsFollowTheElementKind) {
    struct Case {
        bool text;
        bool applyOne;
        std::int32_t kind;
        bool intervalEnabled;
        const char* interval;
        bool allStopShown;
        bool allStopEnabled;
    };
    const Case cases[] = {
        {true, true, 0, true, "3", true, true},     {true, false, 1, false, "3", true, false},
        {true, true, 2, true, "3", false, true},    {false, false, 0, false, "", true, false},
        {false, false, 2, false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << c.applyOne << c.kind);
        clsEffectElement e;
        e.ApplyOneEnable(c.text);
        e.blApplyOne(c.applyOne);
        e.EffectInterval(3);
        e.EfIntervalType(2);
        e.blAllStop(true);
        e.EffectType(c.kind);
        open(e);
        EXPECT_EQ(dialog->chkEfApplyOne->isEnabled(), c.text);
        EXPECT_EQ(dialog->chkEfApplyOne->isChecked(), c.applyOne);
        EXPECT_EQ(dialog->txtEfInterval->isEnabled(), c.intervalEnabled);
        EXPECT_EQ(dialog->cboEfIntervalType->isEnabled(), c.intervalEnabled);
        EXPECT_EQ(dialog->txtEfInterval->text(), QString::fromUtf8(c.interval));
        EXPECT_EQ(dialog->chkEfAllStop->isVisibleTo(dialog.get()), c.allStopShown);
        EXPECT_EQ(dialog->chkEfAllStop->isEnabled(), c.allStopEnabled);
        if (c.text) {
            EXPECT_EQ(dialog->cboEfIntervalType->currentIndex(), 2);
        }
        dialog->cmdCancel->click();
    }
    // Ticking it enables the order and the interval, whose edits reach the settings.
    clsEffectElement e;
    e.ApplyOneEnable(true);
    open(e);
    dialog->chkEfApplyOne->click();
    EXPECT_TRUE(e.blApplyOne());
    EXPECT_TRUE(dialog->txtEfInterval->isEnabled());
    type(dialog->txtEfInterval, QStringLiteral("12"));
    EXPECT_EQ(e.EffectInterval(), 12);
    type(dialog->txtEfInterval, QStringLiteral("1001"));
    EXPECT_EQ(e.EffectInterval(), 12);
    emit dialog->cboEfIntervalType->activated(4);
    EXPECT_EQ(e.EfIntervalType(), 4);
    dialog->chkEfAllStop->click();
    EXPECT_TRUE(e.blAllStop());
    dialog->optEffectInOut[2]->click();
    type(dialog->txtLoopFrames, QStringLiteral("45"));
    EXPECT_EQ(e.EffectFrames(), 45);
}

// OK keeps every change but gives the effect switch back as it was; Cancel and the close box
// put everything back.
TEST_F(EffectDialogTest, EndingsKeepOrRestoreTheSettings) {
    enum End { OK, Cancel, CloseBox };
    for (const End end : {OK, Cancel, CloseBox}) {
        SCOPED_TRACE(int(end));
        clsEffectElement e;
        e.ApplyOneEnable(true);
        e.EffectName(QStringLiteral("Params"));
        e.EffectFrames(30);
        open(e);
        const auto before = [&] {
            clsEffectElement copy;
            copy.EffectName(QStringLiteral("Params"));
            copy.ApplyOneEnable(true);
            copy.EffectFrames(30);
            return copy;
        }();
        EXPECT_TRUE(e.blEffect());
        // Edits: a value, the option, then another kind and template.
        type(dialog->txtInputNum, QStringLiteral("9"));
        dialog->chkEfApplyOne->click();
        dialog->optEffectInOut[1]->click();
        choose(QStringLiteral("Gone"));
        dialog->optEffectInOut[2]->click();
        type(dialog->txtLoopFrames, QStringLiteral("77"));
        // Esc and Enter on the dialog end nothing: only the buttons and the close box do.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(dialog.get(), key);
        EXPECT_TRUE(dialog->isVisible());
        if (end == OK)
            dialog->cmdOK->click();
        else if (end == Cancel)
            dialog->cmdCancel->click();
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->blCancel(), end != OK);
        EXPECT_FALSE(e.blEffect());
        if (end == OK) {
            EXPECT_EQ(e.EffectType(), 2);
            EXPECT_EQ(e.EffectFrames(), 77);
            EXPECT_TRUE(e.blApplyOne());
            EXPECT_FALSE(e.Compare(before));
        } else {
            EXPECT_TRUE(e.Compare(before));
            EXPECT_EQ(e.EffectFrames(), 30);
            EXPECT_EQ(e.EffectType(), 0);
            EXPECT_EQ(e.EffectName(), QStringLiteral("Params"));
            EXPECT_EQ(e.colEffectPrm(), nullptr);
        }
    }
    // The effect's switch stays on when it was on.
    clsEffectElement on;
    on.blEffect(true);
    open(on);
    dialog->cmdOK->click();
    EXPECT_TRUE(on.blEffect());
}

// An effect name that is not listed opens with nothing chosen and keeps name and parameters.
TEST_F(EffectDialogTest, UnlistedNameIsKeptUntilAnotherIsChosen) {
    auto stored = std::make_shared<EffectParamCollection>();
    auto p = std::make_shared<clsEffectParam>();
    p->Name(QStringLiteral("x"));
    p->Value(QStringLiteral("5"));
    stored->Add(p, p->Name());
    element.EffectName(QStringLiteral("Missing"));
    element.colEffectPrm(stored);
    open();
    EXPECT_EQ(dialog->cboEffect->currentIndex(), -1);
    EXPECT_EQ(dialog->m_fgrdPrmTbl->Rows(), 0);
    EXPECT_FALSE(dialog->txtInputNum->isVisible());
    EXPECT_EQ(element.EffectName(), QStringLiteral("Missing"));
    EXPECT_EQ(values(element), QStringList{QStringLiteral("x=5")});
    dialog->cmdOK->click();
    EXPECT_EQ(element.EffectName(), QStringLiteral("Missing"));
}

// Missing folders give empty lists.
TEST_F(EffectDialogTest, MissingFoldersListNothing) {
    QDir(folders.program.file(QStringLiteral("effect"))).removeRecursively();
    open();
    for (std::int32_t kind = 0; kind < 3; ++kind)
        EXPECT_EQ(dialog->Catalogue(kind).Count(), 0);
    EXPECT_EQ(dialog->cboEffect->count(), 0);
    EXPECT_TRUE(prompt.messages.empty());
}

// The window keeps its least size: the grid's columns and the upper controls side by side, and
// the grid's header and one row below them.
TEST_F(EffectDialogTest, WindowKeepsItsLeastSize) {
    open();
    const QSize least = dialog->MinimumClientSize();
    EXPECT_GE(least.width(), dialog->m_fgrdPrmTbl->MinWidth());
    dialog->resize(100, 100);
    EXPECT_EQ(dialog->size(), least);
    dialog->resize(900, 700);
    EXPECT_EQ(dialog->size(), QSize(900, 700));
    EXPECT_EQ(dialog->cmdOK->geometry().right(), 900 - 5);
    EXPECT_EQ(dialog->picPrmTbl->width(), 900 - 8);
    EXPECT_EQ(dialog->picPrmTbl->geometry().bottom(), 700 - 5);
}

} // namespace
