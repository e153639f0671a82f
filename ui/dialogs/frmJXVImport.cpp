/*
 * Builds and runs the project import dialog over a ProjectImport::DialogState. The constructor
 * lays out two columns of controls, fills the symbol list from state_.colSymbol and the layer list
 * from state_.colLayer, and derives the accepted range of the add value from the read symbols'
 * IDs. Checking a list row passes its check on to a folder's following rows and to the folders
 * above it; the building_ flag keeps those programmatic checks from re-entering the handlers.
 * Selecting a sprite row shows that sprite's layers in place of the main timeline's. On OK the
 * enabled number boxes are checked first, then the controls' values go into a
 * ProjectImport::Choices handed to ProjectImport::Accept; Cancel only sets blCancel.
 */
#include "ui/dialogs/frmJXVImport.h"

#include "core/StoredPath.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "model/symbols/IDUse.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The label text while lstLayer shows the main timeline; symbolClicked compares the label with it
// to tell whether the main layers are already shown.
const QString kMain = QStringLiteral("メイン");
// The largest ID either number box lets an imported symbol end up with.
constexpr std::int32_t kMaxID = 9999;

// A label and its field side by side in a row without margins; the field takes all the spare
// width.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label));
    layout->addWidget(field, 1);
    return row;
}

// A whole number in a number box's text; 0 for a text that is no number.
std::int32_t boxValue(const QLineEdit* box) {
    // The range check comes before CLng so that a parsed number outside 32 bits yields 0 rather
    // than reaching the conversion.
    const auto value = vb::ParseNumber(box->text());
    if (!value || !(*value >= std::numeric_limits<std::int32_t>::min() &&
                    *value <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return vb::CLng(*value);
}

} // namespace

// A captioned group; its frame is kept in m_Frames.
PictureBox* frmJXVImport::group(const QString& caption, std::initializer_list<QWidget*> widgets) {
    return framed(caption, widgets, m_Frames);
}

// An inner option area; its frame is kept in m_OptionFrames.
PictureBox* frmJXVImport::optionArea(std::initializer_list<QWidget*> widgets) {
    return framed(QStringLiteral(" "), widgets, m_OptionFrames);
}

// Controls inside a picture box framed with its caption; the controls start below the frame line.
PictureBox* frmJXVImport::framed(const QString& caption, std::initializer_list<QWidget*> widgets,
                                 std::vector<clsFrame*>& frames) {
    auto* box = new PictureBox;
    box->setFocusPolicy(Qt::NoFocus);
    box->BackColor(SysColor::ButtonFace);
    auto* frame = new clsFrame(this);
    frame->Caption(caption);
    frame->PictureBox(box);
    // BorderTop is converted to pixels so that the first control clears the caption line drawn by
    // the frame.
    const int top = box->ToPixels(frame->BorderTop());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(9, top + 9, 9, 9);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    frames.push_back(frame);
    return box;
}

// Each character costs 1 byte, or 2 when its code-page code exceeds 0xFF; one with no code counts
// as 1. For example, with 8 bytes, three two-byte characters, then "A", then a two-byte character:
// 6 + 1 = 7 is used, the next one would make 9 and stops the loop, and one space pads to 8.
QString frmJXVImport::TypeColumn(const QString& text, std::int32_t bytes) {
    QString out;
    std::int32_t used = 0;
    // The seven spaces appended give short texts their padding inside the loop; the final fill
    // covers only what the loop could not reach.
    for (const QChar c : text + QStringLiteral("       ")) {
        const std::uint16_t code = vb::cp932::CharCode(c.unicode());
        const std::int32_t size = code != vb::cp932::kNoCode && code > 0xFF ? 2 : 1;
        if (used + size > bytes)
            break;
        out += c;
        used += size;
    }
    // bytes - used is 0 unless a two-byte character stopped the loop one byte short, or the text
    // plus its seven spaces ran out first.
    return out + QString(bytes - used, u' ');
}

QString frmJXVImport::SymbolRow(const clsSymbolData& symbol) {
    // An ID of 0 or less shows as a blank, then the ID is padded with spaces to four characters
    // ("12" becomes "12  ").
    const QString id = symbol.ID() <= 0 ? QStringLiteral(" ") : QString::number(symbol.ID());
    // Each folder level indents the name by one full-width space (U+3000), so that contents sit
    // under their folder in the fixed-pitch list.
    QString row = (id + QStringLiteral("   ")).left(4) + QStringLiteral(" : ") +
                  TypeColumn(symbol.TypeTextEx() + symbol.OptionText(), 8) + QStringLiteral(" : ") +
                  QString(symbol.FolderDepth(), QChar(0x3000)) + symbol.Value();
    // Symbols marked for export get their export name appended in braces.
    if (symbol.blExportEx())
        row += QStringLiteral(" {書き出し：") + symbol.ExportName() + QStringLiteral("}");
    return row;
}

// state_ is kept as a reference, so OK and Cancel write straight into the caller's state.
frmJXVImport::frmJXVImport(ProjectImport::DialogState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("プロジェクトのインポート"));
    // Disabled line edits turn grey and enabled ones stay white, which marks the boxes
    // setEnabledStates switches off.
    setStyleSheet(QStringLiteral("QLineEdit:disabled { background: rgb(224, 224, 224); } "
                                 "QLineEdit { background: rgb(255, 255, 255); }"));

    lblFilePath = new QLabel(StoredPath::ToDisplay(state.FileName));
    lstSymbol = new QListWidget;
    // A fixed-pitch font, so that the padded ID and type columns of SymbolRow line up from row to
    // row.
    QFont fixed(QStringLiteral("ＭＳ ゴシック"), 9);
    fixed.setStyleHint(QFont::Monospace);
    lstSymbol->setFont(fixed);
    lblSpriteName = new QLabel(kMain);
    // A line of its font high: the layout would give it the height of the glyphs' box.
    lblSpriteName->setMinimumHeight(lblSpriteName->fontMetrics().height());
    lstLayer = new QListWidget;
    chkNotRepetition = new QCheckBox(QStringLiteral("重複するファイルをインポートしない"));
    chkFolder = new QCheckBox(QStringLiteral("読み込んだシンボルをフォルダの中へ入れる"));
    txtFolderName = new QLineEdit(state.FolderName);
    chkNoMain = new QCheckBox(QStringLiteral("メインレイヤーをインポートしない"));
    chkLayerFolder =
        new QCheckBox(QStringLiteral("読み込んだメインタイムラインをフォルダの中へ入れる"));
    txtLayerFolderName = new QLineEdit(QStringLiteral("フォルダ"));
    chkSprite = new QCheckBox(QStringLiteral("メインタイムラインをスプライトとして読み込む"));
    txtSpriteName = new QLineEdit(state.SpriteName);
    txtID = new QLineEdit(QString::number(state.ID));
    txtID->setObjectName(QStringLiteral("txtID"));
    // The new sprite's ID box accepts 1 to kMaxID.
    m_inNumID = new clsNumTextBox(this);
    m_inNumID->TextObject(txtID);
    m_inNumID->mode(0);
    m_inNumID->Min(1);
    m_inNumID->Max(kMaxID);
    optID[0] = new QRadioButton(QStringLiteral("空いているIDを順番に割り振る"));
    optID[1] = new QRadioButton(QStringLiteral("IDに指定の値を加算"));
    // The first option starts checked, so setEnabledStates leaves txtAddID disabled until the add
    // option is chosen.
    optID[0]->setChecked(true);
    auto* ids = new QButtonGroup(this);
    ids->addButton(optID[0], 0);
    ids->addButton(optID[1], 1);
    txtAddID = new QLineEdit;
    txtAddID->setObjectName(QStringLiteral("txtAddID"));
    // Its range is not set here: fillSymbols sets it from the read IDs.
    m_inNumAddID = new clsNumTextBox(this);
    m_inNumAddID->TextObject(txtAddID);
    m_inNumAddID->mode(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"));

    // The left column holds the file, the symbol list and its options; the right column holds the
    // layer list and the ID options, sharing the width 3 : 2.
    auto* left = new QVBoxLayout;
    left->addWidget(labelled(QStringLiteral("ファイル："), lblFilePath));
    left->addWidget(lstSymbol, 1);
    left->addWidget(group(
        QStringLiteral("シンボル"),
        {chkNotRepetition,
         optionArea({chkFolder, labelled(QStringLiteral("フォルダ名  ："), txtFolderName)})}));
    left->addWidget(group(
        QStringLiteral("メインタイムライン"),
        {chkNoMain,
         optionArea({chkLayerFolder, labelled(QStringLiteral("フォルダ名  ："), txtLayerFolderName),
                     chkSprite, labelled(QStringLiteral("スプライト名："), txtSpriteName),
                     labelled(QStringLiteral("ID          ："), txtID)})}));
    auto* right = new QVBoxLayout;
    right->addWidget(lblSpriteName);
    right->addWidget(lstLayer, 1);
    right->addWidget(
        group(QStringLiteral("IDの処理方法"),
              {optionArea({optID[0], optID[1], labelled(QStringLiteral("加算値："), txtAddID)})}));
    right->addWidget(cmdOK);
    right->addWidget(cmdCancel);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // fillSymbols must run before the clamp below, since it is what sets the add box's Min and
    // Max.
    fillSymbols();
    // The proposal (the IDs moved past the open project's) lies within what the box accepts.
    std::int64_t proposal = state.AddID;
    // std::clamp needs Min ≤ Max; when the read IDs span more than 1 to 9999 the range is empty
    // and the proposal stays as it is. For IDs 5 to 20 the range is -4 to 9979, so a proposal of
    // 10000 becomes 9979.
    if (m_inNumAddID->Min() <= m_inNumAddID->Max())
        proposal =
            std::clamp<std::int64_t>(proposal, static_cast<std::int64_t>(m_inNumAddID->Min()),
                                     static_cast<std::int64_t>(m_inNumAddID->Max()));
    txtAddID->setText(QString::number(proposal));
    showMainLayers();
    // With no layer collection, or at most one layer, the main timeline cannot be imported: its
    // check is forced on and locked.
    if (!state.colLayer || state.colLayer->Count() <= 1) {
        chkNoMain->setChecked(true);
        chkNoMain->setEnabled(false);
    }
    // Runs after chkNoMain is settled, so that the main timeline options start disabled when it
    // was forced on.
    setEnabledStates();

    // Connected only after the lists and the initial checks are in place, so filling the dialog
    // triggers none of the handlers.
    connect(lstSymbol, &QListWidget::itemChanged, this, &frmJXVImport::symbolChecked);
    connect(lstSymbol, &QListWidget::currentRowChanged, this, &frmJXVImport::symbolClicked);
    // The layer folder and sprite options exclude each other: turning one on clears the other,
    // whose own handler then also refreshes the enabled states.
    connect(chkLayerFolder, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSprite->setChecked(false);
        setEnabledStates();
    });
    connect(chkSprite, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkLayerFolder->setChecked(false);
        setEnabledStates();
    });
    connect(chkNoMain, &QCheckBox::toggled, this, &frmJXVImport::setEnabledStates);
    connect(chkFolder, &QCheckBox::toggled, this, &frmJXVImport::setEnabledStates);
    connect(optID[1], &QRadioButton::toggled, this, &frmJXVImport::setEnabledStates);
    connect(cmdOK, &QPushButton::clicked, this, &frmJXVImport::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJXVImport::reject);
    // Pressing Cancel does not make the number boxes validate their text.
    clsNumTextBox::CausesValidation(cmdCancel, false);
}

