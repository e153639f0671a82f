/*
 * Builds in-memory projects for generation tests. NewSymbol makes a symbol of a kind and, given a
 * project, appends and numbers it; the kind helpers then fill its property through PropertyOf.
 * Layers are appended to a LayerCollection with AddLayer and get key frames through AddKey;
 * labels, actions and folders are key frames whose objects are cast to their concrete types.
 */
#pragma once

// Projects built with the model API for generation tests: symbols of each kind and layers with
// their key frames, as the editors leave them.
#include "core/StoredPath.h"
#include "core/mdlZlib.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/project/ProjectContent.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "swf/LosslessBitmapData.h"
#include "swf/TimelineWriter.h"
#include "tests/support/SoundFixtures.h"

#include <QByteArray>

#include <memory>

namespace modelproject {

using Symbol = std::shared_ptr<clsSymbolData>;
using Layer = std::shared_ptr<clsLayer>;
using Key = std::shared_ptr<clsLayerObject>;

// An opaque colour 0xAARRGGBB.
constexpr std::uint32_t Color(int r, int g, int b) {
    // Alpha is fixed at 0xFF: Color(255, 128, 0) is 0xFFFF8000.
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

template <class Property>
Property& PropertyOf(const Symbol& symbol) {
    // A property of another type makes this reference cast throw std::bad_cast.
    return dynamic_cast<Property&>(*symbol->PropertyData());
}

inline Symbol NewSymbol(std::int32_t type, ProjectContent* project = nullptr) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(type);
    if (project) {
        // Index and ID both become the collection's count after the append, so the first symbol
        // gets 1 and the second 2; without a project the symbol stays unnumbered, as the built-in
        // layer symbols do.
        project->colSymbol.Add(symbol);
        symbol->Index(project->colSymbol.Count());
        symbol->ID(project->colSymbol.Count());
    }
    return symbol;
}

// A lossless bitmap of one colour, w x h pixels.
inline Symbol Bitmap(ProjectContent& project, std::uint32_t color, std::int32_t w, std::int32_t h) {
    auto symbol = NewSymbol(SymbolType::Bitmap, &project);
    auto& p = PropertyOf<clsPropertyBmp>(symbol);
    QByteArray pixels;
    for (std::int32_t i = 0; i < w * h; ++i) {
        // Each pixel's bytes go lowest first, so an 0xAARRGGBB colour lands as blue, green, red,
        // alpha: Color(255, 0, 0) gives 00 00 FF FF.
        for (const int shift : {0, 8, 16, 24})
            pixels += static_cast<char>(color >> shift & 0xFF);
    }
    QByteArray data = LosslessBitmapData::Argb32(pixels, w, h);
    // The buffer is passed through mdlZlib::CompressBuffer before bufBmp stores it.
    mdlZlib::CompressBuffer(data);
    p.bufBmp(data);
    p.BitCount(32);
    p.Width(w);
    p.height(h);
    return symbol;
}

// A sound symbol of a 16-bit mono PCM wave of `samples` at 22050 Hz, written to `file` (native);
// null when the file cannot be written.
inline Symbol PcmSound(ProjectContent& project, const QString& file, std::int32_t samples) {
    // The wave is written before the symbol is made, so on failure the project gains no symbol.
    if (!fixtures::WriteFile(file, fixtures::PcmWave(22050, 1, 16, samples)))
        return nullptr;
    auto symbol = NewSymbol(SymbolType::Sound, &project);
    auto& p = PropertyOf<clsPropertySound>(symbol);
    p.eFormat(3);
    p.eSubFormat(4);
    p.sampleRate(22050);
    // Bits per second of one 16-bit channel: 16 x 22050 = 352800.
    p.BitRate(16 * 22050);
    p.bl16Bits(true);
    p.blStereo(false);
    p.SamplesCount(samples);
    symbol->FilePathName(StoredPath::FromNative(file));
    return symbol;
}

inline Symbol Sprite(ProjectContent& project, const QString& name, std::int32_t w = 100,
                     std::int32_t h = 100) {
    auto symbol = NewSymbol(SymbolType::Sprite, &project);
    auto& p = PropertyOf<clsPropertySprite>(symbol);
    p.SpriteName(name);
    p.Width(w);
    p.height(h);
    // Each sprite gets its own empty layer collection, which LayersOf returns; LayersOf therefore
    // needs a symbol made here.
    p.colLayer(std::make_shared<LayerCollection>());
    return symbol;
}

inline LayerCollection& LayersOf(const Symbol& sprite) {
    return *PropertyOf<clsPropertySprite>(sprite).colLayer();
}

inline Symbol Button(ProjectContent& project, const Symbol& up) {
    auto symbol = NewSymbol(SymbolType::Button, &project);
    auto& p = PropertyOf<clsPropertyButton>(symbol);
    p.ButtonName(QStringLiteral("button"));
    p.UpSymbol(up);
    return symbol;
}

inline Symbol Koma(ProjectContent& project, const std::vector<Symbol>& pictures,
                   std::int32_t dispCount) {
    auto symbol = NewSymbol(SymbolType::Koma, &project);
    auto& p = PropertyOf<clsPropertyKoma>(symbol);
    p.KomaName(QStringLiteral("koma"));
    // Pictures keep the order they are given in.
    auto list = std::make_shared<clsPropertyKoma::Pictures>();
    for (const auto& picture : pictures)
        list->Add(picture);
    p.colKomas(list);
    p.DispCount(dispCount);
    return symbol;
}

inline Symbol Link(ProjectContent& project, const QString& url, const QString& name,
                   std::int32_t kind) {
    auto symbol = NewSymbol(SymbolType::LinkSymbol, &project);
    auto& p = PropertyOf<clsPropertyLinkSymbol>(symbol);
    p.URL(url);
    p.SymbolName(name);
    p.eSymbolType(kind);
    p.Width(100);
    p.height(100);
    return symbol;
}

// A layer showing `symbol` (built-in kinds get their own new symbol), appended to `layers`.
inline Layer AddLayer(LayerCollection& layers, const Symbol& symbol, const QString& name = {}) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    layer->LayerName(name);
    layers.Add(layer);
    return layer;
}
inline Layer AddLayer(LayerCollection& layers, std::int32_t builtInType, const QString& name = {}) {
    // The built-in symbol is added to no project and stays unnumbered.
    return AddLayer(layers, NewSymbol(builtInType), name);
}

