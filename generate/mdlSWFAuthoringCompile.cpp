/*
 * Bridges the movie builder to the ActionScript compiler. A script gets LF line ends and a
 * trailing NUL, is encoded as UTF-8 or code page 932, and is compiled through a process-wide cache
 * keyed by those bytes and the version. ParseCompileError splits a failed compile's code page 932
 * error text into message, token and warnings. It also gives a line number shifted by the script's
 * first line. ScriptCompiler wraps CompileActionScript as the ActionScriptCompiler interface.
 */
#include "generate/mdlSWFAuthoringCompile.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "platform/actionscript/aclib.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace mdlSWFAuthoring {
namespace {

const QString kSource = QStringLiteral("mdlSWFAuthoring.ParseCompileError");

void takeTrailingCrLf(QString& s) {
    if (s.endsWith(QStringLiteral("\r\n")))
        s.chop(2);
}

// The text after the first ":" of a line, the whole line when it has none.
QString afterColon(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? line : line.mid(colon + 1);
}

// The compiler's results by source bytes and version. A movie compiles the same scripts again
// and again (each effect key frame its letters' handlers), and a result depends on nothing
// else. Emptied when it holds too much; any thread may compile.
class CompiledScripts {
public:
    aclib::CompileResult Compile(const QByteArray& source, std::int32_t version) {
        QByteArray key = source;
        // The version's raw bytes follow the source, so the same text compiled for two versions
        // gets two entries.
        key.append(reinterpret_cast<const char*>(&version), sizeof version);
        {
            const std::lock_guard lock(mutex_);
            const auto found = results_.constFind(key);
            if (found != results_.constEnd())
                return *found;
        }
        // The compiler runs outside the lock. Two threads missing the same key both compile, and
        // the later insert replaces the earlier entry with an equal result.
        aclib::CompileResult compiled = aclib::compileSWFActionCode(source, version);
        const std::lock_guard lock(mutex_);
        bytes_ += key.size() + compiled.actions.size() + compiled.message.size();
        // When the entry count reaches 4096 or the byte total passes 16 MiB, the whole cache is
        // dropped and the total restarts with the new entry alone.
        if (results_.size() >= kMaxScripts || bytes_ > kMaxBytes) {
            results_.clear();
            bytes_ = key.size() + compiled.actions.size() + compiled.message.size();
        }
        results_.insert(key, compiled);
        return compiled;
    }

private:
    static constexpr qsizetype kMaxScripts = 4096;
    // 16 << 20 = 16,777,216 bytes, counting key, actions and message of every entry.
    static constexpr qsizetype kMaxBytes = 16 << 20;
    std::mutex mutex_;
    QHash<QByteArray, aclib::CompileResult> results_;
    qsizetype bytes_ = 0;
};

} // namespace

bool CompileActionScript(QByteArray& result, const QString& source, std::int32_t nVersion,
                         bool blUTF8) {
    static CompiledScripts compiledScripts;
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text += QChar(0);
    // Below version 6 the text is always code page 932, whatever blUTF8 says.
    const QByteArray bytes = blUTF8 && nVersion >= 6 ? text.toUtf8() : vb::cp932::Encode(text);
    const aclib::CompileResult compiled = compiledScripts.Compile(bytes, nVersion);
    // An empty result empties the array too: stale actions of an earlier compile must not
    // stand for an empty script.
    result = compiled.ok ? compiled.actions : compiled.message;
    return compiled.ok;
}

std::int32_t ParseCompileError(const QByteArray& errorBytes, std::int32_t nFirstLine,
                               QString& message, QString& token, QString& warnings) {
    const QStringList lines = vb::cp932::Decode(errorBytes).split(u'\n');
    message.clear();
    token.clear();
    warnings.clear();

    // Example: "Error: bad\nnear x\nLine 3: at 'y'" with nFirstLine 10 gives message " bad\r\nnear
    // x" (the space after the colon is kept), token "y", and returns 3 + 10 − 1 = 12.
    message = afterColon(lines.value(0));
    if (!message.isEmpty())
        message += QStringLiteral("\r\n");
    qsizetype i = 1;
    for (; i < lines.size() && !lines[i].startsWith(QStringLiteral("Line ")); ++i)
        message += lines[i] + QStringLiteral("\r\n");
    takeTrailingCrLf(message);
    if (i >= lines.size())
        return nFirstLine;

    const QString& lineText = lines[i];
    const qsizetype blank = lineText.indexOf(u' ');
    const qsizetype colon = lineText.indexOf(u':');
    // The line starts with "Line ", so blank is 4; a line without a colon gives colon −1 and
    // raises error 5 here.
    if (colon < blank)
        vb::raise(vb::err::InvalidArgument, kSource);
    // The text between the first blank and the colon must be a number; vb::CLng raises otherwise.
    const std::int32_t number = vb::CLng(QStringView(lineText).mid(blank + 1, colon - blank - 1));
    // The quoted token is searched only from the colon on, so quotes before it are ignored.
    const qsizetype open = lineText.indexOf(u'\'', colon);
    const qsizetype close = open < 0 ? -1 : lineText.indexOf(u'\'', open + 1);
    if (close < 0)
        vb::raise(vb::err::InvalidArgument, kSource);
    token = lineText.mid(open + 1, close - open - 1);

    // Lines between the "Line " line and the first "Warning:" line belong to neither the message
    // nor the warnings.
    for (++i; i < lines.size() && !lines[i].startsWith(QStringLiteral("Warning:")); ++i) {
    }
    if (i < lines.size()) {
        warnings = afterColon(lines[i]);
        if (!warnings.isEmpty())
            warnings += QStringLiteral("\r\n");
        for (++i; i < lines.size(); ++i)
            warnings += lines[i] + QStringLiteral("\r\n");
        takeTrailingCrLf(warnings);
    }
    return number + nFirstLine - 1;
}

ActionScriptCompiler& ScriptCompiler() {
    // A function-local static, so the process has one compiler object, built on the first call.
    struct Compiler final : ActionScriptCompiler {
        bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                                 bool blUTF8) override {
            return mdlSWFAuthoring::CompileActionScript(out, script, version, blUTF8);
        }
    };
    static Compiler compiler;
    return compiler;
}

} // namespace mdlSWFAuthoring
