#pragma once

#include "core/clsCSV.h"
#include "model/symbols/PropertyObject.h"
#include "tests/support/ErrorOf.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

// The cells a property object writes from column 0, and the column it leaves the cursor on.
struct SavedCells {
    QStringList cells;
    std::int32_t lastColumn;
};

inline SavedCells savedCells(PropertyObject& object) {
    clsCSV csv;
    object.Save(csv);
    SavedCells saved{{}, csv.X()};
    for (std::int32_t x = 0; x < csv.colS(); ++x)
        saved.cells << csv.GetValue(x, 0);
    while (!saved.cells.isEmpty() && saved.cells.last().isEmpty() &&
           saved.cells.size() > saved.lastColumn + 1)
        saved.cells.removeLast();
    return saved;
}

// Loads an object from cells starting at column 0; returns the column the cursor is left on.
inline std::int32_t loadCells(PropertyObject& object, const QStringList& cells) {
    clsCSV csv;
    csv.Clip(cells);
    object.Load(csv);
    return csv.X();
}

// A row of cells from UTF-8 texts.
inline QStringList cells(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// The error number a new object of class T raises loading the cells; 0 when it loads them.
template <typename T>
std::int32_t loadError(const QStringList& row) {
    T object;
    return errorOf([&] { loadCells(object, row); });
}
