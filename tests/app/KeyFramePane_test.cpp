// The key-frame pane in the real window, offscreen: what it shows and enables for each kind of
// key frame, the held and tween re-fits, which toggles record undo steps, the step and copy
// buttons and the frame-range label.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/prompt.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/PanelWindow.h"
#include "tests/support/ModelProjects.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace modelproject;

class KeyFramePaneTest : public PanelWindowFixture<CountingCanvas> {
protected:
    template <class T = QWidget>
    T* control(const char* name) {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The enabled state of the boxes, in the order start, count, enabled, held, tween.
    std::string states() {
        std::string s;
        for (const char* name :
             {"txtSFrame", "txtFrameCnt", "chkObjVisible", "chkFixed", "chkTween"})
            s += control(name)->isEnabled() ? '1' : '0';
        return s;
    }
};

// Each kind shows the key-frame controls with its own boxes enabled and redraws the canvas once;
// a folder, a layer without key frames and a selection past the last key frame show none.
TEST_F(KeyFramePaneTest, EachKindShowsItsBoxesAndRedrawsOnce) {
    struct Case {
        const char* name;
        std::function<void(LayerCollection&)> make;
        bool shown;
        const char* states;
    };
    const Case cases[] = {
        {"background",
         [](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Background), 1, 3); }, true,
         "01001"},
        {"label", [](LayerCollection& l) { Label(AddLayer(l, SymbolType::FrameLabel), 1, "a"); },
         true, "10100"},
        {"sound", [](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Sound), 1, 3); }, true,
         "10000"},
        {"action", [](LayerCollection& l) { Action(AddLayer(l, SymbolType::FrameAction), 1, ""); },
         true, "10100"},
        {"element",
         [](LayerCollection& l) { AddKey(AddLayer(l, NewSymbol(SymbolType::Bitmap)), 1, 3); }, true,
         "11111"},
        {"folder", [](LayerCollection& l) { Folder(l, 0); }, false, ""},
        {"no key frames", [](LayerCollection& l) { AddLayer(l, NewSymbol(SymbolType::Bitmap)); },
         false, ""},
        {"selection past the last",
         [](LayerCollection& l) {
             auto layer = AddLayer(l, NewSymbol(SymbolType::Bitmap));
             AddKey(layer, 1, 2);
             AddKey(layer, 5, 2);
         },
         false, ""},
    };
    for (const Case& c : cases) {
        layers().Clear();
        c.make(layers());
        select(1);
        if (std::string(c.name) == "selection past the last")
            window.EditLayer()->SelectIndex(3);
        const int before = canvas->full;
        window.ShowEditFrame();
        EXPECT_EQ(canvas->full, before + 1) << c.name;
        EXPECT_EQ(control("picEditFrameNum")->isVisible(), c.shown) << c.name;
        EXPECT_EQ(control("cmdEditObjNext")->isVisible(), c.shown) << c.name;
        EXPECT_EQ(control("cmdCopyLObject0")->isVisible(), c.shown) << c.name;
        EXPECT_FALSE(control("cmdCopyLObject2")->isVisible()) << c.name;
        if (c.shown) {
            EXPECT_EQ(states(), c.states) << c.name;
        }
        EXPECT_TRUE(prompt.messages.empty())
            << c.name << ": " << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(window.Timeline().Editor().m_inNumTextBox().TextObject(), nullptr) << c.name;
    }
}

