/*
 * Defines library symbols in a clsSWFAdmin movie. GetSymbolDefineID returns a symbol's stored
 * character ID or defines it through DefineSymbol. DefineSymbol treats sprites (their layers'
 * contents first) and buttons (their states only) and passes other kinds, and the sprite itself,
 * to DefineSymbolTag, which adds the kind's tags and any ExportAssets. The symbol's DefineNum
 * selects a vector's slot; it is saved and restored around nested definitions and reset to 0 once
 * an ID is known. A file-level stack of symbols under definition turns a sprite or button that
 * contains itself into error 5. The other functions walk layers, exports and frame-by-frame
 * pictures, choosing the frame each definition goes in.
 */
#include "generate/mdlSWFAuthoringDefine.h"

#include "core/StoredPath.h"
#include "core/TwipsField.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagExport.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace mdlSWFAuthoring {
namespace {

// Scales the sprite's base point from pixels to twips for the scaling grid.
constexpr std::int32_t kTwipsPerPixel = 20;

// The sprites and buttons whose definition is under way, innermost last.
std::vector<const clsSymbolData*> underWay;

// Marks a symbol as under definition for its scope; a symbol already marked is a library loop.
class DefinitionUnderWay {
public:
    explicit DefinitionUnderWay(const clsSymbolData& symbol) {
        // Example: sprite A whose layer shows A again reaches this check a second time and throws
        // before pushing A twice.
        if (std::find(underWay.begin(), underWay.end(), &symbol) != underWay.end())
            throw vb::VbError(5, QStringLiteral("DefineSymbol"),
                              QStringLiteral("シンボル（") + symbol.Value() +
                                  QStringLiteral("）が自分自身を含んでいます。"));
        underWay.push_back(&symbol);
    }
    // Guards nest with their scopes, so the last entry is always this guard's symbol.
    ~DefinitionUnderWay() { underWay.pop_back(); }
    DefinitionUnderWay(const DefinitionUnderWay&) = delete;
    DefinitionUnderWay& operator=(const DefinitionUnderWay&) = delete;
};

template <class Property>
Property& propertyOf(clsSymbolData& symbol) {
    // A symbol whose type and property class disagree raises error 13 instead of giving a null
    // reference.
    auto* p = dynamic_cast<Property*>(symbol.PropertyData().get());
    if (!p)
        throw vb::VbError(13, QStringLiteral("DefineSymbolTag"), QStringLiteral("Type mismatch"));
    return *p;
}

// The first key frame, or none.
std::shared_ptr<clsLayerObject> firstKey(const clsLayer& layer) {
    // Layer objects are numbered from 1.
    return layer.ObjectCount() > 0 ? layer.Object(1) : nullptr;
}

std::int32_t stateID(clsSWFAdmin& swf, const std::shared_ptr<clsSymbolData>& state,
                     std::int32_t index, std::int32_t frame) {
    // An index of 0 means the state is unset. A set state is defined without a layer, so a vector
    // state takes its morph slot only when its own property has a morph index.
    return index != 0 && state ? GetSymbolDefineID(swf, nullptr, *state, frame) : 0;
}

std::int32_t defineButtonStates(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame) {
    auto& b = propertyOf<clsPropertyButton>(symbol);
    // Hit area order: an explicit hit state first; else an automatic rectangle for a text, vector
    // or sprite up state; else none.
    if (b.HitTestIndex() != 0) {
        b.HitTestID(stateID(swf, b.HitTestSymbol(), b.HitTestIndex(), frame));
    } else if (b.blAutoHitTest() && b.UpSymbol() &&
               (b.UpSymbol()->eTypeEx() == SymbolType::Text ||
                b.UpSymbol()->eTypeEx() == SymbolType::Vector ||
                b.UpSymbol()->eTypeEx() == SymbolType::Sprite)) {
        // The automatic hit symbol is made and defined once; afterwards only its stored ID is
        // read.
        if (!b.AutoHitTestSymbol()) {
            b.SetNewHitRect();
            DefineSymbol(swf, *b.AutoHitTestSymbol(), frame);
        }
        b.HitTestID(b.AutoHitTestSymbol() ? b.AutoHitTestSymbol()->DefineID() : 0);
    } else {
        b.HitTestID(0);
    }
    b.DownID(stateID(swf, b.DownSymbol(), b.DownIndex(), frame));
    b.OverID(stateID(swf, b.OverSymbol(), b.OverIndex(), frame));
    // A button without up state must not keep the up ID of an earlier movie.
    b.UpID(stateID(swf, b.UpSymbol(), b.UpIndex(), frame));
    // Each nonzero state ID is counted as placed, as exportDefinition does for exports.
    for (const std::int32_t id : {b.HitTestID(), b.DownID(), b.OverID(), b.UpID()})
        if (id != 0)
            swf.IncPlaceCount(id, 1);
    // GetSymbolDefineID never stores a button's ID, so every request for a button redoes and
    // recounts its states.
    return 0;
}

// ExportAssets of the definition in its frame, counted as a placement so that it is kept.
void exportDefinition(clsSWFAdmin& swf, const clsSymbolData& symbol, std::int32_t exportID,
                      std::int32_t countedID, std::int32_t frame) {
    // Nothing is exported without the export flag, a name and a character ID.
    if (!symbol.blExportEx() || symbol.ExportName().isEmpty() || exportID == 0)
        return;
    auto tag = std::make_shared<clsSWFTagExport>();
    tag->AddSymbol(exportID, symbol.ExportName());
    swf.AddTag(frame, tag, true);
    swf.IncPlaceCount(countedID, 1);
}

} // namespace

