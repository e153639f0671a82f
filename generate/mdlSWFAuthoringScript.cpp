/*
 * Scans script text by 1-based positions and turns the event handlers of button and clip-action
 * scripts into ScriptEventBlock records. One skip loop pairs a comment test with a per-character
 * test and serves both SkipSpaceComment and SkipSeparators. ParseEventBlock reads the keyword and
 * then calls ParseEventList, which looks each name up in the button or clip tables and reads a
 * keyPress key with ParseKeyCode. FindBlockEnd then finds the handler's closing brace. A failure
 * returns one of the message texts below, together with the position to report.
 */
#include "generate/mdlSWFAuthoringScript.h"

#include "core/vb/cp932.h"
#include "generate/ScriptText.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>

namespace mdlSWFAuthoring {
namespace {

using namespace scripttext;

// Blanks count as separators too, so SkipSeparators also passes over spaces and line breaks.
bool isSeparator(QChar c) {
    static const QString separators = QStringLiteral(".,(){}[]=;<>+-*/^%&|:?!");
    return isBlank(c) || (c != QChar(0) && separators.contains(c));
}

// Passes over a comment starting at `pos` ("//" or "/*"); false when there is none there.
// `end` receives the position after it, or the past-the-end marker of an unclosed comment.
bool skipComment(const QString& text, std::int32_t pos, std::int32_t& end) {
    if (at(text, pos) != u'/')
        return false;
    const QChar next = at(text, pos + 1);
    if (next == u'/') {
        const std::int32_t crlf = find(text, QStringLiteral("\r\n"), pos + 2);
        // The CR LF is consumed with the comment. For "//x\r\nb" starting at 1, the CR is found at
        // 4, so end is 6, on the 'b'. When no CR LF follows, find gives 0 and end becomes length +
        // 2.
        end = crlf == 0 ? length(text) + 2 : crlf + 2;
        return true;
    }
    if (next == u'*') {
        const std::int32_t close = find(text, QStringLiteral("*/"), pos + 2);
        // An unclosed block comment gives length + 1, one less than an unclosed line comment, so
        // callers can tell which kind ran off the end.
        end = close == 0 ? length(text) + 1 : close + 2;
        return true;
    }
    return false;
}

// This is the loop shared by SkipSpaceComment and SkipSeparators. A comment is tested before the
// character test, so "/" starts a comment before SkipSeparators can take it as a separator.
template <typename Skippable>
std::int32_t skip(const QString& text, std::int32_t pos, Skippable skippable) {
    const std::int32_t n = length(text);
    while (pos <= n) {
        std::int32_t end = 0;
        if (skipComment(text, pos, end)) {
            // The past-the-end marker of an unclosed comment is returned as it is, not clamped to
            // length + 1, so callers still see length + 1 or length + 2.
            if (end > n)
                return end;
            pos = end;
        } else if (skippable(at(text, pos))) {
            ++pos;
        } else {
            break;
        }
    }
    return pos;
}

struct NamedKey {
    const char* name;
    std::int32_t code;
};

// These are the key names accepted inside "<...>" in a keyPress string. "pgup"/"pageup" and
// "pgdn"/"pagedown" are aliases that share a code.
constexpr NamedKey kKeys[] = {
    {"left", 1},      {"right", 2},     {"home", 3}, {"end", 4},     {"insert", 5}, {"delete", 6},
    {"backspace", 8}, {"enter", 13},    {"up", 14},  {"down", 15},   {"pgup", 16},  {"pageup", 16},
    {"pgdn", 17},     {"pagedown", 17}, {"tab", 18}, {"escape", 19}, {"space", 32},
};

struct NamedEvent {
    const char* name;
    std::int32_t button;
    std::int32_t clip;
};

// Each name has two bits: the button condition bit used in mode 1 and the clip-event bit used by
// on(...) in a clip action (mode 2).
constexpr NamedEvent kButtonEvents[] = {
    {"rollover", 1, 0x2000},        {"rollout", 2, 0x4000},     {"press", 4, 0x400},
    {"release", 8, 0x800},          {"dragout", 16, 0x10000},   {"dragover", 32, 0x8000},
    {"releaseoutside", 64, 0x1000}, {"keypress", 512, 0x20000},
};

// These are the names accepted only inside onClipEvent(...).
constexpr NamedKey kClipEvents[] = {
    {"load", 1},       {"enterframe", 2},   {"unload", 4},          {"mousemove", 8},
    {"mousedown", 16}, {"mouseup", 32},     {"keydown", 64},        {"keyup", 128},
    {"data", 256},     {"initialize", 512}, {"construct", 0x40000},
};

// These are the error texts put into ScriptEventBlock::Text or into ParseEventList's error.
const QString kNeedOn = QStringLiteral("onClipEvent または on が必要です。");
const QString kNeedOpen = QStringLiteral("( が必要です。");
const QString kNeedClose = QStringLiteral(") が必要です。");
const QString kNeedBrace = QStringLiteral("{ が必要です。");
const QString kNeedBraceEnd = QStringLiteral("} が必要です。");
const QString kNeedName = QStringLiteral("イベント名が必要です。");
const QString kUnknownName = QStringLiteral("不明なイベント名です。");
const QString kBadList = QStringLiteral("イベント定義が正しくありません。");
const QString kBadKey = QStringLiteral("キー定義が正しくありません。");

} // namespace

std::int32_t SkipSpaceComment(const QString& text, std::int32_t start) {
    return skip(text, start, isBlank);
}

std::int32_t SkipSeparators(const QString& text, std::int32_t start) {
    return skip(text, start, isSeparator);
}

std::int32_t FindTokenEnd(const QString& text, std::int32_t start, const QString& delimiter1,
                          const QString& delimiter2) {
    const std::int32_t n = length(text);
    // A start below 1 is treated as 1. Only the first character of each delimiter is compared.
    for (std::int32_t pos = std::max(start, 1); pos <= n; ++pos) {
        const QChar c = at(text, pos);
        if (isBlank(c) || (!delimiter1.isEmpty() && c == delimiter1[0]) ||
            (!delimiter2.isEmpty() && c == delimiter2[0]))
            return pos;
        // A comment start also ends the token, so "press//x" yields "press".
        if (c == u'/' && (at(text, pos + 1) == u'/' || at(text, pos + 1) == u'*'))
            return pos;
    }
    return n + 1;
}

std::int32_t FindNameEnd(const QString& text, std::int32_t start, QChar allowed) {
    const std::int32_t n = length(text);
    for (std::int32_t pos = std::max(start, 1); pos <= n; ++pos) {
        const QChar c = at(text, pos);
        if (c != allowed && isSeparator(c))
            return pos;
    }
    return n + 1;
}

std::int32_t FindBlockEnd(const QString& text, std::int32_t start) {
    const std::int32_t n = length(text);
    // The depth starts at 1 because the opening "{" lies before `start`. Nested pairs raise and
    // lower it, and the brace that brings it to 0 is the answer.
    std::int32_t depth = 1;
    std::int32_t pos = std::max(start, 1);
    while (pos <= n) {
        std::int32_t end = 0;
        // Braces inside comments are not counted. An unclosed comment jumps past the end and ends
        // the loop, so the result is 0.
        if (skipComment(text, pos, end)) {
            pos = end;
            continue;
        }
        const QChar c = at(text, pos);
        if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return pos;
        }
        ++pos;
    }
    return 0;
}

