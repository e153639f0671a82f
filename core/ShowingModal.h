#pragma once

#include "core/prompt.h"

#include <functional>

namespace prompt {

// Sets a window's "a modal dialog is showing" for its lifetime: `set(true)` now and `set(false)`
// at its end, also when the code it spans throws, so a failed command never leaves the window
// counting a dialog as up. An empty `set`, or `on` false, sets nothing.
class ShowingModal {
public:
    explicit ShowingModal(std::function<void(bool)> set);
    explicit ShowingModal(ModalFlag& flag, bool on = true);
    ~ShowingModal();
    ShowingModal(const ShowingModal&) = delete;
    ShowingModal& operator=(const ShowingModal&) = delete;

private:
    std::function<void(bool)> set_;
};

} // namespace prompt
