#pragma once

#include <cstdint>

// The version of the project file being read, packed as major << 24, (minor % 256) << 16,
// (revision % 256) << 8, plus the header's fifth cell. The project and effect-template readers set
// it before the first Load; every Load that accepts an older layout compares it with a gate of
// the form "a file of at least version G has the newer layout".
inline std::int32_t ProjectFileVersion = 0x60401;

// The version this build writes into its files: "JXV","0","6","4","1".
inline constexpr std::int32_t CurrentProjectFileVersion = 0x60401;

inline std::int32_t PackProjectFileVersion(std::int32_t major, std::int32_t minor,
                                           std::int32_t revision, std::int32_t fifth) {
    const auto packed = (static_cast<std::uint32_t>(major) << 24) +
                        ((static_cast<std::uint32_t>(minor) & 0xFF) << 16) +
                        ((static_cast<std::uint32_t>(revision) & 0xFF) << 8) +
                        static_cast<std::uint32_t>(fifth);
    return static_cast<std::int32_t>(packed);
}
