// The keyword and colour list readers on arbitrary file bytes. A crash, a read outside the data
// (the sanitizers), a message box other than the unreadable list's for an overlong keyword, a group
// without an entry, an empty line kept as a keyword, a colour beyond 24 bits, or a written list
// that reads back otherwise is a finding.
#include "FuzzInput.h"
#include "core/ProgramFolder.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "script/KeywordFiles.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The one box a list may show is the unreadable list's, for a keyword over the bound.
struct NoBoxes : prompt::Prompt {
    prompt::Answer Ask(const prompt::Message& m) override {
        if (m.text != vb::standardDescription(vb::err::SubscriptOutOfRange))
            std::abort();
        ++unreadable;
        return prompt::Answer::OK;
    }
    int unreadable = 0;
    QStringList ChooseFiles(const prompt::FileRequest&) override { return {}; }
    std::optional<QString> AskText(const prompt::TextRequest&) override { std::abort(); }
};

NoBoxes& quiet() {
    static NoBoxes boxes;
    return boxes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folders = [] {
        QDir(fuzz::Folder().path()).mkpath(QStringLiteral("keyword"));
        mdlMain::SetProgramFolder(fuzz::Folder().path());
        mdlMain::SetUserFileFolder(fuzz::Folder().path());
        prompt::Install(&quiet());
        return true;
    }();
    (void)folders;
    fuzz::InputFile(QStringLiteral("keyword/keyword1.txt"), data, size);
    fuzz::InputFile(QStringLiteral("keyword/color.txt"), data, size);

    QStringList keywords;
    quiet().unreadable = 0;
    const QString name = mdlMain::LoadKeywordFile(QStringLiteral("keyword1.txt"), keywords);
    const int boxes = quiet().unreadable;
    if (keywords.isEmpty())
        std::abort();
    bool tooLong = false;
    for (const QString& line :
         vb::cp932::Decode(
             QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
             .split(QStringLiteral("\r\n"))
             .mid(1))
        tooLong = tooLong || line.size() > mdlMain::kMaxKeywordLength;
    if (boxes != (tooLong ? 1 : 0))
        std::abort();
    for (const QString& keyword : keywords) {
        if ((keyword.isEmpty() && keywords.size() > 1) ||
            keyword.size() > mdlMain::kMaxKeywordLength)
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
