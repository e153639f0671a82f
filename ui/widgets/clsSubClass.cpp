/*
 * Imitates window-procedure subclassing on Qt widgets. A clsSubClass installed on a widget turns
 * each relevant Qt event into Windows-style messages and raises WndProc for each. Unless a handler
 * cancels, it then rebuilds an event from the possibly edited messages, sends that to the widget,
 * and finally raises WndProcPostAfter. Several objects can watch one window: chains records the
 * order they were attached, and passing marks events being passed on, so that objects whose
 * filters Qt already ran let them through. SendMessage and CallOldWindowProc deliver
 * WindowMessageEvents that carry a result back, and one application-wide filter turns registered
 * hot keys into posted WM_HOTKEY events.
 */
#include "ui/widgets/clsSubClass.h"

#include "core/HandlerFailure.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/SendKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <memory>

namespace modSubClass {

QEvent::Type WindowMessageEvent::type() {
    // Registered on first use and shared by every WindowMessageEvent, so type() returns the same
    // id for the whole run.
    static const QEvent::Type registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

WindowMessageEvent::WindowMessageEvent(std::uint32_t uMsg, std::intptr_t wParam,
                                       std::intptr_t lParam)
    : QEvent(type()), uMsg(uMsg), wParam(wParam), lParam(lParam) {}

std::intptr_t SendMessage(QWidget* hwnd, std::uint32_t uMsg, std::intptr_t wParam,
                          std::intptr_t lParam) {
    if (!hwnd)
        return 0;
    WindowMessageEvent message(uMsg, wParam, lParam);
    // The call is synchronous: the result is whatever the widget's handling, or a cancelling
    // subclass, wrote into the event before sendEvent returned, and 0 when nothing did.
    QCoreApplication::sendEvent(hwnd, &message);
    return message.result;
}

namespace {

struct HotKey {
    QPointer<QWidget> hwnd;
    std::intptr_t id;
    std::uint32_t modifiers;
    std::uint32_t vk;
};

// Posts WM_HOTKEY for keyboard presses of registered hot keys, in place of the key press.
class HotKeyFilter : public QObject {
public:
    std::vector<HotKey> keys;

    void dropEnded() {
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [](const HotKey& k) { return !k.hwnd; }),
            keys.end());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only presses from the keyboard: synthesised keys pass.
        if (event->type() != QEvent::KeyPress || !event->spontaneous())
            return false;
        // An open menu takes the keys first: a command must not run behind it.
        if (QApplication::activePopupWidget())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const auto vk = std::uint32_t(ControlEvents::KeyCode(*key));
        if (vk == 0)
            return false;
        // The shift state (1 Shift, 2 Ctrl, 4 Alt) as MOD_ flags, whose Shift and Alt bits swap.
        const auto shift = std::uint32_t(ControlEvents::Shift(key->modifiers()));
        // Example: Ctrl+Shift gives shift 3, which becomes 4 | 2 = 6; Alt alone (4) becomes 1.
        const std::uint32_t modifiers = (shift & 1) << 2 | (shift & 2) | (shift & 4) >> 2;
        // Entries whose window has been destroyed are dropped before matching.
        dropEnded();
        for (const HotKey& k : keys) {
            if (k.vk == vk && k.modifiers == modifiers) {
                QCoreApplication::postEvent(
                    k.hwnd,
                    new WindowMessageEvent(WM_HOTKEY, k.id, std::intptr_t(modifiers | vk << 16)));
                return true;
            }
        }
        return false;
    }
};

HotKeyFilter& hotKeys() {
    // Created on first use and installed on the application, so a QCoreApplication must already
    // exist; the filter is never deleted.
    static HotKeyFilter* filter = [] {
        auto* f = new HotKeyFilter;
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    return *filter;
}

} // namespace

bool RegisterHotKey(QWidget* hwnd, std::intptr_t id, std::uint32_t fsModifiers, std::uint32_t vk) {
    if (!hwnd)
        return false;
    HotKeyFilter& all = hotKeys();
    all.dropEnded();
    // Only the Alt, Ctrl and Shift flags are kept; any other bits in fsModifiers are ignored.
    const std::uint32_t modifiers = fsModifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT);
    // A combination already registered by any window is refused, so each key combination has at
    // most one entry.
    for (const HotKey& k : all.keys)
        if (k.vk == vk && k.modifiers == modifiers)
            return false;
    all.keys.push_back({hwnd, id, modifiers, vk});
    return true;
}

bool UnregisterHotKey(QWidget* hwnd, std::intptr_t id) {
    HotKeyFilter& all = hotKeys();
    all.dropEnded();
    const auto it = std::find_if(all.keys.begin(), all.keys.end(), [&](const HotKey& k) {
        // Entries match on both window and id; a null window never matches.
        return hwnd && k.hwnd == hwnd && k.id == id;
    });
    if (it == all.keys.end())
        return false;
    all.keys.erase(it);
    return true;
}

} // namespace modSubClass

using namespace modSubClass;

