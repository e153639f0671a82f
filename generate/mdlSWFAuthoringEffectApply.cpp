#include "core/PointTypes.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "generate/mdlSWFAuthoring.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/mdlMainEffect.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/SWFCodePoints.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <string>

namespace mdlSWFAuthoring {
namespace {

constexpr float kTwipsPerPixel = 20.0F;

// The templates whose expansion is being defined, innermost last. A template's own key frames
// may carry effects; applying a template again inside its own expansion would never end.
std::vector<const clsEffectData*> expanding;

class ExpansionUnderWay {
public:
    explicit ExpansionUnderWay(const clsEffectData& effect) : previous_(blEffectDefine) {
        expanding.push_back(&effect);
    }
    ~ExpansionUnderWay() {
        expanding.pop_back();
        blEffectDefine = previous_;
    }
    ExpansionUnderWay(const ExpansionUnderWay&) = delete;
    ExpansionUnderWay& operator=(const ExpansionUnderWay&) = delete;

private:
    bool previous_;
};

std::shared_ptr<EffectTemplates>& cacheOf(std::int32_t effectType) {
    return effectType == clsEffectElement::EffectIn    ? colEffectIn
           : effectType == clsEffectElement::EffectOut ? colEffectOut
                                                       : colEffectLoop;
}

// The letters of a per-letter text: every code point but CR and LF, in text order, as the text's
// layout counts them (a surrogate pair is one letter).
std::u32string lettersOf(const QString& text) {
    std::u32string out;
    for (const char32_t c : SWFCodePoints(text))
        if (c != U'\r' && c != U'\n')
            out += c;
    return out;
}

// The distinct letters in order of first appearance.
std::u32string characterMap(const std::u32string& letters) {
    std::u32string map;
    for (const char32_t c : letters)
        if (map.find(c) == std::u32string::npos)
            map += c;
    return map;
}

// The position of `c` in `letters`, from 0.
std::int32_t indexOf(const std::u32string& letters, char32_t c) {
    return static_cast<std::int32_t>(letters.find(c));
}

// A sprite of one layer showing `shown` with one key frame at (x, y); its box is W x H twips
// with the base point in its middle, so that the character's box is centred on it.
std::shared_ptr<clsSymbolData> characterSprite(const std::shared_ptr<clsSymbolData>& shown,
                                               std::int32_t W, std::int32_t H) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Sprite);
    auto& sprite = dynamic_cast<clsPropertySprite&>(*symbol->PropertyData());
    sprite.Width(W / 20);
    sprite.height(H / 20);
    sprite.baseX(sprite.Width() / 2);
    sprite.baseY(sprite.height() / 2);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(shown);
    const auto key = layer->Object(layer->Add(1, nullptr));
    if (const auto element = key->Element()) {
        element->X(static_cast<float>(sprite.baseX() * 40 - W) / 40.0F);
        element->Y(static_cast<float>(sprite.baseY() * 40 - H) / 40.0F);
    }
    sprite.colLayer()->Add(std::move(layer));
    return symbol;
}

// Per letter, plain text: per distinct character its DefineText (with CSMTextSettings above
// SWF 7), a text symbol holding it and the character sprite, appended to colEffectSymbol.
void defineCharacterSprites(clsPropertyText& text, const std::u32string& map, std::int32_t frame) {
    clsSWFAdmin& root = *RootSWFAdmin;
    clsPropertyText base;
    text.CopyTo(base);
    base.InitialText(QString());
    base.FitShapeSymbol(nullptr);
    bool first = true;
    for (const char32_t c : map) {
        auto copy = std::make_shared<clsPropertyText>();
        base.CopyTo(*copy);
        copy->InitialText(SWFCharText(c));
        const auto tag = root.GetNewText(2, *copy);
        RECT bounds{};
        // One font and size for every character: its advances are measured once.
        tag->LayoutText(first, bounds);
        first = false;
        root.AddTag(frame, tag, true);
        if (mdlSWFTag::CurrentSWFVersion > 7)
            root.AddTag(frame, root.GetNewCSMTextSettings(tag->ID(), *copy), true);
        auto characterText = std::make_shared<clsSymbolData>();
        characterText->eType(SymbolType::Text);
        characterText->PropertyData(copy);
        characterText->DefineID(tag->ID());
        auto sprite = characterSprite(characterText, tag->Width(), tag->FontSize());
        colEffectSymbol->Add(sprite);
        DefineSymbol(root, *sprite, frame);
    }
}

