/*
 * Tests the sound playback window by driving the wave and MIDI players through a scripted audio
 * sink, so each test decides how many frames the output takes. A test writes or opens a sound and
 * sets the window's rate, format, start and stop times in hundredths of a second, and stop sample.
 * It then shows the window, pulls frames from the sink, and waits for the window to move its
 * scroll bar and redraw its time picture. Drawn text is checked against an image that a fresh
 * PictureBox of the same size, background and font makes from the expected text.
 */
#include "import/sound/STools.h"
#include "import/sound/VBMP3.h"
#include "platform/sound/MidiSource.h"
#include "tests/support/MidiFiles.h"
#include "tests/support/ScriptedAudioSink.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace VBMP3;

constexpr std::int32_t kRate = 44100;
// 3 × 44100 = 132300 frames.
constexpr std::int32_t kFrames = 3 * kRate; // three seconds

// Caption of the play button while stopped or paused; kPause is its caption while playing.
const QString kPlay = QStringLiteral("＞");
const QString kPause = QStringLiteral("∥");

// Runs the event loop until `done` holds; false after two seconds without.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before each wait, so one that already holds returns at once without
    // processing events. qWait runs events, so the window's timers fire between checks.
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// What a picture box of the window shows after drawing `text` in its way.
QImage showing(const PictureBox& like, const QString& text) {
    // A fresh box with the window box's size, background and font is cleared, then given the text
    // at the origin in its own fore colour. Equality with the window's image then means the window
    // drew exactly this text.
    PictureBox box;
    box.resize(like.size());
    box.ScaleMode(PictureBox::ScaleModes::Pixels);
    box.BackColor(like.BackColor());
    box.setFont(like.font());
    box.Cls();
    box.TextOut(0, 0, text, box.ForeColor());
    return box.Image();
}

// True when any pixel differs from the top-left one, so an image comparison cannot pass on two
// blank pictures.
bool hasInk(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

class SoundWindow : public ::testing::Test, WithApplication {
protected:
    // A 16-bit mono PCM WAVE of kFrames frames at kRate, written to the temporary folder.
    void SetUp() override {
        path = dir.file(QStringLiteral("tone.wav"));
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::PcmWave(kRate, 1, 16, kFrames)));
    }
    // The window is destroyed first, before the wave player it drives is closed and the MIDI
    // player stopped.
    void TearDown() override {
        window.reset();
        vbmp3_close();
        STools::MTStop();
    }

    // Opens `file` as the symbol list does and makes the window for a part of it.
    void openWave(std::int32_t startTime, std::int32_t stopTime, std::int64_t stopSample,
                  std::int32_t startFrame = 0, std::int32_t rate = kRate,
                  const QString& file = QString()) {
        InputInfo info;
        ASSERT_TRUE(vbmp3_open(file.isEmpty() ? path : file, info));
        vbmp3_setSoftVolume(100, 100);
        window = std::make_unique<frmSoundPlay>(12.0f);
        window->sampleRate(rate);
        window->StartFrame(startFrame);
        window->eFormat(3);
        window->StartTime(startTime);
        window->StartSample(std::int64_t(startTime) * rate / 100);
        window->StopTime(stopTime);
        window->StopSample(stopSample);
    }
    void showAndActivate() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Lets the output take `frames` and waits for the window to show the new position.
    void hear(std::int64_t frames) {
        ASSERT_EQ(audio.sink()->Take(frames), frames);
        const std::int64_t at = vbmp3_getPlaySamples();
        ASSERT_TRUE(waitUntil([&] {
            return window->m_lscTime->Value() ==
                   std::clamp<std::int64_t>(at * 100 / window->sampleRate(),
                                            window->m_lscTime->Min(), window->m_lscTime->Max());
        }));
    }
    // Playing() stays true while paused, so this waits for the playback loop to end rather than
    // for the sound to pause.
    bool loopEnded() {
        return waitUntil([&] { return !window->Playing(); });
    }
    // Events go to the bar's picture at y = 8, inside its 16-pixel height. The left button is held
    // on press and move, and no button is held on release.
    void mouse(QEvent::Type type, int x) {
        const QPoint pos(x, 8);
        QMouseEvent event(
            type, QPointF(pos), QPointF(window->picLScTime->mapToGlobal(pos)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->picLScTime, &event);
    }

    fixtures::ScriptedAudio audio;
    TempDir dir;
    QString path;
    std::unique_ptr<frmSoundPlay> window;
};

} // namespace

