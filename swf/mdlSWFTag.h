#pragma once

#include <cstdint>

// The SWF writer's module state.
namespace mdlSWFTag {

// The SWF version (4, 6, 7 or 8) that every tag class consults to choose its tag code and field
// layout. Written only by the application shell: from the settings at start-up, from a project
// when it is opened and from the project's properties when they are accepted.
inline std::int32_t CurrentSWFVersion = 8;

} // namespace mdlSWFTag
