#pragma once

#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/symbols/ScaleGridRect.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/WhenShown.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

namespace previewmovies {

// Colours as the shape records take them: alpha in the high byte, red in the low one.
inline constexpr std::int32_t kRed = std::int32_t(0xFF0000FFu);
inline constexpr std::int32_t kBlue = std::int32_t(0xFFFF0000u);

// A one-frame movie of `w` x `h` pixels: the left half red, the right half blue.
inline void WriteHalves(const QString& path, std::int32_t w, std::int32_t h) {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;
    clsSWFAdmin swf;
    swf.SetDimension(0, w * 20, 0, h * 20, 0);
    swf.Ver(8);
    swf.InitSWF();
    swf.FrameCount(1);
    swf.BackGroundColor(0xFFFFFF);
    const auto half = [&](std::int32_t left, std::int32_t colour, std::int32_t depth) {
        clsVector rect;
        rect.SetRectShape(left, 0, w * 10, h * 20, colour);
        auto shape = swf.GetNewShape(3, rect.inVector()->ShapeDataTbl(1).get());
        swf.AddTag(1, shape, true);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->PlaceID(shape->ID());
        place->Depth(depth);
        swf.AddPlaceObj(1, place);
    };
    half(0, kRed, 1);
    half(w * 10, kBlue, 2);
    swf.Save(path);
    mdlSWFTag::CurrentSWFVersion = saved;
}

// A pixel of a picture box, opaque.
inline QRgb At(const PictureBox& box, int x, int y) {
    return box.Image().pixel(x, y) | 0xFF000000u;
}

// What white XOR drawing makes of a colour.
inline QRgb Inverted(QRgb colour) {
    return (colour ^ 0x00FFFFFFu) | 0xFF000000u;
}

using ::WhenShown;

} // namespace previewmovies

inline std::ostream& operator<<(std::ostream& out, const ScaleGridRect& r) {
    return out << r.Xmin << "," << r.Ymin << "," << r.Xmax << "," << r.Ymax;
}
