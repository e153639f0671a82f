#include "model/symbols/TimelineLoop.h"

#include "core/prompt.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"

namespace TimelineLoop {

namespace {

bool spriteOrButtonCloses(const clsSymbolData& symbol,
                          const std::shared_ptr<LoopCheck::LayerCollection>& layers,
                          QString& tree) {
    const auto& property = symbol.PropertyData();
    if (auto* sprite = dynamic_cast<clsPropertySprite*>(property.get())) {
        if (sprite->colLayer() == layers) {
            tree = QString(QChar(0x3000)) + QStringLiteral("└「") + sprite->SpriteName() +
                   QStringLiteral("」");
            return true;
        }
        return sprite->CkHasLoop(tree, 0, layers);
    }
    if (auto* button = dynamic_cast<clsPropertyButton*>(property.get()))
        return button->CkHasLoop(tree, 0, layers);
    return false;
}

} // namespace

bool Closes(const clsSymbolData& symbol, const std::shared_ptr<LoopCheck::LayerCollection>& layers,
            QString& tree) {
    if (!layers)
        return false;
    // An animation's pictures are shown in its place; they are never animations themselves.
    if (auto* koma = dynamic_cast<clsPropertyKoma*>(symbol.PropertyData().get())) {
        for (const auto& picture : *koma)
            if (picture && spriteOrButtonCloses(*picture, layers, tree))
                return true;
        return false;
    }
    return spriteOrButtonCloses(symbol, layers, tree);
}

void ShowRefusal(const clsSymbolData& symbol, const QString& tree) {
    QString path = tree;
    prompt::MsgBox(QStringLiteral("循環参照になります。\nイベントに追加できません。\n\n「") +
                       symbol.Value() + QStringLiteral("」\n") +
                       path.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation, QStringLiteral("循環参照"));
}

} // namespace TimelineLoop
