// The cell table's text files on arbitrary bytes. A table read from a file and saved must read
// back with the same cells, and save to the same bytes again: the writer's text is the parser's
// fixed point; the same bytes handed to a background parse in pieces must give the same table,
// and so must they handed over whole, which a background parse takes in two halves at once. A
// crash, a read outside the data (the sanitizers), a cell that changes or a second save that
// differs from the first is a finding.
#include "FuzzInput.h"
#include "core/clsCSV.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Loads `from` into `csv` and saves it as `to`; the saved bytes.
QByteArray reload(clsCSV& csv, const QString& from, const QString& to) {
    if (!csv.LoadFromFile(from) || !csv.SaveToFile(to))
        std::abort();
    QFile file(to);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

// Every text handed over whole is parsed in two halves, however short.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    clsCSV::SplitFrom(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0; // an empty file raises the subscript error on purpose
    const QString input = fuzz::InputFile(QStringLiteral("input.csv"), data, size);
    static const QString once = fuzz::PathOf(QStringLiteral("once.csv"));
    static const QString twice = fuzz::PathOf(QStringLiteral("twice.csv"));
    clsCSV first;
    clsCSV second;
    const QByteArray saved = reload(first, input, once);
    if (reload(second, once, twice) != saved)
        std::abort();
    if (second.Rows() != first.Rows() || second.colS() != first.colS())
        std::abort();
    // Handed to a background parse in pieces, cut anywhere, the bytes give the same table.
    const std::size_t piece = 1 + data[0] % 7;
    clsCSV streamed;
    streamed.LoadInBackground([&](clsCSV::TextFeed& feed) {
        feed.Length(static_cast<qsizetype>(size));
        for (std::size_t at = 0; at < size; at += piece)
            feed.Add(QByteArrayView(data + at, static_cast<qsizetype>(std::min(piece, size - at))));
    });
    if (streamed.FileBytes() != saved || streamed.colS() != first.colS())
        std::abort();
    // Handed over whole, the bytes are parsed in two halves at once, as a large text is; they
    // read as the parse on this thread gives them, while the table fills and once it is settled.
    clsCSV halves;
    halves.LoadInBackground([&] {
        return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    });
    // Every row, or rows spread over the table, up to 64 cells of each.
    const std::int32_t width = std::min(first.colS(), 64);
    const std::int32_t step = std::max(1, first.Rows() * width >> 16);
    for (std::int32_t y = 0; y < first.Rows(); y += step) {
        first.SetPosition(0, y);
        halves.SetPosition(0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            if (halves.ValueView() != first.ValueView())
                std::abort();
            halves.Right();
            first.Right();
        }
    }
    if (halves.FileBytes() != saved || halves.Rows() != first.Rows() ||
        halves.colS() != first.colS())
        std::abort();
    // Cell by cell, where the table is small enough to walk.
    if (std::int64_t(first.Rows()) * first.colS() > (1 << 16))
        return 0;
    for (std::int32_t y = 0; y < first.Rows(); ++y)
        for (std::int32_t x = 0; x < first.colS(); ++x)
            if (first.GetValue(x, y) != second.GetValue(x, y))
                std::abort();
    return 0;
}
