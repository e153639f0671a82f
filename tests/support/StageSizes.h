#pragma once

// A side of the stage as a file or a setting may hold it, and whether the project properties
// take it (1 to 2000 pixels).
struct StageSizeCase {
    const char* text;
    bool accepted;
};

inline constexpr StageSizeCase kStageSizeCases[] = {
    {"1", true},     {"2000", true},         {"0", false},         {"-1", false},
    {"2001", false}, {"-2147483648", false}, {"200000000", false},
};
