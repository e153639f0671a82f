/*
 * Writes a timeline's layers into a SWF builder. WriteLayers walks the layers in the order the
 * main settings choose and skips missing, hidden and version-refused ones. It sends each remaining
 * layer, by its symbol type, to the background colour, frame labels, sounds, frame actions or
 * WriteElementLayer. Element layers get consecutive depth ranges, counting down from kTopDepth or
 * up from kBottomDepth, and a range outside 1..kMaxDepth stops the whole write with an error.
 * LayerWriter lets sprite timelines use the same routines, through the single instance
 * SpriteTimelineWriter returns.
 */
#include "generate/mdlSWFAuthoringLayers.h"

#include "core/ProgramFolder.h"
#include "core/StringBuffer.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "generate/mdlSWFAuthoringElement.h"
#include "generate/mdlSWFAuthoringInclude.h"
#include "generate/mdlSWFAuthoringMedia.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace mdlSWFAuthoring {
namespace {

// Where the depth walk starts when layers are taken top to bottom; depths then go down from here.
constexpr std::int32_t kTopDepth = 0x3FFF;
// Where the depth walk starts when layers are taken bottom to top; depths then go up from here.
constexpr std::int32_t kBottomDepth = 257;

// True when `layer` lies inside `folder`, at any level.
bool inFolder(const clsLayer& layer, const clsLayer* folder) {
    // Climbs the parent chain to its end, comparing pointers, so a layer nested several folders
    // deep is still found.
    for (auto parent = layer.ParentFolder(); parent; parent = parent->ParentFolder())
        if (parent.get() == folder)
            return true;
    return false;
}

void versionMessage(const QString& first, const QString& third) {
    // The version is inserted between the two texts as a line "SWF<n>", so the message names the
    // movie's current version.
    prompt::MsgBox(first + QStringLiteral("\nSWF") + QString::number(mdlSWFTag::CurrentSWFVersion) +
                       QStringLiteral("では使用できません。\n") + third,
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

// False, after its message, for a layer the movie's version cannot show.
bool versionAllows(const clsLayer& layer, std::int32_t type) {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    // Video layers need version 6; below that the layer is skipped, not written without its video.
    if ((type == SymbolType::Movie || type == SymbolType::MovieEmpty) && version < 6) {
        versionMessage(QStringLiteral("FLVビデオ再生はSWF6以降の機能です。"),
                       QStringLiteral("動画（") + layer.LayerNameView() + QStringLiteral("）"));
        return false;
    }
    if (type == SymbolType::LinkSymbol && version < 5) {
        versionMessage(QStringLiteral("リンクシンボルはSWF5以降の機能です。"),
                       QStringLiteral("リンクシンボル（") + layer.LayerNameView() +
                           QStringLiteral("）"));
        return false;
    }
    return true;
}

void writeLabels(clsSWFAdmin& swf, const clsLayer& layer, StringBuffer* anchors) {
    for (const auto& key : layer) {
        const auto* label = dynamic_cast<const clsObjFrameLabel*>(key->Object().get());
        if (!key->blVisible() || !label)
            continue;
        // Anchors are recorded only when the caller passes a buffer, so sprite timelines (which
        // pass null) never write anchor labels.
        const bool anchor = anchors && label->blAnchor();
        swf.SetFrameLabel(key->StartFrame(), label->LabelName(), anchor);
        // Each anchor name is followed by a tab, so the buffer is a tab-terminated list; empty
        // names are labelled but not listed.
        if (anchor && !label->LabelName().isEmpty())
            anchors->Append(label->LabelName() + QLatin1Char('\t'));
    }
}

// Expands includes, cuts a frame-1 "#initclip" block (an init action inside a sprite, dropped
// in the main movie) and compiles what is left; false on any failure.
bool writeFrameAction(clsSWFAdmin& swf, const clsLayerObject& key, QString script) {
    // `script` is a copy, so cutting the init block and expanding includes never change the stored
    // action.
    QString chain;
    if (ExpandIncludes(script, chain, false, mdlMain::ProjectFolder()) != 0)
        return false;
    bool ok = true;
    // Only a frame-1 key can carry an init block, and only from SWF 6 on; elsewhere "#initclip"
    // stays in the script and goes to the compiler.
    if (key.StartFrame() == 1 && mdlSWFTag::CurrentSWFVersion >= 6) {
        InitClipBlock block;
        if (!ExtractInitClip(script, block))
            return false;
        // In the main movie the block is still cut out but never compiled, so it is dropped
        // silently.
        if (!block.Text.isEmpty() && &swf != RootSWFAdmin) {
            auto init = swf.GetNewDoAction(block.Text, ok);
            if (ok && init)
                swf.AddInitAction(init, block.Order);
        }
    }
    // A script that held nothing but the init block adds no frame action; the result then reflects
    // only the init block's compile.
    if (script.isEmpty())
        return ok;
    bool compiled = true;
    auto tag = swf.GetNewDoAction(script, compiled);
    if (compiled && tag)
        swf.AddTag(key.StartFrame(), tag, false);
    return ok && compiled;
}

void writeFrameActions(clsSWFAdmin& swf, const clsLayer& layer) {
    for (const auto& key : layer) {
        const auto* action = dynamic_cast<const clsObjFrameAction*>(key->Object().get());
        if (!key->blVisible() || !action || action->Script().isEmpty())
            continue;
        // A failing key shows its frame number and the loop goes on, so one bad script does not
        // stop the other frames.
        if (!writeFrameAction(swf, *key, action->Script()))
            prompt::MsgBox(QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム ") +
                               QString::number(key->StartFrame()) + QStringLiteral("）"),
                           prompt::Buttons::OKOnly, prompt::Icon::Critical,
                           QStringLiteral("スクリプトエラー"));
    }
}

void refuseDepths(std::int32_t first, std::int32_t last, const clsLayer& layer) {
    // The whole range first..last must fit; for example a top-down walk that has reached depth 2
    // with a span of 3 gives first 0 and is refused.
    if (first >= 1 && last <= kMaxDepth)
        return;
    throw vb::VbError(6, QStringLiteral("WriteLayers"),
                      QStringLiteral("レイヤー（") + layer.LayerNameView() +
                          QStringLiteral("）の深度が1から65535の範囲を超えるため、"
                                         "SWFファイルを生成できません。"));
}

class LayerWriter : public TimelineWriter {
public:
    void WriteLayers(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers, clsSWFAdmin&,
                     POINT& origin) override {
        if (layers)
            mdlSWFAuthoring::WriteLayers(swf, *layers, origin, nullptr, nullptr);
    }
    std::shared_ptr<clsSWFTagPlaceObject>
    WriteEditFrame(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers,
                   std::int32_t selected, std::int32_t frame, clsSWFAdmin&, POINT& origin,
                   vb::List<std::shared_ptr<clsSWFTagPlaceObject>>& placements, std::int32_t first,
                   std::int32_t last, QString&) override {
        if (!layers)
            return nullptr;
        return mdlSWFAuthoring::WriteEditFrame(swf, *layers, selected, frame, origin, placements,
                                               first, last);
    }
};

} // namespace

void WriteLayers(clsSWFAdmin& swf, const LayerCollection& layers, POINT origin, StatusBox* status,
                 StringBuffer* anchors) {
    const std::int32_t frameCount = swf.FrameCount();
    if (frameCount > kMaxFrames)
        throw vb::VbError(6, QStringLiteral("WriteLayers"),
                          QStringLiteral("フレーム数が65535を超えるため、"
                                         "SWFファイルを生成できません。"));
    const bool topToBottom = mdlMain::GetFlgTopToBottom();
    const std::int32_t count = layers.Count();
    std::int32_t depth = topToBottom ? kTopDepth : kBottomDepth;
    std::int32_t visited = 0;
    std::int32_t i = topToBottom ? 1 : count;
    // The index is advanced before the body runs, so every continue moves on; the hidden-folder
    // skip below advances it further.
    while (topToBottom ? i <= count : i >= 1) {
        const std::int32_t index = i;
        i += topToBottom ? 1 : -1;
        const auto& layer = layers(index);
        ++visited;
        if (status)
            DrawProgress(*status, visited, count);
        if (!layer || !layer->SymbolData())
            continue;
        std::int32_t type = layer->SymbolData()->eType();
        // Folder members are skipped only when walking top to bottom, where they follow their
        // folder; the scan stops at the first layer outside it.
        if (!layer->Visible(false)) {
            // The members of a hidden folder are hidden too: skip them, found by their folder
            // (not by a stored count, which a file may hold wrongly).
            if (topToBottom && type == SymbolType::LayerFolder)
                while (i <= count && layers(i) && inFolder(*layers(i), layer.get()))
                    ++i;
            continue;
        }
        // A link symbol is refused below SWF 5 whatever it links to.
        if (!versionAllows(*layer, type))
            continue;
        // A link to a sound is written as a sound layer; other links keep the link type.
        if (type == SymbolType::LinkSymbol && layer->SymbolData()->eTypeEx() == SymbolType::Sound)
            type = SymbolType::Sound;
        switch (type) {
        case SymbolType::Background:
            // Only the first key's object sets the background colour; later keys are ignored.
            if (layer->ObjectCount() > 0)
                if (const auto* back =
                        dynamic_cast<const clsObjBackGround*>(layer->Object(1)->Object().get()))
                    swf.BackGroundColor(back->BackColor());
            break;
        case SymbolType::FrameLabel:
            writeLabels(swf, *layer, anchors);
            break;
        case SymbolType::Sound:
            AddLayerSounds(swf, *layer);
            break;
        case SymbolType::FrameAction:
            writeFrameActions(swf, *layer);
            break;
        case SymbolType::SymbolFolder:
        case SymbolType::SymbolFolderOpen:
        case SymbolType::LayerFolder:
            break;
        default: {
            const std::int32_t span = DepthSpan(*layer);
            if (topToBottom) {
                // The layer takes the span ending at the current depth: from 16383 with span 3 it
                // gets 16381..16383 and the next layer starts at 16380.
                depth -= span - 1;
                refuseDepths(depth, depth + span - 1, *layer);
                WriteElementLayer(
                    {swf, layers, index, *layer, depth, topToBottom, origin, frameCount});
                depth -= 1;
            } else {
                refuseDepths(depth, depth + span - 1, *layer);
                WriteElementLayer(
                    {swf, layers, index, *layer, depth, topToBottom, origin, frameCount});
                // Bottom to top the layer starts at the current depth: from 257 with span 3 it
                // gets 257..259 and the next starts at 260.
                depth += span;
            }
        }
        }
    }
}

std::int32_t GetClipDepth(const LayerCollection& layers, std::int32_t index,
                          std::int32_t clippingDepth) {
    if (clippingDepth == 0)
        return 0;
    // Sums the depths taken by the clippingDepth layers just before `index`; for index 5 and
    // clippingDepth 2, layers 4 and 3 with 1 and 3 depths give 4.
    std::int32_t sum = 0;
    const std::int32_t last = std::max(index - clippingDepth, 1);
    for (std::int32_t k = std::min(index - 1, layers.Count()); k >= last; --k)
        if (layers(k))
            sum += layers(k)->DepthCnt(true);
    // Never below clippingDepth, so missing layers or ones taking no depth still clip at least
    // that many.
    return std::max(sum, clippingDepth);
}

TimelineWriter& SpriteTimelineWriter() {
    // One shared writer; it holds no state of its own, as each call passes everything it needs.
    static LayerWriter writer;
    return writer;
}

} // namespace mdlSWFAuthoring
