// Loop checks of sprites and buttons on small libraries of nested symbols, looped ones included.
#include "model/symbols/SymbolType.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;

// A library of named symbols. Sprites and buttons show each other by name; a looped library
// holds its symbols in shared-pointer rings, which the library breaks when it ends.
class Library {
public:
    ~Library() {
        for (auto& [name, symbol] : symbols_) {
            if (auto* s = dynamic_cast<clsPropertySprite*>(symbol->PropertyData().get()))
                s->colLayer()->Clear();
            if (auto* b = dynamic_cast<clsPropertyButton*>(symbol->PropertyData().get())) {
                b->UpSymbol(nullptr);
                b->DownSymbol(nullptr);
                b->OverSymbol(nullptr);
                b->HitTestSymbol(nullptr);
            }
            if (auto* k = dynamic_cast<clsPropertyKoma*>(symbol->PropertyData().get()))
                k->colKomas(nullptr);
        }
    }

    Symbol sprite(const std::string& name) {
        return named(name, SymbolType::Sprite, [&](PropertyObject& p) {
            dynamic_cast<clsPropertySprite&>(p).SpriteName(QString::fromStdString(name));
        });
    }
    Symbol button(const std::string& name) {
        return named(name, SymbolType::Button, [&](PropertyObject& p) {
            dynamic_cast<clsPropertyButton&>(p).ButtonName(QString::fromStdString(name));
        });
    }
    // An animation of the pictures, in order.
    Symbol koma(const std::string& name, std::initializer_list<Symbol> pictures) {
        const Symbol k = named(name, SymbolType::Koma, [&](PropertyObject& p) {
            dynamic_cast<clsPropertyKoma&>(p).KomaName(QString::fromStdString(name));
        });
        auto list = std::make_shared<clsPropertyKoma::Pictures>();
        for (const auto& picture : pictures)
            list->Add(picture);
        dynamic_cast<clsPropertyKoma&>(*k->PropertyData()).colKomas(list);
        return k;
    }
    Symbol of(std::int32_t type) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        symbols_.emplace(std::to_string(symbols_.size()) + "#", s);
        return s;
    }

    // Appends a layer showing `shown` to the sprite.
    void show(const Symbol& spriteSymbol, const Symbol& shown) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(shown);
        spriteOf(spriteSymbol).colLayer()->Add(layer);
    }

    static clsPropertySprite& spriteOf(const Symbol& s) {
        return dynamic_cast<clsPropertySprite&>(*s->PropertyData());
    }
    static clsPropertyButton& buttonOf(const Symbol& s) {
        return dynamic_cast<clsPropertyButton&>(*s->PropertyData());
    }

private:
    template <typename SetName>
    Symbol named(const std::string& name, std::int32_t type, SetName setName) {
        auto& slot = symbols_[name];
        if (!slot) {
            slot = std::make_shared<clsSymbolData>();
            slot->eType(type);
            setName(*slot->PropertyData());
        }
        return slot;
    }

    std::map<std::string, Symbol> symbols_;
};

// Tree lines: depth full-width spaces, "└「", the name and "」", CR LF between lines.
QString tree(std::initializer_list<const char*> lines) {
    QStringList out;
    std::int32_t depth = 0;
    for (const char* line : lines)
        out << QString(++depth, QChar(0x3000)) + QStringLiteral("└「") + QString::fromUtf8(line) +
                   QStringLiteral("」");
    return out.join(QStringLiteral("\r\n"));
}

// The check of every layer of a sprite's timeline brought back into it: whether the sprite
// would contain itself, and the path from the first layer's symbol that closes the loop.
struct Answer {
    bool loop;
    QString strTree;
};

Answer checkSprite(const Symbol& s) {
    Answer a{false, QString()};
    Symbol shown;
    a.loop = TimelineLoop::Restores(*Library::spriteOf(s).colLayer(), s, shown, a.strTree);
    return a;
}

} // namespace

