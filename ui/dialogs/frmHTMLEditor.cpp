/*
 * Edits the settings of the HTML page written beside a movie. The constructor reads every value
 * through the mdlMain getters, and okClicked writes them all back through the matching savers
 * before accepting. Each list-type setting is a ValueList: a combo box paired with a static list
 * of stored values whose positions match the combo's items. The size keeps three width/height
 * pairs (movie, pixel, percent), and cboSizeClick shows the pair for the chosen unit. MovieWidth
 * and MovieHeight must be called after construction and before exec, which is what Run does.
 */
#include "ui/dialogs/frmHTMLEditor.h"

#include "ui/dialogs/SettingsDialogs.h"

#include "core/vb/convert.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The box is made without a parent; adding it to the dialog's grid layout later reparents it to
// the dialog.
QComboBox* dropDown(const QStringList& items) {
    auto* box = new QComboBox;
    box->addItems(items);
    return box;
}

using SettingsDialogs::BoxNumber;

} // namespace

// Position i in each of these lists is the stored value of combo item i built in the constructor,
// e.g. Aligns index 2 "right" belongs to "右". An empty first entry stands for the default item;
// Qualities has none.
const QStringList& frmHTMLEditor::SizeUnits() {
    static const QStringList v{QString(), "pixel", "percent"};
    return v;
}
const QStringList& frmHTMLEditor::Aligns() {
    static const QStringList v{QString(), "left", "right", "top", "bottom"};
    return v;
}
const QStringList& frmHTMLEditor::SAligns() {
    static const QStringList v{QString(), "L", "R", "T", "B", "TL", "TR", "BL", "BR"};
    return v;
}
const QStringList& frmHTMLEditor::Qualities() {
    static const QStringList v{"low", "medium", "high", "best", "autolow", "autohigh"};
    return v;
}
const QStringList& frmHTMLEditor::WModes() {
    static const QStringList v{QString(), "opaque", "transparent"};
    return v;
}
const QStringList& frmHTMLEditor::Scales() {
    static const QStringList v{QString(), "noborder", "exactfit", "noscale"};
    return v;
}

// currentIndex is -1 when select found no item for the stored text, so that text is returned
// unchanged. For example, a stored "middle" is not in Aligns, so "middle" is saved back as it was
// read.
QString frmHTMLEditor::ValueList::value() const {
    const int index = box->currentIndex();
    return index >= 0 && index < values->size() ? values->at(index) : stored;
}

// stored is set before the index because value() falls back on it when indexOf gives -1 and the
// combo is left without a selection.
void frmHTMLEditor::select(ValueList& list, const QString& stored) {
    list.stored = stored;
    list.box->setCurrentIndex(static_cast<int>(list.values->indexOf(stored)));
}

