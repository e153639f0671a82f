/*
 * Edits a frame-by-frame animation: its name, frames per picture and an ordered list of pictures
 * picked from the project's symbols. lstSymbol holds the candidates and lstKomas the chosen
 * pictures, and each row carries its symbol's 1-based position in colSymbol_ under Qt::UserRole.
 * The last row of lstKomas is an empty row with position 0 that the arrow buttons keep last. At
 * OK, PrepareApply turns the rows back into symbols and refuses loops, then ApplySymbolProperty
 * writes the result, so colSymbol must be set before binding for the positions to resolve.
 */
#include "ui/dialogs/frmPropertyKoma.h"

#include "core/prompt.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/FitTexts.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using SettingsDialogs::Twips;

clsPropertyKoma& koma(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyKoma&>(*symbol.PropertyData());
}

QListWidgetItem* rowOf(const QString& text, std::int32_t position) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, position);
    return item;
}

} // namespace

QString frmPropertyKoma::SymbolRow(const clsSymbolData& symbol) {
    // The ID is zero-padded to four digits, so ID 7 gives "0007" and the columns of every row line
    // up.
    return QString::number(symbol.ID()).rightJustified(4, u'0') + QStringLiteral(" |") +
           frmJXVImport::TypeColumn(symbol.TypeTextEx() + symbol.OptionText(), 7) +
           QStringLiteral(" |") + symbol.Value();
}

frmPropertyKoma::frmPropertyKoma(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("コマ動画のプロパティ"), parent) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The fixed size is in twips over 15: 480 by 340 pixels.
    setFixedSize(7200 / 15, 5100 / 15);

    auto* nameLabel = new QLabel(QStringLiteral("コマ動画名："), this);
    nameLabel->setGeometry(Twips(120, 150, 1200, 255));
    txtKomaName = new QLineEdit(this);
    txtKomaName->setGeometry(Twips(1320, 120, 2500, 285));

    auto* listLabel = new QLabel(QStringLiteral("表示シンボルリスト："), this);
    listLabel->setGeometry(Twips(120, 540, 2400, 255));
    // Fixed pitch, so that the columns of the rows line up.
    const QFont rowFont(QStringLiteral("ＭＳ ゴシック"), 9);
    // Both lists allow extended selection, so several rows can be inserted, removed or moved at
    // once.
    const auto list = [&](int left) {
        auto* box = new QListWidget(this);
        box->setFont(rowFont);
        box->setSelectionMode(QAbstractItemView::ExtendedSelection);
        box->setGeometry(Twips(left, 810, 3000, 3000));
        return box;
    };
    lstKomas = list(120);
    lstSymbol = list(4080);
    const auto button = [this](const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(Twips(3240, top, 720, 420));
        // Without autoDefault, pressing Enter in the dialog does not trigger an arrow button that
        // has focus.
        b->setAutoDefault(false);
        return b;
    };
    cmdInsert = button(QStringLiteral("←"), 1200);
    cmdRemove = button(QStringLiteral("→"), 1740);
    cmdUp = button(QStringLiteral("↑"), 2580);
    cmdDown = button(QStringLiteral("↓"), 3120);
    connect(cmdInsert, &QPushButton::clicked, this, &frmPropertyKoma::cmdInsert_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPropertyKoma::cmdRemove_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmPropertyKoma::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmPropertyKoma::cmdDown_Click);

    auto* framesLabel = new QLabel(QStringLiteral("１コマのフレーム数："), this);
    framesLabel->setGeometry(Twips(120, 3990, 2100, 255));
    txtFrames = new QLineEdit(this);
    txtFrames->setGeometry(Twips(2220, 3960, 900, 285));
    NumberBox(txtFrames, 0, 1, 32767);

    CreateIDBox(this, Twips(4080, 3990, 400, 255), Twips(4500, 3960, 900, 285));
    CreateButtons(Twips(3240, 4440, 1215, 495), Twips(4560, 4440, 1215, 495));
    // The empty end row exists even before binding, so inserting always has a row to go before.
    lstKomas->addItem(rowOf(QString(), 0));
    FitTexts::Fit(this);
}

void frmPropertyKoma::colSymbol(const SymbolCollection& symbols) {
    colSymbol_ = symbols;
    lstSymbol->clear();
    std::int32_t position = 0;
    for (const auto& symbol : colSymbol_) {
        // The position counts every symbol, the skipped ones included, so it matches
        // colSymbol_.Item(position) at OK.
        ++position;
        const std::int32_t type = symbol->eTypeEx();
        if (type == 3 || type == 4 || type == 6)
            lstSymbol->addItem(rowOf(SymbolRow(*symbol), position));
    }
}

