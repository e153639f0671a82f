#include "model/timeline/clsLayerObject.h"

#include "core/CellCursor.h"
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/timeline/KeyFrameObjectFactory.h"

namespace {

// The first file version whose key-frame rows hold the visibility cell (0.5.10).
constexpr std::int32_t VisibleCellVersion = 0x50A00;

[[noreturn]] void raiseRange(const char* member) {
    throw vb::VbError(vb::vbObjectError, QStringLiteral("clsLayer[%1]").arg(QLatin1String(member)),
                      QStringLiteral("範囲外の数値が設定されました。"));
}

} // namespace

std::shared_ptr<KeyFrameObject> clsLayerObject::Object() const {
    if (own_ && object_.get() == own_)
        return {self_.lock(), own_};
    return object_;
}

void clsLayerObject::Object(std::shared_ptr<KeyFrameObject> value) {
    // The key frame's own object, even one handed out before and given back now, is held without
    // ownership: a pointer tied to this key frame's allocation would keep it alive from within.
    if (own_ && value.get() == own_)
        object_ = std::shared_ptr<KeyFrameObject>(std::shared_ptr<void>(), own_);
    else
        object_ = std::move(value);
}

std::shared_ptr<clsLayerObject> clsLayerObject::New(std::int32_t symbolType) {
    auto key = NewKeyFrameWithObject(symbolType);
    if (!key)
        key = std::make_shared<clsLayerObject>();
    key->symbolType_ = symbolType;
    return key;
}

void clsLayerObject::NewRun(std::int32_t symbolType, std::int32_t count,
                            const std::function<void(std::shared_ptr<clsLayerObject>)>& take) {
    const bool made =
        NewKeyFramesWithObject(symbolType, count, [&](std::shared_ptr<clsLayerObject> key) {
            key->symbolType_ = symbolType;
            take(std::move(key));
        });
    if (made)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        take(New(symbolType));
}

std::shared_ptr<clsLayerObjElement> clsLayerObject::Element() const {
    return std::dynamic_pointer_cast<clsLayerObjElement>(Object());
}

void clsLayerObject::StartFrame(std::int32_t value) {
    if (value < 1)
        raiseRange("StartFrame");
    startFrame_ = value;
}

void clsLayerObject::DispCount(std::int32_t value) {
    if (value < 1)
        raiseRange("DispCount");
    dispCount_ = value;
}

std::int32_t clsLayerObject::endFrame() const {
    return vb::AddWrap(vb::AddWrap(startFrame_, dispCount_), -1);
}

void clsLayerObject::endFrame(std::int32_t value) {
    if (value < startFrame_)
        raiseRange("EndFrame");
    dispCount_ = vb::AddWrap(vb::SubWrap(value, startFrame_), 1);
}

void clsLayerObject::SymbolType(std::int32_t value) {
    symbolType_ = value;
    Object(NewKeyFrameObject(value));
}

bool clsLayerObject::CheckFrame(std::int32_t frame) const {
    return startFrame_ <= frame && frame <= endFrame();
}

std::shared_ptr<clsLayerObject> clsLayerObject::Copy() const {
    std::shared_ptr<clsLayerObject> copy;
    CopyTo(copy, false);
    return copy;
}

void clsLayerObject::CopyTo(std::shared_ptr<clsLayerObject>& target, bool into) const {
    // Made with its object, a copy of this one: nothing is left to copy into it but the values.
    bool withObject = false;
    if (!target && object_ && !into) {
        target = object_->copyWithKeyFrame();
        withObject = target != nullptr;
        if (withObject)
            target->symbolType_ = symbolType_;
    }
    if (!target) {
        // The object made for the type would be replaced by the copy at once.
        if (object_ && !into) {
            target = std::make_shared<clsLayerObject>();
            target->symbolType_ = symbolType_;
        } else {
            target = New(symbolType_);
        }
    }
    target->StartFrame(startFrame_);
    target->DispCount(dispCount_);
    target->blFixed(blFixed_);
    target->blTween(blTween_);
    target->blVisible(blVisible_);
    if (!object_)
        return;
    if (!into) {
        if (!withObject)
            target->Object(object_->Copy());
        return;
    }
    // A target without an object stays without one: nothing is made for it here.
    std::shared_ptr<KeyFrameObject> targetObject = target->Object();
    if (!targetObject)
        return;
    object_->CopyTo(targetObject);
    target->Object(std::move(targetObject));
}

void clsLayerObject::Load(clsCSV& inCSV) {
    // Through the setters: a key frame that starts before frame 1 or has no frames cannot be
    // copied, so the undo history could not take a snapshot of its layer.
    StartFrame(vb::CLng(TakeCellView(inCSV)));
    DispCount(vb::CLng(TakeCellView(inCSV)));
    blFixed_ = vb::CBool(TakeCellView(inCSV));
    blTween_ = vb::CBool(TakeCellView(inCSV));
    if (ProjectFileVersion >= VisibleCellVersion)
        blVisible_ = vb::CBool(TakeCellView(inCSV));
    if (object_)
        object_->Load(inCSV);
    inCSV.CrLf();
}

void clsLayerObject::Save(clsCSV& inCSV) const {
    PutCell(inCSV, startFrame_);
    PutCell(inCSV, dispCount_);
    PutCell(inCSV, blFixed_);
    PutCell(inCSV, blTween_);
    PutCell(inCSV, blVisible_);
    if (object_)
        object_->Save(inCSV);
    inCSV.CrLf();
}