// The dialog lives on the stack for the modal run; its results are left only in state.
void frmJXVImport::Show(ProjectImport::DialogState& state, QWidget* owner) {
    frmJXVImport dialog(state, owner);
    dialog.exec();
}

// Row 0 is a header that checks or unchecks every row, and row r (r ≥ 1) is colSymbol.Item(r); the
// handlers and okClicked rely on this one-to-one offset.
void frmJXVImport::fillSymbols() {
    building_ = true;
    lstSymbol->clear();
    const auto addRow = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, lstSymbol);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    };
    addRow(QStringLiteral("ID  ") + QStringLiteral(" : ") + QStringLiteral("種別    ") +
           QStringLiteral(" : "));
    // Starting at the extremes means that, with no ID-carrying symbol, smallest stays above
    // largest.
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    for (const auto& s : state_.colSymbol) {
        addRow(SymbolRow(*s));
        // Folders keep their shared ID: the add moves only the others, and only theirs bound it.
        if (!CarriesOwnID(*s))
            continue;
        smallest = std::min(smallest, s->ID());
        largest = std::max(largest, s->ID());
    }
    // With no ID to move, the bounds below come out as the full range 1 to 9999.
    if (smallest > largest)
        smallest = largest = 0;
    // The add value keeps every imported ID within 1 to 9999 (64-bit: a file's IDs may lie
    // anywhere).
    const std::int64_t least = 1 - std::int64_t{smallest};
    const std::int64_t most = kMaxID - std::int64_t{largest};
    m_inNumAddID->Min(static_cast<double>(least));
    m_inNumAddID->Max(static_cast<double>(most));
    // symbolClicked returns early while building_ is set, so this selection leaves the layer list
    // as it is.
    lstSymbol->setCurrentRow(0);
    building_ = false;
}

