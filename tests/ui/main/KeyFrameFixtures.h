#pragma once

#include "model/project/mdlMainProject.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/ScriptEditing.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/mToolTips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace keyframe_test {

using namespace timeline_test;

// The window as the key-frame editing sees it: the selection and the shown frame follow what
// the editor asks, as the window's own steps do; the panels' validation and the script editor
// are recorded.
class FrameServices : public FakeServices {
public:
    EditState* edit = nullptr;
    ToolTipWindow* tips = nullptr;
    struct PanelValidate {
        FramePanel panel;
        QString text;
    };
    std::vector<PanelValidate> panelValidates;
    bool panelChanged = false;
    ScriptEditing* script = nullptr;
    std::map<FramePanel, ScriptTarget*> targets;
    bool dockVisible = false;
    int dockHidden = 0;

    void SetSelFrame(std::int32_t which, std::int32_t frame) override {
        FakeServices::SetSelFrame(which, frame);
        (which == 0 ? edit->nSelFrame : edit->nSelFrameEnd) = frame;
    }
    void ShowEditSWFBitmap(std::int32_t frame) override {
        FakeServices::ShowEditSWFBitmap(frame);
        edit->nShownFrame = frame != 0 ? frame : edit->nSelFrame;
    }
    ToolTipWindow* hToolTip() override { return tips; }
    bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) override {
        panelValidates.push_back({panel, box.TextObject() ? box.TextObject()->text() : QString()});
        return panelChanged;
    }
    ScriptEditing* ScriptEditor() override { return script; }
    ScriptTarget* FramePanelScript(FramePanel panel) override {
        const auto it = targets.find(panel);
        return it == targets.end() ? nullptr : it->second;
    }
    bool picFraScriptEditorVisible() const override { return dockVisible; }
    void HideScriptEditorDock() override { ++dockHidden; }
};

// y inside the timeline row of display row r (1 for the first row shown).
inline int rowY(int r) {
    return 26 + 18 * (r - 1) + 9;
}

// The table, the timeline (400 pixels: 50 frames of 8 from frame 1), the two frame boxes and
// the editor with the timeline's handlers connected, over the given layers.
struct Frames : TimelineSurfaces<FrameServices> {
    QLineEdit txtSFrame;
    QLineEdit txtFrameCnt;

    explicit Frames(std::vector<std::shared_ptr<clsLayer>> layers, std::int32_t endFrame = 0)
        : TimelineSurfaces(200) {
        services.edit = edit.get();
        editor.ConnectTimeLine(nullptr, nullptr);
        editor.FrameBoxes(&txtSFrame, &txtFrameCnt);
        for (auto& l : layers)
            services.layers->Add(l);
        mdlMain::LinkAllLayerFolders(*services.layers);
        editor.DrawTimeLineScale(true);
        editor.SelectLayers(1, 0, 1);
        if (endFrame != 0)
            edit->nEndFrame = endFrame;
        reset();
    }
    void reset() {
        services.undo.clear();
        services.shownFrames.clear();
        services.selFrames.clear();
        services.editFrames = 0;
        services.focus = 0;
    }
    std::shared_ptr<clsLayer> layer(int i) { return services.layers->Item(i); }
    // x in the middle of frame f while frame 1 is shown first.
    static int frameX(int f) { return (f - 1) * 8 + 3; }

    // Mouse events on the timeline, in place of the table's.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButtons held = Qt::NoButton) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            held = button;
        SendMouse(timeline, type, x, y, button, held, modifiers);
    }
    void press(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier,
               Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, x, y, b, m);
    }
    void move(int x, int y) { mouse(QEvent::MouseMove, x, y, Qt::NoButton, {}, Qt::LeftButton); }
    void hover(int x, int y) { mouse(QEvent::MouseMove, x, y, Qt::NoButton); }
    void release(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier,
                 Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, x, y, b, m);
    }
    // Press and release, then the second press of a double click and its release.
    void doubleClick(int x, int y) {
        press(x, y);
        release(x, y);
        mouse(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton);
        release(x, y);
    }
    void key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, qtKey, m);
        QApplication::sendEvent(&timeline, &event);
    }
    void select(std::int32_t from, std::int32_t to) {
        edit->nSelFrame = from;
        edit->nSelFrameEnd = to;
    }
    bool enabled(const char* name) {
        for (QAction* a : editor.mnuTimeLine().actions())
            if (a->objectName() == QLatin1String(name))
                return a->isEnabled();
        ADD_FAILURE() << "no item " << name;
        return false;
    }
    void trigger(const char* name) {
        for (QAction* a : editor.mnuTimeLine().actions())
            if (a->objectName() == QLatin1String(name))
                a->trigger();
    }
};

// Key frames of a layer as (start, count) pairs.
inline std::vector<std::pair<int, int>> spans(const clsLayer& layer) {
    std::vector<std::pair<int, int>> out;
    for (const auto& k : layer)
        out.emplace_back(k->StartFrame(), k->DispCount());
    return out;
}

using Spans = std::vector<std::pair<int, int>>;

} // namespace keyframe_test
