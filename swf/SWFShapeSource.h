#pragma once

#include "swf/SWFFillStyle.h"
#include "swf/clsSWFTLineStyle.h"

#include <cstdint>
#include <memory>

class clsSWFTShapeRecords;

// A vector sub-shape as the shape factories take it over: the shape version it needs, its
// records (absolute twips), its style lists and the two stroke flags. The shape tag shares the
// objects, it does not copy them. Vector import implements it.
class SWFShapeSource {
public:
    virtual ~SWFShapeSource() = default;
    // 3, or 4 when its line styles use LINESTYLE2 settings.
    virtual std::int32_t Ver() const = 0;
    virtual std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords() const = 0;
    virtual std::shared_ptr<SWFFillStyleList> colFillStyles() const = 0;
    virtual std::shared_ptr<SWFLineStyleList> colLineStyles() const = 0;
    virtual bool blUsesNonScalingStrokes() const = 0;
    virtual bool blUsesScalingStrokes() const = 0;
};
