#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "swf/SWFBitmapCharacter.h"
#include "swf/SWFShapeSource.h"
#include "swf/SWFTag.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

class clsSWFTShapeRecords;

// One sub-shape of a vector image: the content of one shape definition, records in absolute
// twips, 1-based style lists (index 0 in a record = no style). The shape factories take the
// objects over as they are.
class clsVectorData2 : public SWFShapeSource {
public:
    clsVectorData2();

    std::int32_t Ver() const override { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords() const override { return records_; }
    void inSWFTShapeRecords(std::shared_ptr<clsSWFTShapeRecords> value) {
        records_ = std::move(value);
    }
    std::shared_ptr<SWFFillStyleList> colFillStyles() const override { return fills_; }
    void colFillStyles(std::shared_ptr<SWFFillStyleList> value) { fills_ = std::move(value); }
    std::shared_ptr<SWFLineStyleList> colLineStyles() const override { return lines_; }
    void colLineStyles(std::shared_ptr<SWFLineStyleList> value) { lines_ = std::move(value); }
    bool blUsesNonScalingStrokes() const override { return nonScaling_; }
    void blUsesNonScalingStrokes(bool value) { nonScaling_ = value; }
    bool blUsesScalingStrokes() const override { return scaling_; }
    void blUsesScalingStrokes(bool value) { scaling_ = value; }

    // A point of the box through the corners stored by the running GetFreeTransShape; `angle`,
    // when given, receives the turn of a gradient there (degrees).
    POINT MapFreeTransPoint(std::int32_t x, std::int32_t y, float* angle = nullptr) const;
    // A copy carried from the box W x H (twips) onto the corners UL, UR, LR, LL. Fill styles
    // are copied (gradient and bitmap placements moved), line styles shared, stroke widths kept.
    std::shared_ptr<clsVectorData2> GetFreeTransShape(std::int32_t W, std::int32_t H, POINT UL,
                                                      POINT UR, POINT LR, POINT LL);

private:
    std::int32_t Ver_ = 3;
    std::shared_ptr<clsSWFTShapeRecords> records_;
    std::shared_ptr<SWFFillStyleList> fills_;
    std::shared_ptr<SWFLineStyleList> lines_;
    bool nonScaling_ = false;
    bool scaling_ = true;
    // The free transformation being computed.
    std::int32_t W_ = 0;
    std::int32_t H_ = 0;
    std::array<POINT, 4> corners_{};
};

// A bitmap definition tag of an imported SWF movie, kept byte for byte. Bitmap fills name the
// object itself, so renumbering it (ID) renumbers every fill that uses it.
class clsVectorBitmap : public SWFBitmapCharacter, public SWFTag {
public:
    // 20, 21, 35 or 36, as read.
    std::int32_t TagNum() const override { return TagNum_; }
    void TagNum(std::int32_t value) { TagNum_ = value; }
    std::int32_t ID() const override { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // The body after the 16-bit character ID.
    const QByteArray& bufBitmap() const { return bufBitmap_; }
    void bufBitmap(QByteArray value) { bufBitmap_ = std::move(value); }
    // Long header (whatever the length), ID, body.
    void Save() override;

private:
    std::int32_t TagNum_ = 0;
    std::int32_t ID_ = 0;
    QByteArray bufBitmap_;
};

using VectorShapeList = vb::List<std::shared_ptr<clsVectorData2>>;
using VectorBitmapList = vb::List<std::shared_ptr<clsVectorBitmap>>;

// An imported vector image: its sub-shapes (a later one drawn over an earlier one) and the
// bitmap tags its bitmap fills use.
class clsVectorData {
public:
    clsVectorData();

    const std::shared_ptr<VectorShapeList>& colShapeData() const { return shapes_; }
    void colShapeData(std::shared_ptr<VectorShapeList> value) { shapes_ = std::move(value); }
    const std::shared_ptr<VectorBitmapList>& colBitmap() const { return bitmaps_; }
    void colBitmap(std::shared_ptr<VectorBitmapList> value) { bitmaps_ = std::move(value); }
    // 1-based; error 9 outside the list.
    const std::shared_ptr<clsVectorData2>& ShapeDataTbl(std::int32_t i) const {
        return shapes_->Item(i);
    }
    // A copy of every sub-shape through the corners (clsVectorData2::GetFreeTransShape); the
    // bitmap list is shared.
    std::shared_ptr<clsVectorData> GetFreeTransVector(std::int32_t W, std::int32_t H, POINT UL,
                                                      POINT UR, POINT LR, POINT LL) const;

private:
    std::shared_ptr<VectorShapeList> shapes_;
    std::shared_ptr<VectorBitmapList> bitmaps_;
};