std::int32_t ParseKeyCode(const QString& text, std::int32_t& position) {
    // The search begins anywhere at or after `position`, not only right at it, and find gives 0
    // when there is no quote.
    const std::int32_t open = find(text, QStringLiteral("\""), std::max(position, 1));
    if (open == 0)
        return 0;
    std::int32_t close = 0;
    for (std::int32_t pos = open + 1; pos <= length(text); ++pos) {
        if (at(text, pos) != u'"')
            continue;
        // A quote preceded by a backslash is escaped unless that backslash is itself preceded by
        // one. In "\\" followed by a quote, the quote closes the string.
        const bool escaped = at(text, pos - 1) == u'\\' && at(text, pos - 2) != u'\\';
        if (!escaped) {
            close = pos;
            break;
        }
    }
    if (close == 0)
        return 0;
    // QString::mid is 0-based, so index `open` is the character just after the 1-based opening
    // quote. For "a" in quotes at 1..3, this is mid(1, 1), which is "a".
    const QString content = text.mid(open, close - open - 1);
    std::int32_t code = 0;
    if (content.size() == 1) {
        // Only a character that encodes to a single CP932 byte is accepted. A double-byte
        // character leaves the code at 0 and fails.
        const QByteArray bytes = vb::cp932::Encode(content);
        if (bytes.size() == 1)
            code = static_cast<std::uint8_t>(bytes[0]);
    } else if (content.size() == 2) {
        if (content == QStringLiteral("\\\""))
            code = 34;
        else if (content == QStringLiteral("\\'"))
            code = 39;
        else if (content == QStringLiteral("\\\\"))
            code = 92;
    } else if (content.size() > 2 && content.startsWith(u'<') && content.endsWith(u'>')) {
        const QString name = content.mid(1, content.size() - 2).toLower();
        // The name is compared in lower case, so "<Left>" and "<LEFT>" both give 1.
        for (const auto& key : kKeys)
            if (name == QLatin1String(key.name))
                code = key.code;
    }
    // After a failure `position` is left unchanged. The caller reports the error at the event name
    // instead.
    if (code != 0)
        position = close + 1;
    return code;
}

std::int32_t GetButtonEventFlag(const QString& name, std::int32_t mode) {
    const QString lower = name.toLower();
    for (const auto& event : kButtonEvents)
        if (lower == QLatin1String(event.name))
            return mode == 2 ? event.clip : event.button;
    return 0;
}

std::int32_t GetClipEventFlag(const QString& name) {
    const QString lower = name.toLower();
    for (const auto& event : kClipEvents)
        if (lower == QLatin1String(event.name))
            return event.code;
    return 0;
}

