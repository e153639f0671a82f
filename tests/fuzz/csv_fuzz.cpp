// The cell table's text files on arbitrary bytes. Reading a file and saving the table must give
// a file that reads and saves to the same bytes again: the writer's text is the parser's fixed
// point. A crash, a read outside the data (the sanitizers) or a second save that differs from the
// first is a finding.
#include "FuzzInput.h"
#include "core/clsCSV.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Loads `from` into a fresh table and saves it as `to`; the saved bytes.
QByteArray reload(const QString& from, const QString& to) {
    clsCSV csv;
    if (!csv.LoadFromFile(from) || !csv.SaveToFile(to))
        std::abort();
    return readAll(to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0; // an empty file raises the subscript error by design
    const QString input = fuzz::InputFile(QStringLiteral("input.csv"), data, size);
    static const QString once = fuzz::PathOf(QStringLiteral("once.csv"));
    static const QString twice = fuzz::PathOf(QStringLiteral("twice.csv"));
    const QByteArray first = reload(input, once);
    if (reload(once, twice) != first)
        std::abort();
    return 0;
}
