/*
 * Lets the user switch the filters of one clsFilterData set on and off in a checkable list and
 * edit the highlighted filter on its page. Each check state is written into the set through the
 * member-pointer pair of its kItems row. objFilter binds the set and takes an exact copy of it:
 * Cancel and the close box copy that back, and OK asks CkUpDate against the copy whether anything
 * changed. With the preview box on, changes redraw through the target. binding_ and choosing_ keep
 * the list's two signals from running the selection handler more than once per user action. Run is
 * the entry point, and objFilter must come before the dialog shows.
 */
#include "ui/dialogs/frmFilterEdit.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/filters/clsFilterData.h"
#include "swf/mdlSWFTag.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace {

// The list's items in list order: caption, filter id, and the set's enable flag.
struct ListItem {
    // Japanese caption, turned into the list item's text.
    const char16_t* caption;
    // -1 marks the colour transform; the other ids are the filter ids stored under Qt::UserRole
    // and switched on in lstChkFilter_Click.
    std::int32_t id;
    // get and set name the same member; the pointer's type picks the getter or the setter
    // overload.
    bool (clsFilterData::*get)() const;
    void (clsFilterData::*set)(bool);
};
// Row order here is the list's row order, and objFilter depends on row 0 being the colour
// transform.
const ListItem kItems[] = {
    {u"カラー", -1, &clsFilterData::blEditColor, &clsFilterData::blEditColor},
    {u"カラーマトリクス", 6, &clsFilterData::blColorMatrix, &clsFilterData::blColorMatrix},
    {u"コンボリューション行列", 5, &clsFilterData::blConvolution, &clsFilterData::blConvolution},
    {u"ベベル", 3, &clsFilterData::blBevel, &clsFilterData::blBevel},
    {u"ドロップシャドウ", 0, &clsFilterData::blDropShadow, &clsFilterData::blDropShadow},
    {u"グロー", 2, &clsFilterData::blGlow, &clsFilterData::blGlow},
    {u"ブラー", 1, &clsFilterData::blBlur, &clsFilterData::blBlur},
};

// Linear search over seven rows; an id with no row, such as 4, gives nullptr.
const ListItem* itemOf(std::int32_t id) {
    for (const ListItem& item : kItems)
        if (item.id == id)
            return &item;
    return nullptr;
}

// An unknown id reads as off.
bool flagOf(const clsFilterData& set, std::int32_t id) {
    const ListItem* item = itemOf(id);
    return item && (set.*item->get)();
}

// An unknown id writes nothing.
void setFlag(clsFilterData& set, std::int32_t id, bool on) {
    if (const ListItem* item = itemOf(id))
        (set.*item->set)(on);
}

} // namespace