// Clears the list first, so the names shown are only those of `layers`.
void frmJXVImport::SetLstLayer(const ProjectImport::LayerCollection& layers) {
    lstLayer->clear();
    for (const auto& layer : layers)
        lstLayer->addItem(layer->LayerNameView());
}

// Without a layer collection the list stays empty, yet the label still reads as the main timeline.
void frmJXVImport::showMainLayers() {
    lstLayer->clear();
    if (state_.colLayer)
        SetLstLayer(*state_.colLayer);
    lblSpriteName->setText(kMain);
}

// Turning off the main timeline disables all its options. Each name box follows its own check, the
// ID box follows the sprite choice, and the add box follows the add option.
void frmJXVImport::setEnabledStates() {
    const bool main = !chkNoMain->isChecked();
    chkLayerFolder->setEnabled(main);
    chkSprite->setEnabled(main);
    txtLayerFolderName->setEnabled(main && chkLayerFolder->isChecked());
    txtSpriteName->setEnabled(main && chkSprite->isChecked());
    txtID->setEnabled(main && chkSprite->isChecked());
    txtFolderName->setEnabled(chkFolder->isChecked());
    txtAddID->setEnabled(optID[1]->isChecked());
}

// setCheckState below raises itemChanged again; building_ turns those nested calls into no-ops, so
// one user click propagates exactly once.
void frmJXVImport::symbolChecked(QListWidgetItem* item) {
    if (building_)
        return;
    building_ = true;
    const int row = lstSymbol->row(item);
    const Qt::CheckState state = item->checkState();
    const auto& symbols = state_.colSymbol;
    // The header row copies its state to every symbol row.
    if (row == 0) {
        for (int r = 1; r < lstSymbol->count(); ++r)
            lstSymbol->item(r)->setCheckState(state);
    } else if (row <= symbols.Count()) {
        const auto& symbol = symbols.Item(row);
        // A folder's contents are taken to be the next LayerCount rows, capped at the last row. A
        // folder on row 4 with LayerCount 3 sets rows 5 to 7.
        if (symbol->eType() == SymbolType::SymbolFolder && symbol->PropertyData()) {
            const int last =
                std::min(row + symbol->PropertyData()->LayerCount(), lstSymbol->count() - 1);
            for (int r = row + 1; r <= last; ++r)
                lstSymbol->item(r)->setCheckState(state);
        }
        // Checking an item also checks every enclosing folder found in the collection (IndexOf >
        // 0); unchecking leaves the folders as they are.
        if (state == Qt::Checked)
            for (auto p = symbol->ParentFolder(); p; p = p->ParentFolder())
                if (const std::int32_t at = symbols.IndexOf(p); at > 0)
                    lstSymbol->item(at)->setCheckState(Qt::Checked);
    }
    building_ = false;
}

