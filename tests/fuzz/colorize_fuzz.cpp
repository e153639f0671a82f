// The colouring pass on arbitrary text, and the box's document of its result. A crash, a read
// outside the data (the sanitizers), a changed length, runs out of order or outside the text, or
// a document that reads back with another text or other runs is a finding.
#include "script/ColorizeScript.h"
#include "script/ScriptRtf.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const KeywordTable keywords = [] {
        KeywordTable table;
        table.Load({QStringList{"stop", "play"}, QStringList{"Play", "trace"},
                    QStringList{QString()}, QStringList{QString::fromUtf8("表示")},
                    QStringList{"_root"}});
        return table;
    }();
    static const QString header =
        ScriptRtf::Header(ScriptRtf::Template(QString::fromUtf8("ＭＳ ゴシック"), 10),
                          ScriptRtf::ColorEntries({1, 2}));
    // UTF-16 units as the box holds them, with its line breaks: CR LF only.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));

    const ColorizedScript out = ColorizeScript(text, keywords);
    if (out.text.size() != text.size())
        std::abort();
    std::int32_t end = 0;
    for (const ColorRun& run : out.runs) {
        if (run.start < end || run.length <= 0 || run.start + run.length > out.text.size())
            std::abort();
        end = run.start + run.length;
    }
    const ScriptRtf::Content read = ScriptRtf::Read(ScriptRtf::Document(header, out));
    if (read.text != out.text || read.runs != out.runs)
        std::abort();
    return 0;
}
