#include "swf/mdlSWFTagRecords.h"

#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/filters/clsFilterEditColor.h"
#include "swf/RoundedLong.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace mdlSWFTag {

namespace {

// The key-press event of CLIPEVENTFLAGS (its own key code byte follows the record size).
constexpr std::int32_t kClipEventKeyPress = 0x20000;

// The longest MATRIX: two flags, three 5-bit counts and six 31-bit fields.
constexpr std::int32_t kMatrixBits = 2 + 3 * 5 + 6 * 31;

// Two values as one part of a MATRIX: the 5-bit count, then both fields.
void setMatrixPair(BitRun& run, std::int32_t a, std::int32_t b) {
    a = TwipsField::Clamp(a);
    b = TwipsField::Clamp(b);
    const std::int32_t n = MaxValue(GetBitLength(a, false), GetBitLength(b, false));
    run.Put(5, n);
    run.Put(n, a);
    run.Put(n, b);
}

// A MATRIX whose scale and rotate parts are written when their flags say so (their values
// are those of m).
void writeMatrix(const SWFMatrix& m, bool hasScale, bool hasRotate) {
    BitRun run(kMatrixBits);
    run.Put(1, hasScale ? 1 : 0);
    if (hasScale)
        setMatrixPair(run, m.ScaleX, m.ScaleY);
    run.Put(1, hasRotate ? 1 : 0);
    if (hasRotate)
        setMatrixPair(run, m.RotateSkew0, m.RotateSkew1);
    setMatrixPair(run, m.TranslateX, m.TranslateY);
}

float single(double v) {
    return static_cast<float>(v);
}

} // namespace

void SetMatrixRecord(const SWFMatrix& matrix) {
    writeMatrix(matrix, matrix.ScaleX != 0x10000 || matrix.ScaleY != 0x10000,
                matrix.RotateSkew0 != 0 || matrix.RotateSkew1 != 0);
}

std::int32_t MatrixTermFixed(float value) {
    if (value > 32767.0f)
        return 0x7FFFFFFF;
    if (value < -32768.0f)
        return static_cast<std::int32_t>(0x80000000u);
    return static_cast<std::int32_t>(vb::RoundHalfEven(static_cast<double>(value) * 65536.0));
}

SWFMatrix SetMatrixEx(float scaleX, float scaleY, float rotation, const POINT& position,
                      const POINT& centre, float skewX, float skewY) {
    const float r = single(static_cast<double>(rotation) * 3.14159265358979 / 180.0);
    // Most placements do not turn: sin and cos of zero are exact, and cost per tween frame.
    const float s = r == 0 ? r : single(std::sin(static_cast<double>(r)));
    const float c = r == 0 ? 1.0f : single(std::cos(static_cast<double>(r)));
    float a = single(static_cast<double>(c) * scaleX);
    float b = single(static_cast<double>(s) * scaleX);
    float c2 = single(-static_cast<double>(s) * scaleY);
    float d = single(static_cast<double>(c) * scaleY);
    if (skewX != 0) {
        c2 = single(static_cast<double>(a) * skewX + c2);
        d = single(static_cast<double>(b) * skewX + d);
    }
    if (skewY != 0) {
        a = single(static_cast<double>(c2) * skewY + a);
        b = single(static_cast<double>(d) * skewY + b);
    }
    float ox = 0;
    float oy = 0;
    if (centre.x != 0 || centre.y != 0) {
        const double mx = static_cast<float>(-static_cast<double>(centre.x));
        const double my = static_cast<float>(-static_cast<double>(centre.y));
        ox = single(mx * a + my * c2);
        oy = single(mx * b + my * d);
    }
    SWFMatrix m;
    // A centre far from the origin under a large scale or shear moves the translation past
    // what the field holds: it stops at the field's end, as the other terms do.
    m.TranslateX = TwipsField::Clamp(SaturatedLong(static_cast<double>(position.x) + ox));
    m.TranslateY = TwipsField::Clamp(SaturatedLong(static_cast<double>(position.y) + oy));
    // The parts are chosen on the float terms: a term that rounds to the identity's 16.16 value
    // is still written.
    const bool hasScale = a != 1.0f || d != 1.0f;
    const bool hasRotate = b != 0 || c2 != 0;
    if (hasScale) {
        m.ScaleX = TwipsField::Clamp(MatrixTermFixed(a));
        m.ScaleY = TwipsField::Clamp(MatrixTermFixed(d));
    }
    if (hasRotate) {
        m.RotateSkew0 = TwipsField::Clamp(MatrixTermFixed(b));
        m.RotateSkew1 = TwipsField::Clamp(MatrixTermFixed(c2));
    }
    writeMatrix(m, hasScale, hasRotate);
    return m;
}

