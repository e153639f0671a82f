#pragma once

class QWidget;

// The place and size of a control in its container, in twips (15 to a pixel), as the widgets'
// Left, Top, Width and height read and write them. A missing control reads as 0 and ignores
// writes.
namespace ControlPlace {

float Left(const QWidget* control);
void Left(QWidget* control, float twips);
float Top(const QWidget* control);
void Top(QWidget* control, float twips);
float Width(const QWidget* control);
void Width(QWidget* control, float twips);
float Height(const QWidget* control);
void Height(QWidget* control, float twips);

} // namespace ControlPlace
