#pragma once

#include "core/vb/VbError.h"
#include "model/filters/FilterValues.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The N cells (4-byte floats) of a matrix filter, in the order of the SWF filter record.
template <std::size_t N>
struct FilterMatrix {
    std::array<float, N> cells{};

    // Cell 0..N-1; another index raises the subscript error 9 with `source`.
    float Cell(std::int32_t index, const QString& source) const {
        check(index, source);
        return cells[static_cast<std::size_t>(index)];
    }
    void Cell(std::int32_t index, float value, const QString& source) {
        check(index, source);
        cells[static_cast<std::size_t>(index)] = value;
    }

    void Set(std::span<const float, N> values) {
        std::copy(values.begin(), values.end(), cells.begin());
    }

    // The cells as little-endian IEEE floats, 4 × N bytes.
    QByteArray Bytes() const { return FilterMatrixBytes(cells); }

    // Each cell as this × sourceWeight + other × destinationWeight, to the nearest Single.
    FilterMatrix Morph(const FilterMatrix& other, double sourceWeight,
                       double destinationWeight) const {
        FilterMatrix result;
        for (std::size_t i = 0; i < N; ++i)
            result.cells[i] =
                MorphSingle(cells[i], other.cells[i], sourceWeight, destinationWeight);
        return result;
    }

    friend bool operator==(const FilterMatrix&, const FilterMatrix&) = default;

private:
    static void check(std::int32_t index, const QString& source) {
        if (index < 0 || static_cast<std::size_t>(index) >= N)
            vb::raise(vb::err::SubscriptOutOfRange, source);
    }
};
