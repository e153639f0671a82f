/*
 * Runs the program's options dialog. The constructor builds four tab pages of controls placed in
 * twips and fills them from the stored settings through the mdlMain getters. OK first asks the
 * focused number box to accept its text, then writes every control back through the mdlMain Save
 * functions. `Option::Run` ties the steps together in a fixed order: `Remember` reads the old
 * anti-alias flag and editor font size, the dialog runs modally, and `Apply` compares the newly
 * saved settings with the main window's state through `OptionTarget`. `Apply` then redraws only
 * what changed.
 */
#include "ui/dialogs/frmOption.h"

#include "core/CommonDialog.h"
#include "core/ShowingModal.h"
#include "core/StoredPath.h"
#include "core/mdlColor.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/image/mdlImageFile.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/FontCombo.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

using SettingsDialogs::BoxNumber;
using SettingsDialogs::Twips;

// Sets the geometry and hands back the same pointer with its own type, so creating, placing and
// assigning a control fit in one expression.
template <typename Control>
Control* place(Control* control, QRect rect) {
    control->setGeometry(rect);
    return control;
}

QLabel* label(QWidget* parent, const QString& text, QRect rect) {
    return place(new QLabel(text, parent), rect);
}

QCheckBox* checkBox(QWidget* parent, const QString& text, QRect rect) {
    return place(new QCheckBox(text, parent), rect);
}

} // namespace

