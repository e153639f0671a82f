/*
 * Builds the button properties dialog in twip placements. Four lists choose the up, down, over and
 * hit-area symbols, and there are editors for the down and over matrices, the 9-slice rectangle
 * and a preview. colSymbol fills the lists with 1-based positions into the symbol collection, with
 * 0 for the empty row, and GetComboSymbol turns a position back into a symbol. PrepareApply reads
 * the four choices once into choice_ and checks each edited button for a state that would contain
 * the button itself, all before ApplySymbolProperty writes anything. With several buttons, the
 * refused ones are remembered and get their export flags back instead of the new states.
 */
#include "ui/dialogs/frmPropertyButton.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsButtonMatrix.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/PreviewCapture.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/FitTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

using SettingsDialogs::Twips;

// Every symbol bound here must hold a clsPropertyButton; otherwise dynamic_cast on a reference
// throws std::bad_cast.
clsPropertyButton& button(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyButton&>(*symbol.PropertyData());
}

} // namespace

frmPropertyButton::frmPropertyButton(SymbolDialogTarget& target, QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("ボタンのプロパティ"), parent), target_(target),
      matrixDown_(std::make_shared<clsButtonMatrix>()),
      matrixOver_(std::make_shared<clsButtonMatrix>()) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // Twips divided by 15 per pixel: 6030 / 15 = 402 by 4680 / 15 = 312 pixels.
    setFixedSize(6030 / 15, 4680 / 15);

    auto* nameLabel = new QLabel(QStringLiteral("ボタン名："), this);
    nameLabel->setGeometry(Twips(120, 180, 1000, 255));
    txtButtonName = new QLineEdit(this);
    txtButtonName->setGeometry(Twips(1140, 150, 3000, 285));

    picFraSymbolIDs = SettingsDialogs::FramedBox(this, this, QStringLiteral("ボタンの参照シンボル"),
                                                 Twips(120, 540, 5790, 2010), fraSymbolIDs_);
    // Fixed pitch, so that the columns of the entries line up.
    const QFont rowFont(QStringLiteral("ＭＳ ゴシック"), 9);
    // Each row is a label and a list. The label is handed back through `label` only for the down
    // and over rows, whose labels respond to clicks.
    const auto stateRow = [&](const QString& caption, int top, QLabel** label) {
        auto* text = new QLabel(caption, picFraSymbolIDs);
        text->setFont(rowFont);
        text->setGeometry(Twips(120, top + 45, 1920, 255));
        if (label)
            *label = text;
        auto* list = new QComboBox(picFraSymbolIDs);
        mdlMain::KeepDropDownOnScreen(list);
        list->setFont(rowFont);
        list->setGeometry(Twips(2040, top, 2880, 330));
        return list;
    };
    cboUpID = stateRow(QStringLiteral("通常時（必須）    ："), 270, nullptr);
    cboDownID = stateRow(QStringLiteral("押下時            ："), 660, &lblDown);
    cboOverID = stateRow(QStringLiteral("マウスカーソル通過："), 1050, &lblOver);
    cboAreaID = stateRow(QStringLiteral("当たり判定        ："), 1440, nullptr);
    for (QLabel* label : {lblDown, lblOver})
        label->setCursor(Qt::PointingHandCursor);
    // A click on the down or over label copies the up choice into that list (see lblDown_Click).
    ControlWatch::On(lblDown, QEvent::MouseButtonRelease, [this] { lblDown_Click(); });
    ControlWatch::On(lblOver, QEvent::MouseButtonRelease, [this] { lblOver_Click(); });
    const auto editButton = [this](int top) {
        auto* edit = new QPushButton(QStringLiteral("編集"), picFraSymbolIDs);
        edit->setGeometry(Twips(5010, top, 660, 330));
        edit->setAutoDefault(false);
        edit->setEnabled(false);
        return edit;
    };
    // The edit buttons stay disabled until cboUpID_Click finds a single bound symbol.
    cmdMatrixEditDown = editButton(660);
    cmdMatrixEditOver = editButton(1050);
    auto* branch = new QLabel(QStringLiteral("└─"), picFraSymbolIDs);
    branch->setFont(rowFont);
    branch->setGeometry(Twips(1620, 1785, 420, 255));
    chkAutoHitTest =
        CheckBox(QStringLiteral("自動設定"), picFraSymbolIDs, Twips(2040, 1770, 1800, 255));
    connect(cmdMatrixEditDown, &QPushButton::clicked, this, [this] { cmdMatrixEditDown_Click(); });
    connect(cmdMatrixEditOver, &QPushButton::clicked, this, [this] { cmdMatrixEditOver_Click(); });
    connect(cboUpID, &QComboBox::currentIndexChanged, this, [this] { cboUpID_Click(); });
    connect(cboAreaID, &QComboBox::currentIndexChanged, this, [this] { cboAreaID_Click(); });

    picFra9Scale =
        CreateNineSliceGroup(this, Twips(120, 2640, 5790, 690), chk9Scale, cmd9ScaleEdit);
    cmd9ScaleEdit->setEnabled(false);
    connect(cmd9ScaleEdit, &QPushButton::clicked, this, [this] { cmd9ScaleEdit_Click(); });

    // Filled and applied, but not offered here (hidden where the 9-slice group stands).
    CreateExportGroup(this, Twips(120, 2640, 5790, 1410),
                      QStringLiteral("空欄時は「ボタン名」が識別子になります"));
    // picFraLinkage is the same frame as picFraExport, hidden as soon as it is made.
    picFraLinkage = picFraExport;
    picFraLinkage->hide();

    cmdPreview = new QPushButton(QStringLiteral("プレビュー(&P)"), this);
    cmdPreview->setGeometry(Twips(120, 3480, 1500, 420));
    cmdPreview->setAutoDefault(false);
    cmdPreview->setEnabled(false);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });

    CreateIDBox(this, Twips(4200, 3555, 400, 255), Twips(4620, 3525, 1290, 285));
    CreateButtons(Twips(3390, 4080, 1215, 420), Twips(4695, 4080, 1215, 420));
    FitTexts::Fit(this);
}

