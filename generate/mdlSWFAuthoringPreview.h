#pragma once

#include "core/WholeFile.h"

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

// Reads the page template "template.txt" beside the program (code page 932) into `page`. False
// when it is missing, empty or unreadable; an empty file first gets the file reader's message.
bool LoadPageTemplate(QString& page);

// Writes the page in code page 932 to `pagePath`, replacing a file. False, with nothing written,
// when the page would take the place of the movie at `moviePath` or the write fails. A preview's
// page needs no `sync` to the disk.
bool SavePage(const QString& page, const QString& pagePath, const QString& moviePath,
              WholeFile::Sync sync = WholeFile::Sync::ToDisk);

// The page the generate command writes beside a movie (native path): the template filled for the
// movie's file name, the movie size in pixels and its anchors, saved as the movie's title followed
// by ".html" in its folder. A template that cannot be read, a page that would replace the movie
// and a failed write are each reported in a warning box; the movie stays.
void WriteMoviePage(const QString& moviePath, std::int32_t width, std::int32_t height,
                    const StringBuffer& anchors);

} // namespace mdlSWFAuthoring
