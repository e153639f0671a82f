/*
 * Implements the filter set: seven enable flags and seven filter objects, the objects made lazily
 * in one shared block, so an untouched set holds only empty pointers that read as new filters.
 * Getters, CopyTo, ExactCopyTo and Load make the objects where they need them, while Save,
 * CkUpDate and Morphing read through valueOf and leave the set unmade. Morphing, AuthoringCopy and
 * CopyTo run one template per filter, named by member pointers. Load and Save share one cells
 * template for the cell order, and the cells of a new filter or set are worked out once by saving
 * a default object, so a new set is recognised, skipped or written without making anything.
 */
#include "model/filters/clsFilterData.h"

#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/wrap.h"
#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"

#include <tuple>

namespace {

// Names this class as the source of the errors raised here.
const QString kSource = QStringLiteral("clsFilterData");

template <typename Filter>
void store(std::shared_ptr<Filter>& field, std::shared_ptr<Filter>&& value) {
    // An empty pointer is refused before the field changes, so a stored pointer is never empty and
    // make(), which runs only once, never has to refill a pointer a setter emptied.
    if (!value)
        vb::raise(vb::err::InvalidArgument, kSource);
    field = std::move(value);
}

// The seven filters of a set in one allocation, made together when first needed. Each filter
// pointer shares the block, so a filter handed out lives on when its set changes or goes.
struct FilterBlock {
    clsFilterEditColor editColor;
    clsFilterBevel bevel;
    clsFilterDropShadow dropShadow;
    clsFilterBlur blur;
    clsFilterGlow glow;
    clsFilterConvolution convolution;
    clsFilterColorMatrix colorMatrix;
};

// The values of the seven filters, one of each kind.
using FilterValues =
    std::tuple<clsFilterEditColor, clsFilterBevel, clsFilterDropShadow, clsFilterBlur,
               clsFilterGlow, clsFilterConvolution, clsFilterColorMatrix>;

// What a filter object of a set reads as: the object, or a new filter while none is made.
template <typename Filter>
const Filter& valueOf(const std::shared_ptr<Filter>& filter) {
    // One default object per filter type, built on first use and shared by every unmade set; being
    // const, reading through it changes nothing.
    static const Filter byDefault;
    return filter ? *filter : byDefault;
}

// Points a still-empty pointer at the member inside the block with the aliasing constructor: it
// shares the block's ownership but dereferences to that member. A pointer already set, by a setter
// for example, keeps its own object.
template <typename Filter>
void alias(std::shared_ptr<Filter>& filter, const std::shared_ptr<FilterBlock>& block,
           Filter& within) {
    if (!filter)
        filter = std::shared_ptr<Filter>(block, &within);
}

// The cells a new record of the kind writes: a filter, or a whole set.
template <typename Record>
const clsCSV::CellRun& newFilterCells() {
    // Built once per record type on the first call by saving a default record into a scratch csv;
    // Save leaves the cursor on its last cell, so columns 0 to X of row 0 are exactly the record's
    // cells. For clsFilterData this Save itself uses each filter's run.
    static const clsCSV::CellRun texts = [] {
        clsCSV csv;
        Record().Save(csv);
        std::vector<QString> cells;
        for (std::int32_t x = 0; x <= csv.X(); ++x)
            cells.push_back(csv.GetValue(x, 0));
        return clsCSV::CellRun(cells);
    }();
    return texts;
}

} // namespace

clsFilterData::clsFilterData() = default;

// After the first run every pointer is non-empty and the setters keep it so, which lets the flag
// stand for checking all seven. It is const because the getters call it; the pointers and made_
// are mutable.
void clsFilterData::make() const {
    if (made_)
        return;
    // The block is freed only when the last pointer aliasing it, in this set or handed out, is
    // gone.
    const auto block = std::make_shared<FilterBlock>();
    alias(fltEditColor_, block, block->editColor);
    alias(fltBevel_, block, block->bevel);
    alias(fltDropShadow_, block, block->dropShadow);
    alias(fltBlur_, block, block->blur);
    alias(fltGlow_, block, block->glow);
    alias(fltConvolution_, block, block->convolution);
    alias(fltColorMatrix_, block, block->colorMatrix);
    made_ = true;
}

clsFilterData::~clsFilterData() = default;

void clsFilterData::fltEditColor(std::shared_ptr<clsFilterEditColor> value) {
    store(fltEditColor_, std::move(value));
}

void clsFilterData::fltDropShadow(std::shared_ptr<clsFilterDropShadow> value) {
    store(fltDropShadow_, std::move(value));
}

void clsFilterData::fltBlur(std::shared_ptr<clsFilterBlur> value) {
    store(fltBlur_, std::move(value));
}

