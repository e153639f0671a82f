/*
 * Edits the project's stage size, frame rate and SWF version in a fixed-size dialog. Load copies
 * the project's values into the dialog's fields and boxes, exec runs it, and Apply writes an
 * accepted result back to the project and redraws what depends on it. OK copies the boxes' text
 * into the fields only once each number box accepts its text; Cancel, Escape and the close box go
 * through reject, which marks the dialog cancelled so that Apply does nothing. A tooltip for each
 * version button is shown through the dialog's own window messages.
 */
#include "ui/dialogs/frmPrjProperty.h"

#include "core/ShowingModal.h"
#include "core/StageSize.h"
#include "core/vb/convert.h"
#include "core/vb/text.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mToolTips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using SettingsDialogs::Twips;

} // namespace

frmPrjProperty::frmPrjProperty(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("プロジェクトのプロパティ"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // 3135 by 2010 twips at 15 twips a pixel: 209 by 134 pixels.
    setFixedSize(3135 / 15, 2010 / 15);

    QFont boxFont(QStringLiteral("ＭＳ ゴシック"), 9);
    boxFont.setPointSizeF(9.75);
    QFont labelFont(QStringLiteral("ＭＳ ゴシック"), 9);

    const auto framedBox = [this](const QString& caption, QRect place, clsFrame*& frame) {
        return SettingsDialogs::FramedBox(this, this, caption, place, frame);
    };
    picFraBase = framedBox(QStringLiteral("基本設定"), Twips(120, 60, 1500, 1290), fraBase_);
    picFraSWFVer =
        framedBox(QStringLiteral("SWFﾊﾞｰｼﾞｮﾝ"), Twips(1740, 60, 1275, 1275), fraSWFVer_);

    const auto numberBox = [&](const QString& label, int top, QLineEdit*& box) {
        auto* caption = new QLabel(label, picFraBase);
        caption->setFont(labelFont);
        caption->setGeometry(Twips(90, top + 30, 630, 255));
        box = new QLineEdit(picFraBase);
        box->setFont(boxFont);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(Twips(720, top, 615, 255));
        auto* number = new clsNumTextBox(this);
        number->TextObject(box);
        return number;
    };
    m_ntxtWidth = numberBox(QStringLiteral("幅　："), 240, txtCanvasWidth);
    m_ntxtHeight = numberBox(QStringLiteral("高さ："), 570, txtCanvasHeight);
    m_ntxtFrameRate = numberBox(QStringLiteral("FPS ："), 900, txtFrameRate);
    // The rate keeps two decimals: its widest value shows whole, the sizes' boxes above it
    // widening with it as one column.
    FitTexts::Widen({txtCanvasWidth, txtCanvasHeight, txtFrameRate}, QStringLiteral("99.99"));
    for (clsNumTextBox* size : {m_ntxtWidth, m_ntxtHeight}) {
        // Both sizes share the stage's allowed range; the rate below takes 0.01 to 100.
        size->mode(0);
        size->Min(StageSize::Min);
        size->Max(StageSize::Max);
    }
    m_ntxtFrameRate->mode(2);
    m_ntxtFrameRate->Min(0.01);
    m_ntxtFrameRate->Max(100);
    // The rate box's Validate also rounds its text.
    connect(m_ntxtFrameRate, &clsNumTextBox::Validate, this, &frmPrjProperty::frameRateValidate);

    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < Versions.size(); ++i) {
        optSWFVer[i] = new QRadioButton(QStringLiteral("SWF%1").arg(Versions[i]), picFraSWFVer);
        // One button per version, 240 twips apart downwards, each with its version number as its
        // group id.
        optSWFVer[i]->setGeometry(Twips(210, 240 + 240 * static_cast<int>(i), 855, 255));
        group->addButton(optSWFVer[i], Versions[i]);
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(Twips(480, 1440, 1215, 495));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cmdCancel->setGeometry(Twips(1830, 1440, 1215, 495));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrjProperty::okClicked);
    // Enter in a number box is the box's own key: an accepted value then presses OK.
    for (clsNumTextBox* box : {m_ntxtWidth, m_ntxtHeight, m_ntxtFrameRate})
        connect(box, &clsNumTextBox::PressEnter, this, [this](bool Cancel) {
            if (!Cancel)
                cmdOK->click();
        });
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrjProperty::reject);
    // Cancel does not make the focused number box validate, so a box holding refused text does not
    // stop the dialog from closing.
    clsNumTextBox::CausesValidation(cmdCancel, false);

    hVersionTip = mToolTips::CreateToolTipWindow(this);
    for (QRadioButton* option : optSWFVer)
        hVersionTip->AddTool(option, VersionTip(group->id(option)),
                             reinterpret_cast<std::intptr_t>(option));

    m_inSC = new clsSubClass(this);
    connect(m_inSC, &clsSubClass::WndProc, this,
            [this](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t& lParam,
                   std::intptr_t&, bool&) {
                // The tooltip's notifications reach the dialog as WM_NOTIFY and are passed on to
                // the shown tip.
                if (uMsg == modSubClass::WM_NOTIFY)
                    hShownVersionTip.Notify(lParam);
            });
    m_inSC->SubClass(this);
    FitTexts::Fit(this);
}

frmPrjProperty::~frmPrjProperty() {
    // The tip's timer and the subclassing are ended while the dialog still exists.
    hShownVersionTip.tmrToolTip.stop();
    m_inSC->UnSubClass();
}

