/*
 * Colours the script box from precomputed runs: Runs stores the runs and their nine colours and
 * rehighlights, and highlightBlock paints the part of each run inside one block.
 */
#include "script/ScriptHighlighter.h"

#include <QTextBlock>

#include <algorithm>

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void ScriptHighlighter::Runs(std::vector<ColorRun> runs, const std::array<QColor, 9>& colors) {
    if (runs.empty() && runs_.empty())
        return;
    runs_ = std::move(runs);
    colors_ = colors;
    rehighlight();
}

void ScriptHighlighter::highlightBlock(const QString& text) {
    if (runs_.empty())
        return;
    const std::int32_t begin = currentBlock().position();
    const std::int32_t end = begin + std::int32_t(text.size());
    // The first run that ends inside or after the block.
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), begin, [](std::int32_t at, const ColorRun& r) {
            return at < r.start + r.length;
        });
    // Run ends rise with the runs, which the binary search above needs; block 10 to 15 with runs
    // {8,5} and {14,6} starts at {8,5} and paints offsets 0 to 3, then 4 to 5.
    for (; run != runs_.end() && run->start < end; ++run) {
        const std::int32_t from = std::max(run->start, begin);
        const std::int32_t to = std::min(run->start + run->length, end);
        if (to > from && run->slot >= 1 && run->slot <= 9)
            setFormat(from - begin, to - from, colors_[std::size_t(run->slot - 1)]);
    }
}