// A key frame from `start` lasting `count` frames.
inline Key AddKey(const Layer& layer, std::int32_t start, std::int32_t count, bool tween = false,
                  bool visible = true) {
    // Add returns the index of the new key, through which the key itself is fetched.
    const std::int32_t index = layer->Add(start, nullptr);
    auto key = layer->Object(index);
    key->DispCount(count);
    key->blTween(tween);
    key->blVisible(visible);
    return key;
}

inline clsLayerObjElement& ElementOf(const Key& key) {
    return *key->Element();
}

inline void Label(const Layer& layer, std::int32_t start, const QString& name,
                  bool anchor = false) {
    auto key = AddKey(layer, start, 1);
    // The cast throws std::bad_cast unless the key's object is a clsObjFrameLabel, so the layer
    // must have been added with the matching built-in kind.
    auto& label = dynamic_cast<clsObjFrameLabel&>(*key->Object());
    label.LabelName(name);
    label.blAnchor(anchor);
}

inline void Action(const Layer& layer, std::int32_t start, const QString& script) {
    auto key = AddKey(layer, start, 1);
    // As with Label, the key's object must be a clsObjFrameAction or the cast throws.
    dynamic_cast<clsObjFrameAction&>(*key->Object()).Script(script);
}

// A folder layer holding the next `members` layers (added after it).
inline Layer Folder(LayerCollection& layers, std::int32_t members, bool visible = true) {
    auto layer = AddLayer(layers, SymbolType::LayerFolder);
    auto key = AddKey(layer, 1, 1);
    // The folder is given a count, not a list: it takes the `members` layers that follow it in
    // `layers`.
    dynamic_cast<clsLayerFolder&>(*key->Object()).LayerCount(members);
    layer->Visible(true, visible);
    return layer;
}
inline void PutInFolder(const Layer& layer, const Layer& folder) {
    // Only sets the parent; the layer's place in its collection is unchanged.
    layer->ParentFolder(folder);
}

} // namespace modelproject
