#pragma once

#include "core/clsCSV.h"

#include <QString>
#include <QStringList>

// Cell rows for the filter tests: what an object wrote on row 0, and a table holding given cells.

// The cells of row 0 from `first` to the last column written.
inline QStringList rowOf(const clsCSV& csv, int first = 0) {
    QStringList cells;
    for (int x = first; x < csv.colS(); ++x)
        cells << csv.GetValue(x, 0);
    return cells;
}

// A table whose row 0 holds `cells` from column `first` on, the cursor on the first of them.
inline void fillRow(clsCSV& csv, const QStringList& cells, int first = 0) {
    for (int i = 0; i < cells.size(); ++i)
        csv.SetValue(cells[i], first + i, 0);
    csv.SetPosition(first, 0);
}

// Space-separated cell texts, the way rows are written down in tables.
inline QStringList cellsOf(const QString& spaced) {
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
