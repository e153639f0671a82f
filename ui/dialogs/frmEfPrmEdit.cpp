/*
 * Edits the effect of one clsEffectElement: its kind (index 2 is the loop kind), a template picked
 * from catalogues read from the effect folders, the per-letter options, and the template's
 * parameter values in a grid with one in-place editor. inObjText binds the element and keeps a
 * Copy of it, and from then on most controls write straight into the element as they change.
 * Cancel, Esc and the close box copy the kept state back, while OK keeps the edits and restores
 * only the blEffect flag. The catalogues are read once in the constructor and freed on closing.
 * EfPrmEdit::Run drives the dialog modally.
 */
#include "ui/dialogs/frmEfPrmEdit.h"

#include "core/MdlFileOperation.h"
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/like.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/mdlMainEffect.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

using SettingsDialogs::FramedBox;

// The widest range a number parameter may have (the limits of a single-precision value).
constexpr double kLowest = -3.402823E+38;
// Used for an open end when one side of a number parameter's range is not numeric.
constexpr double kHighest = 3.402823E+38;

// Grid geometry, pixels.
constexpr int kGridTop = 252;
// Grid geometry consts.
constexpr int kMargin = 4;
constexpr int kButtonWidth = 100;
constexpr int kEffectFrameWidth = 336;
constexpr int kVersionFrameWidth = 84;
constexpr int kPreviewRowWidth = 556;

// Right-aligned caption label placed at `place` in `parent`.
QLabel* caption(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Sets mode and range before attaching the box.
clsNumTextBox* numberBox(QObject* owner, QLineEdit* box, std::int32_t mode, double min,
                         double max) {
    auto* number = new clsNumTextBox(owner);
    number->mode(mode);
    number->Min(min);
    number->Max(max);
    number->TextObject(box);
    return number;
}

} // namespace

