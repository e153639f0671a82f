#pragma once

#include "core/WholeFile.h"
#include "core/vb/KeyedCollection.h"
#include "core/vb/List.h"
#include "swf/TimelineWriter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class StringBuffer;
class clsEffectData;
class clsFontAdmin;
class clsSWFAdmin;
class clsSymbolData;

// SWF generation: the whole movie of one timeline with the project's symbols and fonts.
namespace mdlSWFAuthoring {

using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
using EffectTemplates = vb::KeyedCollection<std::shared_ptr<clsEffectData>>;

// Where generation draws its progress: the main window's status box. The bar is drawn and the
// box refreshed without running the event loop (a click could start another generation).
class StatusBox {
public:
    virtual ~StatusBox() = default;
    // The inner size in pixels.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    // A filled rectangle from (0, 0) to (x, y), pixels.
    virtual void FillBar(std::int32_t x, std::int32_t y) = 0;
    virtual void Cls() = 0;
    virtual void Refresh() = 0;
    // Shows the bar of `n` of `total` steps: fills it and refreshes the box. A box may pass over
    // a report that would not change what it shows.
    virtual void ShowProgress(std::int32_t n, std::int32_t total);
};

// The generation context: one generation at a time, program-wide.
// The builder of the movie MakeSWF writes, during its definition passes and timeline pass only.
extern clsSWFAdmin* RootSWFAdmin;
// Symbols made by effects, and the effect templates loaded in one run, by effect name.
extern std::shared_ptr<SymbolCollection> colEffectSymbol;
extern std::shared_ptr<EffectTemplates> colEffectIn;
extern std::shared_ptr<EffectTemplates> colEffectOut;
extern std::shared_ptr<EffectTemplates> colEffectLoop;
// The frame the sprite now being defined into RootSWFAdmin goes into.
extern std::int32_t SpriteDefineFrame;
// An effect sprite is being defined: its clip-action messages are shown at most once, while
// blClipMsg is still set.
extern bool blEffectDefine;
extern bool blClipMsg;

// The highest frame and the highest depth a SWF file can number (16-bit fields).
inline constexpr std::int32_t kMaxFrames = 65535;
inline constexpr std::int32_t kMaxDepth = 65535;

// Writes the movie of `layers` to `path`: stage `width` x `height` twips, `frameRate` frames per
// second, the current SWF version, `fonts` as its font definitions, `background` (&HRRGGBB) as
// the default background. The named anchors of frame labels go to `anchors` when given. Errors
// reach the caller; nothing is written then, and the context is emptied on every exit. A run
// started while another runs raises an error. A preview needs no `sync` to the disk.
void MakeSWF(std::int32_t width, std::int32_t height, float frameRate,
             const SymbolCollection& symbols, const std::shared_ptr<LayerCollection>& layers,
             const std::shared_ptr<clsFontAdmin>& fonts, const QString& path, StatusBox* status,
             bool compress, std::int32_t background, StringBuffer* anchors,
             WholeFile::Sync sync = WholeFile::Sync::ToDisk);

// True while MakeSWF runs.
bool IsGenerating();

// The corner (x, y) of the bar of `n` of `total` steps in the status box, in pixels; none when
// `total` is not positive.
struct ProgressBar {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ProgressBar&) const = default;
};
std::optional<ProgressBar> ProgressBarOf(const StatusBox& status, std::int32_t n,
                                         std::int32_t total);

// Has the status box show the progress bar of `n` of `total` steps.
void DrawProgress(StatusBox& status, std::int32_t n, std::int32_t total);

// Installs what generation gives the layers below it (timeline writer, script compiler,
// script and tween services, effect parameter parser, sprite previews); the program calls it at
// start-up.
void InstallGeneration();

} // namespace mdlSWFAuthoring
