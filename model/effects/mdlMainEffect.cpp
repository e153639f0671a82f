/*
 * Reads effect templates, which are project tables, into a clsEffectData. LoadEffectTemplate picks
 * the folder of the effect type and a file whose name starts with the title. LoadEffectFile then
 * opens the table, and readTemplate walks it in file order: symbol rows, the cross-reference rows
 * it skips, one layer block per sprite symbol, then the main layers, which supply the author,
 * comment, parameters and the effect's layers. With layers, LoadEffectFile sets the end frame and
 * shifts every position so the reference key frame lands at the origin. Any VbError raised during
 * the read ends in one unreadable-file warning.
 */
#include "model/effects/mdlMainEffect.h"

#include "core/MdlFileOperation.h"
#include "core/ProgramFolder.h"
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/project/ProjectReader.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"

#include <QDir>

#include <limits>

namespace mdlMain {

namespace {

using SymbolCollection = ProjectContent::SymbolCollection;
using LayerCollection = ProjectContent::LayerCollection;

// Compared with the global ProjectFileVersion: from this version on, text symbols also have a
// cross-reference row.
constexpr std::int32_t kTextCrossReferenceVersion = 0x60300;
// Source name passed with every error raised in this file.
const QString kSource = QStringLiteral("LoadEffectFile");

// The fixed warning text is followed by `description`, which is empty when no error text is
// available.
void showNotReadable(const QString& description) {
    prompt::MsgBox(
        QStringLiteral("読込できませんでした。") +
            QStringLiteral("ファイルは本ソフト用ではない可能性があります。") + description,
        prompt::Buttons::OKOnly, prompt::Icon::Exclamation, QStringLiteral("ファイルが不正です"));
}

// The object of a layer's first key frame as T; a layer without key frames, or one whose first
// key frame holds another kind, raises 91 as reading an unset object does.
template <typename T>
const T& firstObject(const clsLayer& layer) {
    const auto key = layer.Object(1);
    const T* object = key ? dynamic_cast<const T*>(key->Object().get()) : nullptr;
    if (!object)
        vb::raise(vb::err::ObjectNotSet, kSource);
    return *object;
}

// A null key, or a key frame without an element, raises ObjectNotSet; LoadEffectFile catches it
// and shows the unreadable warning.
std::shared_ptr<clsLayerObjElement> elementOf(const clsLayerObject* key) {
    auto element = key ? key->Element() : nullptr;
    if (!element)
        vb::raise(vb::err::ObjectNotSet, kSource);
    return element;
}

// Cross-reference rows that follow the symbol rows.
bool hasCrossReferenceRow(const clsSymbolData& s) {
    // readTemplate skips as many rows as this counts, so a wrong answer leaves every later read
    // off by that many rows.
    switch (s.eType()) {
    case SymbolType::Text:
        return ProjectFileVersion >= kTextCrossReferenceVersion;
    case SymbolType::Vector:
    case SymbolType::Button:
    case SymbolType::Koma:
        return true;
    default:
        return false;
    }
}

// Takes the endFrame of the last visible key frame of each visible layer, searching from the end,
// and returns the largest, never below 1. For example, a layer whose last key is hidden but whose
// previous key ends at 45, beside one ending at 30, gives 45.
std::int32_t effectEndFrame(const LayerCollection& layers) {
    std::int32_t end = 1;
    for (const auto& layer : layers) {
        if (!layer->Visible(false))
            continue;
        for (std::int32_t i = layer->ObjectCount(); i >= 1; --i) {
            const auto key = layer->Object(i);
            if (!key->blVisible())
                continue;
            end = std::max(end, key->endFrame());
            break;
        }
    }
    return end;
}

// Subtracts (dx, dy) from each element and each of its tween points; the values pass through the
// elements' X/Y setters and keep their rounding. Key frames without an element are skipped.
void moveBy(const LayerCollection& layers, float dx, float dy) {
    for (const auto& layer : layers)
        for (const auto& key : *layer) {
            const auto element = key->Element();
            if (!element)
                continue;
            element->X(element->X() - dx);
            element->Y(element->Y() - dy);
            if (const auto points = element->colTweenPoint())
                for (const auto& point : *points) {
                    point->X(point->X() - dx);
                    point->Y(point->Y() - dy);
                }
        }
}

enum class Outcome { Read, NoSprite };

// Steps through the table as the project reader lays it out, keeping of the template what the
// effect needs.
Outcome readTemplate(clsCSV& csv, clsEffectData& effect, bool withLayers) {
    // After the first row, a row whose first cell is "html" (any case) is also passed, then the
    // symbol count is read.
    csv.CrLf();
    if (csv.Value().toLower() == QLatin1String("html"))
        csv.CrLf();
    const std::int32_t count = vb::CLng(csv.ValueView());
    csv.CrLf();

    SymbolCollection symbols;
    std::int32_t crossReferences = 0;
    // Starts at the largest value, so std::min leaves the lowest sprite ID; it is only used once a
    // sprite has been seen.
    std::int32_t effectId = std::numeric_limits<std::int32_t>::max();
    bool hasSprite = false;
    for (std::int32_t i = 1; i <= count; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        s->Index(i);
        // No project folder: media paths stay as stored, and no media file is read.
        s->Load(csv, QString());
        if (hasCrossReferenceRow(*s))
            ++crossReferences;
        if (s->eType() == SymbolType::Sprite) {
            hasSprite = true;
            effectId = std::min(effectId, s->ID());
        }
        symbols.Add(std::move(s));
    }
    // Returns before any layer block is read; the effect keeps only the Title set by the caller.
    if (!hasSprite)
        return Outcome::NoSprite;
    for (std::int32_t i = 0; i < crossReferences; ++i)
        csv.CrLf();

    // Built after every symbol is read, so ReadLayers can resolve a layer's symbol by ID.
    const SymbolsByID byID(symbols);
    // The file holds one layer block per sprite, in symbol order, so the blocks must be read in
    // this same loop order. Of each block, only frame-action layers stay on the sprite.
    for (const auto& s : symbols) {
        if (s->eType() != SymbolType::Sprite)
            continue;
        auto kept = std::make_shared<LayerCollection>();
        const auto layers = ProjectReader::ReadLayers(csv, byID, progress::Silent());
        for (const auto& layer : *layers)
            if (layer->SymbolData()->eType() == SymbolType::FrameAction)
                kept->Add(layer);
        SymbolReferences::Layers(*s, std::move(kept));
    }

    // Layer names are compared in lower case and the first matching branch wins. A frame-label
    // layer named "author" therefore never joins colLayer, and a second one overwrites the first
    // one's Author.
    const auto mainLayers = ProjectReader::ReadLayers(csv, byID, progress::Silent());
    for (const auto& layer : *mainLayers) {
        const std::int32_t type = layer->SymbolData()->eType();
        const QString name = layer->LayerName().toLower();
        if (type == SymbolType::FrameLabel && name == QLatin1String("author")) {
            effect.Author(firstObject<clsObjFrameLabel>(*layer).LabelName());
        } else if (type == SymbolType::FrameLabel && name == QLatin1String("comment")) {
            effect.Comment(firstObject<clsObjFrameLabel>(*layer).LabelName());
        } else if (type == SymbolType::FrameAction && name == QLatin1String("param")) {
            EffectParamHook::ParseEffectParams(firstObject<clsObjFrameAction>(*layer).Script(),
                                               effect);
        } else if (withLayers && layer->SymbolData()->ID() == effectId) {
            effect.colLayer()->Add(layer);
        }
    }
    return Outcome::Read;
}

bool isPlainTitle(const QString& title) {
    if (title.isEmpty() || title == QLatin1String(".") || title == QLatin1String(".."))
        return false;
    for (const QChar c : title)
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

} // namespace

bool LoadEffectFile(const QString& path, clsEffectData& effect, std::int32_t kind,
                    bool withLayers) {
    // Set first, so the title stays even when the load fails.
    effect.Title(MdlFileOperation::GetFileTitle(path));
    clsCSV csv;
    csv.DefColSize(128);
    try {
        if (!ProjectReader::OpenTable(path, csv)) {
            showNotReadable(QString());
            return false;
        }
        if (readTemplate(csv, effect, withLayers) == Outcome::NoSprite) {
            prompt::MsgBox(QStringLiteral("不正なエフェクトファイルです。\r\n"
                                          "スプライトが最低１つは必要です。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return false;
        }
        // Without layers, neither the end frame nor the positions are touched.
        if (!withLayers)
            return true;
        const auto& layers = *effect.colLayer();
        if (layers.Count() == 0) {
            showNotReadable(QString());
            return false;
        }
        const auto& first = layers(1);
        // Kind 1 takes the first layer's first key frame; any other kind takes its last key frame.
        const auto reference = elementOf(first->Object(kind == 1 ? 1 : first->ObjectCount()).get());
        effect.endFrame(effectEndFrame(layers));
        // Read before moving: the reference element is one of those moved.
        const float dx = reference->X();
        const float dy = reference->Y();
        // For example, with the reference at (120.5, 80), every element and tween point moves by
        // (-120.5, -80), and the reference ends at (0, 0).
        moveBy(layers, dx, dy);
        return true;
    } catch (const vb::VbError& e) {
        showNotReadable(e.description());
        return false;
    }
}

QString EffectFolder(std::int32_t effectType) {
    // 0 gives "in", 1 gives "out", and any other value, 5 for example, gives "loop".
    const char* sub = effectType == 0 ? "in" : effectType == 1 ? "out" : "loop";
    return StoredPath::FromNative(ProgramFolder() + QStringLiteral("/effect/") +
                                  QLatin1String(sub) + u'/');
}

QString FindEffectFile(const QString& folder, const QString& title) {
    if (!isPlainTitle(title))
        return {};
    // The extension is part of the prefix, so "Fade" matches "fade.jxv" and "Fade.jxv.bak" but not
    // "Fade2.jxv".
    const QString prefix = title + QStringLiteral(".jxv");
    const QDir dir(StoredPath::ToNative(folder));
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return StoredPath::FromNative(dir.filePath(name));
    return {};
}

bool LoadEffectTemplate(std::int32_t effectType, const QString& title, clsEffectData& effect) {
    // The kind passed on maps 0 to 0, 1 to 1 and anything else to 2; LoadEffectFile treats only 1
    // differently.
    const QString folder = EffectFolder(effectType);
    const QString file = FindEffectFile(folder, title);
    // No file: the folder itself is read, which fails with the unreadable-file warning.
    return LoadEffectFile(file.isEmpty() ? folder : file, effect,
                          effectType == 0   ? 0
                          : effectType == 1 ? 1
                                            : 2,
                          true);
}

} // namespace mdlMain
