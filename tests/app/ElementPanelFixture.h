#pragma once

// The element panel docked in the real window, offscreen, over a canvas that counts its redraws.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/prompt.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/PropertyFactory.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/PanelWindow.h"
#include "tests/support/ModelProjects.h"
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

class ElementPanelTest : public PanelWindowFixture<CountingCanvas> {
protected:
    void SetUp() override {
        // Each test installs the fakes it needs in place of the window's own dialogs and editor.
        window.Seams().filterDialogs = nullptr;
        window.Seams().propertyDialogs = nullptr;
        window.Seams().script = nullptr;
        PanelWindowFixture::SetUp();
    }
    QWidget* frame() { return window.Seams().panels->FramehWnd(FramePanel::Bitmap); }
    template <class T = QWidget>
    T* control(const char* name) {
        return in<T>(FramePanel::Bitmap, name);
    }
    // Edits the row's key frame and starts a new history there.
    void select(std::int32_t row, std::int32_t key = 1) {
        PanelWindowFixture::select(row, key);
        window.Project().ResetUndoHistoryCount();
    }
    // A layer of a new symbol of the kind with one key frame of three frames, selected.
    Key element(std::int32_t type) {
        auto key = AddKey(AddLayer(layers(), NewSymbol(type)), 1, 3);
        select(layers().Count());
        return key;
    }
    // Types into a box through the keyboard and moves the focus on to `next` (a box on the same
    // page), which validates it.
    void type(const char* box, const QString& text, const char* next = nullptr) {
        activate();
        auto* line = control<QLineEdit>(box);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        if (!next)
            next = box == std::string("txtX") ? "txtY" : "txtX";
        control<QLineEdit>(next)->setFocus();
    }
};

} // namespace elementpanel
