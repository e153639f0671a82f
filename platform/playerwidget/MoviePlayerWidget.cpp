/*
 * Shows the player's current picture and repaints whenever the player reports a change. Scale and
 * Origin place the stage either at the top-left corner at its own size, or fitted and centred.
 * paintEvent asks the player for a picture already drawn at that scale.
 */
#include "platform/playerwidget/MoviePlayerWidget.h"

#include <QPainter>

#include <cmath>

namespace player {

MoviePlayerWidget::MoviePlayerWidget(QWidget* parent) : QWidget(parent) {
    player_.Changed = [this] { update(); };
}

void MoviePlayerWidget::Fitted(bool value) {
    fitted_ = value;
    update();
}

double MoviePlayerWidget::Scale() const {
    const QSize stage = player_.StageSize();
    if (!fitted_ || stage.isEmpty())
        return 1;
    // Example: a 550x400 stage in an 1100x600 widget gives min(2, 1.5) = 1.5. Origin is then (138,
    // 0), since (1100 - 825) / 2 = 137.5 rounds to 138. An empty stage keeps the scale at 1, so
    // nothing is divided by zero.
    return std::min(double(width()) / stage.width(), double(height()) / stage.height());
}

QPoint MoviePlayerWidget::Origin() const {
    if (!fitted_)
        return {};
    const QSize stage = player_.StageSize();
    const double s = Scale();
    return QPoint(int(std::lround((width() - stage.width() * s) / 2)),
                  int(std::lround((height() - stage.height() * s) / 2)));
}

QSize MoviePlayerWidget::sizeHint() const {
    const QSize stage = player_.StageSize();
    return stage.isEmpty() ? QSize(200, 150) : stage;
}

void MoviePlayerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(Origin(), player_.Picture(Scale()));
}

} // namespace player
