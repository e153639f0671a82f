/*
 * Builds the controls shared by the symbol property dialogs and applies their values to one symbol
 * or to several. NumberBoxDialog keeps its number boxes and makes OK check the focused one before
 * Accept. SymbolPropertyDialog adds the ID box and the export, size and nine-slice groups.
 * SymbolData or colEditSymbol fills them and then calls BindOne or BindSeveral. Accept checks the
 * ID, asks PrepareApply, writes the shared fields and ApplySymbolProperty to each symbol, then
 * closes as accepted. OffScreen moves a dialog out of sight for its lifetime.
 */
#include "ui/dialogs/SymbolPropertyDialog.h"

#include "core/StoredPath.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/symbols/ScaleGridRect.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// Runs body and turns any std::exception into a message. With a procedure name the message goes
// through ShowError; without one it is a box showing the error number and description. Returns
// whether body finished.
bool GuardedHandler(const QString& procedure, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        const vb::VbError error = vb::AsVbError(e, QStringLiteral("SymbolPropertyDialog"));
        if (!procedure.isEmpty()) {
            prompt::ShowError(procedure, error);
        } else {
            prompt::MsgBox(QStringLiteral("Err Number：") + QString::number(error.number()) +
                               u'\n' + error.description(),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        }
        return false;
    }
}

NumberBoxDialog::NumberBoxDialog(QWidget* parent) : QDialog(parent) {}

// Attaches a number checker with the range min to max to an existing line edit. The order of
// registration is the order in which the focused box is searched for.
clsNumTextBox* NumberBoxDialog::NumberBox(QLineEdit* box, std::int32_t mode, double min,
                                          double max) {
    box->setAlignment(Qt::AlignRight);
    auto* number = new clsNumTextBox(this);
    number->TextObject(box);
    number->mode(mode);
    number->Min(min);
    number->Max(max);
    numberBoxes_.push_back(number);
    return number;
}

void NumberBoxDialog::CreateButtons(QRect ok, QRect cancel) {
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(ok);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cmdCancel->setGeometry(cancel);
    // The buttons take no focus: a number box keeps it, and OK first asks the box to accept its
    // text, as leaving the box would. Cancel throws the text away unchecked.
    for (QPushButton* button : {cmdOK, cmdCancel}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    clsNumTextBox::CausesValidation(cmdCancel, false);
    connect(cmdOK, &QPushButton::clicked, this, &NumberBoxDialog::cmdOK_Click);
    // Cancel goes through the overridden reject, which records blCancel_ before closing.
    connect(cmdCancel, &QPushButton::clicked, this, &NumberBoxDialog::reject);
}

bool NumberBoxDialog::focusedBoxRefuses() const {
    return SettingsDialogs::FocusedBoxRefuses(*this, numberBoxes_);
}

void NumberBoxDialog::cmdOK_Click() {
    // A box that refuses its value keeps the dialog open; Accept runs only once the focused value
    // passes.
    if (focusedBoxRefuses())
        return;
    Accept();
}

void NumberBoxDialog::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc belong to a number box that has the focus: it commits or restores its text
    // and the dialog neither closes nor presses a button.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Only the focused box's own line edit counts; with the focus elsewhere, the keys go on to
        // QDialog.
        for (clsNumTextBox* box : numberBoxes_)
            if (box->TextObject() && box->TextObject()->hasFocus()) {
                event->accept();
                return;
            }
    }
    QDialog::keyPressEvent(event);
}

void NumberBoxDialog::reject() {
    // Set before the base call, so the flag is already true when the dialog's exec returns.
    blCancel_ = true;
    QDialog::reject();
}

SymbolPropertyDialog::SymbolPropertyDialog(const QString& title, QWidget* parent)
    : NumberBoxDialog(parent) {
    setWindowTitle(title);
}

void SymbolPropertyDialog::CreateIDBox(QWidget* container, QRect label, QRect box) {
    auto* caption = new QLabel(QStringLiteral("ID："), container);
    caption->setGeometry(label);
    txtID = new QLineEdit(container);
    txtID->setGeometry(box);
    // IDs are limited to 1 to 9999, the same range Accept checks before writing one.
    m_ntxtID = NumberBox(txtID, 0, 1, 9999);
}