void ResetDefinitionsUnderWay() {
    underWay.clear();
}

std::int32_t GetSymbolDefineID(clsSWFAdmin& swf, const clsLayer* layer, clsSymbolData& symbol,
                               std::int32_t frame) {
    // Only vectors use slots. Without a layer a morphing vector takes slot 2, on a clip layer slot
    // 1, and otherwise the current value stays.
    if (symbol.eType() == SymbolType::Vector) {
        const auto& p = symbol.PropertyData();
        if (!layer && p && p->MorphIndex() != 0)
            symbol.DefineNum(2);
        else if (layer && layer->ClippingDepth() != 0)
            symbol.DefineNum(1);
    }
    std::int32_t id = symbol.DefineID();
    // Zero means not yet defined in this movie; only then does DefineSymbol run.
    if (id == 0) {
        const std::int32_t slot = symbol.DefineNum();
        id = DefineSymbol(swf, symbol, frame);
        // A nested definition may have used the slot selector of this symbol.
        symbol.DefineNum(slot);
        if (symbol.eType() != SymbolType::Button)
            symbol.DefineID(id);
    }
    // The selector goes back to 0, so the next request starts from slot 0 unless its caller or
    // layer sets one.
    symbol.DefineNum(0);
    return id;
}

std::int32_t DefineSymbol(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame) {
    switch (symbol.eType()) {
    case SymbolType::Sprite: {
        // The guard spans both the children's definitions and the sprite's own tag.
        DefinitionUnderWay guard(symbol);
        const auto& sprite = propertyOf<clsPropertySprite>(symbol);
        // The sprite's contents are defined first, so the sprite's tag can refer to characters
        // that already exist.
        if (sprite.colLayer())
            DefineSpriteLayerSymbols(swf, *sprite.colLayer(), frame);
        const std::int32_t slot = symbol.DefineNum();
        // The same save and restore of DefineNum around DefineSymbolTag as in the default case.
        const std::int32_t id = DefineSymbolTag(swf, symbol, frame);
        symbol.DefineNum(slot);
        symbol.DefineID(id);
        return id;
    }
    case SymbolType::Button: {
        DefinitionUnderWay guard(symbol);
        return defineButtonStates(swf, symbol, frame);
    }
    default: {
        const std::int32_t slot = symbol.DefineNum();
        const std::int32_t id = DefineSymbolTag(swf, symbol, frame);
        symbol.DefineNum(slot);
        symbol.DefineID(id);
        return id;
    }
    }
}