// The bar counts hundredths, so a LargeChange of 100 is one second.
TEST_F(SoundWindow, IsLaidOutInPixelsOfItsTwips) {
    openWave(0, 300, kFrames);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("サウンド再生"));
    EXPECT_EQ(window->size(), QSize(455, 97));
    EXPECT_EQ(window->cmdSoundPlay->geometry(), QRect(8, 8, 57, 25));
    EXPECT_EQ(window->cmdSoundStop->text(), QStringLiteral("□"));
    EXPECT_EQ(window->picLScTime->geometry(), QRect(8, 40, 441, 16));
    EXPECT_EQ(window->picTime->geometry(), QRect(371, 11, 77, 16));
    EXPECT_EQ(window->lblName[0]->text(), QStringLiteral("時間："));
    EXPECT_EQ(window->lblName[1]->text(), QStringLiteral("再生フレーム："));
    EXPECT_EQ(window->m_lscTime->LargeChange(), 100);
}

// Labels give minutes:seconds.hundredths, right-aligned, with the seconds not zero-padded. For
// example, 6512 gives "1:5.12" and 6000000 gives "1000:0.00". The bar's range is start to stop,
// and it begins at the start.
TEST_F(SoundWindow, StartAndStopLabelsShowTheirTimes) {
    struct Case {
        std::int32_t start, stop;
        const char16_t* startText;
        const char16_t* stopText;
    } cases[] = {
        {6512, 6600, u"開始：   1:5.12 s", u"終了：   1:6.00 s"},
        {0, 503, u"開始：     0.00 s", u"終了：     5.03 s"},
        {0, 6000000, u"開始：     0.00 s", u"終了：1000:0.00 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        openWave(c.start, c.stop, kFrames);
        EXPECT_EQ(window->lblStart->text(), QString::fromUtf16(c.startText));
        EXPECT_EQ(window->lblStop->text(), QString::fromUtf16(c.stopText));
        EXPECT_EQ(window->m_lscTime->Min(), c.start);
        EXPECT_EQ(window->m_lscTime->Max(), c.stop);
        EXPECT_EQ(window->m_lscTime->Value(), c.start);
    }
}

TEST_F(SoundWindow, PlaysFromTheBarAndShowsThePosition) {
    openWave(150, 300, kFrames);
    showAndActivate();
    // The bar at 1.5 s starts playback at sample 66150.
    EXPECT_EQ(vbmp3_getState(), 1);
    EXPECT_EQ(vbmp3_getPlaySamples(), 66150);
    EXPECT_TRUE(window->Playing());
    EXPECT_EQ(window->cmdSoundPlay->text(), kPause);
    ASSERT_NE(audio.sink(), nullptr);

    // From 66150 samples, taking 88200 − 66150 = 22050 frames reaches 2 s, so the bar shows 200.
    hear(2 * kRate - 66150);
    EXPECT_EQ(window->m_lscTime->Value(), 200);
    const QImage two = showing(*window->picTime, QStringLiteral("     2.00"));
    EXPECT_TRUE(hasInk(two));
    EXPECT_EQ(window->picTime->Image(), two);

    // The end of the data ends the loop.
    EXPECT_EQ(audio.sink()->Take(kFrames), kRate);
    ASSERT_TRUE(loopEnded());
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_EQ(window->m_lscTime->Value(), 300);
    EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SoundWindow, ShowsTheTimelineFrameOfTheBar) {
    openWave(0, 300, kFrames, 10);
    EXPECT_TRUE(window->picFrame->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lblName[1]->isVisibleTo(window.get()));
    showAndActivate();
    // Playback is stopped first so the loop no longer moves the bar while the test sets values.
    window->cmdSoundStop->click();
    ASSERT_TRUE(loopEnded());
    // 10 + round(12 * hundredths) \ 100.
    struct Case {
        std::int32_t bar;
        const char* frame;
    } cases[] = {{250, "   40"}, {258, "   40"}, {259, "   41"}, {0, "   10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        window->m_lscTime->Value(c.bar);
        EXPECT_EQ(window->picFrame->Image(), showing(*window->picFrame, QString(c.frame)));
    }

    // A start frame of 0 hides the frame picture and its label.
    openWave(0, 300, kFrames);
    EXPECT_FALSE(window->picFrame->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lblName[1]->isVisibleTo(window.get()));
}

TEST_F(SoundWindow, PlayButtonPausesAndResumesAndDraggingWhilePausedMovesThePosition) {
    openWave(0, 300, kFrames);
    showAndActivate();
    hear(kRate / 2);
    // Pausing leaves the player in state 2 with Playing() still true.
    window->cmdSoundPlay->click();
    EXPECT_EQ(vbmp3_getState(), 2);
    EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);
    EXPECT_TRUE(window->Playing());

    // Drag the thumb to the right while paused: the position follows at the release.
    clsLScrollBar& bar = *window->m_lscTime;
    // The press lands on the middle of the thumb.
    const int grab = bar.ThumbPos() + bar.ThumbLength() / 2;
    mouse(QEvent::MouseButtonPress, grab);
    mouse(QEvent::MouseMove, grab + 150);
    EXPECT_EQ(vbmp3_getPlaySamples(), kRate / 2); // not before the release
    mouse(QEvent::MouseButtonRelease, grab + 150);
    ASSERT_GT(bar.Value(), 100);
    // The release seeks to the bar value × rate / 100.
    EXPECT_EQ(vbmp3_getPlaySamples(), std::int64_t(bar.Value()) * kRate / 100);
    const std::int32_t dragged = bar.Value();
    QTest::qWait(60); // polls while paused leave the bar where it was dragged
    EXPECT_EQ(bar.Value(), dragged);

    window->cmdSoundPlay->click();
    EXPECT_EQ(vbmp3_getState(), 1);
    EXPECT_EQ(window->cmdSoundPlay->text(), kPause);
    ASSERT_EQ(audio.sink()->Take(441), 441);
    // Resuming continues from the dragged sample; 441 frames later the position is exactly that
    // much further on.
    EXPECT_EQ(vbmp3_getPlaySamples(), std::int64_t(dragged) * kRate / 100 + 441);
}

TEST_F(SoundWindow, StopEndsPlaybackAndAStopWhileStoppedRewinds) {
    openWave(100, 300, kFrames);
    showAndActivate();
    hear(kRate);
    EXPECT_EQ(window->m_lscTime->Value(), 200);
    window->cmdSoundStop->click();
    EXPECT_EQ(vbmp3_getState(), 0);
    ASSERT_TRUE(loopEnded());
    EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);
    EXPECT_EQ(window->m_lscTime->Value(), 200); // where it stopped
    // A second stop while already stopped returns the bar to the start time of 100. Play then
    // begins at 100 × 44100 / 100 = 44100.
    window->cmdSoundStop->click();
    EXPECT_EQ(window->m_lscTime->Value(), 100);
    // Playing again starts at the bar.
    window->cmdSoundPlay->click();
    EXPECT_EQ(vbmp3_getPlaySamples(), kRate);
    EXPECT_TRUE(window->Playing());
}

