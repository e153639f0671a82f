/*
 * Reads a filter's cells left to right and stores each one as soon as it converts. The first read
 * takes the cell under the cursor. Each later read steps right first, so a nested record's Load
 * starts on its own first cell.
 */
#include "model/filters/FilterCellReader.h"

#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"

QStringView FilterCellReader::next() {
    if (first_)
        first_ = false;
    else
        csv_.Right();
    return csv_.ValueView();
}

bool FilterCellReader::cellsEqual(const clsCSV::CellRun& texts) const {
    return csv_.CellsEqual(texts);
}

// Nested calls this after next(), so a three-cell run moves the cursor two more cells, onto the
// run's last cell.
void FilterCellReader::skip(size_t cells) {
    csv_.X(vb::AddWrap(csv_.X(), static_cast<std::int32_t>(cells)));
}

void FilterCellReader::Cell(bool& field) {
    field = vb::CBool(next());
}
void FilterCellReader::Cell(std::int32_t& field) {
    field = vb::CLng(next());
}
void FilterCellReader::Cell(std::uint8_t& field) {
    field = vb::CByte(next());
}
void FilterCellReader::Cell(float& field) {
    field = vb::CSng(next());
}

void FilterCellReader::Cell(FilterColor& field) {
    Cell(field.R);
    Cell(field.G);
    Cell(field.B);
}

void FilterCellReader::Cell(std::int32_t& field, std::int32_t minimum, std::int32_t maximum) {
    // The value is converted and checked before it is stored, so an out-of-range value leaves the
    // field unchanged.
    const std::int32_t value = vb::CLng(next());
    if (value < minimum || value > maximum)
        vb::raise(vb::err::Overflow, source_);
    field = value;
}
