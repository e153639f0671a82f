#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The keyword lists "keyword1.txt" to "keyword5.txt" and the colour list "color.txt": code page
// 932 text with CR LF line breaks. Each is read from "keyword" in the user's file folder when it
// exists there, else from "keyword/default" in the program folder; only the user's copy is ever
// written.
namespace mdlMain {

// A list file beyond this size is not read, and a keyword line beyond this length is dropped;
// either is reported as an unreadable list. Lists of real use hold a few kilobytes of words
// each; the bounds keep the reading and the colouring table small whatever a file holds.
inline constexpr qint64 kMaxKeywordFileBytes = qint64(1) << 20;
inline constexpr qsizetype kMaxKeywordLength = 255;

// The path a list named `name` is read from; empty when neither copy exists.
QString KeywordFilePath(const QString& name);

// Replaces `keywords` by the group's keywords (file order, empty lines dropped, nothing trimmed;
// one empty string when there are none) and returns the group's name, line 1. A missing,
// empty or unreadable file gives an empty name and no keywords, without a message; a file over
// kMaxKeywordFileBytes gives them too, and a keyword over kMaxKeywordLength is dropped, each
// with the message of an unreadable list.
QString LoadKeywordFile(const QString& name, QStringList& keywords);

// The eight colours of "color.txt" as 0xRRGGBB (red in bits 16 to 23), in line order: comments,
// numbers, strings, keyword groups 1 to 5. A line "#" followed by hexadecimal digits (any case)
// is read as a number with the low 24 bits kept; a missing file, and each missing, empty,
// non-numeric or overflowing line among the first eight, give `fallback` for its colours; a file
// over kMaxKeywordFileBytes gives `fallback` for all, with the message of an unreadable list.
std::array<std::int32_t, 8> ReadColorFile(std::int32_t fallback);

// The user's copy of a list: `name` in "keyword" of the user's file folder.
QString UserKeywordFilePath(const QString& name);

// Writes a keyword list to `path`: the name, CR LF, the keywords joined by CR LF. A group without
// keywords (one empty string) is the name and CR LF. The file's folder is made when missing.
// False when the file could not be written (an existing one then stays as it was), with the
// file and the system's reason in `failure` when given.
bool WriteKeywordFile(const QStringList& keywords, const QString& name, const QString& path,
                      QString* failure = nullptr);

// Writes the colour list "color.txt" into the user's "keyword" folder, made when missing: each
// colour (red in the low byte) as "#RRGGBB", joined by CR LF. False when it could not be
// written, with the file and the reason in `failure` when given.
bool WriteColorFile(const std::array<std::int32_t, 8>& colors, QString* failure = nullptr);

} // namespace mdlMain
