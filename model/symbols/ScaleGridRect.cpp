/*
 * Writes and reads the 9-slice group: the flag first, then the four rectangle values, moving right
 * before each.
 */
#include "model/symbols/ScaleGridRect.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

void SaveNineSlice(clsCSV& inCSV, bool bl9Scale, const ScaleGridRect& grid) {
    inCSV.Value(vb::CStr(bl9Scale));
    for (const std::int32_t v : {grid.Xmin, grid.Xmax, grid.Ymin, grid.Ymax}) {
        inCSV.Right();
        inCSV.Value(vb::CStr(v));
    }
}

bool LoadNineSlice(clsCSV& inCSV, bool& bl9Scale, ScaleGridRect& grid) {
    // Returning here leaves the cursor on the empty cell, so the caller goes on reading from where
    // the group would have started.
    if (inCSV.ValueView().isEmpty())
        return false;
    bl9Scale = vb::CBool(inCSV.ValueView());
    for (std::int32_t* v : {&grid.Xmin, &grid.Xmax, &grid.Ymin, &grid.Ymax}) {
        inCSV.Right();
        *v = vb::CLng(inCSV.ValueView());
    }
    return true;
}
