#pragma once

#include "core/clsCSV.h"

#include <QString>

// The two steps every object's Load and Save repeat: take the cell at the cursor, or write it,
// and move one cell right.

inline QString TakeCell(clsCSV& csv) {
    QString text = csv.Value();
    csv.Right();
    return text;
}

inline void PutCell(clsCSV& csv, const QString& text) {
    csv.Value(text);
    csv.Right();
}