std::int32_t ParseEventList(const QString& text, std::int32_t& position, bool clipNames,
                            std::int32_t mode, QString& error, std::uint8_t& keyCode) {
    const std::int32_t n = length(text);
    std::int32_t result = 0;
    for (;;) {
        const std::int32_t nameStart = SkipSpaceComment(text, position);
        std::int32_t end = FindTokenEnd(text, nameStart, QStringLiteral(")"), QStringLiteral(","));
        // Converts the 1-based start to the 0-based mid index. An empty name (end == nameStart)
        // gives length 0 and later kNeedName.
        const QString name = text.mid(nameStart - 1, std::max(0, end - nameStart));
        auto fail = [&](const QString& message) {
            error = message;
            position = nameStart;
            return 0;
        };
        std::int32_t bit = 0;
        if (clipNames) {
            bit = GetClipEventFlag(name);
        } else {
            bit = GetButtonEventFlag(name, mode);
            // The key string follows the keyPress name, as in keyPress "<Enter>", which gives 13.
            // ParseKeyCode moves `end` past the closing quote, so the list goes on from there.
            if (bit != 0 && name.toLower() == QLatin1String("keypress")) {
                const std::int32_t key = ParseKeyCode(text, end);
                if (key == 0)
                    return fail(kBadKey);
                keyCode = static_cast<std::uint8_t>(key);
            }
        }
        // Every table entry is nonzero, so a result of 0 always means failure. An unknown name is
        // quoted on a new line after the message.
        if (bit == 0)
            return fail(name.isEmpty() ? kNeedName
                                       : kUnknownName + QStringLiteral("\r\n\"") + name + u'"');
        result |= bit;
        const std::int32_t next = SkipSpaceComment(text, end);
        const QChar c = at(text, next);
        if (c == u')') {
            position = next + 1;
            return result;
        }
        if (c == u',') {
            // A comma followed only by blanks or comments up to the end of the text means the list
            // was never closed.
            if (SkipSpaceComment(text, next + 1) > n)
                return fail(kBadList);
            position = next + 1;
            continue;
        }
        // A "{" here means the ")" was left out, as in "on(press {".
        return fail(c == u'{' ? kNeedClose : kBadList);
    }
}

bool ParseEventBlock(const QString& text, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode) {
    std::int32_t pos = SkipSpaceComment(text, position);
    // Up to 11 characters are taken, the length of "onclipevent". Past the end the word is empty,
    // which signals that no handler is left.
    const QString word = pos <= length(text) ? text.mid(pos - 1, 11).toLower() : QString();
    if (word.isEmpty()) {
        position = 0;
        return true;
    }
    block.Position = pos;
    bool clipNames = false;
    std::int32_t keywordLength = 2;
    // Only mode 2 recognises onClipEvent. In mode 1 the keyword "onClipEvent(" is read as "on"
    // followed by "C", and fails with kNeedOpen.
    if (mode == 2 && word == QLatin1String("onclipevent")) {
        clipNames = true;
        keywordLength = 11;
    } else if (!word.startsWith(QLatin1String("on"))) {
        block.Text = kNeedOn;
        return false;
    } else if (mode == 2 && mdlSWFTag::CurrentSWFVersion < 6) {
        block.Text = QStringLiteral("SWF%1では、クリップアクションにOnイベントは使用できません。")
                         .arg(mdlSWFTag::CurrentSWFVersion);
        return false;
    }
    // Skips past the keyword (2 or 11 characters) and any blanks or comments before "(".
    pos = SkipSpaceComment(text, pos + keywordLength);
    if (at(text, pos) != u'(') {
        block.Text = kNeedOpen;
        return false;
    }
    ++pos;
    QString error;
    std::uint8_t keyCode = 0;
    const std::int32_t flags = ParseEventList(text, pos, clipNames, mode, error, keyCode);
    if (flags == 0) {
        // Here ParseEventList has left `pos` on the faulty name.
        block.Position = pos;
        block.Text = error;
        return false;
    }
    block.Flags = flags;
    block.KeyCode = keyCode;
    // This points at the ")" so that a missing "{" is reported right after the list.
    block.Position = pos - 1;
    pos = SkipSpaceComment(text, pos);
    if (at(text, pos) != u'{') {
        block.Text = kNeedBrace;
        return false;
    }
    // The search starts after the "{". FindBlockEnd returns 0 when the braces never balance.
    const std::int32_t close = FindBlockEnd(text, pos + 1);
    if (close == 0) {
        block.Position = length(text);
        block.Text = kNeedBraceEnd;
        return false;
    }
    // Position is the first character of the body, and Text is the text between the braces. For
    // "on(press){x}" the "{" is at 10 and the "}" at 12, so mid(10, 1) gives "x". `position` is
    // left on the "}" so the next call carries on after it.
    block.Position = pos + 1;
    block.Text = text.mid(pos, close - pos - 1);
    position = close;
    return true;
}

} // namespace mdlSWFAuthoring
