#pragma once

#include "swf/SWFTag.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One frame of a movie or sprite timeline: its labels, definitions, control tags, init actions
// and streaming-sound block, written in that order and ended by ShowFrame. Control tags that
// nothing changes any more (a tween's in-between placements, the bulk of a long movie) are kept
// as the bytes they write, a few dozen bytes each instead of an object, in a WrittenTags that
// the frames of one timeline share.
class clsSWFrame {
public:
    // A frame with written controls of its own.
    clsSWFrame() = default;
    // A frame whose written controls go to `written`, shared with other frames.
    explicit clsSWFrame(std::shared_ptr<mdlSWFTag::WrittenTags> written)
        : written_(std::move(written)) {}

    // Adds a label; an empty name, or one the frame already has (case-sensitive), is ignored.
    void SetLabelName(const QString& name, bool blAnchor);
    bool HasSoundBlock() const { return rest_ && rest_->soundBlock; }
    void AddTag(std::shared_ptr<SWFTag> tag, bool blDefine);
    // Writes the control tag now and keeps only its bytes, in order with the other controls.
    void AddWrittenControl(SWFTag& tag);
    // Ask memory ahead of an AddWrittenControl for the frame's fields, and (once they are at
    // hand) for the place of its next control.
    void PrefetchFields() const;
    void PrefetchControlEnd() const;
    // The block becomes the frame's sound block; false when it replaced an earlier one.
    bool AddTagSoundBlock(std::shared_ptr<SWFTag> block);
    // Inserts each action by its OrderNum: before the first action with a greater number; at the
    // end when there is none or when its own number is negative.
    void AddColInitAction(const vb::List<std::shared_ptr<clsSWFTagDoAction>>& actions);
    void Save();

private:
    struct Label {
        QString name;
        bool anchor = false;
    };
    // A control tag (end < 0: the tag rest_->tags[begin]), or the bytes of a written control:
    // written_ from `begin` up to `end`. Eight bytes each: a long movie has millions.
    struct Control {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };
    // What most frames of a long movie never get, kept apart: the timeline pass meets every
    // frame once per layer, and small frames stay at hand.
    struct Rest {
        std::vector<Label> labels;
        std::vector<std::shared_ptr<SWFTag>> definitions;
        std::vector<std::shared_ptr<SWFTag>> tags;
        std::vector<std::shared_ptr<clsSWFTagDoAction>> initActions;
        std::shared_ptr<SWFTag> soundBlock;
    };
    Rest& rest();

    std::vector<Control> controls_;
    std::shared_ptr<mdlSWFTag::WrittenTags> written_;
    std::unique_ptr<Rest> rest_;
};
