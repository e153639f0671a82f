#pragma once
// A project whose sprites, button and animation can be put inside one another: the sprites
// btnUp, btnOver, btnDown, btnHit and scene, scene's layer {inner} showing btnUp; the button go
// (up btnUp, over btnOver) on the main timeline's layer ボタン; the frame-by-frame animation
// flip whose pictures are btnUp and btnOver (a file can hold sprites as pictures), with the two
// sprites in the symbol folder FD; the main timeline's layer {sc} showing scene. With `chain`,
// btnUp shows btnOver, btnOver shows btnDown and btnDown shows btnHit.
// Symbols: 1 FD{2 btnUp, 3 btnOver, 4 flip}, 5 btnDown, 6 btnHit, 7 scene, 8 go.
#include "model/project/ProjectContent.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "tests/support/ModelProjects.h"

namespace loopprojects {

namespace mp = modelproject;
using Symbol = std::shared_ptr<clsSymbolData>;

inline Symbol Named(const Symbol& s, const char* name) {
    s->ObjectName(QString::fromUtf8(name));
    return s;
}

// A layer named `name` showing the symbol, with one key frame.
inline void Show(ProjectContent::LayerCollection& layers, const Symbol& s, const char* name) {
    mp::AddKey(mp::AddLayer(layers, s, QString::fromUtf8(name)), 1, 10);
}

inline ProjectContent LoopProject(bool chain) {
    ProjectContent c;
    auto FD = mp::NewSymbol(SymbolType::SymbolFolder, &c);
    FD->ID(-1);
    auto& folder = mp::PropertyOf<clsPropertySymbolFolder>(FD);
    folder.FolderName(QStringLiteral("FD"));
    folder.LayerCount(3);
    folder.Expand(true);
    const auto sprite = [&c](const char* name) {
        return Named(mp::Sprite(c, QString::fromUtf8(name), 40, 30), name);
    };
    const auto btnUp = sprite("btnUp");
    const auto btnOver = sprite("btnOver");
    const auto flip = Named(mp::Koma(c, {btnUp, btnOver}, 2), "flip");
    mp::PropertyOf<clsPropertyKoma>(flip).KomaName(QStringLiteral("flip"));
    for (const auto& s : {btnUp, btnOver, flip})
        s->ParentFolder(FD);
    const auto btnDown = sprite("btnDown");
    const auto btnHit = sprite("btnHit");
    const auto scene = sprite("scene");
    const auto go = Named(mp::Button(c, btnUp), "go");
    auto& button = mp::PropertyOf<clsPropertyButton>(go);
    button.ButtonName(QStringLiteral("go"));
    button.OverSymbol(btnOver);
    Show(mp::LayersOf(scene), btnUp, "inner");
    if (chain) {
        Show(mp::LayersOf(btnUp), btnOver, "over");
        Show(mp::LayersOf(btnOver), btnDown, "down");
        Show(mp::LayersOf(btnDown), btnHit, "hit");
    }
    Show(*c.colMainLayer, go, "ボタン");
    Show(*c.colMainLayer, scene, "sc");
    return c;
}

} // namespace loopprojects
