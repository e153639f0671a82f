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
    const std::int32_t end = written_->Size();
    // Joined to the run before when the bytes follow on.
    if (!controls_.empty() && controls_.back().end == begin)
        controls_.back().end = end;
    else
        controls_.push_back({begin, end});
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