std::int32_t DefineSymbolTag(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame) {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    switch (symbol.eType()) {
    case SymbolType::Bitmap: {
        const auto& p = propertyOf<clsPropertyBmp>(symbol);
        std::int32_t bitmapID = 0;
        // The returned ID is swf.DefineID() read after the fill shape is added, so placements use
        // the shape. The export names the bitmap's ID and counts the shape's as placed.
        if (p.blJpeg()) {
            auto tag = swf.GetNewJpeg(p);
            bitmapID = tag->ID();
            swf.AddTag(frame, tag, true);
        } else {
            auto tag = swf.GetNewBitmap(p.bufBmp(), p.BitCount(), p.Width(), p.height());
            bitmapID = tag->ID();
            swf.AddTag(frame, tag, true);
        }
        auto shape = swf.GetNewBitmapShape(bitmapID, p.Width(), p.height());
        swf.AddTag(frame, shape, true);
        const std::int32_t id = swf.DefineID();
        exportDefinition(swf, symbol, bitmapID, id, frame);
        return id;
    }
    case SymbolType::Text: {
        auto& p = propertyOf<clsPropertyText>(symbol);
        // A device font has no glyphs to lay a static text out with: the player draws such a
        // text as a field in its own font.
        const bool field = p.blDynamic() || p.FontName().startsWith(QLatin1Char('_'));
        if (field || !p.FitShapeSymbol()) {
            if (field)
                swf.AddTag(frame, swf.GetNewEditText(p), true);
            else
                swf.AddTag(frame, swf.GetNewText(2, p), true);
            // Text settings follow only from SWF 8 on, for the ID read from swf.DefineID() right
            // after the text tag.
            if (version > 7)
                swf.AddTag(frame, swf.GetNewCSMTextSettings(swf.DefineID(), p), true);
        } else {
            // Otherwise, for a static text that fits a shape symbol, the fit text is added
            // instead.
            swf.AddTag(frame, swf.GetNewFitText(frame, 2, p), true);
        }
        const std::int32_t id = swf.DefineID();
        exportDefinition(swf, symbol, id, id, frame);
        return id;
    }
    case SymbolType::Sound: {
        const auto& p = propertyOf<clsPropertySound>(symbol);
        // The file is read again in the stored form's native path, as streaming reads it.
        swf.AddTag(frame, swf.GetNewSound(p, StoredPath::ToNative(symbol.FilePathName())), true);
        const std::int32_t id = swf.DefineID();
        exportDefinition(swf, symbol, id, id, frame);
        return id;
    }
    case SymbolType::Sprite: {
        const auto& p = propertyOf<clsPropertySprite>(symbol);
        // Only definitions in the root movie record their frame in SpriteDefineFrame.
        if (&swf == RootSWFAdmin)
            SpriteDefineFrame = frame;
        auto tag = swf.GetNewSprite(p, swf);
        swf.AddTag(frame, tag, true);
        swf.AddColInitAction(frame);
        const std::int32_t id = tag->ID();
        if (version > 7 && p.bl9Scale()) {
            const ScaleGridRect grid = p.ScaleGrid();
            // From the base point, in 64 bits: a far base point (files hold any) brings the
            // grid to the end of what a RECT holds, not past it.
            const std::int64_t bx = std::int64_t{p.baseX()} * kTwipsPerPixel;
            const std::int64_t by = std::int64_t{p.baseY()} * kTwipsPerPixel;
            using TwipsField::Clamp;
            swf.AddTag(frame,
                       swf.GetNewScalingGrid(id, Clamp(grid.Xmin - bx), Clamp(grid.Xmax - bx),
                                             Clamp(grid.Ymin - by), Clamp(grid.Ymax - by)),
                       true);
        }
        exportDefinition(swf, symbol, id, id, frame);
        return id;
    }
    case SymbolType::MovieEmpty: {
        const auto& p = propertyOf<clsPropertyMovieEmp>(symbol);
        auto tag = swf.GetNewVideoStreamEmp(p);
        swf.AddTag(frame, tag, true);
        exportDefinition(swf, symbol, tag->ID(), tag->ID(), frame);
        return tag->ID();
    }
    case SymbolType::Vector: {
        DefineVectorShape(swf, symbol, frame);
        const std::int32_t id = swf.DefineID();
        // Only the mask and export slot carries the export name.
        if (symbol.DefineNum() == 1)
            exportDefinition(swf, symbol, id, id, frame);
        return id;
    }
    case SymbolType::LinkSymbol: {
        const auto& p = propertyOf<clsPropertyLinkSymbol>(symbol);
        swf.AddTag(frame, swf.GetNewImport(p.URL(), p.SymbolName()), true);
        // The import tag defines the character, and its ID is read back from swf.DefineID().
        return swf.DefineID();
    }
    default:
        // Movies per layer, buttons per layer, frame-by-frame symbols picture by picture.
        return 0;
    }
}

