#include "model/elements/clsEdgingTable.h"

#include "core/CellCursor.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"

void clsEdgingTable::Load(clsCSV& inCSV) {
    const std::int32_t count = vb::CLng(inCSV.ValueView());
    if (count < 0)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsEdgingTable"));
    // Pairs are read one by one rather than allocated from the count: a count larger than the
    // row runs into an empty cell, which fails to convert, long before memory runs out.
    std::vector<PointF> pairs;
    if (count != 0) {
        inCSV.CrLf();
        for (std::int32_t i = 0; i < count; ++i) {
            PointF pair;
            pair.x = vb::CSng(TakeCellView(inCSV));
            pair.y = vb::CSng(TakeCellView(inCSV));
            pairs.push_back(pair);
        }
        inCSV.Left();
    }
    pairs.push_back(PointF{1, 1});
    if (pairs.size() == 1)
        pairs_.reset();
    else
        pairs_ = std::move(pairs);
}

const std::vector<PointF>& clsEdgingTable::EndPointOnly() {
    static const std::vector<PointF> pairs(1, PointF{1, 1});
    return pairs;
}

void clsEdgingTable::Save(clsCSV& inCSV) const {
    const std::vector<PointF>& pairs = EdgingArray();
    const auto count = static_cast<std::int32_t>(pairs.empty() ? 0 : pairs.size() - 1);
    inCSV.Value(vb::CStr(count));
    if (count == 0)
        return;
    inCSV.CrLf();
    for (std::int32_t i = 0; i < count; ++i) {
        PutCell(inCSV, pairs[i].x);
        PutCell(inCSV, pairs[i].y);
    }
    inCSV.Left();
}
