// The timeline surface driven through the real picTimeLine: row presses, the key-frame drag,
// the ruler scrub, keys, tips and the frame boxes.
#include "model/elements/clsLayerObjElement.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/main/KeyFrameFixtures.h"

#include <QHelpEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace keyframe_test;

namespace {

std::shared_ptr<clsLayer> text(std::vector<KeyFrameSpec> keys) {
    return layerOf(SymbolType::Text, std::move(keys));
}

std::vector<int> selection(const Frames& t) {
    return {t.edit->nSelFrame, t.edit->nSelFrameEnd};
}

TEST(TimelineFrames, RowPressesSelectFramesAndKeyFrames) {
    Frames t({text({{3, 4}, {10, 5}, {20, 2}}), text({{1, 30}})});
    // A plain press selects the frame and the key frame holding it.
    t.press(Frames::frameX(12), rowY(1));
    t.release(Frames::frameX(12), rowY(1));
    EXPECT_EQ(selection(t), (std::vector<int>{12, 12}));
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
    EXPECT_EQ(t.timeline.Tag, QStringLiteral("SelRow"));
    EXPECT_EQ(t.services.editFrames, 1);
    EXPECT_EQ(t.services.focus, 1);
    // Shift extends from the anchor; the key frame stays.
    t.press(Frames::frameX(16), rowY(1), Qt::ShiftModifier);
    EXPECT_EQ(selection(t), (std::vector<int>{12, 16}));
    EXPECT_EQ(t.services.editFrames, 1);
    // Without Shift again: one frame; a gap leaves the key frame selected.
    t.press(Frames::frameX(8), rowY(1));
    EXPECT_EQ(selection(t), (std::vector<int>{8, 8}));
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
    EXPECT_EQ(t.services.editFrames, 1);
    EXPECT_TRUE(t.services.undo.empty());

    // Ctrl adds a key frame where none starts, and selects it.
    t.press(Frames::frameX(8), rowY(1), Qt::ControlModifier);
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{3, 4}, {8, 1}, {10, 5}, {20, 2}}));
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
    EXPECT_EQ(t.services.undo.size(), 1u);
    // Where one starts: nothing, and it is not selected anew.
    t.press(Frames::frameX(10), rowY(1), Qt::ControlModifier);
    EXPECT_EQ(t.layer(1)->ObjectCount(), 4);
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
    EXPECT_EQ(t.services.undo.size(), 1u);
    // Inside a plain key frame's span: it ends before the new one-frame key frame.
    t.press(Frames::frameX(12), rowY(1), Qt::ControlModifier);
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{3, 4}, {8, 1}, {10, 2}, {12, 1}, {20, 2}}));
    EXPECT_EQ(t.services.undo.size(), 2u);
    EXPECT_EQ(t.services.undo.back().tag, QString());
}

TEST(TimelineFrames, PressOnAnotherRowIsHandedToTheTable) {
    Frames t({text({{3, 4}}), text({{1, 30}})});
    t.press(Frames::frameX(6), rowY(2));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(t.edit->nSelLayer, 2);
    EXPECT_EQ(selection(t), (std::vector<int>{6, 6}));
    EXPECT_EQ(t.timeline.Tag, QStringLiteral("SelRow"));
    // The table committed the pending edit; the timeline did not again.
    EXPECT_EQ(t.services.focus, 1);
    EXPECT_GE(t.services.editFrames, 1);

    // With Shift the table extends the layer selection; the edited layer and frames stay.
    t.reset();
    t.press(Frames::frameX(20), rowY(1), Qt::ShiftModifier);
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(t.edit->nSelLayerEnd, 1);
    EXPECT_EQ(selection(t), (std::vector<int>{6, 6}));
    EXPECT_EQ(t.timeline.Tag, QString());
    EXPECT_EQ(t.services.focus, 1);
    EXPECT_EQ(t.services.editFrames, 1);
}

