/*
 * Holds a sprite's ID and the four edges of its 9-slice grid, which Save writes as the ID and one
 * RECT in a short tag.
 */
#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// DefineScalingGrid (78): the 9-slice rectangle of a sprite, in twips.
class clsSWFTagDefineScalingGrid : public SWFTag {
public:
    std::int32_t TagNum() const override { return 78; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // Neither setter checks that the minimum lies below the maximum; SetRect receives the values
    // as given.
    std::int32_t XMin() const { return XMin_; }
    void XMin(std::int32_t value) { XMin_ = value; }
    std::int32_t XMax() const { return XMax_; }
    void XMax(std::int32_t value) { XMax_ = value; }
    std::int32_t YMin() const { return YMin_; }
    void YMin(std::int32_t value) { YMin_ = value; }
    std::int32_t YMax() const { return YMax_; }
    void YMax(std::int32_t value) { YMax_ = value; }
    void Save() override;

private:
    std::int32_t ID_ = 0;
    std::int32_t XMin_ = 0;
    std::int32_t XMax_ = 0;
    std::int32_t YMin_ = 0;
    std::int32_t YMax_ = 0;
};
