#pragma once

#include "ui/main/panels/DockedPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;
class QScrollBar;
class TimelineEditor;
class TimelineServices;
class clsNumTextBox;
class clsObjBackGround;

// The background panel: the stage colour of a background key frame from three bars with number
// boxes and a swatch that opens the colour chooser. Every change redraws the canvas and records
// a step tagged "BackGround", so that a run of colour edits merges into one.
class frmFrameBackGround : public DockedPanel {
public:
    frmFrameBackGround(TimelineEditor& editor, TimelineServices& services);
    ~frmFrameBackGround() override;

    // Docks the frame into `pane` and shows the object.
    void InitFraBackGround(QWidget* pane, std::shared_ptr<clsObjBackGround> object);
    // Applies a value typed into txtR, txtG or txtB through its bar; always false (the bar
    // records the step).
    bool NumTextBox_Validate(clsNumTextBox& box);
    // The bars' colour, 0xRRGGBB.
    std::int32_t BarsColor() const;

    // Handlers; index 0 red, 1 green, 2 blue.
    void hsc_Scroll(int index);
    void hsc_Change(int index);
    void picBackColor_Click();

private:
    void AddBackGroundUndo();
    std::uint8_t component(int index) const;
    void component(int index, std::uint8_t value);

    TimelineEditor& editor_;
    TimelineServices& services_;
    std::shared_ptr<clsObjBackGround> inObjBackGround_;
    bool blLiveEdit_ = false;
    std::array<QPointer<QScrollBar>, 3> hsc_;
    std::array<QPointer<QLineEdit>, 3> txt_;
    QPointer<PictureBox> picBackColor_;
    clsFrame fraBackGround_;
};