// The held box stretches a key frame to the next one (the last to the timeline's end, at least
// itself); the tween box stretches it to the next one or shrinks the last to one frame, and
// unchecking it keeps the count. A refill records nothing, even when the rules re-fit the key.
TEST_F(KeyFramePaneTest, HeldAndTweenRefitTheKeyFrame) {
    struct Case {
        const char* name;
        std::int32_t key;
        const char* box;
        bool check;
        std::int32_t endFrame;
        std::int32_t count;
        bool tweened = false;
    };
    const Case cases[] = {
        {"held fills the gap", 1, "chkFixed", true, 20, 9},
        {"held last up to the end", 2, "chkFixed", true, 20, 11},
        {"held last past the end", 2, "chkFixed", true, 5, 1},
        {"tween fills the gap", 1, "chkTween", true, 20, 9},
        {"tween last shrinks", 2, "chkTween", true, 20, 1},
        {"tween off keeps the count", 1, "chkTween", false, 20, 9, true},
    };
    for (const Case& c : cases) {
        layers().Clear();
        auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
        AddKey(layer, 1, 2, c.tweened);
        AddKey(layer, 10, 4);
        select(1, c.key);
        window.Edit()->nEndFrame = c.endFrame;
        const std::int32_t recorded = steps();
        ASSERT_EQ(control<QCheckBox>(c.box)->isChecked(), !c.check) << c.name;
        control<QCheckBox>(c.box)->setChecked(c.check);
        EXPECT_EQ(layer->Object(c.key)->DispCount(), c.count) << c.name;
        EXPECT_EQ(control<QLineEdit>("txtFrameCnt")->text(), QString::number(c.count)) << c.name;
        EXPECT_EQ(control("txtFrameCnt")->isEnabled(), !c.check) << c.name;
        EXPECT_EQ(steps(), recorded) << c.name;
    }
    // Held and tween together: the refill drops the tween.
    layers().Clear();
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    auto key = AddKey(layer, 1, 2);
    select(1);
    key->blTween(true);
    key->blFixed(true);
    const std::int32_t recorded = steps();
    window.ShowEditFrame();
    EXPECT_FALSE(key->blTween());
    EXPECT_FALSE(control<QCheckBox>("chkTween")->isChecked());
    EXPECT_EQ(steps(), recorded);
}

// Mouse clicks on the three boxes record a step each; the keyboard records only for the enabled
// box.
TEST_F(KeyFramePaneTest, MouseTogglesRecordKeyboardTogglesOfHeldAndTweenDoNot) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    AddKey(layer, 1, 2);
    AddKey(layer, 10, 4);
    struct Case {
        const char* box;
        bool mouse;
        int recorded;
    };
    for (const Case& c : {Case{"chkFixed", true, 1}, Case{"chkFixed", false, 0},
                          Case{"chkTween", true, 1}, Case{"chkTween", false, 0},
                          Case{"chkObjVisible", true, 1}, Case{"chkObjVisible", false, 1}}) {
        select(1);
        auto* box = control<QCheckBox>(c.box);
        const bool was = box->isChecked();
        const std::int32_t before = steps();
        const int views = canvas->view;
        if (c.mouse) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        } else {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
        ASSERT_NE(box->isChecked(), was) << c.box << c.mouse;
        EXPECT_EQ(steps() - before, c.recorded) << c.box << (c.mouse ? " mouse" : " keyboard");
        if (std::string(c.box) == "chkTween") {
            EXPECT_EQ(canvas->view - views, c.recorded) << c.box;
        }
    }
}

// The step buttons select the neighbour and refill without recording; the copy buttons take
// the neighbour's placement (its own tween points kept) and record, unless nothing differs.
TEST_F(KeyFramePaneTest, StepAndCopyButtons) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    auto first = AddKey(layer, 1, 2);
    auto second = AddKey(layer, 10, 4);
    ElementOf(first).X(30);
    select(1);
    EXPECT_FALSE(control("cmdEditObjPrevious")->isEnabled());
    EXPECT_FALSE(control("cmdCopyLObject0")->isEnabled());
    EXPECT_TRUE(control("cmdCopyLObject1")->isEnabled());
    const std::int32_t before = steps();
    QTest::mouseClick(control("cmdEditObjNext"), Qt::LeftButton);
    EXPECT_EQ(layer->SelectIndex(), 2);
    EXPECT_EQ(control<QLineEdit>("txtSFrame")->text(), QStringLiteral("10"));
    EXPECT_FALSE(control("cmdEditObjNext")->isEnabled());
    EXPECT_EQ(steps(), before);

    QTest::mouseClick(control("cmdCopyLObject0"), Qt::LeftButton);
    EXPECT_EQ(layer->SelectObject()->Element()->X(), 30);
    EXPECT_EQ(steps(), before + 1);
    // Equal now: a second copy changes nothing.
    QTest::mouseClick(control("cmdCopyLObject0"), Qt::LeftButton);
    EXPECT_EQ(steps(), before + 1);
    QTest::mouseClick(control("cmdEditObjPrevious"), Qt::LeftButton);
    EXPECT_EQ(layer->SelectIndex(), 1);
    (void)second;
}

