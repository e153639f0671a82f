#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// RemoveObject (Ver 1, code 5) or RemoveObject2 (Ver 2, code 28) of RemoveCnt consecutive
// depths from Depth; other versions have no code and write nothing.
class clsSWFTagRemoveObject : public SWFTag {
public:
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::int32_t TagNum() const override { return Ver_ == 1 ? 5 : Ver_ == 2 ? 28 : -1; }
    std::int32_t RemoveID() const { return RemoveID_; }
    void RemoveID(std::int32_t value) { RemoveID_ = value; }
    std::int32_t Depth() const { return Depth_; }
    void Depth(std::int32_t value) { Depth_ = value; }
    std::int32_t RemoveCnt() const { return RemoveCnt_; }
    void RemoveCnt(std::int32_t value) { RemoveCnt_ = value; }
    void Save() override;

private:
    std::int32_t Ver_ = 2;
    std::int32_t RemoveID_ = 0;
    std::int32_t Depth_ = 0;
    std::int32_t RemoveCnt_ = 0;
};
