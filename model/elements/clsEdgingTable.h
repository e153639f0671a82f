#pragma once

#include "core/PointTypes.h"

#include <optional>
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
    const std::vector<PointF>& EdgingArray() const { return pairs_ ? *pairs_ : EndPointOnly(); }
    void EdgingArray(const std::vector<PointF>& value) { pairs_ = value; }
    void EdgingArray(std::vector<PointF>&& value) { pairs_ = std::move(value); }

private:
    // The array of a new table, shared by every table that holds nothing else: each element has
    // two tables, and most keep them as they were made.
    static const std::vector<PointF>& EndPointOnly();

    // None while the table holds the end point alone.
    std::optional<std::vector<PointF>> pairs_;
};