// Per letter, text fitted to a shape: the character sprites show the fitted letters' own texts.
void defineFittedCharacterSprites(const clsPropertyText& text, const std::u32string& letters,
                                  const std::u32string& map, std::int32_t frame) {
    const auto fitted = text.inSprite();
    for (const char32_t c : map) {
        const std::int32_t k = indexOf(letters, c);
        const auto& layer = fitted->colLayer()->Item(k + 1);
        const auto& shown = layer->SymbolData();
        const auto* props = dynamic_cast<const clsPropertyText*>(shown->PropertyData().get());
        auto sprite =
            characterSprite(shown, props ? props->Width() : 0, props ? props->height() : 0);
        colEffectSymbol->Add(sprite);
        DefineSymbol(*RootSWFAdmin, *sprite, frame);
    }
}

// The sprite that shows a whole text for its effect, its base point in the text's middle.
std::shared_ptr<clsSymbolData> textWrapper(const std::shared_ptr<clsSymbolData>& text,
                                           std::int32_t width, std::int32_t height) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Sprite);
    auto& sprite = dynamic_cast<clsPropertySprite&>(*symbol->PropertyData());
    sprite.Width(width);
    sprite.height(height);
    sprite.baseX(width / 2);
    sprite.baseY(height / 2);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(text);
    layer->Add(1, nullptr);
    sprite.colLayer()->Add(std::move(layer));
    return symbol;
}

// Where each letter stands relative to the text, pixels (and its turn, degrees).
std::vector<EffectLetter> letterPlaces(clsPropertyText& text, const std::u32string& letters,
                                       const std::u32string& map, std::int32_t base) {
    std::vector<EffectLetter> out;
    const auto symbolOf = [&](char32_t c) {
        return colEffectSymbol->Item(base + indexOf(map, c) + 1);
    };
    if (text.FitShapeSymbol() && text.inSprite()) {
        const auto& layers = *text.inSprite()->colLayer();
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(letters.size()); ++k) {
            const auto& layer = layers.Item(k + 1);
            const auto e = layer->ObjectCount() > 0 ? layer->Object(1)->Element() : nullptr;
            out.push_back(
                {symbolOf(letters[k]), e ? e->X() : 0, e ? e->Y() : 0, e ? e->Angle() : 0});
        }
        return out;
    }
    // The glyphs' centres in a layout of the whole text; the tag is never written.
    const auto measure = RootSWFAdmin->GetNewText(2, text);
    RECT bounds{};
    measure->LayoutText(true, bounds);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(letters.size()); ++k) {
        PointF centre;
        measure->GetCharCenter(k, centre);
        out.push_back(
            {symbolOf(letters[k]), centre.x / kTwipsPerPixel, centre.y / kTwipsPerPixel, 0});
    }
    return out;
}

} // namespace

