/*
 * Chooses, from the hit code under the mouse, which items of the canvas pop-up to show, and builds
 * that pop-up. TweenMenuFor only reads its arguments and returns a TweenMenuItems value. Prepare
 * applies that value to the actions the constructor built, and must run before the menu is shown.
 */
#include "ui/main/canvas/TweenPointMenu.h"

#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"

#include <QAction>
#include <QMenu>

TweenMenuItems TweenMenuFor(std::int32_t code, bool tweenMode, const clsLayerObjElement* element,
                            std::int32_t tweenNum) {
    TweenMenuItems items;
    // Code 13 is a path segment and 0 is empty canvas. Any code other than 0, 12 and 13 leaves
    // every flag false, so no menu opens.
    if (code == 13 || code == 0) {
        items.addItem = tweenMode && (code == 13 || (element && element->tpCount() == 0));
        items.open = items.addItem;
    } else if (code == 12) {
        if (!element || tweenNum < 1 || tweenNum > element->tpCount())
            return items;
        items.pointItems = items.open = true;
        // The caption names the type the toggle would give, so it is chosen from the point's
        // current type.
        items.typeCaption = element->TweenPoint(tweenNum)->PointType() == clsTweenPointData::Control
                                ? QStringLiteral("直線ポイントにする")
                                : QStringLiteral("曲線ポイントにする");
    }
    return items;
}

TweenPointMenu::TweenPointMenu(QWidget* parent) : mnuCanvas_(new QMenu(parent)) {
    mnuCanvas_->setObjectName(QStringLiteral("mnuCanvas"));
    mnuCanvas_->setTitle(QStringLiteral("キャンバス"));
    // Each action takes its object name from the Latin-1 name, so it can be found by name later.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = mnuCanvas_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuChangeTPType_ = item("mnuChangeTPType", QStringLiteral("曲線ポイントにする(&P)"));
    mnuInputTweenPoint_ = item("mnuInputTweenPoint", QStringLiteral("座標値入力(&I)"));
    mnuLine6_ = mnuCanvas_->addSeparator();
    mnuLine6_->setObjectName(QStringLiteral("mnuLine6"));
    mnuAddTweenPoint_ = item("mnuAddTweenPoint", QStringLiteral("移動点追加(&A)"));
    mnuRemoveTweenPoint_ = item("mnuRemoveTweenPoint", QStringLiteral("移動点削除(&D)"));
    mnuRemoveTPAll_ = item("mnuRemoveTPAll", QStringLiteral("全ての移動点を削除(&C)"));
}

bool TweenPointMenu::Prepare(const TweenMenuItems& items) {
    if (!items.open)
        return false;
    // The separator sits between the point items and the add item. It is shown only with the point
    // items, so the add item never appears with a separator above it.
    for (QAction* action :
         {mnuChangeTPType_, mnuInputTweenPoint_, mnuLine6_, mnuRemoveTweenPoint_, mnuRemoveTPAll_})
        action->setVisible(items.pointItems);
    mnuAddTweenPoint_->setVisible(items.addItem);
    if (items.pointItems)
        mnuChangeTPType_->setText(items.typeCaption);
    return true;
}
