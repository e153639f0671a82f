/*
 * Builds DefineSprite tags. A child movie builder sized to the sprite shares this builder's
 * definition list, the installed timeline writer fills it from the sprite's layers, and the tag
 * wraps the child. A per-thread depth count stops sprites that contain themselves, and a normal
 * sprite's init actions move up to this builder.
 */
#include "core/vb/VbError.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace {

// A sprite that (through other sprites) holds itself would nest without end: past this depth
// the pass stops with the run-time's out-of-stack-space error 28.
constexpr int kMaxSpriteNesting = 64;
thread_local int spriteNesting = 0;

// Raises error 28 when the depth is already at the limit. Otherwise it counts one level until it
// is destroyed, so a throw that unwinds through nested builds still restores the count.
class NestingGuard {
public:
    explicit NestingGuard(const char* source) {
        if (spriteNesting >= kMaxSpriteNesting)
            throw vb::VbError(28, QString::fromLatin1(source),
                              QStringLiteral("Out of stack space"));
        ++spriteNesting;
    }
    ~NestingGuard() { --spriteNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

} // namespace

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewSprite(const SWFSpriteSource& sprite,
                                                                 clsSWFAdmin& definer) {
    return newSprite(sprite, definer, false);
}

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewSpriteEdit(const SWFSpriteSource& sprite,
                                                                     clsSWFAdmin& definer) {
    return newSprite(sprite, definer, true);
}

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::newSprite(const SWFSpriteSource& sprite,
                                                              clsSWFAdmin& definer, bool edit) {
    auto child = std::make_shared<clsSWFAdmin>();
    child->SetDimension(0, sprite.Width, 0, sprite.height, 0);
    // The edit sprite grows to one frame when something is placed in it.
    if (!edit)
        child->FrameCount(sprite.colLayer ? std::max(TimelineFrameCount(*sprite.colLayer), 1) : 1);
    child->Ver(mdlSWFTag::CurrentSWFVersion);
    child->FrameRate(FrameRate_);
    child->colDefineObj(colDefineObj_);
    child->inSprite_ = true;
    auto tag = std::make_shared<clsSWFTagDefineSprite>();
    POINT origin = sprite.BasePoint;
    // Without an installed writer or without layers, the sprite is still defined, empty.
    if (auto* writer = TimelineWriterBridge::Installed(); writer && sprite.colLayer) {
        NestingGuard guard(edit ? "GetNewSpriteEdit" : "GetNewSprite");
        if (edit) {
            vb::List<std::shared_ptr<clsSWFTagPlaceObject>> placements;
            QString text;
            writer->WriteEditFrame(*child, sprite.colLayer, 0, 1, definer, origin, placements, 1,
                                   -1, text);
        } else {
            writer->WriteLayers(*child, sprite.colLayer, definer, origin);
        }
    }
    tag->inSWF(child);
    // The parent's counter continues one past the child's, so the sprite's ID follows those of the
    // definitions written inside it, which come before it in the shared list.
    DefineID_ = child->DefineID() + 1;
    tag->ID(DefineID_);
    if (!edit) {
        for (const auto& action : child->colInitAction()) {
            // Init actions with no sprite yet (a negative ID) are given this one; an edit sprite
            // leaves its init actions in the child.
            if (action->SpriteID() < 0)
                action->SpriteID(DefineID_);
            colInitAction_.Add(action);
        }
        child->colInitAction().Clear();
    }
    colDefineObj_->Add(tag);
    return tag;
}