void clsFilterData::fltGlow(std::shared_ptr<clsFilterGlow> value) {
    store(fltGlow_, std::move(value));
}

void clsFilterData::fltBevel(std::shared_ptr<clsFilterBevel> value) {
    store(fltBevel_, std::move(value));
}

void clsFilterData::fltConvolution(std::shared_ptr<clsFilterConvolution> value) {
    store(fltConvolution_, std::move(value));
}

void clsFilterData::fltColorMatrix(std::shared_ptr<clsFilterColorMatrix> value) {
    store(fltColorMatrix_, std::move(value));
}

// A filter off in this set is left as the new result made it: flag false, pointer empty, reading
// as a new filter. An unmade filter on either side morphs as a new filter through valueOf, without
// making either set.
template <typename Filter>
void clsFilterData::morphFilter(bool clsFilterData::*flag,
                                std::shared_ptr<Filter> clsFilterData::*filter,
                                const clsFilterData& other, double sourceWeight,
                                double destinationWeight, clsFilterData& result) const {
    // Only this set's flag counts: both ends of a tween come from AuthoringCopy and agree.
    if (!(this->*flag))
        return;
    // The result's pointer gets the morphed filter's own allocation, not a block, so the result's
    // made_ stays false while this pointer is set; a later make() fills only the other pointers.
    result.*flag = true;
    result.*filter =
        valueOf(this->*filter).Morphing(valueOf(other.*filter), sourceWeight, destinationWeight);
}

std::shared_ptr<clsFilterData> clsFilterData::Morphing(const clsFilterData& other,
                                                       double sourceWeight,
                                                       double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterData>();
    // The colour transform is never passed to morphFilter, so the result's stays off and unmade.
    morphFilter(&clsFilterData::blDropShadow_, &clsFilterData::fltDropShadow_, other, sw, dw,
                *result);
    morphFilter(&clsFilterData::blBlur_, &clsFilterData::fltBlur_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blGlow_, &clsFilterData::fltGlow_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blBevel_, &clsFilterData::fltBevel_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blConvolution_, &clsFilterData::fltConvolution_, other, sw, dw,
                *result);
    morphFilter(&clsFilterData::blColorMatrix_, &clsFilterData::fltColorMatrix_, other, sw, dw,
                *result);
    return result;
}

// Any differing flag answers at once. Values are then compared even for disabled filters, an
// unmade filter comparing as a new one, so an unmade set equals a made one whose objects still
// hold new values.
bool clsFilterData::CkUpDate(const clsFilterData& other) const {
    if (blEditColor_ != other.blEditColor_ || blDropShadow_ != other.blDropShadow_ ||
        blBlur_ != other.blBlur_ || blGlow_ != other.blGlow_ || blBevel_ != other.blBevel_ ||
        blConvolution_ != other.blConvolution_ || blColorMatrix_ != other.blColorMatrix_)
        return true;
    return valueOf(fltEditColor_).CkUpDate(valueOf(other.fltEditColor_)) ||
           valueOf(fltDropShadow_).CkUpDate(valueOf(other.fltDropShadow_)) ||
           valueOf(fltBlur_).CkUpDate(valueOf(other.fltBlur_)) ||
           valueOf(fltGlow_).CkUpDate(valueOf(other.fltGlow_)) ||
           valueOf(fltBevel_).CkUpDate(valueOf(other.fltBevel_)) ||
           valueOf(fltConvolution_).CkUpDate(valueOf(other.fltConvolution_)) ||
           valueOf(fltColorMatrix_).CkUpDate(valueOf(other.fltColorMatrix_));
}

// An empty pointer makes CopyTo create the set, so the copy gets objects of its own.
std::shared_ptr<clsFilterData> clsFilterData::Copy() const {
    std::shared_ptr<clsFilterData> result;
    CopyTo(result);
    return result;
}

// When either side has an object, the target is made so the source's CopyTo writes into the
// target's existing object instead of replacing the pointer; references the target handed out then
// see the copy. An unmade source copies new values over a made target's object.
template <typename Filter>
void clsFilterData::copyFilter(std::shared_ptr<Filter> clsFilterData::*filter,
                               clsFilterData& target) const {
    // Both unmade: the target's reads as a new filter already, as this one does.
    if (!(this->*filter) && !(target.*filter))
        return;
    target.make();
    valueOf(this->*filter).CopyTo(target.*filter);
}

