#include "generate/mdlSWFAuthoringInclude.h"

#include "core/MdlFileOperation.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "generate/ScriptText.h"
#include "generate/mdlSWFAuthoringScript.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mdlSWFAuthoring {
namespace {

using namespace scripttext;

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// A blank or one of the separators of the scanners.
bool isSeparatorAt(const QString& text, std::int32_t pos) {
    return FindNameEnd(text, pos, QChar(0)) == pos;
}

// 1-based position of `c` at or after `from`; length + 1 when absent.
std::int32_t findChar(const QString& text, QChar c, std::int32_t from) {
    const qsizetype i = text.indexOf(c, from - 1);
    return i < 0 ? length(text) + 1 : static_cast<std::int32_t>(i + 1);
}

// The line breaks (CR LF, lone CR, lone LF) among the positions from..to.
std::int32_t countLineBreaks(const QString& text, std::int32_t from, std::int32_t to) {
    std::int32_t lines = 0;
    to = std::min(to, length(text));
    for (std::int32_t pos = std::max(from, 1); pos <= to; ++pos) {
        const QChar c = at(text, pos);
        if (c == u'\n' && pos > from && at(text, pos - 1) == u'\r')
            continue;
        if (c == u'\r' || c == u'\n')
            ++lines;
    }
    return lines;
}

// True when `chain` lists `path` as one of its entries.
bool chainHolds(const QString& chain, const QString& path) {
    const QString entry = path + u',';
    return chain.startsWith(entry) || chain.contains(u',' + entry);
}

// The full stored path a directive names.
QString includePath(QString path, const QString& projectFolder) {
    path.replace(u'/', u'\\');
    if (!StoredPath::IsAbsolute(path)) {
        const QString folder =
            projectFolder.isEmpty()
                ? MdlFileOperation::AddPathSep(StoredPath::FromNative(mdlMain::ProgramFolder()))
                : projectFolder;
        path = folder + path;
    }
    return MdlFileOperation::CanonicalizePath(path);
}

// How an expansion ended. A circle or a missing file gives the caller a chain; any other failure
// leaves the caller's chain as it was, at every depth.
enum class Failure { None, Circle, Missing, Other };

struct Outcome {
    std::int32_t line = 0;
    Failure failure = Failure::None;
};

// An included file as one expansion found it: a file included again is neither looked up nor
// read again.
struct IncludedFile {
    bool exists = false;
    bool readable = false;
    std::int64_t size = 0;
    QString text;
};

// The text of an included file (code page 932); false when it cannot be read. An empty file is
// an empty text.
bool readIncluded(const QString& path, std::int64_t size, QString& included) {
    included.clear();
    if (size == 0)
        return true;
    QByteArray bytes;
    try {
        if (!mdlMain::LoadFileToArray(bytes, path))
            return false;
    } catch (const vb::VbError&) {
        return false;
    }
    included = vb::cp932::Decode(bytes);
    return true;
}

struct Expansion {
    const QString& projectFolder;
    // The caller's chain, the files being expanded (outermost first) and, after a circle or a
    // missing file, the chain the caller gets. The chain text is built only then.
    const QString& outerChain;
    QStringList nesting;
    QString failedChain;
    // Bytes that included files may still bring in.
    std::int64_t budget = MaxIncludedBytes;
    QHash<QString, IncludedFile> files;

    bool isExpanding(const QString& path) const {
        return nesting.contains(path) || chainHolds(outerChain, path);
    }
    QString chainThrough(const QString& path) const {
        QString chain = outerChain;
        for (const QString& file : nesting)
            chain += file + u',';
        return chain + path;
    }

