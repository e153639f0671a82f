#pragma once

#include "core/clsCSV.h"

#include <QString>
#include <QStringView>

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
