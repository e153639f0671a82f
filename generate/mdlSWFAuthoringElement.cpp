/*
 * Writes one timeline layer of a placed element into a SWF as PlaceObject and RemoveObject tags at
 * one depth. WriteElementLayer builds an ElementLayerWriter. Its Write first defines or looks up
 * the character by symbol type (button, frame-by-frame pictures, video stream, vector shapes or
 * any other symbol), then visits the key frames in order. Each key frame either places the
 * character anew or moves the one already placed. It may also swap in an effect sprite from
 * ApplyEffect or a free-transformed shape, hand a pending tween to AddTweenPlaceObjects, or remove
 * the character. Flags kept from one key frame to the next say what is on stage and how the next
 * key frame must place it.
 */
#include "generate/mdlSWFAuthoringElement.h"

#include "core/ProgramFolder.h"
#include "core/prompt.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "generate/mdlSWFAuthoringInclude.h"
#include "generate/mdlSWFAuthoringLayers.h"
#include "generate/mdlSWFAuthoringMedia.h"
#include "generate/mdlSWFAuthoringPlace.h"
#include "generate/mdlSWFAuthoringTween.h"
#include "generate/mdlSWFAuthoringVector.h"
#include "import/vector/clsPropertyVector.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

#include <vector>

namespace mdlSWFAuthoring {
namespace {

using PlacePtr = std::shared_ptr<clsSWFTagPlaceObject>;

// Shown for a script that does not compile or whose includes fail, naming the kind of script and
// the layer.
void scriptError(const QString& what, const clsLayer& layer) {
    prompt::MsgBox(QStringLiteral("文法に誤りがあります。\n") + what + QStringLiteral("（") +
                       layer.LayerNameView() + QStringLiteral("）"),
                   prompt::Buttons::OKOnly, prompt::Icon::Critical,
                   QStringLiteral("スクリプトエラー"));
}

// The layer's script with its includes expanded; false when an include fails.
bool expandedScript(const clsLayer& layer, QString& script) {
    script = layer.Script();
    QString chain;
    // ExpandIncludes reports success as 0; chain starts empty and the project folder is the base
    // for includes.
    return ExpandIncludes(script, chain, false, mdlMain::ProjectFolder()) == 0;
}

// Clip actions of a new placement of a sprite; inside one effect sprite at most one message.
void setClipActions(clsSWFTagPlaceObject& place, const clsLayer& layer) {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    const QString script = layer.Script();
    // Inside an effect sprite's definition only the first error is shown: ApplyEffect sets
    // blClipMsg before defining the sprite, and the first message clears it. Outside effects every
    // error is shown.
    const bool mayTell = !blEffectDefine || blClipMsg;
    // From SWF 5 the script is always compiled, even an empty one; below 5 only a non-empty script
    // is reported, as unsupported there.
    if (version >= 5) {
        QString expanded;
        const bool ok = expandedScript(layer, expanded) && place.SetAnction(expanded);
        if (!ok && mayTell) {
            scriptError(QStringLiteral("クリップアクション"), layer);
            blClipMsg = false;
        }
    } else if (!script.isEmpty() && mayTell) {
        prompt::MsgBox(QStringLiteral("クリップアクションはSWF") + QString::number(version) +
                           QStringLiteral("では使用できません。\nクリップアクション（") +
                           layer.LayerNameView() + QStringLiteral("）"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        blClipMsg = false;
    }
}

class ElementLayerWriter {
public:
    // The layer must have a symbol, since it is dereferenced here.
    explicit ElementLayerWriter(const ElementLayer& t) : t_(t), symbol_(*t.layer.SymbolData()) {}

    void Write() {
        const std::int32_t type = symbol_.eType();
        // A layer without key frames writes nothing, and neither does a movie symbol without movie
        // properties.
        if (t_.layer.ObjectCount() == 0)
            return;
        movie_ = type == SymbolType::Movie
                     ? dynamic_cast<const clsPropertyMovie*>(symbol_.PropertyData().get())
                     : nullptr;
        if (type == SymbolType::Movie && !movie_)
            return;
        spriteLike_ = type == SymbolType::Sprite ||
                      (type == SymbolType::LinkSymbol && symbol_.eTypeEx() == SymbolType::Sprite);
        koma_ = type == SymbolType::Koma;
        // A button's record is built from the button's own properties. Its ID, not one from
        // GetSymbolDefineID, is the one that gets placed.
        if (type == SymbolType::Button) {
            GetSymbolDefineID(t_.swf, nullptr, symbol_, 2);
            defineButton();
        } else if (koma_) {
            const auto* koma = dynamic_cast<const clsPropertyKoma*>(symbol_.PropertyData().get());
            if (!koma)
                return;
            // placeKoma reads table_ this way: table_[0] is a countdown, table_[1] its reload
            // value, and table_[2] onward the pictures' IDs.
            DefineKomaSymbols(t_.swf, *koma, table_);
            // Without pictures there is nothing to show.
            if (table_.size() < 3)
                return;
        } else if (movie_) {
            // Each FLV layer has its own stream, even for the same symbol.
            defineID_ = DefineVideoStream(t_.swf, *movie_, t_.layer.Object(1)->StartFrame());
        } else {
            defineID_ = GetSymbolDefineID(t_.swf, &t_.layer, symbol_, 2);
        }
        if (type == SymbolType::Vector) {
            vector_ = dynamic_cast<const clsPropertyVector*>(symbol_.PropertyData().get());
            if (!vector_)
                return;
            // A divided morph is as many shapes at consecutive IDs, the last one defined last. A
            // morph its target cannot follow was defined as one still shape: placing a span
            // before it would show other characters.
            baseCount_ = placeCount_ = t_.layer.DepthCnt(false);
            const auto shape =
                std::dynamic_pointer_cast<clsSWFTagDefineShape>(t_.swf.DefineObj(defineID_));
            if (shape && shape->Ver() > 0)
                baseCount_ = placeCount_ = 1;
            // defineID_ is the last of the consecutive shapes, so for three shapes ending at ID 12
            // the first, placed here, is 10.
            defineID_ = defineID_ + 1 - baseCount_;
            onStage_ = true;
        }
        // Only sprites (or links to them) and texts whose layer has effects may show an effect
        // sprite, and for them ratios count up from 1.
        effectCapable_ = spriteLike_ || (type == SymbolType::Text && t_.layer.blEffect());
        effectCounter_ = effectCapable_ ? 1 : 0;
        tweenSymbol_.eTypeEx = symbol_.eTypeEx();
        for (std::int32_t j = 1; j <= t_.layer.ObjectCount(); ++j)
            keyFrame(j);
    }

private:
    void defineButton() {
        auto& button = dynamic_cast<clsPropertyButton&>(*symbol_.PropertyData());
        auto record = t_.swf.GetNewButton(button, t_.depth);
        QString script;
        if (!expandedScript(t_.layer, script) || !record->SetAnction(script))
            scriptError(QStringLiteral("ボタンアクション"), t_.layer);
        const std::int32_t frame = t_.layer.Object(1)->StartFrame();
        t_.swf.AddTag(frame, record, false);
        defineID_ = record->ID();
        if (mdlSWFTag::CurrentSWFVersion >= 8 && button.bl9Scale()) {
            const ScaleGridRect grid = button.ScaleGrid();
            t_.swf.AddTag(
                frame,
                t_.swf.GetNewScalingGrid(defineID_, grid.Xmin, grid.Xmax, grid.Ymin, grid.Ymax),
                false);
        }
    }

    void remove(std::int32_t frame) {
        t_.swf.AddTag(frame, t_.swf.GetNewRemoveObject(t_.depth, placeCount_), false);
    }

    void place(std::int32_t frame, const PlacePtr& p) { t_.swf.AddPlaceObj(frame, p); }

    // Must run for key frame j after j-1, because it reads and updates the flags the earlier key
    // frames left. A key frame without an element is skipped and leaves the flags as they are.
    void keyFrame(std::int32_t j) {
        const auto key = t_.layer.Object(j);
        const auto element = key ? key->Element() : nullptr;
        if (!element)
            return;
        const bool last = j == t_.layer.ObjectCount();
        const auto next = last ? nullptr : t_.layer.Object(j + 1);
        const auto nextElement = next ? next->Element() : nullptr;
        const bool swf8 = mdlSWFTag::CurrentSWFVersion >= 8;
        clsEffectElement* effect = effectCapable_ ? EffectOf(*key) : nullptr;
        const bool effectOn = effect && effect->blEffect();
        // An effect starts a new placement of its own character, so the previous placement cannot
        // be moved into it.
        if (effectOn) {
            placed_ = false;
            freshRatio_ = false;
        }

        PlacePtr p;
        // A move (character ID 0) of the character already at this depth, given against the
        // previous key frame's element.
        if (placed_) {
            const auto prevElement = prevKey_ ? prevKey_->Element() : nullptr;
            p = NewPlaceObject(0, t_.depth, *element, t_.origin, prevElement.get());
        } else {
            // From SWF 8, a tween's first placement is made together with the next key frame's
            // element.
            const bool matchNext = swf8 && key->blTween() && !last;
            p = NewPlaceObject(defineID_, t_.depth, *element, t_.origin,
                               matchNext ? nextElement.get() : nullptr);
            p->ClippingDepth(GetClipDepth(t_.layers, t_.index, t_.layer.ClippingDepth()));
            if (t_.layer.blInstance())
                p->Name(t_.layer.InstanceName());
            if (key->blVisible()) {
                if (spriteLike_)
                    setClipActions(*p, t_.layer);
                if (movie_) {
                    std::int32_t nextFrame = 0;
                    // The video frames of the whole block are written at once, and table_ receives
                    // the ratios placeVideo reads from index 0.
                    AddVideoFrames(t_.swf, defineID_, *movie_, key->StartFrame(),
                                   t_.layer.blockEndFrame(j), table_, nextFrame);
                    tableIndex_ = 0;
                }
                if (koma_) {
                    // A countdown of 1 with index 1 makes placeKoma show the first picture,
                    // table_[2], on the key frame's first frame.
                    table_[0] = 1;
                    tableIndex_ = 1;
                }
            }
            placed_ = true;
        }
        p->PlaceCnt(placeCount_);
        // The placement right after an effect placement takes the next ratio, different from the
        // effect's.
        if (freshRatio_) {
            p->Ratio(effectCounter_++);
            freshRatio_ = false;
        }

        // The previous key frame began a tween, so the frames between it and this key frame are
        // written now, from its stored placement to this one.
        if (tweenPending_ && prevKey_ && prevPlace_) {
            // AddTweenPlaceObjects may change p's matrix and colour flags. After an effect sprite
            // or a free transform, they are put back as they were before the tween was written.
            const bool keepFlags = special_ && (effectCapable_ || vector_);
            const bool hasMatrix = p->blHasMatrix();
            const bool hasColor = p->blHasColorTransform();
            const auto from = prevKey_->Element();
            TweenPath path;
            BuildTweenPath(path, *from, element->Point(), t_.origin);
            t_.swf.AddTweenPlaceObjects(prevKey_->StartFrame(), prevKey_->DispCount(), prevPlace_,
                                        p, path, easing_, tweenSymbol_, table_, tableIndex_, *from,
                                        0);
            if (keepFlags) {
                p->blHasMatrix(hasMatrix);
                p->blHasColorTransform(hasColor);
            }
            onStage_ = true;
        }

        // An invisible key frame takes the character off, if it is on stage within the movie's
        // frames, and resets the flags so the next visible key frame places it anew.
        if (!key->blVisible()) {
            if (onStage_ && key->StartFrame() <= t_.frameCount)
                remove(key->StartFrame());
            onStage_ = false;
            placeCount_ = baseCount_;
            special_ = false;
            tweenPending_ = false;
            placed_ = false;
            prevKey_ = key;
            return;
        }

        // A tween key frame's placement is not added here. It is kept as prevPlace_ and written
        // with the tween frames when the next key frame is reached.
        if (key->blTween() && !last) {
            easing_ = element->blCustomEdging() ? clsSWFAdmin::kCustomEdging : element->Edging();
            tweenPending_ = true;
            if (effectCapable_) {
                // An effect sprite or free-transformed shape left from before is removed, so this
                // key frame places its character anew.
                if (special_) {
                    remove(key->StartFrame());
                    special_ = placed_ = onStage_ = false;
                }
                if (effectOn) {
                    if (onStage_) {
                        remove(key->StartFrame());
                        onStage_ = false;
                    }
                    placed_ = false;
                    showEffect(*key, *effect, *p, swf8);
                }
            } else if (vector_) {
                if (special_) {
                    remove(key->StartFrame());
                    special_ = placed_ = onStage_ = false;
                    placeCount_ = baseCount_;
                }
                const auto* mine = vectorElement(*key);
                const auto* theirs = next ? vectorElement(*next) : nullptr;
                if ((mine && mine->blFreeTransEx()) || (theirs && theirs->blFreeTransEx())) {
                    freeTransform(*key, *p, mine, theirs, swf8);
                }
                p->PlaceCnt(placeCount_);
            }
            prevPlace_ = p;
        } else {
            prevPlace_ = p;
            if (movie_) {
                placeVideo(*key, p);
            } else if (koma_) {
                placeKoma(*key, p);
            } else if (effectCapable_) {
                if (effectOn) {
                    if (onStage_) {
                        remove(key->StartFrame());
                        placed_ = false;
                    }
                    showEffect(*key, *effect, *p, false);
                } else if (tweenPending_) {
                    p->PlaceID(0);
                }
                if (swf8)
                    p->eBlend(p->eBlend());
                place(key->StartFrame(), p);
            } else if (vector_) {
                const auto* mine = vectorElement(*key);
                if (tweenPending_) {
                    p->PlaceID(0);
                } else if (mine && mine->blFreeTransEx()) {
                    freeTransform(*key, *p, mine, nullptr, false);
                    p->PlaceCnt(placeCount_);
                }
                if (swf8)
                    p->eBlend(p->eBlend());
                place(key->StartFrame(), p);
            } else {
                place(key->StartFrame(), p);
            }
            onStage_ = true;
            tweenPending_ = false;
            endOfKey(*key, last ? nullptr : next.get());
        }
        prevKey_ = key;
    }

    static const clsObjVector* vectorElement(const clsLayerObject& key) {
        return dynamic_cast<const clsObjVector*>(key.Object().get());
    }

    // A free-transformed key frame (or a tween into or out of one) shows temporary shapes of
    // its own; a mask layer's clip depth keeps them in one piece.
    void freeTransform(const clsLayerObject& key, clsSWFTagPlaceObject& p, const clsObjVector* mine,
                       const clsObjVector* theirs, bool setBlend) {
        if (onStage_) {
            remove(key.StartFrame());
            onStage_ = false;
        }
        placed_ = false;
        // A move turned into a new character has no clip depth yet.
        p.ClippingDepth(GetClipDepth(t_.layers, t_.index, t_.layer.ClippingDepth()));
        // From here the removal count follows the clip depth, until a removal resets it to
        // baseCount_.
        placeCount_ = p.ClippingDepth();
        // Used when the key frame has no vector element of its own.
        static const clsObjVector plain;
        p.PlaceID(DefineFreeTransVector(t_.swf, *vector_, mine ? *mine : plain, theirs,
                                        key.StartFrame(), placeCount_));
        if (setBlend)
            p.eBlend(p.eBlend());
        special_ = true;
    }

    // The effect sprite in place of the character, and the next ratio.
    void showEffect(const clsLayerObject& key, clsEffectElement& effect, clsSWFTagPlaceObject& p,
                    bool setBlend) {
        // ApplyEffect returns 0 when the effect cannot be applied; the plain character is placed
        // then, still with a new ratio.
        const std::int32_t id =
            ApplyEffect(t_.swf, t_.layer.SymbolData(), effect, key.StartFrame(), key.DispCount());
        if (id != 0) {
            p.PlaceID(id);
            if (setBlend)
                p.eBlend(p.eBlend());
            special_ = true;
        } else {
            p.PlaceID(defineID_);
        }
        p.Ratio(effectCounter_++);
        freshRatio_ = true;
    }

    // An FLV key frame: its placement and one bare move per further frame, each with the movie
    // frame it shows as ratio.
    void placeVideo(const clsLayerObject& key, const PlacePtr& p) {
        // tableEntry gives 0 outside table_, so a key frame longer than the video frames written
        // still places.
        p->Ratio(tableEntry(tableIndex_));
        place(key.StartFrame(), p);
        for (std::int32_t k = 1; k < key.DispCount(); ++k) {
            auto bare = std::make_shared<clsSWFTagPlaceObject>();
            bare->Depth(t_.depth);
            bare->Ratio(tableEntry(tableIndex_ + k));
            place(key.StartFrame() + k, bare);
        }
        tableIndex_ += key.DispCount();
    }

    std::int32_t tableEntry(std::int32_t i) const {
        return i >= 0 && i < static_cast<std::int32_t>(table_.size())
                   ? table_[static_cast<std::size_t>(i)]
                   : 0;
    }

    // The pictures of a frame-by-frame key frame: each change of picture replaces the one before.
    void placeKoma(const clsLayerObject& key, const PlacePtr& p) {
        // Pictures cycle: after the last one, at index upper, the index returns to 2. With
        // table_[1] = 3, each picture stays three frames.
        const auto upper = static_cast<std::int32_t>(table_.size()) - 1;
        for (std::int32_t k = 0; k < key.DispCount(); ++k) {
            const std::int32_t frame = key.StartFrame() + k;
            if (table_[0] == 1) {
                table_[0] = table_[1];
                tableIndex_ = tableIndex_ < upper ? tableIndex_ + 1 : 2;
                const std::int32_t id = table_[static_cast<std::size_t>(tableIndex_)];
                remove(frame);
                placeCount_ = baseCount_;
                if (k == 0) {
                    p->PlaceID(id);
                    place(frame, p);
                } else {
                    // Later picture changes in the same key frame place a copy, kept as prevPlace_
                    // so that a following tween starts from it.
                    auto copy = p->Copy();
                    copy->PlaceID(id);
                    prevPlace_ = copy;
                    place(frame, copy);
                }
            } else {
                // On the key frame's first frame p is placed even without a picture change, so the
                // key frame's own move is written.
                --table_[0];
                if (k == 0)
                    place(frame, p);
            }
        }
    }

    // After a last key frame that ends before the movie does, the character is removed on the next
    // frame. Before a gap, or after an effect sprite or free-transformed shape, it is removed
    // right after the key frame so the next key frame places anew. A key frame ending on the last
    // frame removes nothing.
    void endOfKey(const clsLayerObject& key, const clsLayerObject* next) {
        const std::int32_t end = key.endFrame();
        if (!next) {
            if (end < t_.frameCount) {
                remove(end + 1);
                placeCount_ = baseCount_;
                placed_ = onStage_ = false;
            }
        } else if (end == t_.frameCount) {
        } else if (next->StartFrame() > end + 1 || special_) {
            remove(end + 1);
            placeCount_ = baseCount_;
            placed_ = onStage_ = special_ = false;
        }
    }

    const ElementLayer& t_;
    clsSymbolData& symbol_;
    std::int32_t defineID_ = 0;
    const clsPropertyVector* vector_ = nullptr;
    // Given to every placement and removal; baseCount_ is the value it returns to after a removal.
    std::int32_t placeCount_ = 1;
    std::int32_t baseCount_ = 1;
    // The ratio for the next effect placement or for the placement right after it.
    std::int32_t effectCounter_ = 0;
    bool effectCapable_ = false;
    bool spriteLike_ = false;
    bool koma_ = false;
    const clsPropertyMovie* movie_ = nullptr;
    // When set, the next key frame moves the character already at the depth instead of placing
    // one.
    bool placed_ = false;
    // A character is at the depth, so taking it off needs a removal tag.
    bool onStage_ = false;
    // What is shown is an effect sprite or free-transformed shape rather than defineID_.
    bool special_ = false;
    // The previous key frame began a tween whose frames are written at the next key frame.
    bool tweenPending_ = false;
    bool freshRatio_ = false;
    std::int32_t easing_ = 0;
    PlacePtr prevPlace_;
    std::shared_ptr<clsLayerObject> prevKey_;
    // For a movie, the ratio of each video frame; for frame-by-frame pictures, the countdown, its
    // reload value and the picture IDs.
    std::vector<std::int32_t> table_;
    std::int32_t tableIndex_ = 0;
    SWFTweenSymbol tweenSymbol_;
};

} // namespace

// A vector layer spans DepthCnt(false) depths, or DepthCnt(true) when that is 1; any other layer
// spans one.
std::int32_t DepthSpan(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::Vector)
        return 1;
    const std::int32_t base = layer.DepthCnt(false);
    return base == 1 ? layer.DepthCnt(true) : base;
}

void WriteElementLayer(const ElementLayer& target) {
    ElementLayerWriter(target).Write();
}

} // namespace mdlSWFAuthoring
