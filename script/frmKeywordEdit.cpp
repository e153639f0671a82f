/*
 * Edits the five keyword groups and the eight colours in one dialog. The combo box holds three
 * fixed entries, comments, numbers and strings, which carry only a colour, then the five groups;
 * colors_ is indexed by combo entry and groups_ by entry minus kFixedEntries. shown_ is the entry
 * whose words fill the list, and switching entries writes the list back into groups_ first, so
 * edits carry across groups until OK. OK writes every group and then the colours to the user's
 * copies, runs Refresh and closes; a failed write keeps the dialog open.
 */
#include "script/frmKeywordEdit.h"

#include "core/mdlColor.h"
#include "core/prompt.h"
#include "model/settings/mdlMainSettings.h"
#include "script/KeywordFiles.h"
#include "ui/widgets/frmColorEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kFixedEntries = 3; // comments, numbers, strings

QString colorStyle(std::int32_t color) {
    return QStringLiteral("background-color: %1;").arg(mdlColor::ColorToHtml(color));
}

} // namespace

frmKeywordEdit::frmKeywordEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKeywordEdit"));
    setWindowTitle(QStringLiteral("キーワード編集"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setFixedSize(420, 330);

    cboKeywordName = new QComboBox(this);
    cboKeywordName->setObjectName(QStringLiteral("cboKeywordName"));
    cboKeywordName->setGeometry(8, 8, 200, 24);
    cmdEditName = new QPushButton(QStringLiteral("名称変更(&N)"), this);
    cmdEditName->setObjectName(QStringLiteral("cmdEditName"));
    cmdEditName->setGeometry(216, 8, 100, 24);

    auto* fraKeyword = new QGroupBox(QStringLiteral("キ－ワード"), this);
    fraKeyword->setGeometry(8, 40, 404, 190);
    lstKeyword = new QListWidget(fraKeyword);
    lstKeyword->setObjectName(QStringLiteral("lstKeyword"));
    lstKeyword->setGeometry(8, 20, 300, 162);
    // Three columns, filled top to bottom.
    lstKeyword->setFlow(QListView::TopToBottom);
    lstKeyword->setWrapping(true);
    lstKeyword->setGridSize(QSize(98, 18));
    lstKeyword->setResizeMode(QListView::Adjust);
    cmdAdd = new QPushButton(QStringLiteral("追加(&A)"), fraKeyword);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(316, 20, 80, 24);
    cmdEdit = new QPushButton(QStringLiteral("編集(&E)"), fraKeyword);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setGeometry(316, 50, 80, 24);
    cmdDelete = new QPushButton(QStringLiteral("削除(&D)"), fraKeyword);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setGeometry(316, 80, 80, 24);

    auto* fraColor = new QGroupBox(this);
    fraColor->setGeometry(8, 234, 404, 52);
    auto* lblName = new QLabel(QStringLiteral("文字色："), fraColor);
    lblName->setGeometry(8, 16, 56, 24);
    lblColorCode = new QLabel(QStringLiteral("#000000"), fraColor);
    lblColorCode->setObjectName(QStringLiteral("lblColorCode"));
    lblColorCode->setGeometry(64, 16, 64, 24);
    lblColor = new QLabel(fraColor);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    lblColor->setGeometry(132, 16, 40, 24);
    lblColor->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so clicks on the swatch reach lblColor_Click through
    // eventFilter.
    lblColor->installEventFilter(this);
    picColorPrev = new QLabel(fraColor);
    picColorPrev->setObjectName(QStringLiteral("picColorPrev"));
    picColorPrev->setGeometry(180, 12, 216, 32);
    picColorPrev->setIndent(2);
    picColorPrev->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    picColorPrev->setFrameShape(QFrame::Panel);
    picColorPrev->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(236, 296, 84, 26);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(328, 296, 84, 26);

    // activated fires only on a user's choice, not when code sets the index, so the constructor
    // calls the handler itself at the end.
    connect(cboKeywordName, qOverload<int>(&QComboBox::activated), this,
            [this] { cboKeywordName_Click(); });
    connect(cmdEditName, &QPushButton::clicked, this, [this] { cmdEditName_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(lstKeyword, &QListWidget::itemSelectionChanged, this,
            [this] { enableKeywordButtons(); });
    connect(lstKeyword, &QListWidget::itemDoubleClicked, this, [this] {
        if (!lstKeyword->selectedItems().isEmpty())
            cmdEdit_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The colours as read, red in the low byte; black where the list has none.
    const std::array<std::int32_t, 8> read = mdlMain::ReadColorFile(0);
    for (std::size_t i = 0; i < colors_.size(); ++i)
        colors_[i] = mdlColor::SwapRB(read[i]);
    cboKeywordName->addItems(
        {QStringLiteral("コメント"), QStringLiteral("数値"), QStringLiteral("文字列")});
    // A group with no file or no name line shows a numbered default name, which OK then writes as
    // its name.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        QString name =
            mdlMain::LoadKeywordFile(QStringLiteral("keyword%1.txt").arg(i + 1), groups_[i]);
        if (name.isEmpty())
            name = QStringLiteral("キーワード%1").arg(i + 1);
        cboKeywordName->addItem(name);
    }
    QPalette palette = picColorPrev->palette();
    // The preview's background is the editor's back colour, red in the low byte, so a word shows
    // as it would in the editor.
    const std::int32_t back = mdlMain::GetEditorBackColor();
    palette.setColor(QPalette::Window,
                     QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    picColorPrev->setPalette(palette);
    picColorPrev->setAutoFillBackground(true);
    cboKeywordName->setCurrentIndex(0);
    cboKeywordName_Click();
}

void frmKeywordEdit::FillKeywordList(const QStringList& keywords) {
    lstKeyword->clear();
    // A group without keywords arrives as one empty string and leaves the list empty; words are
    // inserted one at a time in sorted order whatever the file order.
    if (!keywords.isEmpty() && !keywords.front().isEmpty())
        for (const QString& keyword : keywords)
            addSorted(keyword);
    fitColumns();
}

void frmKeywordEdit::fitColumns() {
    // The narrowest column, pixels; the room the list keeps around an entry's text.
    constexpr QSize kColumn(98, 18);
    // Columns are the widest word plus 10, never under 98 pixels: a widest word of 120 pixels
    // gives columns of 130.
    constexpr int kBeside = 10;
    int widest = 0;
    for (int i = 0; i < lstKeyword->count(); ++i)
        widest = std::max(widest,
                          lstKeyword->fontMetrics().horizontalAdvance(lstKeyword->item(i)->text()));
    lstKeyword->setGridSize(QSize(std::max(kColumn.width(), widest + kBeside), kColumn.height()));
}

QStringList frmKeywordEdit::StoreKeywordList() const {
    QStringList keywords;
    for (int i = 0; i < lstKeyword->count(); ++i)
        keywords.append(lstKeyword->item(i)->text());
    // An empty list is stored as one empty string, the form WriteKeywordFile and FillKeywordList
    // take for a group without keywords.
    if (keywords.isEmpty())
        keywords.append(QString());
    return keywords;
}

bool frmKeywordEdit::KeywordExists(const QString& text) const {
    for (int i = 0; i < lstKeyword->count(); ++i) {
        // Exact, case-sensitive match, so "Print" and "print" can stand together.
        if (lstKeyword->item(i)->text() == text)
            return true;
    }
    return false;
}

int frmKeywordEdit::addSorted(const QString& keyword) {
    int row = 0;
    // Goes after every entry that sorts before or equal to the word ignoring case, so it lands
    // last among equal ones; "C" into a, b, d goes at row 2.
    while (row < lstKeyword->count() &&
           QString::compare(lstKeyword->item(row)->text(), keyword, Qt::CaseInsensitive) <= 0)
        ++row;
    lstKeyword->insertItem(row, keyword);
    return row;
}

void frmKeywordEdit::enableKeywordButtons() {
    const bool selected = !lstKeyword->selectedItems().isEmpty();
    cmdEdit->setEnabled(selected);
    cmdDelete->setEnabled(selected);
}

void frmKeywordEdit::cboKeywordName_Click() {
    const int chosen = cboKeywordName->currentIndex();
    // -1 comes only from an empty combo box; choosing the shown entry again keeps the list and its
    // selection.
    if (chosen == shown_ || chosen < 0)
        return;
    // The outgoing group is saved before the list is refilled; fixed entries have no list to save.
    if (shown_ >= kFixedEntries)
        groups_[std::size_t(shown_ - kFixedEntries)] = StoreKeywordList();
    shown_ = chosen;
    const bool group = chosen >= kFixedEntries;
    if (group)
        FillKeywordList(groups_[std::size_t(chosen - kFixedEntries)]);
    else
        lstKeyword->clear();
    // Fixed entries only show their colour: renaming, adding and the list are switched off for
    // them.
    cmdEditName->setEnabled(group);
    cmdAdd->setEnabled(group);
    lstKeyword->setEnabled(group);
    showColor(colors_[std::size_t(chosen)]);
    lstKeyword->clearSelection();
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void frmKeywordEdit::showColor(std::int32_t color) {
    lblColor->setStyleSheet(colorStyle(color));
    lblColorCode->setText(mdlColor::ColorToHtml(color));
    DrawColorPreview(color);
}

void frmKeywordEdit::DrawColorPreview(std::int32_t color) {
    QPalette palette = picColorPrev->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    picColorPrev->setPalette(palette);
    // The preview text is the shown entry's name in the chosen colour.
    picColorPrev->setText(cboKeywordName->itemText(shown_));
}

bool frmKeywordEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblColor && event->type() == QEvent::MouseButtonRelease) {
        lblColor_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmKeywordEdit::lblColor_Click() {
    if (shown_ < 0)
        return;
    frmColorEdit chooser(this);
    chooser.EditColor(std::uint32_t(colors_[std::size_t(shown_)]));
    chooser.exec();
    // On cancel the colour stays as it was.
    if (chooser.blCancel())
        return;
    colors_[std::size_t(shown_)] = std::int32_t(chooser.EditColor());
    showColor(colors_[std::size_t(shown_)]);
}

void frmKeywordEdit::cmdAdd_Click() {
    const std::optional<QString> answer = prompt::InputBox(
        QStringLiteral("キーワードを入力して下さい。"), QStringLiteral("キーワード追加"));
    if (!answer)
        return;
    // Surrounding spaces are trimmed; an empty answer or a word already present is dropped without
    // a message.
    const QString keyword = answer->trimmed();
    if (keyword.isEmpty() || KeywordExists(keyword))
        return;
    addSorted(keyword);
    fitColumns();
}

void frmKeywordEdit::cmdEdit_Click() {
    QListWidgetItem* selected = lstKeyword->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const std::optional<QString> answer =
        prompt::InputBox(QStringLiteral("キーワードを入力して下さい。"),
                         QStringLiteral("キーワード編集"), selected->text());
    if (!answer)
        return;
    const QString keyword = answer->trimmed();
    // An unchanged word counts as present, so confirming it as it stands does nothing.
    if (keyword.isEmpty() || KeywordExists(keyword))
        return;
    const int row = lstKeyword->row(selected);
    delete lstKeyword->takeItem(row);
    addSorted(keyword);
    fitColumns();
    // Selects the old word's row, kept within the list; after sorting that row may hold another
    // word.
    lstKeyword->setCurrentRow(std::min(row, lstKeyword->count() - 1));
}

void frmKeywordEdit::cmdDelete_Click() {
    QListWidgetItem* selected = lstKeyword->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const int row = lstKeyword->row(selected);
    delete lstKeyword->takeItem(row);
    fitColumns();
    // With the list empty no row is current, so the edit and delete buttons are switched off here.
    if (lstKeyword->count() == 0) {
        lstKeyword->clearSelection();
        enableKeywordButtons();
        return;
    }
    lstKeyword->setCurrentRow(std::min(row, lstKeyword->count() - 1));
}

void frmKeywordEdit::cmdEditName_Click() {
    const int entry = cboKeywordName->currentIndex();
    if (entry < kFixedEntries)
        return;
    const std::optional<QString> answer =
        prompt::InputBox(QStringLiteral("名称を入力して下さい。"), QStringLiteral("名称変更"),
                         cboKeywordName->itemText(entry));
    if (!answer)
        return;
    // Any answer is taken, an empty one too; an empty name read back later shows as the numbered
    // default.
    cboKeywordName->setItemText(entry, *answer);
    cboKeywordName->setCurrentIndex(entry);
    // Redraws the preview so it shows the new name.
    DrawColorPreview(colors_[std::size_t(entry)]);
}

void frmKeywordEdit::cmdOK_Click() {
    // The shown group's edits live only in the list widget until saved back here.
    if (shown_ >= kFixedEntries)
        groups_[std::size_t(shown_ - kFixedEntries)] = StoreKeywordList();
    QString failure;
    bool written = true;
    // Stops at the first list that fails; failure then holds that file and its reason, and the
    // colour file is not written.
    for (std::size_t i = 0; i < groups_.size() && written; ++i) {
        const QString name = QStringLiteral("keyword%1.txt").arg(i + 1);
        written =
            mdlMain::WriteKeywordFile(groups_[i], cboKeywordName->itemText(int(i) + kFixedEntries),
                                      mdlMain::UserKeywordFilePath(name), &failure);
    }
    if (written)
        written = mdlMain::WriteColorFile(colors_, &failure);
    if (!written) {
        // The dialog stays open with its edits: the user may try again or leave with Cancel.
        prompt::MsgBox(QStringLiteral("キーワードリストを保存できませんでした。\n") + failure,
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        return;
    }
    // Refresh runs only once every file was written.
    if (Refresh)
        Refresh();
    accept();
}
