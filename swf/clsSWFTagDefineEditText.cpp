#include "swf/clsSWFTagDefineEditText.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagDefineEditText::InitialText(const QString& value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    InitialText_ = text;
}

void clsSWFTagDefineEditText::FontColor(std::int32_t value) {
    red_ = static_cast<std::uint8_t>(value);
    green_ = static_cast<std::uint8_t>(value >> 8);
    blue_ = static_cast<std::uint8_t>(value >> 16);
}

void clsSWFTagDefineEditText::Save() {
    using namespace mdlSWFTag;
    const std::int32_t v = CurrentSWFVersion;
    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    SetRect(0, Width_, 0, height_);
    AlignByte(true);
    const bool hasColor = red_ + green_ + blue_ != 0;
    const bool hasLayout = Alignment_ != 0 || LeftMargin_ != 0 || RightMargin_ != 0 ||
                           Indent_ != 0 || FontLeading_ != 0;
    SetBits(1, InitialText_.isEmpty() ? 0 : 1);
    SetBits(1, blWordWrap_ ? 1 : 0);
    SetBits(1, blMultiLine_ ? 1 : 0);
    SetBits(1, blPassword_ ? 1 : 0);
    SetBits(1, blReadOnly_ ? 1 : 0);
    SetBits(1, hasColor ? 1 : 0);
    SetBits(1, MaxLength_ != 0 ? 1 : 0);
    SetBits(1, FontID_ != 0 ? 1 : 0);
    SetBits(1, 0); // HasFontClass
    SetBits(1, v >= 6 && blAutoSize_ ? 1 : 0);
    SetBits(1, hasLayout ? 1 : 0);
    SetBits(1, blNoSelect_ ? 1 : 0);
    SetBits(1, blBorder_ ? 1 : 0);
    SetBits(1, 0); // WasStatic
    SetBits(1, blHtml_ ? 1 : 0);
    SetBits(1, blUseOutLines_ ? 1 : 0);
    if (FontID_ != 0) {
        SetBytes(2, FontID_);
        SetBytes(2, FontSize_);
    }
    if (hasColor) {
        SetBytes(1, red_);
        SetBytes(1, green_);
        SetBytes(1, blue_);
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
