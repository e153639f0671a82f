/*
 * Edits a sound key frame: its event, loop count, left and right volume, and the start, stop,
 * fade-in and fade-out times. The constructor lays out the controls and wires each signal to a
 * handler. InitFraSound fills them from the layer's symbol and a clsObjSound, clamping the
 * object's times to the sound's length. Handlers write changes back into that object, redraw the
 * timeline and record undo steps. Most steps are tagged with the fill counter plus a control key.
 * The time rows and play button are hidden when the symbol is a link symbol or its format is 15.
 * cmdSoundPlay_Click plays the file with the bars' current volumes and stored times.
 */
#include "ui/main/panels/frmFrameSound.h"

#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/sound/VBMP3.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int Twips = PictureBox::TwipsPerPixel;
using ControlPlace::Placed;

// Entries whose widget has been destroyed are null QPointers and are skipped.
void setVisible(const std::vector<QPointer<QWidget>>& controls, bool visible) {
    for (const auto& control : controls)
        if (control)
            control->setVisible(visible);
}

// The bars' keys in the undo tags.
constexpr const char* BarKeys[] = {"Snd:lscSoundStart", "Snd:lscSoundStop", "Snd:lscFadeIn",
                                   "Snd:lscFadeOut"};

} // namespace

frmFrameSound::frmFrameSound(TimelineEditor& editor, TimelineServices& services)
    : DockedPanel("frmFrameSound", 2 * Twips), editor_(editor), services_(services) {
    const QFont labelFont(QStringLiteral("ＭＳ ゴシック"), 9);
    const QFont boxFont(QStringLiteral("ＭＳ ゴシック"), 9.75);
    // Builds a caption named lblSound plus its index, 255 high; right-aligned captions sit against
    // the control they name.
    const auto label = [&](QWidget* parent, int index, const char* caption, int left, int top,
                           int width, bool right = false) {
        auto* l = Placed(new QLabel(QString::fromUtf8(caption), parent),
                         QStringLiteral("lblSound%1").arg(index), left, top, width, 255);
        l->setFont(labelFont);
        if (right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // On focus-in, the box is handed to the editor's number handling with the range given here:
    // 1..65535 for loops and 0..100 for volumes.
    const auto numberBox = [&](QWidget* parent, const char* name, int left, int top, int width,
                               int min, int max) {
        auto* box = Placed(new QLineEdit(parent), name, left, top, width, 255);
        box->setAlignment(Qt::AlignRight);
        box->setFont(boxFont);
        clsNumTextBox::OnFocusIn(box, this,
                                 [this, box, min, max] { editor_.SetNumTextBox(box, 0, min, max); });
        return box;
    };

    auto* events = Placed(new PictureBox(fraEdit()), "picFraSoundEvent", 105, 960, 5580, 615);
    cboSoundEvent_ = Placed(new QComboBox(events), "cboSoundEvent", 120, 240, 1575, 300);
    cboSoundEvent_->setFont(labelFont);
    QObject::connect(cboSoundEvent_, &QComboBox::currentIndexChanged, cboSoundEvent_,
                     [this] { cboSoundEvent_Click(); });
    loopRow_ = {label(events, 3, "ループ回数：", 1920, 285, 1095),
                numberBox(events, "txtSoundLoop", 3000, 255, 615, 1, 65535)};
    // The second entry of loopRow_ is the box made by numberBox, so the cast holds.
    txtSoundLoop_ = static_cast<QLineEdit*>(loopRow_[1].data());
    // The loop box shows the most loops a sound plays (a 16-bit count) whole.
    FitTexts::Widen({txtSoundLoop_.data()}, QStringLiteral("65535"));

    auto* status = Placed(new PictureBox(fraEdit()), "picFraSoundStatus", 105, 1620, 5580, 2535);
    picFraSoundStatus_ = status;
    cmdSoundPlay_ =
        Placed(new QPushButton(QStringLiteral("＞"), status), "cmdSoundPlay", 120, 240, 855, 375);
    QObject::connect(cmdSoundPlay_, &QPushButton::clicked, cmdSoundPlay_,
                     [this] { cmdSoundPlay_Click(); });
    const char* sides[] = {"L", "R"};
    // For each side, the caption's and the percent sign's lblSound indices.
    const int volumeLabels[][2] = {{0, 10}, {6, 7}};
    for (int side = 0; side < 2; ++side) {
        const int top = 240 + 300 * side;
        const auto* name = sides[side];
        auto* caption = label(status, volumeLabels[side][0],
                              side == 0 ? "音量(&L)：" : "音量(&R)：", 1350, top + 30, 915, true);
        auto* bar =
            Placed(new QScrollBar(Qt::Horizontal, status),
                   QStringLiteral("hscSoundVolume") + QLatin1String(name), 2250, top, 2205, 240);
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // Change comes once a drag ends; Scroll follows the drag.
        bar->setTracking(false);
        QObject::connect(bar, &QScrollBar::valueChanged, bar,
                         [this, side] { hscSoundVolume_Change(side); });
        QObject::connect(bar, &QScrollBar::sliderMoved, bar,
                         [this, side] { hscSoundVolume_Scroll(side); });
        hscSoundVolume_[std::size_t(side)] = bar;
        // The caption's letter moves the focus to its bar (and shows underlined, not as "&").
        caption->setBuddy(bar);
        auto* box = numberBox(status, side == 0 ? "txtSoundVolumeL" : "txtSoundVolumeR", 4560, top,
                              510, 0, 100);
        txtSoundVolume_[std::size_t(side)] = box;
        auto* percent = label(status, volumeLabels[side][1], "%", 5130, top + 45, 210);
        volumeRows_.insert(volumeRows_.end(), {caption, bar, box, percent});
    }
    // The bracket labels and the link box sit between the two volume rows and are held in
    // volumeRows_, so they hide and show with them.
    volumeRows_.push_back(label(status, 8, "┐", 5280, 255, 255));
    chkVolumeLink_ = Placed(new QCheckBox(status), "chkVolumeLink", 5280, 420, 195, 195);
    QObject::connect(chkVolumeLink_, &QCheckBox::toggled, chkVolumeLink_,
                     [this] { chkVolumeLink_Click(); });
    volumeRows_.push_back(chkVolumeLink_.data());
    volumeRows_.push_back(label(status, 9, "┘", 5280, 615, 255));

    // One time row: caption index, caption text and width, the picture box the long bar draws in,
    // the time label, the unit label's index, the top, and the bar's object name.
    struct Row {
        int caption;
        const char* text;
        int captionWidth;
        const char* box;
        int boxLeft;
        int boxWidth;
        const char* timeText;
        int unit;
        int top;
        const char* name;
    };
    const Row rows[] = {
        {1, "開始：", 615, "picLScSoundStart", 645, 3570, "lblSoundStart", 4, 900,
         "m_lscSoundStart"},
        {2, "終了：", 615, "picLScSoundStop", 645, 3570, "lblSoundStop", 5, 1230, "m_lscSoundStop"},
        {11, "フェードイン　：", 1485, "picLScFadeIn", 1545, 2670, "lblFadeIn", 13, 1830,
         "m_lscFadeIn"},
        {12, "フェードアウト：", 1485, "picLScFadeOut", 1545, 2670, "lblFadeOut", 14, 2160,
         "m_lscFadeOut"},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        auto* caption = label(status, r.caption, r.text, 120, r.top + 30, r.captionWidth);
        auto* box = Placed(new PictureBox(status), r.box, r.boxLeft, r.top, r.boxWidth, 240);
        box->ScaleMode(PictureBox::ScaleModes::Pixels);
        box->BackColor(SysColor::WindowBackground);
        auto* text = Placed(new QLabel(status), r.timeText, 4275, r.top, 1035, 240);
        text->setFont(boxFont);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setFrameShape(QFrame::Box);
        text->setAutoFillBackground(true);
        QPalette palette = text->palette();
        palette.setColor(QPalette::Window, QColor(240, 240, 240));
        text->setPalette(palette);
        times_[std::size_t(i)] = text;
        auto* unit = label(status, r.unit, "s", 5370, r.top + 45, 210);
        rows_[std::size_t(i)] = {caption, box, text, unit};

        // Each long bar is owned by the panel and draws in its row's picture box. Its Change and
        // Scroll signals carry the row index to the shared handlers.
        auto bar = std::make_unique<clsLScrollBar>();
        bar->setObjectName(QString::fromLatin1(r.name));
        bar->LargeChange(100);
        QObject::connect(bar.get(), &clsLScrollBar::Change, bar.get(),
                         [this, i] { lsc_Change(i); });
        QObject::connect(bar.get(), &clsLScrollBar::Scroll, bar.get(),
                         [this, i] { lsc_Scroll(i); });
        bar->PictureBox(box);
        bars_[std::size_t(i)] = std::move(bar);
    }

    fraSoundEvent_.Caption(QStringLiteral("サウンドイベント"));
    fraSoundEvent_.PictureBox(events);
    fraSoundStatus_.Caption(QStringLiteral("サウンド設定"));
    fraSoundStatus_.PictureBox(status);
    FitTexts::Fit(fraEdit());
}

frmFrameSound::~frmFrameSound() = default;

clsLScrollBar& frmFrameSound::lscSoundStart() const {
    return *bars_[Start];
}

clsLScrollBar& frmFrameSound::lscSoundStop() const {
    return *bars_[Stop];
}

void frmFrameSound::InitFraSound(QWidget* pane, std::shared_ptr<clsLayer> layer,
                                 std::shared_ptr<clsObjSound> object) {
    // The counter is raised first, so undo tags from this fill never share a prefix with the
    // previous object's. The mask wraps 511 back to 0.
    nInitCount_ = (nInitCount_ + 1) & 511;
    dock(pane);
    layer_ = std::move(layer);
    inObjSound_ = std::move(object);
    const auto& symbol = layer_->SymbolData();
    FrameCaption((symbol ? symbol->TypeTextEx() : QString()) + QStringLiteral(": ") +
                 layer_->LayerNameView());

    // length stays 0 for a link symbol, a symbol without sound properties, format 15, or a rate of
    // 0. With a measured sound but rate 0, the rows stay shown and every time clamps to 0.
    const bool link = symbol && symbol->eType() == SymbolType::LinkSymbol;
    std::int32_t length = 0;
    if (!link) {
        const auto sound =
            symbol ? std::dynamic_pointer_cast<clsPropertySound>(symbol->PropertyData()) : nullptr;
        nSoundFormat_ = sound ? sound->eFormat() : 0;
        // A sound whose rate could not be measured has no length.
        if (sound && nSoundFormat_ != 15 && sound->sampleRate() > 0)
            length = VBMP3::CeilDiv(sound->SamplesCount(), sound->sampleRate(), 100);
    }
    blTimeEnable_ = !link && nSoundFormat_ != 15;
    cmdSoundPlay_->setVisible(blTimeEnable_);
    for (const auto& row : rows_)
        setVisible(row, blTimeEnable_);

    {
        // Blocking signals keeps clear and addItems from running cboSoundEvent_Click, which would
        // write the temporary index into the object. The two plain events are always listed; the
        // streaming pair follows only when times are enabled.
        const QSignalBlocker block(cboSoundEvent_);
        cboSoundEvent_->clear();
        cboSoundEvent_->addItems({QStringLiteral("再生"), QStringLiteral("停止")});
        if (blTimeEnable_)
            cboSoundEvent_->addItems(
                {QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ再生"), QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ停止")});
    }
    clsObjSound& sound = *inObjSound_;
    if (blTimeEnable_) {
        for (const auto& bar : bars_) {
            // Events are off while Max and Value are set, so these moves neither write back nor
            // record steps. lsc_Scroll then updates the time text by hand.
            bar->blEvents(false);
            bar->Max(length);
        }
        // Clamping writes into the object without an undo step. For example, length 300, start 500
        // and stop 200 gives start 300, then stop 300, because 200 is now below the start.
        if (sound.StartTime() > length)
            sound.StartTime(length);
        if (sound.StopTime() > length || sound.StopTime() < sound.StartTime())
            sound.StopTime(length);
        sound.FadeInTime(std::min(sound.FadeInTime(), length));
        sound.FadeOutTime(std::min(sound.FadeOutTime(), length));
        for (int i = 0; i < 4; ++i) {
            clsLScrollBar& bar = *bars_[std::size_t(i)];
            bar.Value(time(i));
            lsc_Scroll(i);
            bar.blEvents(true);
        }
    }
    txtSoundLoop_->setText(QString::number(sound.Loops()));
    // Without time rows, the streaming events at indices 2 and 3 map to the plain ones at 0 and 1,
    // the only items listed.
    if (!blTimeEnable_ && sound.blStreaming())
        sound.eEvent(sound.eEvent() - 2);
    // An event the list does not hold shows as a start.
    if (sound.eEvent() < 0 || sound.eEvent() >= cboSoundEvent_->count())
        sound.eEvent(clsObjSound::EventStart);
    {
        const QSignalBlocker block(cboSoundEvent_);
        cboSoundEvent_->setCurrentIndex(sound.eEvent());
    }
    // Called by hand because the index was set while blocked; this applies the row visibility for
    // the shown event.
    cboSoundEvent_Click();

    {
        // The link box is cleared without its signal, so setting the right bar below does not copy
        // the left value.
        const QSignalBlocker block(chkVolumeLink_);
        chkVolumeLink_->setChecked(false);
    }
    // A stored volume outside the bars shows at their end; the hidden frame stores nothing.
    const std::int32_t volumes[] = {sound.VolumeL(), sound.VolumeR()};
    for (int side = 0; side < 2; ++side) {
        hscSoundVolume_[std::size_t(side)]->setValue(std::clamp(volumes[side], 0, 100));
        hscSoundVolume_Scroll(side);
    }
    // Checking the box runs chkVolumeLink_Click, which copies the left bar into the right one.
    if (sound.VolumeL() == sound.VolumeR())
        chkVolumeLink_->setChecked(true);

    LockScriptEditor(services_.ScriptEditor());
    services_.ShowEditSWFBitmap(0);
    showFrame();
}

void frmFrameSound::cboSoundEvent_Click() {
    const int i = cboSoundEvent_->currentIndex();
    // Index 0 shows the loop and volume rows; the stop and fade rows also need times enabled. The
    // start row keeps the visibility InitFraSound gave it.
    setVisible(loopRow_, i == 0);
    setVisible(volumeRows_, i == 0);
    for (int bar = Stop; bar <= FadeOut; ++bar)
        setVisible(rows_[std::size_t(bar)], i == 0 && blTimeEnable_);
    picFraSoundStatus_->setVisible(i == 0 || i == 2);
    // The visibility is applied even while hidden or right after clear (index -1); only the write
    // and the step are guarded.
    if (!frameVisible() || !inObjSound_ || i < 0)
        return;
    inObjSound_->eEvent(i);
    editor_.DispEditTimeLine();
    services_.AddUndoRedoData(1, QString());
}

void frmFrameSound::hscSoundVolume_Scroll(int side) {
    const QScrollBar& bar = *hscSoundVolume_[std::size_t(side)];
    // While dragging the bar's value stays put; the slider has the position.
    const int value = bar.isSliderDown() ? bar.sliderPosition() : bar.value();
    txtSoundVolume_[std::size_t(side)]->setText(QString::number(value));
}

void frmFrameSound::hscSoundVolume_Change(int side) {
    hscSoundVolume_Scroll(side);
    if (!frameVisible() || !inObjSound_)
        return;
    const std::int32_t v = hscSoundVolume_[std::size_t(side)]->value();
    // An equal value returns early. This stops bar moves made by InitFraSound, and echoes from the
    // linked bar, from recording steps.
    if (v == (side == 0 ? inObjSound_->VolumeL() : inObjSound_->VolumeR()))
        return;
    if (side == 0)
        inObjSound_->VolumeL(v);
    else
        inObjSound_->VolumeR(v);
    QScrollBar& other = *hscSoundVolume_[std::size_t(1 - side)];
    // Linked trace: moving the left bar to 40 stores VolumeL 40, then sets the right bar to 40.
    // Its Change stores VolumeR 40, finds the left bar already at 40, and records the single step.
    if (chkVolumeLink_->isChecked() && other.value() != v)
        other.setValue(v); // its Change stores the other side and records the step
    else
        addUndo("Snd:hscSoundVolume");
}

void frmFrameSound::chkVolumeLink_Click() {
    // Checking the box makes the right bar copy the left one; the right bar's Change stores it and
    // records the step. Unchecking changes nothing.
    if (chkVolumeLink_->isChecked())
        hscSoundVolume_[1]->setValue(hscSoundVolume_[0]->value());
}

std::int32_t frmFrameSound::time(int bar) const {
    const clsObjSound& s = *inObjSound_;
    switch (bar) {
    case Start:
        return s.StartTime();
    case Stop:
        return s.StopTime();
    case FadeIn:
        return s.FadeInTime();
    // Any index outside Start, Stop and FadeIn reads the fade-out time.
    default:
        return s.FadeOutTime();
    }
}

void frmFrameSound::time(int bar, std::int32_t value) {
    clsObjSound& s = *inObjSound_;
    switch (bar) {
    case Start:
        s.StartTime(value);
        break;
    case Stop:
        s.StopTime(value);
        break;
    case FadeIn:
        s.FadeInTime(value);
        break;
    // Any index outside Start, Stop and FadeIn writes the fade-out time.
    default:
        s.FadeOutTime(value);
        break;
    }
}

void frmFrameSound::lsc_Scroll(int bar) {
    times_[std::size_t(bar)]->setText(VBMP3::FormatTimeText(bars_[std::size_t(bar)]->Value(), 100));
}

void frmFrameSound::lsc_Change(int bar) {
    lsc_Scroll(bar);
    if (!inObjSound_)
        return;
    const std::int32_t v = bars_[std::size_t(bar)]->Value();
    bool pushed = false;
    // The start never passes the stop: moving one end past the other pushes it along, within
    // the moved bar's step.
    if (bar == Start && bars_[Stop]->Value() < v) {
        inObjSound_->StopTime(v);
        bars_[Stop]->Value(v);
        pushed = true;
    } else if (bar == Stop && v < bars_[Start]->Value()) {
        inObjSound_->StartTime(v);
        bars_[Start]->Value(v);
        pushed = true;
    }
    // A push forces a step even when the moved bar's value already matches the stored time.
    if (v == time(bar) && !pushed)
        return;
    time(bar, v);
    // Each bar has its own key, so steps on one bar within one fill share a tag.
    addUndo(BarKeys[bar]);
    // A streamed sound's waveform on its timeline row begins at the start time.
    if (bar == Start && ProjectServices::Current().blWaveDisp() && frameVisible() &&
        inObjSound_->eEvent() == clsObjSound::StreamStart)
        editor_.DispEditTimeLine();
}

void frmFrameSound::addUndo(const char* key) {
    // The tag is the fill counter followed by the control key; for example, fill 7 and the start
    // bar give "7Snd:lscSoundStart".
    services_.AddUndoRedoData(1, QString::number(nInitCount_) + QLatin1String(key));
}

bool frmFrameSound::NumTextBox_Validate(clsNumTextBox& box) {
    QLineEdit* text = box.TextObject();
    if (!text || !inObjSound_)
        return false;
    std::int32_t value = 0;
    try {
        // Read as the number box read it: thousands separators allowed.
        QString typed = text->text();
        // For example, "1,000" becomes "1000" and reads as 1000.
        typed.remove(u',');
        value = vb::CLng(typed);
    } catch (const vb::VbError&) {
        return false; // the number box let no such text through
    }
    // Only a changed loop count returns true; the loop box records no undo step here.
    if (text == txtSoundLoop_) {
        if (inObjSound_->Loops() == value)
            return false;
        inObjSound_->Loops(value);
        editor_.DispEditTimeLine();
        return true;
    }
    // A volume box moves its bar, and setValue keeps the value within 0..100. The bar's Change
    // then stores it and records the step, so this returns false.
    for (int side = 0; side < 2; ++side)
        if (text == txtSoundVolume_[std::size_t(side)])
            hscSoundVolume_[std::size_t(side)]->setValue(value);
    return false;
}

void frmFrameSound::cmdSoundPlay_Click() {
    if (!inObjSound_ || !layer_ || !layer_->SymbolData())
        return;
    const clsSymbolData& symbol = *layer_->SymbolData();
    const auto sound = std::dynamic_pointer_cast<clsPropertySound>(symbol.PropertyData());
    const auto key = layer_->SelectObject();
    if (!sound || !key)
        return;
    // The function returns before building the play part if the file does not open.
    VBMP3::InputInfo info;
    // A file that does not open plays nothing and says nothing.
    if (!VBMP3::vbmp3_open(StoredPath::ToNative(symbol.FilePathName()), info))
        return;
    // The volumes come from the bars, so a drag in progress or a clamped stored volume plays as
    // the bars show it.
    VBMP3::vbmp3_setSoftVolume(hscSoundVolume_[0]->value(), hscSoundVolume_[1]->value());
    const std::int32_t rate = sound->sampleRate();
    TimelineServices::SoundPart part;
    // Start and stop are given both as stored times and as sample positions at the property's
    // rate, placed from the selected key frame's start frame.
    part.sampleRate = rate;
    part.StartFrame = key->StartFrame();
    part.eFormat = nSoundFormat_;
    part.StartTime = inObjSound_->StartTime();
    part.StartSample = inObjSound_->StartSample(rate);
    part.StopTime = inObjSound_->StopTime();
    part.StopSample = inObjSound_->StopSample(rate);
    services_.ShowSoundPlay(part);
    // The file stays open only until ShowSoundPlay returns.
    VBMP3::vbmp3_close();
}