// The pages must exist before `load()`, because `load()` fills their controls and wraps some of
// them in number boxes. `FitTexts::Fit` runs last, once every control holds its text.
frmOption::frmOption(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("オプション"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The twip sizes are divided by 15, the twips per pixel at 96 dpi: 6015 becomes 401 pixels and
    // 6840 becomes 456.
    setFixedSize(6015 / 15, 6840 / 15);

    TabStrip1 = place(new QTabWidget(this), Twips(30, 30, 5955, 6195));
    const QString captions[] = {QStringLiteral("全般"), QStringLiteral("シンボル"),
                                QStringLiteral("エディタ"), QStringLiteral("Susie")};
    // `captions` is indexed by the same `i`, so it must keep one entry for each container.
    for (std::size_t i = 0; i < picTabContainer.size(); ++i) {
        // The page is created without a parent; `addTab` makes the tab widget its parent.
        picTabContainer[i] = new QWidget;
        picTabContainer[i]->setObjectName(QStringLiteral("picTabContainer%1").arg(i));
        TabStrip1->addTab(picTabContainer[i], captions[i]);
    }
    TabStrip1->setCurrentIndex(0);
    buildGeneralPage(picTabContainer[0]);
    buildSymbolPage(picTabContainer[1]);
    buildEditorPage(picTabContainer[2]);
    buildSusiePage(picTabContainer[3]);

    // The buttons take no focus: a number box keeps it, and the button first asks the box to
    // accept its text, as leaving the box would.
    cmdOK = place(new QPushButton(QStringLiteral("&OK"), this), Twips(3450, 6300, 1215, 495));
    cmdCancel = place(new QPushButton(QStringLiteral("キャンセル(&C)"), this),
                      Twips(4770, 6300, 1215, 495));
    for (QPushButton* button : {cmdOK, cmdCancel})
        button->setFocusPolicy(Qt::NoFocus);
    connect(cmdOK, &QPushButton::clicked, this, &frmOption::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOption::cmdCancel_Click);

    load();
    FitTexts::Fit(this);
}

frmOption::~frmOption() = default;

// `SettingsDialogs::FramedBox` returns the inner box and passes the frame back through `frame`.
// The frame is kept in `frames_`, and the group's controls go into the returned box.
PictureBox* frmOption::framedBox(QWidget* page, const QString& caption, QRect place) {
    clsFrame* frame = nullptr;
    PictureBox* box = SettingsDialogs::FramedBox(this, page, caption, place, frame);
    frames_.push_back(frame);
    return box;
}

// Wraps a line edit that already exists in a number box with mode 0 and the given bounds. The text
// is right-aligned so that numbers line up.
clsNumTextBox* frmOption::numberBox(QLineEdit* box, double min, double max) {
    box->setAlignment(Qt::AlignRight);
    auto* number = new clsNumTextBox(this);
    number->TextObject(box);
    number->mode(0);
    number->Min(min);
    number->Max(max);
    return number;
}

void frmOption::buildGeneralPage(QWidget* page) {
    PictureBox* undo = framedBox(page, QStringLiteral("アンドゥ・リドゥ （再起動後有効）"),
                                 Twips(0, 0, 3210, 915));
    undo->setObjectName(QStringLiteral("picFraUndoRedo"));
    label(undo, QStringLiteral("回数："), Twips(120, 270, 600, 255));
    txtUndoRedoMaxCnt = place(new QLineEdit(undo), Twips(720, 240, 1215, 285));
    label(undo, QStringLiteral("方式："), Twips(120, 570, 600, 255));
    // Index 0 is the whole-project method and index 1 the per-sprite one. `load` checks the button
    // at the stored type's index, and OK stores true exactly when button 0 is not checked.
    optUndoRedoType[0] =
        place(new QRadioButton(QStringLiteral("全体"), undo), Twips(720, 570, 780, 255));
    optUndoRedoType[1] = place(new QRadioButton(QStringLiteral("スプライト単位"), undo),
                               Twips(1500, 570, 1680, 255));

    PictureBox* publish =
        framedBox(page, QStringLiteral("パブリッシュ設定"), Twips(3270, 0, 2535, 1155));
    publish->setObjectName(QStringLiteral("picFraPublish"));
    chkTopToBottom = checkBox(publish, QStringLiteral("上から下へ"), Twips(90, 240, 2430, 255));
    chkSWFCompress =
        checkBox(publish, QStringLiteral("SWFファイルを圧縮する"), Twips(90, 510, 2430, 255));
    chkMakeHtml =
        checkBox(publish, QStringLiteral("HTMLファイルも保存する"), Twips(90, 780, 2430, 255));

    PictureBox* canvas = framedBox(page, QStringLiteral("キャンバス"), Twips(0, 990, 2295, 915));
    canvas->setObjectName(QStringLiteral("picFraCanvas"));
    label(canvas, QStringLiteral("グリッド幅   ："), Twips(120, 270, 1200, 255));
    txtGridWidth = place(new QLineEdit(canvas), Twips(1440, 240, 735, 285));
    chkCanvasBlank = checkBox(canvas, QStringLiteral("余白を表示："), Twips(120, 570, 1300, 255));
    txtCanvasBlank = place(new QLineEdit(canvas), Twips(1440, 555, 735, 285));

    PictureBox* preview = framedBox(page, QStringLiteral("プレビュー"), Twips(0, 1980, 5805, 1845));
    preview->setObjectName(QStringLiteral("picFraPreview"));
    chkPreviewPath =
        checkBox(preview, QStringLiteral("プレビューファイルをプロジェクトと同じフォルダに作成"),
                 Twips(120, 240, 5500, 255));
    chkIE = checkBox(preview, QStringLiteral("表示ブラウザをシステム既定のブラウザにする"),
                     Twips(120, 510, 5500, 255));
    chkStandAlone = checkBox(preview, QStringLiteral("スタンドアロンプレイヤーを指定する"),
                             Twips(120, 780, 5500, 255));
    txtStandAlonePath = place(new QLineEdit(preview), Twips(360, 1050, 4900, 285));
    cmdStandAloneBrowse =
        place(new QPushButton(QStringLiteral("..."), preview), Twips(5310, 1050, 375, 285));
    connect(cmdStandAloneBrowse, &QPushButton::clicked, this,
            &frmOption::cmdStandAloneBrowse_Click);
    label(preview, QStringLiteral("デフォルト："), Twips(120, 1440, 1100, 255));
    cboDefaultPreview = place(new QComboBox(preview), Twips(1260, 1410, 1800, 300));
    // The item order is the stored value: 0 built-in, 1 browser, 2 stand-alone. OK saves
    // `currentIndex()` directly.
    cboDefaultPreview->addItems(
        {QStringLiteral("内蔵"), QStringLiteral("ブラウザ"), QStringLiteral("スタンドアロン")});

    PictureBox* general = framedBox(page, QString(), Twips(0, 3900, 5805, 1815));
    general->setObjectName(QStringLiteral("picFrame1"));
    chkLoadView =
        checkBox(general, QStringLiteral("起動時にムービーを表示する"), Twips(120, 150, 5500, 255));
    chkMouseSelect = checkBox(general, QStringLiteral("キャンバスでのオブジェクト選択を許可する"),
                              Twips(120, 420, 5500, 255));
    // `clicked` fires only on a user click, not on `setChecked`. That is why `load` calls the
    // handler itself after setting the box.
    connect(chkMouseSelect, &QCheckBox::clicked, this, &frmOption::chkMouseSelect_Click);
    chkSameKeyFrameSelect = checkBox(
        general, QStringLiteral("選択中のオブジェクトと同じ開始フレームのオブジェクトのみ許可"),
        Twips(300, 690, 5490, 255));
    chkCanvasAA = checkBox(general, QStringLiteral("キャンバスのアンチエイリアス表示を許可する"),
                           Twips(120, 960, 5500, 255));
    chkSaveHtml = checkBox(general, QStringLiteral("プロジェクト保存時にHTML編集の情報も保存する"),
                           Twips(120, 1230, 5500, 255));
    chkDispWave = checkBox(general, QStringLiteral("ストリーミング再生時にWAVE波形を表示する"),
                           Twips(120, 1500, 5500, 255));
}

void frmOption::buildSymbolPage(QWidget* page) {
    PictureBox* morph =
        framedBox(page, QStringLiteral("モーフプレビューの設定"), Twips(0, 0, 1995, 615));
    morph->setObjectName(QStringLiteral("picFraMorphPrev"));
    label(morph, QStringLiteral("フレーム数："), Twips(120, 270, 1000, 255));
    txtMorphFrames = place(new QLineEdit(morph), Twips(1140, 240, 735, 285));

    PictureBox* font =
        framedBox(page, QStringLiteral("デフォルトのフォント名"), Twips(2070, 0, 3735, 615));
    font->setObjectName(QStringLiteral("picFraFontName"));
    cboFontName = place(new QComboBox(font), Twips(120, 240, 3495, 300));
}

void frmOption::buildEditorPage(QWidget* page) {
    PictureBox* editor = framedBox(page, QString(), Twips(0, 0, 5805, 1005));
    editor->setObjectName(QStringLiteral("picFraEditor"));
    label(editor, QStringLiteral("フォント名："), Twips(120, 150, 1000, 255));
    cboEditorFontName = place(new QComboBox(editor), Twips(1140, 120, 2700, 300));
    label(editor, QStringLiteral("サイズ："), Twips(3960, 150, 700, 255));
    txtEditorFontSize = place(new QLineEdit(editor), Twips(4680, 120, 735, 285));
    const QString captions[] = {QStringLiteral("文字色："), QStringLiteral("背景色：")};
    // Two colour rows, 2880 twips apart. For `i` = 1 the caption is at 3000, the swatch at 3840
    // and the code text at 4425.
    for (int i = 0; i < 2; ++i) {
        const int left = 120 + 2880 * i;
        label(editor, captions[i], Twips(left, 600, 800, 255));
        QLabel* swatch = place(new QLabel(editor), Twips(left + 840, 585, 495, 240));
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch->setAutoFillBackground(true);
        swatch->setCursor(Qt::PointingHandCursor);
        // The swatch is a plain label, so its clicks reach the dialog only through `eventFilter`.
        swatch->installEventFilter(this);
        lblEditorColor[std::size_t(i)] = swatch;
        lblEditorColorCode[std::size_t(i)] =
            label(editor, QString(), Twips(left + 1425, 600, 900, 255));
    }
}

void frmOption::buildSusiePage(QWidget* page) {
    chkLoadSusie =
        checkBox(page, QStringLiteral("起動時にSusieﾌﾟﾗｸﾞｲﾝを読み込む"), Twips(0, 0, 5500, 255));
    txtSusiePath = place(new QLineEdit(page), Twips(0, 330, 5325, 285));
    cmdSusieBrowse =
        place(new QPushButton(QStringLiteral("..."), page), Twips(5400, 330, 375, 285));
    connect(cmdSusieBrowse, &QPushButton::clicked, this, &frmOption::cmdSusieBrowse_Click);
    // `clsFlexGrid` draws the plug-in list into this box, and the separate scroll bar beside it
    // scrolls the list.
    picFgrdPlugin = place(new PictureBox(page), Twips(0, 690, 5535, 3960));
    picFgrdPlugin->setObjectName(QStringLiteral("picFgrdPlugin"));
    picFgrdPlugin->BackColor(SysColor::WindowBackground);
    vscFgrdPlugin = place(new QScrollBar(Qt::Vertical, page), Twips(5535, 690, 240, 3960));
    chkSusiePriority =
        checkBox(page, QStringLiteral("ﾌﾟﾗｸﾞｲﾝでの読込を優先する"), Twips(0, 4740, 3800, 255));
    cmdDialogSusie =
        place(new QPushButton(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ設定"), page), Twips(4050, 4710, 1725, 375));
    // Stays disabled until a selected row names a loaded plug-in that offers a configuration
    // dialog.
    cmdDialogSusie->setEnabled(false);
    connect(cmdDialogSusie, &QPushButton::clicked, this, &frmOption::cmdDialogSusie_Click);
}

// Returns a copy of the five boxes in the order `load` builds them: undo count, grid width, canvas
// margin, morph frames, editor font size.
std::array<clsNumTextBox*, 5> frmOption::NumberBoxes() const {
    return numberBoxes_;
}

// The full value is kept for saving, but only its low 24 bits are painted. For example, 0x01123456
// paints as 0x123456, while the code label is built from the full value.
void frmOption::showEditorColor(int index, std::int32_t colour) {
    editorColor_[std::size_t(index)] = colour;
    QLabel* swatch = lblEditorColor[std::size_t(index)];
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, SysColor::ToQColor(std::uint32_t(colour) & 0xFFFFFFu));
    swatch->setPalette(palette);
    lblEditorColorCode[std::size_t(index)]->setText(mdlColor::ColorToHtml(colour));
}

// The font combos are filled before their text is set, so that `SetFontComboText` has items to
// match against.
void frmOption::load() {
    mdlMain::FillFontCombo(cboFontName);
    mdlMain::SetComboDropDownCount(cboFontName, 24);
    mdlMain::SetFontComboText(cboFontName, mdlMain::GetDefaultFont(), true);
    mdlMain::FillJapaneseFontCombo(cboEditorFontName);
    mdlMain::SetComboDropDownCount(cboEditorFontName, 24);
    mdlMain::SetFontComboText(cboEditorFontName, mdlMain::GetEditorFontName(), false);
    txtEditorFontSize->setText(QString::number(mdlMain::GetEditorFontSize()));
    showEditorColor(0, mdlMain::GetEditorForeColor());
    showEditorColor(1, mdlMain::GetEditorBackColor());

    txtUndoRedoMaxCnt->setText(QString::number(mdlMain::GetUndoRedoMaxCount()));
    // The stored type is used directly as an index into the two buttons.
    optUndoRedoType[std::size_t(mdlMain::GetUndoRedoType())]->setChecked(true);
    txtSusiePath->setText(mdlMain::GetSusiePath());
    txtGridWidth->setText(QString::number(mdlMain::GetGridWidth()));
    chkCanvasBlank->setChecked(mdlMain::GetFlgCanvasBlank());
    txtCanvasBlank->setText(QString::number(mdlMain::GetCanvasBlank()));
    txtMorphFrames->setText(QString::number(mdlMain::GetMorphFrames()));

    chkTopToBottom->setChecked(mdlMain::GetFlgTopToBottom());
    chkSWFCompress->setChecked(mdlMain::GetFlgSWFCompress());
    chkMakeHtml->setChecked(mdlMain::GetFlgMakeHTML());
    chkLoadView->setChecked(mdlMain::GetFlgLoadMovie());
    chkPreviewPath->setChecked(mdlMain::GetFlgPrevPrjPath());
    chkMouseSelect->setChecked(mdlMain::GetFlgMouseSelect());
    // Brings the enabled state of the same-key-frame box in line with the loaded mouse-select
    // value.
    chkMouseSelect_Click();
    chkCanvasAA->setChecked(mdlMain::GetFlgCanvasAA());
    chkSameKeyFrameSelect->setChecked(mdlMain::GetFlgSameKeyFrameSelect());
    chkIE->setChecked(mdlMain::GetFlgIEPreview());
    chkSaveHtml->setChecked(mdlMain::GetFlgHTMLtoProject());
    chkDispWave->setChecked(mdlMain::GetFlgWaveDisp());
    chkLoadSusie->setChecked(mdlMain::GetFlgLoadSusie());
    chkSusiePriority->setChecked(mdlMain::GetFlgSusiePriority());
    chkStandAlone->setChecked(mdlMain::GetFlgSpecifiedStandAlone());

    // A stored value outside the list means the stand-alone player, as the preview reads it.
    const std::int32_t preview = mdlMain::GetDefaultPreview();
    // For example, a stored 5 shows index 2, and OK then stores 2.
    cboDefaultPreview->setCurrentIndex(preview == 0 || preview == 1 ? int(preview) : 2);
    txtStandAlonePath->setText(mdlMain::GetStandAlonePath());

    // The boxes are wrapped only after their texts are set. Bounds: undo 1 to 2147483645, grid
    // width 1 to 1000, canvas margin 0 to 1000, morph frames 2 to 1000, font size 2 to 1000.
    numberBoxes_ = {numberBox(txtUndoRedoMaxCnt, 1, 2147483645.0), numberBox(txtGridWidth, 1, 1000),
                    numberBox(txtCanvasBlank, 0, 1000), numberBox(txtMorphFrames, 2, 1000),
                    numberBox(txtEditorFontSize, 2, 1000)};
    // The undo count box shows the largest count it takes whole.
    FitTexts::Widen({txtUndoRedoMaxCnt}, QStringLiteral("2147483645"));
    fillPluginList();
}

void frmOption::fillPluginList() {
    // Column 0 holds the upper-cased file name that `pluginNamed` later looks up. A tab in the
    // item text splits the two columns.
    m_fgrdPlugin = std::make_unique<clsFlexGrid>();
    m_fgrdPlugin->AddColItem(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ名"), 96, 0);
    m_fgrdPlugin->AddColItem(QStringLiteral("対応拡張子"), -1, 0);
    m_fgrdPlugin->VScrollBar(vscFgrdPlugin);
    m_fgrdPlugin->PictureBox(picFgrdPlugin);
    m_fgrdPlugin->ColBackColor(SysColor::ButtonFace);
    m_fgrdPlugin->ColFontBold(false);
    m_fgrdPlugin->CellBackColor(clsFlexGrid::NoBackColor);
    // The rows are added between `blUpdate(false)` and `blUpdate(true)`, so the list is only drawn
    // once it is complete.
    m_fgrdPlugin->blUpdate(false);
    if (mdlMain::SusiePlugins) {
        mdlMain::SusiePlugins->ForEach([this](const std::shared_ptr<clsSusie>& plugin) {
            m_fgrdPlugin->AddItem(plugin->DllName().toUpper() + u'\t' + plugin->FileFilterString());
        });
        // Files of the folder that were not loaded, with the reason in place of the patterns.
        for (const CollectionSusie::Refusal& refused : mdlMain::SusiePlugins->Refused())
            m_fgrdPlugin->AddItem(refused.name.toUpper() + u'\t' + refused.reason);
    }
    m_fgrdPlugin->blUpdate(true);
    // The selection signal is connected only after the list is filled.
    connect(m_fgrdPlugin.get(), &clsFlexGrid::SelChange, this, &frmOption::m_fgrdPlugin_SelChange);
}

namespace {

// The plug-in a row of the list names; none when the collection no longer holds it.
std::shared_ptr<clsSusie> pluginNamed(const QString& name) {
    // An empty first cell, or no plug-in collection at all, yields no plug-in. A lookup that
    // throws `VbError`, as a refused row's name may, also yields none.
    if (!mdlMain::SusiePlugins || name.isEmpty())
        return nullptr;
    try {
        return mdlMain::SusiePlugins->Item(name);
    } catch (const vb::VbError&) {
        return nullptr;
    }
}

} // namespace

// Re-evaluated on each selection change, so moving from a configurable plug-in to a refused row
// disables the button again.
void frmOption::m_fgrdPlugin_SelChange() {
    const auto plugin = pluginNamed(m_fgrdPlugin->Text(0));
    cmdDialogSusie->setEnabled(plugin && plugin->SupportConfigurationDialog());
}

void frmOption::cmdDialogSusie_Click() {
    // The dialog's native window handle is passed as the owner; `winId()` creates the native
    // window if it does not yet exist.
    if (const auto plugin = pluginNamed(m_fgrdPlugin->Text(0)))
        plugin->ShowConfigurationDialog(std::uint64_t(winId()));
}

void frmOption::chkMouseSelect_Click() {
    chkSameKeyFrameSelect->setEnabled(chkMouseSelect->isChecked());
}

// Only a left-button release on one of the two swatches is consumed. Every other event, including
// other buttons, goes on to `QDialog`.
bool frmOption::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i)
            if (watched == lblEditorColor[std::size_t(i)]) {
                lblEditorColor_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// The colour passes into the picker and back as `uint32` and is stored as `int32`; the casts keep
// all 32 bits unchanged. Cancelling the picker leaves the stored colour and the swatch as they
// were.
void frmOption::lblEditorColor_Click(int index) {
    frmColorEdit picker(this);
    picker.EditColor(std::uint32_t(editorColor_[std::size_t(index)]));
    picker.exec();
    if (!picker.blCancel())
        showEditorColor(index, std::int32_t(picker.EditColor()));
}

// An empty result, meaning the picker was dismissed, keeps the current path text.
void frmOption::cmdStandAloneBrowse_Click() {
    CommonDialog dialog;
    const QString chosen = mdlMain::ShowProgramDialog(dialog);
    if (!chosen.isEmpty())
        txtStandAlonePath->setText(chosen);
}

// The folder picker starts in the current directory unless the box holds a path that exists. The
// box text is kept in stored form and converted to native form only for the existence check.
void frmOption::cmdSusieBrowse_Click() {
    QString start = StoredPath::FromNative(QDir::currentPath());
    const QString text = txtSusiePath->text();
    if (!text.isEmpty() && QFileInfo::exists(StoredPath::ToNative(text)))
        start = text;
    const QString chosen = mdlMain::BrowseForFolder(std::uintptr_t(winId()), start);
    if (!chosen.isEmpty())
        txtSusiePath->setText(chosen);
}

// True when the focused number box rejects its text; OK then returns and the dialog stays open.
bool frmOption::focusedBoxRefuses() {
    return SettingsDialogs::FocusedBoxRefuses(*this, numberBoxes_);
}

// `GridWidth_` and `blCanvasBlank_` are kept as well as saved, because `Option::Apply` reads them
// from the dialog afterwards. The canvas margin is saved even when its box is unchecked.
void frmOption::cmdOK_Click() {
    if (focusedBoxRefuses())
        return;
    mdlMain::SaveUndoRedoMaxCount(BoxNumber(txtUndoRedoMaxCnt));
    mdlMain::SaveDefaultFont(cboFontName->currentText());
    // Stores true for the per-sprite method, which is option 1.
    mdlMain::SaveUndoRedoType(!optUndoRedoType[0]->isChecked());
    mdlMain::SaveFlgLoadSusie(chkLoadSusie->isChecked());
    // Exact comparison: a folder that differs only in letter case is another folder here.
    if (txtSusiePath->text() != mdlMain::GetSusiePath()) {
        mdlMain::SaveSusiePath(txtSusiePath->text());
        prompt::MsgBox(QStringLiteral("Susieプラグインフォルダが変更されました。\n"
                                      "変更の適用は再起動後に有効になります。"),
                       prompt::Buttons::OKOnly, prompt::Icon::None);
    }
    mdlMain::SaveFlgSusiePriority(chkSusiePriority->isChecked());
    GridWidth_ = BoxNumber(txtGridWidth);
    mdlMain::SaveGridWidth(GridWidth_);
    blCanvasBlank_ = chkCanvasBlank->isChecked();
    mdlMain::SaveFlgCanvasBlank(blCanvasBlank_);
    mdlMain::SaveCanvasBlank(BoxNumber(txtCanvasBlank));
    mdlMain::SaveMorphFrames(BoxNumber(txtMorphFrames));
    mdlMain::SaveFlgTopToBottom(chkTopToBottom->isChecked());
    mdlMain::SaveFlgSWFCompress(chkSWFCompress->isChecked());
    mdlMain::SaveFlgMakeHTML(chkMakeHtml->isChecked());
    mdlMain::SaveFlgLoadMovie(chkLoadView->isChecked());
    mdlMain::SaveFlgPrevPrjPath(chkPreviewPath->isChecked());
    mdlMain::SaveFlgMouseSelect(chkMouseSelect->isChecked());
    mdlMain::SaveFlgSameKeyFrameSelect(chkSameKeyFrameSelect->isChecked());
    mdlMain::SaveFlgCanvasAA(chkCanvasAA->isChecked());
    mdlMain::SaveFlgIEPreview(chkIE->isChecked());
    mdlMain::SaveFlgSpecifiedStandAlone(chkStandAlone->isChecked());
    mdlMain::SaveDefaultPreview(cboDefaultPreview->currentIndex());
    mdlMain::SaveFlgHTMLtoProject(chkSaveHtml->isChecked());
    mdlMain::SaveFlgWaveDisp(chkDispWave->isChecked());
    mdlMain::SaveStandAlonePath(txtStandAlonePath->text());
    mdlMain::SaveEditorFontName(cboEditorFontName->currentText());
    mdlMain::SaveEditorFontSize(BoxNumber(txtEditorFontSize));
    mdlMain::SaveEditorForeColor(editorColor_[0]);
    mdlMain::SaveEditorBackColor(editorColor_[1]);
    // Cleared before `accept()` so that `Apply` sees OK even if an earlier close had set it.
    blCancel_ = false;
    accept();
}

// Cancel throws the edits away: a box's refused text is not checked first.
void frmOption::cmdCancel_Click() {
    reject();
}

// `QDialog` routes Escape and the window's close button to `reject`, so every close except OK
// marks the dialog as cancelled.
void frmOption::reject() {
    blCancel_ = true;
    QDialog::reject();
}

namespace Option {

// Must be read before the dialog runs, because OK overwrites these two settings and `Apply`
// compares the old values with the new ones.
Remembered Remember() {
    return {mdlMain::GetFlgCanvasAA(), mdlMain::GetEditorFontSize()};
}

// Every OK resets mouse selection from the setting and clears the hit layer. Wave data is built
// only when the display is being switched on, and the timeline rows are redrawn in both
// directions.
void Apply(const frmOption& dialog, const Remembered& before, OptionTarget& target) {
    if (dialog.blCancel())
        return;
    target.blMouseSelect(mdlMain::GetFlgMouseSelect());
    target.nHitLayer(0);

    const bool waveDisp = mdlMain::GetFlgWaveDisp();
    if (waveDisp != target.blWaveDisp()) {
        target.blWaveDisp(waveDisp);
        if (waveDisp)
            for (const std::shared_ptr<clsSymbolData>& symbol : target.colSymbol()) {
                if (symbol->eType() != SymbolType::Sound)
                    continue;
                const auto* sound =
                    dynamic_cast<const clsPropertySound*>(symbol->PropertyData().get());
                // Only sounds whose WAV data was read and whose `WavFileNum` is 0 get display data
                // built here.
                if (sound && sound->blWavRead() && sound->WavFileNum() == 0)
                    target.MakeWaveDisplayData(*symbol);
            }
        target.ReDrawTimeLineRows();
    }

    // The margin counts only while its box is checked. For example, a stored 20 with the box
    // unchecked gives 0.
    const std::int32_t margin = dialog.blCanvasBlank() ? mdlMain::GetCanvasBlank() : 0;
    target.blSameKeyFrameSelect(mdlMain::GetFlgSameKeyFrameSelect());
    const bool antiAlias = mdlMain::GetFlgCanvasAA();
    // The three branches are exclusive and the first match wins. A margin change rebuilds the
    // canvas size and picture. Otherwise an anti-alias change sets quality 1 or 0 and reloads the
    // movie. Otherwise a grid width change redraws the grid alone.
    if (margin != target.nCanvasBlank()) {
        target.nGridWidth(dialog.GridWidth());
        target.nCanvasBlank(margin);
        target.mnuCanvasBlank(dialog.blCanvasBlank());
        target.SetCanvasSize();
        target.ShowEditSWFBitmap(0);
    } else if (antiAlias != before.flgCanvasAA) {
        target.nGridWidth(dialog.GridWidth());
        target.Quality(antiAlias ? 1 : 0);
        target.LoadEditSwf();
        target.DrawFlashToPicture();
        target.ShowEditSwf();
    } else if (dialog.GridWidth() != target.nGridWidth()) {
        target.nGridWidth(dialog.GridWidth());
        target.chkGrid_Click();
    }

    if (target.ScriptEditorLoaded()) {
        const QString fontName = mdlMain::GetEditorFontName();
        const std::int32_t fontSize = mdlMain::GetEditorFontSize();
        // Any change to the back colour, fore colour, font size or font name restyles the whole
        // editor text. The old font size comes from `before`, because the setting has already been
        // overwritten.
        const bool styled = target.EditorBackColor() == mdlMain::GetEditorBackColor() &&
                            target.EditorForeColor() == mdlMain::GetEditorForeColor() &&
                            before.EditorFontSize == fontSize &&
                            target.rtxtScriptFontName() == fontName;
        if (!styled) {
            target.EditorBackColor(mdlMain::GetEditorBackColor());
            // The editor gets the new back colour first; `ChangeColor` then runs after the text
            // has been reflowed in the new font and size.
            target.ReflashRTF(fontName, float(fontSize));
            target.ChangeColor();
        }
    }
}

void Run(OptionTarget& target, QWidget* owner) {
    // The guard receives the target's `blShowModal` and lives until `Run` returns, so it spans
    // both `exec` and `Apply`.
    const prompt::ShowingModal showing([&target](bool on) { target.blShowModal(on); });
    frmOption dialog(owner);
    // The constructor only reads settings, so taking the snapshot after constructing the dialog
    // still captures the values from before OK.
    const Remembered before = Remember();
    dialog.exec();
    Apply(dialog, before, target);
}

} // namespace Option