void frmJXVImport::symbolClicked(int row) {
    if (building_)
        return;
    if (row >= 1 && row <= state_.colSymbol.Count()) {
        const auto& symbol = state_.colSymbol.Item(row);
        // A sprite row shows that sprite's own layers, with its name and ID above them; a sprite
        // without layers leaves the list empty.
        if (symbol->eType() == SymbolType::Sprite) {
            lstLayer->clear();
            if (const auto layers = SymbolReferences::Layers(*symbol))
                SetLstLayer(*layers);
            lblSpriteName->setText(symbol->Value() + QStringLiteral(" (ID：") +
                                   QString::number(symbol->ID()) + QStringLiteral(")"));
            return;
        }
    }
    // Any other row, including the header, goes back to the main layers, but only when they are
    // not already shown.
    if (lblSpriteName->text() != kMain)
        showMainLayers();
}

void frmJXVImport::okClicked() {
    // A value left in a box is checked as the box checks a typed one: OK takes no ID the box
    // refuses (an add that leaves an ID of 0 or less, a new sprite without an ID).
    for (auto [box, number] : {std::pair{txtAddID, m_inNumAddID}, std::pair{txtID, m_inNumID}}) {
        // A disabled box is never checked. The first enabled box that refuses its value gets the
        // focus with its text selected, and the dialog stays open.
        if (!box->isEnabled() || !number->RefusesValue())
            continue;
        box->setFocus();
        box->selectAll();
        return;
    }
    ProjectImport::Choices choices;
    choices.blNotRepetition = chkNotRepetition->isChecked();
    // Both boxes are read even when disabled; Accept receives the modes and flags together with
    // them.
    choices.AddID = boxValue(txtAddID);
    choices.IDMode = optID[1]->isChecked() ? 1 : 0;
    // checked[r - 1] belongs to colSymbol.Item(r); the header row is not included.
    for (int r = 1; r < lstSymbol->count(); ++r)
        choices.checked.push_back(lstSymbol->item(r)->checkState() == Qt::Checked);
    choices.NoMain = chkNoMain->isChecked();
    choices.LayerFolder = chkLayerFolder->isChecked();
    choices.LayerFolderName = txtLayerFolderName->text();
    choices.Sprite = chkSprite->isChecked();
    choices.SpriteID = boxValue(txtID);
    choices.SpriteName = txtSpriteName->text();
    choices.Folder = chkFolder->isChecked();
    choices.FolderName = txtFolderName->text();
    // The choices are applied to the state before the dialog closes.
    ProjectImport::Accept(state_, choices);
    accept();
}

// Cancel, Esc and the close box all arrive here, so each of them marks the state as cancelled.
void frmJXVImport::reject() {
    state_.blCancel = true;
    QDialog::reject();
}
