#pragma once

#include "swf/SWFFillStyle.h"
#include "swf/SWFShapeRecord.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class clsSWFTShapeCurveEdge;
class clsSWFTShapeStraightEdge;

class clsSWFTFillStyle;
class clsSWFTShapeStyleChange;

// The outline of a shape: style changes, straight and curved edges in absolute twips, built with
// a pen, with running bounds (every point widened by LineWidth) and edge bounds (without it).
// Sums wrap at 32 bits.
class clsSWFTShapeRecords {
public:
    void GetCurrentXY(float& x, float& y) const;
    std::int32_t CurrentX() const { return CurrentX_; }
    void CurrentX(std::int32_t value) { CurrentX_ = value; }
    std::int32_t CurrentY() const { return CurrentY_; }
    void CurrentY(std::int32_t value) { CurrentY_ = value; }
    SWFShapeRecordList& colShapeRecords() { return colShapeRecords_; }
    const SWFShapeRecordList& colShapeRecords() const { return colShapeRecords_; }
    std::int32_t XMin() const { return XMin_; }
    std::int32_t YMin() const { return YMin_; }
    std::int32_t XMax() const { return XMax_; }
    std::int32_t YMax() const { return YMax_; }
    std::int32_t BoundsWidth() const;
    std::int32_t BoundsHeight() const;
    std::int32_t BoundsEWidth() const;
    std::int32_t BoundsEHeight() const;
    // The margin SetXY widens the bounds by (half a stroke, or a line style's GetLineWidth).
    std::int32_t LineWidth() const { return LineWidth_; }
    void LineWidth(std::int32_t value) { LineWidth_ = value; }
    std::int32_t FillStyle0() const { return FillStyle0_; }
    std::int32_t FillStyle1() const { return FillStyle1_; }
    std::int32_t LineStyle() const { return LineStyle_; }

    // Moves the pen and widens both bounds.
    void SetXY(std::int32_t x, std::int32_t y);
    // These act on the trailing style change: the last record when it is one, else a new one.
    void AddNewFillStyle(std::shared_ptr<SWFFillStyle> style);
    void AddNewLineStyle(std::int32_t width, std::int32_t color);
    void AddNewLineStyle2(std::int32_t width, std::int32_t color, std::int32_t startCap,
                          std::int32_t join, std::int32_t endCap, bool pixelHinting, bool noHScale,
                          bool noVScale, bool noClose, std::int32_t miterLimit,
                          std::shared_ptr<clsSWFTFillStyle> fill);
    void SetFill1(std::int32_t index);
    void SetFill0(std::int32_t index);
    void SetLine(std::int32_t index);
    // Appends another list's records; a trailing style change takes over the move of their
    // opening style change. The bounds become the given ones.
    void AddRecordCollection(const SWFShapeRecordList& records, std::int32_t xmin,
                             std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);
    void MovePen(std::int32_t dx, std::int32_t dy);
    void MovePenTo(std::int32_t x, std::int32_t y);
    void DrawLine(std::int32_t dx, std::int32_t dy);
    void DrawLineTo(std::int32_t x, std::int32_t y);
    // Control = pen + (cdx, cdy), anchor = control + (adx, ady).
    void DrawCurve(std::int32_t cdx, std::int32_t cdy, std::int32_t adx, std::int32_t ady);
    void DrawCurveTo(std::int32_t cx, std::int32_t cy, std::int32_t ax, std::int32_t ay);
    // The same with an edge the caller made and filled in (one of a block of many, say).
    void DrawLineTo(std::shared_ptr<clsSWFTShapeStraightEdge> edge);
    void DrawCurveTo(std::shared_ptr<clsSWFTShapeCurveEdge> edge);
    void GetBounds(std::int32_t& xmin, std::int32_t& ymin, std::int32_t& xmax,
                   std::int32_t& ymax) const;
    void GetEdgeBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                       std::int32_t& bottom) const;

    // How many pieces each record is written in (1 for style changes): long edges are cut so
    // that every delta fits its field.
    std::vector<std::int32_t> EdgePieces() const;
    // The two widths, the records from (0, 0) and the end record; not aligned before or after.
    void Save(std::int32_t numFillBits, std::int32_t numLineBits, std::int32_t ver) const;
    // The same with the piece counts of each record given (a morph's two lists cut alike); a
    // count below a record's own need, or a list of another length, is not used.
    void Save(std::int32_t numFillBits, std::int32_t numLineBits, std::int32_t ver,
              const std::vector<std::int32_t>& pieces) const;

    // The end edges of a morph: players read them with no style bits (the start's styles hold
    // for both halves), so the widths are written as 0 and style changes as their moves only;
    // one without a move is left out. Edges are cut into the given pieces as above.
    void SaveEndEdges(std::int32_t ver, const std::vector<std::int32_t>& pieces) const;

private:
    void save(std::int32_t numFillBits, std::int32_t numLineBits, std::int32_t ver,
              const std::vector<std::int32_t>& pieces, bool movesOnly) const;
    clsSWFTShapeStyleChange& trailingStyleChange();

    SWFShapeRecordList colShapeRecords_;
    std::int32_t CurrentX_ = 0;
    std::int32_t CurrentY_ = 0;
    std::int32_t XMin_ = INT32_MAX;
    std::int32_t XMax_ = INT32_MIN;
    std::int32_t YMin_ = INT32_MAX;
    std::int32_t YMax_ = INT32_MIN;
    std::int32_t left_ = INT32_MAX;
    std::int32_t right_ = INT32_MIN;
    std::int32_t top_ = INT32_MAX;
    std::int32_t bottom_ = INT32_MIN;
    std::int32_t LineWidth_ = 0;
    std::int32_t FillStyle0_ = 0;
    std::int32_t FillStyle1_ = 0;
    std::int32_t LineStyle_ = 0;
};
