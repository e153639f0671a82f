#pragma once

#include "ui/dialogs/PreviewCapture.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class clsLScrollBar;
class clsMovie;
class clsPropertyMovie;

// The FLV movie dialog: the start frame (chosen by key frame and by frame on captured pictures
// of the movie), the sound and smoothing switches and the ID; with the movie's information and
// script data. A movie symbol whose file did not load shows no pictures and keeps its start
// frame.
class frmPropertyMovie : public SymbolPropertyDialog {
public:
    explicit frmPropertyMovie(SymbolDialogTarget& target, QWidget* parent = nullptr);
    ~frmPropertyMovie() override;

    // The information text of a movie, lines joined by CR LF.
    static QString InfoText(const clsMovie& movie);
    // Milliseconds as "5.040" or, from a minute on, "1m 5.040".
    static QString EndTimeText(std::int32_t ms);

    // The key-frame table and the index of the interval shown.
    const std::vector<std::int32_t>& KeyFrameTable() const { return keyFrames_; }
    std::int32_t CurrentInterval() const { return interval_; }

    QLabel* lblFileName;
    PictureBox* picPrevious;
    PictureBox* picMovie;
    PictureBox* picNext;
    PictureBox* picTemp;
    QLabel* lblKeyFrame;
    PictureBox* picSeek;
    clsLScrollBar* m_lscSeek;
    PictureBox* picKeyFrame;
    clsLScrollBar* m_lscKeyFrame;
    QLineEdit* txtStartFrame;
    clsNumTextBox* m_ntxtStartFrame;
    QCheckBox* chkPlaySound;
    QCheckBox* chkSmoothing;
    QLabel* lblInfo;
    QLabel* lblScriptData;

    // The frame control and the thumbnail control with their captures.
    PreviewCapture ShockwaveFlash1;
    PreviewCapture ShockwaveFlash2;

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    // Shows the movie at 1-based frame s (clamped to the movie) with its information.
    void ShowMovie(std::int32_t s);
    // Shows 0-based frame n: thumbnails, the interval's movie, the seek bar and the start frame.
    void ShowFrame(std::int32_t n);
    void DrawThumbnail(PictureBox& box, std::int32_t k);
    // Writes a movie and shows its frame in the box; a movie that could not be written shows
    // nothing.
    void Show(PreviewCapture& control, PictureBox& box, const std::function<void()>& write,
              std::int32_t frame);
    void DrawFrame(std::int32_t d);
    void ClearBox(PictureBox& box);
    std::int32_t IntervalOf(std::int32_t n) const;
    // Whether the bound movie can be shown: loaded with frames.
    bool HasMovie() const;
    void NoMovie();

    void m_lscSeek_Change();
    void m_lscKeyFrame_Scroll();
    void m_lscKeyFrame_Change();
    void m_lscKeyFrame_Cancel();
    void txtStartFrame_Validate();

    SymbolDialogTarget& target_;
    std::shared_ptr<clsPropertyMovie> property_;
    std::shared_ptr<clsMovie> movie_;
    std::vector<std::int32_t> keyFrames_;
    std::int32_t interval_ = 0;
    std::vector<clsFrame*> frames_;
};
