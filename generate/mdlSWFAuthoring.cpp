/*
 * Runs SWF generation. MakeSWF builds one clsSWFAdmin, publishes it through RootSWFAdmin while the
 * symbol definition passes and the layer pass run, then clears that pointer and saves the file. A
 * RunContext guards the whole run: it refuses a second run while one is under way, gives each run
 * fresh effect collections, and resets every shared global on every exit, including exceptions.
 * ProgressBarOf turns a step count into bar coordinates for a StatusBox. InstallGeneration hands
 * the generation services to their bridges.
 */
#include "generate/mdlSWFAuthoring.h"

#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "generate/mdlSWFAuthoringLayers.h"
#include "generate/mdlSWFAuthoringServices.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <cmath>

namespace mdlSWFAuthoring {

clsSWFAdmin* RootSWFAdmin = nullptr;
std::shared_ptr<SymbolCollection> colEffectSymbol;
std::shared_ptr<EffectTemplates> colEffectIn;
std::shared_ptr<EffectTemplates> colEffectOut;
std::shared_ptr<EffectTemplates> colEffectLoop;
std::int32_t SpriteDefineFrame = 0;
bool blEffectDefine = false;
bool blClipMsg = false;

namespace {

// Set only between a successful RunContext construction and its destruction; IsGenerating reports
// it.
bool generating = false;

// Holds the generation context for one run and empties it on every way out, so that a failed
// run leaves no builder behind and no effect definition that would mute later messages.
class RunContext {
public:
    // The check comes before the flag is set. A constructor that throws runs no destructor, so a
    // rejected second run leaves the running generation's context untouched.
    RunContext() {
        if (generating)
            throw vb::VbError(5, QStringLiteral("MakeSWF"),
                              QStringLiteral("SWFファイルの生成中です。"));
        generating = true;
        ResetDefinitionsUnderWay();
        colEffectSymbol = std::make_shared<SymbolCollection>();
        colEffectIn = std::make_shared<EffectTemplates>();
        colEffectOut = std::make_shared<EffectTemplates>();
        colEffectLoop = std::make_shared<EffectTemplates>();
    }
    ~RunContext() {
        RootSWFAdmin = nullptr;
        blEffectDefine = false;
        blClipMsg = false;
        SpriteDefineFrame = 0;
        ResetDefinitionsUnderWay();
        // Each effect list is emptied and then released, so every global is null again after the
        // run.
        for (auto* list : {&colEffectIn, &colEffectOut, &colEffectLoop}) {
            if (*list)
                (*list)->Clear();
            list->reset();
        }
        if (colEffectSymbol)
            colEffectSymbol->Clear();
        colEffectSymbol.reset();
        // Cleared last, so IsGenerating stays true until the rest of the context is emptied.
        generating = false;
    }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;
};

} // namespace

void MakeSWF(std::int32_t width, std::int32_t height, float frameRate,
             const SymbolCollection& symbols, const std::shared_ptr<LayerCollection>& layers,
             const std::shared_ptr<clsFontAdmin>& fonts, const QString& path, StatusBox* status,
             bool compress, std::int32_t background, StringBuffer* anchors, WholeFile::Sync sync) {
    // Declared first and so destroyed last, after the builder and on every exit from MakeSWF.
    RunContext context;
    const LayerCollection none;
    // Null layers give an empty timeline instead of a dereference.
    const LayerCollection& timeline = layers ? *layers : none;
    const std::int32_t frameCount = TimelineFrameCount(timeline);
    // The header counts frames in 16 bits: a longer movie would play cut short.
    if (frameCount > kMaxFrames)
        throw vb::VbError(6, QStringLiteral("MakeSWF"),
                          QStringLiteral("フレーム数が65535を超えるため、"
                                         "SWFファイルを生成できません。"));

    auto swf = std::make_unique<clsSWFAdmin>();
    swf->SetDimension(0, width, 0, height, 0);
    swf->FrameRate(frameRate);
    swf->Ver(mdlSWFTag::CurrentSWFVersion);
    swf->FontAdmin(fonts);
    swf->InitSWF();
    swf->FrameCount(frameCount);
    // Swaps the outer bytes of &HRRGGBB: 0x112233 gives 0x11, then 0x2200, then 0x330000, which
    // add up to 0x332211.
    swf->BackGroundColor(((background >> 16) & 0xFF) | (background & 0xFF00) |
                         ((background & 0xFF) << 16));
    swf->blCompress(compress);
    RootSWFAdmin = swf.get();

    // Every non-null symbol gets InitDefineID before any pass defines symbols. The passes then run
    // in order: first-frame symbols, export symbols, then the layers.
    for (const auto& symbol : symbols)
        if (symbol)
            symbol->InitDefineID();
    DefineFirstFrameSymbols(*swf, timeline, status);
    DefineExportSymbols(*swf, symbols, frameCount);
    WriteLayers(*swf, timeline, POINT{0, 0}, status, anchors);
    // Cleared before Save so that the builder is published only during the passes. An error from
    // Save still reaches the caller, with the context emptied.
    RootSWFAdmin = nullptr;
    swf->Save(path, sync);
}

bool IsGenerating() {
    return generating;
}

std::optional<ProgressBar> ProgressBarOf(const StatusBox& status, std::int32_t n,
                                         std::int32_t total) {
    if (total <= 0)
        return std::nullopt;
    // The bar's width is round((ScaleWidth + 1) * n) / total in integer division. With width 199,
    // n = 1 and total = 4: 200 / 4 = 50. The height is rounded half to even, so 19.5 + 1 = 20.5
    // gives 20.
    const auto x = static_cast<std::int64_t>(
                       vb::RoundHalfEven((static_cast<double>(status.ScaleWidth()) + 1) * n)) /
                   total;
    const auto y = vb::RoundHalfEven(static_cast<double>(status.ScaleHeight()) + 1);
    return ProgressBar{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

void StatusBox::ShowProgress(std::int32_t n, std::int32_t total) {
    const std::optional<ProgressBar> bar = ProgressBarOf(*this, n, total);
    // A total of zero or less draws nothing and does not refresh the box.
    if (!bar)
        return;
    FillBar(bar->x, bar->y);
    Refresh();
}

void DrawProgress(StatusBox& status, std::int32_t n, std::int32_t total) {
    status.ShowProgress(n, total);
}

void InstallGeneration() {
    TimelineWriterBridge::Install(&SpriteTimelineWriter());
    AuthoringBridge::Install(&Services());
    ActionScriptBridge::Install(&ScriptCompiler());
    EffectParamHook::Install(&ParseEffectParams);
    SpritePreview::Install(std::make_shared<SpritePreviewWriter>());
}

} // namespace mdlSWFAuthoring
