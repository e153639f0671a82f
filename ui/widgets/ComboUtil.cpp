/*
 * Helpers for combo boxes. They select an entry by its item data in ascending order, set how many
 * entries the drop-down shows, and fix a constant common-controls version. An event filter on the
 * drop-down's window narrows the list and moves it onto the screen each time it is shown.
 */
#include "ui/widgets/ComboUtil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScreen>

#include <algorithm>

namespace mdlMain {

namespace {

// Narrows the shown drop-down list of a combo box to the room KeepDropDownOnScreen allows.
class DropDownBound : public QObject {
public:
    explicit DropDownBound(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Acts only on Show. Every path returns false, so the list still receives every event.
        if (event->type() != QEvent::Show)
            return false;
        auto* list = static_cast<QWidget*>(watched);
        const QScreen* screen = combo_->screen();
        if (!screen)
            return false;
        const QRect room = screen->availableGeometry();
        // A 1920-pixel-wide screen with a 300-pixel combo allows 960 pixels, so a 1200-pixel list
        // shrinks to 960.
        const int widest = std::max(combo_->width(), room.width() / 2);
        QRect at = list->geometry();
        at.setWidth(std::min(at.width(), widest));
        // Wholly on the screen: moved left where it would stand out on the right.
        if (at.right() > room.right())
            at.moveRight(room.right());
        // Applied after the right-edge move, so the left edge stays on screen even when the list
        // cannot fit.
        at.moveLeft(std::max(at.left(), room.left()));
        if (at != list->geometry())
            list->setGeometry(at);
        return false;
    }

private:
    QComboBox* combo_;
};

} // namespace

void SelectComboItemData(QComboBox* combo, std::int32_t value) {
    for (int i = 0; i < combo->count(); ++i) {
        const std::int32_t data = combo->itemData(i).toInt();
        if (data == value) {
            combo->setCurrentIndex(i);
            return;
        }
        // The walk stops early because item data is taken to ascend.
        if (data > value)
            return;
    }
}

void SetComboDropDownCount(QComboBox* combo, std::int32_t count) {
    // A count of 0 or below still shows one entry.
    combo->setMaxVisibleItems(std::max<std::int32_t>(count, 1));
}

void KeepDropDownOnScreen(QComboBox* combo) {
    combo->view()->setTextElideMode(Qt::ElideMiddle);
    // The filter is parented to the combo, so it is deleted with the combo.
    combo->view()->window()->installEventFilter(new DropDownBound(combo));
}

void GetComctlVersion(std::int32_t& major, std::int32_t& minor) {
    major = 6;
    minor = 0;
}

} // namespace mdlMain