    const IncludedFile& file(const QString& path) {
        const auto found = files.constFind(path);
        if (found != files.cend())
            return *found;
        IncludedFile entry;
        const QString native = StoredPath::ToNative(path);
        const QFileInfo info(native);
        entry.exists = !native.isEmpty() && info.isFile();
        if (entry.exists) {
            entry.size = info.size();
            // A file past the budget is never read.
            entry.readable =
                entry.size <= MaxIncludedBytes && readIncluded(path, entry.size, entry.text);
        }
        return *files.insert(path, std::move(entry));
    }
};

bool hasDirective(const QString& text) {
    return text.contains(QStringLiteral("#file"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("#include"), Qt::CaseInsensitive);
}

// Appends the expansion of `text` to `out`. Nested files append to the same builder, so each
// character of the result is copied once however deep it was included; on a failure the whole
// expansion is dropped.
Outcome expand(const QString& text, bool blCheck, Expansion& run, StringBuffer& out) {
    if (!hasDirective(text)) {
        out.Append(text);
        return {};
    }
    const std::int32_t n = length(text);
    std::int32_t line = 1;
    bool inBlockComment = false;
    std::int32_t segmentStart = 1;

    std::int32_t pos = 1;
    while (pos <= n) {
        const QChar c = at(text, pos);
        if (c == u'\r' || c == u'\n') {
            ++line;
            pos += c == u'\r' && at(text, pos + 1) == u'\n' ? 2 : 1;
            continue;
        }
        if (inBlockComment) {
            if (c == u'*' && at(text, pos + 1) == u'/') {
                inBlockComment = false;
                ++pos;
            }
            ++pos;
            continue;
        }
        if (isQuote(c)) {
            std::int32_t end = pos + 1;
            while (end <= n && at(text, end) != c)
                end += at(text, end) == u'\\' ? 2 : 1;
            line += countLineBreaks(text, pos + 1, end - 1);
            pos = end + 1;
            continue;
        }
        if (c == u'/') {
            const QChar next = at(text, pos + 1);
            if (next == u'/') {
                // Up to the first CR or LF, which the loop then counts.
                pos += 2;
                while (pos <= n && at(text, pos) != u'\r' && at(text, pos) != u'\n')
                    ++pos;
            } else {
                inBlockComment = next == u'*';
                pos += inBlockComment ? 2 : 1;
            }
            continue;
        }
        if (isSeparatorAt(text, pos)) {
            ++pos;
            continue;
        }
        std::int32_t tokenEnd = pos + 1;
        while (tokenEnd <= n && !isQuote(at(text, tokenEnd)) && !isSeparatorAt(text, tokenEnd))
            ++tokenEnd;
        const QString token = text.mid(pos - 1, tokenEnd - pos).toLower();
        if (token != QLatin1String("#file") && token != QLatin1String("#include")) {
            pos = tokenEnd;
            continue;
        }

        // A directive: the path in quotes after blanks and comments, else it stays as it is.
        const std::int32_t open = SkipSpaceComment(text, tokenEnd);
        const QChar quote = at(text, open);
        if (!isQuote(quote)) {
            pos = tokenEnd;
            continue;
        }
        const std::int32_t close = findChar(text, quote, open + 1);
        if (close == open + 1) {
            pos = tokenEnd;
            continue;
        }
        const QString path = includePath(text.mid(open, close - open - 1), run.projectFolder);
        if (run.isExpanding(path)) {
            run.failedChain = run.chainThrough(path);
            return {line, Failure::Circle};
        }
        const IncludedFile& file = run.file(path);
        if (!file.exists) {
            run.failedChain = path;
            return {-line, Failure::Missing};
        }
        out.Append(QStringView(text).mid(segmentStart - 1, pos - segmentStart));
        segmentStart = close + 1;

        const std::int64_t cost = std::max<std::int64_t>(file.size, MinIncludeCost);
        if (cost > run.budget || !file.readable)
            return {line, Failure::Other};
        run.budget -= cost;
        // A shared copy: the nested call may add files to the table.
        const QString included = file.text;
        run.nesting.append(path);
        Outcome nested;
        QString checked;
        if (blCheck) {
            // Expanded on its own and compiled; the text keeps nothing of it.
            StringBuffer alone;
            nested = expand(included, false, run, alone);
            checked = alone.ToString();
        } else {
            nested = expand(included, false, run, out);
        }
        run.nesting.removeLast();
        if (nested.failure != Failure::None)
            return {nested.line < 0 ? -line : line, nested.failure};
        QByteArray actions;
        if (blCheck && !CompileActionScript(actions, checked, mdlSWFTag::CurrentSWFVersion, true))
            return {line, Failure::Other};
        line += countLineBreaks(text, tokenEnd, close - 1);
        pos = close + 1;
    }
    if (segmentStart <= n)
        out.Append(QStringView(text).mid(segmentStart - 1));
    return {};
}

// The order written after "#initclip": a whole number of at least 0 (rounded to the nearest,
// halves to even); -1 for anything else.
std::int32_t initClipOrder(const QString& token) {
    const std::optional<double> value = vb::ParseNumber(token);
    if (!value || !std::isfinite(*value) || *value < -0.5 || *value >= 2147483647.5)
        return -1;
    return vb::CLng(*value);
}

const QString kNeedLineBreak = QStringLiteral("改行 が必要です。");
const QString kNeedEnd = QStringLiteral("#endinitclip が必要です。");
const QString kSecondBlock = QStringLiteral("#initclip は 1 つだけ使用できます。");

std::int32_t nextToken(const QString& text, std::int32_t pos) {
    return SkipSeparators(text, FindTokenEnd(text, pos + 1, QString(), QString()));
}

} // namespace

std::int32_t ExpandIncludes(QString& text, QString& chain, bool blCheck,
                            const QString& ProjectFolder) {
    if (!hasDirective(text))
        return 0;
    Expansion run{ProjectFolder, chain, {}, {}, MaxIncludedBytes, {}};
    StringBuffer out;
    out.Init(length(text));
    const Outcome outcome = expand(text, blCheck, run, out);
    if (outcome.failure == Failure::None)
        text = out.ToString();
    else if (outcome.failure != Failure::Other)
        chain = run.failedChain;
    return outcome.line;
}

bool ExtractInitClip(QString& text, InitClipBlock& block) {
    block.Text.clear();
    block.Order = -1;
    const std::int32_t n = length(text);
    bool found = false;
    std::int32_t pos = SkipSeparators(text, 1);
    while (pos < n) {
        if (text.mid(pos - 1, 9).toLower() != QLatin1String("#initclip")) {
            pos = nextToken(text, pos);
            continue;
        }
        if (found) {
            // One init action per frame: a second block is refused rather than dropped.
            block.StartPos = pos;
            block.Order = -1;
            block.Text = kSecondBlock;
            return false;
        }
        block.StartPos = pos;
        const qsizetype crlf = text.indexOf(QStringLiteral("\r\n"), pos - 1 + 9);
        if (crlf < 0) {
            block.Text = kNeedLineBreak;
            return false;
        }
        const std::int32_t lineEnd = static_cast<std::int32_t>(crlf + 1);
        const std::int32_t orderStart = SkipSeparators(text, pos + 9);
        if (orderStart < lineEnd) {
            const std::int32_t orderEnd = FindTokenEnd(text, orderStart, QString(), QString());
            block.Order = initClipOrder(text.mid(orderStart - 1, orderEnd - orderStart));
        }
        const std::int32_t bodyStart = lineEnd + 2;
        std::int32_t end = SkipSeparators(text, bodyStart);
        while (end < n && QStringView(text).mid(end - 1, 12) != QLatin1String("#endinitclip"))
            end = nextToken(text, end);
        if (end >= n) {
            block.Order = -1;
            block.Text = kNeedEnd;
            return false;
        }
        block.EndPos = end + 11;
        block.Text = text.mid(bodyStart - 1, end - bodyStart);
        found = true;
        pos = SkipSeparators(text, block.EndPos + 1);
    }
    if (found)
        text = text.left(block.StartPos - 1) + text.mid(block.EndPos);
    return true;
}

} // namespace mdlSWFAuthoring
