/*
 * Makes a widget behave as a draggable splitter bar by filtering its mouse events. A left press
 * records the press point, each move shows a translucent ghost window at the place Position
 * computes, and the release moves the bar and emits Change only when that place differs from where
 * the bar already was. Positions are twips, converted from mouse pixels by twips and back to
 * screen pixels when the ghost is placed. Position either snaps to the table given by MoveTbl or
 * clamps to Min..Max.
 */
#include "ui/widgets/clsSplitter.h"

#include "core/vb/rounding.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>

namespace {

std::int32_t roundLong(double v) {
    // Halves round to the even integer, e.g. 2.5 gives 2 and 3.5 gives 4.
    return std::int32_t(vb::RoundHalfEven(v));
}

// Mouse coordinates of the bar in twips.
std::int32_t twips(double pixels) {
    return roundLong(pixels * PictureBox::TwipsPerPixel);
}

} // namespace

clsSplitter::clsSplitter(QObject* parent) : QObject(parent) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Max starts as the primary screen's width in twips, or 0 when there is no screen.
    Max_ = screen ? twips(screen->geometry().width()) : 0;
}

clsSplitter::~clsSplitter() {
    // m_img is a QPointer, so a bar that is already destroyed reads as null and is skipped.
    if (m_img)
        m_img->removeEventFilter(this);
}

void clsSplitter::objImage(QWidget* image) {
    // The filter on the previous bar is removed so that only one widget drives the splitter.
    if (m_img)
        m_img->removeEventFilter(this);
    m_img = image;
    if (!image)
        return;
    image->installEventFilter(this);
    // The cursor follows the orientation: a horizontal bar gets the up-down cursor, a vertical one
    // the left-right cursor.
    setCursor();
}

void clsSplitter::MoveTbl(const std::vector<std::int32_t>& table) {
    table_ = table;
    // Once set, snapping stays on; if an empty table is set later, Position falls back to
    // clamping.
    snapping_ = true;
}

void clsSplitter::blHorizontal(bool value) {
    blHorizontal_ = value;
    setCursor();
}

