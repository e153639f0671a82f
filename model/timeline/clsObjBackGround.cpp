/*
 * Stores a background colour as three separate bytes and converts it to and from packed integers
 * in two byte orders. Load and Save move the bytes through three consecutive CSV cells in the
 * order red, green, blue.
 */
#include "model/timeline/clsObjBackGround.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

namespace {

// The bytes are combined as unsigned values, so the top byte is always zero and the result is
// never negative. For example, pack(0x12, 0x34, 0x56) gives 0x563412.
std::int32_t pack(std::uint8_t low, std::uint8_t middle, std::uint8_t high) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) |
                                     static_cast<std::uint32_t>(middle) << 8 |
                                     static_cast<std::uint32_t>(high) << 16);
}

std::uint8_t byteOf(std::int32_t value, int shift) {
    // The value is shifted as unsigned, so a negative input such as -1 still yields 0xFF for each
    // byte. With 0x563412 and shift 8, the result is 0x34.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift & 0xFF);
}

} // namespace

std::int32_t clsObjBackGround::BackColor() const {
    return pack(red_, green_, blue_);
}

void clsObjBackGround::BackColor(std::int32_t value) {
    red_ = byteOf(value, 0);
    green_ = byteOf(value, 8);
    blue_ = byteOf(value, 16);
}

std::int32_t clsObjBackGround::BackColorRev() const {
    return pack(blue_, green_, red_);
}

void clsObjBackGround::BackColorRev(std::int32_t value) {
    blue_ = byteOf(value, 0);
    green_ = byteOf(value, 8);
    red_ = byteOf(value, 16);
}

std::shared_ptr<clsObjBackGround> clsObjBackGround::Copy() const {
    return std::make_shared<clsObjBackGround>(*this);
}

void clsObjBackGround::Load(clsCSV& inCSV) {
    red_ = vb::CByte(inCSV.ValueView());
    inCSV.Right();
    green_ = vb::CByte(inCSV.ValueView());
    inCSV.Right();
    blue_ = vb::CByte(inCSV.ValueView());
}

void clsObjBackGround::Save(clsCSV& inCSV) const {
    inCSV.Value(vb::CStr(red_));
    inCSV.Right();
    inCSV.Value(vb::CStr(green_));
    inCSV.Right();
    inCSV.Value(vb::CStr(blue_));
}
