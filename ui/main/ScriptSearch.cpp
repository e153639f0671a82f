/*
 * Searches the project's free-text scripts for a piece of text and selects the first hit, walking
 * forward or backward from the edited layer's shown key frame. A Walker keeps the window, the
 * text, the letter-case rule and the direction, and its range helpers count up or down to match
 * that direction. run sets the order: the rest of the edited layer's key frames, the later layers,
 * optionally the sprites and the main timeline, then round to the earlier layers and the shown key
 * frame. A hit in the edited timeline is selected through the editor, one elsewhere through
 * SetLayers and Switched, and each then scrolls its row into view.
 */
#include "ui/main/ScriptSearch.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "ui/main/TimelineEditor.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace ScriptSearch {

namespace {

// A layer without symbol data yields 0, so it matches none of the types searched.
std::int32_t typeOf(const clsLayer& layer) {
    return layer.SymbolData() ? layer.SymbolData()->eType() : 0;
}

// One search in one direction. Ranges run from their first to their last index in the
// direction of the search; one whose first lies beyond its last is empty.
class Walker {
public:
    Walker(const Window& window, const QString& text, std::int32_t compMethod, bool forward)
        : w_(window), text_(text), case_(compMethod == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive),
          forward_(forward) {}

    bool run(bool whole) {
        const auto layer = w_.EditLayer();
        const auto layers = w_.ColEditLayer();
        const std::int32_t n = layers ? layers->Count() : 0;
        const std::int32_t m = w_.colSymbol->Count();
        const std::int32_t e = w_.edit->nEditSprite;
        // Without an edited layer the walk starts before the first layer (after the last).
        const std::int32_t r = layer ? w_.edit->nSelLayer : forward_ ? 0 : n + 1;
        const std::int32_t k = layer ? layer->SelectIndex() : 0;
        const std::int32_t last = layer ? layer->ObjectCount() : 0;
        const bool action = layer && typeOf(*layer) == SymbolType::FrameAction;
        const std::int32_t d = forward_ ? 1 : -1;
        const std::int32_t firstKey = forward_ ? 1 : last;

        // Forward with k = 3 and 7 key frames this tries 4..7; backward it tries 2 down to 1.
        if (action && inKeyFrames(*layer, k + d, forward_ ? last : 1))
            return true;
        // With 5 layers and row 3 edited, forward tries rows 4..5, backward rows 2..1.
        if (inLayers(r + d, forward_ ? n : 1))
            return true;
        if (whole) {
            // The sprites after the edited one (backward: before it), the main timeline, then
            // the sprites on the other side.
            const auto after = [&] { return inSprites(e == -1 ? 1 : e + 1, m); };
            const auto before = [&] { return e > 0 && inSprites(1, e - 1); };
            if (forward_ ? after() : before())
                return true;
            // The main timeline is only searched while a sprite is edited; otherwise its layers
            // were walked above.
            if (e != -1 && inMain())
                return true;
            if (forward_ ? before() : after())
                return true;
        }
        // The wrap round: in the 5-layer example, forward rows 1..2, backward rows 5..4; without
        // an edited layer this range is empty.
        if (inLayers(forward_ ? 1 : n, r - d))
            return true;
        if (!layer)
            return false;
        if (action)
            return inKeyFrames(*layer, firstKey, k);
        // The edited layer's own script: found again, nothing new to select.
        return eventScriptMatches(*layer);
    }

private:
    template <class Step>
    bool range(std::int32_t first, std::int32_t last, Step step) const {
        if (forward_) {
            for (std::int32_t i = first; i <= last; ++i)
                if (step(i))
                    return true;
        } else {
            for (std::int32_t i = first; i >= last; --i)
                if (step(i))
                    return true;
        }
        return false;
    }
    // Ascending forward, descending backward.
    template <class Step>
    bool all(std::int32_t count, Step step) const {
        // Forward returns the first hit, backward the last.
        return forward_ ? range(1, count, step) : range(count, 1, step);
    }

    bool matches(const std::shared_ptr<clsScriptData>& script) const {
        // Scripts in any other mode are skipped even when their text holds the search text.
        return script && script->eScriptMode() == clsScriptData::ModeFreeText &&
               script->Script().contains(text_, case_);
    }
    bool keyMatches(const clsLayer& layer, std::int32_t index) const {
        const auto key = layer.Object(index);
        const auto action =
            key ? std::dynamic_pointer_cast<clsObjFrameAction>(key->Object()) : nullptr;
        return action && matches(action->inScript());
    }
    bool eventScriptMatches(const clsLayer& layer) const {
        const std::int32_t type = typeOf(layer);
        return (type == SymbolType::Button || type == SymbolType::Sprite) &&
               matches(layer.inScript());
    }
    // The key frame of the layer's first matching script in the direction: 0 for its event
    // script, -1 for none.
    std::int32_t hitIn(const clsLayer& layer) const {
        if (typeOf(layer) != SymbolType::FrameAction)
            return eventScriptMatches(layer) ? 0 : -1;
        std::int32_t hit = -1;
        all(layer.ObjectCount(), [&](std::int32_t i) {
            if (!keyMatches(layer, i))
                return false;
            hit = i;
            return true;
        });
        return hit;
    }

