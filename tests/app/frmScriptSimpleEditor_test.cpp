// The simple action dialog: the statement and its label per mode, the target path by version,
// the events of the hidden (embedded) use in their order, the label list, and the endings.
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "script/frmScriptSimpleEditor.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace modelproject;

class SimpleEditorTest : public ::testing::Test {
protected:
    ~SimpleEditorTest() override { mdlSWFTag::CurrentSWFVersion = 8; }

    // Shown, as the modal dialog is, bound to the script.
    void show() {
        editor.inScript(script);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    void mode(int index) {
        editor.cboFScriptMode->setCurrentIndex(index);
        emit editor.cboFScriptMode->activated(index);
    }
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void typeCombo(QComboBox* combo, const QString& text) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
    }
    // The target path takes no Enter: leaving it commits it.
    void typePath(const QString& text) {
        editor.cboTargetPath->setFocus();
        editor.cboTargetPath->lineEdit()->selectAll();
        QTest::keyClicks(editor.cboTargetPath, text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(editor.cboTargetPath, &leave);
    }

    QApplication& app = TestApp();
    std::shared_ptr<clsScriptData> script = std::make_shared<clsScriptData>();
    frmScriptSimpleEditor editor;
};

// The statement of each mode as the label shows it, built from the controls.
TEST_F(SimpleEditorTest, StatementPerMode) {
    struct Case {
        std::int32_t version;
        const char* targetPath;
        int mode;
        int jumpBy; // -1: no jump
        int jumpAfter;
        const char* frameOrURL;
        const char* window;
        const char* statement;
    };
    const Case cases[] = {
        {8, "_root", 0, -1, 0, "", "", "_root.play();"},
        {4, "_root", 0, -1, 0, "", "", "_root/play();"},
        {8, "", 0, -1, 0, "", "", "play();"},
        {8, "", 1, -1, 0, "", "", "stop();"},
        {8, "", 2, 1, 1, "intro", "", "gotoAndStop(\"intro\");"},
        {8, "", 2, 0, 0, "12", "", "gotoAndPlay(12);"},
        {8, "this", 3, -1, 0, "", "", "this.prevFrame();"},
        {6, "_parent", 4, -1, 0, "", "", "_parent.nextFrame();"},
        {8, "", 5, -1, 0, "http://a/?x=1&y=2", "", "getURL(\"http://a/?x=1&y=2\");"},
        {8, "", 5, -1, 0, "u.html", "_blank", "getURL(\"u.html\",\"_blank\");"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        mdlSWFTag::CurrentSWFVersion = c.version;
        script = std::make_shared<clsScriptData>();
        show();
        typePath(QString::fromUtf8(c.targetPath));
        mode(c.mode);
        if (c.jumpBy >= 0) {
            editor.optJumpPrm1[std::size_t(c.jumpBy)]->click();
            editor.optJumpPrm2[std::size_t(c.jumpAfter)]->click();
            if (c.jumpBy == 0)
                type(editor.Text1, QString::fromUtf8(c.frameOrURL));
            else
                typeCombo(editor.Combo1, QString::fromUtf8(c.frameOrURL));
        }
        if (c.mode == 5) {
            type(editor.txtURL, QString::fromUtf8(c.frameOrURL));
            typeCombo(editor.cboTarget, QString::fromUtf8(c.window));
        }
        EXPECT_EQ(script->Script(), QString::fromUtf8(c.statement));
        // The label shows the statement as it stands, an ampersand as itself.
        EXPECT_EQ(editor.lblScript->text(), QString::fromUtf8(c.statement));
        EXPECT_EQ(script->eScriptMode(), c.mode);
        editor.hide();
    }
}

TEST_F(SimpleEditorTest, TabsShowAsFourBlanks) {
    EXPECT_EQ(frmScriptSimpleEditor::PreviewText(QStringLiteral("a\tb&c")),
              QStringLiteral("a    b&c"));
}

// Binding shows the data's controls; the jump target and the URL share one field.
TEST_F(SimpleEditorTest, BindingShowsTheControlsOfTheMode) {
    script->eScriptMode(2);
    script->nPrm1(0);
    script->nPrm2(1);
    script->strPrm1(QStringLiteral("12"));
    script->TargetPath(QStringLiteral("_root"));
    show();
    EXPECT_EQ(editor.cboTargetPath->currentText(), QStringLiteral("_root"));
    EXPECT_EQ(editor.cboFScriptMode->currentIndex(), 2);
    EXPECT_TRUE(editor.picJump->isVisible());
    EXPECT_FALSE(editor.picGetURL->isVisible());
    EXPECT_TRUE(editor.Text1->isVisible());
    EXPECT_FALSE(editor.Combo1->isVisible());
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("12"));
    EXPECT_TRUE(editor.optJumpPrm2[1]->isChecked());
    EXPECT_EQ(editor.lblScript->text(), QStringLiteral("_root.gotoAndStop(12);"));

    mode(5);
    EXPECT_TRUE(editor.picGetURL->isVisible());
    EXPECT_FALSE(editor.picJump->isVisible());
    EXPECT_EQ(editor.txtURL->text(), QStringLiteral("12"));
    EXPECT_EQ(editor.lblScript->text(), QStringLiteral("_root.getURL(\"12\");"));

    // The label box takes the field too.
    mode(2);
    editor.optJumpPrm1[1]->click();
    EXPECT_TRUE(editor.Combo1->isVisible());
    EXPECT_EQ(editor.Combo1->currentText(), QStringLiteral("12"));
    EXPECT_EQ(script->nPrm1(), 1);

    // Free text selects no mode and shows no parameters.
    auto free = std::make_shared<clsScriptData>();
    free->eScriptMode(-1);
    editor.inScript(free);
    EXPECT_EQ(editor.cboFScriptMode->currentIndex(), -1);
    EXPECT_EQ(editor.ModeIndex(), -1);
    EXPECT_FALSE(editor.picJump->isVisible());
    EXPECT_FALSE(editor.picGetURL->isVisible());
}

// Hidden, each change is reported instead of shown: a mode change as ModeChange, then
// ScriptChange; any other change as ScriptChange alone.
TEST_F(SimpleEditorTest, HiddenUseReportsChangesInOrder) {
    QStringList events;
    editor.ModeChange = [&](std::int32_t m) { events << QStringLiteral("mode %1").arg(m); };
    editor.ScriptChange = [&](const QString& s) { events << QStringLiteral("script ") + s; };
    // The host's own window, as the frame action panel holds the controls.
    QWidget host;
    auto* neutral = new QLineEdit(&host);
    neutral->move(0, 200);
    editor.picFraSimpleScript()->setParent(&host);
    host.resize(400, 240);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    struct Step {
        std::function<void()> act;
        QStringList events;
    };
    const Step steps[] = {
        {[&] { editor.inScript(script); },
         {QStringLiteral("mode 0"), QStringLiteral("script play();")}},
        {[&] { mode(1); }, {QStringLiteral("mode 1"), QStringLiteral("script stop();")}},
        {[&] { mode(5); }, {QStringLiteral("mode 5"), QStringLiteral("script getURL(\"\");")}},
        {[&] { type(editor.txtURL, QStringLiteral("a.html")); },
         {QStringLiteral("script getURL(\"a.html\");")}},
        {[&] { typeCombo(editor.cboTarget, QStringLiteral("_top")); },
         {QStringLiteral("script getURL(\"a.html\",\"_top\");")}},
        {[&] { mode(2); },
         {QStringLiteral("mode 2"), QStringLiteral("script gotoAndPlay(a.html);")}},
        {[&] { editor.optJumpPrm2[1]->click(); }, {QStringLiteral("script gotoAndStop(a.html);")}},
        {[&] { typePath(QStringLiteral("_root")); },
         {QStringLiteral("script _root.gotoAndStop(a.html);")}},
    };
    for (const Step& s : steps) {
        // Leaving the box typed last commits it (again): that is no part of the step.
        neutral->setFocus();
        events.clear();
        s.act();
        // An editable list may see its text committed twice (its own list's activation and the
        // focus leaving it); the host takes a repeated report as no change.
        events.removeDuplicates();
        EXPECT_EQ(events, s.events);
    }
    // Binding alone refreshes the label, hidden or not.
    EXPECT_EQ(editor.lblScript->text(), QStringLiteral("play();"));
    editor.picFraSimpleScript()->setParent(&editor);
}

// The label list: the non-empty labels of the frame label layers of the given timeline, sorted,
// a label of two key frames twice.
TEST_F(SimpleEditorTest, LabelListFromTheLabelLayers) {
    LayerCollection timeline;
    auto labels = AddLayer(timeline, SymbolType::FrameLabel);
    Label(labels, 1, QStringLiteral("outro"));
    Label(labels, 5, QStringLiteral("intro"));
    Label(labels, 9, QString());
    auto more = AddLayer(timeline, SymbolType::FrameLabel);
    Label(more, 3, QStringLiteral("intro"));
    Label(more, 4, QStringLiteral("Middle"));
    AddLayer(timeline, SymbolType::FrameAction);
    // Another timeline's labels are not given, so not listed.
    LayerCollection other;
    Label(AddLayer(other, SymbolType::FrameLabel), 1, QStringLiteral("elsewhere"));

    editor.SetLabelTbl(timeline);
    QStringList listed;
    for (int i = 0; i < editor.Combo1->count(); ++i)
        listed << editor.Combo1->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("intro"), QStringLiteral("intro"),
                                   QStringLiteral("Middle"), QStringLiteral("outro")}));
    editor.SetLabelTbl(LayerCollection{});
    EXPECT_EQ(editor.Combo1->count(), 0);
}

// OK leaves blCancel false; Cancel and the close box set it. Changes made stay in the data.
TEST_F(SimpleEditorTest, EndingsSetBlCancel) {
    enum End { OK, Cancel, CloseBox };
    for (const End end : {OK, Cancel, CloseBox}) {
        SCOPED_TRACE(int(end));
        auto data = std::make_shared<clsScriptData>();
        editor.inScript(data);
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &editor);
            mode(1);
            if (end == OK)
                editor.cmdOK->click();
            else if (end == Cancel)
                editor.cmdCancel->click();
            else
                editor.close();
        });
        EXPECT_EQ(editor.ShowModal(), end != OK);
        EXPECT_EQ(editor.blCancel(), end != OK);
        EXPECT_EQ(data->eScriptMode(), 1);
        EXPECT_FALSE(editor.isVisible());
    }
}

} // namespace