frmPropertyButton::~frmPropertyButton() = default;

// Only symbols whose eTypeEx is 3, 4, 6 or 7 are listed, but position counts every symbol. The
// item data is therefore the symbol's 1-based position in the whole collection. Example: if the
// third symbol is the first one listed, its rows carry data 3. The down, over and hit lists begin
// with an empty row of data 0 that means no symbol; the up list has no such row.
void frmPropertyButton::colSymbol(const SymbolCollection& symbols) {
    colSymbol_ = symbols;
    for (QComboBox* list : {cboDownID, cboOverID, cboAreaID})
        list->addItem(QString(), 0);
    std::int32_t position = 0;
    for (const auto& symbol : colSymbol_) {
        ++position;
        const std::int32_t type = symbol->eTypeEx();
        if (type != 3 && type != 4 && type != 6 && type != 7)
            continue;
        const QString row = frmPropertyKoma::SymbolRow(*symbol);
        for (QComboBox* list : {cboUpID, cboDownID, cboOverID, cboAreaID})
            list->addItem(row, position);
    }
    // No list has a selection before binding makes one.
    for (QComboBox* list : {cboUpID, cboDownID, cboOverID, cboAreaID})
        list->setCurrentIndex(-1);
}

// Also creates a fresh SWF writer that shares the font cache. cmd9ScaleEdit_Click calls this with
// null when no writer exists yet.
void frmPropertyButton::FontAdmin(std::shared_ptr<clsFontAdmin> fonts) {
    FontAdmin_ = std::move(fonts);
    swf_ = std::make_unique<clsSWFAdmin>();
    swf_->FontAdmin(std::shared_ptr<SWFFontCache>(FontAdmin_));
}

