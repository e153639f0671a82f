/*
 * Implements the sprite tree pop-up and its opener. SetTV adds the main node and one top-level
 * node per library sprite. expandNode fills a node's children on its first expansion, taking the
 * layers from layersOf and skipping sprites already on the node's path via onPath; sprites_ maps
 * each sprite node to its symbol. Clicks and Enter go through tvSprite_NodeClick, which passes the
 * node's tag to ChangeSprite_ and deletes the pop-up later. A file-level guarded pointer tracks
 * the open pop-up, which SpriteTree::Show reuses or builds.
 */
#include "ui/dialogs/frmTVSprite.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// The QPointer becomes null by itself when the pop-up is destroyed; a node click also clears it
// early.
QPointer<frmTVSprite> loaded;

// Each tag is stored as a string in column 0 under this role and read back with toInt.
constexpr int TagRole = Qt::UserRole;

// A null symbol counts as not a sprite.
bool isSprite(const std::shared_ptr<clsSymbolData>& symbol) {
    return symbol && symbol->eType() == SymbolType::Sprite;
}

// This returns null when the property data is not a clsPropertySprite; every caller checks for
// that.
const clsPropertySprite* spriteOf(const clsSymbolData& symbol) {
    return dynamic_cast<const clsPropertySprite*>(symbol.PropertyData().get());
}

} // namespace

frmTVSprite::frmTVSprite(ChangeSpriteFn ChangeSprite, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ChangeSprite_(std::move(ChangeSprite)) {
    // Closing deletes the pop-up; tvSprite_NodeClick turns this off while the switch runs.
    setAttribute(Qt::WA_DeleteOnClose);
    tvSprite = new QTreeWidget(this);
    tvSprite->setHeaderHidden(true);
    tvSprite->setColumnCount(1);
    const QSize size(PictureBox::TwipsToPixels(3855), PictureBox::TwipsToPixels(5295));
    tvSprite->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
    QPalette palette = tvSprite->palette();
    palette.setColor(QPalette::Base, SysColor::ToQColor(TreeBackColor));
    tvSprite->setPalette(palette);
    tvSprite->installEventFilter(this);
    connect(tvSprite, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvSprite_NodeClick(node); });
    connect(tvSprite, &QTreeWidget::itemExpanded, this, &frmTVSprite::expandNode);
    setFocusProxy(tvSprite);
    loaded = this;
}

frmTVSprite::~frmTVSprite() = default;

frmTVSprite* frmTVSprite::Loaded() {
    return loaded.data();
}

void frmTVSprite::SetTV(const std::shared_ptr<LayerCollection>& colMainLayer,
                        const SymbolCollection& colSymbol, std::int32_t editIndex) {
    colMainLayer_ = colMainLayer;
    // The main node is not in sprites_, so layersOf gives it colMainLayer_ when it is expanded;
    // its indicator shows only if some main layer holds a sprite.
    QTreeWidgetItem* main = AddChildNode(nullptr, QStringLiteral("メイン"), QStringLiteral("-1"));
    bool hasSprites = false;
    if (colMainLayer)
        for (const auto& layer : *colMainLayer)
            hasSprites = hasSprites || isSprite(layer->SymbolData());
    main->setChildIndicatorPolicy(hasSprites ? QTreeWidgetItem::ShowIndicator
                                             : QTreeWidgetItem::DontShowIndicator);
    for (const auto& symbol : colSymbol) {
        if (!isSprite(symbol))
            continue;
        QTreeWidgetItem* node = AddSpriteNode(symbol, nullptr);
        if (node && editIndex == symbol->Index())
            tvSprite->setCurrentItem(node);
    }
}

QTreeWidgetItem* frmTVSprite::AddChildNode(QTreeWidgetItem* parent, const QString& text,
                                           const QString& tag) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvSprite);
    node->setText(0, text);
    node->setData(0, TagRole, tag);
    node->setBackground(0, SysColor::ToQColor(TreeBackColor));
    return node;
}

QTreeWidgetItem* frmTVSprite::AddSpriteNode(const std::shared_ptr<clsSymbolData>& sprite,
                                            QTreeWidgetItem* parent) {
    const clsPropertySprite* property = spriteOf(*sprite);
    // Two layers placing the same sprite in one timeline therefore give a single child node, found
    // by comparing tags.
    if (parent) {
        // Listed under this parent already: its nested sprites are not walked again.
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->data(0, TagRole).toString().toInt() == sprite->Index())
                return nullptr;
    }
    const QString text = (property ? property->SpriteName() : QString()) +
                         QStringLiteral(" (ID：") + QString::number(sprite->ID()) + u')';
    QTreeWidgetItem* node = AddChildNode(parent, text, QString::number(sprite->Index()));
    sprites_[node] = sprite;
    // The expand box shows only where expanding adds a node.
    bool hasChildren = false;
    if (property && property->colLayer())
        for (const auto& layer : *property->colLayer())
            if (isSprite(layer->SymbolData()) && !onPath(node, layer->SymbolData().get())) {
                hasChildren = true;
                break;
            }
    node->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicator);
    return node;
}