// No element is bound until inObjText, so every handler that writes checks element_ first.
frmEfPrmEdit::frmEfPrmEdit(EfPrmEditTarget& target, QWidget* parent)
    : ModalEditorDialog(parent), target_(target) {
    setWindowTitle(QStringLiteral("エフェクト編集"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    // Resized by its border: a size grip would stand over the grid's corner.

    buildEffectFrame();
    buildPreviewRow();
    buildGrid();

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    // Neither Enter nor Esc closes the dialog by itself.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmEfPrmEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEfPrmEdit::cmdCancel_Click);
    // Cancel throws every edit away: a number typed last is not checked either.
    clsNumTextBox::CausesValidation(cmdCancel, false);

    // Never smaller than the grid and the rows above it; the first size is at least 600 pixels
    // wide and 470 high.
    setMinimumSize(MinimumClientSize());
    resize(std::max(MinimumClientSize().width(), 600), 470);
    layoutControls();
    // Starts with no in-place editor and no edit state.
    HideInputControls();
    // The catalogues are read once the controls exist; the combo box stays empty until a kind is
    // chosen.
    LoadEffectFiles();
}

frmEfPrmEdit::~frmEfPrmEdit() = default;

void frmEfPrmEdit::buildEffectFrame() {
    PictureBox* box =
        FramedBox(this, this, QString(), QRect(kMargin, 2, kEffectFrameWidth, 180), frames_[0]);
    const char16_t* kinds[] = {u"登場", u"消失", u"繰り返し"};
    for (int i = 0; i < 3; ++i) {
        optEffectInOut[i] = new QRadioButton(QString::fromUtf16(kinds[i]), box);
        // Three kind buttons, 84 pixels apart.
        optEffectInOut[i]->setGeometry(8 + 84 * i, 12, 82, 20);
        connect(optEffectInOut[i], &QRadioButton::clicked, this,
                [this, i] { optEffectInOut_Click(i); });
    }
    cboEffect = new QComboBox(box);
    cboEffect->setGeometry(8, 36, kEffectFrameWidth - 16, 22);
    cboEffect->setMaxVisibleItems(24);
    // activated comes only from the user, so the setCurrentIndex calls in this file never run
    // cboEffect_Click by themselves.
    connect(cboEffect, &QComboBox::activated, this, [this] { cboEffect_Click(); });
    caption(box, QStringLiteral("作者："), QRect(8, 62, 44, 18));
    lblEfAuthor = new QLabel(box);
    lblEfAuthor->setGeometry(54, 62, kEffectFrameWidth - 62, 18);
    lblEfComment = new QLabel(box);
    lblEfComment->setGeometry(8, 82, kEffectFrameWidth - 16, 34);
    lblEfComment->setWordWrap(true);
    lblEfComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* label : {lblEfAuthor, lblEfComment})
        label->setTextFormat(Qt::PlainText);

    chkEfApplyOne = new QCheckBox(QStringLiteral("1文字毎"), box);
    chkEfApplyOne->setGeometry(8, 122, 82, 20);
    connect(chkEfApplyOne, &QCheckBox::clicked, this, [this] { chkEfApplyOne_Click(); });
    caption(box, QStringLiteral("間隔："), QRect(90, 122, 44, 20));
    txtEfInterval = new QLineEdit(box);
    txtEfInterval->setGeometry(136, 122, 52, 20);
    // Interval box, 0 to 1000; it is written to the element only when validated.
    m_ntxtEfInterval = numberBox(this, txtEfInterval, 0, 0, 1000);
    connect(m_ntxtEfInterval, &clsNumTextBox::Validate, this, [this](bool&) {
        if (element_)
            element_->EffectInterval(vb::CLng(txtEfInterval->text()));
    });
    caption(box, QStringLiteral("順序："), QRect(190, 122, 44, 20));
    cboEfIntervalType = new QComboBox(box);
    cboEfIntervalType->setGeometry(236, 121, 92, 22);
    for (const char16_t* order : {u"左から", u"右から", u"中から", u"端から", u"ﾗﾝﾀﾞﾑ"})
        cboEfIntervalType->addItem(QString::fromUtf16(order));
    // The order's list index is stored as EfIntervalType.
    connect(cboEfIntervalType, &QComboBox::activated, this, [this](int index) {
        if (element_)
            element_->EfIntervalType(index);
    });
    chkEfAllStop = new QCheckBox(QStringLiteral("終了を揃える"), box);
    chkEfAllStop->setGeometry(8, 150, 140, 20);
    connect(chkEfAllStop, &QCheckBox::clicked, this, [this](bool on) {
        if (element_)
            element_->blAllStop(on);
    });
    // In the place of the check box, for the loop kind.
    lblLoopFrames = new QLabel(QStringLiteral("フレーム数："), box);
    lblLoopFrames->setGeometry(8, 150, 80, 20);
    txtLoopFrames = new QLineEdit(box);
    txtLoopFrames->setGeometry(90, 150, 60, 20);
    // Loop frames, 1 to 9999.
    m_ntxtLoopFrames = numberBox(this, txtLoopFrames, 0, 1, 9999);
    connect(m_ntxtLoopFrames, &clsNumTextBox::Validate, this, [this](bool&) {
        if (element_)
            element_->EffectFrames(vb::CLng(txtLoopFrames->text()));
    });

    PictureBox* versions =
        FramedBox(this, this, QString(),
                  QRect(kMargin + kEffectFrameWidth + 4, 2, kVersionFrameWidth, 128), frames_[1]);
    // Five version filters; each picks the SWFVersions entry at its index.
    const char16_t* names[] = {u"SWF8", u"SWF7", u"SWF6", u"SWF4", u"全て"};
    for (int i = 0; i < 5; ++i) {
        optSWF[i] = new QRadioButton(QString::fromUtf16(names[i]), versions);
        optSWF[i]->setGeometry(10, 10 + 22 * i, kVersionFrameWidth - 14, 20);
        connect(optSWF[i], &QRadioButton::clicked, this, [this] { optSWF_Click(); });
    }
    // Defaults before binding: the last version button and the first kind.
    optSWF[4]->setChecked(true);
    optEffectInOut[0]->setChecked(true);
}

void frmEfPrmEdit::buildPreviewRow() {
    PictureBox* size = FramedBox(this, this, QStringLiteral("プレビューサイズ"),
                                 QRect(kMargin, 186, 200, 58), frames_[2]);
    caption(size, QStringLiteral("幅："), QRect(4, 24, 30, 20));
    txtWidth = new QLineEdit(size);
    txtWidth->setGeometry(36, 24, 56, 20);
    caption(size, QStringLiteral("高さ："), QRect(96, 24, 40, 20));
    txtHeight = new QLineEdit(size);
    txtHeight->setGeometry(138, 24, 56, 20);
    m_ntxtWidth = numberBox(this, txtWidth, 0, 1, 9999);
    m_ntxtHeight = numberBox(this, txtHeight, 0, 1, 9999);

    PictureBox* frames = FramedBox(this, this, QStringLiteral("プレビューフレーム数"),
                                   QRect(kMargin + 206, 186, 200, 58), frames_[3]);
    // Frames bar and box share the range 1 to 999.
    hscFrames = new QScrollBar(Qt::Horizontal, frames);
    hscFrames->setGeometry(8, 26, 122, 18);
    hscFrames->setRange(1, 999);
    hscFrames->setPageStep(10);
    txtFrames = new QLineEdit(frames);
    txtFrames->setGeometry(136, 24, 56, 20);
    m_ntxtFrames = numberBox(this, txtFrames, 0, 1, 999);
    connect(hscFrames, &QScrollBar::valueChanged, this,
            [this](int value) { txtFrames->setText(QString::number(value)); });
    connect(hscFrames, &QScrollBar::sliderMoved, this,
            [this](int value) { txtFrames->setText(QString::number(value)); });
    // The bar clamps the typed number, and its valueChanged then writes the clamped number back
    // into the box.
    connect(m_ntxtFrames, &clsNumTextBox::Validate, this,
            [this](bool&) { hscFrames->setValue(vb::CLng(txtFrames->text())); });

    chkPrevCenter = new QCheckBox(QStringLiteral("中心"), this);
    chkPrevCenter->setGeometry(kMargin + 414, 210, 56, 20);
    cmdEffectPreview = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
    cmdEffectPreview->setGeometry(kMargin + 472, 204, 80, 30);
    cmdEffectPreview->setAutoDefault(false);
    connect(cmdEffectPreview, &QPushButton::clicked, this, [this] { cmdEffectPreview_Click(); });

    // The timeline's size; the frames are set from the key frame at binding.
    txtWidth->setText(QString::number(target_.CanvasWidth()));
    txtHeight->setText(QString::number(target_.CanvasHeight()));
    hscFrames->setValue(1);
    txtFrames->setText(QStringLiteral("1"));
}

// Four columns: name, value, default value and comment; only column 1, the value, is edited.
void frmEfPrmEdit::buildGrid() {
    picPrmTbl = new PictureBox(this);
    picPrmTbl->setFocusPolicy(Qt::ClickFocus);
    vscPrmTbl = new QScrollBar(Qt::Vertical, picPrmTbl);
    m_fgrdPrmTbl = new clsFlexGrid(this);
    m_fgrdPrmTbl->PictureBox(picPrmTbl);
    m_fgrdPrmTbl->VScrollBar(vscPrmTbl);
    m_fgrdPrmTbl->blRowSelectDisp(false);
    m_fgrdPrmTbl->CellHeight(17);
    m_fgrdPrmTbl->AddColItem(QStringLiteral("名称"), 128, 0);
    m_fgrdPrmTbl->AddColItem(QStringLiteral("設定値"), 96, 2);
    m_fgrdPrmTbl->AddColItem(QStringLiteral("デフォルト値"), 96, 2);
    m_fgrdPrmTbl->AddColItem(QStringLiteral("コメント"), -1, 0);
    connect(m_fgrdPrmTbl, &clsFlexGrid::SelChange, this, [this] { m_fgrdPrmTbl_SelChange(); });
    // Both a scroll and a bar change move the editor along with its row.
    connect(m_fgrdPrmTbl, &clsFlexGrid::Scroll, this, [this] { placeEditor(); });
    connect(m_fgrdPrmTbl, &clsFlexGrid::VscChange, this, [this] { placeEditor(); });

    txtInputNum = new QLineEdit(picPrmTbl);
    // Its range is set again for each number parameter when a row is selected.
    m_ntxtInputNum = numberBox(this, txtInputNum, 3, -1, -1);
    connect(m_ntxtInputNum, &clsNumTextBox::Validate, this,
            [this](bool&) { commitEdit(txtInputNum->text()); });
    cboInput = new QComboBox(picPrmTbl);
    // filling_ stops a commit while the list is being refilled or set in code.
    connect(cboInput, &QComboBox::activated, this, [this] {
        if (!filling_)
            commitEdit(cboInput->currentText());
    });
    txtInput = new QLineEdit(picPrmTbl);
    // The text editor commits when it is left and on Enter.
    txtInput->installEventFilter(this);
    // All three editors are one pixel wider than the 96-pixel value column.
    for (QWidget* editor : std::initializer_list<QWidget*>{txtInputNum, cboInput, txtInput})
        editor->resize(96 + 1, 19);
}

// Width is the largest of the grid, the upper row (336 + 4 + 84 + 8 + 100 = 532) and the preview
// row (556), plus both margins. With a narrower grid that gives 564. Height leaves room for the
// header and one row.
QSize frmEfPrmEdit::MinimumClientSize() const {
    // The grid's columns, plus one pixel without the scroll bar.
    std::int32_t gridWidth = m_fgrdPrmTbl->MinWidth();
    // A maximum of 0 means the grid does not scroll.
    if (vscPrmTbl->maximum() == 0)
        gridWidth += 1;
    const int upper = kEffectFrameWidth + 4 + kVersionFrameWidth + 8 + kButtonWidth;
    const int width = std::max({gridWidth, upper, kPreviewRowWidth}) + 2 * kMargin;
    const int height =
        kGridTop + m_fgrdPrmTbl->ColHeight() + m_fgrdPrmTbl->CellHeight() + 2 + kMargin;
    return QSize(width, height);
}

// The grid fills everything below kGridTop with its 17-pixel bar at the right; OK and Cancel stand
// in the top-right corner.
void frmEfPrmEdit::layoutControls() {
    const int w = width();
    picPrmTbl->setGeometry(kMargin, kGridTop, w - 2 * kMargin, height() - kGridTop - kMargin);
    vscPrmTbl->setGeometry(picPrmTbl->width() - 17, 0, 17, picPrmTbl->height());
    cmdOK->setGeometry(w - kMargin - kButtonWidth, 8, kButtonWidth, 28);
    cmdCancel->setGeometry(w - kMargin - kButtonWidth, 42, kButtonWidth, 28);
    m_fgrdPrmTbl->Refresh();
    placeEditor();
}

void frmEfPrmEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

// With editor_ and editRow_ reset, placeEditor does nothing, and with editParam_ reset, commitEdit
// does nothing, until a row is selected again.
void frmEfPrmEdit::HideInputControls() {
    // An editor that loses the focus by hiding commits to its own parameter.
    txtInputNum->hide();
    cboInput->hide();
    txtInput->hide();
    editor_ = nullptr;
    editRow_ = -1;
    editParam_.reset();
}

// ---- Catalogues

void frmEfPrmEdit::LoadEffectFiles() {
    // Reading a template sets the file version of the project being read.
    const std::int32_t version = ProjectFileVersion;
    // Each kind is read again from its own folder, so files added since the last read are seen.
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        EffectCatalogue& catalogue = catalogues_[std::size_t(kind)];
        catalogue.Clear();
        // The order generation takes the first file of a title in.
        const QDir dir(StoredPath::ToNative(mdlMain::EffectFolder(kind)));
        const QStringList names =
            dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            const QString extension = MdlFileOperation::GetFileExt(name).toLower();
            // Only .jxv and .jxvz files, of any letter case.
            if (extension != QLatin1String("jxv") && extension != QLatin1String("jxvz"))
                continue;
            try {
                auto effect = std::make_shared<clsEffectData>();
                // A file that fails to load is skipped. For a title that is already listed, the
                // first file in name order is kept.
                if (!mdlMain::LoadEffectFile(StoredPath::FromNative(dir.filePath(name)), *effect,
                                             kind, false))
                    continue;
                if (!catalogue.Exists(effect->Title()))
                    catalogue.Add(effect, effect->Title());
            } catch (const vb::VbError&) {
                // That file is left out; the listing goes on.
            }
        }
    }
    ProjectFileVersion = version;
}

