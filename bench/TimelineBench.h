#pragma once

// What the benches of the main window's timeline and key-frame pane share: the timeline's
// requests answered without a window, and the symbol a layer of each kind is made with.
#include "bench/Measure.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/EditState.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <utility>

namespace timelinebench {

using Layers = TimelineServices::LayerCollection;

// The edited timeline's layers; everything else the window would do is left undone.
class Services : public TimelineServices {
public:
    std::shared_ptr<Layers> layers = std::make_shared<Layers>();
    float fps = 12;
    std::shared_ptr<Layers> ColEditLayer() override { return layers; }
    float ProjectFrameRate() const override { return fps; }
    void AddUndoRedoData(std::int32_t, const QString&) override {}
    void SetSelFrame(std::int32_t, std::int32_t) override {}
    void FocusActiveForm() override {}
    void ShowEditSWFBitmap(std::int32_t) override {}
    void ShowEditFrame() override {}
    void LayoutTimeLineArea() override {}
    void LineScaleButtonTracking() override {}
    bool VisibleBackLayer() const override { return true; }
    bool VisibleForwardLayer() const override { return true; }
};

// The built-in symbol of a label, action or folder layer; a new symbol of any other type.
inline std::shared_ptr<clsSymbolData> symbolOf(std::int32_t type) {
    switch (type) {
    case SymbolType::FrameLabel:
        return NewBuiltInSymbol(-2);
    case SymbolType::FrameAction:
        return NewBuiltInSymbol(-3);
    case SymbolType::LayerFolder:
        return NewBuiltInSymbol(-4);
    default: {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        return s;
    }
    }
}

// The layer table and the timeline with their scroll bars, and what their editor works with.
struct Surfaces {
    PictureBox table;
    PictureBox timeline;
    QScrollBar vsc{Qt::Vertical};
    QScrollBar hsc{Qt::Horizontal};
    Services services;
    std::shared_ptr<EditState> edit = std::make_shared<EditState>();

    TimelineEditor::Controls controls() { return {&table, &timeline, &vsc, &hsc}; }
};

// A bench's main (measure::RunWithNote) with an application on the offscreen platform unless
// QT_QPA_PLATFORM names another.
template <typename After = void (*)()>
int RunWithApplication(
    int argc, char** argv, After&& after = [] {}) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    return measure::RunWithNote(argc, argv, std::forward<After>(after));
}

} // namespace timelinebench
