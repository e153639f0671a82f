#pragma once

#include <QString>

#include <cstdint>

// The progress window of long file work (reading a movie, decoding a sound), seen from the layers
// below the user interface. The program installs the window at start-up; without it the calls do
// nothing.
namespace progress {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void StatusText(const QString& text) = 0;
    virtual void ShowEx() = 0;
    virtual void HideEx() = 0;
    // Draws the bar filled to value / maximum.
    virtual void Disp(std::int64_t value, std::int64_t maximum) = 0;
};

// The installed window, or one that does nothing.
Progress& Current();
// One that does nothing: for reading that shows no bar.
Progress& Silent();

// Installs `window` (not owned; it must outlive its installation). nullptr restores the default.
void Install(Progress* window);

// The main window's status box, where reading a project shows its bar; one that does nothing
// until the program installs it.
Progress& StatusBox();
void InstallStatusBox(Progress* box);

} // namespace progress
