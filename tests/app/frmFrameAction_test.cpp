// The frame action panel docked in the real window, offscreen, with a fake simple action editor
// and a recording script editor: what it shows for free and simple actions, the merging of the
// script steps, the comment and the editor's commits, the editor's kind and text, the panel
// without script editing, and its layout.
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "tests/app/PanelWindow.h"
#include "tests/support/RecordingScriptEditing.h"
#include "tests/support/TextFits.h"
#include "ui/widgets/ControlPlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>
#include <vector>

namespace {

using namespace modelproject;

// Simple action controls on a form of their own: a mode list and a jump target box that write
// into the script and raise the events as the embedded editor does.
class FakeSimpleEditor : public SimpleScriptEditor {
public:
    FakeSimpleEditor() : form_(std::make_unique<QWidget>()) {
        box_ = new QWidget(form_.get());
        box_->setObjectName(QStringLiteral("picFraSimpleScript"));
        box_->resize(200, 120);
        mode_ = new QComboBox(box_);
        mode_->setObjectName(QStringLiteral("cboFScriptMode"));
        mode_->addItems({QStringLiteral("再生"), QStringLiteral("停止"), QStringLiteral("ジャンプ"),
                         QStringLiteral("前"), QStringLiteral("次"), QStringLiteral("URL")});
        target_ = new QLineEdit(box_);
        target_->setObjectName(QStringLiteral("txtFrame"));
        target_->move(0, 40);
        QObject::connect(mode_, &QComboBox::currentIndexChanged, mode_, [this](int i) {
            script_->eScriptMode(i);
            raise(true);
        });
        QObject::connect(target_, &QLineEdit::textChanged, target_, [this](const QString& text) {
            script_->strPrm1(text);
            raise(false);
        });
    }
    void SetLabelTbl(const vb::List<std::shared_ptr<clsLayer>>& layers) override {
        labelLayers = layers.Count();
    }
    void inScript(const std::shared_ptr<clsScriptData>& script) override {
        script_ = script;
        {
            const QSignalBlocker block(mode_);
            mode_->setCurrentIndex(script->eScriptMode());
        }
        raise(true);
    }
    std::shared_ptr<clsScriptData> inScript() const override { return script_; }
    bool ShowModal() override { return false; }
    QWidget* picFraSimpleScript() override { return box_; }
    std::int32_t ModeIndex() const override { return mode_->currentIndex(); }

    int labelLayers = -1;

private:
    void raise(bool mode) {
        if (mode && ModeChange)
            ModeChange(script_->eScriptMode());
        if (ScriptChange)
            ScriptChange(script_->Script());
    }

    std::unique_ptr<QWidget> form_;
    QWidget* box_;
    QComboBox* mode_;
    QLineEdit* target_;
    std::shared_ptr<clsScriptData> script_;
};

// Hands out fake simple action controls.
struct RecordingScriptEditor : RecordingScriptEditing {
    std::unique_ptr<SimpleScriptEditor> NewSimpleScriptEditor() override {
        if (!giveSimple)
            return nullptr;
        auto editor = std::make_unique<FakeSimpleEditor>();
        simple = editor.get();
        return editor;
    }

    bool giveSimple = true;
    FakeSimpleEditor* simple = nullptr;
};

class ActionPanelTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        window.Seams().script = script;
    }
    // A frame action layer with one key frame of `mode`, free text `text`; its action.
    clsObjFrameAction& addAction(std::int32_t mode, const QString& text) {
        auto layer = AddLayer(layers(), SymbolType::FrameAction, QStringLiteral("act"));
        Action(layer, 1, text);
        auto& action = dynamic_cast<clsObjFrameAction&>(*layer->Object(1)->Object());
        action.eScriptMode(mode);
        return action;
    }
    template <class T = QWidget>
    T* control(const char* name) {
        return in<T>(FramePanel::Action, name);
    }
    bool shown(const char* name) { return !control(name)->isHidden(); }
    QString label() { return control<QLabel>("lblScript")->text(); }

    std::shared_ptr<RecordingScriptEditor> script = std::make_shared<RecordingScriptEditor>();
};

