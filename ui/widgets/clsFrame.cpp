/*
 * Draws a group frame onto a picture box's image and passes the frame's place, visibility and
 * enabling through to that box. Attaching a box does three things: it records this frame in a
 * dynamic property of the box so that Of can find it, takes the line colour from the box's corner
 * pixel, and draws. The destructor and a re-attach clear that property. Disp is the one drawing
 * path: it clears the box, draws the rounded outline, breaks it behind the caption and writes the
 * caption. The colour, caption and size setters call Disp, and so does the box's Resize signal.
 */
#include "ui/widgets/clsFrame.h"

#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/SysColor.h"

#include <QPainter>
#include <QVariant>

namespace {

// The dynamic property of a box naming the frame drawn on it.
constexpr char kFrameOfBox[] = "clsFrame";

} // namespace

clsFrame::clsFrame(QObject* parent) : QObject(parent), ForeColor_(SysColor::RGB(0, 70, 213)) {}

clsFrame::~clsFrame() {
    // Clears the property so that Of stops returning a frame that is gone; pic_ is a QPointer, so
    // a box destroyed first is skipped.
    if (pic_)
        pic_->setProperty(kFrameOfBox, QVariant());
}

clsFrame* clsFrame::Of(const QWidget* box) {
    // A box without the property gives an invalid QVariant, so the result is a null QObject and
    // then null; box itself must not be null.
    return qobject_cast<clsFrame*>(box->property(kFrameOfBox).value<QObject*>());
}

void clsFrame::PictureBox(::PictureBox* box) {
    if (pic_) {
        // Detaches from the previous box, so its Resize no longer redraws this frame and Of no
        // longer finds the frame through it.
        disconnect(pic_, nullptr, this, nullptr);
        pic_->setProperty(kFrameOfBox, QVariant());
    }
    pic_ = box;
    if (!box)
        return;
    box->setProperty(kFrameOfBox, QVariant::fromValue(static_cast<QObject*>(this)));
    // A layout resizes the box without the frame: draw again on every resize.
    connect(box, &::PictureBox::Resize, this, &clsFrame::Disp);
    box->BorderStyle(0);
    const std::int64_t corner = box->Point(0, 0);
    // A negative reading of the pixel counts as black.
    const std::uint32_t c = corner < 0 ? 0 : std::uint32_t(corner);
    // Slightly lighter than a dark background, slightly darker than a light one.
    const auto shift = [](std::uint32_t v) { return v < 33 ? v + 32 : v - 32; };
    RectColor_ =
        SysColor::RGB(int(shift(c & 255)), int(shift(c >> 8 & 255)), int(shift(c >> 16 & 255)));
    Disp();
}

bool clsFrame::Visible() const {
    return pic_ && !pic_->isHidden();
}

void clsFrame::Visible(bool value) {
    if (pic_)
        pic_->setVisible(value);
}

bool clsFrame::Enabled() const {
    return pic_ && pic_->isEnabled();
}

void clsFrame::Enabled(bool value) {
    if (pic_)
        pic_->setEnabled(value);
}

std::uint32_t clsFrame::BackColor() const {
    return pic_ ? pic_->BackColor() : 0;
}

void clsFrame::BackColor(std::uint32_t colour) {
    if (!pic_)
        return;
    // The picture box clears itself when its background changes; the frame is not drawn again.
    pic_->BackColor(colour);
}

void clsFrame::RectColor(std::uint32_t colour) {
    RectColor_ = colour;
    Disp();
}

void clsFrame::FillColor(std::uint32_t colour) {
    FillColor_ = colour;
    Disp();
}

void clsFrame::ForeColor(std::uint32_t colour) {
    ForeColor_ = colour;
    Disp();
}

void clsFrame::Caption(const QString& text) {
    Caption_ = text;
    Disp();
}

float clsFrame::Top() const {
    return ControlPlace::Top(pic_);
}

void clsFrame::Top(float value) {
    ControlPlace::Top(pic_, value);
}

float clsFrame::Left() const {
    return ControlPlace::Left(pic_);
}

void clsFrame::Left(float value) {
    ControlPlace::Left(pic_, value);
}

float clsFrame::height() const {
    return ControlPlace::Height(pic_);
}

void clsFrame::height(float value) {
    ControlPlace::Height(pic_, value);
    Disp();
}

float clsFrame::Width() const {
    return ControlPlace::Width(pic_);
}

void clsFrame::Width(float value) {
    ControlPlace::Width(pic_, value);
    Disp();
}

void clsFrame::ControlsEnabled(QWidget* form, bool value) {
    if (!pic_ || !form)
        return;
    // findChildren searches all descendants; the parent test keeps only the box's direct children.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->parentWidget() == pic_)
            control->setEnabled(value);
    }
}

void clsFrame::ZOrder(std::int32_t position) {
    if (!pic_)
        return;
    // Any position other than 0 sends the box to the back.
    if (position == 0)
        pic_->raise();
    else
        pic_->lower();
}

void clsFrame::Disp() {
    if (!pic_)
        return;
    pic_->Cls();
    int top = 0;
    BorderTop_ = 0;
    if (!Caption_.isEmpty()) {
        // The frame line sits at half the height of one line of text, in pixels; BorderTop_ keeps
        // the same offset in the box's scale.
        top = pic_->ToPixels(pic_->TextHeight(QStringLiteral("A")) / 2);
        BorderTop_ = pic_->ToScale(float(top));
    }
    QImage& image = pic_->Image();
    {
        auto painter = pic_->Painter();
        painter->setPen(QPen(SysColor::ToQColor(RectColor_), 1));
        if (FillColor_ != NoFill)
            painter->setBrush(SysColor::ToQColor(FillColor_));
        // Corner ellipses 9 pixels wide; the right and bottom edges lie inside the box.
        painter->drawRoundedRect(QRect(0, top, image.width() - 1, image.height() - top - 1), 4.5,
                                 4.5);
        if (top > 0) {
            const int width = pic_->TextExtent(Caption_).width();
            painter->setPen(QPen(SysColor::ToQColor(pic_->BackColor()), 1));
            // Overdraws the line in the background colour from x 8 to past the caption's width,
            // leaving a gap for the caption written at x 9.
            painter->drawLine(8, top, width + 8, top);
        }
    }
    if (top > 0)
        pic_->TextOut(9, 0, Caption_, ForeColor_);
    pic_->Refresh();
}
