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
    bool HasSoundBlock() const { return soundBlock_ != nullptr; }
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
    std::vector<Label> labels_;
    std::vector<std::shared_ptr<SWFTag>> definitions_;
    // A control tag (end < 0: tags_[begin]), or the written bytes of consecutive controls:
    // written_ from `begin` up to `end`. Eight bytes each: a long movie has millions.
    struct Control {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };
    std::vector<Control> controls_;
    std::vector<std::shared_ptr<SWFTag>> tags_;
    std::shared_ptr<mdlSWFTag::WrittenTags> written_;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> initActions_;
    std::shared_ptr<SWFTag> soundBlock_;
};