std::shared_ptr<clsEffectData> FindEffectTemplate(std::int32_t effectType, const QString& name) {
    if (name.isEmpty())
        return nullptr;
    auto& cache = cacheOf(effectType);
    if (!cache)
        cache = std::make_shared<EffectTemplates>();
    if (cache->Exists(name))
        return cache->Item(name); // none for a name found missing earlier in the run
    const QString folder = mdlMain::EffectFolder(effectType);
    if (mdlMain::FindEffectFile(folder, name).isEmpty()) {
        // Said once a run, naming the template: the run remembers the name as having none.
        prompt::MsgBox(QStringLiteral("エフェクトのテンプレート「") + name +
                           QStringLiteral("」が見つかりません。\r\n") +
                           StoredPath::ToDisplay(folder) +
                           QStringLiteral("\r\nこのエフェクトなしで生成します。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        cache->Add(nullptr, name);
        return nullptr;
    }
    auto effect = std::make_shared<clsEffectData>();
    if (!mdlMain::LoadEffectTemplate(effectType, name, *effect))
        return nullptr;
    if (!cache->Exists(effect->Title()))
        cache->Add(effect, effect->Title());
    return effect;
}

std::int32_t ApplyEffect(clsSWFAdmin& swf, const std::shared_ptr<clsSymbolData>& symbolPtr,
                         clsEffectElement& effect, std::int32_t startFrame, std::int32_t L) {
    if (!RootSWFAdmin || !symbolPtr || effect.EffectName().isEmpty())
        return 0;
    clsSymbolData& symbol = *symbolPtr;
    const auto found = FindEffectTemplate(effect.EffectType(), effect.EffectName());
    if (!found || found->colLayer()->Count() == 0 ||
        std::find(expanding.begin(), expanding.end(), found.get()) != expanding.end())
        return 0;
    auto* text = symbol.eType() == SymbolType::Text
                     ? dynamic_cast<clsPropertyText*>(symbol.PropertyData().get())
                     : nullptr;
    const bool perLetter = text && effect.blApplyOne();
    const std::u32string letters = perLetter ? lettersOf(text->InitialText()) : std::u32string();
    // Nothing to bring in letter by letter: the text is shown as it is.
    if (perLetter && letters.empty())
        return 0;
    const bool fitted = perLetter && text->FitShapeSymbol();
    if (fitted && (!text->inSprite() || text->inSprite()->colLayer()->Count() <
                                            static_cast<std::int32_t>(letters.size())))
        return 0;

    effect.colEffectPrm3(found->colPrm());
    clsSWFAdmin& root = *RootSWFAdmin;
    root.DefineID(swf.DefineID());
    const auto size = symbol.PropertyData() ? symbol.PropertyData()->PixelSize() : std::nullopt;
    const std::int32_t width = size ? size->width() : 0;
    const std::int32_t height = size ? size->height() : 0;
    const std::int32_t frame = &swf == &root ? std::min(startFrame, 2) : SpriteDefineFrame;

    // The slot holds base + 1, not a character ID. It is read and written here only, and the
    // symbol's own slot is chosen again before anything below asks for its character ID.
    symbol.DefineNum(perLetter ? 1 : 2);
    std::int32_t slot = symbol.DefineID();
    const bool built = slot != 0;
    if (!built) {
        slot = colEffectSymbol->Count() + 1;
        symbol.DefineID(slot);
    }
    symbol.DefineNum(0);
    const std::int32_t base = slot - 1;
    std::u32string map;
    if (perLetter) {
        if (built) {
            map = SWFCodePoints(text->FontMap());
        } else {
            map = characterMap(letters);
            if (fitted)
                defineFittedCharacterSprites(*text, letters, map, frame);
            else
                defineCharacterSprites(*text, map, frame);
            text->FontMap(QString::fromStdU32String(map));
        }
    } else if (!built) {
        if (text) {
            auto wrapper = textWrapper(symbolPtr, width, height);
            colEffectSymbol->Add(wrapper);
            DefineSymbol(root, *wrapper, frame);
        } else {
            colEffectSymbol->Add(symbolPtr);
        }
    }

    EffectExpansion x;
    x.effect = found.get();
    x.settings = &effect;
    x.width = width;
    x.height = height;
    if (perLetter) {
        x.letters = letterPlaces(*text, letters, map, base);
    } else {
        const auto& whole = colEffectSymbol->Item(base + 1);
        const auto* sprite = dynamic_cast<const clsPropertySprite*>(whole->PropertyData().get());
        x.letters.push_back({whole, sprite ? static_cast<float>(sprite->baseX()) : 0,
                             sprite ? static_cast<float>(sprite->baseY()) : 0, 0});
    }

    auto effectSymbol = std::make_shared<clsSymbolData>();
    effectSymbol->eType(SymbolType::Sprite);
    auto& effectSprite = dynamic_cast<clsPropertySprite&>(*effectSymbol->PropertyData());
    effectSprite.Width(width);
    effectSprite.height(height);
    if (!text)
        if (const auto* own = dynamic_cast<const clsPropertySprite*>(symbol.PropertyData().get()))
            effectSprite.BasePoint(own->BasePoint());
    x.sprite = &effectSprite;
    if (effect.EffectType() == clsEffectElement::EffectLoop)
        BuildEffectLetters(x);
    else
        ExpandEffectInOut(x, L);

    std::int32_t id = 0;
    {
        ExpansionUnderWay guard(*found);
        blEffectDefine = true;
        blClipMsg = true;
        id = DefineSymbol(root, *effectSymbol, frame);
    }
    swf.DefineID(root.DefineID());
    return id;
}

} // namespace mdlSWFAuthoring
