#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

// An error that no handler of the program caught on its way back to the event loop. It must not
// end the program: the user's work is written to a recovery copy, the window shows the work as
// it now stands and counts it as changed, the error is shown in the standard error box with what
// became of the copy, and the program goes on. All of this happens on the main thread: an error
// of another thread is carried there.
namespace HandlerFailure {

// The folder of the recovery copies: "quillo/recovery" in the XDG data folder ($XDG_DATA_HOME,
// else ~/.local/share). Not made here; the program never deletes what is in it.
QString RecoveryFolder();

// What a recovery writer did: the copy's path as the user reads it (the path it tried when the
// write failed), and why it failed.
struct Recovery {
    bool written = false;
    QString file;
    QString reason;
    // A copy written although the program cannot open it as it stands (a fault of the program):
    // why. The bytes are kept all the same; they are the work.
    QString unreadable;
};

// Writes a copy of the user's work as it stands, never over a file of the user's.
using RecoveryWriter = std::function<Recovery()>;

// What the window holding the work does after a failure, once the copy is written: a command
// that failed half way may have changed the work without recording it, so the window counts the
// work as changed and shows it as it stands. What it throws only goes to the log.
using Resync = std::function<void()>;

// Installs a writer and a resync for its lifetime (the window that holds the work); the ones
// installed before come back afterwards.
class RecoveryScope {
public:
    explicit RecoveryScope(RecoveryWriter writer, Resync resync = {});
    ~RecoveryScope();
    RecoveryScope(const RecoveryScope&) = delete;
    RecoveryScope& operator=(const RecoveryScope&) = delete;

private:
    RecoveryWriter previousWriter_;
    Resync previousResync_;
};

// The box's text: the error's source, "Err Number：" and its number, its description, then what
// became of the recovery copy (nothing when no writer is installed).
QString ReportText(const QString& source, std::int32_t number, const QString& description,
                   const Recovery* recovery);

// Reports the exception being handled; call it only inside a catch block. Writes the recovery
// copy, resyncs the window, then shows the report. An error raised while a report is showing
// (from an event its box lets through) only goes to the log: a handler that fails on every event
// cannot stack boxes. On a thread other than the application's, the error is handed to the
// application's thread and reported there when its event loop comes to it (boxes and the work
// belong to that thread); without an application it is reported where it is. Never throws.
void ReportCurrent() noexcept;

// A handler that reports what its body throws (ReportCurrent) instead of letting it through:
// for signals of Qt's own widgets (menu items, buttons), whose code does not unwind cleanly.
template <class F>
class GuardedHandler {
public:
    explicit GuardedHandler(F handler) : handler_(std::move(handler)) {}

    template <class... Args>
    auto operator()(Args&&... args) const
        -> decltype(std::invoke(std::declval<const F&>(), std::forward<Args>(args)...), void()) {
        try {
            std::invoke(handler_, std::forward<Args>(args)...);
        } catch (...) {
            ReportCurrent();
        }
    }

private:
    F handler_;
};

template <class F>
GuardedHandler<std::decay_t<F>> Guarded(F&& handler) {
    return GuardedHandler<std::decay_t<F>>(std::forward<F>(handler));
}

} // namespace HandlerFailure
