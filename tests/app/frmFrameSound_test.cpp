// The sound panel docked in the real window, offscreen: what a fill shows and mends, the rows of
// each event, the time bars pushing each other, the volumes and their link, the loop box, the
// merging tags and the preview of the chosen part.
#include "core/prompt.h"
#include "import/sound/VBMP3.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/timeline/clsObjSound.h"
#include "tests/app/PanelWindow.h"
#include "tests/support/ScriptedAudioSink.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

using namespace modelproject;

// A sound symbol of `samples` at `rate` Hz in format `format` (2 MP3, 3 WAVE, 15 MIDI).
Symbol SoundSymbol(std::int32_t format, std::int32_t rate, std::int32_t samples) {
    auto symbol = NewSymbol(SymbolType::Sound);
    auto& p = PropertyOf<clsPropertySound>(symbol);
    p.eFormat(format);
    p.sampleRate(rate);
    p.SamplesCount(samples);
    return symbol;
}

// A link to a sound of another movie.
Symbol SoundLink() {
    auto symbol = NewSymbol(SymbolType::LinkSymbol);
    PropertyOf<clsPropertyLinkSymbol>(symbol).eSymbolType(SymbolType::Sound);
    return symbol;
}

constexpr int LeftArrow = 3;
constexpr int PageRight = -24;

class SoundPanelTest : public PanelWindowTest {
protected:
    // One sound layer over `symbol` with one key frame; the key frame's object.
    clsObjSound& addSound(const Symbol& symbol) {
        auto layer = AddLayer(layers(), symbol, QStringLiteral("bgm"));
        auto key = AddKey(layer, 1, 1);
        return dynamic_cast<clsObjSound&>(*key->Object());
    }
    template <class T = QWidget>
    T* control(const char* name) {
        return in<T>(FramePanel::Sound, name);
    }
    QString text(const char* name) { return control<QLabel>(name)->text(); }
    // Shown by its own flag (its frame may hide it).
    bool shown(const char* name) { return !control(name)->isHidden(); }
    // A press and release on the bar's box at x: its left arrow at 3, the track near its right
    // end at width - 24 (right of a thumb near the start).
    void click(const char* box, int x) {
        auto* b = control(box);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(x < 0 ? b->width() + x : x, 8));
    }
};

