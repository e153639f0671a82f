#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

// What a shape's fill list holds: a style that writes its FILLSTYLE (or, given the end style of
// a morph, its MORPHFILLSTYLE). The shape version is handed on but no fill consults it.
class SWFFillStyle {
public:
    virtual ~SWFFillStyle() = default;
    // The FillStyleType byte.
    virtual std::int32_t FillType() const = 0;
    virtual void Save(std::int32_t ver) = 0;
    // A morph: `end` is the style at the same position of the end list.
    virtual void Save(std::int32_t ver, const SWFFillStyle& end) = 0;
};

using SWFFillStyleList = vb::List<std::shared_ptr<SWFFillStyle>>;