// Version 0 accepts every title. Otherwise, "[SWF8]Fade" lowers to "[swf8]fade", matches the
// pattern, and has its "]" at 5, so mid(4, 1) gives "8", which matches version 8. A title with no
// "[swf" opening never matches.
bool frmEfPrmEdit::TitleMatchesVersion(const QString& title, std::int32_t version) {
    if (version == 0)
        return true;
    const QString lower = title.toLower();
    // "[swf", then a "]" somewhere after it.
    if (!vb::Like(lower, u"[[]swf*]*"))
        return false;
    const qsizetype close = lower.indexOf(u']', 4);
    const auto number = vb::ParseNumber(QStringView(lower).mid(4, close - 4));
    return number && *number == double(version);
}

// Only titles that fit the checked version are listed, and the list ends with nothing selected.
void frmEfPrmEdit::SetEffectList(const EffectCatalogue& catalogue) {
    const std::int32_t version = selectedVersion();
    const QSignalBlocker quiet(cboEffect);
    cboEffect->clear();
    catalogue.ForEach([&](const std::shared_ptr<clsEffectData>& effect) {
        if (TitleMatchesVersion(effect->Title(), version))
            cboEffect->addItem(effect->Title());
    });
    cboEffect->setCurrentIndex(-1);
}

// With no kind checked, the first kind is taken.
std::int32_t frmEfPrmEdit::selectedKind() const {
    for (std::int32_t i = 0; i < 3; ++i)
        if (optEffectInOut[std::size_t(i)]->isChecked())
            return i;
    return 0;
}