void frmPropertyButton::BindOne(clsSymbolData& symbol) {
    const clsPropertyButton& property = button(symbol);
    txtButtonName->setText(property.ButtonName());
    // The stored positions select items through their data. The matrices are copies, so edits stay
    // local until ApplySymbolProperty copies them back.
    mdlMain::SelectComboItemData(cboUpID, property.UpIndex());
    mdlMain::SelectComboItemData(cboDownID, property.DownIndex());
    mdlMain::SelectComboItemData(cboOverID, property.OverIndex());
    mdlMain::SelectComboItemData(cboAreaID, property.HitTestIndex());
    chkAutoHitTest->setCheckState(property.blAutoHitTest() ? Qt::Checked : Qt::Unchecked);
    chk9Scale->setCheckState(property.bl9Scale() ? Qt::Checked : Qt::Unchecked);
    rect_ = property.ScaleGrid();
    matrixDown_ = property.matrixDown()->Copy();
    matrixOver_ = property.matrixOver()->Copy();
}

void frmPropertyButton::BindSeveral(const SymbolCollection& symbols) {
    // A position turns to -1 as soon as any button differs, and -1 matches no item's data. The
    // name is kept only when every button has the same non-empty one.
    const clsPropertyButton& first = button(*symbols.Item(1));
    sharedName_ = first.ButtonName();
    std::array<std::int32_t, 4> positions = {first.UpIndex(), first.DownIndex(), first.OverIndex(),
                                             first.HitTestIndex()};
    std::int32_t autoHit = 0, scaled = 0;
    bool exportable = true;
    for (const auto& symbol : symbols) {
        const clsPropertyButton& property = button(*symbol);
        if (property.ButtonName().isEmpty() || property.ButtonName() != sharedName_)
            sharedName_.clear();
        const std::array<std::int32_t, 4> own = {property.UpIndex(), property.DownIndex(),
                                                 property.OverIndex(), property.HitTestIndex()};
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i] != own[i])
                positions[i] = -1;
        autoHit += property.blAutoHitTest() ? 1 : 0;
        scaled += property.bl9Scale() ? 1 : 0;
        // A button exported without a name needs an identifier of its own.
        if (property.ButtonName().isEmpty() && symbol->ObjectName().isEmpty())
            exportable = false;
    }
    txtButtonName->setText(sharedName_);
    mdlMain::SelectComboItemData(cboUpID, positions[0]);
    mdlMain::SelectComboItemData(cboDownID, positions[1]);
    mdlMain::SelectComboItemData(cboOverID, positions[2]);
    mdlMain::SelectComboItemData(cboAreaID, positions[3]);
    SetCheckValue(chkAutoHitTest, autoHit, symbols.Count());
    SetCheckValue(chk9Scale, scaled, symbols.Count());
    // Export is disabled when any button has neither a name nor an object name.
    chkExport->setEnabled(exportable);
    // With several buttons the 9-slice setting is offered for none of them.
    chk9Scale->setEnabled(false);
    cmd9ScaleEdit->setEnabled(false);
}

void frmPropertyButton::cboUpID_Click() {
    // The editors and the preview are enabled only for a single bound symbol; with several they
    // stay disabled.
    if (Several() || !SymbolData())
        return;
    for (QPushButton* b : {cmd9ScaleEdit, cmdPreview, cmdMatrixEditDown, cmdMatrixEditOver})
        b->setEnabled(true);
}

void frmPropertyButton::cboAreaID_Click() {
    // The automatic hit area can be ticked only while no hit symbol is chosen: index 0 is the
    // empty row and -1 is no selection.
    chkAutoHitTest->setEnabled(cboAreaID->currentIndex() <= 0);
}

void frmPropertyButton::lblDown_Click() {
    // The down and over lists have one more row at the top, the empty one, than the up list. Up
    // index i therefore matches index i + 1 there.
    cboDownID->setCurrentIndex(cboUpID->currentIndex() + 1);
}

void frmPropertyButton::lblOver_Click() {
    cboOverID->setCurrentIndex(cboUpID->currentIndex() + 1);
}

std::shared_ptr<clsSymbolData> frmPropertyButton::GetComboSymbol(const QComboBox* list) const {
    // Data 0 is the empty row and gives null. Any other value must be a valid 1-based position, or
    // error 9 is thrown.
    const std::int32_t position = list->currentData().toInt();
    if (position == 0)
        return nullptr;
    if (position < 1 || position > colSymbol_.Count())
        throw vb::VbError::standard(9, QStringLiteral("frmPropertyButton"));
    return colSymbol_.Item(position);
}

