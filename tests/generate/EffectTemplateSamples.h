/*
 * Builds effect templates in memory for the tests and for shipping, and writes the shipped ones to
 * disk. TemplateBuilder grows one ProjectContent. Symbols go into its symbol list, and each label,
 * action or placing layer goes onto the main timeline in call order. shippedTemplate turns a list
 * of ShippedKey values into key frames on a single effect layer through the builder.
 * shippedTemplates lists three templates in the order in, out, loop; tests that pass effect types
 * 0, 1 and 2 in turn depend on that order. writeShippedTemplates saves each one as a project file
 * under its folder.
 */
#pragma once

#include "core/StoredPath.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <vector>

// Builds template projects: symbols, label and action layers of the main timeline, and the
// layers that place a symbol with key frames at given positions.
class TemplateBuilder {
public:
    // The project being built; shippedTemplate moves it into its result once the builder is done.
    ProjectContent content;

    // The index is read after the Add, so it is the symbol's 1-based place in the list: the first
    // symbol gets 1, the third 3. The ID is set separately, so IDs need not follow the order of
    // the calls.
    std::shared_ptr<clsSymbolData> Symbol(std::int32_t type, std::int32_t id) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        s->ID(id);
        content.colSymbol.Add(s);
        s->Index(content.colSymbol.Count());
        return s;
    }

    // The dynamic_cast to a reference throws std::bad_cast if the symbol's property data is not a
    // sprite's.
    std::shared_ptr<clsSymbolData> Sprite(std::int32_t id, const QString& name) {
        auto s = Symbol(SymbolType::Sprite, id);
        dynamic_cast<clsPropertySprite&>(*s->PropertyData()).SpriteName(name);
        return s;
    }

    // Layers are appended to the main timeline, so the first Layer call makes main layer 1.
    std::shared_ptr<clsLayer> Layer(const std::shared_ptr<clsSymbolData>& symbol,
                                    const QString& name) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        layer->LayerName(name);
        content.colMainLayer->Add(layer);
        return layer;
    }

    // Its symbol comes from builtIn and stays out of the symbol list; the object of the key at
    // frame 1 is then read as a frame label.
    void Label(const QString& layerName, const QString& label) {
        auto layer = Layer(builtIn(SymbolType::FrameLabel), layerName);
        layer->Add(1, nullptr);
        dynamic_cast<clsObjFrameLabel&>(*layer->Object(1)->Object()).LabelName(label);
    }

    // Same as Label but for a frame action, whose script is stored in free-text mode; the layer is
    // returned so a caller can change it further.
    std::shared_ptr<clsLayer> Action(const QString& layerName, const QString& script) {
        auto layer = Layer(builtIn(SymbolType::FrameAction), layerName);
        layer->Add(1, nullptr);
        auto& action = dynamic_cast<clsObjFrameAction&>(*layer->Object(1)->Object());
        action.eScriptMode(clsScriptData::ModeFreeText);
        action.Script(script);
        return layer;
    }

    // A key frame from `start` lasting `count` frames with its element at (x, y).
    static std::shared_ptr<clsLayerObjElement> Key(clsLayer& layer, std::int32_t start,
                                                   std::int32_t count, float x, float y,
                                                   bool tween = false) {
        // The new key is not assumed to be the last object. The loop looks for the object starting
        // at `start`, and the last object is kept only if none does. If several start there, the
        // last of them wins.
        layer.Add(start, nullptr);
        auto key = layer.Object(layer.ObjectCount());
        for (std::int32_t i = 1; i <= layer.ObjectCount(); ++i)
            if (layer.Object(i)->StartFrame() == start)
                key = layer.Object(i);
        key->DispCount(count);
        key->blTween(tween);
        auto element = key->Element();
        element->X(x);
        element->Y(y);
        return element;
    }

    static void TweenPoint(clsLayerObjElement& element, float x, float y) {
        auto point = std::make_shared<clsTweenPointData>();
        point->X(x);
        point->Y(y);
        element.Addtp(point);
    }

    // The symbol is not added to the project's symbol list and gets no ID or index; label and
    // action layers use it for their built-in kinds.
    static std::shared_ptr<clsSymbolData> builtIn(std::int32_t type) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        return s;
    }
};

// One template that ships in data/effect: the folder of its type, its title, its project.
struct ShippedTemplate {
    QString folder;
    QString title;
    ProjectContent content;
};

// Sets the layer's own event script in free-text mode, unlike Action, which puts a script on a
// frame of a layer of its own.
inline void setEventScript(clsLayer& layer, const QString& script) {
    layer.inScript()->eScriptMode(clsScriptData::ModeFreeText);
    layer.inScript()->Script(script);
}

// One key frame of a shipped template, with the arguments of TemplateBuilder::Key in the same
// order.
struct ShippedKey {
    std::int32_t start;
    std::int32_t count;
    float x;
    float y;
    bool tween;
};

// A template whose one effect layer places the sprite "letter" with `keys` and runs `script`.
inline ShippedTemplate shippedTemplate(const char* folder, const char* title, const char* comment,
                                       const char* param, std::initializer_list<ShippedKey> keys,
                                       const char* script) {
    TemplateBuilder b;
    // Every shipped template is saved with SWF version 6.
    b.content.SWFVersion = 6;
    // As the first symbol, the sprite gets index 1 as well as ID 1.
    const auto letter = b.Sprite(1, QStringLiteral("letter"));
    // The two label layers and the action layer come first, so the effect layer is main layer 4.
    b.Label(QStringLiteral("author"), QStringLiteral("Quillo"));
    b.Label(QStringLiteral("comment"), QString::fromUtf8(comment));
    b.Action(QStringLiteral("param"), QString::fromUtf8(param));
    auto layer = b.Layer(letter, QStringLiteral("effect"));
    for (const ShippedKey& k : keys)
        TemplateBuilder::Key(*layer, k.start, k.count, k.x, k.y, k.tween);
    setEventScript(*layer, QString::fromUtf8(script));
    return {QString::fromUtf8(folder), QString::fromUtf8(title), std::move(b.content)};
}

