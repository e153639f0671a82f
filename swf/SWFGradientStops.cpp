/*
 * Writes a gradient's stops in its plain, focal and morph record forms through the shared tag
 * writer. Each form first gets its stop count from WrittenStops, which caps the count by SWF
 * version and raises on an empty colour table. Every stop lookup is bounds-checked and raises the
 * subscript error instead of reading outside the tables.
 */
#include "swf/SWFGradientStops.h"

#include "core/vb/VbError.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

#include <algorithm>

namespace {

// Bounds-checked lookup used by both tables; the source name in the error is the class name.
std::int32_t entry(const std::vector<std::int32_t>& table, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(table.size()))
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("SWFGradientStops"));
    return table[static_cast<size_t>(index)];
}

} // namespace

std::int32_t SWFGradientStops::ColorValue(std::int32_t index) const {
    return entry(ColorTbl_, index);
}

std::int32_t SWFGradientStops::ColorPosValue(std::int32_t index) const {
    return entry(ColorPosTbl_, index);
}

std::int32_t SWFGradientStops::WrittenStops(bool always8) const {
    const auto count = static_cast<std::int32_t>(ColorTbl_.size());
    if (count == 0)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("Save"));
    // The focal form always allows 15 stops, so 20 colours give 8 below SWF 8 and 15 from SWF 8
    // on.
    const bool swf8 = always8 || mdlSWFTag::CurrentSWFVersion > 7;
    return std::min(count, swf8 ? kMaxStops8 : kMaxStops);
}

void SWFGradientStops::saveModesAndCount(std::int32_t count) const {
    // After aligning to a byte, spread (2 bits), interpolation (2 bits) and count (4 bits) fill
    // one byte; 4 bits hold up to 15, the SWF 8 cap.
    mdlSWFTag::AlignByte(true);
    mdlSWFTag::SetBits(2, spreadMode_);
    mdlSWFTag::SetBits(2, InterpolationMode_);
    mdlSWFTag::SetBits(4, count);
}

void SWFGradientStops::saveStop(std::int32_t index, std::int32_t ver) const {
    mdlSWFTag::SetBytes(1, ColorPosValue(index));
    mdlSWFTag::SetStyleColor(ColorValue(index), ver);
}

void SWFGradientStops::SaveGradient(std::int32_t ver) const {
    const std::int32_t count = WrittenStops(false);
    if (mdlSWFTag::CurrentSWFVersion > 7)
        saveModesAndCount(count);
    else
        mdlSWFTag::SetBytes(1, count);
    for (std::int32_t i = 0; i < count; ++i)
        saveStop(i, ver);
}

void SWFGradientStops::SaveFocalGradient(std::int32_t ver) const {
    const std::int32_t count = WrittenStops(true);
    saveModesAndCount(count);
    for (std::int32_t i = 0; i < count; ++i)
        saveStop(i, ver);
}

void SWFGradientStops::SaveMorphGradient(const SWFGradientStops& end, std::int32_t ver) const {
    const std::int32_t count = WrittenStops(false);
    // An end with no colours pairs each start stop with itself. otherLast is the last index both
    // end tables hold: 3 colours and 2 ratios give 1.
    const SWFGradientStops& other = end.ColorTbl_.empty() ? *this : end;
    const auto otherLast =
        static_cast<std::int32_t>(std::min(other.ColorTbl_.size(), other.ColorPosTbl_.size())) - 1;
    mdlSWFTag::SetBytes(1, count);
    for (std::int32_t i = 0; i < count; ++i) {
        saveStop(i, ver);
        // The index is clamped to otherLast, so a shorter end repeats its last stop for the
        // remaining start stops.
        other.saveStop(std::min(i, std::max(otherLast, 0)), ver);
    }
}

void SWFGradientStops::CopyStopsTo(SWFGradientStops& target) const {
    target.ColorTbl_ = ColorTbl_;
    target.ColorPosTbl_ = ColorPosTbl_;
    target.spreadMode_ = spreadMode_;
    target.InterpolationMode_ = InterpolationMode_;
}
