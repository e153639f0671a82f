#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "bytes[";
    for (qsizetype i = 0; i < b.size(); ++i)
        *os << (i ? " " : "") << QByteArray(1, b[i]).toHex().toStdString();
    *os << ']';
}