frmHTMLEditor::frmHTMLEditor(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("HTMLの設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The captions are padded with spaces so their colons line up, which needs a fixed-width font.
    QFont labelFont(QStringLiteral("ＭＳ ゴシック"), 9);
    labelFont.setStyleHint(QFont::Monospace);

    cboSize = dropDown({QStringLiteral("ムービーに合わせる"), QStringLiteral("ピクセル"),
                        QStringLiteral("パーセント")});
    cboAlign = dropDown({QStringLiteral("デフォルト"), QStringLiteral("左"), QStringLiteral("右"),
                         QStringLiteral("上"), QStringLiteral("下")});
    cboSAlign = dropDown({QStringLiteral("中央"), QStringLiteral("左"), QStringLiteral("右"),
                          QStringLiteral("上"), QStringLiteral("下"), QStringLiteral("左上"),
                          QStringLiteral("右上"), QStringLiteral("左下"), QStringLiteral("右下")});
    cboQuality = dropDown({QStringLiteral("低"), QStringLiteral("中"), QStringLiteral("高"),
                           QStringLiteral("品質優先"), QStringLiteral("自動/低"),
                           QStringLiteral("自動/高")});
    cboWMode = dropDown(
        {QStringLiteral("標準"), QStringLiteral("不透明"), QStringLiteral("透明")});
    cboScale = dropDown({QStringLiteral("全て表示"), QStringLiteral("枠なし"),
                         QStringLiteral("フィット"), QStringLiteral("拡大/縮小なし")});
    chkPlay = new QCheckBox;
    chkLoop = new QCheckBox;
    chkMenu = new QCheckBox;
    chkAnchors = new QCheckBox;

    picFraSize = new PictureBox;
    picFraSize->setFocusPolicy(Qt::NoFocus);
    picFraSize->BackColor(SysColor::ButtonFace);
    fraSize_ = new clsFrame(this);
    fraSize_->Caption(QStringLiteral(" "));
    fraSize_->PictureBox(picFraSize);
    txtW = new QLineEdit;
    txtH = new QLineEdit;
    lblSize = new QLabel;
    auto* sizeRow = new QHBoxLayout(picFraSize);
    // The top margin leaves room below the frame's caption border, which is converted to pixels,
    // so the row does not overlap it.
    sizeRow->setContentsMargins(9, picFraSize->ToPixels(fraSize_->BorderTop()) + 6, 9, 6);
    sizeRow->addWidget(new QLabel(QStringLiteral("幅：")));
    sizeRow->addWidget(txtW);
    sizeRow->addWidget(new QLabel(QStringLiteral("×")));
    sizeRow->addWidget(new QLabel(QStringLiteral("高さ：")));
    sizeRow->addWidget(txtH);
    sizeRow->addWidget(lblSize);
    // Width and height boxes take whole numbers from 0 to 32000, for both the pixel and the
    // percent unit.
    const auto sizeBox = [this](QLineEdit* box) {
        auto* number = new clsNumTextBox(this);
        number->TextObject(box);
        number->mode(0);
        number->Min(0);
        number->Max(32000);
        return number;
    };
    m_ntxtW = sizeBox(txtW);
    m_ntxtH = sizeBox(txtH);

    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto line = [&](const QString& label, QWidget* control) {
        auto* caption = new QLabel(label);
        caption->setFont(labelFont);
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row++, 1);
    };
    line(QStringLiteral("サイズ          ："), cboSize);
    grid->addWidget(picFraSize, row++, 0, 1, 2);
    line(QStringLiteral("HTMLの位置      ："), cboAlign);
    line(QStringLiteral("Flashの位置     ："), cboSAlign);
    line(QStringLiteral("自動再生        ："), chkPlay);
    line(QStringLiteral("繰り返し再生    ："), chkLoop);
    line(QStringLiteral("メニュー表示    ："), chkMenu);
    line(QStringLiteral("画質            ："), cboQuality);
    line(QStringLiteral("ウィンドウモード："), cboWMode);
    line(QStringLiteral("伸縮            ："), cboScale);
    line(QStringLiteral("アンカーを出力  ："), chkAnchors);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmHTMLEditor::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmHTMLEditor::reject);
    // Pressing Cancel does not validate the number boxes, so invalid text in them cannot stop the
    // dialog from closing.
    clsNumTextBox::CausesValidation(cmdCancel, false);

    // stored stays empty until select fills it from the settings below.
    align_ = {cboAlign, &Aligns(), {}};
    salign_ = {cboSAlign, &SAligns(), {}};
    quality_ = {cboQuality, &Qualities(), {}};
    wmode_ = {cboWMode, &WModes(), {}};
    scale_ = {cboScale, &Scales(), {}};

    // Only a pixel or percent unit loads the saved size into its own pair. Otherwise
    // pixelWidth_/pixelHeight_ stay -1 for MovieWidth/MovieHeight to fill, and the percent pair
    // stays 100.
    const QString unit = mdlMain::GetHtmlSizeUnit();
    if (unit == QStringLiteral("pixel")) {
        pixelWidth_ = mdlMain::GetHtmlWidth();
        pixelHeight_ = mdlMain::GetHtmlHeight();
    } else if (unit == QStringLiteral("percent")) {
        percentWidth_ = mdlMain::GetHtmlWidth();
        percentHeight_ = mdlMain::GetHtmlHeight();
    }
    // An unknown or empty unit gives indexOf -1, which max turns into item 0, the movie size.
    cboSize->setCurrentIndex(std::max(0, static_cast<int>(SizeUnits().indexOf(unit))));
    // Called once by hand to fill the boxes, because setCurrentIndex ran before the signal was
    // connected.
    cboSizeClick();
    connect(cboSize, &QComboBox::currentIndexChanged, this, &frmHTMLEditor::cboSizeClick);
    select(align_, mdlMain::GetHtmlAlign());
    select(salign_, mdlMain::GetHtmlSAlign());
    select(quality_, mdlMain::GetHtmlQuality());
    select(wmode_, mdlMain::GetHtmlWMode());
    select(scale_, mdlMain::GetHtmlScale());
    chkPlay->setChecked(mdlMain::GetHtmlPlay());
    chkLoop->setChecked(mdlMain::GetHtmlLoop());
    chkMenu->setChecked(mdlMain::GetHtmlMenu());
    chkAnchors->setChecked(mdlMain::GetHtmlNamedAnchors());
}