std::int32_t frmEfPrmEdit::selectedVersion() const {
    for (std::size_t i = 0; i < optSWF.size(); ++i)
        if (optSWF[i]->isChecked())
            return SWFVersions[i];
    return 0;
}

// False while inObjText runs before the dialog is shown, so binding neither renames the element
// nor moves the focus.
bool frmEfPrmEdit::onScreen() const {
    return isVisible();
}

// ---- Kind, filter and template

void frmEfPrmEdit::optEffectInOut_Click(std::int32_t index) {
    optEffectInOut[std::size_t(index)]->setChecked(true);
    SetEffectList(catalogues_[std::size_t(index)]);
    if (element_)
        element_->EffectType(index);
    const bool loop = index == 2;
    chkEfAllStop->setVisible(!loop);
    chkEfAllStop->setEnabled(chkEfApplyOne->isChecked());
    lblLoopFrames->setVisible(loop);
    txtLoopFrames->setVisible(loop);
    cboEffect->setCurrentIndex(-1);
    if (onScreen())
        cboEffect_Click();
}

void frmEfPrmEdit::optSWF_Click() {
    optEffectInOut_Click(selectedKind());
}

// An empty title stands for no selection. The name and parameters are reset only on screen and
// when the title really changes, so binding keeps the stored parameters.
void frmEfPrmEdit::cboEffect_Click() {
    const QString title = cboEffect->currentIndex() >= 0 ? cboEffect->currentText() : QString();
    if (element_ && onScreen() && title != element_->EffectName()) {
        element_->EffectName(title);
        element_->colEffectPrm(nullptr);
    }
    const EffectCatalogue& catalogue = catalogues_[std::size_t(selectedKind())];
    // No template means no author, no comment and an empty grid.
    if (title.isEmpty() || !catalogue.Exists(title)) {
        lblEfAuthor->clear();
        lblEfComment->clear();
        shown_.reset();
        m_fgrdPrmTbl->Clear();
        m_fgrdPrmTbl->Refresh();
        HideInputControls();
        return;
    }
    const auto& effect = catalogue.Item(title);
    lblEfAuthor->setText(effect->Author());
    lblEfComment->setText(effect->Comment());
    // The template's parameters go to the element through colEffectPrm2; the grid then shows the
    // element's list when it has any entries.
    if (element_)
        element_->colEffectPrm2(effect->colPrm());
    if (element_ && element_->colEffectPrm() && element_->colEffectPrm()->Count() > 0) {
        colEffectPrm(element_->colEffectPrm());
    } else {
        shown_.reset();
        m_fgrdPrmTbl->Clear();
        m_fgrdPrmTbl->Refresh();
        HideInputControls();
    }
}

