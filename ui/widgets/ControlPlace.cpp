/*
 * Converts between twips and pixels for a control's position and size. Every reader and writer
 * checks the control for null. NameAndPlace sets the name and the whole geometry at once.
 */
#include "ui/widgets/ControlPlace.h"

#include "ui/widgets/PictureBox.h"

#include <QString>
#include <QWidget>

namespace ControlPlace {

void NameAndPlace(QWidget* control, const QString& name, int left, int top, int width, int height) {
    constexpr int twips = PictureBox::TwipsPerPixel;
    control->setObjectName(name);
    // Each value is divided by TwipsPerPixel with integer division, which drops the remainder. At
    // 15 twips a pixel, 100 twips become 6 pixels.
    control->setGeometry(left / twips, top / twips, width / twips, height / twips);
}

float Left(const QWidget* control) {
    // A null control reads as 0.
    return control ? PictureBox::PixelsToTwips(control->x()) : 0;
}

void Left(QWidget* control, float twips) {
    if (control)
        control->move(PictureBox::TwipsToPixels(twips), control->y());
}

float Top(const QWidget* control) {
    return control ? PictureBox::PixelsToTwips(control->y()) : 0;
}

void Top(QWidget* control, float twips) {
    if (control)
        control->move(control->x(), PictureBox::TwipsToPixels(twips));
}

float Width(const QWidget* control) {
    return control ? PictureBox::PixelsToTwips(control->width()) : 0;
}

void Width(QWidget* control, float twips) {
    if (control)
        control->resize(PictureBox::TwipsToPixels(twips), control->height());
}

float Height(const QWidget* control) {
    return control ? PictureBox::PixelsToTwips(control->height()) : 0;
}

void Height(QWidget* control, float twips) {
    if (control)
        control->resize(control->width(), PictureBox::TwipsToPixels(twips));
}

} // namespace ControlPlace
