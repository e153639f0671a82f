#pragma once

#include "swf/SWFTag.h"
#include "swf/clsSWFTagDoAction.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One frame of a movie or sprite timeline: its labels, definitions, control tags, init actions
// and streaming-sound block, written in that order and ended by ShowFrame.
class clsSWFrame {
public:
    // Adds a label; an empty name, or one the frame already has (case-sensitive), is ignored.
    void SetLabelName(const QString& name, bool blAnchor);
    bool HasSoundBlock() const { return soundBlock_ != nullptr; }
    void AddTag(std::shared_ptr<SWFTag> tag, bool blDefine);
    // The block becomes the frame's sound block; false when it replaced an earlier one.
    bool AddTagSoundBlock(std::shared_ptr<SWFTag> block);
    // Inserts each action by its OrderNum: before the first action with a greater number; at the
    // end when there is none or when its own number is negative.
    void AddColInitAction(const vb::List<std::shared_ptr<clsSWFTagDoAction>>& actions);
    void Save();
    // The control tags (placements, removals, actions) in the order they are written.
    const std::vector<std::shared_ptr<SWFTag>>& Controls() const { return controls_; }

private:
    struct Label {
        QString name;
        bool anchor = false;
    };
    std::vector<Label> labels_;
    std::vector<std::shared_ptr<SWFTag>> definitions_;
    std::vector<std::shared_ptr<SWFTag>> controls_;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> initActions_;
    std::shared_ptr<SWFTag> soundBlock_;
};
