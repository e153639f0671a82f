#pragma once

#include <QString>

#include <cstdint>

class StringBuffer;

namespace mdlSWFAuthoring {

// Fills the page template beside a movie: each "<<NAME>>" placeholder is replaced, every
// occurrence and in a fixed order, by the movie's values and the [HTML] settings. `swfVersion` is
// the project's version; the named anchors (the TAB-terminated label names that generation
// collected, or none) are written only for SWF 6 and later with NamedAnchors on. Every text the
// user or a project file supplies (settings, file name, label names) is HTML-escaped, and anchor
// names are quoted, so no inserted text can break out of its attribute or add markup.
void MkHtmlFromTemplate(QString& page, std::int32_t swfVersion, const QString& fileName,
                        std::int32_t width, std::int32_t height, const StringBuffer* anchors);

} // namespace mdlSWFAuthoring