// On frame layers the copy buttons take the neighbour's whole object, refill the pane and record
// one step that undo takes back; a neighbour that compares equal changes and records nothing
// (a label compares by its name alone, so a different anchor flag alone is not copied).
TEST_F(KeyFramePaneTest, CopyButtonsCopyFrameObjects) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::function<void(KeyFrameObject&, bool)> set; // the first key frame's values when true
        std::function<QString(const KeyFrameObject&)> values;
    };
    const Case cases[] = {
        {"background", SymbolType::Background,
         [](KeyFrameObject& o, bool first) {
             dynamic_cast<clsObjBackGround&>(o).BackColor(first ? 0x102030 : 0xFFFFFF);
         },
         [](const KeyFrameObject& o) {
             return QString::number(dynamic_cast<const clsObjBackGround&>(o).BackColor(), 16);
         }},
        {"label", SymbolType::FrameLabel,
         [](KeyFrameObject& o, bool first) {
             dynamic_cast<clsObjFrameLabel&>(o).LabelName(first ? QStringLiteral("始め")
                                                                : QStringLiteral("end"));
         },
         [](const KeyFrameObject& o) { return dynamic_cast<const clsObjFrameLabel&>(o).LabelName(); }},
        {"sound", SymbolType::Sound,
         [](KeyFrameObject& o, bool first) {
             auto& sound = dynamic_cast<clsObjSound&>(o);
             sound.Loops(first ? 3 : 0);
             sound.VolumeL(first ? 40 : 100);
         },
         [](const KeyFrameObject& o) {
             const auto& sound = dynamic_cast<const clsObjSound&>(o);
             return QStringLiteral("%1/%2").arg(sound.Loops()).arg(sound.VolumeL());
         }},
        {"action", SymbolType::FrameAction,
         [](KeyFrameObject& o, bool first) {
             auto& action = dynamic_cast<clsObjFrameAction&>(o);
             action.Script(first ? QStringLiteral("stop();") : QStringLiteral("play();"));
             action.Comment(first ? QStringLiteral("止める") : QString());
         },
         [](const KeyFrameObject& o) {
             const auto& action = dynamic_cast<const clsObjFrameAction&>(o);
             return action.Comment() + u'|' + action.Script();
         }},
    };
    for (const Case& c : cases) {
        layers().Clear();
        auto layer = AddLayer(layers(), c.type);
        auto first = AddKey(layer, 1, 2);
        auto second = AddKey(layer, 5, 2);
        c.set(*first->Object(), true);
        c.set(*second->Object(), false);
        const QString firstValues = c.values(*first->Object());
        const QString secondValues = c.values(*second->Object());
        ASSERT_NE(firstValues, secondValues) << c.name;
        const auto keyValues = [&](std::int32_t k) {
            return c.values(*layers().Item(1)->Object(k)->Object());
        };

        // Shown once, as the user sees it before copying it (the sound panel fits a stop time
        // left at "to the end" to the sound's length when it shows the key frame).
        select(1, 1);
        select(1, 2);
        ASSERT_TRUE(control("cmdCopyLObject0")->isEnabled()) << c.name;
        const std::int32_t before = steps();
        QTest::mouseClick(control("cmdCopyLObject0"), Qt::LeftButton);
        EXPECT_EQ(keyValues(2), firstValues) << c.name;
        EXPECT_NE(layers().Item(1)->Object(2)->Object(), first->Object())
            << c.name << ": a copy, not the neighbour's own object";
        EXPECT_EQ(steps(), before + 1) << c.name;
        if (c.type == SymbolType::FrameLabel) {
            EXPECT_EQ(in<QLineEdit>(FramePanel::Label, "txtFrameLabel")->text(), firstValues)
                << "the refilled panel shows the copy";
        }
        QTest::mouseClick(control("cmdCopyLObject0"), Qt::LeftButton);
        EXPECT_EQ(steps(), before + 1) << c.name << ": equal now, nothing recorded";
        window.mnuUndoRedo_Click(0);
        EXPECT_EQ(keyValues(2), secondValues) << c.name << ": undone";

        // The other way: the first key frame takes the next one's values.
        select(1, 1);
        QTest::mouseClick(control("cmdCopyLObject1"), Qt::LeftButton);
        EXPECT_EQ(keyValues(1), secondValues) << c.name;
    }

    // Labels equal in name are equal, whatever their anchor flags.
    layers().Clear();
    auto labels = AddLayer(layers(), SymbolType::FrameLabel);
    Label(labels, 1, QStringLiteral("a"), true);
    Label(labels, 5, QStringLiteral("a"));
    select(1, 2);
    const std::int32_t before = steps();
    QTest::mouseClick(control("cmdCopyLObject0"), Qt::LeftButton);
    EXPECT_FALSE(dynamic_cast<clsObjFrameLabel&>(*labels->Object(2)->Object()).blAnchor());
    EXPECT_EQ(steps(), before);
}

