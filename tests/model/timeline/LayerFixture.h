#pragma once

#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <cstdint>
#include <memory>

// A library symbol of the type; a positive id is given to symbols of library kinds.
inline std::shared_ptr<clsSymbolData> symbolOf(std::int32_t type, std::int32_t id = 0) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    if (id != 0)
        s->ID(id);
    return s;
}

// A layer of a symbol of the type.
inline std::shared_ptr<clsLayer> layerOf(std::int32_t type, std::int32_t id = 0) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbolOf(type, id));
    return layer;
}

// Key-frame description for tables: first and last frame, tweened, held.
struct Frames {
    std::int32_t start;
    std::int32_t end;
    bool tween = false;
    bool fixed = false;
};

// Appends key frames with the given frames and flags.
inline void addFrames(clsLayer& layer, std::initializer_list<Frames> frames) {
    for (const Frames& f : frames) {
        const std::int32_t i = layer.Add(f.start, nullptr);
        layer.Object(i)->endFrame(f.end);
        layer.Object(i)->blTween(f.tween);
        layer.Object(i)->blFixed(f.fixed);
    }
}

// The layer's key frames as (start, end) pairs.
inline std::vector<std::pair<std::int32_t, std::int32_t>> framesOf(const clsLayer& layer) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& k : layer)
        out.emplace_back(k->StartFrame(), k->endFrame());
    return out;
}
