/*
 * Holds the properties of one text field as plain getter and setter pairs, which Save reads once
 * to write the tag. No setter checks or limits its value: the font size is clamped and auto-size
 * dropped only when writing. A zero or false value keeps its optional field out of the tag, so
 * font, max length, layout, colour and text appear only when they differ from their empty value.
 * Every field starts at zero, false or empty except blAutoSize, which starts true.
 */
#pragma once

#include "model/symbols/FontColorProperties.h"
#include "swf/SWFFontUser.h"
#include "swf/SWFLineBreaks.h"
#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>

// DefineEditText (37): a dynamic or input text field, drawn with an embedded font of the font
// cache or with a device font.
class clsSWFTagDefineEditText : public SWFTag, public SWFFontUser, public FontColorProperties {
public:
    // The tag code written in the long header by Save.
    std::int32_t TagNum() const override { return 37; }
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // Returns the text after line-break normalisation, not as it was set.
    QString InitialText() const { return InitialText_; }
    // CR LF and lone CR become LF.
    void InitialText(const QString& value);
    // Twips; the bounds run from (0, 0).
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    bool blWordWrap() const { return blWordWrap_; }
    void blWordWrap(bool value) { blWordWrap_ = value; }
    bool blMultiLine() const { return blMultiLine_; }
    void blMultiLine(bool value) { blMultiLine_ = value; }
    bool blPassword() const { return blPassword_; }
    void blPassword(bool value) { blPassword_ = value; }
    bool blReadOnly() const { return blReadOnly_; }
    void blReadOnly(bool value) { blReadOnly_ = value; }
    // Written from SWF 6 on.
    bool blAutoSize() const { return blAutoSize_; }
    void blAutoSize(bool value) { blAutoSize_ = value; }
    bool blNoSelect() const { return blNoSelect_; }
    void blNoSelect(bool value) { blNoSelect_ = value; }
    bool blBorder() const { return blBorder_; }
    void blBorder(bool value) { blBorder_ = value; }
    bool blHtml() const { return blHtml_; }
    void blHtml(bool value) { blHtml_ = value; }
    bool blUseOutLines() const { return blUseOutLines_; }
    void blUseOutLines(bool value) { blUseOutLines_ = value; }
    // 0 = no font.
    std::int32_t FontID() const override { return FontID_; }
    void FontID(std::int32_t value) { FontID_ = value; }
    std::int32_t FontSize() const { return FontSize_; }
    // Clamped to 0..65535 only when written; the stored value keeps its full range.
    void FontSize(std::int32_t value) { FontSize_ = value; }
    // 0 = no limit.
    std::int32_t MaxLength() const { return MaxLength_; }
    void MaxLength(std::int32_t value) { MaxLength_ = value; }
    // Alignment, the margins, Indent and FontLeading form one layout block: if any one is nonzero,
    // all five are written.
    std::int32_t Alignment() const { return Alignment_; }
    void Alignment(std::int32_t value) { Alignment_ = value; }
    std::int32_t LeftMargin() const { return LeftMargin_; }
    void LeftMargin(std::int32_t value) { LeftMargin_ = value; }
    std::int32_t RightMargin() const { return RightMargin_; }
    void RightMargin(std::int32_t value) { RightMargin_ = value; }
    std::int32_t Indent() const { return Indent_; }
    void Indent(std::int32_t value) { Indent_ = value; }
    std::int32_t FontLeading() const { return FontLeading_; }
    void FontLeading(std::int32_t value) { FontLeading_ = value; }
    QString VariableName() const { return VariableName_; }
    // Always written, even when empty.
    void VariableName(const QString& value) { VariableName_ = value; }

    void Save() override;

private:
    // The character ID the tag defines.
    std::int32_t ID_ = 0;
    QString InitialText_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    bool blWordWrap_ = false;
    bool blMultiLine_ = false;
    bool blPassword_ = false;
    bool blReadOnly_ = false;
    // The only flag that is on by default.
    bool blAutoSize_ = true;
    bool blNoSelect_ = false;
    bool blBorder_ = false;
    bool blHtml_ = false;
    bool blUseOutLines_ = false;
    std::int32_t FontID_ = 0;
    std::int32_t FontSize_ = 0;
    std::int32_t MaxLength_ = 0;
    std::int32_t Alignment_ = 0;
    std::int32_t LeftMargin_ = 0;
    std::int32_t RightMargin_ = 0;
    std::int32_t Indent_ = 0;
    std::int32_t FontLeading_ = 0;
    QString VariableName_;
};
