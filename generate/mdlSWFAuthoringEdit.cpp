/*
 * Writes the edit view's single-frame movie. MakeEditSWF resets the symbols' IDs and the movie and
 * records the output folder for link lookups. It then calls WriteEditFrame, which walks the layers
 * from the top depth down and places, through EditLayer, what each visible layer shows at the
 * given timeline frame. EditLayer defines the shown character: a button's up state, a
 * frame-by-frame picture, a vector slot, a sprite's first frame or a video frame. It places it in
 * frame 1, or hands start and end placements of a tween to AddTweenPlaceObjects. The selected
 * layer's placement is returned, the others collected with their layer and key indices.
 */
#include "generate/mdlSWFAuthoringEdit.h"

#include "core/MdlFileOperation.h"
#include "core/StageSize.h"
#include "core/StoredPath.h"
#include "core/mdlCType.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "generate/mdlSWFAuthoringElement.h"
#include "generate/mdlSWFAuthoringLayers.h"
#include "generate/mdlSWFAuthoringMedia.h"
#include "generate/mdlSWFAuthoringPlace.h"
#include "generate/mdlSWFAuthoringTween.h"
#include "generate/mdlSWFAuthoringVector.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/video/clsMovie.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/mdlSWFTag.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace mdlSWFAuthoring {
namespace {

// Depths are handed out downward from 0x3FFF, so the first layer gets the highest depths.
constexpr std::int32_t kTopDepth = 0x3FFF;

using PlacePtr = std::shared_ptr<clsSWFTagPlaceObject>;

// The first key frame covering `frame`; 0 when none does.
std::int32_t keyAt(const clsLayer& layer, std::int32_t frame) {
    // Keys are scanned from 1; the first whose inclusive range holds the frame wins, e.g. keys 1–5
    // and 6–9 give key 2 for frame 6.
    for (std::int32_t k = 1; k <= layer.ObjectCount(); ++k) {
        const auto key = layer.Object(k);
        if (key && key->StartFrame() <= frame && frame <= key->endFrame())
            return k;
    }
    return 0;
}

const clsObjVector* vectorElement(const clsLayerObject* key) {
    return key ? dynamic_cast<const clsObjVector*>(key->Object().get()) : nullptr;
}

bool freeTransformed(const clsObjVector* element) {
    return element && element->blFreeTransEx();
}

// The picture a frame-by-frame layer shows at `frame`, its run of touching shown key frames
// starting at `runStart`; none for a symbol without pictures.
std::shared_ptr<clsSymbolData> komaPicture(const clsSymbolData& symbol, std::int32_t runStart,
                                           std::int32_t frame) {
    const auto* koma = dynamic_cast<const clsPropertyKoma*>(symbol.PropertyData().get());
    if (!koma || !koma->colKomas() || koma->colKomas()->Count() == 0)
        return nullptr;
    // Frames per picture below 1 (a hand-edited file) count as 1.
    const std::int32_t perPicture = std::max(koma->DispCount(), 1);
    const std::int32_t n = koma->colKomas()->Count();
    // Example: runStart 5, frame 12, 3 frames per picture, 2 pictures: step 7 / 3 = 2, 2 % 2 = 0,
    // item 1. The double modulo keeps a negative step within 0..n−1.
    const std::int32_t step = (frame - runStart) / perPicture;
    return koma->colKomas()->Item((step % n + n) % n + 1);
}

// True when the file behind a link symbol lies beside the edit-view file and links no sound.
bool linkShown(const clsSymbolData& symbol) {
    // Link symbols are shown only from SWF 5 on and only for URLs not starting with "/".
    if (mdlSWFTag::CurrentSWFVersion < 5)
        return false;
    const auto* link = dynamic_cast<const clsPropertyLinkSymbol*>(symbol.PropertyData().get());
    if (!link || link->URL().startsWith(QLatin1Char('/')))
        return false;
    QString url = link->URL();
    // The URL's slashes become backslashes before it is joined to EditSwfFolder and canonicalised;
    // the result must be an existing file.
    url.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString path = MdlFileOperation::CanonicalizePath(EditSwfFolder + url);
    if (!QFileInfo(StoredPath::ToNative(path)).isFile())
        return false;
    return symbol.eTypeEx() != SymbolType::Sound;
}

// One shown layer of the edit view.
class EditLayer {
public:
    EditLayer(clsSWFAdmin& swf, const LayerCollection& layers, std::int32_t index, clsLayer& layer,
              std::int32_t frame, POINT origin)
        : swf_(swf), layers_(layers), index_(index), layer_(layer), symbol_(*layer.SymbolData()),
          frame_(frame), origin_(origin) {}

