#pragma once

#include "core/clsCSV.h"
#include "core/vb/convert.h"

#include <QString>
#include <QStringView>

#include <type_traits>

// The two steps every object's Load and Save repeat: take the cell at the cursor, or write it,
// and move one cell right.

inline QString TakeCell(clsCSV& csv) {
    QString text = csv.Value();
    csv.Right();
    return text;
}

// The same for a cell that is converted at once: a view into the table (valid until the table
// changes), without a copy of the text.
inline QStringView TakeCellView(clsCSV& csv) {
    const QStringView view = csv.ValueView();
    csv.Right();
    return view;
}

inline void PutCell(clsCSV& csv, const QString& text) {
    csv.Value(text);
    csv.Right();
}

// A flag or number as CStr writes it, without making a string of it.
template <typename T>
requires std::is_arithmetic_v<T>
inline void PutCell(clsCSV& csv, T value) {
    csv.Value(vb::CStrChars(value));
    csv.Right();
}