namespace {

struct Message {
    std::uint32_t uMsg;
    std::intptr_t wParam;
    std::intptr_t lParam;
};

std::intptr_t mkFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    std::intptr_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= 0x0001;
    if (buttons & Qt::RightButton)
        flags |= 0x0002;
    if (modifiers & Qt::ShiftModifier)
        flags |= 0x0004;
    if (modifiers & Qt::ControlModifier)
        flags |= 0x0008;
    if (buttons & Qt::MiddleButton)
        flags |= 0x0010;
    return flags;
}

std::intptr_t makeLParam(int x, int y) {
    // Each coordinate is cut to 16 bits, e.g. x -1 becomes 0xFFFF; lowWord and highWord
    // sign-extend it back, so -32768..32767 round-trips.
    return std::intptr_t(std::uint32_t(std::uint16_t(x)) | std::uint32_t(std::uint16_t(y)) << 16);
}

int lowWord(std::intptr_t v) {
    return std::int16_t(v & 0xFFFF);
}

int highWord(std::intptr_t v) {
    return std::int16_t((v >> 16) & 0xFFFF);
}

// The messages an event stands for; none for an event that is no message.
std::vector<Message> messagesOf(const QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // wParam 1 stands for activation, 0 for deactivation.
        return {{WM_ACTIVATE, 1, 0}};
    case QEvent::WindowDeactivate:
        return {{WM_ACTIVATE, 0, 0}};
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A key press gives up to three messages: WM_KEYDOWN always, WM_CHAR when it has a
        // character, WM_PASTE when it is the paste shortcut.
        std::vector<Message> all{{WM_KEYDOWN, ControlEvents::KeyCode(*key), 0}};
        if (const std::int32_t ascii = ControlEvents::KeyAscii(*key); ascii != 0)
            all.push_back({WM_CHAR, ascii, 0});
        if (key->matches(QKeySequence::Paste))
            all.push_back({WM_PASTE, 0, 0});
        return all;
    }
    case QEvent::KeyRelease:
        return {{WM_KEYUP, ControlEvents::KeyCode(*static_cast<const QKeyEvent*>(event)), 0}};
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        return {{WM_MOUSEMOVE, mkFlags(mouse->buttons(), mouse->modifiers()),
                 makeLParam(p.x(), p.y())}};
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        const QPoint g = wheel->globalPosition().toPoint();
        // The vertical delta goes into the high word as a 16-bit two's-complement value, with the
        // button flags in the low word; lParam holds screen coordinates, not widget ones.
        const std::intptr_t delta = std::uint16_t(std::int16_t(wheel->angleDelta().y()));
        return {{WM_MOUSEWHEEL, delta << 16 | mkFlags(wheel->buttons(), wheel->modifiers()),
                 makeLParam(g.x(), g.y())}};
    }
    default:
        if (event->type() == WindowMessageEvent::type()) {
            const auto* m = static_cast<const WindowMessageEvent*>(event);
            return {{m->uMsg, m->wParam, m->lParam}};
        }
        return {};
    }
}

// The event that carries the messages as the handlers left them.
std::unique_ptr<QEvent> eventOf(const QEvent* event, const std::vector<Message>& messages) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        int code = key->key();
        QString text = key->text();
        for (const Message& m : messages) {
            // Only a key code or character that a handler changed replaces the original; WM_CHAR
            // with 0 or a negative value gives an empty text.
            if ((m.uMsg == WM_KEYDOWN || m.uMsg == WM_KEYUP) &&
                m.wParam != ControlEvents::KeyCode(*key))
                code = mdlKeyFunc::QtKeyOf(std::int32_t(m.wParam));
            if (m.uMsg == WM_CHAR && m.wParam != ControlEvents::KeyAscii(*key))
                text = m.wParam > 0 ? QString(QChar(char16_t(m.wParam))) : QString();
        }
        return std::make_unique<QKeyEvent>(key->type(), code, key->modifiers(), text,
                                           key->isAutoRepeat(), ushort(key->count()));
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // The position comes from the first message's lParam, and the global position shifts by
        // the same offset.
        const QPointF pos(lowWord(messages[0].lParam), highWord(messages[0].lParam));
        const QPointF global = mouse->globalPosition() + (pos - mouse->position());
        return std::make_unique<QMouseEvent>(mouse->type(), pos, global, mouse->button(),
                                             mouse->buttons(), mouse->modifiers());
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        // Only the vertical angle is taken from the message; the horizontal angle is kept.
        const QPoint angle(wheel->angleDelta().x(), highWord(messages[0].wParam));
        return std::make_unique<QWheelEvent>(wheel->position(), wheel->globalPosition(),
                                             wheel->pixelDelta(), angle, wheel->buttons(),
                                             wheel->modifiers(), wheel->phase(), wheel->inverted());
    }
    default:
        if (event->type() == WindowMessageEvent::type())
            return std::make_unique<WindowMessageEvent>(messages[0].uMsg, messages[0].wParam,
                                                        messages[0].lParam);
        // Activation events carry nothing a handler could edit, so they are cloned as they are.
        return std::unique_ptr<QEvent>(event->clone());
    }
}

