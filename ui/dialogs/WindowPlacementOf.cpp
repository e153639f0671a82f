#include "ui/dialogs/WindowPlacementOf.h"

#include "model/settings/mdlMainSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowPlacementOf {

namespace {

mdlMain::WindowPlacement placementOf(const QWidget* window) {
    const QRect r = window->normalGeometry().isValid() ? window->normalGeometry()
                                                       : window->geometry();
    mdlMain::WindowPlacement p;
    p.left = r.left();
    p.top = r.top();
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    p.zoomed = window->isMaximized();
    return p;
}

} // namespace

void Restore(QWidget* window, const QString& section) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    const mdlMain::WindowPlacement p =
        mdlMain::LoadWindowPlacement(section, placementOf(window), area.width(), area.height());
    if (window->minimumSize() == window->maximumSize()) {
        window->move(p.left, p.top);
        return;
    }
    // Wide arithmetic: stored numbers may be anything.
    const qint64 width = qint64(p.right) - p.left;
    const qint64 height = qint64(p.bottom) - p.top;
    window->setGeometry(p.left, p.top, int(std::clamp<qint64>(width, 1, 1 << 16)),
                        int(std::clamp<qint64>(height, 1, 1 << 16)));
    if (p.zoomed)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void Save(const QWidget* window, const QString& section) {
    mdlMain::SaveWindowPlacement(section, placementOf(window));
}

} // namespace WindowPlacementOf
