#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class PictureBox;
class clsLScrollBar;

// The sound preview window: plays the sound open in the player (MP3 and WAV through VBMP3, MIDI
// through STools) from the position bar's value, shows the position as a time (or the MIDI
// position) and, for a key frame, the timeline frame being heard. It starts playing on its first
// activation. The caller opens the sound before showing the window and closes it afterwards.
//
// Set sampleRate and StartFrame, then eFormat, then the start and stop values: the MIDI
// behaviour of StartSample and StopSample depends on eFormat.
//
// While a sound plays, a 20 ms timer polls the player and moves the bar; the buttons pause,
// resume and stop playback meanwhile, and closing stops it and waits for the poll to see it end.
class frmSoundPlay : public QDialog {
public:
    // `ProjectFrameRate` turns bar positions into timeline frames.
    explicit frmSoundPlay(float ProjectFrameRate, QWidget* parent = nullptr);
    ~frmSoundPlay() override;

    // 2 MP3, 3 WAV, 15 MIDI; any other value plays nothing.
    std::int32_t eFormat() const { return eFormat_; }
    void eFormat(std::int32_t value) { eFormat_ = value; }
    // Hz (MP3, WAV); 0 plays nothing.
    std::int32_t sampleRate() const { return sampleRate_; }
    void sampleRate(std::int32_t value) { sampleRate_ = value; }
    // Hundredths of a second (MP3, WAV): the bar's minimum and maximum, with their labels.
    std::int32_t StartTime() const { return StartTime_; }
    void StartTime(std::int32_t value);
    std::int32_t StopTime() const { return StopTime_; }
    void StopTime(std::int32_t value);
    // MIDI: ticks, the bar's minimum (with its label). MP3, WAV: kept only.
    std::int64_t StartSample() const { return StartSample_; }
    void StartSample(std::int64_t value);
    // Where playback stops: samples (MP3, WAV) or ticks (MIDI); below 0, at the end of the sound.
    // MIDI: also the bar's maximum, and the stop label shows the file's length.
    std::int64_t StopSample() const { return StopSample_; }
    void StopSample(std::int64_t value);
    // Timeline frame of the start position; 0 shows no frame.
    void StartFrame(std::int32_t value);

    QPushButton* cmdSoundPlay;
    QPushButton* cmdSoundStop;
    std::array<QLabel*, 2> lblName;
    std::array<QLabel*, 2> lblBack;
    PictureBox* picFrame;
    PictureBox* picTime;
    PictureBox* picLScTime;
    QLabel* lblStart;
    QLabel* lblStop;
    // The position bar: hundredths of a second (MP3, WAV) or ticks (MIDI).
    clsLScrollBar* m_lscTime;

    // A play loop is running.
    bool Playing() const { return playing_; }

    // Closing: with a loop running, playback is stopped and the window closes when the loop
    // has seen it end.
    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    void cmdSoundPlay_Click();
    void cmdSoundStop_Click();
    // Start, pause or resume; true when a play loop started.
    bool PlayWave();
    bool PlayMidi();
    void pollWave();
    void pollMidi();
    void endLoop();
    void m_lscTime_Change();
    void m_lscTime_Scroll();
    // The bar's value, raised to its minimum or lowered to its maximum.
    void setBarClamped(std::int64_t value);
    bool stopReached(std::int64_t position) const;
    std::int64_t barToSamples(std::int64_t value) const;

    float ProjectFrameRate_;
    std::int32_t eFormat_ = 0;
    std::int32_t sampleRate_ = 0;
    std::int32_t StartTime_ = 0;
    std::int32_t StopTime_ = 0;
    std::int64_t StartSample_ = 0;
    std::int64_t StopSample_ = 0;
    std::int32_t StartFrame_ = 0;

    bool playing_ = false;
    bool closeRequested_ = false;
    bool activated_ = false;
    QTimer loop_;
};
