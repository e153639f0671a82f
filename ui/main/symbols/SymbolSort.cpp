/*
 * Reorders a symbol list into a new collection and leaves the input untouched. SortRuns copies the
 * symbols before the range as they are. Inside the range it splits the symbols into runs of
 * consecutive non-folder symbols with the same parent folder, and sorts each run by ID or by kind
 * rank. Folder rows and the symbols after the range keep their positions. GatherFolders instead
 * splits the whole list into loose symbols and everything else, and puts one group after the
 * other.
 */
#include "ui/main/symbols/SymbolSort.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace SymbolSort {
namespace {

bool isFolder(const clsSymbolData& s) {
    return s.eType() == SymbolType::SymbolFolder;
}

// Ranks of the kind texts of the positions: equal texts (ignoring case) share a rank. Few kinds
// exist, so the texts are collated once each rather than once per comparison.
std::vector<std::int32_t> kindRanks(const SymbolCollection& symbols, std::int32_t first,
                                    std::int32_t last) {
    // Maps each distinct kind text to its rank. The rank is inserted as 0 first and replaced once
    // the texts are sorted.
    QHash<QString, std::int32_t> rankOf;
    std::vector<QString> texts;
    // Indexed by position minus first. Folder slots stay 0, which does no harm because folders
    // never join a run.
    std::vector<std::int32_t> ranks(std::size_t(last - first + 1));
    for (std::int32_t i = first; i <= last; ++i) {
        const clsSymbolData& s = *symbols.Item(i);
        if (isFolder(s))
            continue;
        const QString text = s.TypeTextEx() + s.OptionText();
        if (!rankOf.contains(text)) {
            rankOf.insert(text, 0);
            texts.push_back(text);
        }
    }
    // Sorted texts that the collator calls equal share a rank. For example, "Abc", "abc" and "Def"
    // get ranks 0, 0 and 1.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(texts.begin(), texts.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    std::int32_t rank = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        if (t > 0 && collator.compare(texts[t - 1], texts[t]) != 0)
            ++rank;
        rankOf[texts[t]] = rank;
    }
    for (std::int32_t i = first; i <= last; ++i) {
        const clsSymbolData& s = *symbols.Item(i);
        if (!isFolder(s))
            ranks[std::size_t(i - first)] = rankOf.value(s.TypeTextEx() + s.OptionText());
    }
    return ranks;
}

} // namespace

SymbolCollection SortRuns(const SymbolCollection& symbols, std::int32_t first, std::int32_t last,
                          Key key, bool descending) {
    // Clamps the range to 1..Count, so first 0 and last 10 over 5 symbols becomes 1..5. An empty
    // range returns the list unchanged.
    first = std::max(first, 1);
    last = std::min(last, symbols.Count());
    if (first > last)
        return symbols;
    std::vector<std::int32_t> keys;
    if (key == Key::Kind) {
        keys = kindRanks(symbols, first, last);
    } else {
        keys.resize(std::size_t(last - first + 1));
        for (std::int32_t i = first; i <= last; ++i)
            keys[std::size_t(i - first)] = symbols.Item(i)->ID();
    }
    std::vector<std::shared_ptr<clsSymbolData>> order;
    order.reserve(std::size_t(symbols.Count()));
    for (std::int32_t i = 1; i < first; ++i)
        order.push_back(symbols.Item(i));
    std::vector<std::int32_t> run; // positions of the run being collected
    // Sorts the collected run by its keys, appends it and empties it, so a flush with an empty run
    // appends nothing.
    const auto flush = [&] {
        std::stable_sort(run.begin(), run.end(), [&](std::int32_t a, std::int32_t b) {
            const std::int32_t ka = keys[std::size_t(a - first)];
            const std::int32_t kb = keys[std::size_t(b - first)];
            return descending ? ka > kb : ka < kb;
        });
        for (std::int32_t p : run)
            order.push_back(symbols.Item(p));
        run.clear();
    };
    for (std::int32_t i = first; i <= last; ++i) {
        const auto& s = symbols.Item(i);
        // A folder row ends the current run and keeps its own position.
        if (isFolder(*s)) {
            flush();
            order.push_back(s);
            continue;
        }
        // A run breaks where the parent differs from that of the run's first symbol. Parents A, A,
        // B give the runs [A, A] and [B].
        if (!run.empty() && symbols.Item(run.front())->ParentFolder() != s->ParentFolder())
            flush();
        run.push_back(i);
    }
    // Emits the run still open at the end of the range.
    flush();
    for (std::int32_t i = last + 1; i <= symbols.Count(); ++i)
        order.push_back(symbols.Item(i));
    SymbolCollection result;
    for (auto& s : order)
        result.Add(std::move(s));
    return result;
}

SymbolCollection GatherFolders(const SymbolCollection& symbols, bool foldersFirst) {
    SymbolCollection front;
    SymbolCollection back;
    for (const auto& s : symbols) {
        // If foldersFirst is true, loose symbols go to back and all others to front. If it is
        // false, loose symbols go to front.
        const bool loose = !isFolder(*s) && !s->ParentFolder();
        (loose != foldersFirst ? front : back).Add(s);
    }
    for (const auto& s : back)
        front.Add(s);
    return front;
}

} // namespace SymbolSort
