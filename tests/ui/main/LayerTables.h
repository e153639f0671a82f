#pragma once

// Small timelines written as text for the layer command and drag tests, the mouse and keys sent
// to the real table, and the consistency check every changed list must pass.
#include "model/project/mdlMainProject.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/DragItem.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

#include <string>

namespace layer_tables {

using namespace timeline_test;

// "A F{ B G( C ) } D bg": plain layers by name, a folder "F{ ... }" open or "G( ... )" closed
// with its members, "bg" the background layer. Folder counts and links follow the text.
inline std::shared_ptr<Layers> build(const QString& text) {
    auto list = std::make_shared<Layers>();
    std::vector<std::shared_ptr<clsLayer>> open;
    for (const QString& token : text.split(u' ', Qt::SkipEmptyParts)) {
        if (token == QLatin1String("}") || token == QLatin1String(")")) {
            open.pop_back();
            continue;
        }
        std::shared_ptr<clsLayer> layer;
        if (token == QLatin1String("bg")) {
            layer = layerOf(SymbolType::Background, {{1}});
        } else if (token.endsWith(u'{') || token.endsWith(u'(')) {
            layer = folderLayer(0, token.endsWith(u'{'));
            layer->LayerName(token.chopped(1));
        } else {
            layer = layerOf(SymbolType::Text, {{1, 3}});
            layer->LayerName(token);
        }
        for (const auto& f : open)
            folderOf(*f).LayerCount(folderOf(*f).LayerCount() + 1);
        list->Add(layer);
        if (token.endsWith(u'{') || token.endsWith(u'('))
            open.push_back(layer);
    }
    mdlMain::LinkAllLayerFolders(*list);
    return list;
}

inline bool isFolder(const clsLayer& layer) {
    return layer.SymbolData() && layer.SymbolData()->eType() == SymbolType::LayerFolder;
}

// The list in the same text, folders by their member counts ("!" where a count runs past).
inline QString describe(const Layers& list) {
    QStringList out;
    std::vector<std::pair<std::int32_t, QChar>> ends;
    for (std::int32_t i = 1; i <= list.Count(); ++i) {
        const auto& layer = *list.Item(i);
        if (layer.SymbolData() && layer.SymbolData()->eType() == SymbolType::Background) {
            out << QStringLiteral("bg");
        } else if (isFolder(layer)) {
            const bool expand = folderOf(layer).Expand();
            out << layer.LayerName() + (expand ? u'{' : u'(');
            ends.emplace_back(i + folderOf(layer).LayerCount(), expand ? u'}' : u')');
        } else {
            out << layer.LayerName();
        }
        while (!ends.empty() && ends.back().first <= i) {
            out << QString(ends.back().second);
            ends.pop_back();
        }
    }
    if (!ends.empty())
        out << QStringLiteral("!");
    return out.join(u' ');
}

// "" when the list is consistent: each folder's block lies inside the blocks around it, every
// layer's ParentFolder is its innermost folder, and the background layer (if any) is the last
// layer of the main timeline.
inline std::string consistency(const Layers& list, bool main) {
    std::vector<std::pair<std::int32_t, std::shared_ptr<clsLayer>>> open;
    for (std::int32_t i = 1; i <= list.Count(); ++i) {
        while (!open.empty() && open.back().first < i)
            open.pop_back();
        const auto& layer = list.Item(i);
        const auto expected = open.empty() ? nullptr : open.back().second;
        if (layer->ParentFolder() != expected)
            return "row " + std::to_string(i) + " has the wrong parent";
        const bool bg =
            layer->SymbolData() && layer->SymbolData()->eType() == SymbolType::Background;
        if (bg && (!main || i != list.Count()))
            return "background at row " + std::to_string(i);
        if (isFolder(*layer)) {
            const std::int32_t end = i + folderOf(*layer).LayerCount();
            if (end > list.Count() || (!open.empty() && end > open.back().first))
                return "folder at row " + std::to_string(i) + " runs past its block";
            open.emplace_back(end, layer);
        }
    }
    if (main && (list.IsEmpty() || !list.Item(list.Count())->SymbolData() ||
                 list.Item(list.Count())->SymbolData()->eType() != SymbolType::Background))
        return "no background last";
    return "";
}

// y in display row r (1 for the first row shown) inside band b (1 top to 5 bottom).
inline int rowY(int r, int band = 2) {
    return 26 + 18 * (r - 1) + 4 * (band - 1) + 1;
}

struct LayerServices : FakeServices {
    int properties = 0;
    struct SymbolDrop {
        std::int32_t row;
        bool into, after;
    };
    std::vector<SymbolDrop> symbolDrops;
    std::int32_t added = 1;
    std::int32_t AddSymbolsToLayers(std::int32_t row, bool into, bool after) override {
        symbolDrops.push_back({row, into, after});
        return added;
    }
    void mnuLayerProperty_Click() override { ++properties; }
};

// The table over a timeline written as text, with the context menu the window gives it.
struct LayerTable : TimelineSurfaces<LayerServices> {
    QMenu menu;

    // `main`: the main timeline (its background last), else a sprite's.
    LayerTable(const QString& text, bool main, int height = 300) : TimelineSurfaces(height) {
        edit->nEditSprite = main ? -1 : 1;
        for (const char* name :
             {"mnuAddFrameLabel", "mnuAddFrameAction", "mnuAddLayerFolder", "mnuCutLayer",
              "mnuCopyLayer", "mnuPasteLayer", "mnuRemoveLayer", "mnuLayerProperty"}) {
            QAction* item = menu.addAction(QString::fromLatin1(name));
            item->setObjectName(QString::fromLatin1(name));
        }
        editor.DataTblMenu(&menu);
        services.layers = build(text);
        editor.SelectLayers(1, 0, 1);
    }
    ~LayerTable() { menu.hide(); }

    Layers& list() { return *services.layers; }
    std::shared_ptr<clsLayer> layer(int i) { return services.layers->Item(i); }
    QString text() { return describe(list()); }
    std::string check() { return consistency(list(), edit->nEditSprite == -1); }
    void select(int anchor, int end) {
        editor.SelectLayers(anchor, 0, 1);
        edit->nSelLayerEnd = end;
        editor.ReDrawDataTbl();
    }
    QAction* item(const char* name) { return editor.dataTblItem(name); }

    // The whole double click: press, release, the second press (a double click) and release.
    void doubleClick(int x, int y) {
        press(x, y);
        release(x, y);
        mouse(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton);
        release(x, y);
    }
    void key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier, bool down = true) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, m);
        QApplication::sendEvent(&table, &event);
    }
    // Drags the selected rows from a press on display row `from` to y and drops them there.
    void drag(int from, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        press(50, rowY(from), m);
        move(50, y);
        move(50, y);
        release(50, y);
    }
    std::vector<int> selection() const { return {edit->nSelLayer, edit->nSelLayerEnd}; }
};

} // namespace layer_tables
