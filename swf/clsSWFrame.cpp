#include "swf/clsSWFrame.h"

#include "swf/clsSWFTagFrameLabel.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

void clsSWFrame::SetLabelName(const QString& name, bool blAnchor) {
    if (name.isEmpty())
        return;
    for (const Label& label : labels_)
        if (label.name == name)
            return;
    labels_.push_back({name, blAnchor});
}

void clsSWFrame::AddTag(std::shared_ptr<SWFTag> tag, bool blDefine) {
    if (blDefine)
        definitions_.push_back(std::move(tag));
    else {
        controls_.push_back({static_cast<std::int32_t>(tags_.size()), -1});
        tags_.push_back(std::move(tag));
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
    __builtin_prefetch(this);
    __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
}

void clsSWFrame::PrefetchControlEnd() const {
    __builtin_prefetch(controls_.data() + controls_.size(), 1);
}

bool clsSWFrame::AddTagSoundBlock(std::shared_ptr<SWFTag> block) {
    const bool first = soundBlock_ == nullptr;
    soundBlock_ = std::move(block);
    return first;
}

void clsSWFrame::AddColInitAction(const vb::List<std::shared_ptr<clsSWFTagDoAction>>& actions) {
    for (const auto& action : actions) {
        const std::int32_t n = action->OrderNum();
        auto at = initActions_.end();
        if (n >= 0)
            at = std::find_if(initActions_.begin(), initActions_.end(),
                              [n](const auto& other) { return other->OrderNum() > n; });
        initActions_.insert(at, action);
    }
}

void clsSWFrame::Save() {
    if (!labels_.empty()) {
        clsSWFTagFrameLabel tag;
        for (const Label& label : labels_) {
            tag.LabelName(label.name);
            tag.blAnchor(label.anchor);
            tag.Save();
        }
    }
    for (const auto& tag : definitions_)
        tag->Save();
    for (const Control& control : controls_) {
        if (control.end < 0)
            tags_[static_cast<std::size_t>(control.begin)]->Save();
        else
            mdlSWFTag::SetByteArray(written_->Bytes(control.begin, control.end));
    }
    for (const auto& action : initActions_)
        action->Save();
    if (soundBlock_)
        soundBlock_->Save();
    mdlSWFTag::SetTagHeader(1, 0, false); // ShowFrame
}
