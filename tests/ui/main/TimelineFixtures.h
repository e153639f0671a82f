#pragma once

#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/LayerRow.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>
#include <vector>

// One application for the whole run, never destroyed.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "ui_main_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct WithApplication {
    WithApplication() { testApplication(); }
};

namespace timeline_test {

using Layers = TimelineServices::LayerCollection;

// Each picture a plain 13 × 13 square of a colour that names it: blue = the resource number.
inline QRgb pictureColour(int id) {
    return qRgb(1, 2, id);
}

inline LayerRow::Context pictures() {
    LayerRow::Context context;
    for (int id :
         {101, 102, 103, 104, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121}) {
        QImage image(13, 13, QImage::Format_RGB32);
        image.fill(pictureColour(id));
        context.ResBitmaps[id] = image;
    }
    return context;
}

inline QRgb rgbOf(std::uint32_t colour) {
    return SysColor::ToQColor(colour).rgb() | 0xFF000000u;
}

inline std::shared_ptr<clsSymbolData> symbolOf(std::int32_t type) {
    if (type == SymbolType::Background)
        return NewBuiltInSymbol(-1);
    if (type == SymbolType::FrameLabel)
        return NewBuiltInSymbol(-2);
    if (type == SymbolType::FrameAction)
        return NewBuiltInSymbol(-3);
    if (type == SymbolType::LayerFolder)
        return NewBuiltInSymbol(-4);
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    return s;
}

struct KeyFrameSpec {
    std::int32_t start;
    std::int32_t count = 1;
    bool tween = false;
    bool visible = true;
    bool fixed = false;
};

// A layer of the type with the key frames (sorted by start).
inline std::shared_ptr<clsLayer> layerOf(std::int32_t type, std::vector<KeyFrameSpec> keys,
                                         std::shared_ptr<clsSymbolData> symbol = nullptr) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol ? symbol : symbolOf(type));
    for (const auto& k : keys) {
        const std::int32_t i = layer->Add(k.start, nullptr);
        const auto& key = layer->Object(i);
        key->DispCount(k.count);
        key->blTween(k.tween);
        key->blVisible(k.visible);
        key->blFixed(k.fixed);
    }
    return layer;
}

inline clsLayerFolder& folderOf(const clsLayer& layer) {
    return dynamic_cast<clsLayerFolder&>(*layer.Object(1)->Object());
}

// A folder layer of `count` members, open or closed.
inline std::shared_ptr<clsLayer> folderLayer(std::int32_t count, bool expand) {
    auto layer = layerOf(SymbolType::LayerFolder, {{1}});
    folderOf(*layer).LayerCount(count);
    folderOf(*layer).Expand(expand);
    return layer;
}

// The window as the timeline sees it, recording what it is asked.
class FakeServices : public TimelineServices {
public:
    std::shared_ptr<Layers> layers = std::make_shared<Layers>();
    QString editName;
    float fps = 12.0F;
    struct Undo {
        std::int32_t stage;
        QString tag;
    };
    std::vector<Undo> undo;
    std::vector<std::int32_t> shownFrames;
    int editFrames = 0;
    int layouts = 0;
    int buttonTracking = 0;
    int focus = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> selFrames;

    std::shared_ptr<Layers> ColEditLayer() override { return layers; }
    QString EditName() const override { return editName; }
    float ProjectFrameRate() const override { return fps; }
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override {
        undo.push_back({stage, tag});
    }
    void SetSelFrame(std::int32_t which, std::int32_t frame) override {
        selFrames.emplace_back(which, frame);
    }
    void FocusActiveForm() override { ++focus; }
    void ShowEditSWFBitmap(std::int32_t frame) override { shownFrames.push_back(frame); }
    void ShowEditFrame() override { ++editFrames; }
    void LayoutTimeLineArea() override { ++layouts; }
    void LineScaleButtonTracking() override { ++buttonTracking; }
    bool back = false;
    bool forward = false;
    bool VisibleBackLayer() const override { return back; }
    bool VisibleForwardLayer() const override { return forward; }
};

// A mouse event at (x, y) of a surface, sent to it as the platform delivers it.
inline void SendMouse(QWidget& surface, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(x, y), surface.mapToGlobal(QPointF(x, y)), button, held,
                      modifiers);
    QApplication::sendEvent(&surface, &event);
}

// The table (300 pixels wide: its right-hand columns from x = 177) and the timeline (400 pixels:
// 50 frames of 8) with their scroll bars and the editor drawing on them, as the window holds them,
// the editor asking `Services` for what lies outside it.
template <class Services>
struct TimelineSurfaces : WithApplication {
    static constexpr int TableWidth = 300;
    static constexpr int X = TableWidth - 123;

    PictureBox table;
    PictureBox timeline;
    QScrollBar vsc{Qt::Vertical};
    QScrollBar hsc{Qt::Horizontal};
    Services services;
    std::shared_ptr<EditState> edit = std::make_shared<EditState>();
    TimelineEditor editor{{&table, &timeline, &vsc, &hsc}, edit, services};

    explicit TimelineSurfaces(int height) {
        table.resize(TableWidth, height);
        timeline.resize(400, height);
        editor.LineScale(8);
    }

    // Mouse events as the platform delivers them to the real table.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        SendMouse(table, type, x, y, button, held, modifiers);
    }
    void press(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, m);
    }
    void move(int x, int y) { mouse(QEvent::MouseMove, x, y, Qt::LeftButton); }
    void release(int x, int y) { mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton); }
};

using TimelineWindow = TimelineSurfaces<FakeServices>;

} // namespace timeline_test
