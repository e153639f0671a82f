#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "generate/mdlSWFAuthoring.h"
#include "model/symbols/SpritePreview.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsFontAdmin;
class clsPropertyMovie;
class clsPropertySprite;
class clsSymbolData;
class clsSWFAdmin;
class clsSWFTagPlaceObject;

// The edit-view movie: one frame of a timeline, everything in frame 1.
namespace mdlSWFAuthoring {

using PlaceList = vb::List<std::shared_ptr<clsSWFTagPlaceObject>>;

// The folder of the edit-view file being written, stored form with its trailing backslash: the
// files behind link symbols are looked for in it.
extern QString EditSwfFolder;

// Writes to `path` (native) the one-frame movie of what the layers `first`..`last` (-1: the
// last) show at `frame`, in `swf`, which is started anew (its size, frame rate and version
// stay). Every symbol is defined anew. Gives the placement of layer `selected` (none for 0 or a
// layer showing nothing) and puts the others into `placements`. It is the very placement held in
// frame 1: a caller may change it and save `swf` again. A failure is shown in a message box; the
// result is none then and `placements` keeps what it held.
std::shared_ptr<clsSWFTagPlaceObject> MakeEditSWF(clsSWFAdmin& swf, const SymbolCollection& symbols,
                                                  const std::shared_ptr<LayerCollection>& layers,
                                                  std::int32_t selected, std::int32_t frame,
                                                  const QString& path, std::int32_t first,
                                                  std::int32_t last, PlaceList& placements);

// Places into frame 1 of `swf` what the layers `first`..`last` (-1: the last) show at `frame`,
// `origin` (pixels) being the stage point that becomes (0, 0). Depths count down from 16383 in
// layer order whatever flgTopToBottom says; a shown layer takes its depths even when it shows
// nothing at the frame. Tweens are evaluated at the frame, a frame-by-frame layer shows its one
// picture, a button its up state, a sprite its frame 1, an FLV layer the key frame at or before
// the frame, an empty video a black rectangle of its size. `placements` becomes a new list of
// every placement but the selected layer's, each with its layer and key-frame index.
std::shared_ptr<clsSWFTagPlaceObject> WriteEditFrame(clsSWFAdmin& swf,
                                                     const LayerCollection& layers,
                                                     std::int32_t selected, std::int32_t frame,
                                                     POINT origin, PlaceList& placements,
                                                     std::int32_t first, std::int32_t last);

// Puts into frame 1 the one video frame an FLV layer shows `n` frames after its key-frame run
// starts: the key frame at or before the frame played at that time (counted from the symbol's
// start frame at the builder's frame rate, at least 1 frame per second), so that it decodes
// alone. Returns the frame's index in the stream. A symbol without its movie, or a start frame
// outside it, raises error 9.
std::int32_t AddEditVideoFrame(clsSWFAdmin& swf, std::int32_t videoID,
                               const clsPropertyMovie& property, std::int32_t n);

// The preview movie of a sprite symbol: "SyblPrev.swf" in the symbol previews' folder, on a
// stage of the sprite's size at 24 frames per second, showing frame 1 of its layers (an empty
// movie for a sprite without layers).
class SpritePreviewWriter : public SpritePreview {
public:
    void PreView(const clsPropertySprite& sprite, const SpritePreview::SymbolCollection& symbols,
                 const std::shared_ptr<clsFontAdmin>& fonts) override;
};

// The temporary vector symbol that stands for an empty movie clip: a rectangle from (0, 0),
// `width` x `height` pixels, filled opaque black; its size in twips.
std::shared_ptr<clsSymbolData> NewRectSymbol(std::int32_t width, std::int32_t height);

} // namespace mdlSWFAuthoring
