#pragma once

#include <QString>

// Text with every CR LF, then every remaining CR, turned into LF: the line break of text tags.
inline QString SWFLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
