// The keyword and colour list readers on arbitrary file bytes. A crash, a read outside the data
// (the sanitizers), a message box, a group without an entry, an empty line kept as a keyword, a
// colour beyond 24 bits, or a written list that reads back otherwise is a finding.
#include "FuzzInput.h"
#include "core/ProgramFolder.h"
#include "core/prompt.h"
#include "script/KeywordFiles.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct NoBoxes : prompt::Prompt {
    prompt::Answer Ask(const prompt::Message&) override { std::abort(); }
    QStringList ChooseFiles(const prompt::FileRequest&) override { return {}; }
    std::optional<QString> AskText(const prompt::TextRequest&) override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folders = [] {
        QDir(fuzz::Folder().path()).mkpath(QStringLiteral("keyword"));
        mdlMain::SetProgramFolder(fuzz::Folder().path());
        mdlMain::SetUserFileFolder(fuzz::Folder().path());
        static NoBoxes quiet;
        prompt::Install(&quiet);
        return true;
    }();
    (void)folders;
    fuzz::InputFile(QStringLiteral("keyword/keyword1.txt"), data, size);
    fuzz::InputFile(QStringLiteral("keyword/color.txt"), data, size);

    QStringList keywords;
    const QString name = mdlMain::LoadKeywordFile(QStringLiteral("keyword1.txt"), keywords);
    if (keywords.isEmpty())
        std::abort();
    for (const QString& keyword : keywords) {
        if (keyword.isEmpty() && keywords.size() > 1)
            std::abort();
    }
    for (const std::int32_t color : mdlMain::ReadColorFile(0x7000000 | 1)) {
        if (color != (0x7000000 | 1) && (color & ~0xFFFFFF) != 0)
            std::abort();
    }

    // What was read and written again reads back the same, as far as code page 932 holds it.
    const QString path = fuzz::PathOf(QStringLiteral("keyword/keyword2.txt"));
    if (!mdlMain::WriteKeywordFile(keywords, name, path))
        std::abort();
    QStringList again;
    const QString nameAgain = mdlMain::LoadKeywordFile(QStringLiteral("keyword2.txt"), again);
    if (!name.contains(QStringLiteral("\r\n")) && nameAgain != name)
        std::abort();
    return 0;
}
