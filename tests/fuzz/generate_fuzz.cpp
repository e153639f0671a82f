// Generation of whole movies from arbitrary project file bytes: whatever the file holds (library
// loops, folder counts, frame-by-frame tables, frame and depth counts), generation either writes
// a movie or refuses with an error; a crash or a sanitizer report is a finding.
#include "FuzzInput.h"
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoring.h"
#include "import/vector/VectorKind.h"
#include "model/project/ProjectReader.h"
#include "model/timeline/clsLayer.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTag.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        RegisterVectorKind(fuzz::Folder().path());
        mdlSWFAuthoring::InstallGeneration();
        return true;
    }();
    (void)ready;
    const QString path =
        StoredPath::FromNative(fuzz::InputFile(QStringLiteral("input.jxv"), data, size));
    static const QString out = fuzz::PathOf(QStringLiteral("out.swf"));
    ProjectContent content;
    if (!ProjectReader::LoadProject(path, false, content))
        return 0;
    // Long timelines of many layers are valid but slow: keep each input quick.
    const std::int64_t work = static_cast<std::int64_t>(TimelineFrameCount(*content.colMainLayer)) *
                              (content.colMainLayer->Count() + 1);
    if (work > 200000)
        return 0;
    mdlSWFTag::CurrentSWFVersion = content.SWFVersion;
    try {
        mdlSWFAuthoring::MakeSWF(content.MainWidth * 20, content.MainHeight * 20, content.FrameRate,
                                 content.colSymbol, content.colMainLayer,
                                 std::make_shared<clsFontAdmin>(), out, nullptr, false, 0xFFFFFF,
                                 nullptr);
    } catch (const vb::VbError&) {
        // A refused or failed run is an answer, not a finding.
    }
    return 0;
}
