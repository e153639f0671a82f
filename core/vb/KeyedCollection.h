#pragma once

#include "core/vb/VbError.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace vb {

// An ordered collection numbered from 1 whose items may carry a key. Keys match without regard
// to letter case; a second item under an existing key raises the duplicate-key error 457, an
// unknown key the invalid-argument error 5 and an index outside 1..Count the subscript error 9.
template <typename T>
class KeyedCollection {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // Adds at the end; an empty key adds the item without one.
    void Add(T value, const QString& key = QString()) {
        const QString folded = key.toCaseFolded();
        if (!key.isEmpty() && index_.contains(folded))
            raise(err::DuplicateKey, QStringLiteral("Collection"));
        items_.push_back({folded, std::move(value)});
        if (!key.isEmpty())
            index_.insert(folded, items_.size() - 1);
    }

    // Inserts before the item at `before` (1 to Count); the item then has that index.
    void Add(T value, const QString& key, std::int32_t before) {
        const size_t at = slot(before);
        const QString folded = key.toCaseFolded();
        if (!key.isEmpty() && index_.contains(folded))
            raise(err::DuplicateKey, QStringLiteral("Collection"));
        for (auto it = index_.begin(); it != index_.end(); ++it)
            if (it.value() >= at)
                ++it.value();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), {folded, std::move(value)});
        if (!key.isEmpty())
            index_.insert(folded, at);
    }
    bool Exists(const QString& key) const { return index_.contains(key.toCaseFolded()); }

    T& Item(std::int32_t index) { return items_[slot(index)].second; }
    const T& Item(std::int32_t index) const { return items_[slot(index)].second; }
    T& Item(const QString& key) { return items_[slot(key)].second; }
    const T& Item(const QString& key) const { return items_[slot(key)].second; }

    void Remove(std::int32_t index) { erase(slot(index)); }
    void Remove(const QString& key) { erase(slot(key)); }

    void Clear() {
        items_.clear();
        index_.clear();
    }

    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& entry : items_)
            f(entry.second);
    }

private:
    size_t slot(std::int32_t index) const {
        if (index < 1 || index > Count())
            raise(err::SubscriptOutOfRange, QStringLiteral("Collection"));
        return static_cast<size_t>(index - 1);
    }

    size_t slot(const QString& key) const {
        const auto it = index_.constFind(key.toCaseFolded());
        if (it == index_.constEnd())
            raise(err::InvalidArgument, QStringLiteral("Collection"));
        return it.value();
    }

    void erase(size_t at) {
        if (!items_[at].first.isEmpty())
            index_.remove(items_[at].first);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto it = index_.begin(); it != index_.end(); ++it)
            if (it.value() > at)
                --it.value();
    }

    std::vector<std::pair<QString, T>> items_;
    QHash<QString, size_t> index_;
};

} // namespace vb
