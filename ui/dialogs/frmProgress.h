#pragma once

#include "core/progress.h"
#include "ui/widgets/ProgressPace.h"

#include <QSize>
#include <QWidget>

class QLabel;
class PictureBox;

// The progress window of long file work: a borderless window with a status text and a blue bar.
// It stays loaded for the whole run and is only moved on and off the screen.
class frmProgress : public QWidget, public progress::Progress {
public:
    explicit frmProgress(QWidget* owner = nullptr);

    void StatusText(const QString& text) override;
    // Centred on the screen.
    void ShowEx() override;
    // Wholly left of the screen.
    void HideEx() override;
    // The bar filled to value / maximum, the right edge to the nearest pixel. A maximum of 0 or
    // less (an empty sound) draws an empty bar; the value is held to 0..maximum. A report that
    // changes the bar is drawn when it is the first or the completing one, or when the last
    // drawing is ProgressPace::kInterval old; the others are passed over.
    void Disp(std::int64_t value, std::int64_t maximum) override;

    QLabel* lblCaption;
    PictureBox* picBar;
    QLabel* Label1;

private:
    QRect screenRect() const;

    struct DrawnBar {
        int right = 0;
        QSize size;
        bool operator==(const DrawnBar&) const = default;
    };
    DrawnBar drawn_;
    ProgressPace pace_;
};
