/*
 * Implements the empty video property object, whose name and pixel size are its whole state, read
 * and written as three cells.
 */
#include "model/symbols/clsPropertyMovieEmp.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"

QString clsPropertyMovieEmp::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::MovieEmpty);
}

void clsPropertyMovieEmp::CopyTo(PropertyObject& target) const {
    // Assignment copies all three values.
    dynamic_cast<clsPropertyMovieEmp&>(target) = *this;
}

void clsPropertyMovieEmp::Load(clsCSV& inCSV) {
    MovieName_ = inCSV.Value();
    inCSV.Right();
    Width_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    height_ = vb::CLng(inCSV.ValueView());
}

void clsPropertyMovieEmp::Save(clsCSV& inCSV) {
    inCSV.Value(MovieName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(Width_));
    inCSV.Right();
    inCSV.Value(vb::CStr(height_));
}
