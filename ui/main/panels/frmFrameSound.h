#pragma once

#include "ui/main/panels/DockedPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TimelineEditor;
class TimelineServices;
class clsLScrollBar;
class clsLayer;
class clsNumTextBox;
class clsObjSound;

// The sound panel: the event, loop count and volumes of a sound key frame and, for MP3 and WAVE
// sounds, the start, stop and fade times on four bars (hundredths of a second, 0 to the sound's
// length) with a preview of the chosen part. The bars' and the volumes' changes merge into one
// undo step per control and display (the display counter's tags).
class frmFrameSound : public DockedPanel {
public:
    frmFrameSound(TimelineEditor& editor, TimelineServices& services);
    ~frmFrameSound() override;

    // Docks the frame into `pane` and shows the object of `layer`'s selected key frame. Times
    // outside the sound's length and an event the sound cannot take are mended in the object
    // without an undo step; nothing else is stored.
    void InitFraSound(QWidget* pane, std::shared_ptr<clsLayer> layer,
                      std::shared_ptr<clsObjSound> object);
    // Applies a value typed into the loop or a volume box; true when the loop count changed (the
    // caller records the step).
    bool NumTextBox_Validate(clsNumTextBox& box);
    // The display counter: 0 after the load, then 1 to 511 and round again, one per fill.
    std::int32_t nInitCount() const { return nInitCount_; }
    clsLScrollBar& lscSoundStart() const;
    clsLScrollBar& lscSoundStop() const;

    // Handlers.
    void cboSoundEvent_Click();
    void chkVolumeLink_Click();
    void cmdSoundPlay_Click();
    // side 0 left, 1 right.
    void hscSoundVolume_Scroll(int side);
    void hscSoundVolume_Change(int side);
    // bar: Start, Stop, FadeIn, FadeOut.
    void lsc_Scroll(int bar);
    void lsc_Change(int bar);

    enum Bar { Start, Stop, FadeIn, FadeOut };

private:
    void addUndo(const char* key);
    std::int32_t time(int bar) const;
    void time(int bar, std::int32_t value);

    TimelineEditor& editor_;
    TimelineServices& services_;
    std::shared_ptr<clsLayer> layer_;
    std::shared_ptr<clsObjSound> inObjSound_;
    std::int32_t nInitCount_ = 0;
    std::int32_t nSoundFormat_ = 0;
    bool blTimeEnable_ = false;

    QPointer<QComboBox> cboSoundEvent_;
    QPointer<QLineEdit> txtSoundLoop_;
    QPointer<QPushButton> cmdSoundPlay_;
    QPointer<QCheckBox> chkVolumeLink_;
    std::array<QPointer<QScrollBar>, 2> hscSoundVolume_;
    std::array<QPointer<QLineEdit>, 2> txtSoundVolume_;
    // Go before the frame that holds their boxes.
    std::array<std::unique_ptr<clsLScrollBar>, 4> bars_;
    std::array<QPointer<QLabel>, 4> times_;
    // The controls of each bar's row: its caption, bar box, time text and unit.
    std::array<std::vector<QPointer<QWidget>>, 4> rows_;
    std::vector<QPointer<QWidget>> loopRow_;
    std::vector<QPointer<QWidget>> volumeRows_;
    QPointer<QWidget> picFraSoundStatus_;
    clsFrame fraSoundEvent_;
    clsFrame fraSoundStatus_;
};