TEST(SymbolLoops, TreesListThePathFromTheLayerDown) {
    struct Case {
        const char* name;
        std::function<Symbol(Library&)> build; // returns the sprite checked
        bool loop;
        QString strTree;
    };
    const Case cases[] = {
        {"a sprite showing itself",
         [](Library& l) {
             l.show(l.sprite("A"), l.of(SymbolType::Bitmap));
             l.show(l.sprite("A"), l.sprite("A"));
             return l.sprite("A");
         },
         true, tree({"A"})},
        {"only bitmap, text and sound layers",
         [](Library& l) {
             for (std::int32_t type : {SymbolType::Bitmap, SymbolType::Text, SymbolType::Sound})
                 l.show(l.sprite("A"), l.of(type));
             return l.sprite("A");
         },
         false, QString()},
        {"A in B in A",
         [](Library& l) {
             l.show(l.sprite("A"), l.sprite("B"));
             l.show(l.sprite("B"), l.sprite("A"));
             return l.sprite("A");
         },
         true, tree({"B"})},
        {"B reaches A through a button",
         [](Library& l) {
             l.show(l.sprite("A"), l.sprite("B"));
             Library::buttonOf(l.button("P")).UpSymbol(l.of(SymbolType::Bitmap));
             Library::buttonOf(l.button("P")).OverSymbol(l.sprite("A"));
             l.show(l.sprite("B"), l.of(SymbolType::Sound));
             l.show(l.sprite("B"), l.button("P"));
             return l.sprite("A");
         },
         true, tree({"B | P"})},
        {"three deep under a button state",
         [](Library& l) {
             l.show(l.sprite("A"), l.button("P"));
             Library::buttonOf(l.button("P")).UpSymbol(l.of(SymbolType::Vector));
             Library::buttonOf(l.button("P")).HitTestSymbol(l.sprite("B"));
             l.show(l.sprite("B"), l.sprite("C"));
             l.show(l.sprite("C"), l.sprite("A"));
             return l.sprite("A");
         },
         true, tree({"P", "B", "C"})},
        {"nested without a loop",
         [](Library& l) {
             l.show(l.sprite("A"), l.sprite("B"));
             l.show(l.sprite("A"), l.button("P"));
             Library::buttonOf(l.button("P")).UpSymbol(l.sprite("B"));
             Library::buttonOf(l.button("P")).DownSymbol(l.sprite("C"));
             l.show(l.sprite("B"), l.sprite("C"));
             l.show(l.sprite("C"), l.of(SymbolType::Bitmap));
             return l.sprite("A");
         },
         false, QString()},
        {"a link to a sprite is not followed",
         [](Library& l) {
             const Symbol link = l.of(SymbolType::LinkSymbol);
             dynamic_cast<clsPropertyLinkSymbol&>(*link->PropertyData()).eSymbolType(7);
             l.show(l.sprite("A"), link);
             return l.sprite("A");
         },
         false, QString()},
        // The library holds B in C in B; the check on A reports it rather than walking it.
        {"a loop below the checked sprite",
         [](Library& l) {
             l.show(l.sprite("A"), l.sprite("B"));
             l.show(l.sprite("B"), l.sprite("C"));
             l.show(l.sprite("C"), l.sprite("B"));
             return l.sprite("A");
         },
         true, tree({"B", "C"})},
        {"a loop of button states below the checked sprite",
         [](Library& l) {
             l.show(l.sprite("D"), l.button("Q"));
             Library::buttonOf(l.button("Q")).UpSymbol(l.sprite("E"));
             l.show(l.sprite("E"), l.button("Q"));
             return l.sprite("D");
         },
         true, tree({"Q", "E"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library library;
        const Answer a = checkSprite(c.build(library));
        EXPECT_EQ(a.loop, c.loop);
        EXPECT_EQ(a.strTree, c.strTree);
    }
}

// Sprites that each show the next one twice: without remembering what was walked the check
// would take 2^40 steps.
TEST(SymbolLoops, SharedSpritesAreWalkedOnce) {
    Library l;
    for (int i = 0; i < 40; ++i) {
        const Symbol s = l.sprite("S" + std::to_string(i));
        const Symbol next = l.sprite("S" + std::to_string(i + 1));
        l.show(s, next);
        l.show(s, l.button("P" + std::to_string(i)));
        Library::buttonOf(l.button("P" + std::to_string(i))).UpSymbol(next);
    }
    EXPECT_FALSE(checkSprite(l.sprite("S0")).loop);
    l.show(l.sprite("S40"), l.sprite("S0"));
    const Answer a = checkSprite(l.sprite("S0"));
    EXPECT_TRUE(a.loop);
    EXPECT_EQ(a.strTree.count(QStringLiteral("\r\n")), 39);
}

// The walk keeps its path in a list of its own, not on the stack: nesting of any depth is
// walked, and a loop at its bottom is found.
TEST(SymbolLoops, DeepNestingIsWalkedWithoutRecursion) {
    Library l;
    const int levels = 100000;
    for (int i = 0; i < levels; ++i)
        l.show(l.sprite("S" + std::to_string(i)), l.sprite("S" + std::to_string(i + 1)));
    QString path;
    EXPECT_FALSE(TimelineLoop::Closes(*l.sprite("S0"), *l.sprite("T"), path));
    l.show(l.sprite("S" + std::to_string(levels)), l.sprite("T"));
    TimelineLoop::Chain chain;
    EXPECT_TRUE(TimelineLoop::Walk(*l.sprite("T")).Closes(*l.sprite("S0"), chain));
    EXPECT_EQ(chain.size(), std::size_t(levels) + 2);
}

// Tree lines as the one loop check writes them: depth full-width spaces, "└「", the text, "」".
QString lines(std::initializer_list<const char*> texts) {
    return tree(texts);
}

// The one check of the commands follows sprites' layers, buttons' states and animations'
// pictures at any depth, whichever kind holds which: a layer, a state or a picture that shows
// what holds it, at any depth, closes a loop. The tree names each sprite on the path with the
// buttons and animations passed from it.
TEST(TimelineLoop, ALayerClosesALoopThroughEveryKindAtAnyDepth) {
    struct Case {
        const char* name;
        // The symbol the new layer shows; the edited sprite is E.
        std::function<Symbol(Library&)> shown;
        bool loop;
        QString tree;
    };
    const auto chain = [](Library& l) {
        l.show(l.sprite("btnUp"), l.sprite("btnOver"));
        l.show(l.sprite("btnOver"), l.sprite("btnDown"));
        l.show(l.sprite("btnDown"), l.sprite("E"));
    };
    const Case cases[] = {
        {"E itself", [](Library& l) { return l.sprite("E"); }, true, lines({"E"})},
        {"an animation with E among its pictures",
         [](Library& l) {
             return l.koma("flip", {l.of(SymbolType::Bitmap), l.sprite("E")});
         },
         true, lines({"flip"})},
        {"an animation whose picture holds E three sprites down",
         [&](Library& l) {
             chain(l);
             return l.koma("flip", {l.sprite("btnUp"), l.sprite("btnOver")});
         },
         true, lines({"flip", "btnUp", "btnOver", "btnDown"})},
        {"a button whose up state is an animation showing E",
         [](Library& l) {
             Library::buttonOf(l.button("go")).UpSymbol(l.koma("flip", {l.sprite("E")}));
             return l.button("go");
         },
         true, lines({"go | flip"})},
        {"a sprite showing a button whose over state is an animation of a sprite showing E",
         [](Library& l) {
             l.show(l.sprite("U"), l.sprite("E"));
             Library::buttonOf(l.button("go")).UpSymbol(l.of(SymbolType::Bitmap));
             Library::buttonOf(l.button("go")).OverSymbol(l.koma("flip", {l.sprite("U")}));
             l.show(l.sprite("T"), l.button("go"));
             return l.sprite("T");
         },
         true, lines({"T | go | flip", "U"})},
        {"an animation inside a sprite inside a button",
         [](Library& l) {
             l.show(l.sprite("U"), l.koma("flip", {l.sprite("V")}));
             l.show(l.sprite("V"), l.sprite("E"));
             Library::buttonOf(l.button("go")).HitTestSymbol(l.sprite("U"));
             return l.button("go");
         },
         true, lines({"go", "U | flip", "V"})},
        {"a loop held below, away from E",
         [](Library& l) {
             l.show(l.sprite("A"), l.sprite("B"));
             l.show(l.sprite("B"), l.sprite("A"));
             return l.koma("flip", {l.sprite("A")});
         },
         true, lines({"flip", "A", "B"})},
        {"nested without reaching E",
         [&](Library& l) {
             l.show(l.sprite("btnUp"), l.sprite("btnOver"));
             Library::buttonOf(l.button("go")).UpSymbol(l.sprite("btnUp"));
             Library::buttonOf(l.button("go")).DownSymbol(l.koma("flip", {l.sprite("btnOver")}));
             l.show(l.sprite("T"), l.button("go"));
             l.show(l.sprite("T"), l.koma("flip", {}));
             return l.sprite("T");
         },
         false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library l;
        const Symbol shown = c.shown(l);
        QString path = QStringLiteral("left over");
        EXPECT_EQ(TimelineLoop::Closes(*shown, Library::spriteOf(l.sprite("E")).colLayer(), path),
                  c.loop);
        if (c.loop) {
            EXPECT_EQ(path, c.tree);
        }
        // Nothing is in a loop in the main timeline, which is no sprite's.
        if (c.loop && std::string(c.name) != "a loop held below, away from E") {
            EXPECT_FALSE(TimelineLoop::Closes(
                *shown, std::make_shared<TimelineLoop::LayerCollection>(), path));
        }
    }
}

// A button's state or an animation's picture closes a loop when it shows the button or the
// animation at any depth; the symbol itself as its own state or picture does too. The path does
// not name the button or animation again: the refusal heads it with that name.
TEST(TimelineLoop, AStateOrAPictureShowingItsHolderClosesALoop) {
    Library l;
    l.show(l.sprite("S"), l.button("go"));
    l.show(l.sprite("T"), l.koma("flip", {l.of(SymbolType::Bitmap)}));
    Library::buttonOf(l.button("go2")).UpSymbol(l.sprite("T"));
    l.show(l.sprite("R"), l.button("go2"));
    struct Case {
        const char* shown;
        const char* holder;
        bool loop;
        QString tree;
    };
    const Case cases[] = {
        {"S", "go", true, lines({"S"})},
        {"T", "flip", true, lines({"T"})},
        {"R", "flip", true, lines({"R | go2", "T"})},
        {"go", "go", true, lines({"go"})},
        {"T", "go", false, {}},
        {"R", "go", false, {}},
    };
    const auto symbol = [&l](const char* name) {
        const std::string n(name);
        return n.rfind("go", 0) == 0 ? l.button(n)
               : n == "flip"         ? l.koma(n, {l.of(SymbolType::Bitmap)})
                                     : l.sprite(n);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " in " + c.holder);
        QString path;
        EXPECT_EQ(TimelineLoop::Closes(*symbol(c.shown), *symbol(c.holder), path), c.loop);
        EXPECT_EQ(path, c.tree);
    }
}

// Layers brought back into a sprite's timeline close a loop when a symbol they show holds the
// sprite now; the first such layer's symbol is named. The main timeline closes none.
TEST(TimelineLoop, RestoredLayersAreCheckedAgainstTheirSprite) {
    Library l;
    l.show(l.sprite("btnUp"), l.sprite("btnOver"));
    TimelineLoop::LayerCollection restored;
    for (const Symbol& s : {l.of(SymbolType::Bitmap), l.sprite("btnOver"), l.sprite("btnUp")}) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(s);
        restored.Add(layer);
    }
    std::shared_ptr<clsSymbolData> shown;
    QString path;
    EXPECT_FALSE(TimelineLoop::Restores(restored, l.sprite("scene"), shown, path));
    EXPECT_FALSE(TimelineLoop::Restores(restored, nullptr, shown, path));
    EXPECT_EQ(shown, nullptr);
    // btnUp comes to show scene since.
    l.show(l.sprite("btnOver"), l.sprite("scene"));
    EXPECT_TRUE(TimelineLoop::Restores(restored, l.sprite("scene"), shown, path));
    EXPECT_EQ(shown, l.sprite("btnOver"));
    EXPECT_EQ(path, lines({"btnOver"}));
    EXPECT_FALSE(TimelineLoop::Restores(restored, nullptr, shown, path));
}

// The main timeline is shown by nothing: restoring its layers walks nothing below them, not even
// a loop that the symbols hold below.
TEST(TimelineLoop, RestoredMainLayersAreNotWalked) {
    Library l;
    l.show(l.sprite("A"), l.sprite("B"));
    l.show(l.sprite("B"), l.sprite("A"));
    TimelineLoop::LayerCollection restored;
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(l.sprite("A"));
    restored.Add(layer);
    std::shared_ptr<clsSymbolData> shown;
    QString path;
    EXPECT_FALSE(TimelineLoop::Restores(restored, nullptr, shown, path));
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(TimelineLoop::Restores(restored, l.sprite("scene"), shown, path));
    EXPECT_EQ(shown, l.sprite("A"));
}

// One walk serves all the checks of a command: a symbol walked by one check is not walked
// again by the next, so that a change below it in between goes unseen, where a walk of its own
// sees it.
TEST(TimelineLoop, AWalkKeepsWhatItWalkedForTheNextCheck) {
    Library l;
    l.show(l.sprite("A"), l.sprite("B"));
    l.show(l.sprite("B"), l.of(SymbolType::Bitmap));
    TimelineLoop::Walk walk(Library::spriteOf(l.sprite("E")).colLayer());
    QString path;
    EXPECT_FALSE(walk.Closes(*l.sprite("A"), path));
    l.show(l.sprite("B"), l.sprite("E"));
    EXPECT_FALSE(walk.Closes(*l.sprite("A"), path));
    EXPECT_FALSE(walk.Closes(*l.sprite("B"), path));
    EXPECT_TRUE(TimelineLoop::Closes(*l.sprite("A"), Library::spriteOf(l.sprite("E")).colLayer(),
                                     path));
    EXPECT_EQ(path, lines({"A", "B"}));
    // What the walk met but did not finish (the path of a loop found) is walked again.
    TimelineLoop::Walk again(Library::spriteOf(l.sprite("E")).colLayer());
    EXPECT_TRUE(again.Closes(*l.sprite("A"), path));
    EXPECT_TRUE(again.Closes(*l.sprite("B"), path));
    EXPECT_EQ(path, lines({"B"}));
}
