#include "model/project/ProjectReferences.h"

#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace ProjectReferences {

namespace {

using Link = SymbolReferences::Link;
using SymbolCollection = ProjectContent::SymbolCollection;
using LayerCollection = ProjectContent::LayerCollection;

constexpr Link kButtonLinks[] = {Link::HitTest, Link::Down, Link::Over, Link::Up};

// The links a symbol of this kind writes in its cross-reference row.
std::vector<Link> linksOf(const clsSymbolData& s) {
    switch (s.eType()) {
    case SymbolType::Text:
        return {Link::FitShape};
    case SymbolType::Vector:
        return {Link::Morph};
    case SymbolType::Button:
        return {std::begin(kButtonLinks), std::end(kButtonLinks)};
    default:
        return {};
    }
}

const clsPropertyKoma* komaOf(const clsSymbolData& s) {
    return s.eType() == SymbolType::Koma
               ? dynamic_cast<const clsPropertyKoma*>(s.PropertyData().get())
               : nullptr;
}

QString linkName(Link link) {
    switch (link) {
    case Link::FitShape:
        return QStringLiteral("沿わせるシェイプ");
    case Link::Morph:
        return QStringLiteral("モーフィング対象");
    case Link::HitTest:
        return QStringLiteral("当たり判定");
    case Link::Down:
        return QStringLiteral("押下時");
    case Link::Over:
        return QStringLiteral("マウスカーソル通過");
    case Link::Up:
        return QStringLiteral("通常時");
    }
    return {};
}

QString named(const clsSymbolData& s) {
    return QStringLiteral("「") + s.Value() + QStringLiteral("」");
}

const QString kNotListed = QStringLiteral("が、シンボル一覧にないシンボルを指しています。");

// Each listed symbol's position: the file names a symbol by the position it is written at.
using Positions = std::unordered_map<const clsSymbolData*, std::int32_t>;

Positions positionsOf(const SymbolCollection& symbols) {
    Positions positions;
    for (std::int32_t i = 1; i <= symbols.Count(); ++i)
        positions.try_emplace(symbols(i).get(), i);
    return positions;
}

// The symbol is the one the list holds at its position, which the cross-reference rows write.
bool listed(const SymbolCollection& symbols, const std::shared_ptr<clsSymbolData>& s) {
    const std::int32_t i = s->Index();
    return i >= 1 && i <= symbols.Count() && symbols(i) == s;
}

// A loop among the symbols, its first symbol again at the end; empty when there is none.
TimelineLoop::Chain loopOf(const SymbolCollection& symbols) {
    TimelineLoop::Walk walk;
    TimelineLoop::Chain chain;
    for (const auto& s : symbols)
        if (walk.Closes(*s, chain)) {
            // The path ends on a symbol met again: the loop runs from its first place.
            chain.erase(chain.begin(), std::find(chain.begin(), chain.end(), chain.back()));
            return chain;
        }
    return {};
}

// Why a layer of `owner` (none: the main timeline) cannot be written: its row names its symbol
// by ID, which must read back as that very symbol.
QString unwritableLayers(const LayerCollection& layers, const Positions& positions,
                         const SymbolsByID& byID, const clsSymbolData* owner) {
    const QString where =
        owner ? QStringLiteral("スプライト") + named(*owner) : QStringLiteral("メインタイムライン");
    for (const auto& layer : layers) {
        const auto& s = layer ? layer->SymbolData() : nullptr;
        // A layer without a symbol is written as a background layer, as it is drawn.
        if (!s)
            continue;
        // An ID of 0 or less reads back as a new built-in symbol, a positive one as the first
        // listed symbol of that ID.
        const bool ok = s->ID() <= 0 ? !positions.contains(s.get()) : byID.Resolve(s->ID()) == s;
        if (!ok)
            return where + QStringLiteral("のレイヤー「") + layer->LayerNameView() +
                   QStringLiteral("」（ID ") + QString::number(s->ID()) + QStringLiteral("）") +
                   kNotListed;
    }
    return {};
}

} // namespace

bool HasLoop(const SymbolCollection& symbols) {
    return !loopOf(symbols).empty();
}

QString Unwritable(const ProjectContent& content) {
    const SymbolCollection& symbols = content.colSymbol;
    for (const auto& s : symbols) {
        for (const Link link : linksOf(*s)) {
            const auto target = SymbolReferences::Linked(*s, link);
            if (target && !listed(symbols, target))
                return QStringLiteral("シンボル") + named(*s) + QStringLiteral("の") +
                       linkName(link) + kNotListed;
        }
        if (const auto* koma = komaOf(*s)) {
            std::int32_t frame = 0;
            for (const auto& picture : *koma) {
                ++frame;
                // An empty picture would end the row early: the frames after it would be lost.
                if (!picture || !listed(symbols, picture))
                    return QStringLiteral("シンボル") + named(*s) + QStringLiteral("の") +
                           QString::number(frame) + QStringLiteral("コマ目") + kNotListed;
            }
        }
    }
    const Positions positions = positionsOf(symbols);
    const SymbolsByID byID(symbols);
    for (const auto& s : symbols)
        if (s->eType() == SymbolType::Sprite)
            if (const auto layers = SymbolReferences::Layers(*s))
                if (QString why = unwritableLayers(*layers, positions, byID, s.get());
                    !why.isEmpty())
                    return why;
    if (content.colMainLayer)
        if (QString why = unwritableLayers(*content.colMainLayer, positions, byID, nullptr);
            !why.isEmpty())
            return why;
    if (const auto loop = loopOf(symbols); !loop.empty()) {
        QStringList names;
        for (const clsSymbolData* s : loop)
            names << named(*s);
        return QStringLiteral("シンボルが自分自身を含んでいます。\n") +
               names.join(QStringLiteral("→"));
    }
    return {};
}

} // namespace ProjectReferences