// The editor is hidden first because the rows are about to be rebuilt; each row's four
// tab-separated fields fill the four columns.
void frmEfPrmEdit::colEffectPrm(const std::shared_ptr<EffectParamCollection>& value) {
    HideInputControls();
    shown_ = value;
    m_fgrdPrmTbl->Clear();
    if (!shown_) {
        m_fgrdPrmTbl->Refresh();
        return;
    }
    // Adding the first row selects it, which places its editor.
    shown_->ForEach([this](const std::shared_ptr<clsEffectParam>& p) {
        m_fgrdPrmTbl->AddItem(
            p->Name2() + u'\t' + p->Value() + u'\t' + p->DefValue() + u'\t' + p->Comment(), -1);
    });
    m_fgrdPrmTbl->Refresh();
}

// ---- In-grid editors

void frmEfPrmEdit::m_fgrdPrmTbl_SelChange() {
    if (m_fgrdPrmTbl->Rows() == 0 || !shown_)
        return;
    HideInputControls();
    // Hiding can commit through a focus change, so shown_ is checked again.
    if (!shown_)
        return;
    const std::int32_t row = m_fgrdPrmTbl->Row();
    if (row < 0 || row >= shown_->Count())
        return;
    const auto& p = shown_->Item(row + 1);
    const QStringList parts = p->ParamElement().split(u',');
    QString text = m_fgrdPrmTbl->Text(1);
    switch (p->ParamType()) {
    case clsEffectParam::Number: {
        // ParamElement holds "min,max". "10,0" gives 0 to 10 after the swap, and ",5" gives
        // kLowest to 5; any other number of parts switches the range off.
        if (parts.size() == 2) {
            double min = vb::IsNumeric(parts[0]) ? vb::CDbl(parts[0]) : kLowest;
            double max = vb::IsNumeric(parts[1]) ? vb::CDbl(parts[1]) : kHighest;
            if (min > max)
                std::swap(min, max);
            m_ntxtInputNum->Min(min);
            m_ntxtInputNum->Max(max);
        } else {
            m_ntxtInputNum->RangeEnable(false);
        }
        editor_ = txtInputNum;
        break;
    }
    case clsEffectParam::Choice: {
        // The choices are the comma-separated parts with spaces trimmed.
        filling_ = true;
        cboInput->clear();
        QStringList choices;
        for (const QString& part : parts)
            choices.push_back(part.trimmed());
        cboInput->addItems(choices);
        filling_ = false;
        // A value counts when it is one of the choices; anything else (also a piece of the list
        // text) is replaced by the default.
        if (!text.isEmpty() && !choices.contains(text)) {
            prompt::MsgBox(QStringLiteral("不正な値が設定されています。\r\n"
                                          "デフォルトの値へ変更します。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            text = p->DefValue();
            m_fgrdPrmTbl->Text(1, text);
            p->Value(text);
        }
        editor_ = cboInput;
        break;
    }
    default:
        editor_ = txtInput;
        break;
    }
    // The row and the parameter are recorded so a commit goes to this parameter only.
    editRow_ = row;
    editParam_ = p;
    if (editor_ == cboInput) {
        filling_ = true;
        // A value that is no choice (a default outside the list) leaves no entry selected.
        cboInput->setCurrentIndex(cboInput->findText(text, Qt::MatchExactly));
        filling_ = false;
    } else {
        // Every editor other than cboInput is one of the two line edits.
        auto* box = static_cast<QLineEdit*>(editor_);
        box->setText(text);
        if (box == txtInputNum)
            m_ntxtInputNum->DefaultString(text);
    }
    placeEditor();
    editor_->show();
    // The focus moves only while the dialog is shown.
    if (onScreen())
        editor_->setFocus(Qt::OtherFocusReason);
}

// RowTop is in twips, so it is divided down to pixels. A row scrolled above the first visible one
// puts the editor out of sight above the grid.
void frmEfPrmEdit::placeEditor() {
    if (!editor_ || editRow_ < 0)
        return;
    const int top = int(m_fgrdPrmTbl->RowTop(editRow_) / PictureBox::TwipsPerPixel) - 1;
    // Above the first visible row the editor goes out of sight above the grid.
    const int y = top < m_fgrdPrmTbl->ColHeight() - 1 ? -editor_->height() - 100 : top;
    editor_->move(m_fgrdPrmTbl->ColLeft(1), y);
}

// The parameter always takes the text; the grid cell is updated only while its row still shows
// that same parameter.
void frmEfPrmEdit::commitEdit(const QString& text) {
    if (!editParam_)
        return;
    editParam_->Value(text);
    if (shown_ && editRow_ >= 0 && editRow_ < shown_->Count() &&
        shown_->Item(editRow_ + 1) == editParam_)
        m_fgrdPrmTbl->TextMatrix(editRow_, 1, text);
}

// Only the free-text editor, and only while it is the current editor, commits on leaving and on
// Enter. Enter is then consumed and goes no further.
bool frmEfPrmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtInput && editor_ == txtInput) {
        if (event->type() == QEvent::FocusOut) {
            commitEdit(txtInput->text());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEdit(txtInput->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Per-letter options

void frmEfPrmEdit::chkEfApplyOne_Click() {
    const bool on = chkEfApplyOne->isChecked();
    if (element_)
        element_->blApplyOne(on);
    txtEfInterval->setEnabled(on);
    cboEfIntervalType->setEnabled(on);
    const bool loop = selectedKind() == 2;
    chkEfAllStop->setVisible(!loop);
    chkEfAllStop->setEnabled(on);
    lblLoopFrames->setVisible(loop);
    txtLoopFrames->setVisible(loop);
}

// ---- Binding and ending

void frmEfPrmEdit::inObjText(clsEffectElement& element) {
    element_ = &element;
    kept_ = element.Copy();
    // The preview shows the effect while the dialog is open.
    element.blEffect(true);

    const std::int32_t type = element.EffectType();
    // Types 0 and 1 keep their index, and any other type is shown as the loop kind.
    optEffectInOut_Click(type == 0 ? 0 : type == 1 ? 1 : 2);
    // MatchFixedString compares without letter case; a name that is not listed leaves no
    // selection.
    cboEffect->setCurrentIndex(cboEffect->findText(element.EffectName(), Qt::MatchFixedString));

    if (element.ApplyOneEnable()) {
        txtEfInterval->setText(QString::number(element.EffectInterval()));
        const std::int32_t order = element.EfIntervalType();
        // An order outside the list leaves no entry selected.
        cboEfIntervalType->setCurrentIndex(order >= 0 && order < cboEfIntervalType->count() ? order
                                                                                            : -1);
        chkEfAllStop->setChecked(element.blAllStop());
    } else {
        txtEfInterval->clear();
    }
    txtLoopFrames->setText(QString::number(element.EffectFrames()));
    chkEfApplyOne->setEnabled(element.ApplyOneEnable());
    chkEfApplyOne->setChecked(element.blApplyOne());
    // Applies the per-letter state to the controls, then shows the bound template's parameters.
    chkEfApplyOne_Click();
    cboEffect_Click();

    // The preview's frames: the selected key frame's length, at most what the bar takes.
    std::int32_t frames = 1;
    if (const auto layer = target_.EditLayer())
        if (const auto key = layer->SelectObject())
            frames = key->DispCount();
    // For example, a key frame 1500 frames long is shown as 999.
    frames = std::clamp(frames, hscFrames->minimum(), hscFrames->maximum());
    hscFrames->setValue(frames);
    txtFrames->setText(QString::number(frames));
}

// When any visible, focused number box returns true from its validation, OK stops there and the
// dialog stays open.
void frmEfPrmEdit::cmdOK_Click() {
    // OK taken by its access key leaves the focus in the box typed last: commit it first.
    for (clsNumTextBox* number : {m_ntxtInputNum, m_ntxtEfInterval, m_ntxtLoopFrames, m_ntxtWidth,
                                  m_ntxtHeight, m_ntxtFrames}) {
        if (number->TextObject() && number->TextObject()->isVisible() &&
            number->TextObject()->hasFocus() && number->m_Object_Validate())
            return;
    }
    if (editor_ == txtInput && txtInput->hasFocus())
        commitEdit(txtInput->text());
    // Binding forced blEffect on for the preview, so the kept value is put back.
    if (element_)
        element_->blEffect(kept_->blEffect());
    // closed_ is set before done, so reject and closeEvent do not cancel a second time.
    closed_ = true;
    closing();
    done(QDialog::Accepted);
}

// Copying the kept state back undoes every edit that was written straight into the element,
// blEffect included.
void frmEfPrmEdit::cmdCancel_Click() {
    if (element_)
        kept_->CopyTo(*element_);
    blCancel_ = true;
    closed_ = true;
    closing();
    done(QDialog::Rejected);
}

// Esc goes through cmdCancel_Click, once.
void frmEfPrmEdit::reject() {
    if (!closed_)
        cmdCancel_Click();
}

void frmEfPrmEdit::closeEvent(QCloseEvent* event) {
    // The close box: as Cancel.
    if (!closed_)
        cmdCancel_Click();
    event->accept();
}

// Frees the grid's list and every loaded template once the dialog ends.
void frmEfPrmEdit::closing() {
    HideInputControls();
    shown_.reset();
    for (EffectCatalogue& catalogue : catalogues_)
        catalogue.Clear();
}

namespace EfPrmEdit {

// The dialog is bound to `element` through inObjText; the result is whatever RunModalEditor
// returns.
bool Run(clsEffectElement& element, EfPrmEditTarget& target, QWidget* owner) {
    return RunModalEditor<frmEfPrmEdit>(target, owner, QStringLiteral("Sub cmdEffectPrm_Click()"),
                                        [&](frmEfPrmEdit& dialog) { dialog.inObjText(element); });
}

} // namespace EfPrmEdit
