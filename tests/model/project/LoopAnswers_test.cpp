// What the loop checks accept and refuse, on one table of small projects: the commands' check (a
// layer in a sprite's timeline, a button's state, an animation's picture, layers an undo brings
// back) and the check of the save and the reader. They follow layers, states, pictures and fit
// shapes at any depth, report a loop held below, and leave a vector's morph target alone.
#include "model/project/ProjectContent.h"
#include "model/project/ProjectReferences.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/model/project/FakeKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;
using Link = SymbolReferences::Link;

// A project whose symbols refer to one another as the commands make them refer; its references
// are let go at the end, rings included.
class Linked {
public:
    ~Linked() {
        for (const auto& s : c.colSymbol) {
            SymbolReferences::Layers(*s, nullptr);
            for (const Link link : {Link::FitShape, Link::Morph, Link::HitTest, Link::Down,
                                    Link::Over, Link::Up})
                SymbolReferences::Linked(*s, link, nullptr);
            if (auto* koma = dynamic_cast<clsPropertyKoma*>(s->PropertyData().get()))
                koma->colKomas(nullptr);
        }
    }

    // A listed symbol of the kind: 'S' sprite, 'B' button, 'K' animation, 'T' text, 'V' vector,
    // 'b' bitmap.
    Symbol make(char kind) {
        const std::int32_t type = kind == 'S'   ? SymbolType::Sprite
                                  : kind == 'B' ? SymbolType::Button
                                  : kind == 'K' ? SymbolType::Koma
                                  : kind == 'T' ? SymbolType::Text
                                  : kind == 'V' ? SymbolType::Vector
                                                : SymbolType::Bitmap;
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        c.colSymbol.Add(s);
        s->Index(c.colSymbol.Count());
        s->ID(c.colSymbol.Count());
        if (auto* koma = dynamic_cast<clsPropertyKoma*>(s->PropertyData().get()))
            koma->colKomas(std::make_shared<clsPropertyKoma::Pictures>());
        return s;
    }

    // `from` comes to show `to`: a sprite by a new layer, a button by its first free state (up,
    // over, down, hit area), an animation by a new picture, a text as its fit shape, a vector as
    // its morph target.
    static void show(const Symbol& from, const Symbol& to) {
        switch (from->eType()) {
        case SymbolType::Sprite: {
            auto layer = std::make_shared<clsLayer>();
            layer->SymbolData(to);
            layer->Add(1, nullptr);
            SymbolReferences::Layers(*from)->Add(layer);
            break;
        }
        case SymbolType::Button:
            for (const Link link : {Link::Up, Link::Over, Link::Down, Link::HitTest})
                if (!SymbolReferences::Linked(*from, link)) {
                    SymbolReferences::Linked(*from, link, to);
                    break;
                }
            break;
        case SymbolType::Koma:
            dynamic_cast<clsPropertyKoma&>(*from->PropertyData()).colKomas()->Add(to);
            break;
        case SymbolType::Text:
            SymbolReferences::Linked(*from, Link::FitShape, to);
            break;
        case SymbolType::Vector:
            SymbolReferences::Linked(*from, Link::Morph, to);
            break;
        default:
            break;
        }
    }

    FakeKinds kinds;
    ProjectContent c;
};

// One case: the project, the holder and the symbol it comes to show (the command's reference,
// made in the project as well: the save and the reader see it).
struct Case {
    std::string name;
    std::function<std::pair<Symbol, Symbol>(Linked&)> build;
    bool loop;
};

