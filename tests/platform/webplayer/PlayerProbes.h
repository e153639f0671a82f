#pragma once

// What the web player tests wait for and look at: a condition polled with a bound, the colour in
// the middle of a view, and the parts of a scroll bar a user clicks.
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace playerprobes {

inline constexpr int kWaitMs = 60000; // the engine's first start under the sanitizers is slow

inline bool waitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The colour in the middle of the view's picture.
inline QRgb middle(QWidget* view) {
    const QImage shot = view->grab().toImage();
    return shot.pixel(shot.width() / 2, shot.height() / 2);
}

inline bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Where a part of the slider (an arrow, the thumb) stands, in its own coordinates.
inline QRect partOf(QScrollBar* slider, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, slider);
}

} // namespace playerprobes
