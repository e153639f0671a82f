/*
 * Edits a background key frame's stage colour in a docked panel with one scroll bar and number box
 * per component and a colour swatch. While a bar is dragged, it writes its component into the
 * background object and redraws the canvas. When its value settles, it also records a step and
 * redraws the edit data. The number boxes and the colour chooser set values through the bars, so
 * every path ends in the same handlers. blLiveEdit_ is cleared while the bars are set from stored
 * values, so that a fill writes components but neither redraws nor records.
 */
#include "ui/main/panels/frmFrameBackGround.h"

#include "core/ShowingModal.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/timeline/clsObjBackGround.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

constexpr int Twips = PictureBox::TwipsPerPixel;
using ControlPlace::Placed;

// One letter per bar, used to name the controls hscR to txtB.
constexpr const char* Letters = "RGB";

} // namespace

frmFrameBackGround::frmFrameBackGround(TimelineEditor& editor, TimelineServices& services)
    : DockedPanel("frmFrameBackGround", 2 * Twips), editor_(editor), services_(services) {
    FrameCaption(QStringLiteral("背景"));
    auto* box =
        Placed(new PictureBox(fraEdit()), QStringLiteral("picFraBackGround"), 120, 960, 5580, 1335);
    box->ScaleMode(PictureBox::ScaleModes::Pixels);
    const QFont labelFont = [] {
        QFont f(QStringLiteral("ＭＳ ゴシック"), 9);
        f.setBold(true);
        return f;
    }();
    const QFont boxFont(QStringLiteral("ＭＳ ゴシック"), 9.75);
    const char* captions[] = {"赤：", "緑：", "青："};
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is red, 1 green and 2 blue; rows start at 240 and are 360 twips apart, so the
        // blue row sits at 960.
        const int top = 240 + 360 * i;
        auto* label = Placed(new QLabel(QString::fromUtf8(captions[i]), box),
                             QStringLiteral("Label%1").arg(i + 2), 240, top + 15, 735, 255);
        label->setFont(labelFont);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        label->setPalette(palette);
        auto* bar = Placed(new QScrollBar(Qt::Horizontal, box),
                           QStringLiteral("hsc") + QLatin1Char(Letters[i]), 600, top, 3465, 255);
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // Change comes once a drag ends; Scroll follows the drag.
        bar->setTracking(false);
        hsc_[std::size_t(i)] = bar;
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, i] { hsc_Change(i); });
        QObject::connect(bar, &QScrollBar::sliderMoved, bar, [this, i] { hsc_Scroll(i); });
        auto* text = Placed(new QLineEdit(box), QStringLiteral("txt") + QLatin1Char(Letters[i]),
                            4140, top, 510, 255);
        text->setAlignment(Qt::AlignRight);
        text->setFont(boxFont);
        txt_[std::size_t(i)] = text;
        // A focused box binds the shared number box with mode 0 and the range 0 to 255.
        clsNumTextBox::OnFocusIn(text, this,
                                 [this, text] { editor_.SetNumTextBox(text, 0, 0, 255); });
    }
    picBackColor_ =
        Placed(new PictureBox(box), QStringLiteral("picBackColor"), 4740, 240, 735, 975);
    picBackColor_->setCursor(Qt::PointingHandCursor);
    QObject::connect(picBackColor_, &PictureBox::Click, picBackColor_,
                     [this] { picBackColor_Click(); });
    fraBackGround_.Caption(QStringLiteral("背景色"));
    fraBackGround_.PictureBox(box);
}

frmFrameBackGround::~frmFrameBackGround() = default;

void frmFrameBackGround::InitFraBackGround(QWidget* pane,
                                           std::shared_ptr<clsObjBackGround> object) {
    dock(pane);
    inObjBackGround_ = std::move(object);
    // With blLiveEdit_ off, the valueChanged that setValue raises writes the same component back
    // and records nothing; a bar already at the value raises no signal.
    blLiveEdit_ = false;
    for (int i = 0; i < 3; ++i)
        hsc_[std::size_t(i)]->setValue(component(i));
    blLiveEdit_ = true;
    picBackColor_->BackColor(std::uint32_t(inObjBackGround_->BackColor()));
    LockScriptEditor(services_.ScriptEditor());
    services_.ShowEditSWFBitmap(0);
    showFrame();
}