TEST(TimelineFrames, RightPressInsideTheSelectionKeepsItAndOpensTheMenu) {
    Frames t({text({{3, 4}, {10, 5}}), text({{1, 30}})});
    t.press(Frames::frameX(10), rowY(1));
    t.press(Frames::frameX(14), rowY(1), Qt::ShiftModifier);
    t.press(Frames::frameX(12), rowY(1), {}, Qt::RightButton);
    EXPECT_EQ(selection(t), (std::vector<int>{10, 14}));
    EXPECT_EQ(t.timeline.Tag, QString());
    t.release(Frames::frameX(12), rowY(1), {}, Qt::RightButton);
    EXPECT_TRUE(t.editor.mnuTimeLine().isVisible());
    EXPECT_TRUE(t.enabled("mnuCopyKeyFrames"));
    t.editor.mnuTimeLine().hide();

    // Outside the selection the frame is selected first.
    t.press(Frames::frameX(30), rowY(1), {}, Qt::RightButton);
    EXPECT_EQ(selection(t), (std::vector<int>{30, 30}));

    // On another layer's row inside the selection: that layer is edited, the frames stay.
    t.press(Frames::frameX(30), rowY(2), {}, Qt::RightButton);
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(selection(t), (std::vector<int>{30, 30}));
    t.release(Frames::frameX(30), rowY(2), {}, Qt::RightButton);
    EXPECT_TRUE(t.editor.mnuTimeLine().isVisible());
    t.editor.mnuTimeLine().hide();

    // Below the rows no menu opens; in the ruler the jump menu does.
    t.release(Frames::frameX(30), 150, {}, Qt::RightButton);
    EXPECT_FALSE(t.editor.mnuTimeLine().isVisible());
    t.release(Frames::frameX(30), 10, {}, Qt::RightButton);
    EXPECT_TRUE(t.editor.mnuTimeLine2().isVisible());
    t.editor.mnuTimeLine2().hide();
}

TEST(TimelineFrames, DoubleClickEntersDragModeAndDragsMoveTheKeyFrame) {
    Frames t({text({{5, 5}, {20, 3}})});
    // In a gap nothing happens.
    t.doubleClick(Frames::frameX(15), rowY(1));
    EXPECT_FALSE(t.layer(1)->blMouseEdit());

    t.doubleClick(Frames::frameX(7), rowY(1));
    EXPECT_TRUE(t.layer(1)->blMouseEdit());
    EXPECT_EQ(selection(t), (std::vector<int>{5, 9}));
    EXPECT_EQ(t.timeline.Tag, QString());
    t.reset();

    // The body by two frames.
    const int body = Frames::frameX(7);
    t.press(body, rowY(1));
    EXPECT_EQ(t.timeline.Tag, QStringLiteral("SelBounds"));
    t.move(body + 16, rowY(1));
    EXPECT_EQ(selection(t), (std::vector<int>{7, 11}));
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{5, 5}, {20, 3}})); // only the release moves it
    t.release(body + 16, rowY(1));
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{7, 5}, {20, 3}}));
    EXPECT_EQ(t.txtSFrame.text(), QStringLiteral("7"));
    EXPECT_EQ(t.txtFrameCnt.text(), QStringLiteral("5"));
    EXPECT_EQ(t.services.undo.size(), 1u);
    EXPECT_EQ(t.services.shownFrames, std::vector<std::int32_t>{0});
    EXPECT_TRUE(t.layer(1)->blMouseEdit());

    // The start edge far left: it stops at frame 1.
    const int startEdge = (7 - 1) * 8 - 2;
    t.press(startEdge, rowY(1));
    t.move(startEdge - 80, rowY(1));
    t.release(startEdge - 80, rowY(1));
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 11}, {20, 3}}));

    // The end edge far right: it stops before the next key frame.
    const int endEdge = 11 * 8;
    t.press(endEdge, rowY(1));
    t.move(endEdge + 160, rowY(1));
    t.release(endEdge + 160, rowY(1));
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 19}, {20, 3}}));
    EXPECT_EQ(t.services.undo.size(), 3u);

    // A press off the key frame ends the drag mode and acts as a plain press.
    t.press(Frames::frameX(22), rowY(1));
    EXPECT_FALSE(t.layer(1)->blMouseEdit());
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
}

