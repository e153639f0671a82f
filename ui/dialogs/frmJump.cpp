/*
 * Builds the jump dialog on a fixed layout given in twips and hands a frame number back to the
 * Jump::Run command. The number box can be typed into, stepped by the six buttons, or set by
 * picking an entry from the label list that SetLabelTbl fills. A press applies one step at once,
 * Timer1 repeats it while the button is held, and the release stops it. OK validates the box
 * through its clsNumTextBox, stores FrameNum and closes; Cancel, Esc and the close box set
 * blCancel. Run seeds the dialog from the timeline scroll bar and scrolls the bar to the chosen
 * frame on OK.
 */
#include "ui/dialogs/frmJump.h"

#include "core/ShowingModal.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Places a control; the form's geometry is given in twips.
void place(QWidget* control, float left, float top, float width, float height) {
    control->setGeometry(PictureBox::TwipsToPixels(left), PictureBox::TwipsToPixels(top),
                         PictureBox::TwipsToPixels(width), PictureBox::TwipsToPixels(height));
}

// A frame right-aligned in five characters; a longer number keeps its last five digits.
QString frameField(std::int32_t frame) {
    // For 42 this is "    42".right(5), which gives "   42".
    return (QStringLiteral("    ") + QString::number(frame)).right(5);
}

// The number a box shows; empty or unreadable text reads as 0.
double numberIn(const QLineEdit& box) {
    return vb::ParseNumber(box.text()).value_or(0.0);
}

} // namespace

frmJump::frmJump(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ジャンプ"));
    // A fixed-size tool window without minimize, maximize or help buttons.
    setWindowFlags((windowFlags() | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(PictureBox::TwipsToPixels(3990), PictureBox::TwipsToPixels(2370));

    picFrame1 = new PictureBox(this);
    picFrame1->setFocusPolicy(Qt::NoFocus);
    picFrame1->BackColor(SysColor::ButtonFace);
    place(picFrame1, 60, 60, 3870, 1215);
    fraFrame1_ = new clsFrame(this);
    fraFrame1_->PictureBox(picFrame1);

    // Row i sits 360 twips below row i - 1, and its buttons step by -steps[i] and +steps[i].
    static constexpr std::array<int, 3> steps{1, 10, 100};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float top = 120.0f + 360.0f * float(i);
        cmdMinus[i] = new QPushButton(QStringLiteral("-%1").arg(steps[i]), picFrame1);
        place(cmdMinus[i], 120, top, 1275, 255);
        cmdPlus[i] = new QPushButton(QStringLiteral("+%1").arg(steps[i]), picFrame1);
        place(cmdPlus[i], 2445, top, 1275, 255);
        // Bound to pressed, not clicked, so that the first step and the repeat start as soon as
        // the button goes down.
        connect(cmdMinus[i], &QPushButton::pressed, this, [this, i] { stepDown(-steps[i]); });
        connect(cmdPlus[i], &QPushButton::pressed, this, [this, i] { stepDown(steps[i]); });
        // Stepping leaves the focus (and a half-typed number) in the box: the box is not
        // validated by a step.
        for (QPushButton* button : {cmdMinus[i], cmdPlus[i]}) {
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::released, &Timer1, &QTimer::stop);
        }
    }
    txtFrameNum = new QLineEdit(picFrame1);
    txtFrameNum->setAlignment(Qt::AlignRight);
    place(txtFrameNum, 1560, 480, 720, 255);
    // The number takes the keys first: typing replaces the selected number.
    txtFrameNum->setFocus();

    Label1 = new QLabel(QStringLiteral("ラベル："), this);
    place(Label1, 60, 1425, 765, 255);
    cboLabel = new QComboBox(this);
    place(cboLabel, 825, 1380, 3105, 300);
    // The filter lets Enter in the list run OK; see eventFilter.
    cboLabel->installEventFilter(this);
    // The signal is blocked while SetLabelTbl fills the list, so only the user's choice writes the
    // box.
    connect(cboLabel, &QComboBox::currentIndexChanged, this, &frmJump::cboLabel_Click);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    place(cmdOK, 1275, 1800, 1215, 495);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    place(cmdCancel, 2715, 1800, 1215, 495);
    // Enter belongs to the number box and the list, never to a default button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmJump::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJump::reject);
    clsNumTextBox::CausesValidation(cmdCancel, false);

    // The box accepts MinFrame to MaxFrame, the same range that Timer1_Timer keeps.
    m_ntxtFrameNum = new clsNumTextBox(this);
    m_ntxtFrameNum->TextObject(txtFrameNum);
    m_ntxtFrameNum->mode(0);
    m_ntxtFrameNum->Min(MinFrame);
    m_ntxtFrameNum->Max(MaxFrame);
    // Enter in the box runs OK unless the signal reports Cancel.
    connect(m_ntxtFrameNum, &clsNumTextBox::PressEnter, this, [this](bool Cancel) {
        if (!Cancel)
            cmdOK_Click();
    });

    connect(&Timer1, &QTimer::timeout, this, &frmJump::Timer1_Timer);
    FitTexts::Fit(this);
}

// Stops the repeat so that no timeout arrives while the dialog is torn down.
frmJump::~frmJump() {
    Timer1.stop();
}

// The text is also given to the number box as its default string, then selected.
void frmJump::FrameNum(std::int32_t value) {
    FrameNum_ = value;
    txtFrameNum->setText(vb::CStr(value));
    m_ntxtFrameNum->DefaultString(txtFrameNum->text());
    txtFrameNum->selectAll();
}

