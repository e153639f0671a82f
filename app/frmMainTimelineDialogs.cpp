#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "ui/dialogs/frmJump.h"
#include "ui/dialogs/frmTVSprite.h"
#include "ui/dialogs/frmTextView.h"
#include "ui/main/TimelineEditor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <functional>

namespace {

// Runs `run` for a press of the right button on the watched control.
class RightPress : public QObject {
public:
    RightPress(QObject* parent, std::function<void()> run)
        : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            run_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

} // namespace

// The timeline's dialogs on the menus: the jump (timeline and ruler menus) and the list view
// (Window menu); the sprite tree on a right press on the edited timeline's caption.
void frmMain::connectTimelineDialogs() {
    connectItem(QStringLiteral("mnuJump"), [this] {
        const auto& layers = ColEditLayer();
        if (!layers)
            return;
        TimelineEditor& editor = Timeline().Editor();
        Jump::Run(this, editor.hscTimeLine(), *layers, editor.EditLayer().get(), edit_->nEndFrame,
                  blShowModal);
    });
    connectItem(QStringLiteral("mnuTextViewShow"),
                [this] { TextView::Run(this, ColEditLayer(), project_.colSymbol(), blShowModal); });
    lblEditName_->installEventFilter(new RightPress(lblEditName_, [this] {
        FocusActiveForm();
        TimelineEditor& editor = Timeline().Editor();
        editor.UpdateEndFrame();
        editor.DispLayers();
        const QPoint cursor = QCursor::pos();
        const QScreen* screen = QGuiApplication::screenAt(cursor);
        if (!screen)
            screen = this->screen();
        SpriteTree::Show(
            this, project_.colMainLayer(), project_.colSymbol(), edit_->nEditSprite,
            [this](std::int32_t n) { ChangeSprite(n); }, cursor, screen->geometry());
    }));
}
