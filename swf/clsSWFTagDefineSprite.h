#pragma once

#include "swf/SWFTag.h"

#include <cstdint>
#include <memory>

class clsSWFAdmin;

// DefineSprite (39): a movie clip whose body is the frames of a child movie builder.
class clsSWFTagDefineSprite : public SWFTag {
public:
    // 1 is the only version with a tag code.
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::int32_t TagNum() const override { return Ver_ == 1 ? 39 : -1; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // The child builder whose frames are the sprite's body.
    const std::shared_ptr<clsSWFAdmin>& inSWF() const { return inSWF_; }
    void inSWF(std::shared_ptr<clsSWFAdmin> value) { inSWF_ = std::move(value); }
    // ID, the child's frame count, its frames and an End tag; without a child, no frames.
    void Save() override;

private:
    std::int32_t Ver_ = 1;
    std::int32_t ID_ = 0;
    std::shared_ptr<clsSWFAdmin> inSWF_;
};
