/*
 * Compares, resets, copies, reads and writes the colour transform's two four-value tables. Load
 * and Save both run the one cells template, so the eight cells are read back in the order they
 * were written.
 */
#include "model/filters/clsFilterEditColor.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

bool clsFilterEditColor::CkUpDate(const clsFilterEditColor& other) const {
    // Reads the other's tables through its getters and is true when either table differs in any of
    // its four values.
    return !(mult_ == other.GetMultTbl() && add_ == other.GetAddTbl());
}

bool clsFilterEditColor::CkDefault() const {
    return mult_ == kDefaultMult && add_ == ColorTbl{};
}

void clsFilterEditColor::SetDefault() {
    mult_ = kDefaultMult;
    add_ = ColorTbl{};
}

std::shared_ptr<clsFilterEditColor> clsFilterEditColor::Copy() const {
    std::shared_ptr<clsFilterEditColor> result;
    CopyTo(result);
    return result;
}

// An existing target is overwritten through its setters, so references to that object see the
// copy.
void clsFilterEditColor::CopyTo(std::shared_ptr<clsFilterEditColor>& target) const {
    if (!target)
        target = std::make_shared<clsFilterEditColor>();
    target->SetMultTbl(mult_);
    target->SetAddTbl(add_);
}

template <typename Self, typename Cells>
void clsFilterEditColor::cells(Self& self, Cells& c) {
    c.Cell(self.mult_.R);
    c.Cell(self.mult_.G);
    c.Cell(self.mult_.B);
    c.Cell(self.mult_.A);
    c.Cell(self.add_.R);
    c.Cell(self.add_.G);
    c.Cell(self.add_.B);
    c.Cell(self.add_.A);
}

void clsFilterEditColor::Load(clsCSV& csv) {
    FilterCellReader reader(csv);
    cells(*this, reader);
}

void clsFilterEditColor::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
