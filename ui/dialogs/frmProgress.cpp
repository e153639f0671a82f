/*
 * Builds a borderless progress window whose child placements are given in twips, and parks it left
 * of the primary screen at mid-height. ShowEx moves it on screen and HideEx moves it off; neither
 * call rebuilds anything. Disp turns a value/maximum report into the bar's right edge in pixels.
 * It asks pace_ whether that change is worth drawing, and repaints the bar image only then. drawn_
 * records the bar that was last painted.
 */
#include "ui/dialogs/frmProgress.h"

#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kBarBlue = 0xFF0000u; // RGB(0, 0, 255), red in the low byte

} // namespace

frmProgress::frmProgress(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    resize(PictureBox::TwipsToPixels(7350), PictureBox::TwipsToPixels(990));

    Label1 = new QLabel(this);
    Label1->setFrameShape(QFrame::Box);
    ControlPlace::Left(Label1, 0);
    ControlPlace::Top(Label1, 0);
    ControlPlace::Width(Label1, 7335);
    ControlPlace::Height(Label1, 975);

    lblCaption = new QLabel(this);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    lblCaption->setFont(font);
    ControlPlace::Left(lblCaption, 120);
    ControlPlace::Top(lblCaption, 120);
    ControlPlace::Width(lblCaption, 7215);
    ControlPlace::Height(lblCaption, 375);

    picBar = new PictureBox(this);
    picBar->BorderStyle(1);
    picBar->BackColor(0xFFFFFFu);
    picBar->ForeColor(kBarBlue);
    picBar->ScaleMode(PictureBox::ScaleModes::Pixels);
    ControlPlace::Left(picBar, 120);
    ControlPlace::Top(picBar, 480);
    ControlPlace::Width(picBar, 7095);
    ControlPlace::Height(picBar, 375);

    // Starts wholly off screen to the left and vertically centred; ShowEx and HideEx change only
    // x, so the vertical place chosen here is kept for the whole run.
    move(-width(), (screenRect().height() - height()) / 2);
}

QRect frmProgress::screenRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen an empty rectangle comes back, so the positions computed from it work
    // from zero width and height.
    return screen ? screen->geometry() : QRect();
}

void frmProgress::StatusText(const QString& text) {
    lblCaption->setText(text);
}

void frmProgress::ShowEx() {
    move((screenRect().width() - width()) / 2, y());
    show();
}

void frmProgress::HideEx() {
    // A window manager keeps part of a window on the screen however far left it is moved: it is
    // also hidden, so that no sliver of it stays in view.
    move(-width(), y());
    hide();
}

void frmProgress::Disp(std::int64_t value, std::int64_t maximum) {
    QImage& image = picBar->Image();
    int right = 0;
    if (maximum > 0) {
        // Worked example: an image 473 pixels wide, value 50 and maximum 200 give llround(473 * 50
        // / 200) = llround(118.25) = 118. The product is taken in double so that a large value
        // cannot overflow the integer range.
        const std::int64_t held = std::clamp<std::int64_t>(value, 0, maximum);
        right =
            static_cast<int>(std::llround(double(image.width()) * double(held) / double(maximum)));
    }
    // The image size is part of the record, so a resized bar image counts as a change even when
    // the right edge stays the same.
    const DrawnBar bar{right, image.size()};
    // Due gets whether the bar differs from the one last drawn and whether this report completes
    // the run. When it declines, drawn_ is left alone, so the next report is still compared with
    // what is really on screen.
    if (!pace_.Due(bar != drawn_, maximum <= 0 || value >= maximum))
        return;
    drawn_ = bar;
    // The image is cleared first, so a bar shorter than the last one leaves no blue behind.
    picBar->Cls();
    if (right > 0) {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, right, image.height()), QColor(0, 0, 255));
    }
    picBar->Refresh();
}
