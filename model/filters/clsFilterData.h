#pragma once

#include <memory>

class clsCSV;
class clsFilterBevel;
class clsFilterBlur;
class clsFilterColorMatrix;
class clsFilterConvolution;
class clsFilterDropShadow;
class clsFilterEditColor;
class clsFilterGlow;

// The filter set of a placed element: seven filters, each an enable flag and a filter object
// that always exists. A disabled filter keeps its values, so enabling it again restores them.
// Filter objects are shared by reference: the object properties hand them out and take others in.
// Most elements never have a filter: the objects of a new set are made when first handed out or
// written, and until then read as new filters.
class clsFilterData {
public:
    clsFilterData();
    ~clsFilterData();

    // The object setters refuse an empty reference with the invalid-argument error 5: every
    // operation of the set relies on all seven objects being there.
    bool blEditColor() const { return blEditColor_; }
    void blEditColor(bool value) { blEditColor_ = value; }
    std::shared_ptr<clsFilterEditColor> fltEditColor() const {
        make();
        return fltEditColor_;
    }
    void fltEditColor(std::shared_ptr<clsFilterEditColor> value);
    bool blDropShadow() const { return blDropShadow_; }
    void blDropShadow(bool value) { blDropShadow_ = value; }
    std::shared_ptr<clsFilterDropShadow> fltDropShadow() const {
        make();
        return fltDropShadow_;
    }
    void fltDropShadow(std::shared_ptr<clsFilterDropShadow> value);
    bool blBlur() const { return blBlur_; }
    void blBlur(bool value) { blBlur_ = value; }
    std::shared_ptr<clsFilterBlur> fltBlur() const {
        make();
        return fltBlur_;
    }
    void fltBlur(std::shared_ptr<clsFilterBlur> value);
    bool blGlow() const { return blGlow_; }
    void blGlow(bool value) { blGlow_ = value; }
    std::shared_ptr<clsFilterGlow> fltGlow() const {
        make();
        return fltGlow_;
    }
    void fltGlow(std::shared_ptr<clsFilterGlow> value);
    bool blBevel() const { return blBevel_; }
    void blBevel(bool value) { blBevel_ = value; }
    std::shared_ptr<clsFilterBevel> fltBevel() const {
        make();
        return fltBevel_;
    }
    void fltBevel(std::shared_ptr<clsFilterBevel> value);
    bool blConvolution() const { return blConvolution_; }
    void blConvolution(bool value) { blConvolution_ = value; }
    std::shared_ptr<clsFilterConvolution> fltConvolution() const {
        make();
        return fltConvolution_;
    }
    void fltConvolution(std::shared_ptr<clsFilterConvolution> value);
    bool blColorMatrix() const { return blColorMatrix_; }
    void blColorMatrix(bool value) { blColorMatrix_ = value; }
    std::shared_ptr<clsFilterColorMatrix> fltColorMatrix() const {
        make();
        return fltColorMatrix_;
    }
    void fltColorMatrix(std::shared_ptr<clsFilterColorMatrix> value);

    // The in-between set of a tween, for the SWF writer: each filter enabled in this set is
    // enabled and morphed with the other set's filter of its kind (this × sourceWeight + other ×
    // destinationWeight); everything else is off and default. The colour transform is never
    // morphed: it stays off.
    std::shared_ptr<clsFilterData> Morphing(const clsFilterData& other, double sourceWeight,
                                            double destinationWeight) const;
    // True when any flag or any filter's value differs, disabled filters included.
    bool CkUpDate(const clsFilterData& other) const;
    std::shared_ptr<clsFilterData> Copy() const;
    // Copies flags and values into `target`'s own filter objects (through the filters' setters),
    // making a new set there when it is empty.
    void CopyTo(std::shared_ptr<clsFilterData>& target) const;
    // A copy that holds every value exactly as stored, also where Load kept a value past a
    // setter's limit or rounding (Copy passes each value through its setter).
    std::shared_ptr<clsFilterData> ExactCopy() const;
    // Puts the flags and every stored value back into `target`'s own filter objects bit for bit,
    // so references to them stay valid.
    void ExactCopyTo(clsFilterData& target) const;
    // The set written for a key frame that a tween joins to `neighbour` (the other end's set, or
    // empty). A filter either end has is enabled; where this set lacks it, it becomes the neutral
    // filter built from the neighbour's, so it fades in or out. The colour transform is this
    // set's alone. `next` (the neighbour follows) does not change the result.
    std::shared_ptr<clsFilterData> AuthoringCopy(const std::shared_ptr<clsFilterData>& neighbour,
                                                 bool next) const;

    // 115 cells from the cursor on, each flag followed by its filter's cells, in the order colour
    // transform, drop shadow, blur, glow, bevel, convolution, colour matrix; the cursor ends on
    // the last colour-matrix cell.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;
    // True, with the cursor moved to the last of the set's cells, when the cells at the cursor
    // are those a new set writes: Load would leave a new set as it is. False, with nothing moved,
    // otherwise.
    static bool SkipNewSet(clsCSV& csv);
    // Writes the cells of a new set, as Save of a new set does.
    static void SaveNewSet(clsCSV& csv);

private:
    template <typename Self, typename Cells>
    static void cells(Self& self, Cells& c, const auto& nested);

    // One filter of Morphing and AuthoringCopy, named by its flag and object members.
    template <typename Filter>
    void morphFilter(bool clsFilterData::*flag, std::shared_ptr<Filter> clsFilterData::*filter,
                     const clsFilterData& other, double sourceWeight, double destinationWeight,
                     clsFilterData& result) const;
    template <typename Filter>
    void authoringFilter(bool clsFilterData::*flag, std::shared_ptr<Filter> clsFilterData::*filter,
                         const clsFilterData* neighbour, clsFilterData& result) const;

    // Makes the filter objects still missing.
    void make() const;
    // One filter of CopyTo.
    template <typename Filter>
    void copyFilter(std::shared_ptr<Filter> clsFilterData::*filter, clsFilterData& target) const;

    // An empty filter object reads as a new filter; once made, an object stays.
    bool blEditColor_ = false;
    mutable std::shared_ptr<clsFilterEditColor> fltEditColor_;
    bool blBevel_ = false;
    mutable std::shared_ptr<clsFilterBevel> fltBevel_;
    bool blDropShadow_ = false;
    mutable std::shared_ptr<clsFilterDropShadow> fltDropShadow_;
    bool blBlur_ = false;
    mutable std::shared_ptr<clsFilterBlur> fltBlur_;
    bool blGlow_ = false;
    mutable std::shared_ptr<clsFilterGlow> fltGlow_;
    bool blConvolution_ = false;
    mutable std::shared_ptr<clsFilterConvolution> fltConvolution_;
    bool blColorMatrix_ = false;
    mutable std::shared_ptr<clsFilterColorMatrix> fltColorMatrix_;
    mutable bool made_ = false;
};
