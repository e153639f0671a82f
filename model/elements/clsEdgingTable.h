#pragma once

#include "core/PointTypes.h"

#include <vector>

class clsCSV;

// A custom easing curve: control points in the unit square (x the fraction of the tween's time,
// y the fraction of its change), closed by the end point (1, 1). The table tests nothing: the
// easing editor keeps x ascending.
class clsEdgingTable {
public:
    // Cells: the number of control points at the cursor; when it is not 0, the pairs x, y on the
    // next row with the cursor left on the last y. The end point is never written; a loaded table
    // always ends with (1, 1).
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;

    // The whole array, end point included. Writing stores any array as it is given, without
    // adding or testing the end point.
    const std::vector<PointF>& EdgingArray() const { return pairs_; }
    void EdgingArray(std::vector<PointF> value) { pairs_ = std::move(value); }

private:
    std::vector<PointF> pairs_ = std::vector<PointF>(1, PointF{1, 1});
};
