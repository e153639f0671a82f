#pragma once
// What the window manager of the virtual X server says and does (tests/app/VirtualServer.h,
// Desktop::WindowManager), asked through xdotool and xprop as a user's desktop would be: which
// window is active, which stands on top, and the mouse and keys worked as a user works them.
#include <QCursor>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace desktopwindows {

// The output of a desktop tool, or nothing when it failed.
inline std::optional<QString> run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// True when a window manager runs on the display (it names the current desktop).
inline bool Managed() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}).has_value();
}

// The window that has the keyboard (the manager's active window); 0 when none.
inline std::uint64_t ActiveWindow() {
    const auto out = run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    return out ? out->toULongLong() : 0;
}

// The managed window that stands above all others; 0 when none.
inline std::uint64_t TopWindow() {
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...", bottom to top.
    const auto out = run(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!out)
        return 0;
    const qsizetype hash = out->indexOf(u'#');
    if (hash < 0)
        return 0;
    const QStringList ids = out->mid(hash + 1).split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty())
        return 0;
    bool ok = false;
    const std::uint64_t id = ids.last().trimmed().toULongLong(&ok, 16);
    return ok ? id : 0;
}

inline std::uint64_t Id(const QWidget* window) {
    return std::uint64_t(window->window()->winId());
}

// Activates a window through the manager, as a click on its frame would.
inline bool Activate(std::uint64_t window) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                           QStringLiteral("--sync"), QString::number(window)})
        .has_value();
}

// Gives a window the keyboard directly, as a desktop with no manager lets a program do.
inline bool Focus(std::uint64_t window) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                           QString::number(window)})
        .has_value();
}

// The mouse moved to a point of `widget` (widget pixels), as the user moves it; returns once the
// pointer is there.
inline bool MoveTo(const QWidget* widget, const QPoint& at) {
    const QPoint global = widget->mapToGlobal(at);
    // Waiting for the pointer to move would wait out xdotool's time when it stands there already
    // (a second click on the same point).
    if (QCursor::pos() == global)
        return true;
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                QString::number(global.y())})
        .has_value();
}

// The left button clicked `count` times where the pointer is (2: a double click).
inline bool Click(int count = 1) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                           QString::number(count), QStringLiteral("1")})
        .has_value();
}

// The right button clicked where the pointer is (a context menu).
inline bool RightClick() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")})
        .has_value();
}

// The left button pressed or released where the pointer is.
inline bool Press() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")})
        .has_value();
}
inline bool Release() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")})
        .has_value();
}

// Keys pressed on the keyboard ("ctrl+s", "Escape"), going to the window that has it.
inline bool Keys(const QStringList& keys) {
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys).has_value();
}

// A press and release of the left button at a point of a widget, the pointer moved there first,
// as a user clicks.
inline bool Click(const QWidget* widget, QPoint point) {
    return MoveTo(widget, point) && Click();
}

// A click in the middle of a widget.
inline bool Click(const QWidget* widget) {
    return Click(widget, widget->rect().center());
}

// Text typed on the keyboard; a text that starts with "-" (a negative number) is typed too.
inline bool Type(const QString& text) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), text})
        .has_value();
}

} // namespace desktopwindows
