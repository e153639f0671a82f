#pragma once

#include "core/clsCSV.h"

#include <QString>

#include <cstdint>

// The text of the row an object writes from column 0, ended as its owner ends it.
template <typename T>
QString savedRow(const T& object) {
    clsCSV csv;
    object.Save(csv);
    csv.CrLf();
    return csv.Text();
}

// Loads an object from a row of text (without its line end); returns the column the object left
// the cursor on.
template <typename T>
std::int32_t loadRow(T& object, const QString& row) {
    clsCSV csv;
    csv.Text(row + QStringLiteral("\r\n"));
    object.Load(csv);
    return csv.X();
}
