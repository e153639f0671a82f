#include "ui/dialogs/WindowPlacementOf.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace WindowPlacementOf {

namespace {

// A window smaller than this is taken for a stored size of nothing.
constexpr int MinimumSide = 100;

// The window that opened `window`: its parent's top-level window.
const QWidget* openerOf(const QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// The available area of the screen `window` stands on; the primary one's for a window on none.
QRect screenAreaOf(const QWidget* window) {
    if (const QScreen* screen = QGuiApplication::screenAt(FrameOf(window).center()))
        return screen->availableGeometry();
    if (const QScreen* screen = window->screen())
        return screen->availableGeometry();
    return AvailableAreas().value(0);
}

// The corner of the frame of a window with a client area of `client`, centred on `opener`. A
// window not yet shown has no frame yet: it will get one like its opener's.
QPoint centredCorner(const QWidget* opener, const QSize& client) {
    const QRect openerFrame = FrameOf(opener);
    const QSize frame = client + (openerFrame.size() - opener->size());
    return CentredOn(openerFrame, frame, screenAreaOf(opener)).topLeft();
}

} // namespace

QRect CentredOn(const QRect& opener, const QSize& size, const QRect& area) {
    QRect r(QPoint(0, 0), size);
    r.moveCenter(opener.center());
    if (area.isEmpty())
        return r;
    // Right and bottom first, so that a window larger than the area keeps its top-left corner.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    return r;
}

void CentreOnOpener(QWidget* window) {
    const QWidget* opener = openerOf(window);
    if (!opener || window->isVisible())
        return;
    window->move(centredCorner(opener, window->size()));
}

mdlMain::WindowPlacement PlacementOf(const QWidget* window) {
    QRect client =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    QPoint corner;
    if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) {
        // The frame's offset is the same in the normal state as in the current one.
        corner = client.topLeft() - (window->geometry().topLeft() - FrameOf(window).topLeft());
    } else if (const QWidget* opener = openerOf(window)) {
        corner = centredCorner(opener, client.size());
    } else {
        corner = AvailableAreas().value(0).topLeft();
    }
    mdlMain::WindowPlacement p;
    p.left = corner.x();
    p.top = corner.y();
    p.right = corner.x() + client.width();
    p.bottom = corner.y() + client.height();
    p.zoomed = window->isMaximized();
    return p;
}

QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, const QSize& fallbackSize) {
    QRect r = stored;
    if (r.width() < MinimumSide || r.height() < MinimumSide)
        r.setSize(fallbackSize);
    if (screens.isEmpty())
        return r;
    for (const QRect& screen : screens) {
        if (screen.intersects(r))
            return r;
    }
    r.moveTopLeft(screens.front().topLeft());
    return r;
}

void Place(QWidget* window, const QRect& placement) {
    window->resize(placement.size());
    // A window's position is its frame's.
    window->move(placement.topLeft());
}

QRect FrameOf(const QWidget* window) {
    // Only windows of the X platform have extents to read (the offscreen one may offer an X
    // interface without a connection).
    const auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->isWindow() || !window->internalWinId())
        return window->frameGeometry();
    static const xcb_atom_t extents = [connection] {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, 18, "_NET_FRAME_EXTENTS"), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    if (extents == XCB_ATOM_NONE)
        return window->frameGeometry();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0,
                                                xcb_window_t(window->internalWinId()), extents,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // A manager that publishes no extents: Qt's own reading of the window's parents stands.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return window->frameGeometry();
    // Left, right, top, bottom; bounded, as they come from another program.
    const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto bounded = [side](int i) { return int(std::min<std::uint32_t>(side[i], 1U << 12)); };
    return window->geometry().adjusted(-bounded(0), -bounded(2), bounded(1), bounded(3));
}

QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

bool Restore(QWidget* window, const QString& section) {
    const QList<QRect> areas = AvailableAreas();
    const QSize area = areas.isEmpty() ? QSize(1024, 768) : areas.front().size();
    const mdlMain::WindowPlacement current = PlacementOf(window);
    const mdlMain::WindowPlacement p =
        mdlMain::LoadWindowPlacement(section, current, area.width(), area.height());
    // Wide arithmetic: stored numbers may be anything.
    const qint64 width = qint64(p.right) - p.left;
    const qint64 height = qint64(p.bottom) - p.top;
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QRect stored(p.left, p.top,
                       fixed ? window->width() : int(std::clamp<qint64>(width, 1, 1 << 16)),
                       fixed ? window->height() : int(std::clamp<qint64>(height, 1, 1 << 16)));
    Place(window, PlaceOnScreens(stored, areas, window->size()));
    if (p.zoomed && !fixed)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return !(p == current);
}

void Save(const QWidget* window, const QString& section) {
    mdlMain::SaveWindowPlacement(section, PlacementOf(window));
}

} // namespace WindowPlacementOf
