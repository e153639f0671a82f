#pragma once

#include "script/ColorizeScript.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The rich-text documents of the script box: the subset its empty-document template and the
// colouring pass use. Lines of the text end with CR LF; colours are 0xRRGGBB.
namespace ScriptRtf {

// The box's document of an empty text in `fontName` at `fontSize` points, cut before its last
// CR LF "\par".
QString Template(const QString& fontName, float fontSize);

// The colour entries "\redR\greenG\blueB;" of `colors` in order, then "}".
QString ColorEntries(const std::vector<std::int32_t>& colors);

// The template with the colour table put in before "\viewkind" (slot 0 empty) or in place of a
// table "{\colortbl\...}" (slot 0 black), followed by "\cf9 ".
QString Header(const QString& templ, const QString& entries);

// The document of a coloured script: header, the text with every run wrapped in "\cfN " and
// "\cf9 ", backslashes, braces and line breaks escaped (double-byte characters whose trail byte
// is a backslash as "\'hh" pairs), and CR LF "\par }".
QString Document(const QString& header, const ColorizedScript& script);

// What a document holds: its text (CR LF breaks), the coloured stretches (every "\cfN" other than
// 9 up to the next colour change), its colour table (slot 0 first) and its font.
struct Content {
    QString text;
    std::vector<ColorRun> runs;
    std::vector<std::int32_t> colors;
    QString fontName;
    float fontSize = 0;
};

// Reads a document; unknown control words are skipped, groups nest at most a fixed depth.
Content Read(QStringView rtf);

} // namespace ScriptRtf
