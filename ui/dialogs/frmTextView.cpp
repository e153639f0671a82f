/*
 * Lists the edited timeline as a grid with one row per key frame, grouped by the frame where each
 * key frame starts, and a combo box that filters the rows by symbol ID. colLayer walks the layers
 * top to bottom, skipping hidden layers and everything inside hidden folders, and counts stacking
 * depths down. It stores the rows per start frame in FrameRows_. colSymbol then fills the filter
 * and calls cboID_Click, which rebuilds the grid from FrameRows_, so colLayer must run first or
 * the grid stays empty. Form_Resize keeps the filter at the header's right end and sets the least
 * window size.
 */
#include "ui/dialogs/frmTextView.h"

#include "core/ShowingModal.h"
#include "core/vb/convert.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Right-aligned in `width` characters: blanks on the left, or only the last characters of a
// longer text.
QString field(const QString& text, int width) {
    // For example, field("12", 6) gives four blanks then "12", and field("1234567", 6) gives
    // "234567", because right() keeps the last `width` characters.
    return (QString(width, u' ') + text).right(width);
}

// The symbol type a layer lists as; 0 without a symbol.
std::int32_t layerType(const clsLayer& layer) {
    const auto& symbol = layer.SymbolData();
    // A layer without symbol data counts as type 0, which takesDepth treats as an element layer.
    return symbol ? symbol->eTypeEx() : 0;
}

// Label, sound, action and background layers give no element rows and take no depth.
bool takesDepth(std::int32_t type) {
    return type != SymbolType::FrameLabel && type != SymbolType::Sound &&
           type != SymbolType::FrameAction && type != SymbolType::Background;
}

// The number of layers a folder layer holds, read from the folder object of its first key frame.
// It is 0 when there is no first key frame, the object is not a clsLayerFolder, or the count is
// negative.
std::int32_t folderMembers(const clsLayer& layer) {
    const auto first = layer.Object(1);
    const auto* folder =
        first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
    return folder ? std::max(folder->LayerCount(), 0) : 0;
}

QString soundText(std::int32_t event) {
    // Any event value other than the three named ones falls through to the streaming stop text.
    switch (event) {
    case clsObjSound::EventStart:
        return QStringLiteral("＞ [再生]");
    case clsObjSound::EventStop:
        return QStringLiteral("□ [停止]");
    case clsObjSound::StreamStart:
        return QStringLiteral("＞ [ｽﾄﾘｰﾐﾝｸﾞ再生]");
    default:
        return QStringLiteral("□ [ｽﾄﾘｰﾐﾝｸﾞ停止]");
    }
}

} // namespace

