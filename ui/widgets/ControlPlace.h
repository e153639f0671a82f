#pragma once

#include <QString>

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

// Names a control and puts it at its place and size, twips of its container.
void NameAndPlace(QWidget* control, const QString& name, int left, int top, int width, int height);
template <class Widget>
Widget* Placed(Widget* control, const QString& name, int left, int top, int width, int height) {
    NameAndPlace(control, name, left, top, width, height);
    return control;
}
template <class Widget>
Widget* Placed(Widget* control, const char* name, int left, int top, int width, int height) {
    return Placed(control, QString::fromLatin1(name), left, top, width, height);
}
} // namespace ControlPlace