// Order matters: buildPages moves cmdOK and cmdCancel and widens the window, so the buttons must
// exist first; the list-width fit comes last and adds to the width the pages already grew.
frmFilterEdit::frmFilterEdit(FilterEditTarget& target, QWidget* parent)
    : ModalEditorDialog(parent), target_(target) {
    setWindowTitle(QStringLiteral("フィルタ"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // Base size; buildPages and the list fit below may only add width to it.
    setFixedSize(600, 372);

    // The presets are loaded before buildPages, because the page builders add one menu action per
    // preset.
    convolutionPresets_ = FilterPresets::ConvolutionPresets();
    colorMatrixPresets_ = FilterPresets::ColorMatrixPresets();

    buildList();
    chkPreView = new QCheckBox(QStringLiteral("プレビュー"), this);
    chkPreView->setGeometry(8, 300, 140, 20);
    connect(chkPreView, &QCheckBox::toggled, this, [this](bool on) {
        // Switching it off leaves the canvas as it is until the caller redraws.
        if (on)
            redraw();
    });
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(380, 336, 100, 28);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cmdCancel->setGeometry(490, 336, 100, 28);
    // Neither Enter nor Esc closes the dialog.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // Both buttons leave through done(), after the set has been committed or restored.
    connect(cmdOK, &QPushButton::clicked, this, &frmFilterEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFilterEdit::cmdCancel_Click);
    // Cancel throws every edit away: a text typed last is not checked either.
    clsNumTextBox::CausesValidation(cmdCancel, false);

    buildPages();
    // The list shows its longest name whole in this system's font; the pages, the buttons and
    // the window move and grow along.
    const int shift = FitTexts::ListWidth(lstChkFilter) - lstChkFilter->width();
    if (shift > 0) {
        FitTexts::Widen({lstChkFilter, lblVerInfo}, shift);
        for (QWidget* button : {cmdOK, cmdCancel})
            button->move(button->x() + shift, button->y());
        setFixedSize(width() + shift, height());
    }
}

frmFilterEdit::~frmFilterEdit() = default;

// Each item is checkable, starts unchecked and carries its filter id under Qt::UserRole. Check
// clicks are taken in eventFilter, toggles go to itemToggled, and row changes go to
// lstChkFilter_Click unless itemToggled is making the row current itself.
void frmFilterEdit::buildList() {
    lstChkFilter = new QListWidget(this);
    lstChkFilter->setGeometry(8, 8, 150, 160);
    lstChkFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const ListItem& entry : kItems) {
        auto* item = new QListWidgetItem(QString::fromUtf16(entry.caption), lstChkFilter);
        item->setData(Qt::UserRole, entry.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lstChkFilter->viewport()->installEventFilter(this);
    connect(lstChkFilter, &QListWidget::itemChanged, this, &frmFilterEdit::itemToggled);
    connect(lstChkFilter, &QListWidget::currentRowChanged, this, [this] {
        if (!choosing_)
            lstChkFilter_Click();
    });

    // Stays hidden until lstChkFilter_Click finds a filter other than the colour transform under
    // SWF version 8.
    lblVerInfo = new QLabel(QStringLiteral("SWF8以降でのみ有効"), this);
    lblVerInfo->setGeometry(8, 172, 150, 20);
    QFont bold = lblVerInfo->font();
    bold.setBold(true);
    lblVerInfo->setFont(bold);
    QPalette red = lblVerInfo->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblVerInfo->setPalette(red);
    lblVerInfo->hide();
}

bool frmFilterEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstChkFilter->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        // A click on an item's check box toggles it here, in one step: the view would first make
        // the item current and then toggle it, reaching the list's handling twice.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        QListWidgetItem* item = lstChkFilter->itemAt(at);
        if (item && mouse->button() == Qt::LeftButton) {
            const QRect rect = lstChkFilter->visualItemRect(item);
            // Check-box width: indicator, two focus margins and 2 px. For example a 13-px
            // indicator and 1-px margins give 17 px from the item's left edge.
            const int box = lstChkFilter->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                            2 * lstChkFilter->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                            2;
            if (at.x() < rect.left() + box) {
                if (event->type() == QEvent::MouseButtonPress)
                    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked
                                                                          : Qt::Checked);
                // Press, release and double click inside the box are all swallowed, so the view
                // neither toggles the item again nor makes it current.
                return true;
            }
        }
    }
    // pageEventFilter returns false on every path, so the base filter has the last word.
    return pageEventFilter(watched, event) || QDialog::eventFilter(watched, event);
}

// A toggled item that is not current is made current with choosing_ set, so currentRowChanged
// skips its call; the single call below then writes the flag and shows the page.
void frmFilterEdit::itemToggled(QListWidgetItem* item) {
    if (binding_ || !set_)
        return;
    if (lstChkFilter->currentItem() != item) {
        choosing_ = true;
        lstChkFilter->setCurrentItem(item);
        choosing_ = false;
    }
    lstChkFilter_Click();
}