frmTextView::frmTextView(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("一覧表示"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(PictureBox::TwipsToPixels(11850), PictureBox::TwipsToPixels(8070));

    picFgrdTextView = new PictureBox(this);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    picFgrdTextView->setFont(font);
    vscFgrdTextView = new QScrollBar(Qt::Vertical, picFgrdTextView);
    lblID = new QLabel(QStringLiteral("IDで絞込み："), picFgrdTextView);
    QFont bold = lblID->font();
    bold.setBold(true);
    lblID->setFont(bold);
    lblID->setAttribute(Qt::WA_TranslucentBackground);
    lblID->adjustSize();
    cboID = new QComboBox(picFgrdTextView);
    cboID->adjustSize();
    // Each change of the filter's index rebuilds the grid; colSymbol blocks this signal while it
    // fills the list.
    connect(cboID, &QComboBox::currentIndexChanged, this, [this] { cboID_Click(); });

    m_fgrdTextView = new clsFlexGrid(this);
    // The filter sits in the header.
    m_fgrdTextView->ColHeight(cboID->height() + 1);
    m_fgrdTextView->CellBackColor(clsFlexGrid::NoBackColor);
    m_fgrdTextView->AddColItem(QStringLiteral("ﾌﾚｰﾑ"), 37, 2);
    m_fgrdTextView->AddColItem(QStringLiteral("ｶｳﾝﾄ"), 37, 2);
    m_fgrdTextView->AddColItem(QStringLiteral("種別"), 59, 2);
    m_fgrdTextView->AddColItem(QStringLiteral("深度"), 37, 2);
    m_fgrdTextView->AddColItem(QStringLiteral("ﾏｽｸ"), 30, 2);
    m_fgrdTextView->AddColItem(QStringLiteral("ID"), 37, 2);
    m_fgrdTextView->AddColItem(QString(), -1, 0);
    m_fgrdTextView->VScrollBar(vscFgrdTextView);
    m_fgrdTextView->PictureBox(picFgrdTextView);
    // Run once here so the least size and the filter's place are set before the first resize
    // event.
    Form_Resize();
}

frmTextView::~frmTextView() = default;

void frmTextView::colLayer(const std::shared_ptr<LayerCollection>& layers) {
    colLayer_ = layers;
    // Rows from an earlier call are dropped, and a null collection leaves the view empty.
    FrameRows_.clear();
    if (!layers)
        return;
    // A hidden folder hides every layer it holds, nested ones included; a folder gives no rows.
    std::vector<const clsLayer*> listed;
    // The index of the last layer covered by a hidden folder. For example, a hidden folder at 3
    // holding 2 layers sets it to 5, so layers 4 and 5 are skipped, including any folder among
    // them and that folder's own members.
    std::int32_t hiddenUpTo = 0;
    for (std::int32_t i = 1; i <= layers->Count(); ++i) {
        const clsLayer& layer = *layers->Item(i);
        if (i <= hiddenUpTo)
            continue;
        if (layerType(layer) == SymbolType::LayerFolder) {
            if (!layer.Visible(true))
                hiddenUpTo = i + folderMembers(layer);
            // A visible folder gives no row either, but its members are then listed like any other
            // layer.
            continue;
        }
        if (layer.Visible(true))
            listed.push_back(&layer);
    }
    // The topmost element layer stacks highest; the lowest has depth 1.
    std::int32_t depth =
        std::int32_t(std::count_if(listed.begin(), listed.end(), [](const clsLayer* layer) {
            return takesDepth(layerType(*layer));
        }));
    for (const clsLayer* layer : listed) {
        const bool element = takesDepth(layerType(*layer));
        // Non-element layers get depth 0, which leaves their depth cell empty.
        AddLayerRows(*layer, element ? depth : 0, FrameRows_);
        if (element)
            --depth;
    }
}

void frmTextView::AddLayerRows(const clsLayer& layer, std::int32_t depth, FrameRowMap& rows) {
    const auto& symbol = layer.SymbolData();
    // A layer without a symbol gives empty type text and ID 0, so its ID cell stays blank.
    const QString typeText = symbol ? symbol->TypeTextEx() + symbol->OptionText() : QString();
    const std::int32_t id = symbol ? symbol->ID() : 0;
    for (std::int32_t index = 1; index <= layer.ObjectCount(); ++index) {
        const auto key = layer.Object(index);
        // Background key frames give no row.
        if (key->SymbolType() == SymbolType::Background)
            continue;
        clsTextViewData row;
        row.FrameIndex = key->StartFrame();
        row.DispCount = key->DispCount();
        row.TypeText = typeText;
        row.ID = id;
        row.ClippingDepth = layer.ClippingDepth();
        // operator[] creates the frame's row list on its first row.
        std::vector<clsTextViewData>& frame = rows[row.FrameIndex];
        const KeyFrameObject* object = key->Object().get();
        switch (key->SymbolType()) {
        case SymbolType::FrameLabel: {
            const auto* label = dynamic_cast<const clsObjFrameLabel*>(object);
            row.EventText = QStringLiteral("■ [") + (label ? label->LabelName() : QString()) + u']';
            // Each label goes in front of all rows already in its frame, so a frame's labels come
            // before its sounds, actions and elements.
            frame.insert(frame.begin(), std::move(row));
            break;
        }
        case SymbolType::Sound: {
            const auto* sound = dynamic_cast<const clsObjSound*>(object);
            // A sound key frame whose object is not a clsObjSound shows as an event start.
            row.EventText = soundText(sound ? sound->eEvent() : clsObjSound::EventStart);
            frame.push_back(std::move(row));
            break;
        }
        case SymbolType::FrameAction: {
            const auto* action = dynamic_cast<const clsObjFrameAction*>(object);
            row.EventText =
                QStringLiteral("※「") + (action ? action->TimeLineText() : QString()) + u'」';
            frame.push_back(std::move(row));
            break;
        }
        default:
            // Only element rows carry the layer's depth.
            row.Depth = depth;
            row.EventText = ElementText(layer, index);
            frame.push_back(std::move(row));
            break;
        }
    }
}

QString frmTextView::ElementText(const clsLayer& layer, std::int32_t index) {
    const auto key = layer.Object(index);
    const auto previous = layer.Object(index - 1);
    // "⇒ " when a previous key frame exists and tweens into this one; otherwise "◇ ".
    QString text = previous && previous->blTween() ? QStringLiteral("⇒ ") : QStringLiteral("◇ ");
    if (const auto element = key->Element()) {
        const float scaleX = element->ScaleX();
        const float scaleY = element->ScaleY();
        QString scale = u'x' + vb::CStr(scaleX);
        // Scale shows once when both axes agree, for example "x1.5", and as "x1.5:2" when they
        // differ.
        if (scaleX != scaleY)
            scale += u':' + vb::CStr(scaleY);
        // X and Y each take 6 characters, the scale 12 and the angle 7; a longer value loses its
        // leading characters.
        text += QStringLiteral("[ ( ") + field(vb::CStr(element->X()), 6) + u',' +
                field(vb::CStr(element->Y()), 6) + QStringLiteral(" )") + field(scale, 12) +
                field(vb::CStr(element->Angle()), 7) + QStringLiteral("ﾟ ]");
    }
    // The trailing arrow marks a tween leaving this key frame.
    if (key->blTween())
        text += QStringLiteral(" ⇒");
    return text;
}

void frmTextView::colSymbol(const SymbolCollection& symbols) {
    std::vector<std::int32_t> ids;
    for (const auto& symbol : symbols)
        ids.push_back(symbol->ID());
    std::sort(ids.begin(), ids.end());
    {
        // Without the blocker, clear, addItem and setCurrentIndex would each rebuild the grid; the
        // explicit call after the block rebuilds it once with index 0.
        const QSignalBlocker block(cboID);
        cboID->clear();
        cboID->addItem(QStringLiteral("全て表示"));
        for (const std::int32_t id : ids)
            cboID->addItem(QString::number(id));
        cboID->setCurrentIndex(0);
    }
    cboID_Click();
}

void frmTextView::cboID_Click() {
    clsFlexGrid& grid = *m_fgrdTextView;
    grid.blUpdate(false);
    grid.Clear();
    const int choice = cboID->currentIndex();
    // Index 0 ("全て表示") or -1 (an empty list) shows every row.
    const bool all = choice <= 0;
    const std::int32_t id = all ? 0 : cboID->itemText(choice).toInt();
    const auto number = [](std::int32_t value, bool shown) {
        return shown ? QString::number(value) : QString();
    };
    // The map yields frames in ascending order.
    for (const auto& [frame, rows] : FrameRows_) {
        // The frame number appears only on the first shown row of each frame; under a filter, that
        // is the first row that matches.
        bool first = true;
        for (const clsTextViewData& row : rows) {
            if (!all && row.ID != id)
                continue;
            // Depth and mask cells show only when they are nonzero, and the ID only when it is
            // above 0.
            const QStringList cells = {number(frame, first),
                                       QString::number(row.DispCount),
                                       row.TypeText,
                                       number(row.Depth, row.Depth != 0),
                                       number(row.ClippingDepth, row.ClippingDepth != 0),
                                       number(row.ID, row.ID > 0)};
            grid.AddItem(cells.join(u'\t'), -1);
            // The event text goes in whole, tabs and all.
            grid.TextMatrix(grid.Rows() - 1, 6, row.EventText);
            first = false;
        }
    }
    // The grid is redrawn once, after all rows are in.
    grid.blUpdate(true);
}

void frmTextView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmTextView::Form_Resize() {
    // Geometry is left alone while minimized.
    if (isMinimized())
        return;
    clsFlexGrid& grid = *m_fgrdTextView;
    // The window never gets smaller than the header, one row and the filter beside the columns.
    const int leastHeight = grid.ColHeight() + grid.CellHeight() + 1;
    const bool scrolling = vscFgrdTextView->isVisibleTo(picFgrdTextView);
    // The scroll bar counts only when it is shown inside the picture box.
    const int leastWidth = lblID->width() + cboID->width() + grid.MinWidth() + (scrolling ? 0 : 1);
    setMinimumSize(leastWidth, leastHeight);
    // The picture box fills the dialog.
    picFgrdTextView->setGeometry(0, 0, width(), height());
    int left = picFgrdTextView->width() - cboID->width();
    if (scrolling)
        left -= vscFgrdTextView->width();
    cboID->move(left, 0);
    // The label sits left of the combo box, centred on it vertically. For example, a 24-pixel
    // combo box and a 16-pixel label put the label at y 4.
    lblID->move(left - lblID->width(), (cboID->height() - lblID->height()) / 2);
}

namespace TextView {

void Run(QWidget* owner, const std::shared_ptr<frmTextView::LayerCollection>& layers,
         const frmTextView::SymbolCollection& symbols, prompt::ModalFlag& blShowModal) {
    const prompt::ShowingModal showing(blShowModal);
    frmTextView view(owner);
    // The rows first: choosing the filter's first entry lists them.
    view.colLayer(layers);
    view.colSymbol(symbols);
    // The view lives on the stack and is destroyed when exec returns.
    view.exec();
}

} // namespace TextView
