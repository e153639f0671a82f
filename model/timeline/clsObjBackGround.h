#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <cstdint>
#include <memory>

class clsCSV;

// The background colour set by one key frame of the background layer (symbol type 1).
class clsObjBackGround : public FrameObject<clsObjBackGround> {
public:
    std::int32_t eType() const override { return 1; }

    // The colour with red in the low byte, green in the second and blue in the third; writing
    // ignores the high byte.
    std::int32_t BackColor() const;
    void BackColor(std::int32_t value);
    // The same with red and blue exchanged (blue in the low byte).
    std::int32_t BackColorRev() const;
    void BackColorRev(std::int32_t value);

    std::uint8_t BackColorRed() const { return red_; }
    void BackColorRed(std::uint8_t value) { red_ = value; }
    std::uint8_t BackColorGreen() const { return green_; }
    void BackColorGreen(std::uint8_t value) { green_ = value; }
    std::uint8_t BackColorBlue() const { return blue_; }
    void BackColorBlue(std::uint8_t value) { blue_ = value; }

    // True when the colours are equal.
    bool Compare(const clsObjBackGround& other) const {
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_;
    }

    std::shared_ptr<clsObjBackGround> Copy() const;

    // Three cells: red, green, blue (0 to 255). The cursor is left on the last cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    std::uint8_t red_ = 255;
    std::uint8_t green_ = 255;
    std::uint8_t blue_ = 255;
};
