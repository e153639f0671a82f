#include "import/SymbolText.h"

#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "model/symbols/clsPropertyText.h"

#include <QStringDecoder>

#include <cstdint>

namespace mdlMain {

namespace {

// How the bytes read as UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above
// U+10FFFF).
enum class Utf8 { Invalid, Ascii, MultiByte };

Utf8 classifyUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    bool multi = false;
    for (qsizetype i = 0; i < n;) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int trail = 0;
        std::uint8_t low = 0x80, high = 0xBF; // the range of the first trail byte
        if (b >= 0xC2 && b <= 0xDF) {
            trail = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            trail = 2;
            if (b == 0xE0)
                low = 0xA0; // overlong below U+0800
            else if (b == 0xED)
                high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            trail = 3;
            if (b == 0xF0)
                low = 0x90; // overlong below U+10000
            else if (b == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return Utf8::Invalid;
        }
        if (n - i <= trail)
            return Utf8::Invalid;
        if (p[i + 1] < low || p[i + 1] > high)
            return Utf8::Invalid;
        for (int k = 2; k <= trail; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return Utf8::Invalid;
        i += trail + 1;
        multi = true;
    }
    return multi ? Utf8::MultiByte : Utf8::Ascii;
}

} // namespace

QString DecodeTextFile(QByteArrayView bytes) {
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
        // One mark is dropped; a mark after it is a letter of the text (fromUtf8 would drop it
        // too).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes.sliced(3));
    }
    if (classifyUtf8(bytes) == Utf8::MultiByte)
        return QString::fromUtf8(bytes);
    return vb::cp932::Decode(bytes);
}

bool LoadSymbolText(clsPropertyText& text, const QString& path) {
    QByteArray bytes;
    try {
        if (!LoadFileToArray(bytes, path))
            return false;
    } catch (const vb::VbError&) {
        return false;
    }
    text.InitialText(DecodeTextFile(bytes));
    return true;
}

} // namespace mdlMain
