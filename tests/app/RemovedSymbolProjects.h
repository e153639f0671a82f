#pragma once
// Projects whose symbols refer to one another in every way a symbol can (button states, a text
// fitted to a shape, sprites' own layers, an animation's frames, symbol folders), written as the
// editor leaves them; and a text of everything a project's symbols refer to and show, to compare
// a project held in the window with the file it saved, read back.
#include "core/StoredPath.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectServices.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/project/mdlMainProject.h"
#include "model/timeline/clsLayer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace removedsymbols {

namespace mp = modelproject;
using Symbol = std::shared_ptr<clsSymbolData>;
using SymbolCollection = ProjectContent::SymbolCollection;
using LayerCollection = ProjectContent::LayerCollection;

// The position of the symbol in the list, by object; "?" when the list does not hold it.
inline QString PositionOf(const SymbolCollection& list, const Symbol& s) {
    for (std::int32_t p = 1; p <= list.Count(); ++p)
        if (list.Item(p) == s)
            return QString::number(p);
    return QStringLiteral("?");
}

// "[2 b1 b15/2 3<3 4<3]": each layer's symbol by position, a built-in kind by its type code (a
// layer folder's with its member count), and the row of the folder that holds it.
inline QString LayersText(const SymbolCollection& list, const LayerCollection& layers) {
    QStringList out;
    for (std::int32_t r = 1; r <= layers.Count(); ++r) {
        const auto& layer = *layers.Item(r);
        const auto& s = layer.SymbolData();
        QString text = !s ? QStringLiteral("none")
                       : s->ID() > 0 ? PositionOf(list, s)
                                     : u'b' + QString::number(s->eType());
        if (const auto count = mdlMain::LayerFolderCount(layer))
            text += u'/' + QString::number(*count);
        // The row of the folder that holds it.
        if (const auto folder = layer.ParentFolder()) {
            for (std::int32_t f = 1; f <= layers.Count(); ++f)
                if (layers.Item(f) == folder)
                    text += u'<' + QString::number(f);
        }
        out << text;
    }
    return u'[' + out.join(u' ') + u']';
}

// One line per symbol: its position, ID, kind, name, folder and everything it refers to or
// shows, by position; then the main timeline. A reference to a symbol the list does not hold
// reads "?".
inline QStringList Describe(const SymbolCollection& list, const LayerCollection& main) {
    using Link = SymbolReferences::Link;
    QStringList lines;
    for (std::int32_t p = 1; p <= list.Count(); ++p) {
        const Symbol& s = list.Item(p);
        QString line = QString::number(p) + u' ' + QString::number(s->ID()) + u' ' +
                       QString::number(s->eType()) + u' ' + s->Value();
        if (const auto folder = s->ParentFolder())
            line += QStringLiteral(" in=") + PositionOf(list, folder);
        if (s->eType() == SymbolType::SymbolFolder)
            line += QStringLiteral(" members=") + QString::number(s->PropertyData()->LayerCount());
        const auto link = [&](const char* name, Link l) {
            if (const auto target = SymbolReferences::Linked(*s, l))
                line += u' ' + QString::fromLatin1(name) + u'=' + PositionOf(list, target);
        };
        link("up", Link::Up);
        link("down", Link::Down);
        link("over", Link::Over);
        link("hit", Link::HitTest);
        link("fit", Link::FitShape);
        link("morph", Link::Morph);
        if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get())) {
            QStringList frames;
            for (const auto& picture : *koma)
                frames << PositionOf(list, picture);
            line += QStringLiteral(" frames=[") + frames.join(u' ') + u']';
        }
        if (const auto layers = SymbolReferences::Layers(*s))
            line += QStringLiteral(" layers=") + LayersText(list, *layers);
        lines << line;
    }
    lines << QStringLiteral("main=") + LayersText(list, main);
    return lines;
}

