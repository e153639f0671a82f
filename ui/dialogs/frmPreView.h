#pragma once

#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "ui/dialogs/PlayerHost.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QScrollBar;
class PictureBox;
class clsCmdPictureBox;

// The preview window: plays a movie in the player of the movie windows, with a play/stop button,
// the 1-based frame number and a 0-based frame slider. Callers set CanvasWidth and CanvasHeight
// (pixels) and then call LoadSwf. Every 20 ms after the first movie it puts the slider on the
// playing frame. The movie's FSCommand "VelmoraTrace" goes to the trace log.
//
// A player without a current frame (FrameNum −1 while a movie is loaded) keeps the frame label
// and slider as loaded and disables the slider until it tells one (a player that loads the movie
// in the background tells it once the movie runs).
class frmPreView : public QDialog, public mdlSWFAuthoring::PreviewWindow {
public:
    explicit frmPreView(QWidget* parent = nullptr);
    ~frmPreView() override;

    void CanvasWidth(std::int32_t pixels) override;
    void CanvasHeight(std::int32_t pixels) override;
    void LoadSwf(const QString& path) override;
    bool Visible() const override { return isVisible(); }
    void Show() override;

    PictureBox* picCmdPlay;
    clsCmdPictureBox* m_CmdPlay;
    QLabel* lblFrameNum;
    QScrollBar* hscFrame;
    HostedPlayer ShockwaveFlash1;
    QTimer Timer1;
    // The timer's tick: the slider on the playing frame, the button's caption.
    void Timer1_Timer();

    // The client size in twips.
    std::int32_t ClientWidth() const { return clientWidth_; }
    std::int32_t ClientHeight() const { return clientHeight_; }

    // Twips: the control row's height, the slider's left and its least width.
    static constexpr std::int32_t ControlRowHeight = 375;
    static constexpr std::int32_t SliderLeft = 1380;
    static constexpr std::int32_t LeastSliderWidth = 435;

private:
    void UpdatePlayButton();
    void m_CmdPlay_Click();
    void hscFrame_Change();
    void FSCommand(const QString& command, const QString& args);
    bool playerHasFrame() const;
    // A window without a stored placement stands centred on its opener until it is first shown,
    // whatever size the movie gives it.
    void keepCentred();
    bool centred_ = false;

    std::int32_t clientWidth_ = 9210;
    std::int32_t clientHeight_ = 5940;
};