// Texts exist for versions 4, 6, 7 and 8; any other version gets an empty tip.
QString frmPrjProperty::VersionTip(std::int32_t version) {
    switch (version) {
    case 4:
        return QStringLiteral("***** SWF4 [FLASH4 相当] *****\n"
                              "クリップアクションが使用できません\n"
                              "ダイナミックテキストの自動サイズが使用できません\n"
                              "アクションスクリプトが特殊です（FLASH4及びFlash Liteの書式と異なります）");
    case 6:
        return QStringLiteral("***** SWF6 [FLASH MX 相当] *****\nアクションスクリプト Ver.1");
    case 7:
        return QStringLiteral("***** SWF7 [FLASH MX 2004 相当] *****\nアクションスクリプト Ver.2");
    case 8:
        return QStringLiteral("***** SWF8 [FLASH8 相当] *****\nアクションスクリプト Ver.2\n"
                              "フィルタエフェクト等のアクションスクリプトを使用することができます");
    default:
        return QString();
    }
}

void frmPrjProperty::CanvasWidth(std::int32_t value) {
    CanvasWidth_ = value;
    txtCanvasWidth->setText(vb::CStr(value));
}

void frmPrjProperty::CanvasHeight(std::int32_t value) {
    CanvasHeight_ = value;
    txtCanvasHeight->setText(vb::CStr(value));
}

void frmPrjProperty::FrameRate(float value) {
    FrameRate_ = value;
    txtFrameRate->setText(vb::CStr(value));
}

void frmPrjProperty::SWFVersion(std::int32_t value) {
    SWFVersion_ = value;
    // A version without a button is stored but checks no button; OK then keeps the stored version,
    // since no checked button overwrites it.
    for (std::size_t i = 0; i < Versions.size(); ++i)
        if (Versions[i] == value)
            optSWFVer[i]->setChecked(true);
}

// The rate keeps at most two decimals and shows no trailing zeros.
void frmPrjProperty::frameRateValidate(bool&) {
    // "29.976" is rounded to "29.98" and "30.00" becomes "30" through the single-precision float.
    // The flag is left alone, so rounding never refuses the text.
    const double value = vb::CDbl(txtFrameRate->text());
    txtFrameRate->setText(vb::CStr(vb::CSng(vb::FormatFixed(value, 2))));
}

void frmPrjProperty::okClicked() {
    // The boxes accept only what their ranges allow; a box still holding refused text keeps the
    // dialog open with the number box's own message.
    for (clsNumTextBox* box : {m_ntxtWidth, m_ntxtHeight, m_ntxtFrameRate})
        if (box->m_Object_Validate())
            return;
    CanvasWidth_ = vb::CLng(txtCanvasWidth->text());
    CanvasHeight_ = vb::CLng(txtCanvasHeight->text());
    FrameRate_ = vb::CSng(txtFrameRate->text());
    for (std::size_t i = 0; i < Versions.size(); ++i)
        if (optSWFVer[i]->isChecked())
            SWFVersion_ = Versions[i];
    // Cleared again here in case an earlier reject set it.
    blCancel_ = false;
    accept();
}

void frmPrjProperty::reject() {
    blCancel_ = true;
    QDialog::reject();
}

namespace PrjProperty {

void Load(frmPrjProperty& dialog, const PrjPropertyTarget& target) {
    dialog.CanvasWidth(target.MainWidth());
    dialog.CanvasHeight(target.MainHeight());
    dialog.FrameRate(target.ProjectFPS());
    dialog.SWFVersion(target.SWFVersion());
}

void Apply(const frmPrjProperty& dialog, PrjPropertyTarget& target) {
    if (dialog.blCancel())
        return;
    // Each change is judged against the project's values before they are written.
    const bool sizeChanged = dialog.CanvasWidth() != target.MainWidth() ||
                             dialog.CanvasHeight() != target.MainHeight();
    const bool versionChanged = dialog.SWFVersion() != target.SWFVersion();
    target.MainWidth(dialog.CanvasWidth());
    target.MainHeight(dialog.CanvasHeight());
    target.SWFVersion(dialog.SWFVersion());
    mdlSWFTag::CurrentSWFVersion = dialog.SWFVersion();
    // Only versions below 5 set it: SWF4 turns it on, SWF6 to SWF8 turn it off.
    target.FontAdminSJis(dialog.SWFVersion() < 5);
    const bool rateChanged = dialog.FrameRate() != target.ProjectFPS();
    if (rateChanged) {
        target.ProjectFPS(dialog.FrameRate());
        // Only shown waveforms are redrawn for the new rate.
        if (target.blWaveDisp())
            target.ReDrawTimeLineRows();
    }
    target.ShowMainCaption();
    // The canvas is resized only when nEditSprite is −1.
    if (target.nEditSprite() == -1)
        target.SetCanvasSize();
    target.ShowEditSWFBitmap(0);
    // A new rate also refreshes an FLV symbol's preview and, when TimeMode is on, the timeline's
    // scale and layers.
    if (rateChanged) {
        if (target.CurrentSymbolIsFLV())
            target.RefreshSymbolPreview();
        if (target.TimeMode()) {
            target.DrawTimeLineScale(true);
            target.DispLayers();
        }
    }
    // No undo step records the change, yet the project no longer matches its file: without
    // this, closing would drop the new properties without asking to save.
    if (sizeChanged || versionChanged || rateChanged)
        target.MarkProjectModified();
}

void Run(PrjPropertyTarget& target, QWidget* owner) {
    // Stays in scope for the whole of Run, from before the dialog is made until after Apply
    // returns.
    const prompt::ShowingModal showing([&target](bool on) { target.blShowModal(on); });
    frmPrjProperty dialog(owner);
    Load(dialog, target);
    dialog.exec();
    Apply(dialog, target);
}

} // namespace PrjProperty