// Only states whose choice is set are written. A set choice that holds null makes that state show
// no symbol.
void frmPropertyButton::putStates(clsPropertyButton& property, const StateChoice& choice) {
    if (choice.up)
        property.UpSymbol(*choice.up);
    if (choice.down)
        property.DownSymbol(*choice.down);
    if (choice.over)
        property.OverSymbol(*choice.over);
    if (choice.hit)
        property.HitTestSymbol(*choice.hit);
}

// A list with no selection leaves its state unset, so the button keeps its current state; the
// empty row gives a state that is set but null. GetComboSymbol can throw, so the callers run this
// inside GuardedHandler.
frmPropertyButton::StateChoice frmPropertyButton::choices() const {
    StateChoice choice;
    if (cboUpID->currentIndex() >= 0)
        choice.up = GetComboSymbol(cboUpID);
    if (cboDownID->currentIndex() >= 0)
        choice.down = GetComboSymbol(cboDownID);
    if (cboOverID->currentIndex() >= 0)
        choice.over = GetComboSymbol(cboOverID);
    if (cboAreaID->currentIndex() >= 0)
        choice.hit = GetComboSymbol(cboAreaID);
    return choice;
}

bool frmPropertyButton::CheckButtonSymbols(clsSymbolData& symbol, const StateChoice& choice) const {
    const clsPropertyButton& property = button(symbol);
    // A state that shows this very button, at any depth, would put the button inside itself.
    const std::shared_ptr<clsSymbolData> states[] = {
        choice.up ? *choice.up : property.UpSymbol(),
        choice.down ? *choice.down : property.DownSymbol(),
        choice.over ? *choice.over : property.OverSymbol(),
        choice.hit ? *choice.hit : property.HitTestSymbol()};
    // The walk starts at the button itself. Each resulting state, the chosen one or else the
    // current one, is tested, and the first loop found is reported with its tree and refuses the
    // change.
    TimelineLoop::Walk loops(symbol);
    for (const auto& state : states) {
        if (QString tree; state && loops.Closes(*state, tree)) {
            TimelineLoop::ShowSettingRefusal(property.ButtonName(), tree);
            return false;
        }
    }
    return true;
}

void frmPropertyButton::ApplyButtonSymbols(clsSymbolData& symbol, const StateChoice& choice) const {
    clsPropertyButton& property = button(symbol);
    putStates(property, choice);
    // A chosen hit-area symbol turns the automatic area off.
    if (chkAutoHitTest->checkState() != Qt::PartiallyChecked)
        property.blAutoHitTest(chkAutoHitTest->isEnabled() &&
                               chkAutoHitTest->checkState() == Qt::Checked);
}

bool frmPropertyButton::PrepareApply() {
    // A single button needs an up symbol and a ready 9-slice rectangle before anything else. When
    // GuardedHandler returns false, the apply stops.
    refused_.clear();
    if (!Several()) {
        if (cboUpID->currentIndex() < 0) {
            prompt::MsgBox(QStringLiteral("通常時のシンボルが設定されていません。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation,
                           QStringLiteral("必須項目未設定"));
            return false;
        }
        if (!NineSliceReady(chk9Scale, rect_))
            return false;
    }
    // Everything is looked up and checked before the first button changes.
    bool accepted = false;
    const bool ran = GuardedHandler({}, [&] {
        choice_ = choices();
        if (!Several()) {
            accepted = CheckButtonSymbols(*SymbolData(), choice_);
            return;
        }
        // With several buttons, a refused one does not stop the others. Its current export flags
        // are saved so that ApplySymbolProperty can put them back.
        for (const auto& symbol : colEditSymbol())
            if (!CheckButtonSymbols(*symbol, choice_))
                refused_.push_back({symbol.get(), symbol->blExport(), symbol->blExportTop()});
        accepted = true;
    });
    return ran && accepted;
}

void frmPropertyButton::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertyButton& property = button(symbol);
    // choice_ comes from PrepareApply, which must run first. The matrices are copied into the
    // button's own objects rather than replacing them.
    if (!Several()) {
        ApplyButtonSymbols(symbol, choice_);
        property.ButtonName(txtButtonName->text());
        property.bl9Scale(chk9Scale->checkState() == Qt::Checked);
        property.ScaleGrid(rect_);
        std::shared_ptr<clsButtonMatrix> down = property.matrixDown();
        std::shared_ptr<clsButtonMatrix> over = property.matrixOver();
        matrixDown_->CopyTo(down);
        matrixOver_->CopyTo(over);
        return;
    }
    // A refused button is found by its address, as recorded in PrepareApply.
    const auto refused = std::find_if(refused_.begin(), refused_.end(),
                                      [&](const Refused& r) { return r.button == &symbol; });
    if (refused == refused_.end()) {
        ApplyButtonSymbols(symbol, choice_);
    } else {
        // The refused button keeps what the states would have brought with them.
        symbol.blExport(refused->blExport);
        symbol.blExportTop(refused->blExportTop);
    }
    // Several buttons keep their own names unless a name was shown or typed.
    if (!sharedName_.isEmpty() || !txtButtonName->text().isEmpty())
        property.ButtonName(txtButtonName->text());
}

