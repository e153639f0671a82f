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

// Runs `rightPress` for a press of the right button on the watched control, `doubleClick` for a
// double click of the left one.
class CaptionMouse : public QObject {
public:
    CaptionMouse(QObject* parent, std::function<void()> rightPress,
                 std::function<void()> doubleClick)
        : QObject(parent), rightPress_(std::move(rightPress)),
          doubleClick_(std::move(doubleClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            rightPress_();
        else if (event->type() == QEvent::MouseButtonDblClick &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            doubleClick_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> rightPress_;
    std::function<void()> doubleClick_;
};

} // namespace

// The timeline's dialogs on the menus: the jump (timeline and ruler menus) and the list view
// (Window menu); on the edited timeline's caption, the sprite tree on a right press and the main
// timeline on a double click.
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
    // Both commit the pending edit first and leave the focus on the canvas.
    const auto prepare = [this] {
        FocusActiveForm();
        if (auto* canvas = findChild<QWidget*>(QStringLiteral("picCanvas")))
            canvas->setFocus();
        TimelineEditor& editor = Timeline().Editor();
        editor.UpdateEndFrame();
        editor.DispLayers();
    };
    const auto rightPress = [this, prepare] {
        prepare();
        const QPoint cursor = QCursor::pos();
        const QScreen* screen = QGuiApplication::screenAt(cursor);
        if (!screen)
            screen = this->screen();
        SpriteTree::Show(
            this, project_.colMainLayer(), project_.colSymbol(), edit_->nEditSprite,
            [this](std::int32_t n) { ChangeSprite(n); }, cursor, screen->geometry());
    };
    lblEditName_->installEventFilter(new CaptionMouse(lblEditName_, rightPress, [this, prepare] {
        prepare();
        ChangeSprite(-1);
    }));
}