void clsFilterData::CopyTo(std::shared_ptr<clsFilterData>& target) const {
    if (!target)
        target = std::make_shared<clsFilterData>();
    target->blEditColor_ = blEditColor_;
    copyFilter(&clsFilterData::fltEditColor_, *target);
    target->blDropShadow_ = blDropShadow_;
    copyFilter(&clsFilterData::fltDropShadow_, *target);
    target->blBlur_ = blBlur_;
    copyFilter(&clsFilterData::fltBlur_, *target);
    target->blGlow_ = blGlow_;
    copyFilter(&clsFilterData::fltGlow_, *target);
    target->blBevel_ = blBevel_;
    copyFilter(&clsFilterData::fltBevel_, *target);
    target->blConvolution_ = blConvolution_;
    copyFilter(&clsFilterData::fltConvolution_, *target);
    target->blColorMatrix_ = blColorMatrix_;
    copyFilter(&clsFilterData::fltColorMatrix_, *target);
}

std::shared_ptr<clsFilterData> clsFilterData::ExactCopy() const {
    auto result = std::make_shared<clsFilterData>();
    ExactCopyTo(*result);
    return result;
}

// The target's getters make its missing objects first, so each assignment lands in an object that
// already exists and stays the one references point to; an unmade source assigns new values.
void clsFilterData::ExactCopyTo(clsFilterData& target) const {
    target.blEditColor_ = blEditColor_;
    target.blDropShadow_ = blDropShadow_;
    target.blBlur_ = blBlur_;
    target.blGlow_ = blGlow_;
    target.blBevel_ = blBevel_;
    target.blConvolution_ = blConvolution_;
    target.blColorMatrix_ = blColorMatrix_;
    // Assignment copies the stored fields as they are; the filters' CopyTo would pass them
    // through their setters.
    *target.fltEditColor() = valueOf(fltEditColor_);
    *target.fltDropShadow() = valueOf(fltDropShadow_);
    *target.fltBlur() = valueOf(fltBlur_);
    *target.fltGlow() = valueOf(fltGlow_);
    *target.fltBevel() = valueOf(fltBevel_);
    *target.fltConvolution() = valueOf(fltConvolution_);
    *target.fltColorMatrix() = valueOf(fltColorMatrix_);
}

// The result's flag is on when either end has the filter. With this set's flag on, its own values
// are copied into a new object for the result; with it off, the requires-expression picks at
// compile time whether the type has the two-argument AuthoringCopyTo that builds the neutral
// filter from the neighbour's.
template <typename Filter>
void clsFilterData::authoringFilter(bool clsFilterData::*flag,
                                    std::shared_ptr<Filter> clsFilterData::*filter,
                                    const clsFilterData* neighbour, clsFilterData& result) const {
    const bool enabled = this->*flag;
    result.*flag = enabled || (neighbour && neighbour->*flag);
    const Filter& own = valueOf(this->*filter);
    if (enabled) {
        own.CopyTo(result.*filter);
    } else if constexpr (requires { own.AuthoringCopyTo(result.*filter, result.*filter); }) {
        // Built whether or not the neighbour has the filter on: with both off it stays off.
        if (neighbour)
            neighbour->make();
        // Making the neighbour above keeps an existing neighbour's filter from arriving as an
        // empty pointer, which here stands for no neighbour.
        own.AuthoringCopyTo(result.*filter,
                            neighbour ? neighbour->*filter : std::shared_ptr<Filter>());
    }
    // Otherwise (convolution, colour matrix) the neutral filter is the default the result
    // already holds.
}

std::shared_ptr<clsFilterData>
clsFilterData::AuthoringCopy(const std::shared_ptr<clsFilterData>& neighbour, bool) const {
    // The result starts as a new set, so every filter not written below stays off and unmade.
    auto result = std::make_shared<clsFilterData>();
    const clsFilterData* n = neighbour.get();

    // The colour transform is this set's alone; the neighbour's is never consulted.
    result->blEditColor_ = blEditColor_;
    // Copied only when on; otherwise the result's colour transform stays unmade and reads as new.
    if (blEditColor_)
        valueOf(fltEditColor_).CopyTo(result->fltEditColor_);

    authoringFilter(&clsFilterData::blDropShadow_, &clsFilterData::fltDropShadow_, n, *result);
    authoringFilter(&clsFilterData::blBlur_, &clsFilterData::fltBlur_, n, *result);
    authoringFilter(&clsFilterData::blGlow_, &clsFilterData::fltGlow_, n, *result);
    authoringFilter(&clsFilterData::blBevel_, &clsFilterData::fltBevel_, n, *result);
    authoringFilter(&clsFilterData::blConvolution_, &clsFilterData::fltConvolution_, n, *result);
    authoringFilter(&clsFilterData::blColorMatrix_, &clsFilterData::fltColorMatrix_, n, *result);
    return result;
}

