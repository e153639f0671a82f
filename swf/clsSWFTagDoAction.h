#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>

// DoAction (12), or DoInitAction (59) for the sprite SpriteID when that is 0 or more.
class clsSWFTagDoAction : public SWFTag {
public:
    std::int32_t TagNum() const override { return SpriteID_ < 0 ? 12 : 59; }
    // The action records without the closing 0 byte, which Save adds.
    QByteArray bufAction() const { return bufAction_; }
    void bufAction(const QByteArray& value) { bufAction_ = value; }
    // Orders the init actions of one frame.
    std::int32_t OrderNum() const { return OrderNum_; }
    void OrderNum(std::int32_t value) { OrderNum_ = value; }
    std::int32_t SpriteID() const { return SpriteID_; }
    void SpriteID(std::int32_t value) { SpriteID_ = value; }
    void Save() override;

private:
    QByteArray bufAction_;
    std::int32_t OrderNum_ = 0;
    std::int32_t SpriteID_ = -1;
};