void SymbolPropertyDialog::CreateExportGroup(QWidget* container, QRect place,
                                             const QString& identifierTip) {
    picFraExport =
        SettingsDialogs::FramedBox(this, container, QStringLiteral("書き出し"), place, fraExport_);
    auto* caption = new QLabel(QStringLiteral("識別子："), picFraExport);
    caption->setGeometry(8, 22, 60, 18);
    txtObjectName = new QLineEdit(picFraExport);
    // The name box and the check boxes are sized from the group width with 8 pixels of margin on
    // each side; the name box starts after its 70-pixel label.
    txtObjectName->setGeometry(70, 20, place.width() - 78, 20);
    txtObjectName->setToolTip(identifierTip);
    chkExport = CheckBox(QStringLiteral("このシンボルを書き出す"), picFraExport,
                         QRect(8, 46, place.width() - 16, 18));
    chkExportTop = CheckBox(QStringLiteral("最初のフレームへ"), picFraExport,
                            QRect(8, 68, place.width() - 16, 18));
}

PictureBox* SymbolPropertyDialog::CreateSizeGroup(QWidget* container, QRect place,
                                                  QLineEdit*& width, QLineEdit*& height) {
    using SettingsDialogs::Twips;
    PictureBox* group =
        SettingsDialogs::FramedBox(this, container, QStringLiteral("サイズ"), place, fraSize_);
    const auto sizeBox = [this, group](const QString& label, int top, QLineEdit*& box) {
        auto* caption = new QLabel(label, group);
        // Twips divide by 15: the width row at 270 twips sits at pixel 18, and a box 1100 twips
        // wide is 73 pixels.
        caption->setGeometry(Twips(120, top + 30, 630, 255));
        box = new QLineEdit(group);
        box->setGeometry(Twips(780, top, 1100, 285));
        NumberBox(box, 0, 1, SizeMax);
    };
    sizeBox(QStringLiteral("幅　："), 270, width);
    sizeBox(QStringLiteral("高さ："), 630, height);
    return group;
}

PictureBox* SymbolPropertyDialog::CreateNineSliceGroup(QWidget* container, QRect place,
                                                       QCheckBox*& apply, QPushButton*& edit) {
    using SettingsDialogs::Twips;
    PictureBox* group = SettingsDialogs::FramedBox(
        this, container, QStringLiteral("９スライス（SWF8以降）"), place, fraNineSlice_);
    apply = CheckBox(QStringLiteral("９スライスを適用する"), group, Twips(120, 330, 2900, 255));
    edit = new QPushButton(QStringLiteral("編集"), group);
    // Placed 1200 twips, or 80 pixels, in from the group's right edge, so a 300-pixel group puts
    // it at x 220.
    edit->setGeometry(Twips(place.width() * 15 - 1200, 240, 1080, 345));
    edit->setAutoDefault(false);
    return group;
}

void SymbolPropertyDialog::CreateFileLabel(int width, QLabel*& label, QPushButton*& browse) {
    label = new QLabel(this);
    label->setGeometry(8, 8, width - 48, 20);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    browse = new QPushButton(QStringLiteral("..."), this);
    // The browse button takes the last 32 pixels, leaving 8 pixels between it and the label, which
    // ends at width − 40.
    browse->setGeometry(width - 32, 6, 32, 24);
}

void SymbolPropertyDialog::ShowFilePath(QLabel* label, const QString& path) {
    label->setText(StoredPath::ToDisplay(path));
    // The tooltip carries the whole display path, so it can still be read when the label clips it.
    label->setToolTip(label->text());
}

void SymbolPropertyDialog::FileReadError() {
    prompt::MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Critical, QStringLiteral("読み込みエラー"));
}