    // The placement of key frame `k` at `depth` (the lowest of the layer's depths); none when
    // the layer shows nothing.
    PlacePtr Place(std::int32_t k, std::int32_t depth) {
        // k comes from keyAt, which only returns numbers of existing keys.
        const auto key = layer_.Object(k);
        const auto element = key->Element();
        std::int32_t id = 0;
        std::int32_t ratio = -1;
        // Nothing is placed when defineShown finds nothing or the key has no element.
        if (!defineShown(k, id, ratio) || !element)
            return nullptr;
        const bool last = k == layer_.ObjectCount();
        const auto next = last ? nullptr : layer_.Object(k + 1);
        const auto nextElement = next ? next->Element() : nullptr;
        // A tween needs a next key with an element, so the last key never tweens.
        const bool tweened = key->blTween() && nextElement;
        const bool swf8 = mdlSWFTag::CurrentSWFVersion >= 8;
        // The next element goes to the start placement only from SWF 8 on and only for a tween.
        PlacePtr p = NewPlaceObject(id, depth, *element, origin_,
                                    swf8 && tweened ? nextElement.get() : nullptr);
        p->ClippingDepth(GetClipDepth(layers_, index_, layer_.ClippingDepth()));
        if (ratio >= 0)
            p->Ratio(ratio);
        // vector_ is set only for a vector on a vector layer, whose id is still 0; vectorID or
        // freeTransform supplies the shape ID below.
        const bool vectorLayer = vector_ != nullptr;
        // count_ starts as the layer's depth count; vectorID or freeTransform may change it before
        // PlaceCnt.
        count_ = layer_.DepthCnt(false);
        if (tweened) {
            // The end placement carries no character ID and is built from the next element, with
            // this one passed alongside.
            auto end = NewPlaceObject(0, depth, *nextElement, origin_, element.get());
            if (vectorLayer) {
                const auto* mine = vectorElement(key.get());
                const auto* theirs = vectorElement(next.get());
                if (freeTransformed(mine) || freeTransformed(theirs))
                    freeTransform(*p, mine, theirs);
                else
                    p->PlaceID(vectorID());
            }
            p->PlaceCnt(count_);
            TweenPath path;
            BuildTweenPath(path, *element, mdlCType::GetElementPoint(*nextElement), origin_);
            // A custom easing uses clsSWFAdmin's custom marker instead of the element's easing
            // value.
            const std::int32_t easing =
                element->blCustomEdging() ? clsSWFAdmin::kCustomEdging : element->Edging();
            SWFTweenSymbol tweenSymbol;
            tweenSymbol.eTypeEx = symbol_.eTypeEx();
            std::vector<std::int32_t> table;
            std::int32_t tableIndex = 0;
            swf_.AddTweenPlaceObjects(key->StartFrame(), key->DispCount(), p, end, path, easing,
                                      tweenSymbol, table, tableIndex, *element, frame_);
            // A tweened placement is returned without being added here through AddPlaceObj.
            return p;
        }
        if (vectorLayer) {
            const auto* mine = vectorElement(key.get());
            const auto previous = k > 1 ? layer_.Object(k - 1) : nullptr;
            // The end of a tween shows the end of the morph. A hidden key frame tweens into
            // nothing, as in the movie.
            if (previous && previous->blTween() && previous->blVisible()) {
                p->Ratio(0xFFFF);
                const auto* theirs = vectorElement(previous.get());
                if (freeTransformed(theirs) || freeTransformed(mine))
                    freeTransform(*p, theirs, mine);
                else
                    p->PlaceID(vectorID());
            } else if (freeTransformed(mine)) {
                freeTransform(*p, mine, nullptr);
            } else {
                p->PlaceID(vectorID());
            }
        }
        p->PlaceCnt(count_);
        // The edit movie has one frame, so every still placement goes in frame 1.
        swf_.AddPlaceObj(1, p);
        return p;
    }

private:
    // Defines what key frame `k` shows: false when it shows nothing. `id` is the character
    // (still 0 on a vector layer, defined once the placement is known), `ratio` the video frame
    // of an FLV layer.
    bool defineShown(std::int32_t k, std::int32_t& id, std::int32_t& ratio) {
        std::shared_ptr<clsSymbolData> shown = layer_.SymbolData();
        const std::int32_t layerType = symbol_.eType();
        // A button layer shows its up state, and a frame-by-frame layer the picture for the frame
        // within its run of key frames.
        if (layerType == SymbolType::Button) {
            const auto* button =
                dynamic_cast<const clsPropertyButton*>(symbol_.PropertyData().get());
            shown = button ? button->UpSymbol() : nullptr;
        } else if (layerType == SymbolType::Koma) {
            shown = komaPicture(symbol_, layer_.blockStartFrame(k), frame_);
        }
        if (!shown)
            return false;
        std::int32_t kind = shown->eType();
        const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
        // Video needs SWF 6. Below it a box says so for each video layer met, and nothing is
        // placed.
        if ((kind == SymbolType::Movie || kind == SymbolType::MovieEmpty) && version < 6) {
            prompt::MsgBox(QStringLiteral("SWF") + QString::number(version) +
                               QStringLiteral("ではFLVビデオは使用できません。"),
                           prompt::Buttons::OKOnly);
            return false;
        }
        if (kind == SymbolType::LinkSymbol) {
            if (!linkShown(*shown))
                return false;
            // A shown link is defined with the layer in frame 1.
            id = GetSymbolDefineID(swf_, &layer_, *shown, 1);
            return true;
        }
        switch (kind) {
        case SymbolType::Bitmap:
        case SymbolType::Text:
            id = GetSymbolDefineID(swf_, &layer_, *shown, 1);
            return true;
        case SymbolType::Vector:
            // On a vector layer only the property is kept; the definition waits until the
            // placement chooses a plain, morph or free-transform shape.
            if (layerType == SymbolType::Vector) {
                vector_ = dynamic_cast<const clsPropertyVector*>(shown->PropertyData().get());
                return vector_ != nullptr;
            }
            // A button's up state or a picture: the plain definition, one depth.
            id = GetSymbolDefineID(swf_, nullptr, *shown, 1);
            return true;
        case SymbolType::Sprite:
            id = spriteID(*shown);
            return true;
        case SymbolType::Movie: {
            const auto* movie = dynamic_cast<const clsPropertyMovie*>(shown->PropertyData().get());
            if (!movie)
                return false;
            id = DefineVideoStream(swf_, *movie, 1);
            // The ratio is the video frame reached at frame_'s offset from the start of the key
            // frame run.
            ratio = AddEditVideoFrame(swf_, id, *movie, frame_ - layer_.blockStartFrame(k));
            return true;
        }
        case SymbolType::MovieEmpty: {
            const auto* empty =
                dynamic_cast<const clsPropertyMovieEmp*>(shown->PropertyData().get());
            if (!empty)
                return false;
            // An empty movie is drawn as a black rectangle of its size. The rectangle is a new
            // symbol on each call, so a new character is defined each time.
            const auto rect = NewRectSymbol(empty->Width(), empty->height());
            id = GetSymbolDefineID(swf_, &layer_, *rect, 1);
            return true;
        }
        default:
            return false;
        }
    }