TEST_F(SoundWindow, ClosingDuringPlaybackWaitsForTheLoopToEnd) {
    openWave(0, 300, kFrames);
    showAndActivate();
    hear(1000);
    // Close stops the player at once, but the window stays visible until the playback loop ends.
    // It then closes as rejected.
    window->close();
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_FALSE(window->Playing());
    EXPECT_EQ(window->result(), QDialog::Rejected);

    // Stopped, it closes at once.
    openWave(0, 300, kFrames);
    showAndActivate();
    window->cmdSoundStop->click();
    ASSERT_TRUE(loopEnded());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SoundWindow, StopSampleEndsPlaybackUnlessBelowZero) {
    struct Case {
        const char* name;
        std::int32_t startTime, stopTime;
        std::int64_t stopSample;
        std::int64_t endsAt; // where the position rests once the loop has ended
    } cases[] = {
        {"stop inside the sound", 0, 300, kRate, kRate + 4410},
        // A key frame whose stop lies before its start: to the end of the sound.
        {"stop before start", 100, 50, -1, kFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWave(c.startTime, c.stopTime, c.stopSample);
        showAndActivate();
        // The frames from the opening position up to kRate + 4410 = 48510.
        const std::int64_t toPlay = kRate + 4410 - vbmp3_getPlaySamples();
        ASSERT_EQ(audio.sink()->Take(toPlay), toPlay);
        QTest::qWait(60); // a few polls
        if (c.stopSample >= 0) {
            EXPECT_EQ(vbmp3_getState(), 0);
        } else {
            EXPECT_EQ(vbmp3_getState(), 1);
            EXPECT_TRUE(window->Playing());
            audio.sink()->Take(kFrames);
        }
        ASSERT_TRUE(loopEnded());
        EXPECT_EQ(vbmp3_getPlaySamples(), c.endsAt);
        EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);
        window.reset();
        vbmp3_close();
    }
}

TEST_F(SoundWindow, NoRateOrAnUnknownFormatPlaysNothing) {
    // A rate of 0 makes no audio output and leaves the player stopped, yet the bar still draws its
    // time.
    openWave(0, 300, kFrames, 0, 0);
    showAndActivate();
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_EQ(audio.made(), 0);
    EXPECT_FALSE(window->Playing());
    EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);
    window->m_lscTime->Value(120); // the bar still shows its time
    EXPECT_EQ(window->picTime->Image(), showing(*window->picTime, QStringLiteral("     1.20")));

    openWave(0, 300, kFrames);
    // Format 7 also starts nothing.
    window->eFormat(7);
    showAndActivate();
    EXPECT_EQ(vbmp3_getState(), 0);
    EXPECT_FALSE(window->Playing());
}

