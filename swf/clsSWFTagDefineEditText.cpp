/*
 * Writes one text field as a DefineEditText tag: the ID, bounds from (0, 0) to Width and height,
 * sixteen flag bits, then each optional field in flag order, the variable name and the initial
 * text. Each optional field is written only when its flag bit was set from the same condition, so
 * the two must change together. InitialText only normalises line breaks on the way in.
 */
#include "swf/clsSWFTagDefineEditText.h"

#include "swf/mdlSWFTag.h"

#include <algorithm>

void clsSWFTagDefineEditText::InitialText(const QString& value) {
    InitialText_ = SWFLineBreaks(value);
}

void clsSWFTagDefineEditText::Save() {
    using namespace mdlSWFTag;
    const std::int32_t v = CurrentSWFVersion;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    SetRect(0, Width_, 0, height_);
    AlignByte(true);
    // Colour counts as present only when red, green and blue are not all 0, so a black text writes
    // no colour field.
    const bool hasColor = color_.red + color_.green + color_.blue != 0;
    const bool hasLayout = Alignment_ != 0 || LeftMargin_ != 0 || RightMargin_ != 0 ||
                           Indent_ != 0 || FontLeading_ != 0;
    // Sixteen single-bit flags make two whole bytes, so the fields after them start on a byte
    // boundary.
    SetBits(1, InitialText_.isEmpty() ? 0 : 1);
    SetBits(1, blWordWrap_ ? 1 : 0);
    SetBits(1, blMultiLine_ ? 1 : 0);
    SetBits(1, blPassword_ ? 1 : 0);
    SetBits(1, blReadOnly_ ? 1 : 0);
    SetBits(1, hasColor ? 1 : 0);
    SetBits(1, MaxLength_ != 0 ? 1 : 0);
    SetBits(1, FontID_ != 0 ? 1 : 0);
    SetBits(1, 0); // HasFontClass
    // Before SWF 6 the auto-size bit is always 0, whatever blAutoSize holds.
    SetBits(1, v >= 6 && blAutoSize_ ? 1 : 0);
    SetBits(1, hasLayout ? 1 : 0);
    SetBits(1, blNoSelect_ ? 1 : 0);
    SetBits(1, blBorder_ ? 1 : 0);
    SetBits(1, 0); // WasStatic
    SetBits(1, blHtml_ ? 1 : 0);
    SetBits(1, blUseOutLines_ ? 1 : 0);
    if (FontID_ != 0) {
        SetBytes(2, FontID_);
        // FontHeight is 16 bits: the largest sizes a text takes stop at its end.
        SetBytes(2, std::clamp(FontSize_, 0, 0xFFFF));
    }
    if (hasColor) {
        SetBytes(1, color_.red);
        SetBytes(1, color_.green);
        SetBytes(1, color_.blue);
        // The alpha byte is always opaque.
        SetBytes(1, 255);
    }
    if (MaxLength_ != 0)
        SetBytes(2, MaxLength_);
    if (hasLayout) {
        SetBytes(1, Alignment_);
        SetBytes(2, LeftMargin_);
        SetBytes(2, RightMargin_);
        SetBytes(2, Indent_);
        SetBytes(2, FontLeading_);
    }
    SetString(VariableName_, true, true);
    if (!InitialText_.isEmpty())
        SetString(InitialText_, true, true);
    FinishLongTag(body);
}