// The frame boxes stay the timeline's: a count typed and left is applied and recorded.
TEST_F(KeyFramePaneTest, FrameBoxesAreValidatedThroughTheTimeline) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    auto key = AddKey(layer, 1, 2);
    AddKey(layer, 10, 4);
    select(1);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* count = control<QLineEdit>("txtFrameCnt");
    count->setFocus();
    ASSERT_EQ(window.Timeline().Editor().m_inNumTextBox().TextObject(), count);
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("5"));
    const std::int32_t before = steps();
    control("txtSFrame")->setFocus();
    EXPECT_EQ(key->DispCount(), 5);
    EXPECT_EQ(steps(), before + 1);
    // A refill leaves no box bound.
    window.ShowEditFrame();
    EXPECT_EQ(window.Timeline().Editor().m_inNumTextBox().TextObject(), nullptr);
}

// The background panel docks behind the pane's controls and shows the colour on its bars; bar
// and box changes store, redraw and merge into one step tagged "BackGround" until a refill.
TEST_F(KeyFramePaneTest, BackgroundPanelBarsAndBoxesMergeIntoOneStep) {
    auto background = AddLayer(layers(), SymbolType::Background);
    auto key = AddKey(background, 1, 3);
    auto& colour = dynamic_cast<clsObjBackGround&>(*key->Object());
    colour.BackColorRed(0x11);
    colour.BackColorGreen(0x22);
    colour.BackColorBlue(0x33);
    AddKey(AddLayer(layers(), SymbolType::FrameLabel), 1, 1);
    select(1);
    QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::BackGround);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), pane());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(pane()->children().front(), frame) << "behind the pane's controls";
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(window.Seams().panels->BackGroundBarsColor(), 0x112233);
    EXPECT_EQ(frame->findChild<QLineEdit*>(QStringLiteral("txtG"))->text(), QStringLiteral("34"));

    const std::int32_t before = steps();
    const int redraws = canvas->full;
    frame->findChild<QScrollBar*>(QStringLiteral("hscR"))->setValue(0xFF);
    EXPECT_EQ(colour.BackColorRed(), 0xFF);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(window.m_cUndoRedo()->Tag(), QStringLiteral("BackGround"));
    EXPECT_GT(canvas->full, redraws);
    EXPECT_EQ(window.Seams().panels->BackGroundBarsColor(), 0xFF2233);
    frame->findChild<QScrollBar*>(QStringLiteral("hscB"))->setValue(0);
    EXPECT_EQ(steps(), before + 1) << "merged";

    // A value typed into a box goes through its bar; one out of range is refused.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* txtG = frame->findChild<QLineEdit*>(QStringLiteral("txtG"));
    for (const auto& [typed, green] : {std::pair{"300", 0x22}, std::pair{"128", 128}}) {
        txtG->setFocus();
        txtG->selectAll();
        QTest::keyClicks(txtG, QString::fromLatin1(typed));
        frame->findChild<QLineEdit*>(QStringLiteral("txtB"))->setFocus();
        EXPECT_EQ(colour.BackColorGreen(), green) << typed;
    }
    EXPECT_FALSE(prompt.messages.empty()) << "the range message";
    EXPECT_EQ(steps(), before + 1) << "merged";

    // A refill starts a new step; another layer's key frame takes the frame back.
    window.ShowEditFrame();
    frame->findChild<QScrollBar*>(QStringLiteral("hscR"))->setValue(1);
    EXPECT_EQ(steps(), before + 2);
    select(2);
    EXPECT_NE(frame->parentWidget(), pane());
    EXPECT_EQ(window.Seams().panels->BackGroundBarsColor(), std::nullopt);
}

