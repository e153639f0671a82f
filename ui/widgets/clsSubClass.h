#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

// Window messages of a window, seen through an event filter: the events of the window turn into
// the messages below, which the owner's WndProc handler reads before the window's own handling
// (it may change wParam and lParam, or cancel the handling and give the result) and its
// WndProcPostAfter handler after it. Several objects may watch one window: the object attached
// last sees a message first, and ending one leaves the others working. Exceptions thrown by the
// handlers are contained and reported (HandlerFailure::ReportCurrent): the message then goes on as
// it stood.
//
// Messages and their parameters (positions in pixels of the window, each half 16 bits):
// - WM_ACTIVATE: wParam 1 when the window became active, 0 when it lost the activation;
// - WM_KEYDOWN, WM_KEYUP: wParam the virtual-key code; WM_CHAR (after WM_KEYDOWN, for a key that
//   types): wParam the character code; a key that pastes is also WM_PASTE;
// - WM_MOUSEMOVE: wParam the MK_ flags of buttons and modifiers, lParam x | y << 16;
// - WM_MOUSEWHEEL (522): wParam the wheel delta in the high word and the MK_ flags in the low,
//   lParam the screen position;
// - WM_HOTKEY: a hot key of the window (modSubClass::RegisterHotKey) pressed; wParam its
//   identifier, lParam its MOD_ flags | the virtual-key code << 16;
// - any message another part of the program sends (modSubClass::SendMessage), WM_NOTIFY with an
//   NMHDR address among them.
class clsSubClass : public QObject {
    Q_OBJECT
public:
    explicit clsSubClass(QObject* parent = nullptr);
    ~clsSubClass() override;

    // Watches the window; a window watched before is let go first.
    void SubClass(QWidget* hWnd);
    // Ends the watching; nothing when not watching.
    void UnSubClass();
    // The window's own handling of a message, past this object (a sent message's result).
    std::intptr_t CallOldWindowProc(std::uint32_t uMsg, std::intptr_t wParam, std::intptr_t lParam);

signals:
    void WndProc(QWidget* hwnd, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t& lParam,
                 std::intptr_t& ReturnValue, bool& CancelDefault);
    void WndProcPostAfter(QWidget* hwnd, std::uint32_t uMsg, std::intptr_t& wParam,
                          std::intptr_t& lParam);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True for an event that this object or one attached before it passes on.
    bool passedBy(const QEvent* event) const;

    QPointer<QWidget> hwnd_;
};

namespace modSubClass {

inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_PASTE = 0x0302;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;

// Modifiers of a hot key.
inline constexpr std::uint32_t MOD_ALT = 1;
inline constexpr std::uint32_t MOD_CONTROL = 2;
inline constexpr std::uint32_t MOD_SHIFT = 4;

// The header of a WM_NOTIFY message, whose lParam is its address.
struct NMHDR {
    QObject* hwndFrom = nullptr;
    std::intptr_t idFrom = 0;
    std::int32_t code = 0;
};

// A message sent to a window: watching objects see it, the window's own handling ignores it.
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type type();
    WindowMessageEvent(std::uint32_t uMsg, std::intptr_t wParam, std::intptr_t lParam);
    std::uint32_t uMsg;
    std::intptr_t wParam;
    std::intptr_t lParam;
    std::intptr_t result = 0;
};

// Hot keys of the application. A key pressed on the keyboard with exactly the modifiers of a
// registered hot key does not reach the focused control: WM_HOTKEY is posted to the window the hot
// key belongs to. Keys the program synthesises (mdlKeyFunc::SendKey) are never hot keys, so a
// handler may pass a key on by synthesising it. A hot key ends with its window.
// False when another hot key has the same key and modifiers, or without a window.
bool RegisterHotKey(QWidget* hwnd, std::intptr_t id, std::uint32_t fsModifiers, std::uint32_t vk);
// False when the window has no hot key of that identifier.
bool UnregisterHotKey(QWidget* hwnd, std::intptr_t id);

// Sends a message to a window and returns its result (0 when nothing answers it).
std::intptr_t SendMessage(QWidget* hwnd, std::uint32_t uMsg, std::intptr_t wParam,
                          std::intptr_t lParam);

} // namespace modSubClass