    // A sprite shows its frame 1: what its layers show there is defined first.
    std::int32_t spriteID(clsSymbolData& sprite) {
        // A sprite already defined in this movie reuses its ID.
        if (sprite.DefineID() != 0)
            return sprite.DefineID();
        const auto* p = dynamic_cast<const clsPropertySprite*>(sprite.PropertyData().get());
        if (!p)
            return 0;
        if (p->colLayer())
            DefineFirstFrameSymbols(swf_, *p->colLayer(), nullptr);
        auto tag = swf_.GetNewSpriteEdit(*p, swf_);
        swf_.AddTag(1, tag, true);
        // The ID is read from swf.DefineID() after the sprite tag is added.
        sprite.DefineID(swf_.DefineID());
        return swf_.DefineID();
    }

    // The layer's vector, its first shape's ID. A morph that failed its check is one still shape.
    std::int32_t vectorID() {
        // With the layer, GetSymbolDefineID gives the last ID of the vector's run of count_
        // shapes. The first is last − count_ + 1, e.g. 40 with 3 depths gives 38. A shape with
        // Ver() > 0 makes the run one shape long.
        const std::int32_t last = GetSymbolDefineID(swf_, &layer_, symbol_, 1);
        const auto shape = std::dynamic_pointer_cast<clsSWFTagDefineShape>(swf_.DefineObj(last));
        if (shape && shape->Ver() > 0)
            count_ = 1;
        return last - count_ + 1;
    }

