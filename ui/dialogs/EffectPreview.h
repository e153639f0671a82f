#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

class clsLayer;

// The timeline of the effect preview: a movie of its own with one layer, built from copies, so
// the project is not touched.
namespace EffectPreview {

using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

// One layer showing the edited layer's symbol: a copy of its selected key frame from frame 1,
// `frames` long (with `center` placed in the middle of a `width` x `height` stage, offsets 0,
// angle 0, no tween); after it, one frame of the tween's target when the copy still tweens to a
// following key frame, else one frame of the copy without its effect unless the effect loops.
// None when the layer has no symbol or no selected key frame.
std::shared_ptr<LayerCollection> Timeline(const clsLayer& layer, std::int32_t width,
                                          std::int32_t height, std::int32_t frames, bool center);

} // namespace EffectPreview
