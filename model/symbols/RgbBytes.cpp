/*
 * Reads and writes the colour's cells red, green, blue with the vb conversions, moving right only
 * between them.
 */
#include "model/symbols/RgbBytes.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

void RgbBytes::Load(clsCSV& inCSV) {
    red = vb::CByte(inCSV.ValueView());
    inCSV.Right();
    green = vb::CByte(inCSV.ValueView());
    inCSV.Right();
    blue = vb::CByte(inCSV.ValueView());
}

void RgbBytes::Save(clsCSV& inCSV) const {
    inCSV.Value(vb::CStr(red));
    inCSV.Right();
    inCSV.Value(vb::CStr(green));
    inCSV.Right();
    inCSV.Value(vb::CStr(blue));
}
