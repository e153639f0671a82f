#pragma once

#include "swf/clsSWFTShapeRecords.h"

#include <cstdint>
#include <memory>

// One glyph of a font cache: its outline in font units (1024 units of cell height, y down from
// the top of the cell) and its advance.
class clsFontData {
public:
    const std::shared_ptr<clsSWFTShapeRecords>& tagShapeRecords() const { return tagShapeRecords_; }
    void tagShapeRecords(std::shared_ptr<clsSWFTShapeRecords> value) {
        tagShapeRecords_ = std::move(value);
    }
    // The advance in font units.
    std::int32_t CellIncX() const { return CellIncX_; }
    void CellIncX(std::int32_t value) { CellIncX_ = value; }
    // The advance at the size of the text being laid out, twips: scratch written by text layout
    // before it reads it.
    std::int32_t Advance() const { return Advance_; }
    void Advance(std::int32_t value) { Advance_ = value; }

private:
    std::shared_ptr<clsSWFTShapeRecords> tagShapeRecords_ = std::make_shared<clsSWFTShapeRecords>();
    std::int32_t CellIncX_ = 0;
    std::int32_t Advance_ = 0;
};
