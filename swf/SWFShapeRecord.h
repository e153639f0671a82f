#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

// One record of a shape-record list, told apart by RecordType: style change 0, curved edge 16,
// straight edge 17. Coordinates are absolute twips; the list writes them relative.
class SWFShapeRecord {
public:
    static constexpr std::int32_t kStyleChange = 0;
    static constexpr std::int32_t kCurveEdge = 16;
    static constexpr std::int32_t kStraightEdge = 17;

    virtual ~SWFShapeRecord() = default;
    virtual std::int32_t RecordType() const = 0;
};

using SWFShapeRecordList = vb::List<std::shared_ptr<SWFShapeRecord>>;

// Edges whose delta does not fit the 17-bit field of an edge record are written as 2^k pieces
// that do, their end points exact; a morph's two lists split paired edges alike.
class SWFShapeEdge : public SWFShapeRecord {
public:
    // The smallest power of two of pieces from (sx, sy) whose deltas all fit.
    virtual std::int32_t Pieces(std::int32_t sx, std::int32_t sy) const = 0;
    // Writes the edge from (sx, sy) in `pieces` records (a power of two, at least Pieces) and
    // moves (sx, sy) to its end point.
    virtual void Save(std::int32_t& sx, std::int32_t& sy, std::int32_t pieces) const = 0;
    void Save(std::int32_t& sx, std::int32_t& sy) const { Save(sx, sy, Pieces(sx, sy)); }

    // The widest delta an edge record holds, and the most pieces an edge is cut into.
    static constexpr std::int64_t kMaxDelta = 65535;
    static constexpr std::int32_t kMaxPieces = 1 << 20;
};
