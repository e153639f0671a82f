#pragma once

// The element panel docked in the real window, offscreen, over a canvas that counts its redraws.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/prompt.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/PropertyFactory.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace elementpanel {

using namespace modelproject;

// A vector symbol of w x h pixels with its own property object.
inline Symbol VectorSymbol(std::int32_t w = 40, std::int32_t h = 30) {
    const PropertyFactory::ScopedKind kind(SymbolType::Vector,
                                           [] { return std::make_shared<clsPropertyVector>(); });
    auto symbol = NewSymbol(SymbolType::Vector);
    auto& property = PropertyOf<clsPropertyVector>(symbol);
    property.Width(w);
    property.height(h);
    return symbol;
}

struct CountingCanvas : RecordingCanvas {
    int full = 0;
    int fast = 0;
    int view = 0;
    std::vector<bool> editBounds;
    void ShowEditSWFBitmap(std::int32_t) override { ++full; }
    void ShowEditSWFBitmap2() override { ++fast; }
    void ShowEditSwf() override { ++view; }
    void blEditBounds(bool value) override { editBounds.push_back(value); }
};

class ElementPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.Seams().canvas = canvas;
        // Each test installs the fakes it needs in place of the window's own dialogs and editor.
        window.Seams().filterDialogs = nullptr;
        window.Seams().propertyDialogs = nullptr;
        window.Seams().script = nullptr;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pane()->show();
        layers().Clear();
    }
    QWidget* pane() { return window.findChild<QWidget*>(QStringLiteral("picEditFrame")); }
    QWidget* frame() { return window.Seams().panels->FramehWnd(FramePanel::Bitmap); }
    template <class T = QWidget>
    T* control(const char* name) {
        T* w = frame()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    LayerCollection& layers() { return *window.Project().colMainLayer(); }
    // Edits the row's key frame and starts a new history there.
    void select(std::int32_t row, std::int32_t key = 1) {
        std::int32_t r = row;
        std::int32_t k = key;
        window.SetLayers(-1, r, k);
        window.AddUndoRedoData(0, QString());
        window.Project().ResetUndoHistoryCount();
    }
    // A layer of a new symbol of the kind with one key frame of three frames, selected.
    Key element(std::int32_t type) {
        auto key = AddKey(AddLayer(layers(), NewSymbol(type)), 1, 3);
        select(layers().Count());
        return key;
    }
    std::int32_t steps() const { return window.m_cUndoRedo()->Count(); }
    QString lastTag() const { return window.m_cUndoRedo()->Tag(); }
    // Types into a box through the keyboard and moves the focus on to `next` (a box on the same
    // page), which validates it.
    void type(const char* box, const QString& text, const char* next = nullptr) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* line = control<QLineEdit>(box);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        if (!next)
            next = box == std::string("txtX") ? "txtY" : "txtX";
        control<QLineEdit>(next)->setFocus();
    }

    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    std::shared_ptr<CountingCanvas> canvas = std::make_shared<CountingCanvas>();
};

} // namespace elementpanel
