// The script directives on arbitrary script text: include expansion, inline and in check mode,
// over a folder of include files (nested, circular, diamond, empty, missing, failing to compile,
// and the input itself as a file the script can include), then the init-clip block of the text
// before and after expansion. The first byte chooses the mode and whether the project has a
// folder; the rest is the script in code page 932. A crash, a read outside the data (the
// sanitizers), a failure that changes the text, an expansion without directives that changes it,
// or a cut that does not remove exactly the block's characters is a finding.
#include "FuzzInput.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringInclude.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = fuzz::PathOf(QStringLiteral("project/") + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The stored project folder, with the include files written once.
const QString& projectFolder() {
    static const QString folder = [] {
        writeFile(QStringLiteral("a.as"), "A();\r\n#include 'b.as'\r\n#include \"b.as\"\r\n");
        writeFile(QStringLiteral("b.as"), "B(\"\x95\\\x8e\xa6\");");
        writeFile(QStringLiteral("self.as"), "#include 'self.as'");
        writeFile(QStringLiteral("loop1.as"), "#file 'loop2.as'");
        writeFile(QStringLiteral("loop2.as"), "\n#file 'loop1.as'");
        writeFile(QStringLiteral("empty.as"), QByteArray());
        writeFile(QStringLiteral("sub/c.as"), "#include '../a.as'\r\n#include 'sub/d.as'");
        writeFile(QStringLiteral("sub/d.as"), "#initclip 1\r\nD();\r\n#endinitclip\r\n");
        writeFile(QStringLiteral("bad.as"), "trace(;");
        mdlMain::SetProgramFolder(fuzz::PathOf(QStringLiteral("project")));
        return StoredPath::FromNative(fuzz::PathOf(QStringLiteral("project"))) + u'\\';
    }();
    return folder;
}

bool hasDirective(const QString& text) {
    return text.contains(QStringLiteral("#file"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("#include"), Qt::CaseInsensitive);
}

void checkInitClip(const QString& script) {
    QString text = script;
    mdlSWFAuthoring::InitClipBlock block;
    if (!mdlSWFAuthoring::ExtractInitClip(text, block)) {
        if (text != script || block.Text.isEmpty())
            std::abort();
        return;
    }
    if (text == script)
        return;
    const qsizetype cut = qsizetype(block.EndPos) - block.StartPos + 1;
    if (block.StartPos < 1 || cut < 9 || text.size() != script.size() - cut ||
        text != script.left(block.StartPos - 1) + script.mid(block.EndPos) ||
        !script.mid(block.StartPos - 1, cut).contains(block.Text))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QString& folder = projectFolder();
    const bool check = (data[0] & 1) != 0;
    const QString base = (data[0] & 2) != 0 ? QString() : folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    writeFile(QStringLiteral("input.as"), bytes);
    const QString script = vb::cp932::Decode(bytes);

    QString text = script;
    QString chain;
    const std::int32_t result = mdlSWFAuthoring::ExpandIncludes(text, chain, check, base);
    if (result != 0 && text != script)
        std::abort();
    if (result < 0 && chain.isEmpty())
        std::abort();
    if (result == 0 && !hasDirective(script) && text != script)
        std::abort();
    checkInitClip(script);
    if (result == 0)
        checkInitClip(text);
    return 0;
}
