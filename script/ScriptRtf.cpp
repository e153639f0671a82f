/*
 * Writes and reads the rich text of the script box. A document is built in order: Template gives
 * the opening up to the font size, ColorEntries the body of a colour table, Header splices that
 * table in and sets colour 9 as default, and Document appends the escaped text with each run
 * between \cfN and \cf9. Read walks such a document back into text, runs, colour table and font.
 */
#include "script/ScriptRtf.h"

#include "core/vb/cp932.h"

#include <QByteArray>

#include <cmath>

namespace ScriptRtf {

namespace {

const QString kCrLfPar = QStringLiteral("\r\n\\par");

void appendHexByte(QString& out, std::uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    out += QStringLiteral("\\'");
    out += QChar(digits[byte >> 4]);
    out += QChar(digits[byte & 15]);
}

// One character of the text as the document writes it.
void appendEscaped(QString& out, QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += QChar(u'\\');
            out += QChar(c);
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            out += QStringLiteral("\r\n\\par ");
            ++i;
        } else if (c >= 0x80) {
            // A double-byte code whose trail byte is a backslash would read as an escape.
            const std::uint16_t code = vb::cp932::CharCode(c);
            // The byte escape is used only when the code page has the character and maps the code
            // back to it, so reading the \'hh pair decodes the same character; every other
            // character is copied as it is.
            if (code != vb::cp932::kNoCode && code > 0xFF && (code & 0xFF) == 0x5C &&
                vb::cp932::CodeChar(code) == c) {
                appendHexByte(out, std::uint8_t(code >> 8));
                appendHexByte(out, 0x5C);
            } else {
                out += QChar(c);
            }
        } else {
            out += QChar(c);
        }
    }
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr int kMaxDepth = 64;

} // namespace

QString Template(const QString& fontName, float fontSize) {
    QString t =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ");
    for (const QChar c : fontName) {
        if (c.unicode() < 0x80) {
            appendEscaped(t, QStringView(&c, 1));
        } else {
            for (const char byte : vb::cp932::Encode(QStringView(&c, 1)))
                appendHexByte(t, std::uint8_t(byte));
        }
    }
    t += QStringLiteral(";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs");
    // The size goes in half points, rounded: 10.5 points gives \fs21, and 9.25 gives 18.5, rounded
    // away from zero to \fs19.
    t += QString::number(std::lround(double(fontSize) * 2));
    return t;
}

QString ColorEntries(const std::vector<std::int32_t>& colors) {
    QString out;
    // 0x112233 gives \red17\green34\blue51; in list order, so list index i becomes slot i + 1
    // after the slot 0 Header puts first.
    for (const std::int32_t c : colors) {
        out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg((c >> 16) & 0xFF)
                   .arg((c >> 8) & 0xFF)
                   .arg(c & 0xFF);
    }
    return out + QChar(u'}');
}

QString Header(const QString& templ, const QString& entries) {
    QString header = templ;
    // The ; right after \colortbl is an empty slot 0, so the first entry is slot 1; the table is
    // closed by the } of ColorEntries.
    if (header.contains(QStringLiteral("\\viewkind"))) {
        header.replace(QStringLiteral("\\viewkind"), QStringLiteral("{\\colortbl ;") + entries +
                                                         QStringLiteral("\r\n\\viewkind"));
    } else if (const qsizetype at = header.indexOf(QStringLiteral("{\\colortbl\\")); at >= 0) {
        const qsizetype end = header.indexOf(u'}', at);
        header.replace(at, end < 0 ? header.size() - at : end + 1 - at,
                       QStringLiteral("{\\colortbl\\red0\\green0\\blue0;") + entries);
    }
    return header + QStringLiteral("\\cf9 ");
}

QString Document(const QString& header, const ColorizedScript& script) {
    QString doc;
    doc.reserve(header.size() + script.text.size() + script.text.size() / 4 + 64);
    doc += header;
    const QStringView text(script.text);
    qsizetype done = 0;
    // Runs must be in order and disjoint: text between runs goes out under the default \cf9, each
    // run between \cfN and \cf9.
    for (const ColorRun& run : script.runs) {
        appendEscaped(doc, text.mid(done, run.start - done));
        doc += QStringLiteral("\\cf%1 ").arg(run.slot);
        appendEscaped(doc, text.mid(run.start, run.length));
        doc += QStringLiteral("\\cf9 ");
        done = run.start + run.length;
    }
    appendEscaped(doc, text.mid(done));
    // The final CR LF \par ends the last line and the } closes the group the template opened; Read
    // drops that last CR LF again.
    return doc + kCrLfPar + QStringLiteral(" }");
}

