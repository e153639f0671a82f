/*
 * A dialog for editing short-cut tables. Choosing a category fills the command list from the
 * matching table and shows that command's current keys. Key events in the capture box build a
 * pending combination in the cap* fields. Set checks every table for a clash before writing the
 * keys into the selected entry in place. OK writes each table in order and closes only when every
 * write succeeds. Hot keys are switched off whenever the window is activated and switched back on
 * in done, whatever the result.
 */
#include "ui/dialogs/frmShortCutEdit.h"

#include "core/prompt.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {

// Packs red into the low byte, green into the next and blue into bits 16 to 23; for example,
// rgb(192, 192, 255) gives 0xFFC0C0.
std::uint32_t rgb(int r, int g, int b) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// Returns the widget it was given, so one expression can create, name and place each control.
template <class Widget>
Widget* placed(Widget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

} // namespace

frmShortCutEdit::frmShortCutEdit(ShortCutTables& tables, std::function<void(bool)> hotKeyEnable,
                                 QWidget* parent)
    : QDialog(parent), tables_(tables), hotKeyEnable_(std::move(hotKeyEnable)) {
    setWindowTitle(QStringLiteral("ショートカット編集"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setFixedSize(470, 300);

    lblName0 = placed(new QLabel(QStringLiteral("カテゴリ："), this), "lblName0", 8, 8, 200, 18);
    cboCategory = placed(new QComboBox(this), "cboCategory", 8, 28, 220, 24);
    lstCommand = placed(new QListWidget(this), "lstCommand", 8, 58, 220, 232);
    lblName1 =
        placed(new QLabel(QStringLiteral("現在の割り当て："), this), "lblName1", 240, 58, 220, 18);
    lblNowShortCut = placed(new QLabel(this), "lblNowShortCut", 240, 78, 220, 20);
    QFont bold = lblNowShortCut->font();
    bold.setBold(true);
    lblNowShortCut->setFont(bold);
    picNewShortCut = placed(new PictureBox(this), "picNewShortCut", 240, 8, 220, 24);
    picNewShortCut->ScaleMode(PictureBox::ScaleModes::Pixels);
    picNewShortCut->BorderStyle(1);
    lblSetsumei =
        placed(new QLabel(QStringLiteral("↑フォーカス後、任意のキーを押下して下さい。"), this),
               "lblSetsumei", 240, 34, 225, 18);
    cmdSet = placed(new QPushButton(QStringLiteral("割当"), this), "cmdSet", 240, 108, 100, 26);
    cmdReset = placed(new QPushButton(QStringLiteral("解除"), this), "cmdReset", 350, 108, 100, 26);
    cmdOK = placed(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 240, 262, 100, 28);
    cmdCancel =
        placed(new QPushButton(QStringLiteral("キャンセル"), this), "cmdCancel", 350, 262, 100, 28);
    // Enter belongs to the capture box, not to a default button.
    for (QPushButton* button : {cmdSet, cmdReset, cmdOK, cmdCancel})
        button->setAutoDefault(false);
    // The capture box starts in the window colour; the focus handlers switch it between this
    // colour and light blue.
    picNewShortCut->BackColor(SysColor::FromQColor(palette().color(QPalette::Window)));

    connect(cboCategory, &QComboBox::currentIndexChanged, this, [this] { cboCategory_Click(); });
    connect(lstCommand, &QListWidget::currentRowChanged, this, [this] { lstCommand_Click(); });
    connect(picNewShortCut, &PictureBox::KeyDown, this, &frmShortCutEdit::picNewShortCut_KeyDown);
    connect(picNewShortCut, &PictureBox::KeyUp, this, &frmShortCutEdit::picNewShortCut_KeyUp);
    // Sets each typed character to 0, so only the KeyDown handler acts on keys pressed in the
    // capture box.
    connect(picNewShortCut, &PictureBox::KeyPress, this, [](int& KeyAscii) { KeyAscii = 0; });
    connect(picNewShortCut, &PictureBox::GotFocus, this, [this] { picNewShortCut_GotFocus(); });
    connect(picNewShortCut, &PictureBox::LostFocus, this, [this] { picNewShortCut_LostFocus(); });
    connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Load.
    mdlMain::SetComboDropDownCount(cboCategory, 9);
    for (const char* category :
         {"ファイル(F)", "編集(E)", "ツール(T)", "ウィンドウ(W)", "ヘルプ(H)", "シンボルリスト",
          "レイヤーリスト", "タイムライン", "キャンバス"})
        cboCategory->addItem(QString::fromUtf8(category));
    // Calling the handler directly fills the list even when the index change sends no signal, as
    // when index 0 is already current after the first addItem.
    cboCategory->setCurrentIndex(0);
    cboCategory_Click();
    FitTexts::Fit(this);
}

frmShortCutEdit::~frmShortCutEdit() = default;

// Runs on every activation, so hot keys stay off until done turns them back on.
bool frmShortCutEdit::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && hotKeyEnable_)
        hotKeyEnable_(false);
    return QDialog::event(e);
}