// The swatch's colour chooser, shown as the window's modal dialog, sets the three bars and merges
// into the bars' step; cancelled, it changes nothing.
TEST_F(KeyFramePaneTest, BackgroundColourChooser) {
    auto key = AddKey(AddLayer(layers(), SymbolType::Background), 1, 3);
    auto& colour = dynamic_cast<clsObjBackGround&>(*key->Object());
    select(1);
    QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::BackGround);
    ASSERT_NE(frame, nullptr);
    frame->findChild<QScrollBar*>(QStringLiteral("hscR"))->setValue(7);
    const std::int32_t before = steps();
    struct Case {
        const char* name;
        bool cancel;
        std::int32_t bars;
    };
    for (const Case& c : {Case{"cancelled", true, 0x07FFFF}, Case{"chosen", false, 0x123456}}) {
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* chooser = dynamic_cast<frmColorEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            modal = window.blShowModal && prompt::ModalOpen();
            chooser->EditColor(0x563412);
            chooser->blCancel(c.cancel);
            chooser->done(0);
        });
        auto* swatch = frame->findChild<PictureBox*>(QStringLiteral("picBackColor"));
        QTest::mouseClick(swatch, Qt::LeftButton);
        EXPECT_TRUE(modal) << c.name;
        EXPECT_FALSE(window.blShowModal) << c.name;
        EXPECT_EQ(window.Seams().panels->BackGroundBarsColor(), c.bars) << c.name;
        EXPECT_EQ(colour.BackColor() & 0xFFFFFF,
                  (c.bars >> 16 & 255) | (c.bars & 0xFF00) | (c.bars & 255) << 16)
            << c.name;
        EXPECT_EQ(steps(), before) << c.name << ": merged with the bar's step";
        EXPECT_EQ(swatch->BackColor(), std::uint32_t(colour.BackColor())) << c.name;
    }
}

// The label panel: its caption, the anchor toggles of one display merged under the display
// counter's tag (which wraps after 511), the double-byte warning, and the name cleaned of tabs
// and line breaks, committed on leaving the box or on Enter.
TEST_F(KeyFramePaneTest, LabelPanelAnchorAndName) {
    auto layer = AddLayer(layers(), SymbolType::FrameLabel, QStringLiteral("見出し"));
    Label(layer, 1, QStringLiteral("カナ"));
    AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    select(1);
    QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::Label);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), pane());
    auto& label = dynamic_cast<clsObjFrameLabel&>(*layer->SelectObject()->Object());
    auto* anchor = frame->findChild<QCheckBox*>(QStringLiteral("chkAnchor"));
    auto* name = frame->findChild<QLineEdit*>(QStringLiteral("txtFrameLabel"));
    EXPECT_EQ(name->text(), QStringLiteral("カナ"));

    const std::int32_t before = steps();
    anchor->setChecked(true);
    anchor->setChecked(false);
    anchor->setChecked(true);
    EXPECT_TRUE(label.blAnchor());
    EXPECT_EQ(steps(), before + 1);
    const QString tag = window.m_cUndoRedo()->Tag();
    EXPECT_TRUE(tag.endsWith(QStringLiteral("lbl:chkAnchor"))) << tag.toStdString();
    ASSERT_EQ(prompt.messages.size(), 2u) << "each check of a katakana anchor warns";
    EXPECT_EQ(prompt.messages.front().text, QStringLiteral("アンカー名に全角文字は使用できません"));

    // 512 more displays bring the counter round to the same tag.
    for (int i = 0; i < 512; ++i)
        window.ShowEditFrame();
    anchor->setChecked(false);
    EXPECT_EQ(window.m_cUndoRedo()->Tag(), tag);
    EXPECT_EQ(steps(), before + 2);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* name;
        QString typed;
        bool enter;
        QString stored;
        int recorded;
    };
    const Case cases[] = {
        {"unchanged", QStringLiteral("カナ"), false, QStringLiteral("カナ"), 0},
        {"tab and line breaks", QStringLiteral("a\tb\r\n"), false, QStringLiteral("ab"), 1},
        {"same after cleaning", QStringLiteral("a\tb"), false, QStringLiteral("ab"), 1},
        {"enter", QStringLiteral("go"), true, QStringLiteral("go"), 1},
    };
    for (const Case& c : cases) {
        const std::int32_t recorded = steps();
        name->setFocus();
        name->setText(c.typed);
        if (c.enter)
            QTest::keyClick(name, Qt::Key_Return);
        else
            anchor->setFocus();
        EXPECT_EQ(label.LabelName(), c.stored) << c.name;
        EXPECT_EQ(name->text(), c.stored) << c.name;
        EXPECT_EQ(steps() - recorded, c.recorded) << c.name;
        anchor->setFocus();
    }
}

