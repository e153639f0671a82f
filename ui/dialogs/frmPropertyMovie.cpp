/*
 * Builds the movie symbol dialog with fixed pixel geometry, two preview controls, and scroll bars
 * for choosing a start frame. BindOne or BindSeveral sets property_ and movie_. When a movie with
 * frames is bound, ShowMovie reads its key-frame table, and ShowFrame draws the neighbouring
 * key-frame thumbnails and the current frame, then syncs the seek bar and the start-frame box. The
 * seek bar moves inside one interval between key frames (interval_ indexes keyFrames_), while the
 * key-frame bar picks the interval; bar events are switched off around changes made in code so the
 * handlers do not run again. ApplySymbolProperty writes the start frame and the two switches back.
 */
#include "ui/dialogs/frmPropertyMovie.h"

#include "core/StoredPath.h"
#include "core/vb/convert.h"
#include "core/vb/text.h"
#include "import/SymbolPreviewFile.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>

namespace {

// Thumbnail boxes draw in pixels on the button face colour; the constructor gives picMovie a black
// background afterwards.
PictureBox* thumbnailBox(QWidget* parent, QRect place) {
    auto* box = new PictureBox(parent);
    box->setGeometry(place);
    box->ScaleMode(PictureBox::ScaleModes::Pixels);
    box->BackColor(SysColor::ButtonFace);
    return box;
}

QLabel* textLabel(QWidget* parent, QRect place) {
    auto* l = new QLabel(parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A label of as many lines as the file holds (one per metadata value), in a place of its own
// that scrolls where the text is longer or wider, on the frame's own face.
QLabel* scrolledTextLabel(QWidget* parent, QRect place) {
    auto* area = new QScrollArea(parent);
    area->setGeometry(place);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    // The label is created without a parent; setWidget hands it to the scroll area, which then
    // owns it and, being widget-resizable, lets it fill the area.
    QLabel* l = textLabel(nullptr, QRect());
    area->setWidget(l);
    l->setAutoFillBackground(false);
    return l;
}

} // namespace

frmPropertyMovie::frmPropertyMovie(SymbolDialogTarget& target, QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("動画のプロパティ"), parent), target_(target) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Resized by its border: a size grip would stand over the キャンセル button's corner.
    const auto frame = [this](const QString& caption, QRect place) {
        // FramedBox sets f through its reference parameter; each frame is kept in frames_.
        clsFrame* f = nullptr;
        PictureBox* box = SettingsDialogs::FramedBox(this, this, caption, place, f);
        frames_.push_back(f);
        return box;
    };

    lblFileName = new QLabel(this);
    lblFileName->setGeometry(8, 8, 584, 18);
    picPrevious = thumbnailBox(this, QRect(8, 30, 120, 90));
    picMovie = thumbnailBox(this, QRect(136, 30, 320, 240));
    picMovie->BackColor(0x000000);
    picNext = thumbnailBox(this, QRect(464, 30, 120, 90));
    picTemp = thumbnailBox(this, QRect(464, 130, 120, 90));
    lblKeyFrame = new QLabel(this);
    lblKeyFrame->setGeometry(464, 224, 120, 18);
    lblKeyFrame->setAlignment(Qt::AlignCenter);

    // Builds the box a bar draws in and the bar itself; with Min and Max both 0, the range stays
    // empty until ShowMovie and ShowFrame set real ranges.
    const auto scrollBar = [this](QWidget* parent, QRect place, PictureBox*& box) {
        box = new PictureBox(parent);
        box->setGeometry(place);
        auto* b = new clsLScrollBar(this);
        b->Min(0);
        b->Max(0);
        b->LargeChange(1);
        b->PictureBox(box);
        return b;
    };
    m_lscSeek = scrollBar(this, QRect(136, 274, 320, 17), picSeek);
    PictureBox* keyFrames = frame(QStringLiteral("キーフレーム"), QRect(8, 298, 448, 46));
    m_lscKeyFrame = scrollBar(keyFrames, QRect(8, 20, 430, 17), picKeyFrame);

    PictureBox* start = frame(QStringLiteral(" "), QRect(8, 350, 250, 48));
    auto* startLabel = new QLabel(QStringLiteral("再生開始フレーム："), start);
    startLabel->setGeometry(8, 20, 120, 18);
    txtStartFrame = new QLineEdit(start);
    txtStartFrame->setGeometry(130, 18, 80, 20);
    m_ntxtStartFrame = NumberBox(txtStartFrame, 0, 1, 1);
    chkPlaySound = CheckBox(QStringLiteral("音声OFF"), this, QRect(270, 366, 90, 20));
    chkSmoothing = CheckBox(QStringLiteral("スムージング"), this, QRect(370, 366, 120, 20));

    // The information of a movie with sound runs to twelve lines: the two frames grow to hold
    // them in this font, the ID box, the buttons and the window's bottom moving down as far.
    constexpr int kInfoLines = 12;
    // For example, a line spacing of 15 gives 12 × 15 = 180, so grow is 56: the frames become 206
    // high and the labels 180. Any spacing up to 10 gives less than 124, so grow stays 0.
    const int grow = std::max(0, kInfoLines * fontMetrics().lineSpacing() - 124);
    PictureBox* info = frame(QStringLiteral("情報"), QRect(8, 404, 290, 150 + grow));
    lblInfo = textLabel(info, QRect(8, 20, 274, 124 + grow));
    PictureBox* script =
        frame(QStringLiteral("スクリプトデータ"), QRect(304, 404, 288, 150 + grow));
    lblScriptData = scrolledTextLabel(script, QRect(8, 20, 272, 124 + grow));

    CreateIDBox(this, QRect(8, 566 + grow, 28, 18), QRect(40, 564 + grow, 80, 20));
    CreateButtons(QRect(410, 560 + grow, 88, 28), QRect(504, 560 + grow, 88, 28));
    // The window height follows the same grow as the frames and buttons.
    resize(600, 598 + grow);

    // Change and Scroll both redraw the seek frame, so dragging updates live; on the key-frame
    // bar, Scroll only previews in picTemp and Change moves to the interval.
    connect(m_lscSeek, &clsLScrollBar::Change, this, [this] { m_lscSeek_Change(); });
    connect(m_lscSeek, &clsLScrollBar::Scroll, this, [this] { m_lscSeek_Change(); });
    connect(m_lscKeyFrame, &clsLScrollBar::Scroll, this, [this] { m_lscKeyFrame_Scroll(); });
    connect(m_lscKeyFrame, &clsLScrollBar::Change, this, [this] { m_lscKeyFrame_Change(); });
    connect(m_lscKeyFrame, &clsLScrollBar::Cancel, this, [this] { m_lscKeyFrame_Cancel(); });
    // The Validate flag is left untouched, so the box's entry is never refused here; out-of-range
    // values are clamped in the handler.
    connect(m_ntxtStartFrame, &clsNumTextBox::Validate, this,
            [this](bool&) { txtStartFrame_Validate(); });
}

frmPropertyMovie::~frmPropertyMovie() = default;

// 5040 ms gives "5.040"; 65040 ms gives 65040 / 60000 = 1 whole minute and 5040 / 1000.0, so "1m
// 5.040".
QString frmPropertyMovie::EndTimeText(std::int32_t ms) {
    if (ms < 60000)
        return QString::number(ms / 1000.0, 'f', 3);
    return QString::number(ms / 60000) + QStringLiteral("m ") +
           QString::number((ms % 60000) / 1000.0, 'f', 3);
}

QString frmPropertyMovie::InfoText(const clsMovie& movie) {
    // The frame rate is rounded to two decimals by formatting and parsing again; a failed parse
    // shows 0.
    const double rate = vb::ParseNumber(vb::FormatFixed(movie.FrameRate(), 2)).value_or(0);
    QStringList lines = {
        QStringLiteral("総再生時間    ：") + EndTimeText(movie.EndTime()) + QStringLiteral("s"),
        QString(),
        QStringLiteral("***** ビデオ情報 *****"),
        QStringLiteral("フレームレート：") + vb::CStr(rate) + QStringLiteral("fps"),
        QStringLiteral("総フレーム数  ：") + QString::number(movie.FrameCount()),
        QStringLiteral("ビデオ形式    ：") + movie.CodecName(),
        QStringLiteral("サイズ        ：幅[") + QString::number(movie.Width()) +
            QStringLiteral("] × 高さ[") + QString::number(movie.height()) + QStringLiteral("]"),
    };
    // The audio block is added only when the movie has audio and a sound property: 7 lines without
    // it, 12 with it, matching kInfoLines.
    if (movie.HasAudio() && movie.inPropertySound()) {
        const clsPropertySound& sound = *movie.inPropertySound();
        lines << QString() << QStringLiteral("***** オーディオ情報 *****")
              << QStringLiteral("サンプルレート：") + QString::number(sound.sampleRate()) +
                     QStringLiteral("Hz")
              << QStringLiteral("総サンプル数  ：") + QString::number(sound.SamplesCount())
              << QStringLiteral("音声形式      ：") + sound.FormatName() + QStringLiteral("(") +
                     (sound.blStereo() ? QStringLiteral("Stereo") : QStringLiteral("Mono")) +
                     QStringLiteral(")");
    }
    // Lines are joined by a newline character.
    return lines.join(u'\n');
}

bool frmPropertyMovie::HasMovie() const {
    // All three must hold: a movie property, a loaded movie and at least one frame.
    return property_ && movie_ && movie_->FrameCount() > 0;
}

void frmPropertyMovie::ClearBox(PictureBox& box) {
    box.Cls();
    box.Refresh();
}

// Bar events are switched off and their boxes disabled, so the bars draw nothing while no movie is
// shown.
void frmPropertyMovie::NoMovie() {
    for (PictureBox* box : {picPrevious, picMovie, picNext, picTemp})
        ClearBox(*box);
    lblInfo->clear();
    lblScriptData->clear();
    txtStartFrame->clear();
    txtStartFrame->setEnabled(false);
    for (clsLScrollBar* b : {m_lscSeek, m_lscKeyFrame}) {
        b->blEvents(false);
        b->PictureBox()->setEnabled(false);
    }
}

// Returns the last index whose key frame is at or before 0-based n, or 0 when none is. For
// example, table {0, 30, 60} and n = 45 give 1.
std::int32_t frmPropertyMovie::IntervalOf(std::int32_t n) const {
    std::int32_t index = 0;
    for (std::size_t i = 0; i < keyFrames_.size(); ++i)
        if (keyFrames_[i] <= n)
            index = std::int32_t(i);
    return index;
}

void frmPropertyMovie::ShowMovie(std::int32_t s) {
    const std::int32_t count = movie_->FrameCount();
    // A start frame past the end (the file replaced by a shorter one) shows the last frame; the
    // symbol keeps its value until OK.
    s = std::clamp(s, 1, count);
    lblInfo->setText(InfoText(*movie_));
    lblScriptData->setText(movie_->strScriptData());
    movie_->GetKeyFrameTbl(keyFrames_);
    // An empty table gets the single key frame 0, so interval 0 covers the whole movie and
    // keyFrames_[interval_] stays in range.
    if (keyFrames_.empty())
        keyFrames_.push_back(0);
    // s is 1-based; the interval and ShowFrame work with 0-based frames.
    interval_ = IntervalOf(s - 1);
    m_ntxtStartFrame->Max(count);
    // Events are off while Max and Value are set, so Change does not fire and run ShowFrame a
    // second time.
    m_lscKeyFrame->blEvents(false);
    m_lscKeyFrame->Max(std::int32_t(keyFrames_.size()) - 1);
    m_lscKeyFrame->Value(interval_);
    m_lscKeyFrame->blEvents(true);
    ShowFrame(s - 1);
}

void frmPropertyMovie::DrawThumbnail(PictureBox& box, std::int32_t k) {
    // Thumbnails use the second control and show frame 0 of what PreView(k) writes for key frame
    // k.
    Show(
        ShockwaveFlash2, box, [this, k] { property_->PreView(k); }, 0);
}

void frmPropertyMovie::Show(PreviewCapture& control, PictureBox& box,
                            const std::function<void()>& write, std::int32_t frame) {
    try {
        // A SymbolPreviewFile is built on the target's preview folder for each call.
        control.Show(box, SymbolPreviewFile(target_.PreviewFolder()), write, frame);
    } catch (const std::exception&) {
        // Nothing written: the control holds no movie, so no earlier one shows as this one.
        control.Player().Movie(QString());
        ClearBox(box);
    }
}

void frmPropertyMovie::DrawFrame(std::int32_t d) {
    ShockwaveFlash1.ShowFrame(*picMovie, d);
}

void frmPropertyMovie::ShowFrame(std::int32_t n) {
    const std::int32_t count = movie_->FrameCount();
    // A negative result means there is no earlier key frame, so the left box is cleared.
    const std::int32_t previous = movie_->GetPreviousKeyFrame(n);
    if (previous < 0)
        ClearBox(*picPrevious);
    else
        DrawThumbnail(*picPrevious, previous);
    const std::int32_t next = movie_->GetNextKeyFrame(n);
    // A result at or past the frame count means there is no later key frame.
    if (next < count)
        DrawThumbnail(*picNext, next);
    else
        ClearBox(*picNext);
    // The main control shows offset n - key within what Preview2(n) writes, and the seek bar works
    // in the same offsets.
    const std::int32_t key = keyFrames_[std::size_t(interval_)];
    Show(
        ShockwaveFlash1, *picMovie, [this, n] { property_->Preview2(n); }, n - key);
    // The interval's movie is drawn: the bar only follows.
    m_lscSeek->blEvents(false);
    // With key 30 and next 60, the bar runs 0 to 29 and n = 45 sets it to 15; std::max keeps Max
    // from going negative.
    m_lscSeek->Max(std::max(next - key - 1, 0));
    m_lscSeek->Value(n - key);
    m_lscSeek->blEvents(true);
    // The box shows the 1-based number, n + 1.
    txtStartFrame->setText(QString::number(n + 1));
}

void frmPropertyMovie::m_lscSeek_Change() {
    if (!HasMovie())
        return;
    // Only moves the main control to offset d in the interval movie already shown, without writing
    // a new one.
    DrawFrame(m_lscSeek->Value());
    // With key 30 and bar value 15, the box shows 30 + 15 + 1 = 46.
    txtStartFrame->setText(
        QString::number(keyFrames_[std::size_t(interval_)] + m_lscSeek->Value() + 1));
}

void frmPropertyMovie::m_lscKeyFrame_Scroll() {
    const std::int32_t index = m_lscKeyFrame->Value();
    // The bar's value is checked against the table before it is used as an index.
    if (!HasMovie() || index < 0 || index >= std::int32_t(keyFrames_.size()))
        return;
    DrawThumbnail(*picTemp, keyFrames_[std::size_t(index)]);
    lblKeyFrame->setText(QString::number(keyFrames_[std::size_t(index)] + 1));
}

void frmPropertyMovie::m_lscKeyFrame_Change() {
    const std::int32_t index = m_lscKeyFrame->Value();
    // Staying on the same interval redraws nothing, but the temporary preview is still cleared.
    if (HasMovie() && index != interval_ && index >= 0 && index < std::int32_t(keyFrames_.size())) {
        interval_ = index;
        ShowFrame(keyFrames_[std::size_t(index)]);
    }
    // A finished change also ends the drag preview, as Cancel does.
    m_lscKeyFrame_Cancel();
}

void frmPropertyMovie::m_lscKeyFrame_Cancel() {
    ClearBox(*picTemp);
    lblKeyFrame->clear();
}

void frmPropertyMovie::txtStartFrame_Validate() {
    const QString text = txtStartFrame->text();
    // An empty box, or text equal to the number box's DefaultString, leaves the view as it is.
    if (!HasMovie() || text.isEmpty() || text == m_ntxtStartFrame->DefaultString())
        return;
    const auto value = vb::ParseNumber(text);
    if (!value)
        return;
    // Out-of-range entries are clamped: 0 becomes 1, and anything past the end becomes the frame
    // count.
    const std::int32_t v = std::clamp(vb::CLng(*value), 1, movie_->FrameCount());
    interval_ = IntervalOf(v - 1);
    // The key-frame bar follows the entered frame without firing Change.
    m_lscKeyFrame->blEvents(false);
    m_lscKeyFrame->Value(interval_);
    m_lscKeyFrame->blEvents(true);
    ShowFrame(v - 1);
}

void frmPropertyMovie::BindOne(clsSymbolData& symbol) {
    property_ = std::dynamic_pointer_cast<clsPropertyMovie>(symbol.PropertyData());
    movie_ = property_ ? clsMovie::Of(*property_) : nullptr;
    const QString path = StoredPath::ToNative(symbol.FilePathName());
    lblFileName->setText(path);
    lblFileName->setToolTip(path);
    const bool sound = property_ && property_->blSound();
    if (HasMovie() && movie_->HasAudio()) {
        // The box means "sound OFF", so its check is the inverse of blSound.
        chkPlaySound->setCheckState(sound ? Qt::Unchecked : Qt::Checked);
    } else if (HasMovie()) {
        // A movie without audio forces the box on and disables it, so Apply stores blSound as
        // false.
        chkPlaySound->setCheckState(Qt::Checked);
        chkPlaySound->setEnabled(false);
    } else {
        // Without its movie the symbol keeps its sound switch: nothing says whether it has any.
        chkPlaySound->setCheckState(sound ? Qt::Unchecked : Qt::Checked);
        chkPlaySound->setEnabled(false);
    }
    // A missing movie property shows smoothing as unchecked.
    chkSmoothing->setCheckState(property_ && property_->blSmoothing() ? Qt::Checked
                                                                      : Qt::Unchecked);
    if (HasMovie())
        ShowMovie(property_->StartFrame());
    else
        NoMovie();
}

void frmPropertyMovie::BindSeveral(const SymbolCollection& symbols) {
    // Item(1) is taken as the first symbol and the reference point for the comparisons.
    const auto& first = *symbols.Item(1);
    const auto propertyOf = [](const clsSymbolData& symbol) {
        return std::dynamic_pointer_cast<clsPropertyMovie>(symbol.PropertyData());
    };
    const auto firstProperty = propertyOf(first);
    bool samePath = true, sameStart = true;
    std::int32_t soundOff = 0, smoothing = 0;
    for (const auto& symbol : symbols) {
        const auto p = propertyOf(*symbol);
        samePath = samePath && symbol->FilePathName() == first.FilePathName();
        // A missing movie property on either side makes the start frames count as different.
        sameStart =
            sameStart && p && firstProperty && p->StartFrame() == firstProperty->StartFrame();
        soundOff += p && !p->blSound() ? 1 : 0;
        smoothing += p && p->blSmoothing() ? 1 : 0;
    }
    const QString path = samePath ? StoredPath::ToNative(first.FilePathName()) : QString();
    lblFileName->setText(path);
    lblFileName->setToolTip(path);
    // The number of symbols with sound off and the total are passed, so a mixed selection can show
    // a third state, which Apply leaves alone.
    SetCheckValue(chkPlaySound, soundOff, symbols.Count());
    SetCheckValue(chkSmoothing, smoothing, symbols.Count());
    if (samePath) {
        property_ = firstProperty;
        movie_ = property_ ? clsMovie::Of(*property_) : nullptr;
        chkPlaySound->setEnabled(HasMovie() && movie_->HasAudio());
        if (HasMovie()) {
            // Different start frames show frame 1 but clear the box, so Apply leaves each symbol's
            // own start frame.
            ShowMovie(sameStart ? property_->StartFrame() : 1);
            if (!sameStart)
                txtStartFrame->clear();
        } else {
            NoMovie();
        }
    } else {
        // Different files show nothing: an empty file label and start box make Apply skip the
        // start frame, and both bars are hidden.
        txtStartFrame->clear();
        txtStartFrame->setEnabled(false);
        chkPlaySound->setEnabled(false);
        m_lscSeek->Visible(false);
        m_lscKeyFrame->Visible(false);
    }
}

void frmPropertyMovie::ApplySymbolProperty(clsSymbolData& symbol) {
    auto p = std::dynamic_pointer_cast<clsPropertyMovie>(symbol.PropertyData());
    if (!p)
        return;
    // The start frame is written only when a file label is shown and the box holds text that
    // parses; NoMovie's cleared box keeps the stored value.
    if (!lblFileName->text().isEmpty() && !txtStartFrame->text().isEmpty()) {
        if (const auto value = vb::ParseNumber(txtStartFrame->text()))
            p->StartFrame(vb::CLng(*value));
    }
    // A partially checked box leaves each symbol's own value.
    if (chkPlaySound->checkState() != Qt::PartiallyChecked)
        p->blSound(chkPlaySound->checkState() != Qt::Checked);
    if (chkSmoothing->checkState() != Qt::PartiallyChecked)
        p->blSmoothing(chkSmoothing->checkState() == Qt::Checked);
}