void frmShortCutEdit::done(int result) {
    if (hotKeyEnable_)
        hotKeyEnable_(true);
    QDialog::done(result);
}

// An entry without a menu item gets an empty caption.
QString frmShortCutEdit::CommandText(const ShortCutItem& entry) {
    const QString caption = entry.Menu ? entry.Menu->text() : QString();
    return mdlShortCutMenu::CaptionHead(caption).remove(u'&');
}

// Indexes the table by the category's combo position; a row past the table's end also gives an
// empty item.
ShortCutItem frmShortCutEdit::GetSelectedShortCut() const {
    const int category = cboCategory->currentIndex();
    const int row = lstCommand->currentRow();
    if (category < 0 || row < 0)
        return {};
    const auto& items = tables_[std::size_t(category)].Items;
    return std::size_t(row) < items.size() ? items[std::size_t(row)] : ShortCutItem{};
}

// Copies only the three modifiers and the key, and does nothing when no category or row is
// selected.
void frmShortCutEdit::SetSelectedShortCut(const ShortCutItem& entry) {
    const int category = cboCategory->currentIndex();
    const int row = lstCommand->currentRow();
    if (category < 0 || row < 0)
        return;
    auto& items = tables_[std::size_t(category)].Items;
    if (std::size_t(row) >= items.size())
        return;
    ShortCutItem& selected = items[std::size_t(row)];
    selected.Shift = entry.Shift;
    selected.Ctrl = entry.Ctrl;
    selected.Alt = entry.Alt;
    selected.VKey = entry.VKey;
}

// The text is empty when nothing is held or captured; the box is cleared first and the text is
// drawn 2 pixels in from the top-left corner.
void frmShortCutEdit::DrawNewShortCut() {
    newShortCutText_ = capShift_ || capCtrl_ || capAlt_ || capKey_ != 0
                           ? mdlShortCutMenu::KeyText(capShift_, capCtrl_, capAlt_, capKey_, true)
                           : QString();
    picNewShortCut->Cls();
    if (!newShortCutText_.isEmpty()) {
        const auto painter = picNewShortCut->Painter();
        painter->drawText(QRect(2, 2, picNewShortCut->width(), picNewShortCut->height()),
                          Qt::AlignLeft | Qt::AlignTop, newShortCutText_);
    }
    picNewShortCut->Refresh();
}

// A key of 0 shows "なし" even when modifiers are stored with it.
void frmShortCutEdit::DispNowShortCut() {
    const ShortCutItem entry = GetSelectedShortCut();
    lblNowShortCut->setText(
        entry.VKey == 0
            ? QStringLiteral("なし")
            : mdlShortCutMenu::KeyText(entry.Shift, entry.Ctrl, entry.Alt, entry.VKey, true));
}

// The explicit DispNowShortCut call updates the label even when setting row 0 sends no row-change
// signal, for example on an empty table.
void frmShortCutEdit::FillCommandList(const ShortCutTable& table) {
    lstCommand->clear();
    for (const ShortCutItem& entry : table.Items)
        lstCommand->addItem(CommandText(entry));
    lstCommand->setCurrentRow(0);
    DispNowShortCut();
}

void frmShortCutEdit::cboCategory_Click() {
    const int category = cboCategory->currentIndex();
    if (category >= 0)
        FillCommandList(tables_[std::size_t(category)]);
}

void frmShortCutEdit::lstCommand_Click() {
    DispNowShortCut();
}