// The fill keeps the times inside the sound's length, drops events the sound cannot take and
// shows out-of-range volumes at the bars' ends, storing only the mended times and events and
// recording nothing; link and format-15 sounds get two events and no bars.
TEST_F(SoundPanelTest, FillMendsTimesAndEventsAndRecordsNothing) {
    struct Case {
        const char* name;
        Symbol symbol;
        std::int32_t event, start, stop, fadeIn, volumeL, volumeR;
        // expected
        std::int32_t eventShown, startShown, stopShown, fadeInShown;
        const char* stopText;
        int entries;
        bool link;
    };
    const Case cases[] = {
        {"new key frame of 12.34 s", SoundSymbol(3, 22050, 272097), 0, 0, -1, 0, 100, 100, 0, 0,
         1234, 0, "12.34", 4, true},
        {"start past 30 s", SoundSymbol(3, 22050, 30 * 22050), 0, 5000, 2000, 0, 80, 60, 0, 3000,
         3000, 0, "30.00", 4, false},
        {"fade past the length", SoundSymbol(2, 44100, 441000), 2, 0, 500, 1500, 80, 80, 2, 0, 500,
         1000, "5.00", 4, true},
        {"10 minutes at 44.1 kHz", SoundSymbol(2, 44100, 600 * 44100), 0, 0, -1, 0, 100, 100, 0, 0,
         60000, 0, "10:0.00", 4, true},
        {"rate not measured", SoundSymbol(3, 0, 5000), 2, 50, -1, 20, 100, 100, 2, 0, 0, 0, "0.00",
         4, true},
        {"event beyond the list", SoundSymbol(3, 22050, 22050), 7, 0, 100, 0, 100, 100, 0, 0, 100,
         0, "1.00", 4, true},
        {"negative event", SoundSymbol(3, 22050, 22050), -1, 0, 100, 0, 100, 100, 0, 0, 100, 0,
         "1.00", 4, true},
        {"volumes past the bars", SoundSymbol(3, 22050, 22050), 0, 0, 100, 0, 150, -20, 0, 0, 100,
         0, "1.00", 4, false},
        {"link streaming start", SoundLink(), 2, 0, 0, 0, 100, 100, 0, 0, 0, 0, nullptr, 2, true},
        {"format 15 streaming stop", SoundSymbol(15, 0, 0), 3, 0, 0, 0, 100, 100, 1, 0, 0, 0,
         nullptr, 2, true},
        {"link event beyond the list", SoundLink(), 5, 0, 0, 0, 100, 100, 0, 0, 0, 0, nullptr, 2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layers().Clear();
        clsObjSound& sound = addSound(c.symbol);
        sound.eEvent(c.event);
        sound.StartTime(c.start);
        sound.StopTime(c.stop);
        sound.FadeInTime(c.fadeIn);
        sound.VolumeL(c.volumeL);
        sound.VolumeR(c.volumeR);
        select(1);
        const std::int32_t recorded = steps();
        window.ShowEditFrame();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(steps(), recorded);
        QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::Sound);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->parentWidget(),
                  window.findChild<QWidget*>(QStringLiteral("picEditFrame")));
        auto* list = control<QComboBox>("cboSoundEvent");
        EXPECT_EQ(list->count(), c.entries);
        EXPECT_EQ(list->currentIndex(), c.eventShown);
        EXPECT_EQ(sound.eEvent(), c.eventShown);
        const bool time = c.stopText != nullptr;
        EXPECT_EQ(shown("picLScSoundStart"), time);
        EXPECT_EQ(shown("cmdSoundPlay"), time);
        if (time) {
            EXPECT_EQ(sound.StartTime(), c.startShown);
            EXPECT_EQ(sound.StopTime(), c.stopShown);
            EXPECT_EQ(sound.FadeInTime(), c.fadeInShown);
            EXPECT_EQ(text("lblSoundStop"), QString::fromLatin1(c.stopText));
            EXPECT_EQ(text("lblSoundStart"), VBMP3::FormatTimeText(c.startShown, 100));
        }
        // Volumes: shown within the bars, stored as they were; equal ones are linked.
        EXPECT_EQ(control<QLineEdit>("txtSoundVolumeL")->text(),
                  QString::number(std::clamp(c.volumeL, 0, 100)));
        EXPECT_EQ(control<QLineEdit>("txtSoundVolumeR")->text(),
                  QString::number(std::clamp(c.volumeR, 0, 100)));
        EXPECT_EQ(sound.VolumeL(), c.volumeL);
        EXPECT_EQ(sound.VolumeR(), c.volumeR);
        EXPECT_EQ(control<QCheckBox>("chkVolumeLink")->isChecked(), c.link);
    }
}