TEST(TimelineFrames, DraggingPastTheEdgesScrolls) {
    Frames t({text({{5, 5}})});
    t.doubleClick(Frames::frameX(6), rowY(1));
    const int body = Frames::frameX(6);
    t.press(body, rowY(1));
    for (int i = 0; i < 3; ++i)
        t.move(395, rowY(1));
    EXPECT_EQ(t.hsc.value(), 4);
    EXPECT_GE(t.hsc.maximum(), t.hsc.value() + t.hsc.pageStep());
    // 395 + 3 frames of scroll from the press at 43: 47 frames.
    EXPECT_EQ(selection(t), (std::vector<int>{52, 56}));
    t.release(395, rowY(1));
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{52, 5}}));

    // Past the left edge the scroll stops at frame 1.
    t.press(Frames::frameX(53) - 3 * 8, rowY(1));
    for (int i = 0; i < 6; ++i)
        t.move(5, rowY(1));
    EXPECT_EQ(t.hsc.value(), 1);
}

TEST(TimelineFrames, AltReleasesShiftTheSelectedFrames) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Spans after;
        std::size_t steps;
    };
    const Case cases[] = {
        {Qt::AltModifier, {{1, 7}, {17, 5}}, 1},
        {Qt::AltModifier | Qt::ControlModifier, {{1, 13}, {23, 5}}, 1},
        {Qt::ShiftModifier, {{1, 10}, {20, 5}}, 0},
        {Qt::NoModifier, {{1, 10}, {20, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        Frames t({text({{1, 10}, {20, 5}})});
        t.press(Frames::frameX(3), rowY(1));
        t.move(Frames::frameX(5), rowY(1));
        EXPECT_EQ(selection(t), (std::vector<int>{3, 5}));
        t.release(Frames::frameX(5), rowY(1), c.modifiers);
        EXPECT_EQ(spans(*t.layer(1)), c.after);
        EXPECT_EQ(t.services.undo.size(), c.steps);
    }
}

TEST(TimelineFrames, RulerScrubShowsTheFrameUnderTheMouse) {
    Frames t({text({{1, 10}})});
    const QRgb red = qRgb(255, 0, 0);
    const auto at = [&](int x) { return t.timeline.Image().pixel(x, 150) | 0xFF000000u; };
    t.press(Frames::frameX(7), 10);
    EXPECT_EQ(t.timeline.Tag, QStringLiteral("Prev"));
    EXPECT_EQ(at(6 * 8 + 3), red | 0xFF000000u);
    t.move(Frames::frameX(9), 10);
    t.move(Frames::frameX(9) + 1, 10); // the same frame: nothing asked
    EXPECT_NE(at(6 * 8 + 3), red | 0xFF000000u);
    EXPECT_EQ(at(8 * 8 + 3), red | 0xFF000000u);
    t.release(Frames::frameX(9), 10);
    EXPECT_NE(at(8 * 8 + 3), red | 0xFF000000u);
    EXPECT_EQ(t.services.shownFrames, (std::vector<std::int32_t>{7, 9, 0}));

    // An empty timeline has nothing to scrub.
    Frames empty({});
    empty.press(Frames::frameX(7), 10);
    EXPECT_EQ(empty.timeline.Tag, QString());
    EXPECT_TRUE(empty.services.shownFrames.empty());
}

TEST(TimelineFrames, KeysMoveTheSelectionAndRunTheCommands) {
    Frames t({text({{1, 4}, {5, 2}, {9, 2}}), text({{1, 3}})});
    t.select(1, 2);
    t.key(Qt::Key_Left);
    EXPECT_EQ(selection(t), (std::vector<int>{1, 2}));
    t.key(Qt::Key_Right);
    t.key(Qt::Key_Right);
    t.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection(t), (std::vector<int>{3, 4}));
    t.key(Qt::Key_Left);
    EXPECT_EQ(selection(t), (std::vector<int>{2, 3}));
    t.select(2147483647, 5);
    t.key(Qt::Key_Right);
    EXPECT_EQ(selection(t), (std::vector<int>{2147483647, 5}));

    // Enter selects the key frame at the cursor.
    t.select(6, 6);
    t.key(Qt::Key_Return);
    EXPECT_EQ(t.layer(1)->SelectIndex(), 2);
    EXPECT_EQ(t.services.editFrames, 1);

    // Esc leaves the drag mode, and so does the loss of focus, but not to a pop-up menu.
    t.layer(1)->blMouseEdit(true);
    t.key(Qt::Key_Escape);
    EXPECT_FALSE(t.layer(1)->blMouseEdit());
    t.layer(1)->blMouseEdit(true);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&t.timeline, &popup);
    EXPECT_TRUE(t.layer(1)->blMouseEdit());
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&t.timeline, &away);
    EXPECT_FALSE(t.layer(1)->blMouseEdit());

    // Delete removes the key frames starting in the selection.
    t.select(4, 9);
    t.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t.layer(1)->ObjectCount(), 3);
    t.key(Qt::Key_Delete);
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 4}}));
    EXPECT_EQ(t.services.undo.size(), 1u);

    // Down goes to the table.
    t.key(Qt::Key_Down);
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
}

