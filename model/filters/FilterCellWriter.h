#pragma once

#include "core/clsCSV.h"
#include "model/filters/FilterColor.h"

#include <cstdint>

class clsCSV;

// Writes a filter's cells at the cursor of a cell table: the first cell where the cursor stands,
// each further cell after one move right, so the cursor ends on the last cell written. Mirrors
// FilterCellReader call for call, so one list of fields serves Save and Load.
class FilterCellWriter {
public:
    explicit FilterCellWriter(clsCSV& csv) : csv_(csv) {}

    void Cell(bool value);               // "True" or "False"
    void Cell(std::int32_t value);       // decimal
    void Cell(std::uint8_t value);       // decimal 0..255
    void Cell(float value);              // at most seven significant digits
    void Cell(const FilterColor& value); // three cells: red, green, blue
    // A whole number the reader accepts only inside minimum..maximum.
    void Cell(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

    // A nested record that writes its own cells by the same rule (a filter of the set).
    template <typename Record>
    void Nested(const Record& record) {
        next();
        record.Save(csv_);
    }
    // The same for a record whose cells are known texts (a new filter's).
    void Nested(const clsCSV::CellRun& cells) {
        next();
        csv_.PutCells(cells);
    }

private:
    void next();

    clsCSV& csv_;
    bool first_ = true;
};
