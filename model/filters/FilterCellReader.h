#pragma once

#include "core/clsCSV.h"
#include "model/filters/FilterColor.h"

#include <QString>

#include <cstdint>
#include <span>
#include <utility>

// Reads a filter's cells at the cursor of a cell table with the moves of FilterCellWriter. Each
// cell is converted to the field's type and stored at once, without the setters' limits; a cell
// that does not convert raises 13 (empty or not a number) or 6 (outside the type's range) and
// leaves the fields read before it stored.
class FilterCellReader {
public:
    // `source` names the reading class in the errors raised for fields read inside a range.
    explicit FilterCellReader(clsCSV& csv, QString source = {})
        : csv_(csv), source_(std::move(source)) {}

    void Cell(bool& field);
    void Cell(std::int32_t& field);
    void Cell(std::uint8_t& field);
    void Cell(float& field);
    void Cell(FilterColor& field); // red, green, blue
    // A whole number that must lie in minimum..maximum; outside it raises the overflow error 6
    // and the field keeps its value.
    void Cell(std::int32_t& field, std::int32_t minimum, std::int32_t maximum);

    template <typename Record>
    void Nested(Record& record) {
        next();
        record.Load(csv_);
    }
    // The same, but cells that hold exactly `unchanged` (the cells a new record writes) are
    // passed over and the record keeps its values; the cursor ends on the record's last cell
    // either way.
    template <typename Record>
    void Nested(Record& record, const clsCSV::CellRun& unchanged) {
        next();
        if (unchanged.size() != 0 && cellsEqual(unchanged)) {
            skip(unchanged.size() - 1);
            return;
        }
        record.Load(csv_);
    }

private:
    QStringView next();
    bool cellsEqual(const clsCSV::CellRun& texts) const;
    void skip(size_t cells);

    clsCSV& csv_;
    QString source_;
    bool first_ = true;
};
