#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The stops of a gradient (colours with red in the low byte and alpha in the high byte, ratios
// 0..255, same indices) and the SWF 8 spread and interpolation modes.
class SWFGradientStops {
public:
    // A gradient holds at most 8 stops below SWF 8 and 15 from SWF 8; more are not written.
    static constexpr std::int32_t kMaxStops = 8;
    static constexpr std::int32_t kMaxStops8 = 15;

    const std::vector<std::int32_t>& ColorTbl() const { return ColorTbl_; }
    void ColorTbl(std::vector<std::int32_t> value) { ColorTbl_ = std::move(value); }
    void CopyColorTbl(std::span<const std::int32_t> values) {
        ColorTbl_.assign(values.begin(), values.end());
    }
    // Entry `index` (from 0); outside the table raises the subscript error 9.
    std::int32_t ColorValue(std::int32_t index) const;
    const std::vector<std::int32_t>& ColorPosTbl() const { return ColorPosTbl_; }
    void ColorPosTbl(std::vector<std::int32_t> value) { ColorPosTbl_ = std::move(value); }
    void CopyColorPosTbl(std::span<const std::int32_t> values) {
        ColorPosTbl_.assign(values.begin(), values.end());
    }
    std::int32_t ColorPosValue(std::int32_t index) const;
    // 0 pad, 1 reflect, 2 repeat.
    std::int32_t spreadMode() const { return spreadMode_; }
    void spreadMode(std::int32_t value) { spreadMode_ = value; }
    // 0 normal RGB, 1 linear RGB.
    std::int32_t InterpolationMode() const { return InterpolationMode_; }
    void InterpolationMode(std::int32_t value) { InterpolationMode_ = value; }

protected:
    // The number of stops written: all, up to the cap of the SWF version (kMaxStops8 with
    // `always8`). A table that was never filled raises the subscript error 9.
    std::int32_t WrittenStops(bool always8) const;
    // GRADIENT (the SWF 8 modes and a 4-bit count from SWF 8, else a count byte) and its stops.
    void SaveGradient(std::int32_t ver) const;
    // The focal form: modes and 4-bit count whatever the version.
    void SaveFocalGradient(std::int32_t ver) const;
    // MORPHGRADIENT: a count byte, then each start stop with the end stop at its index. An end
    // with fewer stops repeats its last one; one with none stands for the start's.
    void SaveMorphGradient(const SWFGradientStops& end, std::int32_t ver) const;
    void CopyStopsTo(SWFGradientStops& target) const;

private:
    void saveModesAndCount(std::int32_t count) const;
    void saveStop(std::int32_t index, std::int32_t ver) const;

    std::vector<std::int32_t> ColorTbl_;
    std::vector<std::int32_t> ColorPosTbl_;
    std::int32_t spreadMode_ = 0;
    std::int32_t InterpolationMode_ = 0;
};
