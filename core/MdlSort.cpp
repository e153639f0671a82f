#include "core/MdlSort.h"

#include "core/vb/VbError.h"
#include "core/vb/rounding.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace MdlSort {
namespace {

template <typename Array>
void checkRange(const Array& a, std::int32_t lo, std::int32_t hi) {
    if (lo < hi && (lo < 0 || static_cast<qsizetype>(hi) >= static_cast<qsizetype>(a.size())))
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("MdlSort"));
}

// Ascending order of whole numbers and of texts compared code unit by code unit is a total
// order, so every correct sort gives the same array; std::sort needs no more than n log n steps
// and log n levels of stack whatever the input (a first-element pivot needs n of each on sorted
// input).
template <typename Array>
void quickSort(Array& a, std::int32_t lo, std::int32_t hi) {
    if (lo < hi)
        std::sort(a.begin() + lo, a.begin() + hi + 1);
}

} // namespace

void QuickSortStrings(QStringList& a, std::int32_t lo, std::int32_t hi) {
    checkRange(a, lo, hi);
    quickSort(a, lo, hi);
}

void QuickSortLongs(std::vector<std::int32_t>& a, std::int32_t lo, std::int32_t hi) {
    checkRange(a, lo, hi);
    quickSort(a, lo, hi);
}

void ShuffleLongs(std::vector<std::int32_t>& a, std::int32_t swapCount) {
    if (a.empty())
        return;
    std::mt19937 random(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double highest = static_cast<double>(a.size() - 1);
    for (std::int32_t n = 0; n < swapCount; ++n) {
        const auto first = static_cast<size_t>(vb::RoundHalfEven(uniform(random) * highest));
        const auto second = static_cast<size_t>(vb::RoundHalfEven(uniform(random) * highest));
        std::swap(a[first], a[second]);
    }
}

} // namespace MdlSort