// A layer of the type with one key frame from frame 3 lasting 2 frames.
std::shared_ptr<clsLayer> oneKey(std::int32_t type) {
    return layerOf(type, {{3, 2}});
}

TEST(TimelineFrames, TipsNameTheKeyFrameUnderTheMouse) {
    const std::int32_t types[] = {
        SymbolType::Background, SymbolType::FrameLabel,  SymbolType::Bitmap, SymbolType::Text,
        SymbolType::Sound,      SymbolType::Vector,      SymbolType::Sprite, SymbolType::Movie,
        SymbolType::MovieEmpty, SymbolType::FrameAction, SymbolType::Button, SymbolType::Koma,
        SymbolType::LayerFolder};
    for (const std::int32_t type : types) {
        SCOPED_TRACE(type);
        auto layer = oneKey(type);
        const auto& key = layer->Object(1);
        QString expected = layer->SymbolData()->TypeTextEx() + QStringLiteral(" [3(2)]");
        if (auto* label = dynamic_cast<clsObjFrameLabel*>(key->Object().get())) {
            label->LabelName(QStringLiteral("start"));
            expected += QStringLiteral("\r\n[start]");
        } else if (auto* sound = dynamic_cast<clsObjSound*>(key->Object().get())) {
            expected += QStringLiteral("\r\n[") + sound->TimeLineText() + u']';
        } else if (auto* action = dynamic_cast<clsObjFrameAction*>(key->Object().get())) {
            action->Comment(QStringLiteral("go"));
            expected += QStringLiteral("\r\n[go]");
        } else if (const auto element = key->Element()) {
            element->X(12.5F);
            element->Y(-3.0F);
            expected += QStringLiteral("\r\nX：12.5 Y：-3");
        }
        if (type == SymbolType::Background || type == SymbolType::LayerFolder)
            expected.clear();
        Frames t({layer});
        t.hover(Frames::frameX(3), rowY(1));
        EXPECT_EQ(t.editor.TimeLineTipText(), expected);
        EXPECT_EQ(t.editor.nTipLayer(), 1);
        // Over the key frame's second frame the same tip; over a frame no key frame holds none;
        // below the rows another row.
        t.hover(Frames::frameX(4), rowY(1));
        EXPECT_EQ(t.editor.TimeLineTipText(), expected);
        t.hover(Frames::frameX(6), rowY(1));
        EXPECT_EQ(t.editor.TimeLineTipText(), QString());
        EXPECT_EQ(t.editor.nTipLayer(), 1);
        t.hover(Frames::frameX(4), 150);
        EXPECT_EQ(t.editor.nTipLayer(), 2);
    }
}

