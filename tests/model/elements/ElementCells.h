#pragma once

#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Cell tables for the element and key-frame tests.

// The cells of row y up to its last non-empty one.
inline QStringList rowCells(const clsCSV& csv, std::int32_t y) {
    QStringList cells;
    for (std::int32_t x = 0; x < csv.colS(); ++x)
        cells << csv.GetValue(x, y);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

// Every row of a table, each up to its last non-empty cell.
inline QList<QStringList> tableRows(const clsCSV& csv) {
    QList<QStringList> rows;
    for (std::int32_t y = 0; y < csv.Rows(); ++y)
        rows << rowCells(csv, y);
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// The rows an object (an element or a key frame) writes from the first cell.
template <typename T>
QList<QStringList> savedRows(const T& object) {
    clsCSV csv;
    object.Save(csv);
    return tableRows(csv);
}

// A new tween point.
inline std::shared_ptr<clsTweenPointData> tweenPoint(std::int32_t type, float x, float y) {
    auto p = std::make_shared<clsTweenPointData>();
    p->PointType(type);
    p->PointXY({x, y});
    return p;
}

// A table holding the rows, with the cursor on the first cell.
inline void fillTable(clsCSV& csv, const QList<QStringList>& rows) {
    for (qsizetype y = 0; y < rows.size(); ++y)
        for (qsizetype x = 0; x < rows[y].size(); ++x)
            csv.SetValue(rows[y][x], static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    csv.SetPosition(0, 0);
}

// Space-separated cell texts; "~" stands for an empty cell.
inline QStringList cells(const QString& spaced) {
    QStringList list = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& cell : list)
        if (cell == QLatin1String("~"))
            cell.clear();
    return list;
}

// The 115 cells of a filter set with its defaults.
inline QStringList defaultFilterCells() {
    clsCSV csv;
    clsFilterData().Save(csv);
    QStringList list;
    for (std::int32_t x = 0; x <= csv.X(); ++x)
        list << csv.GetValue(x, 0);
    return list;
}

// The blend row of an element: eBlend, the default filter cells, the tween point count, then
// any further cells.
inline QStringList blendRow(const QString& blend, const QString& count,
                            const QStringList& rest = {}) {
    return QStringList{blend} + defaultFilterCells() + QStringList{count} + rest;
}

// Sets the file version being read for one scope.
class FileVersionScope {
public:
    explicit FileVersionScope(std::int32_t version) : saved_(ProjectFileVersion) {
        ProjectFileVersion = version;
    }
    ~FileVersionScope() { ProjectFileVersion = saved_; }
    FileVersionScope(const FileVersionScope&) = delete;
    FileVersionScope& operator=(const FileVersionScope&) = delete;

private:
    std::int32_t saved_;
};
