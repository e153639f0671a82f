#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>

// SoundStreamBlock (code 19): the sound of one movie frame of a stream.
class clsSWFTagSoundStreamBlock : public SWFTag {
public:
    std::int32_t TagNum() const override { return 19; }
    QByteArray bufSound() const { return bufSound_; }
    void bufSound(const QByteArray& v) { bufSound_ = v; }
    // Samples in this block; 0 = an empty block.
    std::int32_t SampleCount() const { return SampleCount_; }
    void SampleCount(std::int32_t v) { SampleCount_ = v; }
    // MP3: samples of the block's first frame that belong to earlier movie frames.
    std::int32_t OffsetNum() const { return OffsetNum_; }
    void OffsetNum(std::int32_t v) { OffsetNum_ = v; }
    std::int32_t eFormat() const { return eFormat_; }
    void eFormat(std::int32_t v) { eFormat_ = v; }
    // bufSound becomes a copy of n bytes from `data`.
    void CopyBufSound(const void* data, std::int32_t n);

    void Save() override;

private:
    QByteArray bufSound_;
    std::int32_t eFormat_ = 2;
    std::int32_t SampleCount_ = 0;
    std::int32_t OffsetNum_ = 0;
};
