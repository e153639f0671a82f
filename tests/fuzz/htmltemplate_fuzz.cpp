// The page template, which the user edits beside the program, filled on arbitrary text. The first
// byte chooses the options (bits 0-2: play, menu off, a scale; bit 3: anchors; bits 4-5: the
// version); the rest is the template in code page 932, and its first line, when there are two,
// also serves as the label names of the anchors. A crash, a read outside the data, or a template
// without "<<" that comes back changed is a finding.
#include "FuzzInput.h"
#include "core/ProgramFolder.h"
#include "core/StringBuffer.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/mdlSWFTag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const bool settings = [] {
        mdlMain::SetUserFileFolder(fuzz::Folder().path());
        return true;
    }();
    (void)settings;
    const std::uint8_t flags = data[0];
    mdlMain::SaveHtmlPlay((flags & 1) != 0);
    mdlMain::SaveHtmlMenu((flags & 2) == 0);
    mdlMain::SaveHtmlScale((flags & 4) != 0 ? QStringLiteral("noborder") : QString());
    static constexpr std::int32_t versions[] = {4, 5, 6, 8};
    mdlSWFTag::CurrentSWFVersion = versions[(flags >> 4) & 3];

    const QString text = vb::cp932::Decode(
        QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    StringBuffer anchors;
    const auto lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd >= 0)
        anchors.Append(QStringView(text).left(lineEnd));

    QString page = text;
    mdlSWFAuthoring::MkHtmlFromTemplate(page, mdlSWFTag::CurrentSWFVersion,
                                        QStringLiteral("a&b.swf"), 320, 240,
                                        (flags & 8) != 0 ? &anchors : nullptr);
    if (!text.contains(QStringLiteral("<<")) && page != text)
        std::abort();
    return 0;
}