// `nested` reads or writes the cells of the filter a member points to.
template <typename Self, typename Cells>
void clsFilterData::cells(Self& self, Cells& c, const auto& nested) {
    // This fixed sequence, flag then filter, is the stored cell layout and differs from the member
    // declaration order; Load, Save, SkipNewSet and the cached new-set cells all depend on it, so
    // changing it changes what saved data reads back as.
    c.Cell(self.blEditColor_);
    nested(self.fltEditColor_);
    c.Cell(self.blDropShadow_);
    nested(self.fltDropShadow_);
    c.Cell(self.blBlur_);
    nested(self.fltBlur_);
    c.Cell(self.blGlow_);
    nested(self.fltGlow_);
    c.Cell(self.blBevel_);
    nested(self.fltBevel_);
    c.Cell(self.blConvolution_);
    nested(self.fltConvolution_);
    c.Cell(self.blColorMatrix_);
    nested(self.fltColorMatrix_);
}

bool clsFilterData::SkipNewSet(clsCSV& csv) {
    // The whole new set's cells are compared at the cursor; on a match the cursor moves by their
    // count minus one, so with 115 cells a cursor at column 10 ends on 124, where a full Load
    // would leave it.
    const auto& whole = newFilterCells<clsFilterData>();
    if (!csv.CellsEqual(whole))
        return false;
    csv.X(vb::AddWrap(csv.X(), static_cast<std::int32_t>(whole.size()) - 1));
    return true;
}

void clsFilterData::Load(clsCSV& csv) {
    FilterCellReader reader(csv);
    // A set already made or holding any object is read straight into its objects, the missing ones
    // made first, so references already handed out see the loaded values.
    if (made_ || fltEditColor_ || fltDropShadow_ || fltBlur_ || fltGlow_ || fltBevel_ ||
        fltConvolution_ || fltColorMatrix_) {
        make();
        cells(*this, reader, [&reader](auto& filter) { reader.Nested(*filter); });
        return;
    }
    // Most sets are new ones, written as such: this set stays a new one, the cursor on the
    // set's last cell.
    if (SkipNewSet(csv)) {
        // Only the flags are reset, to those of a default set; the objects stay empty and read as
        // new filters.
        static const clsFilterData byDefault;
        blEditColor_ = byDefault.blEditColor_;
        blDropShadow_ = byDefault.blDropShadow_;
        blBlur_ = byDefault.blBlur_;
        blGlow_ = byDefault.blGlow_;
        blBevel_ = byDefault.blBevel_;
        blConvolution_ = byDefault.blConvolution_;
        blColorMatrix_ = byDefault.blColorMatrix_;
        return;
    }
    // Most sets hold new filters: they are read on the stack, and made only when a cell
    // differs from a new filter (or reading stopped half-way, with the fields read so far).
    FilterValues read;
    // With always false, the values read go into the set only when some filter differs from a new
    // one. The two packs expand in step, pairing each read value with the default in the same
    // tuple position; a blur that differs, for example, makes changed true and all seven are
    // stored.
    const auto keep = [this, &read](bool always) {
        static const FilterValues byDefault;
        const bool changed = std::apply(
            [](const auto&... values) {
                return std::apply(
                    [&](const auto&... defaults) { return (values.CkUpDate(defaults) || ...); },
                    byDefault);
            },
            read);
        if (!always && !changed)
            return;
        // Every pointer is still empty on this path, so make() creates all seven in one block
        // before the values are assigned.
        make();
        // The tuple element is picked by the pointer's element type, which works because each of
        // the seven types occurs once in FilterValues.
        const auto store = [&read](auto& filter) {
            *filter =
                std::get<typename std::remove_reference_t<decltype(filter)>::element_type>(read);
        };
        store(fltEditColor_);
        store(fltDropShadow_);
        store(fltBlur_);
        store(fltGlow_);
        store(fltBevel_);
        store(fltConvolution_);
        store(fltColorMatrix_);
    };
    try {
        // Flags go straight into the set; filter values go into the stack tuple, each with its
        // filter's new-filter cells passed alongside.
        cells(*this, reader, [&reader, &read](auto& filter) {
            using Filter = typename std::remove_reference_t<decltype(filter)>::element_type;
            reader.Nested(std::get<Filter>(read), newFilterCells<Filter>());
        });
    } catch (...) {
        // On a failure the values read so far are kept as they are, then the exception goes on to
        // the caller.
        keep(true);
        throw;
    }
    keep(false);
}

// Saving never makes objects: an unmade filter writes the cached cells a new filter would write.
void clsFilterData::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    // A filter not made is a new one: its cells are known.
    cells(*this, writer, [&writer](const auto& filter) {
        using Filter = typename std::remove_reference_t<decltype(filter)>::element_type;
        if (filter)
            writer.Nested(*filter);
        else
            writer.Nested(newFilterCells<Filter>());
    });
}

// Writes the cached cells of a default set in one call, the same run SkipNewSet matches.
void clsFilterData::SaveNewSet(clsCSV& csv) {
    csv.PutCells(newFilterCells<clsFilterData>());
}
