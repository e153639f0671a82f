#pragma once

#include <QByteArrayView>
#include <QString>

class clsPropertyText;

namespace mdlMain {

// The text of a text file's bytes. A file that starts with the UTF-8 byte-order mark (dropped
// from the text), or that is well-formed UTF-8 with at least one multi-byte sequence, is UTF-8;
// anything else is the system code page (932), plain ASCII included. Code page 932 bytes that
// happen to be well-formed UTF-8 as well (half-width katakana in pairs such as "ﾃｽ", C3 BD) read
// as UTF-8: such files are few and short, and UTF-8 is the text files' encoding on this system.
QString DecodeTextFile(QByteArrayView bytes);

// Reads a text file (a stored path) into the text's InitialText, decoded as DecodeTextFile
// says; false, with the text unchanged, when the file cannot be read.
bool LoadSymbolText(clsPropertyText& text, const QString& path);

} // namespace mdlMain