// Sample positions of a sound of almost ten minutes pass 2^31 / 100, and bar values times the
// rate pass 2^31.
TEST_F(SoundWindow, PositionsOfALongSoundDoNotOverflow) {
    // An 8-bit mono WAVE file whose data, a sparse run of zeros, lasts 25,000,000 samples.
    constexpr std::int64_t frames = 25000000;
    // The header is built for zero frames, then the RIFF size at offset 4 and the data size at
    // offset 40 are patched. Resizing the file past the 44-byte header fills the data with zeros.
    QByteArray header = fixtures::PcmWave(kRate, 1, 8, 0);
    const auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(v >> (8 * i));
    };
    put32(4, std::uint32_t(36 + frames));
    put32(40, std::uint32_t(frames));
    const QString longPath = dir.file(QStringLiteral("long.wav"));
    ASSERT_TRUE(fixtures::WriteFile(longPath, header.left(44)));
    ASSERT_TRUE(QFile(longPath).resize(44 + frames));

    const std::int32_t stopTime = VBMP3::CeilDiv(std::int32_t(frames), kRate, 100);
    openWave(50000, stopTime, frames, 0, kRate, longPath);
    showAndActivate();
    // 50000 hundredths is 500 s; 500 × 44100 = 22,050,000 samples.
    EXPECT_EQ(vbmp3_getPlaySamples(), 22050000); // 500 s
    hear(kRate);
    // One more second gives 50100 hundredths, drawn as 8:21.00.
    EXPECT_EQ(window->m_lscTime->Value(), 50100);
    EXPECT_EQ(window->picTime->Image(), showing(*window->picTime, QStringLiteral("  8:21.00")));
    window->cmdSoundPlay->click(); // pause, then drag to the last hundredth
    window->m_lscTime->Value(stopTime - 1);
    // A value near 56690 hundredths times 44100 is about 2.5 × 10⁹, past 2^31, so the seek must
    // use 64-bit arithmetic.
    EXPECT_EQ(vbmp3_getPlaySamples(), std::int64_t(stopTime - 1) * kRate / 100);
}

TEST_F(SoundWindow, PlaysMidiInTicksAndItsPlayButtonStops) {
    const QString song = dir.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(fixtures::WriteFile(song, fixtures::TempoChangeSong()));
    ASSERT_TRUE(STools::MTReadFile(song));
    STools::MTSetVolume(100);
    STools::MTSetLoop(0);
    window = std::make_unique<frmSoundPlay>(12.0f);
    // Format 15 plays through the MIDI player. The bar counts ticks up to the stop of 2000, while
    // the stop label shows the song's length of 2400.
    window->eFormat(15);
    window->StartSample(0);
    window->StopSample(2000);
    EXPECT_EQ(window->lblStart->text(), QStringLiteral("開始：0"));
    EXPECT_EQ(window->lblStop->text(), QStringLiteral("終了：2400")); // the length, not the stop
    EXPECT_EQ(window->m_lscTime->Max(), 2000);

    showAndActivate();
    EXPECT_EQ(STools::MTIsPlay(), 1);
    EXPECT_EQ(window->cmdSoundPlay->text(), kPause);
    ASSERT_EQ(audio.sink()->Take(sound::kMidiSampleRate), sound::kMidiSampleRate);
    // One second at the MIDI sample rate moves the bar to 960 ticks.
    ASSERT_TRUE(waitUntil([&] { return window->m_lscTime->Value() == 960; }));
    EXPECT_EQ(window->picTime->Image(), showing(*window->picTime, QStringLiteral("      960")));

    // For MIDI the play button stops playback instead of pausing it.
    window->cmdSoundPlay->click(); // stops MIDI
    EXPECT_EQ(STools::MTIsPlay(), 0);
    ASSERT_TRUE(loopEnded());
    EXPECT_EQ(window->cmdSoundPlay->text(), kPlay);

    // Playing again continues from the bar; the stop position ends it.
    window->cmdSoundPlay->click();
    EXPECT_EQ(STools::MTGetPlayCount(), 960);
    // 2.2 s more: 1920 ticks at 1 s, then 480 a second.
    const std::int64_t more = sound::kMidiSampleRate * 22 / 10;
    ASSERT_EQ(audio.sink()->Take(more), more);
    ASSERT_TRUE(loopEnded());
    // The player is stopped once it is past the stop position. Its count rests at 2016, while the
    // bar shows its maximum of 2000.
    EXPECT_EQ(STools::MTGetPlayCount(), 2016);
    EXPECT_EQ(STools::MTIsPlay(), 0);
    EXPECT_EQ(window->m_lscTime->Value(), 2000);

    window->cmdSoundStop->click(); // back to the start
    EXPECT_EQ(window->m_lscTime->Value(), 0);
}
