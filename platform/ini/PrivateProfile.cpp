#include "platform/ini/PrivateProfile.h"

#include "core/WholeFile.h"
#include "core/vb/cp932.h"

#include <QFile>

namespace ini {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isTrailByte(std::uint8_t b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The length in bytes of the character at `i`, as the codec decodes it: a lead byte and a byte of
// the trail range are one character. Names are found on characters, not bytes: 0x5B "[" and
// 0x5D "]" are also trail bytes.
qsizetype charLength(QByteArrayView text, qsizetype i, qsizetype end) {
    if (i + 1 < end && vb::cp932::IsLeadByte(std::uint8_t(text[i])) &&
        isTrailByte(std::uint8_t(text[i + 1])))
        return 2;
    return 1;
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
};

Span trimmed(QByteArrayView text, qsizetype begin, qsizetype end) {
    // Blanks are never trail bytes, so the ends can be trimmed byte by byte.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end};
}

enum class Kind { Other, Section, Key };

// One line: its bytes [begin, end) without the line end (LF or CR LF), `next` the start of the next
// line; begin -1 for no line.
struct Line {
    qsizetype begin = -1;
    qsizetype end = 0;
    qsizetype next = 0;
    Kind kind = Kind::Other;
    Span name;
    Span value;
};

// Reads the line that starts at `begin`.
Line readLine(QByteArrayView text, qsizetype begin) {
    Line line;
    line.begin = begin;
    const qsizetype lf = text.sliced(begin).indexOf('\n');
    if (lf < 0) {
        line.end = line.next = text.size();
    } else {
        line.next = begin + lf + 1;
        line.end = lf > 0 && text[begin + lf - 1] == '\r' ? begin + lf - 1 : begin + lf;
    }

    const Span content = trimmed(text, line.begin, line.end);
    if (content.begin == content.end || text[content.begin] == ';')
        return line;
    if (text[content.begin] == '[') {
        // The name runs to the last "]" of the line; without one the line is no section.
        qsizetype close = -1;
        for (qsizetype i = content.begin + 1; i < content.end;
             i += charLength(text, i, content.end))
            if (text[i] == ']')
                close = i;
        if (close >= 0) {
            line.kind = Kind::Section;
            line.name = trimmed(text, content.begin + 1, close);
            return line;
        }
    }
    for (qsizetype i = content.begin; i < content.end; i += charLength(text, i, content.end)) {
        if (text[i] == '=') {
            line.kind = Kind::Key;
            line.name = trimmed(text, content.begin, i);
            line.value = trimmed(text, i + 1, content.end);
            return line;
        }
    }
    return line;
}

bool sameName(QByteArrayView text, Span name, QStringView wanted) {
    const QByteArrayView bytes = text.sliced(name.begin, name.end - name.begin);
    // A name of n bytes decodes to at most n characters and at least n / 2.
    if (bytes.size() < wanted.size() || bytes.size() > 2 * wanted.size())
        return false;
    return vb::cp932::Decode(bytes).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Where a key lies: the line of the first section of the name (begin -1 when there is none), the
// last line of that section that is not blank, and the key's line (begin -1 when missing).
struct Place {
    Line section;
    Line last;
    Line key;
};

Place find(QByteArrayView text, QStringView section, QStringView key) {
    Place place;
    bool inside = false;
    for (qsizetype at = 0; at < text.size();) {
        const Line line = readLine(text, at);
        at = line.next;
        if (line.kind == Kind::Section) {
            if (inside)
                break;
            if (place.section.begin < 0 && sameName(text, line.name, section)) {
                inside = true;
                place.section = line;
                place.last = line;
            }
            continue;
        }
        if (!inside)
            continue;
        if (line.kind == Kind::Key && sameName(text, line.name, key)) {
            place.key = line;
            break;
        }
        const Span content = trimmed(text, line.begin, line.end);
        if (content.begin != content.end)
            place.last = line;
    }
    return place;
}

// The file's bytes: empty for a missing file, nothing when it exists but cannot be read.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool hasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

} // namespace

std::optional<QByteArray> FindValue(QByteArrayView text, QStringView section, QStringView key) {
    const Place place = find(text, section, key);
    if (place.key.begin < 0)
        return std::nullopt;
    const Span v = place.key.value;
    return text.sliced(v.begin, v.end - v.begin).toByteArray();
}

QByteArray SetValue(QByteArrayView text, QStringView section, QStringView key,
                    const std::optional<QString>& value) {
    const Place place = find(text, section, key);
    QByteArray out;
    if (place.key.begin >= 0) {
        const Line& line = place.key;
        out.append(text.first(line.begin));
        if (value) {
            // The key keeps its spelling; its line keeps its line end.
            out.append(text.sliced(line.name.begin, line.name.end - line.name.begin));
            out.append('=');
            vb::cp932::AppendEncoded(out, *value);
            out.append(text.sliced(line.end));
        } else {
            out.append(text.sliced(line.next));
        }
        return out;
    }
    if (!value)
        return text.toByteArray();

    QByteArray entry = vb::cp932::Encode(key);
    entry.append('=');
    vb::cp932::AppendEncoded(entry, *value);
    entry.append(kLineEnd);

    if (place.section.begin >= 0) {
        // After the section's last line that is not blank.
        const Line& last = place.last;
        out.append(text.first(last.next));
        if (last.next == last.end)
            out.append(kLineEnd);
        out.append(entry);
        out.append(text.sliced(last.next));
        return out;
    }
    out.append(text);
    if (!out.isEmpty() && !out.endsWith('\n'))
        out.append(kLineEnd);
    out.append('[');
    vb::cp932::AppendEncoded(out, section);
    out.append(']');
    out.append(kLineEnd);
    out.append(entry);
    return out;
}

std::int32_t GetPrivateProfileInt(QStringView section, QStringView key, std::int32_t defaultValue,
                                  const QString& path) {
    const std::optional<QByteArray> text = readFile(path);
    if (!text)
        return defaultValue;
    const std::optional<QByteArray> value = FindValue(*text, section, key);
    if (!value || value->isEmpty())
        return defaultValue;
    qsizetype i = 0;
    const bool negative = value->at(0) == '-';
    if (negative || value->at(0) == '+')
        ++i;
    std::uint32_t n = 0;
    for (; i < value->size() && value->at(i) >= '0' && value->at(i) <= '9'; ++i)
        n = n * 10u + std::uint32_t(value->at(i) - '0');
    return std::int32_t(negative ? 0u - n : n);
}

QString GetPrivateProfileString(QStringView section, QStringView key, QStringView defaultText,
                                std::int32_t size, const QString& path) {
    const std::optional<QByteArray> text = readFile(path);
    std::optional<QByteArray> value;
    if (text)
        value = FindValue(*text, section, key);
    QByteArray bytes = value ? *value : vb::cp932::Encode(defaultText);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // Room for size - 1 bytes and the terminating NUL; a character that does not fit whole is
    // left out.
    const qsizetype room = size > 0 ? qsizetype(size) - 1 : 0;
    qsizetype kept = 0;
    while (kept < bytes.size()) {
        const qsizetype n = charLength(bytes, kept, bytes.size());
        if (kept + n > room)
            break;
        kept += n;
    }
    bytes.truncate(kept);
    return vb::cp932::Decode(bytes);
}

QByteArray RemoveSection(QByteArrayView text, QStringView section) {
    qsizetype from = -1;
    qsizetype to = text.size();
    for (qsizetype at = 0; at < text.size();) {
        const Line line = readLine(text, at);
        at = line.next;
        if (line.kind != Kind::Section)
            continue;
        if (from >= 0) {
            to = line.begin;
            break;
        }
        if (sameName(text, line.name, section))
            from = line.begin;
    }
    if (from < 0)
        return text.toByteArray();
    return text.first(from).toByteArray() + text.sliced(to).toByteArray();
}

namespace {

bool replaceFile(const QString& path, const QByteArray& text) {
    try {
        WholeFile::Write(path, text, QStringLiteral("WritePrivateProfileString"));
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

} // namespace

bool DeleteSection(QStringView section, const QString& path) {
    if (hasLineBreak(section))
        return false;
    const std::optional<QByteArray> old = readFile(path);
    if (!old)
        return false;
    const QByteArray text = RemoveSection(*old, section);
    return text == *old || replaceFile(path, text);
}

bool WritePrivateProfileString(QStringView section, QStringView key,
                               const std::optional<QString>& value, const QString& path) {
    if (hasLineBreak(section) || hasLineBreak(key) || (value && hasLineBreak(*value)))
        return false;
    const std::optional<QByteArray> old = readFile(path);
    if (!old)
        return false;
    const QByteArray text = SetValue(*old, section, key, value);
    return text == *old || replaceFile(path, text);
}

} // namespace ini