void frmJump::SetLabelTbl(const LayerCollection& layers, std::int32_t lastFrame) {
    // Filling selects nothing: only the user's choice writes the number box.
    const QSignalBlocker block(cboLabel);
    cboLabel->clear();
    // A sorted list orders its entries by their code-page text; an entry goes after the ones
    // equal to it.
    std::vector<QByteArray> keys;
    // upper_bound puts a new key after its equal keys, and the list index mirrors the key's
    // position. With keys "[   10] …" and "[   30] …", a "[   20] …" entry goes to index 1. '{'
    // sorts after '[', so the last-frame entry follows every label.
    const auto add = [&](const QString& text, std::int32_t frame) {
        QByteArray key = vb::cp932::Encode(text);
        const auto at = std::upper_bound(keys.begin(), keys.end(), key);
        const int index = int(at - keys.begin());
        keys.insert(at, std::move(key));
        cboLabel->insertItem(index, text, frame);
    };
    for (const auto& layer : layers) {
        const auto& symbol = layer->SymbolData();
        // Only frame label layers contribute entries.
        if (!symbol || symbol->eType() != SymbolType::FrameLabel)
            continue;
        for (const auto& keyFrame : *layer) {
            // A key frame whose object is not a frame label still gets an entry, with an empty
            // name.
            const auto* label = dynamic_cast<const clsObjFrameLabel*>(keyFrame->Object().get());
            const QString name = label ? label->LabelName() : QString();
            add(u'[' + frameField(keyFrame->StartFrame()) + QStringLiteral("] ") + name,
                keyFrame->StartFrame());
        }
    }
    add(u'{' + frameField(lastFrame) + QStringLiteral("} *** 最終フレーム ***"), lastFrame);
    // With no entry selected, picking any entry, the first one included, raises the change signal.
    cboLabel->setCurrentIndex(-1);
}

// The first step is applied at once; because the timer is not yet running, Timer1_Timer keeps
// FirstInterval, so the first repeat comes 500 ms after the press.
void frmJump::stepDown(std::int32_t step) {
    Timer1Tag = QString::number(step);
    Timer1.setInterval(FirstInterval);
    Timer1_Timer();
    Timer1.start();
}

void frmJump::Timer1_Timer() {
    const double v = vb::ParseNumber(Timer1Tag).value_or(0.0) + numberIn(*txtFrameNum);
    // Values above 16000 become 16000 and 0 or less becomes 1. For 15995 + 10 the box shows 16000,
    // and for 5 - 10 it shows 1.
    const std::int32_t frame = v > MaxFrame ? MaxFrame : v <= 0 ? MinFrame : vb::CLng(v);
    txtFrameNum->setText(vb::CStr(frame));
    // Only timer-driven calls switch to the 100 ms repeat.
    if (Timer1.isActive())
        Timer1.setInterval(RepeatInterval);
}

void frmJump::cboLabel_Click(int index) {
    // The list reports -1 when it is cleared or reset; that writes nothing.
    if (index < 0)
        return;
    txtFrameNum->setText(vb::CStr(cboLabel->itemData(index).toInt()));
}

void frmJump::cmdOK_Click() {
    // The box is validated as leaving it for the button does; refused text keeps the dialog open.
    if (m_ntxtFrameNum->m_Object_Validate())
        return;
    blCancel_ = false;
    // The number is clamped to the 32-bit range before CLng; the box validation above has already
    // passed.
    FrameNum_ = vb::CLng(std::clamp(numberIn(*txtFrameNum), -2147483648.0, 2147483647.0));
    Timer1.stop();
    accept();
}

void frmJump::reject() {
    blCancel_ = true;
    Timer1.stop();
    QDialog::reject();
}

bool frmJump::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboLabel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the list runs OK and is consumed here, so the list never handles it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Jump {

// Without an edited layer the list offers frame 1.
std::int32_t LastFrame(const clsLayer* editLayer, std::int32_t nEndFrame) {
    if (!editLayer)
        return 1;
    const auto last = editLayer->EndObject();
    return last ? std::max(nEndFrame, last->endFrame()) : nEndFrame;
}

void ScrollTo(QScrollBar& hscTimeLine, std::int32_t frame) {
    // 64-bit arithmetic keeps frame + pageStep from overflowing. For frame 500, a page step of 100
    // and a maximum of 550, the maximum becomes 600 and the value 500.
    const std::int64_t needed = std::int64_t{frame} + hscTimeLine.pageStep();
    if (hscTimeLine.maximum() < needed)
        hscTimeLine.setMaximum(int(std::min<std::int64_t>(needed, INT32_MAX)));
    hscTimeLine.setValue(frame);
}

void Run(QWidget* owner, QScrollBar& hscTimeLine, const frmJump::LayerCollection& layers,
         const clsLayer* editLayer, std::int32_t nEndFrame, prompt::ModalFlag& blShowModal) {
    // The flag stays set for the lifetime of `showing`, which covers the whole modal run.
    const prompt::ShowingModal showing(blShowModal);
    frmJump dialog(owner);
    dialog.FrameNum(hscTimeLine.value());
    dialog.SetLabelTbl(layers, LastFrame(editLayer, nEndFrame));
    dialog.exec();
    if (!dialog.blCancel())
        ScrollTo(hscTimeLine, dialog.FrameNum());
}

} // namespace Jump
