/*
 * Builds the sound preview dialog's fixed layout and drives playback through VBMP3 for MP3 and WAV
 * or STools for MIDI, chosen by eFormat_. The play and stop clicks call into the player. A
 * successful start sets playing_ and runs a 20 ms timer. Each timer poll reads the player's
 * position, moves the bar, and calls endLoop once the player has stopped. The bar's Change and
 * Scroll signals redraw the time and frame readouts, and while a wave sound is paused they also
 * seek it. Closing during playback only stops the player and sets closeRequested_, so endLoop
 * finishes the close.
 */
#include "ui/dialogs/frmSoundPlay.h"

#include "core/vb/rounding.h"
#include "core/vb/wrap.h"
#include "import/sound/STools.h"
#include "import/sound/VBMP3.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// Values of eFormat_ that the dialog plays; with any other value the play and stop buttons do
// nothing.
constexpr std::int32_t kMp3 = 2;
constexpr std::int32_t kWave = 3;
constexpr std::int32_t kMidi = 15;
constexpr int kPollMs = 20;
constexpr std::uint32_t kGrey = 0xE0E0E0;

// Play button captions: kPlay when pressing starts or resumes, kPause while sound is heard and
// pressing pauses it (or stops it, for MIDI).
const QString kPlay = QStringLiteral("＞");
const QString kPause = QStringLiteral("∥");

// The last `width` characters of `spaces` spaces followed by `text`.
QString rightAligned(const QString& text, int spaces, int width) {
    // Text longer than `width` loses its left part; for example ("123", 8, 5) gives two spaces
    // then "123".
    return (QString(spaces, u' ') + text).right(width);
}

// The time is formatted by VBMP3::FormatTimeText at 100 units per second, then right-aligned in
// nine columns.
QString timeLabel(const QString& caption, std::int32_t hundredths) {
    return caption + rightAligned(VBMP3::FormatTimeText(hundredths, 100), 5, 9) +
           QStringLiteral(" s");
}

// Places a control by its twips.
void place(QWidget* w, int left, int top, int width = 0, int height = 0) {
    // The size is set only when a positive width is given, so labels placed without one keep their
    // size until adjustSize.
    w->move(PictureBox::TwipsToPixels(float(left)), PictureBox::TwipsToPixels(float(top)));
    if (width > 0)
        w->resize(PictureBox::TwipsToPixels(float(width)),
                  PictureBox::TwipsToPixels(float(height)));
}

QFont gothic(bool bold) {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    if (bold) {
        font.setPointSizeF(9.75);
        font.setBold(true);
    }
    return font;
}