// Each event shows its own rows; choosing one stores it and records a step of its own.
TEST_F(SoundPanelTest, EventsShowTheirRowsAndRecordAStepEach) {
    clsObjSound& sound = addSound(SoundSymbol(3, 22050, 22050));
    select(1);
    auto* list = control<QComboBox>("cboSoundEvent");
    struct Case {
        int event;
        bool loop, volumes, settings, start, stopAndFades;
    };
    const Case cases[] = {
        {1, false, false, false, true, false},
        {2, false, false, true, true, false},
        {3, false, false, false, true, false},
        {0, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::int32_t recorded = steps();
        list->setCurrentIndex(c.event);
        EXPECT_EQ(sound.eEvent(), c.event);
        EXPECT_EQ(steps(), recorded + 1);
        EXPECT_EQ(tag(), QString());
        EXPECT_EQ(shown("txtSoundLoop"), c.loop);
        EXPECT_EQ(shown("lblSound3"), c.loop);
        for (const char* name :
             {"hscSoundVolumeL", "txtSoundVolumeR", "chkVolumeLink", "lblSound9"})
            EXPECT_EQ(shown(name), c.volumes) << name;
        EXPECT_EQ(shown("picFraSoundStatus"), c.settings);
        EXPECT_EQ(shown("picLScSoundStart"), c.start);
        EXPECT_EQ(shown("cmdSoundPlay"), c.start);
        for (const char* name : {"picLScSoundStop", "lblFadeIn", "lblSound14"})
            EXPECT_EQ(shown(name), c.stopAndFades) << name;
    }
}

// Moving one end past the other pushes it along within the moved bar's step; the steps of one
// bar merge under the display counter's tag until another bar or a refill comes between; a fade
// bar dragged and released where it began stores nothing.
TEST_F(SoundPanelTest, TimeBarsPushEachOtherAndMergePerBar) {
    clsObjSound& sound = addSound(SoundSymbol(3, 22050, 272097));
    sound.StopTime(50);
    select(1);
    const std::int32_t before = steps();

    click("picLScSoundStart", PageRight);
    EXPECT_EQ(sound.StartTime(), 100);
    EXPECT_EQ(sound.StopTime(), 100) << "pushed";
    EXPECT_EQ(text("lblSoundStop"), QStringLiteral("1.00"));
    EXPECT_EQ(steps(), before + 1);
    const QString startTag = tag();
    EXPECT_TRUE(startTag.endsWith(QStringLiteral("Snd:lscSoundStart"))) << startTag.toStdString();
    click("picLScSoundStart", PageRight);
    EXPECT_EQ(sound.StopTime(), 200);
    EXPECT_EQ(steps(), before + 1) << "merged";

    click("picLScSoundStop", LeftArrow);
    EXPECT_EQ(sound.StopTime(), 199);
    EXPECT_EQ(sound.StartTime(), 199) << "pushed";
    EXPECT_EQ(text("lblSoundStart"), QStringLiteral("1.99"));
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(tag().chopped(int(qstrlen("Snd:lscSoundStop"))),
              startTag.chopped(int(qstrlen("Snd:lscSoundStart"))))
        << "the same display counter";

    // The fades are bounded by the length only.
    click("picLScFadeOut", PageRight);
    EXPECT_EQ(sound.FadeOutTime(), 100);
    EXPECT_TRUE(tag().endsWith(QStringLiteral("Snd:lscFadeOut")));
    EXPECT_EQ(steps(), before + 3);

    // A drag of the fade-in thumb (at the start, after the arrow) away and back.
    QWidget* box = control("picLScFadeIn");
    const QPoint thumb(box->height() + 3, 8);
    QTest::mousePress(box, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(box, thumb + QPoint(40, 0));
    EXPECT_NE(text("lblFadeIn"), QStringLiteral("0.00")) << "the text follows the drag";
    EXPECT_EQ(sound.FadeInTime(), 0);
    QTest::mouseMove(box, thumb);
    QTest::mouseRelease(box, Qt::LeftButton, {}, thumb);
    EXPECT_EQ(sound.FadeInTime(), 0);
    EXPECT_EQ(text("lblFadeIn"), QStringLiteral("0.00"));
    EXPECT_EQ(steps(), before + 3);

    // After a refill the same bar starts a new step under a new counter.
    window.ShowEditFrame();
    click("picLScFadeOut", PageRight);
    EXPECT_EQ(sound.FadeOutTime(), 200);
    EXPECT_EQ(steps(), before + 4);
}

// The link moves the other volume along within one step; all volume changes of one display
// merge; checking the link takes the left volume to the right.
TEST_F(SoundPanelTest, VolumesAndTheirLink) {
    clsObjSound& sound = addSound(SoundSymbol(3, 22050, 22050));
    sound.VolumeL(80);
    sound.VolumeR(60);
    select(1);
    auto* left = control<QScrollBar>("hscSoundVolumeL");
    auto* link = control<QCheckBox>("chkVolumeLink");
    ASSERT_FALSE(link->isChecked());
    const std::int32_t before = steps();
    left->setValue(40);
    EXPECT_EQ(sound.VolumeL(), 40);
    EXPECT_EQ(sound.VolumeR(), 60);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(tag().endsWith(QStringLiteral("Snd:hscSoundVolume")));
    link->setChecked(true);
    EXPECT_EQ(sound.VolumeR(), 40);
    EXPECT_EQ(control<QLineEdit>("txtSoundVolumeR")->text(), QStringLiteral("40"));
    control<QScrollBar>("hscSoundVolumeR")->setValue(25);
    EXPECT_EQ(sound.VolumeL(), 25);
    EXPECT_EQ(sound.VolumeR(), 25);
    EXPECT_EQ(steps(), before + 1) << "merged";
    // Unchecking changes nothing; then only the moved side follows.
    link->setChecked(false);
    left->setValue(30);
    EXPECT_EQ(sound.VolumeL(), 30);
    EXPECT_EQ(sound.VolumeR(), 25);
    EXPECT_EQ(steps(), before + 1);
}

// Typed values: the loop count stores and records an empty-tagged step when it changed, a value
// out of range is refused by the number box; a typed volume goes through its bar.
TEST_F(SoundPanelTest, LoopAndVolumeBoxes) {
    clsObjSound& sound = addSound(SoundSymbol(3, 22050, 22050));
    sound.VolumeL(50);
    sound.VolumeR(50);
    select(1);
    activate();
    struct Case {
        const char* box;
        const char* typed;
        std::int32_t loops, volumeL, volumeR;
        int recorded;
        bool refused;
    };
    const Case cases[] = {
        {"txtSoundLoop", "0", 1, 50, 50, 0, true},
        {"txtSoundLoop", "3", 3, 50, 50, 1, false},
        {"txtSoundLoop", "3", 3, 50, 50, 0, false},
        {"txtSoundVolumeL", "55", 3, 55, 55, 1, false},
        {"txtSoundVolumeR", "101", 3, 55, 55, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const std::int32_t recorded = steps();
        const std::size_t messages = prompt.messages.size();
        auto* box = control<QLineEdit>(c.box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        control<QComboBox>("cboSoundEvent")->setFocus();
        EXPECT_EQ(sound.Loops(), c.loops);
        EXPECT_EQ(sound.VolumeL(), c.volumeL);
        EXPECT_EQ(sound.VolumeR(), c.volumeR);
        EXPECT_EQ(steps() - recorded, c.recorded);
        EXPECT_EQ(prompt.messages.size() > messages, c.refused);
    }
    EXPECT_EQ(control<QLineEdit>("txtSoundLoop")->text(), QStringLiteral("3"));
}

// The preview hands the window the key frame's part at the symbol's rate and plays it at the
// panel's volumes while the window counts as an open dialog.
TEST_F(SoundPanelTest, PreviewPlaysThePartAtThePanelsVolumes) {
    constexpr std::int32_t rate = 22050;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("tone.wav"));
    const QByteArray wave = fixtures::PcmWave(rate, 2, 16, 4 * rate);
    ASSERT_TRUE(fixtures::WriteFile(path, wave));
    auto symbol = SoundSymbol(3, rate, 4 * rate);
    symbol->FilePathName(StoredPath::FromNative(path));
    clsObjSound& sound = addSound(symbol);
    sound.StartTime(200);
    sound.StopTime(350);
    sound.VolumeL(40);
    sound.VolumeR(80);
    select(1);
    fixtures::ScriptedAudio audio;

    bool modal = false;
    std::int64_t startSample = 0, stopSample = 0;
    std::int32_t shownRate = 0;
    std::vector<std::int16_t> heard;
    bool stopped = false;
    QTimer::singleShot(0, [&] {
        auto* play = dynamic_cast<frmSoundPlay*>(QApplication::activeModalWidget());
        ASSERT_NE(play, nullptr);
        modal = prompt::ModalOpen();
        shownRate = play->sampleRate();
        startSample = play->StartSample();
        stopSample = play->StopSample();
        play->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!(audio.sink() && play->Playing()) && waited.elapsed() < 5000)
            QTest::qWait(5);
        ASSERT_NE(audio.sink(), nullptr);
        audio.sink()->Take(stopSample - VBMP3::vbmp3_getPlaySamples());
        heard = audio.sink()->received;
        // The window stops at the stop time by itself.
        while (play->Playing() && waited.elapsed() < 10000)
            QTest::qWait(5);
        stopped = !play->Playing();
        play->reject();
    });
    QTest::mouseClick(control("cmdSoundPlay"), Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(prompt::ModalOpen());
    EXPECT_EQ(shownRate, rate);
    EXPECT_EQ(startSample, 2 * rate);
    EXPECT_EQ(stopSample, 350 * rate / 100);
    EXPECT_TRUE(stopped);
    const auto& got = heard;
    ASSERT_EQ(std::int64_t(got.size()), 2 * (stopSample - startSample));
    const auto* samples =
        reinterpret_cast<const std::int16_t*>(wave.constData() + wave.indexOf("data") + 8);
    for (std::size_t i = 0; i < got.size(); i += 997) {
        const std::int32_t source = samples[std::size_t(2 * startSample) + i];
        EXPECT_EQ(got[i], std::int16_t(source * (i % 2 == 0 ? 40 : 80) / 100)) << i;
    }
    // Nothing was stored or recorded; a file that cannot be opened shows nothing.
    EXPECT_EQ(sound.StartTime(), 200);
    symbol->FilePathName(StoredPath::FromNative(dir.file(QStringLiteral("gone.wav"))));
    const int made = audio.made();
    QTest::mouseClick(control("cmdSoundPlay"), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(audio.made(), made);
}

} // namespace