void clsSplitter::setCursor() {
    if (m_img)
        m_img->setCursor(blHorizontal_ ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void clsSplitter::Top(float value) {
    // Only Min is applied here; a value above Max is passed on unchanged.
    ControlBinding::Top(value < Min_ ? float(Min_) : value);
}

std::int32_t clsSplitter::Right() const {
    // Right and Bottom are derived from the bar's place, and setting them changes the bar's width
    // or height, not its position.
    return roundLong(ControlPlace::Left(m_img) + ControlPlace::Width(m_img));
}

void clsSplitter::Right(float value) {
    ControlPlace::Width(m_img, value - ControlPlace::Left(m_img));
}

std::int32_t clsSplitter::Bottom() const {
    return roundLong(ControlPlace::Top(m_img) + ControlPlace::Height(m_img));
}

void clsSplitter::Bottom(float value) {
    ControlPlace::Height(m_img, value - ControlPlace::Top(m_img));
}

std::int32_t clsSplitter::Position(std::int32_t mx, std::int32_t my) const {
    // The bar moves by the mouse's travel since the press. Example: bar top 1000, pressed at y 30,
    // mouse now at y 180 gives 1000 + 180 - 30 = 1150.
    const std::int32_t c = blHorizontal_
                               ? roundLong(ControlPlace::Top(m_img) + double(my) - pressY_)
                               : roundLong(ControlPlace::Left(m_img) + double(mx) - pressX_);
    if (snapping_ && !table_.empty()) {
        // The nearest entry; a tie goes to the higher one, beyond an end the end entry.
        std::size_t i = 0;
        // Finds the first entry above c, which relies on the table being ascending. With 100, 200,
        // 300 and c 160 the loop stops at 200; 40 is not more than 60, so 200 is returned, while c
        // 140 gives 60 > 40 and steps back to 100. A c below 100 returns 100, and one of 300 or
        // more returns 300.
        while (i < table_.size() && table_[i] <= c)
            ++i;
        if (i == table_.size())
            i = table_.size() - 1;
        else if (i > 0 && std::int64_t(table_[i]) - c > std::int64_t(c) - table_[i - 1])
            --i;
        return table_[i];
    }
    // Only unsnapped positions are clamped to Min..Max; snapped entries are returned as they are.
    if (c < Min_)
        return Min_;
    if (c > Max_)
        return Max_;
    return c;
}

const QWidget* clsSplitter::formClient() const {
    // Form positions start below a main window's menu bar, at its central widget.
    QWidget* form = m_img->window();
    if (const auto* main = qobject_cast<const QMainWindow*>(form); main && main->centralWidget())
        return main->centralWidget();
    return form;
}

const QWidget* clsSplitter::Ghost() const {
    return ghost_ && ghost_->isVisible() ? ghost_.get() : nullptr;
}

void clsSplitter::drawGhost(std::int32_t mx, std::int32_t my) {
    if (!m_img)
        return;
    const std::int32_t position = Position(mx, my);
    // Only the moving coordinate follows the mouse; the other stays at the bar's current place.
    double x = blHorizontal_ ? ControlPlace::Left(m_img) : position;
    double y = blHorizontal_ ? position : ControlPlace::Top(m_img);
    // The shift turns the bar's container coordinates into form coordinates before the ghost is
    // placed.
    x += ShiftX_;
    y += ShiftY_;
    // The ghost is a top-level window, so the form position is mapped to screen coordinates.
    const QPoint screen = formClient()->mapToGlobal(
        QPoint(PictureBox::TwipsToPixels(float(x)), PictureBox::TwipsToPixels(float(y))));
    // The ghost is created on the first drag and reused afterwards, hidden between drags.
    if (!ghost_) {
        // A frameless overlay in the ghost's grey that takes no input.
        ghost_ = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                        Qt::WindowStaysOnTopHint);
        ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost_->setAttribute(Qt::WA_ShowWithoutActivating);
        ghost_->setWindowOpacity(0.5);
        ghost_->setStyleSheet(QStringLiteral("background: rgb(90, 90, 90);"));
    }
    // The ghost takes the bar's own pixel size.
    ghost_->setGeometry(QRect(screen, m_img->size()));
    ghost_->show();
}

void clsSplitter::eraseGhost() {
    if (ghost_)
        ghost_->hide();
}

bool clsSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_img)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A second press during a drag, or a press of any other button, is ignored.
        if (dragging_ || mouse->button() != Qt::LeftButton)
            break;
        dragging_ = true;
        pressX_ = twips(mouse->position().x());
        pressY_ = twips(mouse->position().y());
        eraseGhost();
        // The ghost first appears where Position places the bar for the press point itself: the
        // bar's current place, or the nearest snap entry.
        drawGhost(pressX_, pressY_);
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves made while other buttons are held as well do not move the ghost.
        if (dragging_ && mouse->buttons() == Qt::LeftButton)
            drawGhost(twips(mouse->position().x()), twips(mouse->position().y()));
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragging_)
            break;
        // Any release ends the drag, but only a left release moves the bar.
        dragging_ = false;
        if (mouse->button() != Qt::LeftButton)
            break;
        eraseGhost();
        const std::int32_t position =
            Position(twips(mouse->position().x()), twips(mouse->position().y()));
        const std::int32_t current = blHorizontal_ ? Top() : Left();
        // Change is emitted only when the bar actually moves.
        if (position != current) {
            if (blHorizontal_)
                ControlPlace::Top(m_img, float(position));
            else
                ControlPlace::Left(m_img, float(position));
            emit Change(position);
        }
        break;
    }
    default:
        break;
    }
    // Returning false lets the bar still receive every mouse event.
    return false;
}