bool SymbolPropertyDialog::NineSliceReady(const QCheckBox* apply, const ScaleGridRect& rect) {
    // Passes when nine-slice is not applied, or when the grid has Xmax or Ymax of 1 or more. An
    // applied grid with both below 1 counts as unedited and is refused with a message.
    if (apply->checkState() != Qt::Checked || rect.Xmax >= 1 || rect.Ymax >= 1)
        return true;
    prompt::MsgBox(QStringLiteral("９スライスの編集がされていません。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Exclamation, QStringLiteral("未編集項目"));
    return false;
}

QCheckBox* SymbolPropertyDialog::CheckBox(const QString& caption, QWidget* container, QRect place) {
    auto* box = new QCheckBox(caption, container);
    box->setGeometry(place);
    // Leaving the grayed state ends it for good: the next clicks only set and clear.
    connect(box, &QCheckBox::stateChanged, box, [box](int state) {
        if (state != Qt::PartiallyChecked)
            box->setTristate(false);
    });
    return box;
}

void SymbolPropertyDialog::SetCheckValue(QCheckBox* box, std::int32_t count, std::int32_t total) {
    // For example, 2 of 5 symbols exported gives the grayed state, 0 of 5 gives unchecked and 5 of
    // 5 gives checked. A count of 0 gives unchecked even when the total is 0.
    if (count == 0) {
        box->setCheckState(Qt::Unchecked);
    } else if (count == total) {
        box->setCheckState(Qt::Checked);
    } else {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

void SymbolPropertyDialog::SymbolData(std::shared_ptr<clsSymbolData> symbol) {
    SymbolData_ = std::move(symbol);
    if (txtID)
        txtID->setText(QString::number(SymbolData_->ID()));
    // txtObjectName stands for the whole export group, which CreateExportGroup makes together.
    if (txtObjectName) {
        txtObjectName->setText(SymbolData_->ObjectName());
        chkExport->setCheckState(SymbolData_->blExport() ? Qt::Checked : Qt::Unchecked);
        chkExportTop->setCheckState(SymbolData_->blExportTop() ? Qt::Checked : Qt::Unchecked);
    }
    // The symbol is dereferenced for the fields above and for BindOne, so it must not be null.
    BindOne(*SymbolData_);
}

void SymbolPropertyDialog::colEditSymbol(SymbolCollection symbols) {
    colEditSymbol_ = std::move(symbols);
    // ID and identifier belong to a single symbol, so with several selected they are cleared and
    // disabled.
    setWindowTitle(windowTitle() + QStringLiteral("-複数選択"));
    if (txtID) {
        txtID->clear();
        txtID->setEnabled(false);
    }
    if (txtObjectName) {
        txtObjectName->clear();
        txtObjectName->setEnabled(false);
        std::int32_t exported = 0;
        std::int32_t top = 0;
        for (const auto& symbol : colEditSymbol_) {
            exported += symbol->blExport() ? 1 : 0;
            top += symbol->blExportTop() ? 1 : 0;
        }
        SetCheckValue(chkExport, exported, colEditSymbol_.Count());
        SetCheckValue(chkExportTop, top, colEditSymbol_.Count());
    }
    BindSeveral(colEditSymbol_);
}

void SymbolPropertyDialog::Accept() {
    std::int32_t id = 0;
    // Only a single symbol has its ID checked; with several, id stays 0 and is not written.
    if (!Several() && txtID) {
        const auto value = vb::ParseNumber(txtID->text());
        if (!value || *value < 1 || *value > 9999) {
            // An unreadable or out-of-range ID runs the box's own check again, and the dialog
            // stays open.
            m_ntxtID->m_Object_Validate();
            return;
        }
        id = vb::CLng(*value);
    }
    // A subclass may refuse here before anything is written, so a refusal leaves every symbol
    // unchanged.
    if (!PrepareApply())
        return;
    const auto apply = [this](clsSymbolData& symbol) {
        if (chkExport) {
            // A grayed box writes nothing.
            if (chkExport->checkState() != Qt::PartiallyChecked)
                symbol.blExport(chkExport->checkState() == Qt::Checked);
            if (chkExportTop->checkState() != Qt::PartiallyChecked)
                symbol.blExportTop(chkExportTop->checkState() == Qt::Checked);
        }
        ApplySymbolProperty(symbol);
    };
    if (Several()) {
        for (const auto& symbol : colEditSymbol_)
            apply(*symbol);
    } else if (SymbolData_) {
        apply(*SymbolData_);
        // ID and identifier are written after the shared fields, and only for a single symbol.
        if (txtID)
            SymbolData_->ID(id);
        if (txtObjectName)
            SymbolData_->ObjectName(txtObjectName->text());
    }
    // blCancel is cleared before accept, so the caller reads the dialog as confirmed.
    blCancel(false);
    accept();
}

// Moves the dialog two screen widths to the left of where it stands, at the same height. The
// destructor puts it back at the remembered place. Without a screen, the width is 0 and the dialog
// stays where it is.
OffScreen::OffScreen(QWidget& dialog) : dialog_(dialog), place_(dialog.pos()) {
    const QScreen* screen = dialog.screen();
    const int width = screen ? screen->geometry().width() : 0;
    dialog_.move(place_.x() - 2 * width, place_.y());
}

OffScreen::~OffScreen() {
    dialog_.move(place_);
}
