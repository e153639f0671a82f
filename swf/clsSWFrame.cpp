#include "swf/clsSWFrame.h"

#include "swf/clsSWFTagFrameLabel.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

clsSWFrame::Rest& clsSWFrame::rest() {
    if (!rest_)
        rest_ = std::make_unique<Rest>();
    return *rest_;
}

void clsSWFrame::SetLabelName(const QString& name, bool blAnchor) {
    if (name.isEmpty())
        return;
    auto& labels = rest().labels;
    for (const Label& label : labels)
        if (label.name == name)
            return;
    labels.push_back({name, blAnchor});
}

void clsSWFrame::AddTag(std::shared_ptr<SWFTag> tag, bool blDefine) {
    Rest& r = rest();
    if (blDefine) {
        r.definitions.push_back(std::move(tag));
    } else {
        controls_.push_back({static_cast<std::int32_t>(r.tags.size()), -1});
        r.tags.push_back(std::move(tag));
    }
}

void clsSWFrame::AddWrittenControl(SWFTag& tag) {
    if (!written_)
        written_ = std::make_shared<mdlSWFTag::WrittenTags>();
    const std::int32_t begin = written_->Size();
    written_->Write(tag);
    // Never joined to the run before: the timeline pass writes a layer's frames one after
    // another, so the bytes of one frame's controls hardly ever follow on, and reading the last
    // control back would wait for memory on every placement of a long movie.
    controls_.push_back({begin, written_->Size()});
}

void clsSWFrame::PrefetchFields() const {
    // The first and the last byte: the fields may straddle two cache lines.
    __builtin_prefetch(this);
    __builtin_prefetch(reinterpret_cast<const char*>(this + 1) - 1);
}

void clsSWFrame::PrefetchControlEnd() const {
    __builtin_prefetch(controls_.data() + controls_.size(), 1);
}

bool clsSWFrame::AddTagSoundBlock(std::shared_ptr<SWFTag> block) {
    Rest& r = rest();
    const bool first = r.soundBlock == nullptr;
    r.soundBlock = std::move(block);
    return first;
}

void clsSWFrame::AddColInitAction(const vb::List<std::shared_ptr<clsSWFTagDoAction>>& actions) {
    if (actions.IsEmpty())
        return;
    auto& initActions = rest().initActions;
    for (const auto& action : actions) {
        const std::int32_t n = action->OrderNum();
        auto at = initActions.end();
        if (n >= 0)
            at = std::find_if(initActions.begin(), initActions.end(),
                              [n](const auto& other) { return other->OrderNum() > n; });
        initActions.insert(at, action);
    }
}

void clsSWFrame::Save() {
    static const Rest none;
    const Rest& r = rest_ ? *rest_ : none;
    if (!r.labels.empty()) {
        clsSWFTagFrameLabel tag;
        for (const Label& label : r.labels) {
            tag.LabelName(label.name);
            tag.blAnchor(label.anchor);
            tag.Save();
        }
    }
    for (const auto& tag : r.definitions)
        tag->Save();
    for (const Control& control : controls_) {
        if (control.end < 0)
            r.tags[static_cast<std::size_t>(control.begin)]->Save();
        else
            mdlSWFTag::SetByteArray(written_->Bytes(control.begin, control.end));
    }
    for (const auto& action : r.initActions)
        action->Save();
    if (r.soundBlock)
        r.soundBlock->Save();
    mdlSWFTag::SetTagHeader(1, 0, false); // ShowFrame
}
