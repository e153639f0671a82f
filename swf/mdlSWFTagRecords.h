#pragma once

#include "core/PointTypes.h"
#include "core/TwipsField.h"
#include "core/vb/List.h"
#include "swf/SWFMatrix.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class clsFilterEditColor;

// The records several tags share: MATRIX, CXFORMWITHALPHA, clip actions, button conditions and
// records, and the style arrays of shapes. Part of the writer module: each appends to SWFBuffer.
namespace mdlSWFTag {

// A colour transform: multipliers 8.8 (256 = unchanged), then additive terms (0..255 scale).
struct SWFColorTransform {
    std::int32_t MultR = 256;
    std::int32_t MultG = 256;
    std::int32_t MultB = 256;
    std::int32_t MultA = 256;
    std::int32_t AddR = 0;
    std::int32_t AddG = 0;
    std::int32_t AddB = 0;
    std::int32_t AddA = 0;
};

// The widest signed value a MATRIX field can hold: its 5-bit count says at most 31 bits.
inline constexpr std::int32_t kMatrixFieldMax = TwipsField::Max;
// The same for a CXFORMWITHALPHA term, whose 4-bit count says at most 15 bits.
inline constexpr std::int32_t kCXFormFieldMax = (1 << 14) - 1;

// A MATRIX of stored values. Terms beyond what a 31-bit field holds are clamped to it.
void SetMatrixRecord(const SWFMatrix& matrix);
// The MATRIX of scale, rotation (degrees), position, the centre that lands on the position
// (twips) and shear factors kx, ky, computed in 32-bit float steps. The matrix it writes is also
// given back. A translation beyond what a 31-bit field holds is clamped to it, as the 16.16
// terms are when written.
SWFMatrix SetMatrixEx(float scaleX, float scaleY, float rotation, const POINT& position,
                      const POINT& centre, float skewX, float skewY);
// The 16.16 value of a matrix term: saturating at +-32768, otherwise rounded halves to even.
std::int32_t MatrixTermFixed(float value);
// One CXFORMWITHALPHA; terms beyond 15 signed bits are clamped to them.
void SetCXFormWithAlpha(const SWFColorTransform& cx);
// One CLIPACTIONRECORD: the action bytes (without the closing ActionEndFlag, which is added and
// counted). Below SWF 6 the flags field has 16 bits: the key-press event and its key code byte
// are not written there.
void SetClipActionRecord(std::int32_t eventFlags, const QByteArray& actions, std::int32_t keyCode);
// One BUTTONCONDACTION: CondActionSize, the condition word, the actions and their end byte.
void SetButtonCondAction(std::int32_t condition, const QByteArray& actions, std::int32_t keyCode);
// One BUTTONRECORD: state flags, character, depth, the state's offset (pixels) as a translation
// and, with the colour transform flag, the edit colour (percent multipliers) as CXFORMWITHALPHA.
void SetButtonRecord(std::int32_t flags, std::int32_t id, std::int32_t depth, bool blCXForm,
                     std::int32_t translatePosX, std::int32_t translatePosY,
                     const clsFilterEditColor& editColor);
// The same from a button state's matrix object (TranslatePosX, TranslatePosY, inEditColor).
template <class ButtonMatrix>
void SetButtonRecord(std::int32_t flags, std::int32_t id, std::int32_t depth, bool blCXForm,
                     const ButtonMatrix& matrix) {
    SetButtonRecord(flags, id, depth, blCXForm, matrix.TranslatePosX(), matrix.TranslatePosY(),
                    *matrix.inEditColor());
}

// A colour of a fill or line style (red in the low byte, alpha in the high byte): RGBA, or RGB
// in DefineShape and DefineShape2 (versions 1 and 2), whose records have no alpha.
void SetStyleColor(std::int32_t color, std::int32_t ver);

// The count of a style array: 1 byte, or FF and 2 bytes from 255 styles on.
void SetStyleCount(std::int32_t count);
// A FILLSTYLEARRAY or LINESTYLEARRAY: the count, then each style's Save with the shape version.
template <class Style>
void SetStyleArray(const vb::List<std::shared_ptr<Style>>& styles, std::int32_t ver) {
    SetStyleCount(styles.Count());
    for (const auto& style : styles)
        style->Save(ver);
}
// A morph array: the start list's count, then each start style saving itself with the end
// style at its position. An end list shorter than the start raises the subscript error 9.
template <class Style>
void SetMorphStyleArray(const vb::List<std::shared_ptr<Style>>& styles,
                        const vb::List<std::shared_ptr<Style>>& endStyles, std::int32_t ver) {
    SetStyleCount(styles.Count());
    for (std::int32_t i = 1; i <= styles.Count(); ++i)
        styles(i)->Save(ver, *endStyles(i));
}

} // namespace mdlSWFTag