// -1 means no pixel width was saved, so the movie width becomes the pixel default. For example,
// with a saved percent unit and a movie width of 550, switching to pixel shows 550. The text box
// is updated only while item 0 shows the movie size.
void frmHTMLEditor::MovieWidth(std::int32_t value) {
    movieWidth_ = value;
    if (pixelWidth_ == -1)
        pixelWidth_ = value;
    if (cboSize->currentIndex() == 0)
        txtW->setText(vb::CStr(value));
}

void frmHTMLEditor::MovieHeight(std::int32_t value) {
    movieHeight_ = value;
    if (pixelHeight_ == -1)
        pixelHeight_ = value;
    if (cboSize->currentIndex() == 0)
        txtH->setText(vb::CStr(value));
}

// Shows the size pair of the chosen unit; typed sizes are not kept when the unit changes.
void frmHTMLEditor::cboSizeClick() {
    const int unit = cboSize->currentIndex();
    txtW->setEnabled(unit != 0);
    txtH->setEnabled(unit != 0);
    // Unit 0 shows the movie size, 1 the pixel pair and 2 the percent pair. Whatever was typed in
    // the boxes is overwritten, not kept.
    const std::int32_t w = unit == 0 ? movieWidth_ : unit == 1 ? pixelWidth_ : percentWidth_;
    const std::int32_t h = unit == 0 ? movieHeight_ : unit == 1 ? pixelHeight_ : percentHeight_;
    txtW->setText(vb::CStr(w));
    txtH->setText(vb::CStr(h));
    lblSize->setText(unit == 2 ? QStringLiteral("％") : QStringLiteral("px"));
}

void frmHTMLEditor::okClicked() {
    const int unit = cboSize->currentIndex();
    // Item 0 saves an empty unit with width and height 0, so the movie size itself is never
    // written to the settings.
    mdlMain::SaveHtmlSizeUnit(SizeUnits().value(unit));
    mdlMain::SaveHtmlWidth(unit == 0 ? 0 : BoxNumber(txtW));
    mdlMain::SaveHtmlHeight(unit == 0 ? 0 : BoxNumber(txtH));
    mdlMain::SaveHtmlAlign(align_.value());
    mdlMain::SaveHtmlSAlign(salign_.value());
    mdlMain::SaveHtmlPlay(chkPlay->isChecked());
    mdlMain::SaveHtmlLoop(chkLoop->isChecked());
    mdlMain::SaveHtmlMenu(chkMenu->isChecked());
    mdlMain::SaveHtmlQuality(quality_.value());
    mdlMain::SaveHtmlWMode(wmode_.value());
    mdlMain::SaveHtmlScale(scale_.value());
    mdlMain::SaveHtmlNamedAnchors(chkAnchors->isChecked());
    accept();
}

namespace HTMLEditor {

// The result of exec is ignored; settings change only if OK runs okClicked.
void Run(std::int32_t MainWidth, std::int32_t MainHeight, QWidget* owner) {
    frmHTMLEditor dialog(owner);
    dialog.MovieWidth(MainWidth);
    dialog.MovieHeight(MainHeight);
    dialog.exec();
}

} // namespace HTMLEditor
