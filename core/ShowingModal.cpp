/*
 * Calls the setter with true when built and false when destroyed; an empty setter is skipped.
 */
#include "core/ShowingModal.h"

namespace prompt {

ShowingModal::ShowingModal(std::function<void(bool)> set) : set_(std::move(set)) {
    if (set_)
        set_(true);
}

// The flag is held by reference and must outlive this object.
ShowingModal::ShowingModal(ModalFlag& flag, bool on)
    : ShowingModal(on ? std::function<void(bool)>([&flag](bool value) { flag = value; })
                      : std::function<void(bool)>()) {}

ShowingModal::~ShowingModal() {
    if (set_)
        set_(false);
}

} // namespace prompt
