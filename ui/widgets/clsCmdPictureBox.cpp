/*
 * Turns a picture box into a button by filtering the box's events and redrawing its image whenever
 * a state flag changes. The flags hovered_, focused_, pressed_ and Enabled_ feed Disp, which
 * chooses between text and picture drawing. Hover is followed by grabbing the mouse while it is
 * inside the box. A click counts only when the box's Click signal follows a release inside that
 * was recorded in released_. In the filter, arrow keys post Tab or Shift+Tab, Enter emits Click,
 * and other characters go out through KeyPress.
 */
#include "ui/widgets/clsCmdPictureBox.h"

#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/SendKey.h"
#include "ui/widgets/SysColor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

clsCmdPictureBox::clsCmdPictureBox(QObject* parent)
    : QObject(parent), BackColor_(SysColor::ButtonFace), SelColor_(SysColor::RGB(192, 192, 255)),
      FontColor_(SysColor::ButtonText), DisableFontColor_(SysColor::GrayText) {}

clsCmdPictureBox::~clsCmdPictureBox() {
    // The grab is released before unbinding. Otherwise the box would keep the mouse after this
    // object is gone.
    if (holdsCapture())
        m_Pic->releaseMouse();
    // Unbinding removes the event filter and the signal connections from the box.
    PictureBox(nullptr);
}

bool clsCmdPictureBox::holdsCapture() const {
    return m_Pic && QWidget::mouseGrabber() == m_Pic;
}

void clsCmdPictureBox::PictureBox(::PictureBox* box) {
    if (m_Pic) {
        // A previously bound box loses the filter and every connection to this object before the
        // new box is bound.
        m_Pic->removeEventFilter(this);
        disconnect(m_Pic, nullptr, this, nullptr);
    }
    m_Pic = box;
    if (!box)
        return;
    box->installEventFilter(this);
    connect(box, &::PictureBox::Click, this, &clsCmdPictureBox::m_Pic_Click);
    connect(box, &::PictureBox::DblClick, this, &clsCmdPictureBox::m_Pic_DblClick);
    Enabled_ = box->isEnabled();
    box->ScaleMode(::PictureBox::ScaleModes::Pixels);
    box->BackColor(BackColor_);
    const std::int64_t corner = box->Point(0, 0);
    // A negative result from Point is taken as 0, which is black.
    const std::uint32_t c = corner < 0 ? 0 : std::uint32_t(corner);
    // Each channel moves 96 towards the other end of its range: 30 becomes 126, 200 becomes 104,
    // and exactly 96 becomes 192.
    const auto away = [](std::uint32_t v) { return int(v <= 96 ? v + 96 : v - 96); };
    BoderColor_ = SysColor::RGB(away(c & 255), away(c >> 8 & 255), away(c >> 16 & 255));
    Disp();
}

void clsCmdPictureBox::EnabledPic(const QImage& picture) {
    EnabledPic_ = picture;
    if (Enabled_)
        Disp();
}

void clsCmdPictureBox::HoverPic(const QImage& picture) {
    HoverPic_ = picture;
    if (hovered_)
        Disp();
}

void clsCmdPictureBox::DisabledPic(const QImage& picture) {
    DisabledPic_ = picture;
    if (!Enabled_)
        Disp();
}

void clsCmdPictureBox::Caption(const QString& text) {
    Caption_ = text;
    Disp();
}

void clsCmdPictureBox::Enabled(bool value) {
    Enabled_ = value;
    // The hover ends first, so Leave is emitted and the grab released while the box is still
    // enabled.
    if (!value && hovered_)
        CanvelHover();
    if (m_Pic) {
        m_Pic->setEnabled(value);
        Disp();
    }
}

void clsCmdPictureBox::BackColor(std::uint32_t colour) {
    BackColor_ = colour;
    Disp();
}

void clsCmdPictureBox::SelColor(std::uint32_t colour) {
    SelColor_ = colour;
    Disp();
}

void clsCmdPictureBox::FontColor(std::uint32_t colour) {
    FontColor_ = colour;
    Disp();
}

void clsCmdPictureBox::BoderColor(std::uint32_t colour) {
    BoderColor_ = colour;
    Disp();
}

void clsCmdPictureBox::BoderWidth(std::int32_t width) {
    BoderWidth_ = width;
    Disp();
}

void clsCmdPictureBox::DisableFontColor(std::uint32_t colour) {
    DisableFontColor_ = colour;
    Disp();
}

void clsCmdPictureBox::FocusOffset(std::int32_t offset) {
    FocusOffset_ = offset;
    if (focused_)
        Disp();
}

void clsCmdPictureBox::DispHoseiX(std::int32_t offset) {
    DispHoseiX_ = offset;
    Disp();
}

void clsCmdPictureBox::DispHoseiY(std::int32_t offset) {
    DispHoseiY_ = offset;
    Disp();
}

void clsCmdPictureBox::blSetCapture(bool value) {
    blSetCapture_ = value;
    Disp();
}

void clsCmdPictureBox::Disp() {
    if (!m_Pic)
        return;
    // A null EnabledPic_ means text mode. Any enabled picture switches the button to picture mode,
    // whatever the caption is.
    if (EnabledPic_.isNull())
        DispText();
    else
        DispPicture();
}

