#pragma once

#include "platform/player/SwfPlayer.h"

#include <QWidget>

namespace player {

// Shows the movie of its player as it plays: unscaled from the widget's top-left corner, or
// fitted to the widget's size (keeping the stage's proportions, centred).
class MoviePlayerWidget : public QWidget {
public:
    explicit MoviePlayerWidget(QWidget* parent = nullptr);

    SwfPlayer& Player() { return player_; }

    bool Fitted() const { return fitted_; }
    void Fitted(bool value);

    // The scale the movie is drawn at and where its stage's corner lies.
    double Scale() const;
    QPoint Origin() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SwfPlayer player_;
    bool fitted_ = false;
};

} // namespace player