void DefineSpriteLayerSymbols(clsSWFAdmin& swf, const LayerCollection& layers, std::int32_t frame) {
    for (const auto& layer : layers) {
        // Layers without a symbol and layers not visible are skipped.
        if (!layer || !layer->Visible(false) || !layer->SymbolData())
            continue;
        auto& symbol = *layer->SymbolData();
        switch (symbol.eType()) {
        case SymbolType::Sound:
            // A sound layer defines its sound once, and only when some key frame plays it as a
            // non-streaming sound; streamed sounds are not defined here.
            for (const auto& key : *layer) {
                const auto* sound = dynamic_cast<const clsObjSound*>(key->Object().get());
                if (sound && !sound->blStreaming()) {
                    GetSymbolDefineID(swf, layer.get(), symbol, frame);
                    break;
                }
            }
            break;
        case SymbolType::Koma: {
            // Every picture of a frame-by-frame symbol is defined without a layer, whichever one
            // is shown first.
            const auto* koma = dynamic_cast<const clsPropertyKoma*>(symbol.PropertyData().get());
            if (koma && koma->colKomas())
                for (const auto& picture : *koma->colKomas())
                    if (picture)
                        GetSymbolDefineID(swf, nullptr, *picture, frame);
            break;
        }
        default:
            GetSymbolDefineID(swf, layer.get(), symbol, frame);
        }
    }
}

void DefineFirstFrameSymbols(clsSWFAdmin& swf, const LayerCollection& layers, StatusBox* status) {
    std::int32_t n = 0;
    for (const auto& layer : layers) {
        // n counts every layer, skipped ones too, so the progress ends at layers.Count().
        ++n;
        const auto key = layer ? firstKey(*layer) : nullptr;
        // Only a layer whose first key frame starts at frame 1 shows something there.
        if (layer && layer->Visible(false) && layer->SymbolData() && key &&
            key->StartFrame() == 1) {
            auto& symbol = *layer->SymbolData();
            switch (symbol.eType()) {
            case SymbolType::Sound: {
                const auto* sound = dynamic_cast<const clsObjSound*>(key->Object().get());
                // Unlike DefineSpriteLayerSymbols, only the first key counts, and a first key that
                // is not a sound object still defines the sound.
                if (!sound || !sound->blStreaming())
                    GetSymbolDefineID(swf, layer.get(), symbol, 1);
                break;
            }
            case SymbolType::Koma: {
                const auto* koma =
                    dynamic_cast<const clsPropertyKoma*>(symbol.PropertyData().get());
                // Only the first picture, the one shown at frame 1, is defined.
                if (koma && koma->colKomas() && koma->colKomas()->Count() > 0 &&
                    koma->colKomas()->Item(1))
                    GetSymbolDefineID(swf, nullptr, *koma->colKomas()->Item(1), 1);
                break;
            }
            default:
                GetSymbolDefineID(swf, layer.get(), symbol, 1);
            }
        }
        if (status)
            DrawProgress(*status, n, layers.Count());
    }
    // The progress drawing is cleared once all layers are done.
    if (status) {
        status->Cls();
        status->Refresh();
    }
}

void DefineExportSymbols(clsSWFAdmin& swf, const SymbolCollection& symbols,
                         std::int32_t frameCount) {
    for (const auto& symbol : symbols) {
        // Background symbols are never defined as exports.
        if (!symbol || !symbol->blExportEx() || symbol->eType() == SymbolType::Background)
            continue;
        if (symbol->eType() == SymbolType::Vector)
            symbol->DefineNum(1);
        if (symbol->DefineID() == 0) {
            const std::int32_t slot = symbol->DefineNum();
            const std::int32_t id = DefineSymbol(
                swf, *symbol, symbol->blExportTop() ? 1 : std::clamp(frameCount, 1, 2));
            symbol->DefineNum(slot);
            symbol->DefineID(id);
        }
        symbol->DefineNum(0);
    }
}

void DefineKomaSymbols(clsSWFAdmin& swf, const clsPropertyKoma& koma,
                       std::vector<std::int32_t>& table) {
    const std::int32_t n = koma.colKomas() ? koma.colKomas()->Count() : 0;
    // n + 2 entries; [0], the countdown, starts at 0. Example: 3 pictures with DispCount 0 give
    // [0, 1, id1, id2, id3].
    table.assign(static_cast<std::size_t>(n) + 2, 0);
    // Frames per picture below 1 (a hand-edited file) would never move on.
    table[1] = std::max(koma.DispCount(), 1);
    // A one-frame movie defines the pictures in frame 1, any longer one in frame 2.
    const std::int32_t frame = swf.FrameCount() == 1 ? 1 : 2;
    for (std::int32_t i = 1; i <= n; ++i)
        if (const auto& picture = koma.colKomas()->Item(i))
            table[static_cast<std::size_t>(i) + 1] =
                GetSymbolDefineID(swf, nullptr, *picture, frame);
}

} // namespace mdlSWFAuthoring