void clsCmdPictureBox::Refresh() {
    if (m_Pic)
        m_Pic->Refresh();
}

void clsCmdPictureBox::DispText() {
    QImage& image = m_Pic->Image();
    const int width = image.width();
    const int height = image.height();
    // The pressed look shifts the caption or picture one pixel right and one pixel down.
    const int p = pressed_ ? 1 : 0;
    // Border style 0 means the box draws no frame of its own. The border is then drawn here, and
    // the focus rectangle moves in by the border width.
    const bool ownBorder = m_Pic->BorderStyle() == 0;
    m_Pic->Cls();
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), SysColor::ToQColor(hovered_ ? SelColor_ : BackColor_));
        // With BoderWidth 0 a border appears only while the button is hovered.
        if (ownBorder && (hovered_ || BoderWidth_ != 0)) {
            // A pen 2 × BoderWidth − 1 wide centred on the outline: BoderWidth pixels of it
            // inside (1 pixel when BoderWidth is 0).
            const QColor pen = SysColor::ToQColor(hovered_ ? HoverBorderColor : BoderColor_);
            const int inside = std::max(1, BoderWidth_);
            // Outline i lies i pixels in from each edge, so BoderWidth 3 gives three nested
            // outlines.
            for (int i = 0; i < inside; ++i)
                GdiDraw::Rectangle(painter, i, i, width - i, height - i, pen, QColor());
        }
    }
    const std::uint32_t colour = Enabled_ ? FontColor_ : DisableFontColor_;
    if (focused_) {
        // For example, FocusOffset 1 with a 2-pixel own border puts the focus rectangle 3 pixels
        // in from each side.
        const int inset = FocusOffset_ + (ownBorder ? BoderWidth_ : 0);
        GdiDraw::DrawFocusRect(image, inset, inset, width - inset, height - inset);
    }
    if (!Caption_.isEmpty() && m_Pic->font().family().startsWith(u'@')) {
        // A vertical-writing face ("@" before the name) lays its glyphs on their side, turned a
        // quarter anticlockwise: "▼" reads as a play sign pointing right. The turned ink is
        // centred on the button.
        const QRectF ink = QFontMetricsF(m_Pic->font()).tightBoundingRect(Caption_);
        auto painter = m_Pic->Painter();
        painter->setPen(SysColor::ToQColor(colour));
        // The origin moves to the button's centre, plus the offsets and the press shift, before
        // the turn. The text is then centred on the turned axes.
        painter->translate(DispHoseiX_ + width / 2.0 + p, DispHoseiY_ + height / 2.0 + p);
        painter->rotate(-90);
        // Drawing at minus the ink's centre puts the centre of the tight ink box on the origin.
        painter->drawText(-ink.center(), Caption_);
    } else if (!Caption_.isEmpty()) {
        const QSize extent = m_Pic->TextExtent(Caption_);
        const QFontMetrics metrics(m_Pic->font());
        // The first glyph's left bearing and the last glyph's right bearing are taken off the
        // extent, so the ink is centred rather than the advance box. Extent 50, bearings 2 and 3
        // and width 60 give w 45 and x = 7 − 2 = 5.
        const int a = metrics.leftBearing(Caption_.front());
        const int r = metrics.rightBearing(Caption_.back());
        const int w = extent.width() - (a + r);
        const int x = DispHoseiX_ + (width - w) / 2 + p - a;
        const int y = DispHoseiY_ + (height - extent.height()) / 2 + p;
        m_Pic->TextOut(x, y, Caption_, colour);
    }
    m_Pic->Refresh();
}

void clsCmdPictureBox::DispPicture() {
    QImage& image = m_Pic->Image();
    const int p = pressed_ ? 1 : 0;
    m_Pic->Cls();
    const QImage* picture = &EnabledPic_;
    // Disabled shows DisabledPic_ when it is set and the enabled picture otherwise. The hover
    // picture is used only while enabled.
    if (!Enabled_) {
        if (!DisabledPic_.isNull())
            picture = &DisabledPic_;
    } else if (hovered_ && !HoverPic_.isNull()) {
        picture = &HoverPic_;
    }
    {
        QPainter painter(&image);
        // The picture is centred in the image: an image 40 wide and a picture 16 wide give x 12,
        // before the offset and the press shift are added.
        const int x = (image.width() - picture->width()) / 2 + DispHoseiX_ + p;
        const int y = (image.height() - picture->height()) / 2 + DispHoseiY_ + p;
        painter.drawImage(x, y, *picture);
    }
    // Unlike text mode, the focus inset here is FocusOffset alone, with no border width added.
    if (focused_)
        GdiDraw::DrawFocusRect(image, FocusOffset_, FocusOffset_, image.width() - FocusOffset_,
                               image.height() - FocusOffset_);
    m_Pic->Refresh();
}

void clsCmdPictureBox::endHover() {
    if (holdsCapture())
        m_Pic->releaseMouse();
    hovered_ = false;
    emit Leave();
}

