/*
 * A horizontal scroll bar painted on a picture box and driven by the box's mouse and key events
 * through an event filter. PictureBox lays out the arrow boxes and the track in pixels and bakes
 * them into the box's picture, so each later Cls leaves only the triangles and the thumb to draw.
 * CalcThumbSize must run before CalcThumbPos, which uses the travel it computes. Presses go
 * through press, step and the single-shot repeat timer. A thumb drag sets Value_ directly and
 * raises Scroll; release or Escape then settles it with Change or Cancel.
 */
#include "ui/widgets/clsLScrollBar.h"

#include "core/vb/rounding.h"
#include "core/vb/wrap.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/GdiDraw.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor kOutline(128, 128, 128);
const QColor kButton(200, 200, 200);

// Rounds to the nearest whole number, halves to even, kept within 32 bits.
std::int32_t roundLong(double v) {
    // For example, 2.5 gives 2 and 3.5 gives 4; a NaN fails the first test and gives the minimum.
    const double r = vb::RoundHalfEven(v);
    if (!(r > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(r < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(r);
}

} // namespace

clsLScrollBar::clsLScrollBar(QObject* parent) : QObject(parent) {
    // A child, so that the repeat can be found and driven; precise, so that no repeat comes
    // before its delay (a coarse timer may fire 5 % early).
    repeat_.setParent(this);
    repeat_.setObjectName(QStringLiteral("repeat"));
    repeat_.setTimerType(Qt::PreciseTimer);
    repeat_.setSingleShot(true);
    connect(&repeat_, &QTimer::timeout, this, &clsLScrollBar::repeat);
    CalcThumbSize();
    CalcThumbPos();
}

clsLScrollBar::~clsLScrollBar() {
    if (m_Pic)
        m_Pic->removeEventFilter(this);
}

void clsLScrollBar::Value(std::int32_t value) {
    // An unchanged value neither redraws nor raises Change. blEvents_ starts false and is set by
    // PictureBox, so no events are raised before a box is attached.
    if (value == Value_)
        return;
    Value_ = value;
    CalcThumbPos();
    DrawScrollBar();
    if (blEvents_)
        emit Change();
}

void clsLScrollBar::Min(std::int32_t value) {
    // The new minimum never passes Max_. A value below it is moved through Value, which redraws
    // and may raise Change; otherwise the thumb is only re-placed.
    Min_ = std::min(value, Max_);
    CalcThumbSize();
    if (Value_ < value) {
        Value(value);
    } else {
        CalcThumbPos();
        DrawScrollBar();
    }
}

void clsLScrollBar::Max(std::int32_t value) {
    Max_ = std::max(value, Min_);
    CalcThumbSize();
    if (Value_ > value) {
        Value(value);
    } else {
        CalcThumbPos();
        DrawScrollBar();
    }
}

void clsLScrollBar::LargeChange(std::int32_t value) {
    LargeChange_ = value;
    CalcThumbSize();
    CalcThumbPos();
    DrawScrollBar();
}

float clsLScrollBar::div() const {
    if (travel_ == 0)
        return 0;
    // Computed in double so that Max_ − Min_ + 1 cannot overflow; Min 0, Max 99 and travel 50 give
    // 2.
    return float((double(Max_) - double(Min_) + 1) / travel_);
}

bool clsLScrollBar::Visible() const {
    return m_Pic && !m_Pic->isHidden();
}

void clsLScrollBar::Visible(bool value) {
    if (m_Pic)
        m_Pic->setVisible(value);
}

void clsLScrollBar::PictureBox(::PictureBox* box) {
    if (m_Pic)
        m_Pic->removeEventFilter(this);
    m_Pic = box;
    if (!box)
        return;
    box->installEventFilter(this);
    box->ScaleMode(::PictureBox::ScaleModes::Pixels);
    box->Picture(QImage());
    box->Cls();
    QImage& image = box->Image();
    const int W = image.width();
    const int H = image.height();
    // With W 100 the arrows span x 0–15 and 84–99 and the track spans 15–84, so the track shares
    // its outline pixels with both arrows. Below 32 pixels the two arrows split the width and
    // overlap by one pixel: W 20 gives 0–10 and 10–19.
    hasTrack_ = W >= 32;
    if (hasTrack_) {
        left_ = {0, 0, 16, H};
        right_ = {W - 16, 0, W, H};
        track_ = {15, 0, W - 15, H};
    } else {
        left_ = {0, 0, W / 2 + 1, H};
        right_ = {W / 2, 0, W, H};
    }
    {
        QPainter painter(&image);
        GdiDraw::Rectangle(painter, left_.left, left_.top, left_.right, left_.bottom, kOutline,
                           kButton);
        GdiDraw::Rectangle(painter, right_.left, right_.top, right_.right, right_.bottom, kOutline,
                           kButton);
        if (hasTrack_)
            GdiDraw::Rectangle(painter, track_.left, track_.top, track_.right, track_.bottom,
                               kOutline, Qt::white);
    }
    const int w = left_.right - left_.left;
    const int h = left_.bottom - left_.top;
    // The triangle's half-height c is a quarter of the arrow box's shorter side, at least 1. For a
    // 16 by 17 box, c is 4, m is 8 and t is 5, so the left tip is at (5,8); for the right box
    // 84–100, u is 94.
    const int c = std::max(1, std::min(w, h) / 4);
    const int m = (h - 1) / 2;
    const int t = (w - c - 1) / 2;
    leftTriangle_ = QPolygon({QPoint(t, m), QPoint(t + c, m - c), QPoint(t + c, m + c)});
    const int L = right_.left;
    const int R = right_.right;
    const int m2 = (right_.bottom - right_.top - 1) / 2;
    const int u = L + (R + c - L + 1) / 2;
    rightTriangle_ = QPolygon({QPoint(u, m2), QPoint(u - c, m2 - c), QPoint(u - c, m2 + c)});
    CalcThumbSize();
    CalcThumbPos();
    // Every later clear restores the arrow boxes and the track.
    box->Picture(image);
    held_ = None;
    DrawScrollBar();
    blEvents_ = true;
}

void clsLScrollBar::CalcThumbSize() {
    // The track's length includes its outline pixels: W 100 gives 84 − 16 + 2 = 70.
    trackLength_ = right_.left - left_.right + 2;
    // Summed in 64 bits, because the default Max_ alone fills 32 bits.
    const std::int64_t sum = std::int64_t(LargeChange_) + Max_ - Min_;
    if (sum == 0) {
        // LargeChange 0 with Min = Max: nothing to scroll, the thumb fills the track.
        thumbLength_ = trackLength_;
    } else {
        // The thumb takes LargeChange's share of LargeChange plus the range. With Min 0, Max 9 and
        // LargeChange 10, floor(10 / 19 × 70) is 36 and travel is 34. With Max 95 and LargeChange
        // 5 the share is 3, so the minimum of 8 applies.
        const double length = std::floor(double(LargeChange_) / double(sum) * trackLength_);
        thumbLength_ = roundLong(length);
    }
    thumbLength_ = std::max(thumbLength_, 8);
    travel_ = vb::ClampLong(std::int64_t(trackLength_) - thumbLength_);
}

void clsLScrollBar::CalcThumbPos() {
    if (Min_ < Max_) {
        const double range = double(std::int64_t(Max_) - Min_);
        const double offset = double(std::int64_t(Value_) - Min_);
        // The thumb starts on the track's left outline pixel (left_.right − 1) and moves over
        // travel_ pixels. In the example above, Value 9 gives 15 + 34 = 49, so the thumb ends on
        // the track's right outline.
        thumbPos_ = roundLong(offset / range * travel_ + (left_.right - 1));
    } else {
        thumbPos_ = left_.right - 1;
    }
}

void clsLScrollBar::DrawScrollBar() {
    if (!m_Pic)
        return;
    // Cls brings back the baked background. Only the moving parts are drawn: a held arrow shifted
    // one pixel down and right, the track darkened while paging, and the thumb last, over the
    // track.
    m_Pic->Cls();
    QImage& image = m_Pic->Image();
    {
        QPainter painter(&image);
        GdiDraw::Polygon(painter,
                         held_ == LeftArrow ? leftTriangle_.translated(1, 1) : leftTriangle_,
                         Qt::black, Qt::black);
        GdiDraw::Polygon(painter,
                         held_ == RightArrow ? rightTriangle_.translated(1, 1) : rightTriangle_,
                         Qt::black, Qt::black);
        if (hasTrack_) {
            const bool page = held_ == PageLeft || held_ == PageRight;
            GdiDraw::Rectangle(painter, track_.left, track_.top, track_.right, track_.bottom,
                               kOutline, page ? QColor(64, 64, 64) : QColor(Qt::white));
        }
        GdiDraw::Rectangle(painter, thumbPos_, 0,
                           vb::ClampLong(std::int64_t(thumbPos_) + thumbLength_), image.height(),
                           kOutline, kButton);
    }
    m_Pic->Refresh();
}

int clsLScrollBar::HitPart(std::int32_t x) const {
    // The thumb is tested first, so it wins where it overlaps the arrow boxes' outline pixels. Any
    // x right of the track, even past the box, counts as the right arrow.
    if (x >= thumbPos_ && std::int64_t(x) < std::int64_t(thumbPos_) + thumbLength_)
        return Thumb;
    if (x < left_.right)
        return LeftArrow;
    if (x < right_.left)
        return x < thumbPos_ ? PageLeft : PageRight;
    return RightArrow;
}

void clsLScrollBar::step() {
    const std::int64_t value = Value_;
    switch (held_) {
    case LeftArrow:
        // At a bound the arrow does not step but still redraws, so it keeps showing as pressed.
        if (Value_ > Min_)
            Value(vb::ClampLong(value - SmallChange_));
        else
            DrawScrollBar();
        break;
    case RightArrow:
        if (Value_ < Max_)
            Value(vb::ClampLong(value + SmallChange_));
        else
            DrawScrollBar();
        break;
    case PageLeft:
        // Paging stops at the bounds: with Min 0 and LargeChange 5, Value 3 goes to 0 and Value 12
        // goes to 7.
        Value(value < std::int64_t(Min_) + LargeChange_ ? Min_
                                                        : vb::ClampLong(value - LargeChange_));
        break;
    case PageRight:
        Value(value > std::int64_t(Max_) - LargeChange_ ? Max_
                                                        : vb::ClampLong(value + LargeChange_));
        break;
    default:
        break;
    }
}

void clsLScrollBar::repeat() {
    if (held_ == None || held_ == Thumb)
        return;
    // Steps only while the mouse is over the held part; a page step stops when the thumb
    // reaches the mouse.
    if (HitPart(roundLong(lastX_)) == held_)
        step();
    // The timer is single-shot and is restarted each round until release sets held_ to None.
    if (held_ != None)
        repeat_.start(RepeatDelay);
}

void clsLScrollBar::press(float x) {
    lastX_ = x;
    // Kept for release, which raises Change or Cancel after a drag, and for Escape, which restores
    // it.
    valueAtPress_ = Value_;
    const std::int32_t at = roundLong(x);
    held_ = HitPart(at);
    if (held_ == Thumb) {
        // The offset keeps the thumb under the point where it was grabbed while it is dragged.
        dragOffset_ = vb::ClampLong(std::int64_t(thumbPos_) - at);
        DrawScrollBar();
        return;
    }
    step();
    if (held_ != None)
        repeat_.start(FirstRepeatDelay);
}

void clsLScrollBar::move(float x) {
    if (held_ != Thumb) {
        lastX_ = x;
        return;
    }
    if (travel_ == 0)
        return;
    std::int64_t pos = std::int64_t(roundLong(x)) + dragOffset_;
    // pos is held within the range CalcThumbPos gives, from the track's first pixel to that pixel
    // plus travel.
    if (pos <= left_.right)
        pos = left_.right - 1;
    if (pos > std::int64_t(left_.right) + travel_ - 1)
        pos = std::int64_t(left_.right) + travel_ - 1;
    // With Min 0, Max 9, travel 34 and pos 32, the value is 17 × 9 / 34 = 4.5, rounded half to
    // even to 4. The thumb follows the mouse pixel for pixel, and only Scroll is raised, not
    // Change.
    const double value =
        double((pos - left_.right + 1) * (std::int64_t(Max_) - Min_)) / travel_ + double(Min_);
    thumbPos_ = std::int32_t(pos);
    DrawScrollBar();
    const std::int32_t next = roundLong(value);
    if (next != Value_) {
        Value_ = next;
        if (blEvents_)
            emit Scroll();
    }
}

void clsLScrollBar::release() {
    if (held_ == None)
        return;
    repeat_.stop();
    const bool dragged = held_ == Thumb;
    held_ = None;
    if (dragged) {
        // After a drag the thumb snaps to the place of the value reached. Change is raised if that
        // value differs from the one at the press, Cancel if not.
        CalcThumbPos();
        if (blEvents_) {
            if (Value_ != valueAtPress_)
                emit Change();
            else
                emit Cancel();
        }
    }
    DrawScrollBar();
}

bool clsLScrollBar::eventFilter(QObject* watched, QEvent* event) {
    // A control being destroyed is no longer of its class: its last events are not ours.
    if (!qobject_cast<::PictureBox*>(watched) || watched != m_Pic)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A double click is a second press at the last recorded place.
        const float x = event->type() == QEvent::MouseButtonPress
                            ? float(static_cast<QMouseEvent*>(event)->position().x() -
                                    m_Pic->ClientRect().left())
                            : lastX_;
        press(x);
        break;
    }
    case QEvent::MouseMove:
        move(float(static_cast<QMouseEvent*>(event)->position().x() - m_Pic->ClientRect().left()));
        break;
    case QEvent::MouseButtonRelease:
        release();
        break;
    case QEvent::KeyPress:
        // Escape during a drag restores the value from the press, raises Change and consumes the
        // key. All other events return false, so they still reach the box.
        if (held_ == Thumb && ControlEvents::KeyAscii(*static_cast<QKeyEvent*>(event)) == 27) {
            held_ = None;
            Value_ = valueAtPress_;
            CalcThumbPos();
            DrawScrollBar();
            if (blEvents_)
                emit Change();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
