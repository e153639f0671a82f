#pragma once

#include <QString>

class QWidget;

// A shell window's placement in the settings file, under its own section.
namespace WindowPlacementOf {

// Puts the window where the section says (its current rectangle stands in for missing keys; a
// place off the primary screen moves to its corner). A fixed-size window keeps its size.
void Restore(QWidget* window, const QString& section);

// Writes the window's normal rectangle and whether it is maximised.
void Save(const QWidget* window, const QString& section);

} // namespace WindowPlacementOf