void clsCmdPictureBox::CanvelHover() {
    // Does nothing, and emits no Leave, when the button is not hovered.
    if (!hovered_)
        return;
    endHover();
    Disp();
}

void clsCmdPictureBox::mouseMove(const QPointF& pos, const QPointF& globalPos,
                                 Qt::MouseButtons buttons) {
    if (!m_Pic)
        return;
    const QSize size = m_Pic->Image().size();
    // Inside means 0 up to, but not including, the image's width and height.
    const bool inside =
        pos.x() >= 0 && pos.y() >= 0 && pos.x() < size.width() && pos.y() < size.height();
    if (inside && blSetCapture_) {
        // The first move inside, while no widget holds the grab, starts the hover. The grab then
        // brings this widget the moves outside it, so the end of the hover is seen.
        if (!QWidget::mouseGrabber()) {
            m_Pic->grabMouse();
            hovered_ = true;
            emit Hover();
        } else if (QApplication::widgetAt(globalPos.toPoint()) != m_Pic) {
            // Another window covers this part of the button.
            endHover();
        }
    } else if (!(buttons & Qt::LeftButton)) {
        // Outside, or with capture off, the hover ends unless the left button is held. A press
        // dragged out keeps the hover look until the release.
        endHover();
    }
    // m_Pic is a QPointer and is checked again, because the Hover or Leave handlers have run by
    // now.
    if (m_Pic)
        Disp();
}

void clsCmdPictureBox::m_Pic_Click() {
    // A Click from the box with no release inside recorded, for instance after a release outside,
    // is ignored.
    if (released_ == 0)
        return;
    const int button = released_;
    // Cleared first, so each recorded release yields at most one Click or RightClick.
    released_ = 0;
    if (button == 1)
        emit Click();
    else
        emit RightClick();
    // Keep following the hover.
    if (m_Pic && blSetCapture_ && !QWidget::mouseGrabber())
        m_Pic->grabMouse();
    // Lets a DblClick arriving next show the pressed look for the second press.
    justClicked_ = true;
}

void clsCmdPictureBox::m_Pic_DblClick() {
    // A DblClick with no click just before it, or one on a disabled button, changes nothing.
    if (!justClicked_ || !Enabled_)
        return;
    // The second press of a double click.
    justClicked_ = false;
    // The second press reaches this object as DblClick, so the pressed look is set here. The
    // release that follows clears it.
    pressed_ = true;
    Disp();
}

bool clsCmdPictureBox::eventFilter(QObject* watched, QEvent* event) {
    // A control being destroyed is no longer of its class: its last events are not ours.
    if (!qobject_cast<::PictureBox*>(watched) || watched != m_Pic)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Positions are made relative to the image by taking off the top left of ClientRect.
        mouseMove(mouse->position() - QPointF(m_Pic->ClientRect().topLeft()),
                  mouse->globalPosition(), mouse->buttons());
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any new press forgets an earlier click. Only a DblClick that comes straight after a
        // Click shows the pressed look.
        justClicked_ = false;
        if (Enabled_ && mouse->button() == Qt::LeftButton) {
            pressed_ = true;
            Disp();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release of any button ends the pressed look.
        pressed_ = false;
        const QPointF pos = mouse->position() - QPointF(m_Pic->ClientRect().topLeft());
        const QSize size = m_Pic->Image().size();
        const bool inside =
            pos.x() >= 0 && pos.y() >= 0 && pos.x() < size.width() && pos.y() < size.height();
        // Released inside: the click waits for the box's Click signal, which m_Pic_Click matches
        // against released_.
        if (inside) {
            if (mouse->button() == Qt::LeftButton)
                released_ = 1;
            else if (mouse->button() == Qt::RightButton)
                released_ = 2;
        } else {
            // Released outside: handled as a move with no button held, which ends the hover.
            mouseMove(pos, mouse->globalPosition(), Qt::NoButton);
        }
        break;
    }
    case QEvent::FocusIn:
        focused_ = true;
        Disp();
        break;
    case QEvent::FocusOut:
        focused_ = false;
        Disp();
        break;
    case QEvent::Resize:
        Disp();
        break;
    case QEvent::KeyPress: {
        if (!focused_)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab belong to the window, which moves the focus on by them (the arrows
        // below send them too): they are no character typed at the button.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            break;
        const std::int32_t code = ControlEvents::KeyCode(*key);
        // 37 and 38 are the virtual codes of Left and Up, and they post Shift+Tab to move the
        // focus back. 39 and 40, Right and Down, post Tab. Returning true consumes the arrow.
        if (code == 37 || code == 38) {
            mdlKeyFunc::SendKey(9, 1, true);
            return true;
        }
        if (code == 39 || code == 40) {
            mdlKeyFunc::SendKey(9, 0, true);
            return true;
        }
        // KeyAscii goes to KeyPress by reference, so a handler may change it. The event is
        // consumed either way.
        int ascii = ControlEvents::KeyAscii(*key);
        // 13 is Enter, which clicks the button as a mouse click would.
        if (ascii == 13) {
            emit Click();
            return true;
        }
        if (ascii != 0) {
            emit KeyPress(ascii);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
