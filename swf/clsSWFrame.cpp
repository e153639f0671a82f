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
    else
        controls_.push_back({std::move(tag), 0});
}

void clsSWFrame::AddWrittenControl(SWFTag& tag) {
    mdlSWFTag::AppendWritten(written_, tag);
    const auto end = static_cast<std::int32_t>(written_.size());
    if (!controls_.empty() && !controls_.back().tag)
        controls_.back().end = end;
    else
        controls_.push_back({nullptr, end});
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
    std::int32_t begin = 0;
    for (const Control& control : controls_) {
        if (control.tag) {
            control.tag->Save();
        } else {
            mdlSWFTag::SetByteArray(QByteArrayView(written_).sliced(begin, control.end - begin));
            begin = control.end;
        }
    }
    for (const auto& action : initActions_)
        action->Save();
    if (soundBlock_)
        soundBlock_->Save();
    mdlSWFTag::SetTagHeader(1, 0, false); // ShowFrame
}