std::uint8_t frmFrameBackGround::component(int index) const {
    return index == 0   ? inObjBackGround_->BackColorRed()
           : index == 1 ? inObjBackGround_->BackColorGreen()
                        : inObjBackGround_->BackColorBlue();
}

void frmFrameBackGround::component(int index, std::uint8_t value) {
    if (index == 0)
        inObjBackGround_->BackColorRed(value);
    else if (index == 1)
        inObjBackGround_->BackColorGreen(value);
    else
        inObjBackGround_->BackColorBlue(value);
}

void frmFrameBackGround::hsc_Scroll(int index) {
    QScrollBar& bar = *hsc_[std::size_t(index)];
    // While dragging the bar's value stays put; the slider has the position.
    const int value = bar.isSliderDown() ? bar.sliderPosition() : bar.value();
    txt_[std::size_t(index)]->setText(QString::number(value));
    // The box shows the value even when there is no object.
    if (!inObjBackGround_)
        return;
    // The bar's range of 0..255 keeps the value within a byte.
    component(index, std::uint8_t(value));
    if (blLiveEdit_) {
        picBackColor_->BackColor(std::uint32_t(inObjBackGround_->BackColor()));
        picBackColor_->Refresh();
        services_.ShowEditSWFBitmap(0);
    }
}

void frmFrameBackGround::hsc_Change(int index) {
    // Because tracking is off, Change comes once per settled value, so a whole drag records one
    // step.
    hsc_Scroll(index);
    AddBackGroundUndo();
}

void frmFrameBackGround::AddBackGroundUndo() {
    if (!blLiveEdit_)
        return;
    services_.AddUndoRedoData(1, QStringLiteral("BackGround"));
    editor_.DispEditData();
}

void frmFrameBackGround::picBackColor_Click() {
    if (!inObjBackGround_)
        return;
    std::uint32_t c = 0;
    bool cancelled = false;
    {
        // The guard reports the modal chooser to the services through blShowModal for as long as
        // this block lasts.
        const prompt::ShowingModal showing([this](bool on) { services_.blShowModal(on); });
        frmColorEdit chooser;
        chooser.EditColor(picBackColor_->BackColor());
        chooser.exec();
        cancelled = chooser.blCancel();
        c = chooser.EditColor();
    }
    // A cancelled chooser leaves the bars, the swatch and the object untouched.
    if (cancelled)
        return;
    // The bars are set with blLiveEdit_ off, so each changed bar stores its component without a
    // step; one step follows at the end.
    blLiveEdit_ = false;
    for (int i = 0; i < 3; ++i)
        hsc_[std::size_t(i)]->setValue(int(c >> (8 * i) & 255));
    blLiveEdit_ = true;
    picBackColor_->BackColor(c);
    services_.ShowEditSWFBitmap(0);
    AddBackGroundUndo();
}

bool frmFrameBackGround::NumTextBox_Validate(clsNumTextBox& box) {
    for (int i = 0; i < 3; ++i) {
        // Only the box among txtR, txtG and txtB that matches the number box's text object sets
        // its bar.
        if (box.TextObject() != txt_[std::size_t(i)])
            continue;
        try {
            // The bar clamps a number outside 0..255, and its valueChanged stores the component
            // and records the step.
            hsc_[std::size_t(i)]->setValue(vb::CLng(box.TextObject()->text()));
        } catch (const vb::VbError&) {
            // The number box let no such text through.
        }
    }
    return false;
}

std::int32_t frmFrameBackGround::BarsColor() const {
    // Example: red 0x40, green 0x80 and blue 0xFF give 0x4080FF.
    return hsc_[0]->value() << 16 | hsc_[1]->value() << 8 | hsc_[2]->value();
}