TEST(TimelineFrames, TipsGoToTheToolTipWindowAndDragModeSetsTheCursor) {
    testApplication();
    QWidget owner;
    ToolTipWindow* tips = mToolTips::CreateToolTipWindow(&owner);
    Frames t({text({{3, 2}})});
    t.services.tips = tips;
    tips->AddTool(&t.timeline, QString(), 1);
    t.hover(Frames::frameX(3), rowY(1));
    const QString tip = t.editor.TimeLineTipText();
    EXPECT_FALSE(tip.isEmpty());
    // Shown, the tip is what the window's tooltip shows; the refresh's move to (0, 0) changes
    // nothing.
    QHelpEvent help(QEvent::ToolTip, QPoint(Frames::frameX(3), rowY(1)),
                    t.timeline.mapToGlobal(QPoint(Frames::frameX(3), rowY(1))));
    QApplication::sendEvent(&t.timeline, &help);
    ASSERT_NE(tips->Tip(), nullptr);
    EXPECT_EQ(tips->Tip()->text(), tip);
    t.hover(0, 0);
    EXPECT_EQ(t.editor.TimeLineTipText(), tip);
    EXPECT_EQ(t.editor.nTipLayer(), 1);
    tips->Pop();
    t.hover(0, 0);
    EXPECT_EQ(t.editor.TimeLineTipText(), QString());
    t.layer(1)->blMouseEdit(true);
    t.hover((3 - 1) * 8 - 2, rowY(1));
    EXPECT_EQ(t.timeline.cursor().shape(), Qt::SizeHorCursor);
    t.hover(Frames::frameX(3), rowY(1));
    EXPECT_EQ(t.timeline.cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(t.editor.TimeLineTipText(), QString());
    EXPECT_EQ(t.editor.nTipLayer(), 0);
}

TEST(TimelineFrames, StartFrameBoxLimitsFollowTheNeighbours) {
    struct Case {
        const char* name;
        std::vector<KeyFrameSpec> keys;
        std::int32_t selected;
        double min, max;
    };
    const Case cases[] = {
        {"plain before a key frame at 30", {{10, 5}, {30, 2}}, 1, 1, 25},
        {"tweened before a key frame at 30", {{10, 5, true}, {30, 2}}, 1, 1, 29},
        {"held before a key frame at 30", {{10, 5, false, true, true}, {30, 2}}, 1, 1, 29},
        {"last", {{10, 5}, {30, 2}}, 2, 15, 32767},
        {"after a tweened one", {{10, 5, true}, {30, 2}}, 2, 11, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames t({text(c.keys)});
        t.layer(1)->SelectIndex(c.selected);
        t.editor.txtSFrame_GotFocus();
        EXPECT_EQ(t.editor.m_inNumTextBox().TextObject(), &t.txtSFrame);
        EXPECT_EQ(t.editor.m_inNumTextBox().mode(), 0);
        EXPECT_EQ(t.editor.m_inNumTextBox().Min(), c.min);
        EXPECT_EQ(t.editor.m_inNumTextBox().Max(), c.max);
    }
}

TEST(TimelineFrames, FrameCountBoxStopsBeforeTheNextKeyFrame) {
    ScriptedPrompt prompt;
    Frames t({text({{5, 5}, {30, 2}})});
    t.txtFrameCnt.setText(QStringLiteral("5"));
    t.editor.txtFrameCnt_GotFocus();
    EXPECT_EQ(t.editor.m_inNumTextBox().Min(), 1);
    EXPECT_EQ(t.editor.m_inNumTextBox().Max(), 25);
    // Reaching into the key frame at 30 is refused by the box and changes nothing.
    t.txtFrameCnt.setText(QStringLiteral("30"));
    EXPECT_TRUE(t.editor.m_inNumTextBox().m_Object_Validate());
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{5, 5}, {30, 2}}));
    EXPECT_TRUE(t.services.undo.empty());
    // Up to the frame before it is applied, one step; separators read as the box reads them.
    t.txtFrameCnt.setText(QStringLiteral("2,0"));
    EXPECT_FALSE(t.editor.m_inNumTextBox().m_Object_Validate());
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{5, 20}, {30, 2}}));
    t.txtFrameCnt.setText(QStringLiteral("25"));
    EXPECT_FALSE(t.editor.m_inNumTextBox().m_Object_Validate());
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{5, 25}, {30, 2}}));
    EXPECT_EQ(t.services.undo.size(), 2u);
    // The same value again records nothing.
    EXPECT_FALSE(t.editor.m_inNumTextBox().m_Object_Validate());
    EXPECT_EQ(t.services.undo.size(), 2u);
    // The last key frame may last up to 32767 frames.
    t.layer(1)->SelectIndex(2);
    t.editor.txtFrameCnt_GotFocus();
    EXPECT_EQ(t.editor.m_inNumTextBox().Max(), 32767);
}