// The objects watching each window, in the order they were attached.
std::map<const QObject*, std::vector<const clsSubClass*>>& chains() {
    // Keyed by the watched window; the order within each list is what passedBy compares.
    static std::map<const QObject*, std::vector<const clsSubClass*>> all;
    return all;
}

// Events an object passes on to the window's own handling, with that object. Objects attached
// after it have seen the message already (Qt calls the filter attached last first).
std::vector<std::pair<const QEvent*, const clsSubClass*>>& passing() {
    static std::vector<std::pair<const QEvent*, const clsSubClass*>> all;
    return all;
}

// Passes `event` on from `from`: to the objects attached before it and to the window.
void passOn(const clsSubClass* from, QObject* window, QEvent* event) {
    // Used as a stack: an entry is pushed and popped around sendEvent, so nested passing unwinds
    // correctly.
    passing().emplace_back(event, from);
    QCoreApplication::sendEvent(window, event);
    passing().pop_back();
}

} // namespace

clsSubClass::clsSubClass(QObject* parent) : QObject(parent) {}

clsSubClass::~clsSubClass() {
    // Removes this object's filter and its entries in every chain before it goes away.
    UnSubClass();
}

void clsSubClass::SubClass(QWidget* hWnd) {
    // One clsSubClass watches one window at a time.
    UnSubClass();
    hwnd_ = hWnd;
    if (!hWnd)
        return;
    hWnd->installEventFilter(this);
    chains()[hWnd].push_back(this);
}

void clsSubClass::UnSubClass() {
    if (hwnd_)
        hwnd_->removeEventFilter(this);
    // Walks every chain, not only the one for hwnd_, and removes chains left empty.
    for (auto it = chains().begin(); it != chains().end();) {
        auto& chain = it->second;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        it = chain.empty() ? chains().erase(it) : std::next(it);
    }
    hwnd_ = nullptr;
}

bool clsSubClass::passedBy(const QEvent* event) const {
    const auto& all = passing();
    // Searching from the newest entry finds the innermost pass of the same event.
    const auto it = std::find_if(all.rbegin(), all.rend(),
                                 [event](const auto& entry) { return entry.first == event; });
    if (it == all.rend())
        return false;
    const auto chain = chains().find(hwnd_.data());
    if (chain == chains().end())
        return false;
    const auto& order = chain->second;
    const auto self = std::find(order.begin(), order.end(), this);
    const auto from = std::find(order.begin(), order.end(), it->second);
    // This object is the one that passed the event on, or was attached after it.
    return from != order.end() && self >= from;
}

std::intptr_t clsSubClass::CallOldWindowProc(std::uint32_t uMsg, std::intptr_t wParam,
                                             std::intptr_t lParam) {
    if (!hwnd_)
        return 0;
    WindowMessageEvent message(uMsg, wParam, lParam);
    // Going through passOn makes objects attached after this one skip the message, while those
    // attached before it and the widget handle it.
    passOn(this, hwnd_, &message);
    return message.result;
}

bool clsSubClass::eventFilter(QObject* watched, QEvent* event) {
    if (watched != hwnd_ || passedBy(event))
        return false;
    std::vector<Message> messages = messagesOf(event);
    if (messages.empty())
        return false;
    // A handler may unsubclass during WndProc, which nulls hwnd_; the local copy keeps the window
    // for the signals, and the later hwnd_ check stops a detached object from passing the event
    // on.
    QWidget* hwnd = hwnd_;
    std::intptr_t ReturnValue = 0;
    bool CancelDefault = false;
    // raised counts the messages WndProc has seen, so WndProcPostAfter goes to the same ones. A
    // key press with two messages that is cancelled on the first raises WndProcPostAfter once.
    std::size_t raised = 0;
    for (Message& m : messages) {
        ++raised;
        try {
            emit WndProc(hwnd, m.uMsg, m.wParam, m.lParam, ReturnValue, CancelDefault);
        } catch (...) {
            // A failing handler leaves the message as it stood.
            CancelDefault = false;
            HandlerFailure::ReportCurrent();
        }
        // A cancel also skips the event's remaining messages.
        if (CancelDefault)
            break;
    }
    const bool sent = event->type() == WindowMessageEvent::type();
    // A cancelled event never reaches the widget; a sent message returns the handler's
    // ReturnValue.
    if (CancelDefault) {
        if (sent)
            static_cast<WindowMessageEvent*>(event)->result = ReturnValue;
    } else if (hwnd_) {
        // The window's own handling (and that of the objects attached before this one).
        const std::unique_ptr<QEvent> next = eventOf(event, messages);
        passOn(this, hwnd_, next.get());
        // Acceptance is copied back so that the original sender sees the widget's answer.
        event->setAccepted(next->isAccepted());
        if (sent)
            static_cast<WindowMessageEvent*>(event)->result =
                static_cast<WindowMessageEvent*>(next.get())->result;
    }
    for (std::size_t i = 0; i < raised; ++i) {
        try {
            emit WndProcPostAfter(hwnd, messages[i].uMsg, messages[i].wParam, messages[i].lParam);
        } catch (...) {
            HandlerFailure::ReportCurrent();
        }
    }
    // The original event is always consumed, whether it was cancelled or delivered as the rebuilt
    // copy.
    return true;
}