    bool inKeyFrames(clsLayer& layer, std::int32_t first, std::int32_t last) {
        return range(first, last, [&](std::int32_t i) {
            if (!keyMatches(layer, i))
                return false;
            layer.SelectIndex(i);
            w_.ShowEditFrame();
            scrollIntoView();
            return true;
        });
    }
    bool inLayers(std::int32_t first, std::int32_t last) {
        const auto layers = w_.ColEditLayer();
        return layers && range(first, last, [&](std::int32_t row) {
                   // The bounds come from nSelLayer and the layer count read at the start, so rows
                   // outside the current list are skipped rather than read.
                   if (row < 1 || row > layers->Count())
                       return false;
                   const std::int32_t key = hitIn(*layers->Item(row));
                   if (key < 0)
                       return false;
                   // A key of 0 leaves the layer's key-frame selection as it is.
                   w_.editor->SelectLayers(row, key, 1);
                   scrollIntoView();
                   return true;
               });
    }
    // Another timeline's layers; a hit switches to it.
    bool inTimeline(const LayerCollection& layers, std::int32_t sprite) {
        return all(layers.Count(), [&](std::int32_t row) {
            const std::int32_t key = hitIn(*layers.Item(row));
            if (key < 0)
                return false;
            // SetLayers must come before scrollIntoView, which reads the newly edited timeline
            // through ColEditLayer.
            w_.SetLayers(sprite, row, key);
            w_.Switched();
            scrollIntoView();
            return true;
        });
    }
    bool inSprites(std::int32_t first, std::int32_t last) {
        // Callers give ascending bounds; backward, range needs the higher one first, e.g. (e + 1,
        // m) becomes (m, e + 1).
        if (!forward_)
            std::swap(first, last);
        return range(first, last, [&](std::int32_t i) {
            const auto& symbol = w_.colSymbol->Item(i);
            const auto* sprite =
                symbol && symbol->eType() == SymbolType::Sprite
                    ? dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get())
                    : nullptr;
            return sprite && sprite->colLayer() && inTimeline(*sprite->colLayer(), i);
        });
    }
    // -1 names the main timeline to SetLayers.
    bool inMain() { return w_.colMainLayer && inTimeline(*w_.colMainLayer, -1); }

    // The found layer's row, or that of the collapsed folder holding it, into the table's view.
    void scrollIntoView() const {
        const auto layers = w_.ColEditLayer();
        if (!layers)
            return;
        const EditState& edit = *w_.edit;
        std::int32_t row = 0;
        // Walks up from the selected layer to the nearest one with a non-zero Row, which is the
        // row actually shown.
        for (std::int32_t j = std::min(edit.nSelLayer, layers->Count()); j >= 1 && !row; --j)
            row = layers->Item(j)->Row();
        if (!row)
            return;
        const auto rowOf = [&](std::int32_t j) {
            return j >= 1 && j <= layers->Count() ? layers->Item(j)->Row() : 0;
        };
        QScrollBar& bar = w_.editor->vscDataTbl();
        // Above the top row it becomes the first one shown; below the bottom one it becomes the
        // last, e.g. row 30 with a page of 10 sets the value 21.
        if (row < rowOf(edit.nTopLayer))
            bar.setValue(row);
        else if (edit.nBottomLayer > 0 && row > rowOf(edit.nBottomLayer))
            bar.setValue(row - bar.pageStep() + 1);
    }

    // Both are references: a Walker must not outlive the window and text it was built with, which
    // holds since each search builds a temporary one.
    const Window& w_;
    const QString& text_;
    Qt::CaseSensitivity case_;
    bool forward_;
};

} // namespace

bool SeekScriptText(const Window& window, const QString& strSeek, bool blWhole,
                    std::int32_t compMethod) {
    return Walker(window, strSeek, compMethod, true).run(blWhole);
}

bool SeekScriptTextRev(const Window& window, const QString& strSeek, bool blWhole,
                       std::int32_t compMethod) {
    return Walker(window, strSeek, compMethod, false).run(blWhole);
}

} // namespace ScriptSearch