TEST(TimelineFrames, StartFrameBoxMovesAndRefitsTheKeyFrame) {
    Frames t({text({{1, 10, true}, {12, 3}, {30, 2}})});
    t.layer(1)->SelectIndex(2);
    t.txtSFrame.setText(QStringLiteral("12"));
    t.editor.txtSFrame_GotFocus();
    EXPECT_EQ(t.editor.m_inNumTextBox().Min(), 2);
    EXPECT_EQ(t.editor.m_inNumTextBox().Max(), 27);
    t.txtSFrame.setText(QStringLiteral("20"));
    EXPECT_FALSE(t.editor.m_inNumTextBox().m_Object_Validate());
    // The tweened key frame before it now reaches it.
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 19}, {20, 3}, {30, 2}}));
    EXPECT_EQ(t.txtFrameCnt.text(), QStringLiteral("3"));
    EXPECT_EQ(t.services.shownFrames, std::vector<std::int32_t>{0});
    EXPECT_EQ(t.services.undo.size(), 1u);
    // The focus of the box binds it as the platform delivers it.
    QWidget host;
    t.txtFrameCnt.setParent(&host);
    host.show();
    t.txtFrameCnt.setFocus();
    QApplication::processEvents();
    if (t.txtFrameCnt.hasFocus()) {
        EXPECT_EQ(t.editor.m_inNumTextBox().TextObject(), &t.txtFrameCnt);
    }
    t.txtFrameCnt.setParent(nullptr);
}

TEST(TimelineFrames, PanelBoxesAreValidatedByTheirPanel) {
    struct Case {
        std::int32_t type;
        FramePanel panel;
    };
    const Case cases[] = {{SymbolType::Sound, FramePanel::Sound},
                          {SymbolType::Background, FramePanel::BackGround},
                          {SymbolType::Bitmap, FramePanel::Bitmap},
                          {SymbolType::FrameLabel, FramePanel::Bitmap}};
    for (const Case& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(c.type);
            Frames t({oneKey(c.type)});
            QLineEdit other;
            other.setText(QStringLiteral("7"));
            t.services.panelChanged = changed;
            t.editor.SetNumTextBox(&other, 1, -1, -1);
            EXPECT_FALSE(t.editor.m_inNumTextBox().m_Object_Validate());
            ASSERT_EQ(t.services.panelValidates.size(), 1u);
            EXPECT_EQ(t.services.panelValidates[0].panel, c.panel);
            EXPECT_EQ(t.services.undo.size(), changed ? 1u : 0u);
        }
    }
}

} // namespace