    // Temporary shapes of a free-transformed key frame (or of a tween into or out of one); a
    // mask layer's clip depth keeps them in one piece.
    void freeTransform(clsSWFTagPlaceObject& p, const clsObjVector* a, const clsObjVector* b) {
        // A missing start element is read as a default-constructed clsObjVector.
        static const clsObjVector plain;
        // count_ takes the placement's clip depth, the count DefineFreeTransVector receives.
        count_ = p.ClippingDepth();
        p.PlaceID(DefineFreeTransVector(swf_, *vector_, a ? *a : plain, b, 1, count_));
    }

    clsSWFAdmin& swf_;
    const LayerCollection& layers_;
    std::int32_t index_;
    clsLayer& layer_;
    clsSymbolData& symbol_;
    std::int32_t frame_;
    POINT origin_;
    const clsPropertyVector* vector_ = nullptr;
    // Depths used by this layer's placement, written to it through PlaceCnt.
    std::int32_t count_ = 1;
};

} // namespace

// Set by MakeEditSWF in stored form; linkShown joins link URLs to it.
QString EditSwfFolder;

std::shared_ptr<clsSWFTagPlaceObject> WriteEditFrame(clsSWFAdmin& swf,
                                                     const LayerCollection& layers,
                                                     std::int32_t selected, std::int32_t frame,
                                                     POINT origin, PlaceList& placements,
                                                     std::int32_t first, std::int32_t last) {
    // The list is emptied first, so layers that place nothing leave no earlier entries behind.
    placements = PlaceList();
    PlacePtr result;
    const std::int32_t count = layers.Count();
    // last −1 or past the end means every layer to the end; a first below 1 starts at 1.
    if (last == -1 || last > count)
        last = count;
    std::int32_t depth = kTopDepth;
    for (std::int32_t j = std::max(first, 1); j <= last; ++j) {
        const auto& layer = layers(j);
        if (!layer || !layer->SymbolData() || !layer->Visible(false))
            continue;
        const std::int32_t type = layer->SymbolData()->eType();
        // Folders, labels, sounds and frame actions place nothing and take no depth.
        if (type == SymbolType::LayerFolder || type == SymbolType::FrameLabel ||
            type == SymbolType::Sound || type == SymbolType::FrameAction)
            continue;
        const std::int32_t k = keyAt(*layer, frame);
        const auto key = k != 0 ? layer->Object(k) : nullptr;
        if (type == SymbolType::Background) {
            // A visible background key sets the movie's background colour. Background layers take
            // no depth.
            if (key && key->blVisible())
                if (const auto* back =
                        dynamic_cast<const clsObjBackGround*>(layer->Object(1)->Object().get()))
                    swf.BackGroundColor(back->BackColor());
            continue;
        }
        // The placement takes the lowest of the layer's depths.
        depth -= DepthSpan(*layer) - 1;
        if (key && key->blVisible()) {
            if (auto p = EditLayer(swf, layers, j, *layer, frame, origin).Place(k, depth)) {
                // The selected layer's placement is returned instead of listed; the others carry
                // their layer and key index.
                if (j == selected) {
                    result = p;
                } else {
                    p->LayerIndex(j);
                    p->ObjIndex(k);
                    placements.Add(p);
                }
            }
        }
        // Every placeable visible layer uses its span, whether or not it shows something at this
        // frame.
        depth -= 1;
    }
    return result;
}

