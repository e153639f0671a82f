#pragma once

#include <QString>

class clsPropertyText;

namespace mdlMain {

// Reads a text file (a stored path) of the system code page (932) into the text's InitialText;
// false, with the text unchanged, when the file cannot be read.
bool LoadSymbolText(clsPropertyText& text, const QString& path);

} // namespace mdlMain
