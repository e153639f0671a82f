#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

// What every tag object answers: its tag code and Save, which appends the tag to the shared
// output (mdlSWFTag). Frames, sprites and the movie builder hold tags by this interface.
class SWFTag {
public:
    virtual ~SWFTag() = default;
    // The tag code; -1 for a tag that has none in its current version.
    virtual std::int32_t TagNum() const = 0;
    virtual void Save() = 0;
};

// Numbered definitions: the item at position n is the definition with character ID n.
using SWFTagList = vb::List<std::shared_ptr<SWFTag>>;