std::shared_ptr<clsSWFTagPlaceObject> MakeEditSWF(clsSWFAdmin& swf, const SymbolCollection& symbols,
                                                  const std::shared_ptr<LayerCollection>& layers,
                                                  std::int32_t selected, std::int32_t frame,
                                                  const QString& path, std::int32_t first,
                                                  std::int32_t last, PlaceList& placements) {
    const auto tell = [](const vb::VbError& e) {
        prompt::MsgBox(QStringLiteral("Err Number：") + QString::number(e.number()) + u'\n' +
                           e.description(),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    };
    try {
        // Each symbol's IDs are reset, so no character ID from an earlier movie is reused.
        for (const auto& symbol : symbols)
            if (symbol)
                symbol->InitDefineID();
        swf.InitSWF();
        swf.FrameCount(1);
        EditSwfFolder = MdlFileOperation::GetFolderPath(StoredPath::FromNative(path));
        // The under-way stack is cleared, dropping symbols left by an earlier run that threw.
        ResetDefinitionsUnderWay();
        PlaceList fresh;
        PlacePtr selectedPlace;
        if (layers)
            selectedPlace =
                WriteEditFrame(swf, *layers, selected, frame, POINT{0, 0}, fresh, first, last);
        // Rewritten at every change of the canvas; a crash costs nothing to redo.
        swf.Save(path, WholeFile::Sync::No);
        // Only a movie written replaces the caller's list.
        placements = std::move(fresh);
        return selectedPlace;
    } catch (const std::exception& e) {
        tell(vb::AsVbError(e, QStringLiteral("MakeEditSWF")));
    }
    return nullptr;
}

void SpritePreviewWriter::PreView(const clsPropertySprite& sprite,
                                  const SpritePreview::SymbolCollection& symbols,
                                  const std::shared_ptr<clsFontAdmin>& fonts) {
    clsSWFAdmin swf;
    const QString source = QStringLiteral("clsPropertySprite.PreView");
    // The stage is the sprite's size in twips at 24 frames per second.
    swf.SetDimension(0, StageSize::Twips(sprite.Width(), source), 0,
                     StageSize::Twips(sprite.height(), source), 0);
    swf.FrameRate(24.0f);
    // What the sprite shows may need the project's version (blend modes, filters).
    swf.Ver(mdlSWFTag::CurrentSWFVersion);
    const QString path = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
    // A sprite with layers goes through MakeEditSWF with selected 0 at frame 1, and its placements
    // are discarded. Without layers, an empty movie of the sprite's size is saved.
    if (sprite.colLayer() && !sprite.colLayer()->IsEmpty()) {
        swf.FontAdmin(fonts);
        PlaceList placements;
        MakeEditSWF(swf, symbols, sprite.colLayer(), 0, 1, path, 1, -1, placements);
        return;
    }
    swf.Save(path, WholeFile::Sync::No);
}

std::int32_t AddEditVideoFrame(clsSWFAdmin& swf, std::int32_t videoID,
                               const clsPropertyMovie& property, std::int32_t n) {
    const auto movie = clsMovie::Of(property);
    if (!movie)
        throw vb::VbError::standard(9, QStringLiteral("AddEditVideoFrame"));
    // As the movie does: no picture without video, the last one for a start past the file's end.
    const std::int32_t count = movie->FrameCount();
    if (count == 0)
        return 0;
    // StartFrame counts from 1 and is clamped into 0..count−1: 0 gives 0, and 500 with 300 frames
    // gives 299.
    const std::int64_t t0 =
        movie->VideoFrameRec(std::clamp(property.StartFrame() - 1, 0, count - 1)).Time;
    // The time is clamped to the 32-bit range before GetFrameNum takes it.
    const std::int64_t t = std::clamp<std::int64_t>(t0 + VideoFrameOffset(n, VideoFrameRate(swf)),
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    // The index from CkKeyFrame is both the frame tag written to frame 1 and the ratio returned.
    const std::int32_t index = movie->CkKeyFrame(movie->GetFrameNum(static_cast<std::int32_t>(t)));
    swf.AddTag(1, movie->VideoFrameTag(index, videoID), false);
    return index;
}

std::shared_ptr<clsSymbolData> NewRectSymbol(std::int32_t width, std::int32_t height) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Vector);
    auto* property = dynamic_cast<clsPropertyVector*>(symbol->PropertyData().get());
    if (!property) // the vector kind is installed at start-up
        throw vb::VbError::standard(91, QStringLiteral("NewRectSymbol"));
    // The loader draws one filled rectangle from (0, 0) to the size in twips; its vector and size
    // become the property's.
    clsVector loader;
    constexpr std::int32_t kOpaqueBlack = std::int32_t(0xFF000000u); // RGBA, alpha high
    const std::int32_t w = StageSize::Twips(width, QStringLiteral("NewRectSymbol"));
    const std::int32_t h = StageSize::Twips(height, QStringLiteral("NewRectSymbol"));
    loader.SetRectShape(0, 0, w, h, kOpaqueBlack);
    property->inVector(loader.inVector());
    property->Width(w);
    property->height(h);
    return symbol;
}

} // namespace mdlSWFAuthoring
