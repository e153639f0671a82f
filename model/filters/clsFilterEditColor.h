#pragma once

#include <cstdint>
#include <memory>

class clsCSV;

// The colour transform of a placement: a multiplier in percent and an additive term for each of
// red, green, blue and alpha. No setter limits a value. It has no morphing and no neutral copy:
// the filter set copies it only when it is enabled.
class clsFilterEditColor {
public:
    // Four 32-bit values in the order red, green, blue, alpha.
    struct ColorTbl {
        std::int32_t R = 0;
        std::int32_t G = 0;
        std::int32_t B = 0;
        std::int32_t A = 0;
        friend bool operator==(const ColorTbl&, const ColorTbl&) = default;
    };

    ColorTbl GetMultTbl() const { return mult_; }
    void SetMultTbl(const ColorTbl& value) { mult_ = value; }
    std::int32_t MultR() const { return mult_.R; }
    void MultR(std::int32_t value) { mult_.R = value; }
    std::int32_t MultG() const { return mult_.G; }
    void MultG(std::int32_t value) { mult_.G = value; }
    std::int32_t MultB() const { return mult_.B; }
    void MultB(std::int32_t value) { mult_.B = value; }
    std::int32_t MultA() const { return mult_.A; }
    void MultA(std::int32_t value) { mult_.A = value; }

    ColorTbl GetAddTbl() const { return add_; }
    void SetAddTbl(const ColorTbl& value) { add_ = value; }
    std::int32_t AddR() const { return add_.R; }
    void AddR(std::int32_t value) { add_.R = value; }
    std::int32_t AddG() const { return add_.G; }
    void AddG(std::int32_t value) { add_.G = value; }
    std::int32_t AddB() const { return add_.B; }
    void AddB(std::int32_t value) { add_.B = value; }
    std::int32_t AddA() const { return add_.A; }
    void AddA(std::int32_t value) { add_.A = value; }

    // True when any multiplier or additive term differs from the other's.
    bool CkUpDate(const clsFilterEditColor& other) const;
    // True for the identity: multipliers 100, additive terms 0.
    bool CkDefault() const;
    void SetDefault();

    std::shared_ptr<clsFilterEditColor> Copy() const;
    // Copies into `target`, making a new colour transform there when it is empty.
    void CopyTo(std::shared_ptr<clsFilterEditColor>& target) const;

    // Eight cells MultR, MultG, MultB, MultA, AddR, AddG, AddB, AddA from the cursor on; the
    // cursor ends on the last.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;

private:
    template <typename Self, typename Cells>
    static void cells(Self& self, Cells& c);

    static constexpr ColorTbl kDefaultMult{100, 100, 100, 100};

    ColorTbl mult_ = kDefaultMult;
    ColorTbl add_;
};
