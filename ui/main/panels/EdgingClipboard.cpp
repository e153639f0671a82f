/*
 * Keeps the one copied table in a function-local static optional, made on first use. nullopt means
 * nothing is copied, which differs from a copied empty table. Table returns a static empty vector
 * until a copy is made.
 */
#include "ui/main/panels/EdgingClipboard.h"

#include <optional>

namespace EdgingClipboard {
namespace {

std::optional<std::vector<PointF>>& copied() {
    static std::optional<std::vector<PointF>> table;
    return table;
}

} // namespace

bool Empty() {
    return !copied().has_value();
}

const std::vector<PointF>& Table() {
    static const std::vector<PointF> none;
    return copied() ? *copied() : none;
}

void Copy(const std::vector<PointF>& table) {
    copied() = table;
}

void Erase() {
    copied().reset();
}

} // namespace EdgingClipboard