// A run of changes through one panel control is one undo step until a refill or a step of
// another control ends it; undoing the run restores the state before its first change.
TEST_F(KeyFramePaneTest, PanelRunsEndAtARefillOrAnotherControlsStep) {
    auto background = AddLayer(layers(), SymbolType::Background);
    AddKey(background, 1, 3);
    auto label = AddLayer(layers(), SymbolType::FrameLabel);
    Label(label, 1, QStringLiteral("a"));
    const auto colour = [&] { return window.Seams().panels->BackGroundBarsColor().value_or(-1); };
    const auto bar = [&](const char* name) {
        return window.Seams()
            .panels->FramehWnd(FramePanel::BackGround)
            ->findChild<QScrollBar*>(QString::fromLatin1(name));
    };
    select(1);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::int32_t before = steps();
    bar("hscR")->setValue(1);
    bar("hscG")->setValue(2);
    EXPECT_EQ(steps(), before + 1) << "one run";
    // The frame count typed into the pane's box is a step of its own, which ends the run.
    auto* count = control<QLineEdit>("txtFrameCnt");
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("7"));
    control("chkTween")->setFocus();
    EXPECT_EQ(steps(), before + 2);
    bar("hscB")->setValue(3);
    bar("hscR")->setValue(4);
    EXPECT_EQ(steps(), before + 3) << "a new run";
    EXPECT_EQ(colour(), 0x040203);
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(colour(), 0x0102FF) << "the whole run undone";
    window.mnuUndoRedo_Click(0);
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(colour(), 0xFFFFFF);

    // The label panel's tag carries the display counter, which runs up to 511 and round to 0:
    // every display starts a new run.
    std::int32_t row = 2;
    std::int32_t key = 1;
    window.SetLayers(-1, row, key);
    const auto toggle = [&] {
        auto* anchor = window.Seams()
                           .panels->FramehWnd(FramePanel::Label)
                           ->findChild<QCheckBox*>(QStringLiteral("chkAnchor"));
        anchor->setChecked(!anchor->isChecked());
        const QString tag = window.m_cUndoRedo()->Tag();
        EXPECT_TRUE(tag.endsWith(QStringLiteral("lbl:chkAnchor"))) << tag.toStdString();
        return tag.chopped(int(std::strlen("lbl:chkAnchor"))).toInt();
    };
    const std::int32_t first = toggle();
    for (std::int32_t n = first; n < 511; ++n)
        window.ShowEditFrame();
    const std::int32_t recorded = steps();
    for (const std::int32_t counter : {511, 0, 1}) {
        EXPECT_EQ(toggle(), counter);
        EXPECT_EQ(toggle(), counter);
        window.ShowEditFrame();
    }
    EXPECT_EQ(steps(), recorded + 3) << "one step per display";
}

// Loaded panel forms keep their frames hidden and undocked; unloading gives a docked frame back
// and drops the form with the object it shows; the next display loads the form again.
TEST_F(KeyFramePaneTest, PanelFormsLoadHiddenAndUnloadWithTheirObjects) {
    auto key = AddKey(AddLayer(layers(), SymbolType::Background), 1, 3);
    KeyFramePanels& panels = *window.Seams().panels;
    // Whatever the window showed goes with the forms.
    panels.UnloadFramePanels();
    panels.LoadFramePanels();
    QPointer<QWidget> frames[] = {panels.FramehWnd(FramePanel::BackGround),
                                  panels.FramehWnd(FramePanel::Label)};
    for (const auto& frame : frames) {
        ASSERT_FALSE(frame.isNull());
        EXPECT_FALSE(frame->isVisible());
        EXPECT_NE(frame->parentWidget(), pane());
    }
    select(1);
    ASSERT_EQ(frames[0]->parentWidget(), pane());
    const long held = key->Object().use_count();

    panels.UnloadFramePanels();
    EXPECT_TRUE(frames[0].isNull());
    EXPECT_TRUE(frames[1].isNull());
    EXPECT_EQ(key->Object().use_count(), held - 1) << "the shown object is released";
    EXPECT_EQ(panels.BackGroundBarsColor(), std::nullopt);

    window.ShowEditFrame();
    QWidget* again = panels.FramehWnd(FramePanel::BackGround);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parentWidget(), pane());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(panels.BackGroundBarsColor(), 0xFFFFFF);
}

// One frame shows its number and "[1]"; a range shows the cursor frame first.
TEST_F(KeyFramePaneTest, SelectedFrameRangeLabel) {
    window.SetSelFrame(0, 9);
    window.SetSelFrame(1, 9);
    EXPECT_EQ(control<QLabel>("lblSelFrame")->text(), QStringLiteral("9[1]"));
    window.SetSelFrame(1, 4);
    EXPECT_EQ(control<QLabel>("lblSelFrame")->text(), QStringLiteral("9-4[6]"));
}

} // namespace