// Each open group has a destination on the stack, starting as its parent's and changed by
// \fonttbl, \colortbl or \*. Text counts only in Text groups and, until the first font name ends,
// in the font table.
Content Read(QStringView rtf) {
    enum class Dest { Text, FontTable, ColorTable, Skip };
    Content out;
    std::vector<Dest> stack{Dest::Text};
    int skippedDepth = 0; // groups past kMaxDepth, read as their parent
    QByteArray bytes;     // "\'hh" bytes waiting to be decoded together
    std::int32_t slot = kSlotText;
    qsizetype runStart = 0;
    std::int32_t red = 0, green = 0, blue = 0;
    bool fontDone = false;

    auto dest = [&stack] { return stack.back(); };
    auto appendText = [&](const QString& s) {
        if (dest() == Dest::Text)
            out.text += s;
        else if (dest() == Dest::FontTable && !fontDone)
            out.fontName += s;
    };
    // Consecutive \'hh bytes are decoded together, so a double-byte character written as two
    // escapes is put back whole.
    auto flushBytes = [&] {
        if (!bytes.isEmpty())
            appendText(vb::cp932::Decode(bytes));
        bytes.clear();
    };
    // A run is recorded only for a colour other than the text slot and only when it covers text.
    auto closeRun = [&] {
        if (slot != kSlotText && out.text.size() > runStart) {
            out.runs.push_back(
                ColorRun{std::int32_t(runStart), std::int32_t(out.text.size() - runStart), slot});
        }
    };

    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == u'\\' && i + 3 < n && rtf[i + 1] == u'\'' && hexValue(rtf[i + 2]) >= 0 &&
            hexValue(rtf[i + 3]) >= 0) {
            bytes += char(hexValue(rtf[i + 2]) * 16 + hexValue(rtf[i + 3]));
            i += 4;
            continue;
        }
        flushBytes();
        if (c == u'{') {
            // Past the depth cap groups are only counted: their words act on the parent's
            // destination and their closing braces are paired off first.
            if (stack.size() < kMaxDepth)
                stack.push_back(dest());
            else
                ++skippedDepth;
            ++i;
        } else if (c == u'}') {
            if (skippedDepth > 0)
                --skippedDepth;
            else if (stack.size() > 1)
                stack.pop_back();
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            ++i;
        } else if (c == u';' && dest() == Dest::ColorTable) {
            // Each ; ends a colour entry, an empty one giving 0, so "{\colortbl
            // ;\red255\green0\blue0;}" yields 0 then 0xFF0000.
            out.colors.push_back(red << 16 | green << 8 | blue);
            red = green = blue = 0;
            ++i;
        } else if (c == u';' && dest() == Dest::FontTable) {
            // Only the first named font is kept: a ; ends the name once it holds something, and an
            // empty entry leaves the name open.
            fontDone = fontDone || !out.fontName.isEmpty();
            ++i;
        } else if (c != u'\\') {
            appendText(QString(c));
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else if (!isLetter(rtf[i + 1])) {
            const QChar symbol = rtf[i + 1];
            // \\, \{ and \} are literal characters, \* turns the rest of the group into skipped
            // text, and any other control symbol is dropped.
            if (symbol == u'\\' || symbol == u'{' || symbol == u'}')
                appendText(QString(symbol));
            else if (symbol == u'*')
                stack.back() = Dest::Skip;
            i += 2;
        } else {
            // A control word is its letters, an optional minus and up to ten digits, with one
            // following space taken as its delimiter; \fs21 gives word fs and value 21, while \par
            // has no value.
            qsizetype j = i + 1;
            while (j < n && isLetter(rtf[j]))
                ++j;
            const QStringView word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < n && rtf[k] == u'-')
                ++k;
            while (k < n && k - j < 10 && rtf[k] >= u'0' && rtf[k] <= u'9')
                ++k;
            const QStringView digits = rtf.mid(j, k - j);
            bool hasValue = false;
            const long long value = digits.toLongLong(&hasValue);
            if (k < n && rtf[k] == u' ')
                ++k;
            i = k;
            if (word == u"fonttbl") {
                stack.back() = Dest::FontTable;
            } else if (word == u"colortbl") {
                stack.back() = Dest::ColorTable;
            } else if (dest() == Dest::ColorTable) {
                // Colour parts keep their low byte: \red300 gives 44, and a part without digits
                // gives 0.
                const std::int32_t part = hasValue ? std::int32_t(value & 0xFF) : 0;
                if (word == u"red")
                    red = part;
                else if (word == u"green")
                    green = part;
                else if (word == u"blue")
                    blue = part;
            } else if (dest() != Dest::Text) {
                continue;
            } else if (word == u"par") {
                out.text += QStringLiteral("\r\n");
            } else if (word == u"tab") {
                out.text += QChar(u'\t');
            } else if (word == u"cf") {
                closeRun();
                // \cf0 or a \cf without digits returns to the text slot; any other number starts a
                // run at the current end of the text.
                slot = hasValue ? std::int32_t(value) : 0;
                if (slot == 0)
                    slot = kSlotText;
                runStart = out.text.size();
            } else if (word == u"fs" && hasValue) {
                out.fontSize = float(value) / 2;
            }
        }
    }
    flushBytes();
    closeRun();
    // The last paragraph mark closes the document; it is no line break of the text.
    if (out.text.endsWith(QStringLiteral("\r\n")))
        out.text.chop(2);
    // Runs reaching into the dropped CR LF are cut to the text and empty ones removed: with text
    // "ab" and a run from 1 of length 3, the run keeps length 1.
    const std::int32_t size = std::int32_t(out.text.size());
    std::vector<ColorRun> kept;
    for (ColorRun run : out.runs) {
        run.length = std::min(run.length, size - run.start);
        if (run.length > 0)
            kept.push_back(run);
    }
    out.runs = std::move(kept);
    return out;
}

} // namespace ScriptRtf
