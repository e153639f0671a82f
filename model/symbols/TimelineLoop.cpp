#include "model/symbols/TimelineLoop.h"

#include "core/prompt.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

#include <QStringList>

namespace TimelineLoop {

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;

// What a symbol shows: everything it refers to but a vector's morph target. A shape morphs
// into another without showing it, and no chain of morph targets leads back to a symbol that
// shows others.
std::vector<Symbol> shownBy(const clsSymbolData& s) {
    if (s.eType() == SymbolType::Vector)
        return {};
    return SymbolReferences::Referenced(s);
}

QString nameOf(const clsSymbolData& s) {
    if (const auto* sprite = dynamic_cast<const clsPropertySprite*>(s.PropertyData().get()))
        return sprite->SpriteName();
    return s.Value();
}

} // namespace

// A line for each sprite (and for a first symbol of another kind), the buttons and animations
// passed after it on its line; the last symbol, where the loop closes, only when the chain is
// that symbol alone: otherwise the refusal names it above the path.
QString TreeOf(const Chain& chain) {
    QStringList lines;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const clsSymbolData& s = *chain[i];
        if (i + 1 == chain.size() && i > 0)
            break;
        if (s.eType() == SymbolType::Sprite || lines.isEmpty())
            lines << QString(lines.size() + 1, QChar(0x3000)) + QStringLiteral("└「") + nameOf(s);
        else
            lines.back() += QStringLiteral(" | ") + nameOf(s);
    }
    for (QString& line : lines)
        line += QStringLiteral("」");
    return lines.join(QStringLiteral("\r\n"));
}

Walk::Walk(const std::shared_ptr<LayerCollection>& layers) : timeline_(layers.get()) {}

Walk::Walk(const clsSymbolData& container) : container_(&container) {}

bool Walk::isPlace(const clsSymbolData& s) const {
    if (container_)
        return &s == container_;
    return timeline_ && s.eType() == SymbolType::Sprite &&
           SymbolReferences::Layers(s).get() == timeline_;
}

// Depth first and without recursion; a symbol on the path met again is a loop held below.
bool Walk::Closes(const clsSymbolData& symbol, Chain& chain) {
    struct Frame {
        const clsSymbolData* symbol;
        std::vector<Symbol> next;
        std::size_t i = 0;
    };
    std::vector<Frame> path;
    std::unordered_set<const clsSymbolData*> onPath;
    // True when `s` ends the walk with a loop; otherwise it is walked unless it was before.
    const auto enter = [&](const clsSymbolData& s) {
        if (isPlace(s) || onPath.contains(&s)) {
            chain.clear();
            for (const Frame& f : path)
                chain.push_back(f.symbol);
            chain.push_back(&s);
            return true;
        }
        if (!walked_.contains(&s)) {
            onPath.insert(&s);
            path.push_back({&s, shownBy(s)});
        }
        return false;
    };
    if (enter(symbol))
        return true;
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.i == top.next.size()) {
            onPath.erase(top.symbol);
            walked_.insert(top.symbol);
            path.pop_back();
            continue;
        }
        const Symbol next = top.next[top.i++];
        if (next && enter(*next))
            return true;
    }
    return false;
}

bool Walk::Closes(const clsSymbolData& symbol, QString& tree) {
    Chain chain;
    if (!Closes(symbol, chain))
        return false;
    tree = TreeOf(chain);
    return true;
}

bool Closes(const clsSymbolData& symbol, const std::shared_ptr<LayerCollection>& layers,
            QString& tree) {
    return layers && Walk(layers).Closes(symbol, tree);
}

bool Closes(const clsSymbolData& symbol, const clsSymbolData& container, QString& tree) {
    return Walk(container).Closes(symbol, tree);
}

bool Restores(const LayerCollection& layers, const std::shared_ptr<clsSymbolData>& sprite,
              std::shared_ptr<clsSymbolData>& shown, QString& tree) {
    if (!sprite)
        return false;
    Walk walk(*sprite);
    for (const auto& layer : layers) {
        const auto& s = layer ? layer->SymbolData() : nullptr;
        if (s && walk.Closes(*s, tree)) {
            shown = s;
            return true;
        }
    }
    return false;
}

void Refuse(const QString& line, const QString& name, const QString& tree) {
    QString path = tree;
    prompt::MsgBox(QStringLiteral("循環参照になります。\n") + line + QStringLiteral("\n\n「") +
                       name + QStringLiteral("」\n") +
                       path.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation, QStringLiteral("循環参照"));
}

void ShowRefusal(const QString& name, const QString& tree) {
    Refuse(QStringLiteral("イベントに追加できません。"), name, tree);
}

void ShowSettingRefusal(const QString& name, const QString& tree) {
    Refuse(QStringLiteral("設定できません。"), name, tree);
}

void ShowStepRefusal(bool undo, const QString& name, const QString& tree) {
    Refuse(undo ? QStringLiteral("元に戻せません。") : QStringLiteral("やり直せません。"), name,
           tree);
}

} // namespace TimelineLoop
