#pragma once

#include "core/vb/List.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class clsLayer;
class clsSymbolData;

// The sprite tree: a frameless pop-up from which the user picks the timeline to edit. It lists
// the main timeline ("メイン", tag "-1") with the sprites placed in it, nested as they are placed
// in one another, then every sprite of the library with its nested sprites; a sprite's node reads
// "name (ID：n)" and its tag is the sprite's 1-based list position. Choosing a node hands the tag
// to ChangeSprite and closes the pop-up; so does losing the activation while blUnload is set.
//
// A node's children are added when it is first expanded, and a sprite already on a node's path
// is never listed under it: a sprite that contains itself (which the project never holds) and a
// library of widely shared sprites end the building at once.
class frmTVSprite : public QWidget {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    // Switches the edited timeline: -1 the main one, else a sprite's list position.
    using ChangeSpriteFn = std::function<void(std::int32_t)>;

    // Background of the tree and of every node.
    static constexpr std::uint32_t TreeBackColor = 222u | 218u << 8 | 210u << 16;

    explicit frmTVSprite(ChangeSpriteFn ChangeSprite, QWidget* parent = nullptr);
    ~frmTVSprite() override;

    // The open pop-up, if any (it is deleted when it closes).
    static frmTVSprite* Loaded();

    // Builds the tree once, before the pop-up is shown; editIndex is the edited sprite's list
    // position (-1 the main timeline), whose top-level node becomes the selected one.
    void SetTV(const std::shared_ptr<LayerCollection>& colMainLayer,
               const SymbolCollection& colSymbol, std::int32_t editIndex);

    // Whether the pop-up closes itself when another window becomes active; true after loading.
    bool blUnload() const { return blUnload_; }
    void blUnload(bool value) { blUnload_ = value; }

    // Where a pop-up of `size` opens for the cursor (pixels): at the cursor, moved left by its
    // width when it would pass the screen's right edge and up by its height when it would pass
    // the bottom.
    static QPoint PlaceAt(QPoint cursor, QSize size, const QRect& screen);

    // A node chosen by a click (or Enter): hides the pop-up, switches to the node's timeline and
    // closes. A click that an arrow key's selection move raised is ignored.
    void tvSprite_NodeClick(QTreeWidgetItem* node);

    QTreeWidget* tvSprite;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeWidgetItem* AddSpriteNode(const std::shared_ptr<clsSymbolData>& sprite,
                                   QTreeWidgetItem* parent);
    QTreeWidgetItem* AddChildNode(QTreeWidgetItem* parent, const QString& text, const QString& tag);
    // The layers whose sprites a node lists: the main timeline's or the node's sprite's.
    std::shared_ptr<LayerCollection> layersOf(const QTreeWidgetItem* node) const;
    // Whether the sprite is the node's own or one of its ancestors'.
    bool onPath(const QTreeWidgetItem* node, const clsSymbolData* sprite) const;
    // Adds the node's children the first time it is expanded.
    void expandNode(QTreeWidgetItem* node);

    ChangeSpriteFn ChangeSprite_;
    bool blUnload_ = true;
    bool blOpenOnClick_ = true;
    std::shared_ptr<LayerCollection> colMainLayer_;
    // The sprite of every sprite node.
    std::map<const QTreeWidgetItem*, std::shared_ptr<clsSymbolData>> sprites_;
};

namespace SpriteTree {

// Opens the pop-up of `owner` at the cursor (screen pixels) on the screen's rectangle. A pop-up
// still open is kept (its tree is not rebuilt) and moved: it stays open through the deactivation
// that the opening click causes. Otherwise a new one is built for the timelines.
frmTVSprite* Show(QWidget* owner, const std::shared_ptr<frmTVSprite::LayerCollection>& colMainLayer,
                  const frmTVSprite::SymbolCollection& colSymbol, std::int32_t editIndex,
                  frmTVSprite::ChangeSpriteFn ChangeSprite, QPoint cursor, const QRect& screen);

} // namespace SpriteTree