std::shared_ptr<frmTVSprite::LayerCollection>
frmTVSprite::layersOf(const QTreeWidgetItem* node) const {
    const auto found = sprites_.find(node);
    if (found == sprites_.end())
        return node->parent() ? nullptr : colMainLayer_;
    const clsPropertySprite* property = spriteOf(*found->second);
    return property ? property->colLayer() : nullptr;
}

bool frmTVSprite::onPath(const QTreeWidgetItem* node, const clsSymbolData* sprite) const {
    // Symbols are compared by pointer, walking up to the root; the main node is not in sprites_,
    // so it is skipped.
    for (; node; node = node->parent()) {
        const auto found = sprites_.find(node);
        if (found != sprites_.end() && found->second.get() == sprite)
            return true;
    }
    return false;
}

void frmTVSprite::expandNode(QTreeWidgetItem* node) {
    // Returns when the children are already built, or when there is nothing to add.
    if (node->childCount() > 0 ||
        node->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicator)
        return;
    if (const auto layers = layersOf(node))
        for (const auto& layer : *layers)
            if (isSprite(layer->SymbolData()) && !onPath(node, layer->SymbolData().get()))
                AddSpriteNode(layer->SymbolData(), node);
    // Built once: a later collapse and expand shows the same children.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void frmTVSprite::tvSprite_NodeClick(QTreeWidgetItem* node) {
    // After an arrow key press the flag is false; that first call is ignored and re-arms the flag.
    if (!blOpenOnClick_) {
        blOpenOnClick_ = true;
        return;
    }
    if (!node)
        return;
    // The tag is -1 for the main node, or otherwise the sprite's list position.
    const std::int32_t tag = node->data(0, TagRole).toString().toInt();
    // The switch may show a modal box (a symbol that contains itself, a failed edit movie). The
    // pop-up must outlive it: this handler and the tree's own event handling are still on the
    // stack while the box's event loop runs, and a close in there would delete the pop-up under
    // them. So nothing closes it until the switch is over; only then is it deleted, later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    blUnload_ = false;
    hide();
    if (loaded == this)
        loaded = nullptr;
    // The callback runs from a local copy, so the call does not depend on the member while the
    // switch runs.
    const ChangeSpriteFn change = ChangeSprite_;
    if (change)
        change(tag);
    // Deletion waits until control returns to the event loop, after the tree's handlers have
    // unwound.
    deleteLater();
}

bool frmTVSprite::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        tvSprite->setFocus();
        break;
    case QEvent::WindowDeactivate:
        // During a node click blUnload_ is false and the pop-up is hidden, so deactivation then
        // does not close it; any other close deletes it through WA_DeleteOnClose.
        if (blUnload_ && isVisible())
            close();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool frmTVSprite::eventFilter(QObject* watched, QEvent* e) {
    if (watched != tvSprite)
        return QWidget::eventFilter(watched, e);
    // Enter chooses the current node. Arrow keys clear blOpenOnClick_ and pass through so the tree
    // still moves the selection. Printable keys are swallowed, and a key release re-arms the flag.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            tvSprite_NodeClick(tvSprite->currentItem());
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            blOpenOnClick_ = false;
            return false;
        default:
            // Typed characters neither search nor move the selection.
            return !key->text().isEmpty() && key->text().at(0).isPrint();
        }
    }
    if (e->type() == QEvent::KeyRelease)
        blOpenOnClick_ = true;
    return QWidget::eventFilter(watched, e);
}

QPoint frmTVSprite::PlaceAt(QPoint cursor, QSize size, const QRect& screen) {
    // For a cursor at (1800, 500), a 260 x 350 pop-up and a 1920 x 1080 screen at the origin: 2060
    // > 1920 moves x to 1540, while 850 <= 1080 keeps y at 500.
    QPoint at = cursor;
    if (at.x() + size.width() > screen.x() + screen.width())
        at.rx() -= size.width();
    if (at.y() + size.height() > screen.y() + screen.height())
        at.ry() -= size.height();
    return at;
}

namespace SpriteTree {

frmTVSprite* Show(QWidget* owner, const std::shared_ptr<frmTVSprite::LayerCollection>& colMainLayer,
                  const frmTVSprite::SymbolCollection& colSymbol, std::int32_t editIndex,
                  frmTVSprite::ChangeSpriteFn ChangeSprite, QPoint cursor, const QRect& screen) {
    // A reused pop-up keeps its own tree and callback; the timelines and ChangeSprite passed here
    // are used only when a new one is built.
    frmTVSprite* popup = frmTVSprite::Loaded();
    if (popup) {
        // The click that opens it again deactivates it first: let that pass without closing.
        popup->blUnload(false);
        QApplication::processEvents();
        popup->blUnload(true);
    } else {
        popup = new frmTVSprite(std::move(ChangeSprite), owner);
        popup->SetTV(colMainLayer, colSymbol, editIndex);
    }
    // The pop-up is placed after it is built, so its fixed size is known.
    popup->move(frmTVSprite::PlaceAt(cursor, popup->size(), screen));
    popup->show();
    // Activation is what lets a later deactivation close the pop-up through event.
    popup->activateWindow();
    return popup;
}

} // namespace SpriteTree
