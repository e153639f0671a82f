#pragma once

#include "model/settings/mdlMainSettings.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// A shell window's placement in the settings file, under its own section. A placement holds the
// top-left corner of the window's frame (its title bar included), where the window manager puts
// the frame back, and the size of the client area.
namespace WindowPlacementOf {

// The window's normal placement; a window not yet shown stands at the primary screen's
// available top-left corner.
mdlMain::WindowPlacement PlacementOf(const QWidget* window);

// Where a stored placement (frame corner, client size) is shown: itself when it has a size and
// meets one of the screens' available areas; one without a size takes `fallbackSize`, one off
// every screen moves its frame to the first screen's available top-left corner. Stored values
// never keep the window out of sight.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, const QSize& fallbackSize);

// Puts the window's frame at the placement's corner, with a client area of its size.
void Place(QWidget* window, const QRect& placement);

// The available areas of the screens, the primary one first.
QList<QRect> AvailableAreas();

// Puts the window where the section says (its current placement stands in for missing keys; a
// place off the screens moves to the primary one's corner). A fixed-size window keeps its size.
void Restore(QWidget* window, const QString& section);

// Writes the window's normal placement and whether it is maximised.
void Save(const QWidget* window, const QString& section);

} // namespace WindowPlacementOf