// The copy is taken before anything can change the set. binding_ silences itemToggled and
// lstChkFilter_Click while every check state is loaded.
void frmFilterEdit::objFilter(clsFilterData& set) {
    kept_ = set.ExactCopy();
    set_ = &set;
    binding_ = true;
    // Fills the colour, matrix and convolution pages; the shared page is filled per filter by
    // prepareSharedPage.
    fillPages();
    // Rows are walked from last to first, so row 0, the colour transform, ends up current.
    for (int i = lstChkFilter->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = lstChkFilter->item(i);
        item->setCheckState(flagOf(set, item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                          : Qt::Unchecked);
        lstChkFilter->setCurrentItem(item);
    }
    binding_ = false;
    // The one call after binding shows the colour page and writes its flag back unchanged.
    lstChkFilter_Click();
}

bool frmFilterEdit::currentChecked() const {
    const QListWidgetItem* item = lstChkFilter->currentItem();
    return item && item->checkState() == Qt::Checked;
}

// Hides every page, records the id, writes the item's check state into the set's flag and shows
// the id's page; ids 0 to 3 share one page that is refilled first. Selecting a row also writes its
// flag, with the value it already shows.
void frmFilterEdit::lstChkFilter_Click() {
    if (binding_ || !set_)
        return;
    const QListWidgetItem* item = lstChkFilter->currentItem();
    if (!item)
        return;
    for (clsFrame* page : {fraEditColor, fraColorMatrix, fraConvolution, fraFrame1})
        page->Visible(false);
    currentId_ = item->data(Qt::UserRole).toInt();
    // Example: SWF version 7 with the drop shadow current shows the label; the colour transform
    // never shows it.
    lblVerInfo->setVisible(mdlSWFTag::CurrentSWFVersion < 8 && currentId_ != -1);
    setFlag(*set_, currentId_, item->checkState() == Qt::Checked);
    switch (currentId_) {
    case -1:
        fraEditColor->Visible(true);
        break;
    case 5:
        fraConvolution->Visible(true);
        break;
    case 6:
        fraColorMatrix->Visible(true);
        break;
    default:
        prepareSharedPage();
        fraFrame1->Visible(true);
        break;
    }
    // Also when the filter was just switched off, so that it leaves the canvas.
    if (chkPreView->isChecked())
        redraw();
}

void frmFilterEdit::redraw() {
    target_.ShowEditSWFBitmap2();
}

// Editing a filter that is switched off does not redraw, because it is not drawn anyway.
void frmFilterEdit::previewRule() {
    if (chkPreView->isChecked() && currentChecked())
        redraw();
}

void frmFilterEdit::cmdOK_Click() {
    // OK taken by its access key leaves the focus in the box typed last: commit it first.
    for (clsNumTextBox* number : numberBoxes()) {
        // A true result from the focused box's validation keeps the dialog open.
        if (number->TextObject() && number->TextObject()->hasFocus() && number->m_Object_Validate())
            return;
    }
    // No change against the kept copy counts as a cancel for Run's result.
    if (set_ && !set_->CkUpDate(*kept_))
        blCancel_ = true;
    // Marks the dialog as already left, so closeEvent will not run Cancel over the committed
    // edits.
    closed_ = true;
    closing();
    done(QDialog::Accepted);
}

void frmFilterEdit::cmdCancel_Click() {
    // Puts back every value and every enable flag as they were at objFilter.
    if (set_)
        kept_->ExactCopyTo(*set_);
    blCancel_ = true;
    closed_ = true;
    closing();
    done(QDialog::Rejected);
}

void frmFilterEdit::closeEvent(QCloseEvent* event) {
    // The close box: as Cancel, which commits no pending edit either.
    if (!closed_)
        cmdCancel_Click();
    event->accept();
}

// Warns only below SWF version 8, and only when one of the six SWF 8 filters is on; the colour
// transform alone raises no warning. After Cancel the set holds the kept values, so the warning
// reflects those.
void frmFilterEdit::closing() {
    if (!set_ || mdlSWFTag::CurrentSWFVersion >= 8)
        return;
    const bool swf8 = set_->blDropShadow() || set_->blBlur() || set_->blGlow() || set_->blBevel() ||
                      set_->blConvolution() || set_->blColorMatrix();
    if (swf8)
        prompt::MsgBox(
            QStringLiteral("フィルタはSWF8以降の機能です。\nSWF") +
                QString::number(mdlSWFTag::CurrentSWFVersion) +
                QStringLiteral("では使用できません。\nSWFファイル生成時に参照されません。"),
            prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

namespace FilterEdit {

// objFilter runs on the dialog through the setup callback; the text passed along is a procedure
// name.
bool Run(clsFilterData& set, FilterEditTarget& target, QWidget* owner) {
    return RunModalEditor<frmFilterEdit>(target, owner, QStringLiteral("Sub cmdFilter_Click()"),
                                         [&](frmFilterEdit& dialog) { dialog.objFilter(set); });
}

} // namespace FilterEdit
