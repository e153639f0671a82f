#pragma once

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"
#include "model/filters/FilterColor.h"
#include "model/filters/FilterValues.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

class clsCSV;

// What the setter of a float field limits it to (see LimitFilterCoordinate).
enum class FilterLimit { None, Coordinate, Strength };

// One field of a drop shadow, glow, bevel or blur filter: the member, the setter's limit for a
// float, and whether the neutral filter sets it to 0 (otherwise it comes from the reference).
template <typename Filter>
struct ShadowField {
    std::variant<FilterColor Filter::*, std::uint8_t Filter::*, float Filter::*, bool Filter::*,
                 std::int32_t Filter::*>
        member;
    FilterLimit limit = FilterLimit::None;
    bool zeroedWhenNeutral = false;
};

// The operations the drop shadow, glow, bevel and blur share. Each member lists its fields in
// cell order (`Filter::Fields()`); the rules follow from each field's kind:
// - colours (three bytes), opacities (byte), Passes (32-bit) and flags are stored as given;
//   floats pass through their setter's limit and four-decimal rounding;
// - a tween interpolates every field but the flags, which come from the start filter;
// - Load stores each cell as converted, without the setters.
// Each member instantiates the operations once, in its own source file.
template <typename Filter>
class ShadowFilter {
public:
    // True when a value a tween interpolates differs (the flags are not interpolated).
    bool CkMorphing(const Filter& other) const;
    // The in-between filter: this × sourceWeight + other × destinationWeight, each value
    // rounded as its type and passed through its setter; the flags are this filter's.
    std::shared_ptr<Filter> Morphing(const Filter& other, double sourceWeight,
                                     double destinationWeight) const;
    // True when any field differs, flags included; floats compare exactly.
    bool CkUpDate(const Filter& other) const;

    std::shared_ptr<Filter> Copy() const;
    // Copies every field through its setter into `target`, making a new filter there when it
    // is empty.
    void CopyTo(std::shared_ptr<Filter>& target) const;

    // The neutral filter for a tween end that lacks this filter: the defaults with the fields
    // that make it visible at 0.
    std::shared_ptr<Filter> AuthoringCopy() const;
    // Makes `target` (a new default filter when empty) the neutral form of `reference`: the
    // fields that shape the filter come from the reference when one is given and stay the
    // target's otherwise, those that make it visible (opacities, Distance, Strength; the blur's
    // size) are set to 0. This filter's values play no part.
    void AuthoringCopyTo(std::shared_ptr<Filter>& target,
                         const std::shared_ptr<Filter>& reference) const;

    // The fields' cells in order from the cursor on (a colour as red, green, blue); the cursor
    // ends on the last.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;

protected:
    ShadowFilter() = default;

private:
    const Filter& self() const { return static_cast<const Filter&>(*this); }
    Filter& self() { return static_cast<Filter&>(*this); }

    bool differs(const Filter& other, bool withFlags) const;

    static float throughSetter(float value, FilterLimit limit);
    template <typename Value>
    static Value throughSetter(Value value, FilterLimit) {
        return value;
    }

    static FilterColor morph(const FilterColor& value, const FilterColor& other, double sw,
                             double dw, FilterLimit) {
        return value.Morph(other, sw, dw);
    }
    static std::uint8_t morph(std::uint8_t value, std::uint8_t other, double sw, double dw,
                              FilterLimit) {
        return MorphByte(value, other, sw, dw);
    }
    static float morph(float value, float other, double sw, double dw, FilterLimit limit) {
        return throughSetter(MorphSingle(value, other, sw, dw), limit);
    }
    static std::int32_t morph(std::int32_t value, std::int32_t other, double sw, double dw,
                              FilterLimit) {
        return MorphLong(value, other, sw, dw);
    }
    static bool morph(bool value, bool, double, double, FilterLimit) { return value; }
};

template <typename Filter>
bool ShadowFilter<Filter>::CkMorphing(const Filter& other) const {
    return differs(other, false);
}

template <typename Filter>
bool ShadowFilter<Filter>::CkUpDate(const Filter& other) const {
    return differs(other, true);
}

template <typename Filter>
bool ShadowFilter<Filter>::differs(const Filter& other, bool withFlags) const {
    for (const auto& field : Filter::Fields()) {
        const bool differ = std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(other.*member)>;
                if constexpr (std::is_same_v<Value, bool>)
                    return withFlags && self().*member != other.*member;
                else
                    return self().*member != other.*member;
            },
            field.member);
        if (differ)
            return true;
    }
    return false;
}

template <typename Filter>
std::shared_ptr<Filter> ShadowFilter<Filter>::Morphing(const Filter& other, double sourceWeight,
                                                       double destinationWeight) const {
    auto result = std::make_shared<Filter>();
    for (const auto& field : Filter::Fields())
        std::visit(
            [&](auto member) {
                result.get()->*member = morph(self().*member, other.*member, sourceWeight,
                                              destinationWeight, field.limit);
            },
            field.member);
    return result;
}

template <typename Filter>
std::shared_ptr<Filter> ShadowFilter<Filter>::Copy() const {
    std::shared_ptr<Filter> result;
    CopyTo(result);
    return result;
}

template <typename Filter>
void ShadowFilter<Filter>::CopyTo(std::shared_ptr<Filter>& target) const {
    if (!target)
        target = std::make_shared<Filter>();
    for (const auto& field : Filter::Fields())
        std::visit(
            [&](auto member) {
                target.get()->*member = throughSetter(self().*member, field.limit);
            },
            field.member);
}

template <typename Filter>
std::shared_ptr<Filter> ShadowFilter<Filter>::AuthoringCopy() const {
    std::shared_ptr<Filter> result;
    AuthoringCopyTo(result, nullptr);
    return result;
}

template <typename Filter>
void ShadowFilter<Filter>::AuthoringCopyTo(std::shared_ptr<Filter>& target,
                                           const std::shared_ptr<Filter>& reference) const {
    if (!target)
        target = std::make_shared<Filter>();
    for (const auto& field : Filter::Fields())
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(target.get()->*member)>;
                if (field.zeroedWhenNeutral)
                    target.get()->*member = throughSetter(Value{}, field.limit);
                else if (reference)
                    target.get()->*member = throughSetter(reference.get()->*member, field.limit);
            },
            field.member);
}

template <typename Filter>
void ShadowFilter<Filter>::Load(clsCSV& csv) {
    FilterCellReader reader(csv);
    for (const auto& field : Filter::Fields())
        std::visit([&](auto member) { reader.Cell(self().*member); }, field.member);
}

template <typename Filter>
void ShadowFilter<Filter>::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    for (const auto& field : Filter::Fields())
        std::visit([&](auto member) { writer.Cell(self().*member); }, field.member);
}

template <typename Filter>
float ShadowFilter<Filter>::throughSetter(float value, FilterLimit limit) {
    switch (limit) {
    case FilterLimit::Coordinate:
        return LimitFilterCoordinate(value);
    case FilterLimit::Strength:
        return LimitFilterStrength(value);
    case FilterLimit::None:
        break;
    }
    return value;
}
