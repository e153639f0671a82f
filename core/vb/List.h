#pragma once

#include "core/vb/VbError.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vb {

// An ordered collection numbered from 1, as the model's collections are. An index outside
// 1..Count raises the subscript error 9.
template <typename T>
class List {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    T& Item(std::int32_t index) { return items_[slot(index)]; }
    const T& Item(std::int32_t index) const { return items_[slot(index)]; }
    T& operator()(std::int32_t index) { return Item(index); }
    const T& operator()(std::int32_t index) const { return Item(index); }

    void Add(T value) { items_.push_back(std::move(value)); }

    // Inserts before the item at `before` (1..Count).
    void AddBefore(T value, std::int32_t before) {
        items_.insert(items_.begin() + slot(before), std::move(value));
    }

    // Inserts after the item at `after` (1..Count).
    void AddAfter(T value, std::int32_t after) {
        items_.insert(items_.begin() + slot(after) + 1, std::move(value));
    }

    void Remove(std::int32_t index) {
        const size_t at = slot(index);
        std::move(items_.begin() + static_cast<std::ptrdiff_t>(at) + 1, items_.end(),
                  items_.begin() + static_cast<std::ptrdiff_t>(at));
        items_.pop_back();
    }
    void Clear() { items_.clear(); }

    // The 1-based position of the first item equal to `value`, 0 when there is none.
    template <typename U>
    std::int32_t IndexOf(const U& value) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == value)
                return static_cast<std::int32_t>(i + 1);
        return 0;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Reserve(std::int32_t n) { items_.reserve(n > 0 ? static_cast<size_t>(n) : 0); }

    bool operator==(const List&) const = default;

private:
    size_t slot(std::int32_t index) const {
        if (index < 1 || index > Count())
            raise(err::SubscriptOutOfRange, QStringLiteral("Collection"));
        return static_cast<size_t>(index - 1);
    }

    std::vector<T> items_;
};

} // namespace vb
