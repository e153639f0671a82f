#pragma once

#include "core/prompt.h"
#include "core/vb/List.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class PictureBox;
class clsFrame;
class clsLayer;
class clsNumTextBox;

// The jump dialog: a frame number typed, stepped with six buttons or taken from the list of the
// edited timeline's frame labels (and its last frame). The caller sets FrameNum and the list,
// shows the dialog modally and reads blCancel and FrameNum afterwards.
class frmJump : public QDialog {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    // The range of the number box and of the step buttons.
    static constexpr std::int32_t MinFrame = 1;
    static constexpr std::int32_t MaxFrame = 16000;
    // The step timer: the first repeat after the press, then every repeat.
    static constexpr int FirstInterval = 500;
    static constexpr int RepeatInterval = 100;

    explicit frmJump(QWidget* parent = nullptr);
    ~frmJump() override;

    // Writing shows the number with its whole text selected, so that typing replaces it.
    std::int32_t FrameNum() const { return FrameNum_; }
    void FrameNum(std::int32_t value);
    // Left without OK (Cancel, Esc or the close box).
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // Fills the list: one entry "[" frame "] " name per key frame of every label layer, then
    // "{" last frame "} *** 最終フレーム ***"; frames right-aligned in five characters. Each
    // entry carries its frame as item data (Qt::UserRole).
    void SetLabelTbl(const LayerCollection& layers, std::int32_t lastFrame);

    // One step of the held button: the step in Timer1's Tag added to the number shown (empty or
    // unreadable text counts as 0), kept within 1 to 16000. While the timer runs it then repeats
    // every 100 ms.
    void Timer1_Timer();

    PictureBox* picFrame1;
    std::array<QPushButton*, 3> cmdMinus;
    std::array<QPushButton*, 3> cmdPlus;
    QLineEdit* txtFrameNum;
    QLabel* Label1;
    QComboBox* cboLabel;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QTimer Timer1;
    // The step of the button held down, as text.
    QString Timer1Tag;
    clsNumTextBox* m_ntxtFrameNum;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepDown(std::int32_t step);
    void cmdOK_Click();
    void cboLabel_Click(int index);

    clsFrame* fraFrame1_;
    std::int32_t FrameNum_ = 0;
    bool blCancel_ = false;
};

namespace Jump {

// The last frame the list offers: 1 without an edited layer, else the end frame or the end of the
// edited layer's last key frame, whichever is later.
std::int32_t LastFrame(const clsLayer* editLayer, std::int32_t nEndFrame);

// Makes `frame` the first frame shown: the bar's maximum first grows to frame + its large change
// when it lies below that.
void ScrollTo(QScrollBar& hscTimeLine, std::int32_t frame);

// The command: shows the dialog for the edited timeline, starting at the first frame shown, and
// scrolls there on OK. `blShowModal` is set while the dialog is open.
void Run(QWidget* owner, QScrollBar& hscTimeLine, const frmJump::LayerCollection& layers,
         const clsLayer* editLayer, std::int32_t nEndFrame, prompt::ModalFlag& blShowModal);

} // namespace Jump
