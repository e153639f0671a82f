#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Sorting and shuffling of arrays in place. Indexes are 0-based positions; a range outside the
// array raises the subscript error 9.
namespace MdlSort {

// Ascending, comparing code unit by code unit (case-sensitive), over a[lo..hi].
void QuickSortStrings(QStringList& a, std::int32_t lo, std::int32_t hi);
void QuickSortLongs(std::vector<std::int32_t>& a, std::int32_t lo, std::int32_t hi);

// Swaps `swapCount` pairs of elements chosen at random (the random source is seeded from the
// clock on every call).
void ShuffleLongs(std::vector<std::int32_t>& a, std::int32_t swapCount);

} // namespace MdlSort