// The holder of `holderKind` comes to show a chain of `depth` symbols of `via`, each showing the
// next; the last shows the holder when `closes`, a bitmap otherwise.
Case chainCase(char holderKind, char via, int depth, bool closes) {
    std::string name = std::string(1, holderKind) + " shows " + std::to_string(depth) + " x " +
                       std::string(1, via) + (closes ? ", closing on it" : ", open");
    return {name,
            [=](Linked& l) {
                const Symbol holder = l.make(holderKind);
                std::vector<Symbol> chain;
                for (int i = 0; i < depth; ++i)
                    chain.push_back(l.make(via));
                for (int i = 0; i + 1 < depth; ++i)
                    Linked::show(chain[i], chain[i + 1]);
                Linked::show(chain.back(), closes ? holder : l.make('b'));
                Linked::show(holder, chain.front());
                return std::pair{holder, chain.front()};
            },
            closes};
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const char holder : {'S', 'B', 'K'})
        for (const char via : {'S', 'B', 'K', 'T'})
            for (int depth = 1; depth <= 4; ++depth)
                for (const bool closes : {true, false})
                    out.push_back(chainCase(holder, via, depth, closes));
    const auto row = [&out](const char* name, bool loop,
                            std::function<std::pair<Symbol, Symbol>(Linked&)> build) {
        out.push_back({name, std::move(build), loop});
    };
    row("a sprite showing itself", true, [](Linked& l) {
        const Symbol s = l.make('S');
        Linked::show(s, s);
        return std::pair{s, s};
    });
    row("a button as its own state", true, [](Linked& l) {
        const Symbol b = l.make('B');
        Linked::show(b, l.make('b'));
        Linked::show(b, b);
        return std::pair{b, b};
    });
    // Each kind on the way back: sprite, button, animation, text, sprite.
    row("a ring through every kind", true, [](Linked& l) {
        const Symbol e = l.make('S');
        const Symbol b = l.make('B');
        const Symbol k = l.make('K');
        const Symbol t = l.make('T');
        const Symbol s = l.make('S');
        Linked::show(b, k);
        Linked::show(k, l.make('b'));
        Linked::show(k, s);
        Linked::show(s, t);
        Linked::show(t, e);
        Linked::show(e, b);
        return std::pair{e, b};
    });
    row("a loop of sprites held below", true, [](Linked& l) {
        const Symbol e = l.make('S');
        const Symbol a = l.make('S');
        const Symbol b = l.make('S');
        Linked::show(a, b);
        Linked::show(b, a);
        const Symbol k = l.make('K');
        Linked::show(k, a);
        Linked::show(e, k);
        return std::pair{e, k};
    });
    row("a loop of button states held below", true, [](Linked& l) {
        const Symbol e = l.make('B');
        const Symbol q = l.make('B');
        const Symbol s = l.make('S');
        Linked::show(q, s);
        Linked::show(s, q);
        const Symbol d = l.make('S');
        Linked::show(d, q);
        Linked::show(e, d);
        return std::pair{e, d};
    });
    row("a shared sprite reached twice, no loop", false, [](Linked& l) {
        const Symbol e = l.make('S');
        const Symbol shared = l.make('S');
        const Symbol b = l.make('B');
        const Symbol s = l.make('S');
        Linked::show(b, shared);
        Linked::show(b, shared);
        Linked::show(s, b);
        Linked::show(s, shared);
        Linked::show(e, s);
        return std::pair{e, s};
    });
    for (const bool second : {false, true}) {
        row(second ? "the second of two vectors morphing into each other"
                   : "the first of two vectors morphing into each other",
            false, [second](Linked& l) {
                const Symbol e = l.make('S');
                const Symbol v = l.make('V');
                const Symbol w = l.make('V');
                Linked::show(v, w);
                Linked::show(w, v);
                const Symbol shown = second ? w : v;
                Linked::show(e, shown);
                return std::pair{e, shown};
            });
    }
    row("a text fitted to a vector of a morph pair", false, [](Linked& l) {
        const Symbol e = l.make('B');
        const Symbol t = l.make('T');
        const Symbol v = l.make('V');
        const Symbol w = l.make('V');
        Linked::show(v, w);
        Linked::show(w, v);
        Linked::show(t, v);
        Linked::show(e, t);
        return std::pair{e, t};
    });
    row("a vector morphing into a sprite that shows it", false, [](Linked& l) {
        const Symbol e = l.make('S');
        const Symbol v = l.make('V');
        Linked::show(v, e);
        Linked::show(e, v);
        return std::pair{e, v};
    });
    return out;
}

} // namespace

TEST(LoopAnswers, TheCommandsTheSaveAndTheReaderAgree) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Linked l;
        const auto [holder, shown] = c.build(l);
        QString tree;
        EXPECT_EQ(TimelineLoop::Closes(*shown, *holder, tree), c.loop);
        if (holder->eType() == SymbolType::Sprite) {
            EXPECT_EQ(TimelineLoop::Closes(*shown, SymbolReferences::Layers(*holder), tree), c.loop);
            TimelineLoop::LayerCollection restored;
            auto layer = std::make_shared<clsLayer>();
            layer->SymbolData(shown);
            restored.Add(layer);
            Symbol named;
            EXPECT_EQ(TimelineLoop::Restores(restored, holder, named, tree), c.loop);
        }
        EXPECT_EQ(ProjectReferences::HasLoop(l.c.colSymbol), c.loop);
        EXPECT_EQ(ProjectReferences::Unwritable(l.c).startsWith(
                      QStringLiteral("シンボルが自分自身を含んでいます。")),
                  c.loop)
            << ProjectReferences::Unwritable(l.c).toStdString();
    }
}
