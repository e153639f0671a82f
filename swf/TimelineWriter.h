#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsLayer;
class clsSWFAdmin;
class clsSWFTagPlaceObject;

// A timeline's layers in stacking order.
using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

// The timeline pass of SWF generation, a higher layer: sprites have it write their own layers
// into their child builder. Generation installs its implementation at start-up.
class TimelineWriter {
public:
    virtual ~TimelineWriter() = default;
    // Writes the layers' timeline into `swf`'s frames, numbering every definition through
    // `definer` (whose registry `swf` shares), so that `swf`'s DefineID is the registry's last ID
    // when it returns; init scripts of frame 1 go into `swf`'s colInitAction. `origin` (pixels)
    // is the point of the stage that becomes the timeline's (0, 0).
    virtual void WriteLayers(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers,
                             clsSWFAdmin& definer, POINT& origin) = 0;
    // Places what the layers `firstLayer`..`lastLayer` (-1: the last) show at `frame` into frame
    // 1 of `swf`. Gives the placement of `selectedLayer` (none for 0), the other placements in
    // `placements`.
    virtual std::shared_ptr<clsSWFTagPlaceObject>
    WriteEditFrame(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers,
                   std::int32_t selectedLayer, std::int32_t frame, clsSWFAdmin& definer,
                   POINT& origin, vb::List<std::shared_ptr<clsSWFTagPlaceObject>>& placements,
                   std::int32_t firstLayer, std::int32_t lastLayer, QString& text) = 0;
};

// The last frame any visible layer shows something at: the end of each visible layer's last
// visible key frame, the largest of them; 0 when nothing is shown.
std::int32_t TimelineFrameCount(const LayerCollection& layers);

namespace TimelineWriterBridge {

// Installs `writer` (not owned; it must outlive its installation); nullptr removes it.
void Install(TimelineWriter* writer);
// The installed writer; none before generation installs one (a sprite then stays empty).
TimelineWriter* Installed();

} // namespace TimelineWriterBridge
