/*
 * Rebuilds a timeline's display list at one frame by replaying every frame's placement ops from
 * the first, kept in a map keyed by depth so the result comes out sorted by depth. Ops after the
 * shown frame are still scanned, but only to count, over the whole timeline, how often each depth
 * gets a character placed or is removed; a depth changed exactly once is marked persistent.
 * Background ops are skipped here and read by BackgroundAt, which returns the first one at or
 * before the frame.
 */
#include "platform/player/DisplayList.h"

#include <map>
#include <optional>

namespace player {

namespace {

// A move changes only what it gives.
template <typename T, typename U>
void take(T& field, const std::optional<U>& change) {
    if (change)
        field = *change;
}

} // namespace

std::vector<DisplayObject> DisplayListAt(const Timeline& timeline, std::uint32_t frame) {
    std::map<std::uint16_t, DisplayObject> list;
    std::map<std::uint16_t, int> changes; // placements of a character and removals by depth
    // An empty timeline gives 0 here, but then no frame is scanned; frame 9 of a 5-frame timeline
    // is shown as frame 4.
    const std::size_t last = timeline.frames.empty() ? 0 : timeline.frames.size() - 1;
    const std::size_t shown = std::min<std::size_t>(frame, last);
    for (std::size_t f = 0; f < timeline.frames.size(); ++f) {
        for (const PlaceOp& op : timeline.frames[f].ops) {
            if (op.kind == PlaceOp::Background)
                continue;
            // Counted before the `shown` cut, so a depth placed in frame 0 and removed in frame 7
            // counts 2 even while frame 3 is shown.
            if (op.kind == PlaceOp::Remove || op.character)
                ++changes[op.depth];
            if (f > shown)
                continue;
            if (op.kind == PlaceOp::Remove) {
                list.erase(op.depth);
                continue;
            }
            const auto it = list.find(op.depth);
            if (!op.move) {
                // A new character on a depth that is taken is not placed, as in the player.
                if (!op.character || it != list.end())
                    continue;
                DisplayObject o;
                o.depth = op.depth;
                o.character = *op.character;
                // Fields the op leaves out take neutral defaults: identity matrix, default colour
                // transform, no mask, no filters, normal blend.
                o.matrix = op.matrix.value_or(QTransform());
                o.cxform = op.cxform.value_or(ColorTransform());
                o.ratio = op.ratio.value_or(0);
                o.clipDepth = op.clipDepth.value_or(0);
                o.name = op.name.value_or(QString());
                o.filters = op.filters.value_or(std::vector<Filter>());
                o.blend = op.blend.value_or(BlendMode::Normal);
                o.cacheAsBitmap = op.cacheAsBitmap.value_or(false);
                // ChildAge measures the object's age from this frame.
                o.placedFrame = std::uint32_t(f);
                list[op.depth] = o;
                continue;
            }
            if (it == list.end())
                continue; // moving an empty depth
            DisplayObject& o = it->second;
            // A move naming another character swaps it in place and restarts its age; the other
            // fields stay unless the op gives them.
            if (op.character && *op.character != o.character) {
                o.character = *op.character;
                o.placedFrame = std::uint32_t(f);
            }
            take(o.matrix, op.matrix);
            take(o.cxform, op.cxform);
            take(o.ratio, op.ratio);
            take(o.clipDepth, op.clipDepth);
            take(o.name, op.name);
            take(o.filters, op.filters);
            take(o.blend, op.blend);
            take(o.cacheAsBitmap, op.cacheAsBitmap);
        }
    }
    std::vector<DisplayObject> out;
    out.reserve(list.size());
    for (auto& [depth, o] : list) {
        // Every depth in the list was placed with a character, so its count is at least 1; exactly
        // 1 means that placement was the depth's only change.
        o.persistent = changes[depth] == 1;
        out.push_back(o);
    }
    return out;
}

std::optional<QRgb> BackgroundAt(const Timeline& timeline, std::uint32_t frame) {
    // Returns at the first Background op, so later ones in this or later frames are never seen.
    for (std::size_t f = 0; f < timeline.frames.size() && f <= frame; ++f)
        for (const PlaceOp& op : timeline.frames[f].ops)
            if (op.kind == PlaceOp::Background)
                return op.background;
    return std::nullopt;
}

} // namespace player
