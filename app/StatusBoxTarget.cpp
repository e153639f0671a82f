/*
 * Shows either a status line or a solid blue progress bar in a picture box. Disp scales a report
 * into a 32-bit range, asks ProgressBarOf for the bar and redraws only when the pace allows;
 * setting text, clearing or FillBar resets the pace.
 */
#include "app/StatusBoxTarget.h"

#include "ui/widgets/PictureBox.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

void StatusBoxTarget::SetStatusText(const QString& text) {
    pace_.Reset();
    box_.Cls();
    text_ = text;
    if (!text.isEmpty())
        box_.TextOut(2, 1, text, box_.ForeColor());
    box_.Refresh();
}

void StatusBoxTarget::Disp(std::int64_t value, std::int64_t maximum) {
    // The bar of generation's progress, in a 32-bit range.
    const std::int64_t total = std::clamp<std::int64_t>(maximum, 0, INT32_MAX);
    // A maximum above INT32_MAX scales the value down: for a maximum of 2^32, a value of 2^31
    // gives about 2^30. A zero or negative maximum clamps to step 0.
    const std::int64_t n = total == maximum ? value : value * total / maximum;
    const auto step = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, total));
    // The project reader reports every symbol and layer it reads, generation every layer it
    // writes.
    const std::optional<mdlSWFAuthoring::ProgressBar> bar =
        mdlSWFAuthoring::ProgressBarOf(*this, step, static_cast<std::int32_t>(total));
    // Redraws only when the pace allows, given whether the bar changed and whether this is the
    // last step.
    if (!pace_.Due(bar != shownBar_, step == total))
        return;
    box_.Cls();
    text_.clear();
    if (bar)
        fill(bar->x, bar->y);
    box_.Refresh();
    // Kept so the next report can tell whether the bar would change.
    shownBar_ = bar;
}

float StatusBoxTarget::ScaleWidth() const {
    return box_.ScaleWidth();
}

float StatusBoxTarget::ScaleHeight() const {
    return box_.ScaleHeight();
}

void StatusBoxTarget::FillBar(std::int32_t x, std::int32_t y) {
    pace_.Reset();
    text_.clear();
    fill(x, y);
}

void StatusBoxTarget::fill(std::int32_t x, std::int32_t y) {
    // Empty or negative extents paint nothing.
    if (x <= 0 || y <= 0)
        return;
    QPainter painter(&box_.Image());
    painter.fillRect(0, 0, x, y, QColor(0, 0, 255));
}

void StatusBoxTarget::Cls() {
    pace_.Reset();
    box_.Cls();
    text_.clear();
}

void StatusBoxTarget::Refresh() {
    box_.Refresh();
}
