#pragma once

#include <QString>

#include <cstdint>

// The directives of the script preprocessor: "#include" and "#file" bring in the text of other
// script files, and a "#initclip" ... "#endinitclip" block of a sprite's frame script becomes its
// init action. Positions are 1-based; paths are in the stored form (core/StoredPath.h).
namespace mdlSWFAuthoring {

// The "#initclip" block cut out of a frame script.
struct InitClipBlock {
    // Position of the "#" of "#initclip".
    std::int32_t StartPos = 0;
    // Position of the last character of "#endinitclip".
    std::int32_t EndPos = 0;
    // The init-action order written after "#initclip"; -1 when none was given.
    std::int32_t Order = -1;
    // The block's text (the line break before "#endinitclip" included), or the error text.
    QString Text;
};

// The most bytes one expansion reads from included files, every inclusion counted again and at
// least MinIncludeCost: far above any real script, it stops files that include the next one
// several times at every level from multiplying the text (or, with small files, the work)
// without end.
inline constexpr std::int64_t MaxIncludedBytes = 16 * 1024 * 1024;
inline constexpr std::int64_t MinIncludeCost = 4096;

// Replaces every "#include" and "#file" directive (any letter case; outside comments and string
// literals; the path in double or single quotes) by the text of the named file, read in code
// page 932 and expanded the same way. A relative path is taken in `ProjectFolder` (the open
// project's folder with its trailing "\"), or in the program's folder while that is empty.
// With blCheck each file the text names is compiled alone for the current SWF version instead
// and its directive is dropped.
// `chain` lists the files being expanded, each followed by ","; the top call passes "".
// Result 0: `text` holds the expanded script. Otherwise `text` is unchanged and the result is
// the line of the failing directive in `text`: negative when a file is missing (`chain` is then
// its path); positive for a circle (`chain` ends with the path that closed it), or, with `chain`
// unchanged, a file that cannot be read, does not compile in check mode, or would take the
// expansion past MaxIncludedBytes.
std::int32_t ExpandIncludes(QString& text, QString& chain, bool blCheck,
                            const QString& ProjectFolder);

// Cuts the "#initclip" block (the directive's letter case is free; "#endinitclip" must be
// written in lower case) out of a frame script. True, with the script left without the block,
// also when there is none (empty Text, Order -1). False with the error text in block.Text and
// `text` unchanged when the directive's line has no CR LF, the block no "#endinitclip", or the
// script a second "#initclip" (StartPos then the second one's position).
bool ExtractInitClip(QString& text, InitClipBlock& block);

} // namespace mdlSWFAuthoring