bool frmPropertyButton::EditButtonMatrix(std::shared_ptr<clsButtonMatrix>& matrix,
                                         std::int32_t position, const QString& stateName) {
    // Edits the matrix in frmButtonMatrix over the symbol at `position`. On OK only the
    // translation and the editing colour go back into `matrix`, and true is returned.
    frmButtonMatrix editor(target_, colSymbol_, FontAdmin_, this);
    editor.matrixData(*matrix);
    editor.SymbolData(colSymbol_.Item(position));
    editor.setWindowTitle(txtButtonName->text() + QStringLiteral(" [") + stateName +
                          QStringLiteral("]"));
    editor.exec();
    if (editor.blCancel())
        return false;
    matrix->TranslatePos(editor.matrixData()->TranslatePos());
    editor.matrixData()->inEditColor->CopyTo(matrix->inEditColor);
    return true;
}

void frmPropertyButton::editState(QComboBox* list, std::shared_ptr<clsButtonMatrix>& matrix,
                                  const QString& stateName) {
    // Without a symbol of its own the state shows the up symbol, which it takes after OK.
    const bool own = list->currentIndex() > 0;
    const std::int32_t position = (own ? list : cboUpID)->currentData().toInt();
    // A position outside the collection does nothing; for example, with no up symbol chosen the
    // data reads as 0.
    if (position < 1 || position > colSymbol_.Count())
        return;
    // After OK, a state that had no symbol of its own takes the up symbol's row, which is one
    // below the up index because of the empty row.
    if (EditButtonMatrix(matrix, position, stateName) && !own)
        list->setCurrentIndex(cboUpID->currentIndex() + 1);
}

void frmPropertyButton::cmdMatrixEditDown_Click() {
    GuardedHandler(QStringLiteral("Sub cmdMatrixEditDown_Click()"),
                   [this] { editState(cboDownID, matrixDown_, QStringLiteral("押下時")); });
}

void frmPropertyButton::cmdMatrixEditOver_Click() {
    GuardedHandler(QStringLiteral("Sub cmdMatrixEditOver_Click()"), [this] {
        editState(cboOverID, matrixOver_, QStringLiteral("マウスカーソル通過"));
    });
}