PictureBox* textBox(QWidget* parent) {
    auto* box = new PictureBox(parent);
    box->ScaleMode(PictureBox::ScaleModes::Pixels);
    box->BackColor(kGrey);
    box->setFont(gothic(true));
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel* greyBox(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    label->setPalette(palette);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(gothic(true));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

// Each redraw clears the box first, so the new readout replaces the old text instead of
// overprinting it.
void drawText(PictureBox* box, const QString& text) {
    box->Cls();
    box->TextOut(0, 0, text, box->ForeColor());
    box->Refresh();
}

} // namespace

frmSoundPlay::frmSoundPlay(float ProjectFrameRate, QWidget* parent)
    : QDialog(parent), ProjectFrameRate_(ProjectFrameRate) {
    setWindowTitle(QStringLiteral("サウンド再生"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(PictureBox::TwipsToPixels(6825), PictureBox::TwipsToPixels(1455));
    setFont(gothic(false));

    cmdSoundPlay = new QPushButton(kPlay, this);
    place(cmdSoundPlay, 120, 120, 855, 375);
    cmdSoundStop = new QPushButton(QStringLiteral("□"), this);
    place(cmdSoundStop, 1200, 120, 855, 375);

    // The grey boxes lie behind the captions and the pictures.
    lblBack[1] = greyBox(this);
    place(lblBack[1], 2340, 120, 2325, 300);
    lblBack[0] = greyBox(this);
    place(lblBack[0], 4830, 120, 1905, 300);
    lblName[1] = caption(QStringLiteral("再生フレーム："), this);
    place(lblName[1], 2250, 165, 1740, 300);
    lblName[0] = caption(QStringLiteral("時間："), this);
    place(lblName[0], 4620, 165, 960, 300);
    picFrame = textBox(this);
    place(picFrame, 3975, 165, 675, 240);
    picTime = textBox(this);
    place(picTime, 5565, 165, 1155, 240);
    // The frame row stays hidden until StartFrame gets a non-zero frame.
    for (QWidget* w : {static_cast<QWidget*>(lblName[1]), static_cast<QWidget*>(lblBack[1]),
                       static_cast<QWidget*>(picFrame)})
        w->hide();

    // picLScTime only hosts the bar, which is attached to it on the first activation in event.
    picLScTime = new PictureBox(this);
    place(picLScTime, 120, 600, 6615, 240);
    lblStart = new QLabel(this);
    place(lblStart, 120, 960);
    lblStop = new QLabel(this);
    place(lblStop, 120, 1200);

    m_lscTime = new clsLScrollBar(this);
    // For MP3 and WAV, a large step moves the bar by one second of hundredths.
    m_lscTime->LargeChange(100);
    connect(m_lscTime, &clsLScrollBar::Change, this, &frmSoundPlay::m_lscTime_Change);
    connect(m_lscTime, &clsLScrollBar::Scroll, this, &frmSoundPlay::m_lscTime_Scroll);

    connect(cmdSoundPlay, &QPushButton::clicked, this, &frmSoundPlay::cmdSoundPlay_Click);
    connect(cmdSoundStop, &QPushButton::clicked, this, &frmSoundPlay::cmdSoundStop_Click);
    loop_.setInterval(kPollMs);
    // The timer runs only between a start in cmdSoundPlay_Click and endLoop, and each tick picks
    // the poll that matches eFormat_.
    connect(&loop_, &QTimer::timeout, this, [this] {
        if (eFormat_ == kMidi)
            pollMidi();
        else
            pollWave();
    });
}

frmSoundPlay::~frmSoundPlay() = default;

// This value also becomes the bar's minimum, which the frame readout in m_lscTime_Scroll counts
// from.
void frmSoundPlay::StartTime(std::int32_t value) {
    StartTime_ = value;
    lblStart->setText(timeLabel(QStringLiteral("開始："), value));
    lblStart->adjustSize();
    m_lscTime->Min(value);
}

void frmSoundPlay::StopTime(std::int32_t value) {
    StopTime_ = value;
    lblStop->setText(timeLabel(QStringLiteral("終了："), value));
    lblStop->adjustSize();
    m_lscTime->Max(value);
}

void frmSoundPlay::StartSample(std::int64_t value) {
    StartSample_ = value;
    if (eFormat_ != kMidi)
        return;
    lblStart->setText(QStringLiteral("開始：") + QString::number(value));
    lblStart->adjustSize();
    // The 64-bit tick count is narrowed through vb::ClampLong before it becomes the bar's minimum.
    m_lscTime->Min(vb::ClampLong(value));
}

void frmSoundPlay::StopSample(std::int64_t value) {
    StopSample_ = value;
    if (eFormat_ != kMidi)
        return;
    lblStop->setText(QStringLiteral("終了：") + QString::number(STools::MTGetLength()));
    lblStop->adjustSize();
    m_lscTime->Max(vb::ClampLong(value));
}

void frmSoundPlay::StartFrame(std::int32_t value) {
    StartFrame_ = value;
    // A zero leaves the row as it is; nothing here hides it once it is shown.
    if (value != 0) {
        lblName[1]->show();
        lblBack[1]->show();
        picFrame->show();
    }
}

// The base handler runs first. Only the first WindowActivate attaches the bar and starts playback,
// so later activations never restart it.
bool frmSoundPlay::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        m_lscTime->PictureBox(picLScTime);
        cmdSoundPlay_Click();
    }
    return handled;
}

void frmSoundPlay::cmdSoundPlay_Click() {
    // With a loop running the click only pauses, resumes or stops; the loop reports its end.
    const bool inner = playing_;
    bool started = false;
    if (eFormat_ == kMp3 || eFormat_ == kWave)
        started = PlayWave();
    else if (eFormat_ == kMidi)
        started = PlayMidi();
    // Play* return true only when starting from a stopped player, and the timer starts only when
    // no loop was already running, so at most one loop polls.
    if (started && !inner) {
        playing_ = true;
        loop_.start();
    }
}

// VBMP3 state 1 pauses, state 2 resumes and state 0 starts from the bar; any other state does
// nothing. Only a start returns true.
bool frmSoundPlay::PlayWave() {
    switch (VBMP3::vbmp3_getState()) {
    case 1:
        VBMP3::vbmp3_pause();
        cmdSoundPlay->setText(kPlay);
        return false;
    case 2:
        VBMP3::vbmp3_restart();
        cmdSoundPlay->setText(kPause);
        return false;
    case 0:
        // Without a rate no position can be placed or shown.
        if (sampleRate_ <= 0)
            return false;
        cmdSoundPlay->setText(kPause);
        // Playback is started and paused at once so the seek to the bar's position happens before
        // playback continues.
        VBMP3::vbmp3_play();
        VBMP3::vbmp3_pause();
        // For example, the bar at 250 hundredths with a 44100 Hz rate seeks to 250 * 44100 / 100 =
        // 110250 samples.
        VBMP3::vbmp3_setPlaySamples(barToSamples(m_lscTime->Value()));
        VBMP3::vbmp3_restart();
        return true;
    default:
        return false;
    }
}

// MTIsPlay 1 stops the player, and the next press continues from the bar; other non-zero states do
// nothing. From a stopped player, a non-zero bar value continues from that tick, while zero plays
// from the beginning.
bool frmSoundPlay::PlayMidi() {
    const std::int32_t state = STools::MTIsPlay();
    if (state != 0) {
        if (state == 1) {
            STools::MTStop();
            cmdSoundPlay->setText(kPlay);
        }
        return false;
    }
    cmdSoundPlay->setText(kPause);
    if (m_lscTime->Value() != 0) {
        STools::MTSetPlayCount(m_lscTime->Value());
        STools::MTCont();
    } else {
        STools::MTPlay();
    }
    return true;
}

void frmSoundPlay::pollWave() {
    const std::int32_t s = VBMP3::vbmp3_getState();
    const std::int64_t p = VBMP3::vbmp3_getPlaySamples();
    // Samples become hundredths; for example, 110250 * 100 / 44100 = 250.
    if ((s == 0 || s == 1) && sampleRate_ > 0)
        setBarClamped(p * 100 / sampleRate_);
    // The state was read before this stop, so the loop ends on the next poll, which sees state 0.
    if (stopReached(p))
        VBMP3::vbmp3_stop();
    if (s == 0)
        endLoop();
}

void frmSoundPlay::pollMidi() {
    const std::int32_t b = STools::MTIsPlay();
    const std::int64_t c = STools::MTGetPlayCount();
    // MIDI positions are ticks, the bar's own unit, so no conversion is needed.
    setBarClamped(c);
    if (stopReached(c)) {
        STools::MTStop();
        endLoop();
    } else if (b == 0) {
        endLoop();
    }
}

// If reject was deferred while playing, playing_ is now false, so reject reaches QDialog::reject.
void frmSoundPlay::endLoop() {
    loop_.stop();
    cmdSoundPlay->setText(kPlay);
    playing_ = false;
    if (closeRequested_)
        reject();
}

void frmSoundPlay::cmdSoundStop_Click() {
    // A playing or paused wave sound is only stopped, and the poll ends the loop. Only a second
    // press while stopped rewinds the bar. MIDI always rewinds.
    if (eFormat_ == kMp3 || eFormat_ == kWave) {
        if (VBMP3::vbmp3_getState() != 0)
            VBMP3::vbmp3_stop();
        else
            m_lscTime->Value(m_lscTime->Min());
    } else if (eFormat_ == kMidi) {
        if (STools::MTIsPlay() != 0)
            STools::MTStop();
        m_lscTime->Value(m_lscTime->Min());
    }
}

// When no loop runs the dialog closes at once. Otherwise the player is stopped and endLoop closes
// the dialog when the poll sees the end.
void frmSoundPlay::reject() {
    if (!playing_) {
        QDialog::reject();
        return;
    }
    if (eFormat_ == kMp3 || eFormat_ == kWave)
        VBMP3::vbmp3_stop();
    else if (eFormat_ == kMidi)
        STools::MTStop();
    closeRequested_ = true;
}

void frmSoundPlay::m_lscTime_Change() {
    m_lscTime_Scroll();
    // Only a paused sound (state 2) is sought, so resuming starts at the new bar position.
    if ((eFormat_ == kMp3 || eFormat_ == kWave) && VBMP3::vbmp3_getState() == 2)
        VBMP3::vbmp3_setPlaySamples(barToSamples(m_lscTime->Value()));
}

void frmSoundPlay::m_lscTime_Scroll() {
    const std::int32_t value = m_lscTime->Value();
    QString text;
    if (eFormat_ == kMp3 || eFormat_ == kWave)
        text = rightAligned(VBMP3::FormatTimeText(value, 100), 5, 9);
    else if (eFormat_ == kMidi)
        text = rightAligned(QString::number(value), 8, 9);
    drawText(picTime, text);
    if (StartFrame_ != 0) {
        // Frames elapsed since the bar's start: the frame rate times the hundredths, rounded,
        // then whole hundredths.
        const double elapsed = double(ProjectFrameRate_) *
                               double(std::int64_t(value) - std::int64_t(m_lscTime->Min()));
        // For a rate of 29.97 and the bar 150 hundredths past its minimum, 4495.5 rounds half-even
        // to 4496, and dividing by 100 gives 44 frames.
        const auto frames = std::int64_t(vb::RoundHalfEven(elapsed)) / 100;
        drawText(picFrame, rightAligned(QString::number(StartFrame_ + frames), 8, 5));
    }
}

// The clamp is done in 64 bits, and the result lies between two 32-bit bounds, so the narrowing
// cast cannot wrap.
void frmSoundPlay::setBarClamped(std::int64_t value) {
    if (value < m_lscTime->Min())
        value = m_lscTime->Min();
    else if (value > m_lscTime->Max())
        value = m_lscTime->Max();
    m_lscTime->Value(std::int32_t(value));
}

bool frmSoundPlay::stopReached(std::int64_t position) const {
    // A key frame whose stop lies before its start passes -1: play to the end of the sound.
    return StopSample_ >= 0 && position >= StopSample_;
}

std::int64_t frmSoundPlay::barToSamples(std::int64_t value) const {
    // The product is 64-bit; for example, 100000 hundredths times 48000 Hz already exceeds the
    // 32-bit range.
    return value * sampleRate_ / 100;
}