// Bits 1, 2 and 4 of Shift give Shift, Ctrl and Alt. Each press starts again with no key, so the
// box shows only the latest combination.
void frmShortCutEdit::picNewShortCut_KeyDown(int& KeyCode, int Shift) {
    capShift_ = (Shift & 1) != 0;
    capCtrl_ = (Shift & 2) != 0;
    capAlt_ = (Shift & 4) != 0;
    capKey_ = 0;
    if (KeyCode == 16 || KeyCode == 17 || KeyCode == 18) {
        // A modifier alone shows as held (the shift state counts its press) and names no key.
        DrawNewShortCut();
        KeyCode = 0;
        return;
    }
    // Without a modifier, the listed codes are not captured and capKey_ stays 0. With a modifier
    // held, the switch sees 0 and takes the default case, so any key is stored; for example, Ctrl
    // with code 37 captures 37.
    const bool modified = capShift_ || capCtrl_ || capAlt_;
    const bool escape = !modified && KeyCode == 27;
    switch (modified ? 0 : KeyCode) {
    case 9:
    case 13:
    case 27:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 45:
    case 46:
        break;
    default:
        capKey_ = KeyCode;
        break;
    }
    DrawNewShortCut();
    // Esc alone still closes the dialog as キャンセル does.
    if (!escape)
        KeyCode = 0;
}

// Once a key is captured, the combination stays after release. If only modifiers were held, any
// key-up clears all three flags.
void frmShortCutEdit::picNewShortCut_KeyUp(int&, int) {
    if (capKey_ != 0)
        return;
    capShift_ = capCtrl_ = capAlt_ = false;
    DrawNewShortCut();
}

void frmShortCutEdit::picNewShortCut_GotFocus() {
    picNewShortCut->BackColor(rgb(192, 192, 255));
    DrawNewShortCut();
}

void frmShortCutEdit::picNewShortCut_LostFocus() {
    picNewShortCut->BackColor(SysColor::FromQColor(palette().color(QPalette::Window)));
    DrawNewShortCut();
}

// Entries with key 0 never match, so unassigned commands never clash; the first match in table
// order wins.
bool frmShortCutEdit::FindShortCutInTable(const ShortCutTable& table,
                                          const ShortCutItem& combination, ShortCutItem& found) {
    for (const ShortCutItem& entry : table.Items) {
        if (entry.VKey != 0 && entry.VKey == combination.VKey && entry.Shift == combination.Shift &&
            entry.Ctrl == combination.Ctrl && entry.Alt == combination.Alt) {
            found = entry;
            return true;
        }
    }
    return false;
}

// `found` is written only when a clash is found; the search stops at the first table that has one.
void frmShortCutEdit::IsShortCutFree(const ShortCutItem& combination, ShortCutItem& found,
                                     bool& free) const {
    free = true;
    for (const ShortCutTable& table : tables_) {
        if (FindShortCutInTable(table, combination, found)) {
            free = false;
            return;
        }
    }
}

// A combination with key 0 is always free, so storing it clears the command's key and keeps the
// modifiers. A combination the selected command already holds is reported as used by that same
// command.
void frmShortCutEdit::cmdSet_Click() {
    ShortCutItem combination;
    combination.Shift = capShift_;
    combination.Ctrl = capCtrl_;
    combination.Alt = capAlt_;
    combination.VKey = capKey_;
    ShortCutItem found;
    bool free = true;
    IsShortCutFree(combination, found, free);
    if (free) {
        SetSelectedShortCut(combination);
        DispNowShortCut();
        return;
    }
    prompt::MsgBox(QStringLiteral("このショートカットは既に使用されています。\n\n「") +
                       CommandText(found) + QStringLiteral("」"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

// The empty item zeroes the key fields; the entry keeps its menu item because SetSelectedShortCut
// copies only the keys.
void frmShortCutEdit::cmdReset_Click() {
    SetSelectedShortCut(ShortCutItem{});
    DispNowShortCut();
}

// Entries without a menu item are skipped. The first failed write stops the loop, and sections
// already written stay written.
bool frmShortCutEdit::SaveShortCutTable(const ShortCutTable& table, const QString& suffix,
                                        QString& failure) {
    for (const ShortCutItem& entry : table.Items) {
        if (!entry.Menu)
            continue;
        const QString section = mdlShortCutMenu::SectionName(entry, suffix);
        QString reason;
        if (!mdlShortCutMenu::WriteShortCutKey(section, entry.Shift, entry.Ctrl, entry.Alt,
                                               entry.VKey, &reason)) {
            failure = mdlShortCutMenu::UserShortCutPath() + u'\n' + reason;
            return false;
        }
    }
    return true;
}

// Tables are written in order, so a failure in a later table leaves the earlier tables already
// saved.
void frmShortCutEdit::cmdOK_Click() {
    for (const ShortCutTable& table : tables_) {
        QString failure;
        if (!SaveShortCutTable(table, table.Suffix, failure)) {
            // The dialog stays open: the user may try again or leave it with キャンセル.
            prompt::MsgBox(QStringLiteral("ショートカットキーを保存できませんでした。\n") + failure,
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return;
        }
    }
    accept();
}