// A free text shows in the label (tabs as four blanks, the ampersand as itself) with the edit
// button; a simple action shows the embedded controls on its mode, without the button. Neither
// records a step.
TEST_F(ActionPanelTest, FreeAndSimpleActionsShowWithoutAStep) {
    struct Case {
        const char* name;
        std::int32_t mode;
        QString text;
        QString shows;
        bool simple;
    };
    const Case cases[] = {
        {"free", clsScriptData::ModeFreeText, QStringLiteral("if (a && b)\n\tstop();"),
         QStringLiteral("if (a && b)\n    stop();"), false},
        {"stop", clsScriptData::ModeStop, QStringLiteral("trace(1);"), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layers().Clear();
        clsObjFrameAction& action = addAction(c.mode, c.text);
        Label(AddLayer(layers(), SymbolType::FrameLabel), 1, QStringLiteral("top"));
        select(1);
        const std::int32_t recorded = steps();
        window.ShowEditFrame();
        EXPECT_EQ(steps(), recorded);
        EXPECT_EQ(label(), c.simple ? action.Script() : c.shows);
        EXPECT_EQ(control<QCheckBox>("chkSimple")->isChecked(), c.simple);
        EXPECT_TRUE(control("chkSimple")->isEnabled());
        EXPECT_EQ(shown("cmdEditScript"), !c.simple);
        // Under the simple-action group the script text would show round its edges.
        EXPECT_EQ(shown("lblScript"), !c.simple);
        EXPECT_EQ(control<QPushButton>("cmdEditScript")->text(),
                  QStringLiteral("スクリプトを編集(&S)"));
        auto* simple = control("picFraSimpleScript");
        EXPECT_EQ(simple->parentWidget(), control("picFraScript"));
        EXPECT_EQ(!simple->isHidden(), c.simple);
        EXPECT_EQ(simple->findChild<QComboBox*>()->currentIndex(), c.mode);
        EXPECT_EQ(action.eScriptMode(), c.mode);
        EXPECT_EQ(script->simple->labelLayers, 2);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// Simple changes of one display merge under the script tag; a comment between splits them;
// switching to free mode brings the free text back under a new count, and switching back merges
// with it; checking the box with no mode chosen keeps the free text and records nothing.
TEST_F(ActionPanelTest, ScriptStepsMergeBySwitchCount) {
    clsObjFrameAction& action = addAction(clsScriptData::ModeGoto, QStringLiteral("trace(1);"));
    select(1);
    auto* target = control("picFraSimpleScript")->findChild<QLineEdit*>();
    auto* comment = control<QLineEdit>("txtFrameActionComment");
    const std::int32_t before = steps();
    target->setText(QStringLiteral("5"));
    target->setText(QStringLiteral("6"));
    EXPECT_EQ(steps(), before + 1);
    const QString first = tag();
    EXPECT_TRUE(first.contains(QStringLiteral("FA:ScriptChange"))) << first.toStdString();
    comment->setText(QStringLiteral("go"));
    QTest::keyClick(comment, Qt::Key_Return);
    EXPECT_EQ(action.Comment(), QStringLiteral("go"));
    target->setText(QStringLiteral("7"));
    EXPECT_EQ(steps(), before + 3);
    EXPECT_EQ(tag(), first) << "the same display and switch count";

    auto* simple = control<QCheckBox>("chkSimple");
    simple->setChecked(false);
    EXPECT_EQ(action.eScriptMode(), clsScriptData::ModeFreeText);
    EXPECT_EQ(label(), QStringLiteral("trace(1);"));
    EXPECT_TRUE(shown("cmdEditScript"));
    EXPECT_EQ(steps(), before + 4);
    const QString freeTag = tag();
    EXPECT_NE(freeTag, first);
    EXPECT_EQ(freeTag.left(freeTag.indexOf(u'F')), first.left(first.indexOf(u'F')));
    simple->setChecked(true);
    EXPECT_EQ(action.eScriptMode(), clsScriptData::ModeGoto);
    EXPECT_EQ(steps(), before + 4) << "merged with the switch to free mode";

    // No mode chosen in the list: checking keeps the free text.
    simple->setChecked(false);
    const std::int32_t recorded = steps();
    {
        auto* modes = control("picFraSimpleScript")->findChild<QComboBox*>();
        const QSignalBlocker block(modes);
        modes->setCurrentIndex(-1);
    }
    simple->setChecked(true);
    EXPECT_EQ(action.eScriptMode(), clsScriptData::ModeFreeText);
    EXPECT_EQ(steps(), recorded);
}

// The comment commits on Enter and on leaving the box, once per change; the editor's text is
// stored as free text, one step each, and only into a selected frame action.
TEST_F(ActionPanelTest, CommentAndEditorCommitsAreOneStepEach) {
    clsObjFrameAction& action = addAction(clsScriptData::ModeStop, QStringLiteral("old"));
    Label(AddLayer(layers(), SymbolType::FrameLabel), 1, QStringLiteral("top"));
    select(1);
    activate();
    auto* comment = control<QLineEdit>("txtFrameActionComment");
    struct Case {
        const char* typed;
        bool enter;
        int recorded;
    };
    for (const Case& c : {Case{"note", true, 1}, Case{"note", true, 0}, Case{"left", false, 1}}) {
        SCOPED_TRACE(c.typed);
        const std::int32_t recorded = steps();
        comment->setFocus();
        comment->setText(QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(comment, Qt::Key_Return);
        else
            control("chkSimple")->setFocus();
        EXPECT_EQ(action.Comment(), QString::fromLatin1(c.typed));
        EXPECT_EQ(steps() - recorded, c.recorded);
        EXPECT_EQ(tag(), QString());
    }

    ScriptTarget* panel = window.Seams().panels->PanelScript(FramePanel::Action);
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* text;
        int recorded;
    } commits[] = {{"old", 1}, {"old", 0}, {"next\tone", 1}};
    for (const auto& c : commits) {
        SCOPED_TRACE(c.text);
        const std::int32_t recorded = steps();
        panel->Script(QString::fromLatin1(c.text));
        EXPECT_EQ(action.eScriptMode(), clsScriptData::ModeFreeText);
        EXPECT_EQ(action.Script(), QString::fromLatin1(c.text));
        EXPECT_EQ(steps() - recorded, c.recorded);
    }
    EXPECT_EQ(label(), QStringLiteral("next    one"));
    // Another layer's key frame is selected: the text goes nowhere.
    select(2);
    const std::int32_t recorded = steps();
    panel->Script(QStringLiteral("lost"));
    EXPECT_EQ(action.Script(), QStringLiteral("next\tone"));
    EXPECT_EQ(steps(), recorded);
}

// The script editor gets the panel, the kind and the text: locked in simple mode, a frame
// action after switching to free mode (its text kept), and the edit button's text; the button
// shows an editor it loaded and only hands the text to one already open.
TEST_F(ActionPanelTest, ScriptEditorKindAndText) {
    clsObjFrameAction& action = addAction(clsScriptData::ModePlay, QStringLiteral("free();"));
    script->loaded = true;
    select(1);
    ScriptTarget* panel = window.Seams().panels->PanelScript(FramePanel::Action);
    EXPECT_EQ(script->target, panel);
    ASSERT_FALSE(script->texts.empty());
    EXPECT_EQ(script->texts.back(), std::pair(3, QString()));
    const auto texts = script->texts.size();
    control<QCheckBox>("chkSimple")->setChecked(false);
    EXPECT_EQ(script->types.back(), 0);
    EXPECT_EQ(script->texts.size(), texts) << "the editor's text stays";
    control<QCheckBox>("chkSimple")->setChecked(true);
    EXPECT_EQ(script->types.back(), 3);
    control<QCheckBox>("chkSimple")->setChecked(false);

    QTest::mouseClick(control("cmdEditScript"), Qt::LeftButton);
    EXPECT_EQ(script->texts.back(), std::pair(0, QStringLiteral("free();")));
    EXPECT_EQ(script->shows, 0);

    // Not loaded: the button binds the panel and shows the editor.
    script->loaded = false;
    script->target = nullptr;
    QTest::mouseClick(control("cmdEditScript"), Qt::LeftButton);
    EXPECT_EQ(script->target, panel);
    EXPECT_EQ(script->shows, 1);
    // A free action shown while the editor is open is handed over editable.
    window.ShowEditFrame();
    EXPECT_EQ(script->texts.back(), std::pair(0, QStringLiteral("free();")));
    (void)action;
}

// Without script editing, or without simple controls, the label shows the script, the simple
// box the mode but disabled; the edit button is disabled without script editing.
TEST_F(ActionPanelTest, ControlsWithoutScriptEditing) {
    struct Case {
        const char* name;
        bool installed;
        std::int32_t mode;
        bool simple;
    };
    const Case cases[] = {
        {"none, free", false, clsScriptData::ModeFreeText, false},
        {"none, stop", false, clsScriptData::ModeStop, true},
        {"no simple controls, free", true, clsScriptData::ModeFreeText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.Seams().script = c.installed ? script : nullptr;
        script->giveSimple = false;
        layers().Clear();
        clsObjFrameAction& action = addAction(c.mode, QStringLiteral("go & stop"));
        select(1);
        EXPECT_EQ(label(), action.Script());
        EXPECT_EQ(action.eScriptMode(), c.mode);
        EXPECT_EQ(control<QCheckBox>("chkSimple")->isChecked(), c.simple);
        EXPECT_FALSE(control("chkSimple")->isEnabled());
        EXPECT_EQ(control("cmdEditScript")->isEnabled(), c.installed);
        EXPECT_EQ(window.Seams()
                      .panels->FramehWnd(FramePanel::Action)
                      ->findChild<QWidget*>(QStringLiteral("picFraSimpleScript")),
                  nullptr);
    }
}

// The panel is at least 4560 twips high; the script frame, the label and the button follow.
TEST_F(ActionPanelTest, ResizeLaysOutFromTheHeight) {
    addAction(clsScriptData::ModeFreeText, QString());
    select(1);
    KeyFramePanels& panels = *window.Seams().panels;
    for (const auto& [height, laid] : {std::pair{3000, 4560}, std::pair{6000, 6000}}) {
        SCOPED_TRACE(height);
        panels.Resize(FramePanel::Action, height);
        const int frame = laid - 960 - 7 * 15; // twips
        EXPECT_EQ(ControlPlace::Height(panels.FramehWnd(FramePanel::Action)), float(laid));
        EXPECT_EQ(ControlPlace::Height(control("picFraScript")), float(frame));
        QWidget* button = control("cmdEditScript");
        EXPECT_EQ(ControlPlace::Top(button), frame - ControlPlace::Height(button) - 13 * 15);
        EXPECT_EQ(ControlPlace::Height(control("lblScript")),
                  frame - ControlPlace::Top(control("lblScript")) - 7 * 15);
    }
}

// A free script's first line stands below the simple mode box, which shows its text whole.
TEST_F(ActionPanelTest, TheScriptStartsBelowTheSimpleModeBox) {
    addAction(clsScriptData::ModeFreeText,
              QStringLiteral("trace(\"a first line long enough to reach the right edge\");"));
    select(1);
    window.ShowEditFrame();
    auto* box = control<QCheckBox>("chkSimple");
    auto* script = control<QLabel>("lblScript");
    ASSERT_EQ(box->parentWidget(), script->parentWidget());
    EXPECT_EQ(textfits::Whole(box), QString());
    EXPECT_GE(box->height(), box->fontMetrics().height());
    EXPECT_GT(script->y(), box->geometry().bottom());
    // The label draws its first line at its top.
    EXPECT_GE(script->height(), script->fontMetrics().height());
    EXPECT_TRUE(script->isVisible());
    EXPECT_TRUE(box->isVisible());
}

} // namespace
