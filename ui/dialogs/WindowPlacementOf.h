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

// The window's normal placement. A window not yet shown stands centred on the window that opened
// it (its parent's window), within that window's screen; one without an opener stands at the
// primary screen's available top-left corner.
mdlMain::WindowPlacement PlacementOf(const QWidget* window);

// Where a window of `size` stands centred on `opener` (the opener's frame), moved as little as
// needed to lie within `area` (the available area of the opener's screen); a window larger than
// the area keeps to its top-left corner.
QRect CentredOn(const QRect& opener, const QSize& size, const QRect& area);

// Puts a window not yet shown centred on its opener (as above); a window without an opener, or
// one already shown, stays where it is.
void CentreOnOpener(QWidget* window);

// Where a stored placement (frame corner, client size) is shown: itself when it has a size and
// meets one of the screens' available areas; one without a size takes `fallbackSize`, one off
// every screen moves its frame to the first screen's available top-left corner. Stored values
// never keep the window out of sight.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, const QSize& fallbackSize);

// Puts the window's frame at the placement's corner, with a client area of its size.
void Place(QWidget* window, const QRect& placement);

// The frame round a window as the desktop has it now, title bar included; the window itself for
// one without a frame. Qt reads a window's frame once after each configure of the window and keeps
// it: a window manager that changes the decoration afterwards (taking the borders off a maximised
// window, putting them back on its restore) would leave that frame stale until the window is
// configured again. On X the extents the manager publishes are read each time.
QRect FrameOf(const QWidget* window);

// The available areas of the screens, the primary one first.
QList<QRect> AvailableAreas();

// Puts the window where the section says (its current placement stands in for missing keys; a
// place off the screens moves to the primary one's corner). A fixed-size window keeps its size.
// Returns whether the section held a placement of its own (else the window stands as it was).
bool Restore(QWidget* window, const QString& section);

// Writes the window's normal placement and whether it is maximised.
void Save(const QWidget* window, const QString& section);

} // namespace WindowPlacementOf
