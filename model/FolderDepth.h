#pragma once

#include <cstdint>

// Symbol folders and layer folders nest as the member counts of a file say. The readers refuse
// an item inside more folders than this, and every walk up the folder links stops after as many
// steps, so that it gives the whole answer for what a file holds and a cycle of links cannot make
// it run forever.
inline constexpr std::int32_t MaxFolderDepth = 0x10000;