// The lines of `lines` that name a symbol outside the list.
inline QStringList Outside(const QStringList& lines) {
    return lines.filter(QStringLiteral("?"));
}

// The file read back by the program's own reader, described; a line "unreadable" when it
// refuses the file.
inline QStringList ReadBack(const QString& native) {
    ProjectContent read;
    if (!ProjectReader::LoadProject(StoredPath::FromNative(native), false, read))
        return {QStringLiteral("unreadable")};
    return Describe(read.colSymbol, *read.colMainLayer);
}

// Writes the project with the program's writer to `native`.
inline bool Write(const ProjectContent& content, const QString& native) {
    std::int32_t number = 0;
    QString description;
    const bool saved =
        ProjectWriter::SaveProject(content, StoredPath::FromNative(native), number, description);
    EXPECT_TRUE(saved) << description.toStdString();
    return saved;
}

// The symbol of the list whose name (its own, the one the list shows, or a text's own text) is
// `name`.
inline Symbol Find(const SymbolCollection& list, const char* name) {
    const QString wanted = QString::fromUtf8(name);
    for (const auto& s : list)
        if (s->ObjectName() == wanted || s->Value() == wanted ||
            (s->eType() == SymbolType::Text && s->PropertyData() &&
             s->PropertyData()->InitialText() == wanted))
            return s;
    return nullptr;
}

// A named symbol of a built project.
inline Symbol Named(const Symbol& s, const char* name) {
    s->ObjectName(QString::fromUtf8(name));
    return s;
}

inline Symbol Sprite(ProjectContent& c, const char* name) {
    return Named(mp::Sprite(c, QString::fromUtf8(name), 40, 30), name);
}

inline Symbol Text(ProjectContent& c, const char* name) {
    auto s = Named(mp::NewSymbol(SymbolType::Text, &c), name);
    auto& text = mp::PropertyOf<clsPropertyText>(s);
    text.FontName(QStringLiteral("ＭＳ ゴシック"));
    text.FontSize(12);
    text.InitialText(QString::fromUtf8(name));
    text.blAutoSize(true);
    return s;
}

inline Symbol Button(ProjectContent& c, const char* name, const Symbol& up) {
    auto s = Named(mp::Button(c, up), name);
    mp::PropertyOf<clsPropertyButton>(s).ButtonName(QString::fromUtf8(name));
    return s;
}

// An open symbol folder holding the next `members` symbols of the list.
inline Symbol Folder(ProjectContent& c, const char* name, std::int32_t members) {
    auto s = mp::NewSymbol(SymbolType::SymbolFolder, &c);
    s->ID(-1);
    auto& folder = mp::PropertyOf<clsPropertySymbolFolder>(s);
    folder.FolderName(QString::fromUtf8(name));
    folder.LayerCount(members);
    folder.Expand(true);
    return s;
}

// A layer of the symbol with one key frame.
inline void Show(LayerCollection& layers, const Symbol& s, const char* name = "") {
    mp::AddKey(mp::AddLayer(layers, s, QString::fromUtf8(name)), 1, 10);
}

// A sprite on the main timeline, a text shown only inside it; the same as a button's up state
// (the button on the main timeline) and as an animation's only frame (the animation on the main
// timeline). Symbols: 1 X1, 2 S1, 3 X2, 4 S2, 5 B, 6 X3, 7 S3, 8 K.
inline ProjectContent OwnLayersProject() {
    ProjectContent c;
    for (const char* n : {"1", "2", "3"}) {
        const std::string x = std::string("X") + n;
        const std::string sprite = std::string("S") + n;
        const auto text = Text(c, x.c_str());
        const auto s = Sprite(c, sprite.c_str());
        Show(mp::LayersOf(s), text, x.c_str());
        if (*n == '1') {
            Show(*c.colMainLayer, s, "s");
        } else if (*n == '2') {
            Show(*c.colMainLayer, Button(c, "B", s), "b");
        } else {
            auto k = Named(mp::Koma(c, {s}, 2), "K");
            mp::PropertyOf<clsPropertyKoma>(k).KomaName(QStringLiteral("K"));
            Show(*c.colMainLayer, k, "k");
        }
    }
    return c;
}