void frmPropertyKoma::BindOne(clsSymbolData& symbol) {
    const clsPropertyKoma& property = koma(symbol);
    txtKomaName->setText(property.KomaName());
    txtFrames->setText(QString::number(property.DispCount()));
    lstKomas->clear();
    for (const auto& picture : property)
        lstKomas->addItem(rowOf(SymbolRow(*picture), picture->Index()));
    lstKomas->addItem(rowOf(QString(), 0));
    // NoUpdate makes row 0 current without selecting it, so an insert goes to the top.
    lstKomas->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmPropertyKoma::BindSeveral(const SymbolCollection& symbols) {
    const clsPropertyKoma& first = koma(*symbols.Item(1));
    sharedName_ = first.KomaName();
    std::int32_t count = first.DispCount();
    for (const auto& symbol : symbols) {
        const clsPropertyKoma& property = koma(*symbol);
        if (property.KomaName() != sharedName_)
            sharedName_.clear();
        // A count of 0 marks differing counts and leaves the box empty.
        if (property.DispCount() != count)
            count = 0;
    }
    txtKomaName->setText(sharedName_);
    txtFrames->setText(count == 0 ? QString() : QString::number(count));
    // The pictures of several animations are neither shown nor changed.
    for (QWidget* control : {static_cast<QWidget*>(cmdInsert), static_cast<QWidget*>(cmdRemove),
                             static_cast<QWidget*>(cmdUp), static_cast<QWidget*>(cmdDown),
                             static_cast<QWidget*>(lstKomas)})
        control->setEnabled(false);
}

void frmPropertyKoma::cmdInsert_Click() {
    if (lstSymbol->count() == 0)
        return;
    // With no current row (-1), selected candidates go to the top. They are inserted in list
    // order, one after another, and the current row ends just after them: current row 2 plus two
    // inserts gives rows 2 and 3, with 4 current.
    int at = std::max(lstKomas->currentRow(), 0);
    for (int i = 0; i < lstSymbol->count(); ++i) {
        const QListWidgetItem* candidate = lstSymbol->item(i);
        if (!candidate->isSelected())
            continue;
        lstKomas->insertItem(at, rowOf(candidate->text(), candidate->data(Qt::UserRole).toInt()));
        ++at;
    }
    lstKomas->setCurrentRow(at, QItemSelectionModel::NoUpdate);
}

void frmPropertyKoma::cmdRemove_Click() {
    // With only the end row left there is nothing to remove. The loop starts before the end row
    // and runs backwards, so a removal never shifts a row not yet visited.
    if (lstKomas->count() < 2)
        return;
    for (int i = lstKomas->count() - 2; i >= 0; --i)
        if (lstKomas->item(i)->isSelected())
            delete lstKomas->takeItem(i);
}

void frmPropertyKoma::moveRow(int from, int to) {
    const bool selected = lstKomas->item(from)->isSelected();
    QListWidgetItem* row = lstKomas->takeItem(from);
    // takeItem shifts later rows up by one, so a target after `from` drops by one. Moving row 1
    // before row 3 inserts it at 2, which is still before the old row 3.
    lstKomas->insertItem(to > from ? to - 1 : to, row);
    row->setSelected(selected);
}

void frmPropertyKoma::cmdUp_Click() {
    // If the top row is selected, nothing moves, so the selected rows keep their order. The loop
    // runs upwards and stops before the end row, so a moved row is not visited twice.
    if (lstKomas->count() <= 1 || lstKomas->item(0)->isSelected())
        return;
    for (int i = 1; i <= lstKomas->count() - 2; ++i)
        if (lstKomas->item(i)->isSelected())
            moveRow(i, i - 1);
}

void frmPropertyKoma::cmdDown_Click() {
    const int count = lstKomas->count();
    // If the end row or the last real row is selected, nothing moves, so the end row stays last.
    // Moving to i + 2 inserts before the row that was two below, which is one step down, and the
    // loop runs backwards so a moved row is not revisited.
    if (count < 2 || lstKomas->item(count - 1)->isSelected() ||
        lstKomas->item(count - 2)->isSelected())
        return;
    for (int i = count - 3; i >= 0; --i)
        if (lstKomas->item(i)->isSelected())
            moveRow(i, i + 2);
}

bool frmPropertyKoma::PrepareApply() {
    frames_ = SettingsDialogs::BoxNumber(txtFrames);
    // For several animations only the frame count is prepared, and the function returns before
    // pictures_ is set.
    if (Several())
        return true;
    if (lstKomas->count() <= 1) {
        prompt::MsgBox(QStringLiteral("表示するシンボルが登録されていません。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation,
                       QStringLiteral("必須項目未設定"));
        return false;
    }
    // Every picture is looked up before the animation changes: a row whose symbol is gone
    // leaves the animation as it was.
    auto pictures = std::make_shared<SymbolCollection>();
    for (int i = 0; i < lstKomas->count() - 1; ++i) {
        const std::int32_t position = lstKomas->item(i)->data(Qt::UserRole).toInt();
        // The loop bound excludes the end row, so any position outside 1..Count means the row's
        // symbol is gone.
        if (position < 1 || position > colSymbol_.Count()) {
            prompt::MsgBox(QStringLiteral("Err Number：9\nインデックスが有効範囲にありません。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return false;
        }
        pictures->Add(colSymbol_.Item(position));
    }
    // A picture that shows this very animation, at any depth, would put it inside itself.
    if (SymbolData()) {
        TimelineLoop::Walk loops(*SymbolData());
        for (const auto& picture : *pictures) {
            if (QString tree; loops.Closes(*picture, tree)) {
                TimelineLoop::ShowSettingRefusal(koma(*SymbolData()).KomaName(), tree);
                return false;
            }
        }
    }
    // pictures_ is set only after every row resolved and no loop was found.
    pictures_ = std::move(pictures);
    return true;
}

void frmPropertyKoma::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertyKoma& property = koma(symbol);
    if (pictures_) {
        // The whole picture list is replaced before SetSize runs.
        property.colKomas(pictures_);
        property.SetSize();
    }
    // Unlike the empty movie dialog, a shared name that is empty is not treated specially. Several
    // animations with differing names keep their own names unless a name is typed.
    if (!Several() || !sharedName_.isEmpty() || !txtKomaName->text().isEmpty())
        property.KomaName(txtKomaName->text());
    // An empty frame box leaves each animation's count unchanged.
    if (!txtFrames->text().isEmpty())
        property.DispCount(frames_);
}
