#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Private-profile files ("INI" files) in code page 932. A line "[name]" opens a section; lines
// "key=value" follow it. Section and key names match without regard to letter case, compared as
// decoded text; where a name occurs twice, the first occurrence wins. Blanks around names and
// values do not count; lines that start with ";" and lines of no other form are read as nothing.
// A write changes only the line of its key (or adds one, with its section when missing), keeps
// every other line byte for byte, ends the lines it writes with CR LF and replaces the file whole.
// Paths are native paths.
namespace ini {

// The bytes of the key's value with the blanks around it removed; nothing when the section or key
// is missing.
std::optional<QByteArray> FindValue(QByteArrayView text, QStringView section, QStringView key);

// `text` with the key's value replaced, or the key added at the end of its section (the section
// added at the end of the text when missing); without a value, `text` without the key.
QByteArray SetValue(QByteArrayView text, QStringView section, QStringView key,
                    const std::optional<QString>& value);

// The number at the start of the key's value: an optional sign and decimal digits, wrapping to 32
// bits; 0 when the value does not start with one. `defaultValue` when the file, section or key is
// missing or the value is empty.
std::int32_t GetPrivateProfileInt(QStringView section, QStringView key, std::int32_t defaultValue,
                                  const QString& path);

// The key's value as read into a buffer of `size` bytes: at most size - 1 bytes of it, never half
// a two-byte character, up to its first NUL. `defaultText` (cut the same way) when the file,
// section or key is missing.
QString GetPrivateProfileString(QStringView section, QStringView key, QStringView defaultText,
                                std::int32_t size, const QString& path);

// Sets the key to `value`, or removes it for no value, creating the file and the section when
// missing. The new file is written beside the old one and takes its place once complete, so a
// failure leaves the old file as it was. False when the file was not changed as asked: it cannot
// be read or written, or a name or the value holds a line break.
bool WritePrivateProfileString(QStringView section, QStringView key,
                               const std::optional<QString>& value, const QString& path);

// `text` without the first section of the name: its header and every line up to the next section.
QByteArray RemoveSection(QByteArrayView text, QStringView section);

// Removes the section with all its keys; true also when there was none. As
// WritePrivateProfileString, the file is replaced whole or left as it was.
bool DeleteSection(QStringView section, const QString& path);

} // namespace ini