// A 300 x 40 rectangle drawn as SVG in `folder`.
inline QString ShapeFile(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("shape.svg"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"40\">"
               "<rect width=\"300\" height=\"40\" fill=\"#00f\"/></svg>");
    return StoredPath::FromNative(path);
}

// A text fitted to a vector shape, the text on the main timeline, the shape on no layer; a
// sprite between them in the list. Symbols: 1 V, 2 P, 3 T.
inline ProjectContent FitProject(const QTemporaryDir& folder) {
    ProjectContent c;
    auto V = Named(mp::NewSymbol(SymbolType::Vector, &c), "V");
    V->FilePathName(ShapeFile(folder));
    ProjectServices::Current().LoadSymbolVector(*V);
    Sprite(c, "P");
    auto T = Text(c, "T");
    auto& text = mp::PropertyOf<clsPropertyText>(T);
    text.FitShapeSymbol(V);
    text.FitShapeScaleX(1);
    text.FitShapeScaleY(1);
    ProjectServices::Current().UpdateTextSymbolSize(*T);
    Show(*c.colMainLayer, T, "t");
    return c;
}

// A symbol folder holding a button's four state sprites and the button; the button and its
// up, over and down sprites on the main timeline, the hit sprite on no layer; two sprites after
// the folder. Symbols: 1 FD{2 U, 3 O, 4 D, 5 H, 6 BT}, 7 A, 8 Z.
inline ProjectContent HitProject() {
    ProjectContent c;
    auto FD = Folder(c, "FD", 5);
    std::vector<Symbol> states;
    for (const char* n : {"U", "O", "D", "H"})
        states.push_back(Sprite(c, n));
    auto BT = Button(c, "BT", states[0]);
    auto& button = mp::PropertyOf<clsPropertyButton>(BT);
    button.OverSymbol(states[1]);
    button.DownSymbol(states[2]);
    button.HitTestSymbol(states[3]);
    for (const auto& s : {states[0], states[1], states[2], states[3], BT})
        s->ParentFolder(FD);
    Sprite(c, "A");
    Sprite(c, "Z");
    for (const auto& s : {BT, states[0], states[1], states[2]})
        Show(*c.colMainLayer, s);
    return c;
}

// A button on the main timeline whose over state is a sprite on no layer; a symbol folder and a
// sprite after them. Symbols: 1 U2, 2 O2, 3 BT2, 4 FO{5 Q}.
inline ProjectContent OverProject() {
    ProjectContent c;
    auto U = Sprite(c, "U2");
    auto O = Sprite(c, "O2");
    auto BT = Button(c, "BT2", U);
    mp::PropertyOf<clsPropertyButton>(BT).OverSymbol(O);
    auto FO = Folder(c, "FO", 1);
    Sprite(c, "Q")->ParentFolder(FO);
    Show(*c.colMainLayer, BT, "bt");
    return c;
}

// Sprites whose only layer shows a text: btnOver's layer {scoreTxt} the text score[0], box's
// unnamed layer the text 古い文字; both sprites on the main timeline.
// Symbols: 1 score[0], 2 古い文字, 3 btnOver, 4 box.
inline ProjectContent LastLayerProject() {
    ProjectContent c;
    const auto score = Text(c, "score[0]");
    const auto old = Text(c, "古い文字");
    const auto btnOver = Sprite(c, "btnOver");
    Show(mp::LayersOf(btnOver), score, "{scoreTxt}");
    const auto box = Sprite(c, "box");
    Show(mp::LayersOf(box), old);
    Show(*c.colMainLayer, btnOver, "over");
    Show(*c.colMainLayer, box, "box");
    return c;
}

} // namespace removedsymbols
