/*
 * Hands the layers below the interface a progress window that is always usable: an installed one,
 * or a shared Quiet object whose calls do nothing.
 */
#include "core/progress.h"

namespace progress {
namespace {

class Quiet : public Progress {
public:
    void StatusText(const QString&) override {}
    void ShowEx() override {}
    void HideEx() override {}
    void Disp(std::int64_t, std::int64_t) override {}
};

Quiet silent;
Progress* installed = nullptr;
// Installed apart from the window behind Current; both fall back to the same silent object.
Progress* statusBox = nullptr;

} // namespace

Progress& Current() {
    return installed ? *installed : silent;
}

Progress& Silent() {
    return silent;
}

void Install(Progress* window) {
    installed = window;
}

} // namespace progress

namespace progress {

Progress& StatusBox() {
    return statusBox ? *statusBox : silent;
}

void InstallStatusBox(Progress* box) {
    statusBox = box;
}

} // namespace progress