// The templates of our own that ship with the program: one per effect type. Each moves one
// sprite (the letter or symbol the effect is applied to) and changes it by its clip actions.
inline std::vector<ShippedTemplate> shippedTemplates() {
    std::vector<ShippedTemplate> out;
    // Keys: frames 1 to 9 tween from x = -80 to the key at frame 10 at x = 0. With __frametotal
    // 10, `moved` counts 1 to 9 and _x = startX + 80 * moved / 9, so the clip ends 80 pixels right
    // of where it loaded. __fade = 1 also raises _alpha from 0 to 100 over the same steps.
    out.push_back(shippedTemplate("in", "SlideIn", "左から滑り込みながら現れます。",
                                  "var __fade = 1; // 1 で透明から現れます\r\n"
                                  "/* フェード:cbo:0,1 */\r\n",
                                  {{1, 9, -80, 0, true}, {10, 1, 0, 0, false}},
                                  // A clip whose properties its script sets no longer
                                  // follows the timeline's moves: the script moves it too.
                                  "onClipEvent (load) {\r\n"
                                  "\t// 80 ピクセル左から自分の位置へ\r\n"
                                  "\tstartX = _x;\r\n"
                                  "\tmoved = 0;\r\n"
                                  "\t_x = startX;\r\n"
                                  "\tif (__fade == 1) {\r\n"
                                  "\t\t_alpha = 0;\r\n"
                                  "\t}\r\n"
                                  "}\r\n"
                                  "onClipEvent (enterFrame) {\r\n"
                                  "\tif (moved < __frametotal - 1) {\r\n"
                                  "\t\tmoved = moved + 1;\r\n"
                                  "\t\t_x = startX + 80 * moved / (__frametotal - 1);\r\n"
                                  "\t\tif (__fade == 1) {\r\n"
                                  "\t\t\t_alpha = 100 * moved / (__frametotal - 1);\r\n"
                                  "\t\t}\r\n"
                                  "\t}\r\n"
                                  "}\r\n"));
    // Each frame takes 100 / __frametotal from _alpha and __rise / __frametotal from _y. With
    // __frametotal 10 and __rise 30 that is 10 and 3 a frame, so 100 and 30 over the effect, the
    // same rise as the key at y = -30.
    out.push_back(
        shippedTemplate("out", "FloatOut", "上へ浮かびながら消えます。",
                        "var __rise = 30; // 浮かぶ高さ (ピクセル) /* 高さ:num:0,200 */\r\n",
                        {{1, 9, 0, 0, true}, {10, 1, 0, -30, false}},
                        "onClipEvent (enterFrame) {\r\n"
                        "\t_alpha = _alpha - 100 / __frametotal;\r\n"
                        "\t_y = _y - __rise / __frametotal;\r\n"
                        "}\r\n"));
    // With __frametotal 10, `hopped` runs 1 to 9 and back to 0, and rise is twice it, folded back
    // above 10. Hopped 5 gives rise 10, the full __height up; hopped 7 gives 20 - 14 = 6. An odd
    // __lettercount starts baseY half __height higher.
    out.push_back(shippedTemplate("loop", "Hop", "一文字ずつ順に跳ねます。",
                                  "var __height = 8; // 跳ねる高さ /* 高さ:num:1,100 */\r\n",
                                  {{1, 5, 0, 0, true}, {6, 5, 0, -8, true}, {11, 1, 0, 0, false}},
                                  // Moved by its script, as SlideIn: the timeline's moves no
                                  // longer reach a clip its script has set.
                                  "onClipEvent (load) {\r\n"
                                  "\tbaseY = _y - __height * (__lettercount % 2) / 2;\r\n"
                                  "\thopped = 0;\r\n"
                                  "\t_y = baseY;\r\n"
                                  "}\r\n"
                                  "onClipEvent (enterFrame) {\r\n"
                                  "\t// 上って下りて、一回りで一跳ね\r\n"
                                  "\thopped = hopped + 1;\r\n"
                                  "\tif (hopped >= __frametotal) {\r\n"
                                  "\t\thopped = 0;\r\n"
                                  "\t}\r\n"
                                  "\trise = hopped * 2;\r\n"
                                  "\tif (rise > __frametotal) {\r\n"
                                  "\t\trise = __frametotal * 2 - rise;\r\n"
                                  "\t}\r\n"
                                  "\t_y = baseY - __height * rise / __frametotal;\r\n"
                                  "}\r\n"));
    return out;
}

// Writes every shipped template as the program's effect folder `effectFolder` holds it
// ("<folder>/<title>.jxv"); false when one could not be written.
inline bool writeShippedTemplates(const QString& effectFolder) {
    // Each template goes to <effectFolder>/<folder>/<title>.jxv, for example in/SlideIn.jxv. The
    // mkpath result is not checked, so a folder that cannot be made shows up as a failed save.
    for (const ShippedTemplate& t : shippedTemplates()) {
        const QString path =
            effectFolder + u'/' + t.folder + u'/' + t.title + QStringLiteral(".jxv");
        QDir().mkpath(QFileInfo(path).path());
        std::int32_t number = 0;
        QString description;
        // Returns at the first failed save; templates written before it stay on disk.
        if (!ProjectWriter::SaveProject(t.content, StoredPath::FromNative(path), number,
                                        description))
            return false;
    }
    return true;
}
