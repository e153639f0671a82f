#pragma once

#include <cstdint>

class clsCSV;

// The inner rectangle of a 9-slice scaling grid in twips, as sprites and buttons hold it.
struct ScaleGridRect {
    std::int32_t Xmin = 0;
    std::int32_t Ymin = 0;
    std::int32_t Xmax = 0;
    std::int32_t Ymax = 0;

    friend bool operator==(const ScaleGridRect&, const ScaleGridRect&) = default;
};

// The 9-slice group of a sprite or button row: the flag cell, then the rectangle in the file's
// order Xmin, Xmax, Ymin, Ymax (not the order it is held in). Starts at the cursor and leaves
// the cursor on the last cell.
void SaveNineSlice(clsCSV& inCSV, bool bl9Scale, const ScaleGridRect& grid);

// Reads the group when its flag cell, at the cursor, is not empty, and answers true. Rows
// written before the grid existed end before it: then nothing is read and the flag and the
// rectangle keep their values.
bool LoadNineSlice(clsCSV& inCSV, bool& bl9Scale, ScaleGridRect& grid);