void frmPropertyButton::cmd9ScaleEdit_Click() {
    // Needs an up symbol with a non-zero pixel size. A symbol of type 7 writes its own preview and
    // supplies its base point. Any other symbol goes into a one-frame SWF on a layer of its own.
    // The 9-slice editor then loads that file, and on OK rect_ takes its rectangle.
    GuardedHandler(QStringLiteral("Sub cmd9ScaleEdit_Click()"), [this] {
        if (cboUpID->currentIndex() < 0)
            return;
        const std::shared_ptr<clsSymbolData> up = GetComboSymbol(cboUpID);
        if (!up || !up->PropertyData())
            return;
        const QSize size = up->PropertyData()->PixelSize().value_or(QSize());
        if (size.width() == 0 || size.height() == 0) {
            prompt::MsgBox(QStringLiteral("サイズが不正です。\n設定できません。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return;
        }
        const QString path = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
        std::int32_t baseX = 0;
        std::int32_t baseY = 0;
        if (up->eType() == 7) {
            const auto& sprite = dynamic_cast<const clsPropertySprite&>(*up->PropertyData());
            PreviewCapture::Write(path, [&] { sprite.PreView(colSymbol_, FontAdmin_); });
            // Pixels times 20 gives the twentieths of a pixel that SWF coordinates use.
            baseX = vb::CLng(sprite.baseX() * 20.0);
            baseY = vb::CLng(sprite.baseY() * 20.0);
        } else {
            if (!swf_)
                FontAdmin(nullptr);
            auto layers = std::make_shared<LayerCollection>();
            auto layer = std::make_shared<clsLayer>();
            layer->SymbolData(up);
            layer->Add(1, nullptr);
            layers->Add(layer);
            // The stage is exactly the symbol's pixel size, in SWF twentieths of a pixel.
            swf_->SetDimension(0, vb::CLng(size.width() * 20.0), 0, vb::CLng(size.height() * 20.0),
                               0);
            // The header names the version the tags are written for.
            swf_->Ver(mdlSWFTag::CurrentSWFVersion);
            mdlSWFAuthoring::PlaceList placements;
            PreviewCapture::Write(path, [&] {
                mdlSWFAuthoring::MakeEditSWF(*swf_, colSymbol_, layers, 0, 1, path, 1, -1,
                                             placements);
            });
        }
        frm9ScaleEdit editor(this);
        editor.CanvasWidth(size.width());
        editor.CanvasHeight(size.height());
        editor.SetRect(rect_.Xmin, rect_.Xmax, rect_.Ymin, rect_.Ymax, baseX, baseY);
        editor.LoadSwf(path);
        editor.exec();
        if (!editor.blCancel())
            rect_ = editor.Rect9();
    });
}

void frmPropertyButton::cmdPreview_Click() {
    GuardedHandler(QStringLiteral("Sub cmdPreview_Click()"), [this] {
        // A button of its own, never in the library: nothing of it can be left there or saved.
        auto preview = std::make_shared<clsSymbolData>();
        preview->eType(11);
        const StateChoice choice = choices();
        // A button that would contain itself refuses the preview with the same message an apply
        // gives.
        if (!CheckButtonSymbols(*preview, choice))
            return;
        ApplyButtonSymbols(*preview, choice);
        clsPropertyButton& property = button(*preview);
        const QSize stage = target_.MainSize();
        auto layers = std::make_shared<LayerCollection>();
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(preview);
        layers->Add(layer);
        // The button's centre at the stage's centre.
        if (const auto element = layer->Object(layer->Add(1, nullptr))->Element()) {
            element->OffsetX(float(property.Width() / 2));
            element->OffsetY(float(property.height() / 2));
            element->X(float(stage.width() / 2));
            element->Y(float(stage.height() / 2));
        }
        // The preview takes the dialog's own matrices, so edits that are not yet applied still
        // show.
        std::shared_ptr<clsButtonMatrix> down = property.matrixDown();
        std::shared_ptr<clsButtonMatrix> over = property.matrixOver();
        matrixDown_->CopyTo(down);
        matrixOver_->CopyTo(over);
        const QString path =
            QDir(target_.PreviewFolder()).filePath(QStringLiteral("ButtonPrev.swf"));
        const bool written = PreviewCapture::Write(path, [&] {
            mdlSWFAuthoring::MakeSWF(vb::CLng(stage.width() * 20.0),
                                     vb::CLng(stage.height() * 20.0), target_.ProjectFrameRate(),
                                     colSymbol_, layers, FontAdmin_, path, nullptr, false,
                                     target_.CanvasBackgroundColor(), nullptr, WholeFile::Sync::No);
        });
        // The preview player opens only when the file was written.
        if (written)
            target_.PreView(this, path, stage);
    });
}
