/*
 * Writes filter values into consecutive table cells. Each Cell overload moves the cursor right,
 * except for the first cell written, then stores the value as text. A colour takes three cells,
 * and the ranged overload writes only the value.
 */
#include "model/filters/FilterCellWriter.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

// The first call leaves the cursor where the writer found it, and each later call moves one cell
// right first, so n cells take n - 1 moves.
void FilterCellWriter::next() {
    if (first_)
        first_ = false;
    else
        csv_.Right();
}

void FilterCellWriter::Cell(bool value) {
    next();
    csv_.Value(vb::CStrChars(value));
}

void FilterCellWriter::Cell(std::int32_t value) {
    next();
    csv_.Value(vb::CStrChars(value));
}

void FilterCellWriter::Cell(std::uint8_t value) {
    next();
    csv_.Value(vb::CStrChars(value));
}

void FilterCellWriter::Cell(float value) {
    next();
    csv_.Value(vb::CStrChars(value));
}

void FilterCellWriter::Cell(const FilterColor& value) {
    // Red, green, blue, in that order, each through the byte overload.
    Cell(value.R);
    Cell(value.G);
    Cell(value.B);
}

// The limits are for reading only; writing ignores them.
void FilterCellWriter::Cell(std::int32_t value, std::int32_t, std::int32_t) {
    Cell(value);
}
