#pragma once
// The real main window, offscreen, over a canvas that draws nothing, for the docked key-frame
// panels: the tests build the main timeline's layers, select a key frame and drive the docked
// panel's controls.
#include "app/frmMain.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/KeyFramePanels.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A canvas that counts the redraws asked of it.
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

// The window shown with its edit pane over a `Canvas` the test reads, and the main timeline's
// layers emptied.
template <class Canvas>
class PanelWindowFixture : public ::testing::Test {
protected:
    using LayerCollection = frmMain::LayerCollection;

    void SetUp() override {
        window.Seams().canvas = canvas;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The panels lie in the shown edit pane.
        pane()->show();
        layers().Clear();
    }
    QWidget* pane() { return window.findChild<QWidget*>(QStringLiteral("picEditFrame")); }
    LayerCollection& layers() { return *window.Project().colMainLayer(); }
    // Edits the main timeline's row and key frame and starts a new history there.
    void select(std::int32_t row, std::int32_t key = 1) {
        std::int32_t r = row;
        std::int32_t k = key;
        window.SetLayers(-1, r, k);
        window.AddUndoRedoData(0, QString());
    }
    // Shows the first key frame of the first row of a timeline made by `make`.
    void show(const std::function<void(LayerCollection&)>& make) {
        layers().Clear();
        make(layers());
        select(1);
        window.ShowEditFrame();
        QApplication::processEvents();
    }
    std::int32_t steps() const { return window.m_cUndoRedo()->Count(); }
    QString tag() const { return window.m_cUndoRedo()->Tag(); }
    // A control of the docked panel by name.
    template <class T = QWidget>
    T* in(FramePanel panel, const char* name) {
        QWidget* frame = window.Seams().panels->FramehWnd(panel);
        T* w = frame ? frame->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void activate() {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    std::shared_ptr<Canvas> canvas = std::make_shared<Canvas>();
};

using PanelWindowTest = PanelWindowFixture<RecordingCanvas>;