void SetCXFormWithAlpha(const SWFColorTransform& cx) {
    auto term = [](std::int32_t v) { return std::clamp(v, -kCXFormFieldMax - 1, kCXFormFieldMax); };
    const std::int32_t mult[4] = {term(cx.MultR), term(cx.MultG), term(cx.MultB), term(cx.MultA)};
    const std::int32_t add[4] = {term(cx.AddR), term(cx.AddG), term(cx.AddB), term(cx.AddA)};
    const bool hasAdd = std::any_of(std::begin(add), std::end(add), [](auto v) { return v != 0; });
    const bool hasMult =
        std::any_of(std::begin(mult), std::end(mult), [](auto v) { return v != 256; });
    std::int32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        if (hasMult)
            n = MaxValue(n, GetBitLength(mult[i], false));
        if (hasAdd)
            n = MaxValue(n, GetBitLength(add[i], false));
    }
    // Two flags, the 4-bit count and at most eight 15-bit terms.
    BitRun run(2 + 4 + 8 * 15);
    run.Put(1, hasAdd ? 1 : 0);
    run.Put(1, hasMult ? 1 : 0);
    run.Put(4, n);
    if (hasMult)
        for (const std::int32_t v : mult)
            run.Put(n, v);
    if (hasAdd)
        for (const std::int32_t v : add)
            run.Put(n, v);
}

void SetClipActionRecord(std::int32_t eventFlags, const QByteArray& actions, std::int32_t keyCode) {
    const auto length = static_cast<std::int32_t>(actions.size());
    if (CurrentSWFVersion < 6) {
        eventFlags &= 0xFFFF;
        SetBytes(2, eventFlags);
    } else {
        SetBytes(4, eventFlags);
    }
    // The size counts the actions and their end byte, and the key code byte when there is one.
    if (eventFlags & kClipEventKeyPress) {
        SetBytes(4, length + 2);
        SetBytes(1, keyCode & 0xFF);
    } else {
        SetBytes(4, length + 1);
    }
    SetByteArray(actions);
    SetBytes(1, 0);
}

void SetButtonCondAction(std::int32_t condition, const QByteArray& actions, std::int32_t keyCode) {
    AlignByte(true);
    SetBytes(2, static_cast<std::int32_t>(actions.size()) + 5);
    SetBytes(2, ((keyCode & 0xFF) * 512) | (condition & 0x1FF));
    SetByteArray(actions);
    SetBytes(1, 0);
}

void SetButtonRecord(std::int32_t flags, std::int32_t id, std::int32_t depth, bool blCXForm,
                     std::int32_t translatePosX, std::int32_t translatePosY,
                     const clsFilterEditColor& editColor) {
    AlignByte(true);
    SetBytes(1, flags);
    SetBytes(2, id);
    SetBytes(2, depth);
    // Pixels to twips in 64 bits: an offset past what the MATRIX holds (files hold any) is
    // written at its end.
    SetMatrixEx(1.0f, 1.0f, 0.0f,
                POINT{TwipsField::Clamp(std::int64_t{translatePosX} * 20),
                      TwipsField::Clamp(std::int64_t{translatePosY} * 20)},
                POINT{}, 0.0f, 0.0f);
    if (!blCXForm)
        return;
    // Percent to 8.8, truncated toward zero; wide products are clamped by the CXFORM writer.
    auto mult = [](std::int32_t percent) {
        const std::int64_t v = static_cast<std::int64_t>(percent) * 256 / 100;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    SWFColorTransform cx;
    cx.MultR = mult(editColor.MultR());
    cx.MultG = mult(editColor.MultG());
    cx.MultB = mult(editColor.MultB());
    cx.MultA = mult(editColor.MultA());
    cx.AddR = editColor.AddR();
    cx.AddG = editColor.AddG();
    cx.AddB = editColor.AddB();
    cx.AddA = editColor.AddA();
    SetCXFormWithAlpha(cx);
}

void SetStyleColor(std::int32_t color, std::int32_t ver) {
    SetBytes(ver == 1 || ver == 2 ? 3 : 4, color);
}

void SetStyleCount(std::int32_t count) {
    if (count >= 255) {
        SetBytes(1, 0xFF);
        SetBytes(2, count);
    } else {
        SetBytes(1, count);
    }
}

} // namespace mdlSWFTag
