#pragma once

#include <QString>

#include <cstdint>

class QAction;
class QMenu;
class QWidget;
class clsLayerObjElement;

// What the right-button press on the canvas offers for the hit code under the mouse.
struct TweenMenuItems {
    // The menu opens.
    bool open = false;
    // The items of a tween point: change type, coordinate input, the separator, remove one and
    // remove all.
    bool pointItems = false;
    // Add a point (shown alone).
    bool addItem = false;
    // The type item's caption with the point items: what the point would become.
    QString typeCaption;
};

// The items for a right-button press: hit code `code` (CkBounds at the press), tween-point mode
// on or off, the handles' element (none when they hold none) and the path point index TweenNum.
// On the path line in tween-point mode, or on empty canvas there for an element without tween
// points yet, only adding is offered; on a tween point (1 to tpCount; 0 is the element's own
// position) its point items are.
TweenMenuItems TweenMenuFor(std::int32_t code, bool tweenMode, const clsLayerObjElement* element,
                            std::int32_t tweenNum);

// The canvas's tween-point menu: a pop-up whose actions carry the command names as object
// names, in the order change type, coordinate input, separator, add, remove, remove all.
class TweenPointMenu {
public:
    // The menu is a child of `parent`, which owns it.
    explicit TweenPointMenu(QWidget* parent);

    QMenu* mnuCanvas() const { return mnuCanvas_; }
    QAction* mnuChangeTPType() const { return mnuChangeTPType_; }
    QAction* mnuInputTweenPoint() const { return mnuInputTweenPoint_; }
    QAction* mnuLine6() const { return mnuLine6_; }
    QAction* mnuAddTweenPoint() const { return mnuAddTweenPoint_; }
    QAction* mnuRemoveTweenPoint() const { return mnuRemoveTweenPoint_; }
    QAction* mnuRemoveTPAll() const { return mnuRemoveTPAll_; }

    // Shows and hides the items as `items` says and sets the type item's caption; nothing
    // changes when the menu is not to open. Returns whether it is.
    bool Prepare(const TweenMenuItems& items);

private:
    QMenu* mnuCanvas_;
    QAction* mnuChangeTPType_;
    QAction* mnuInputTweenPoint_;
    QAction* mnuLine6_;
    QAction* mnuAddTweenPoint_;
    QAction* mnuRemoveTweenPoint_;
    QAction* mnuRemoveTPAll_;
};
