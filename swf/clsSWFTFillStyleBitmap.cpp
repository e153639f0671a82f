#include "swf/clsSWFTFillStyleBitmap.h"

#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

void clsSWFTFillStyleBitmap::saveMatrix() const {
    // Below SWF 8 the bitmap is moved by a twip up and left, as older players expect.
    const std::int32_t shift = mdlSWFTag::CurrentSWFVersion >= 8 ? 0 : 1;
    mdlSWFTag::SetMatrixEx(20.0f, 20.0f, 0.0f, POINT{-20 * Width_ - shift, -20 * height_ - shift},
                           POINT{}, 0.0f, 0.0f);
}

void clsSWFTFillStyleBitmap::Save(std::int32_t) {
    mdlSWFTag::SetBytes(1, FillType());
    mdlSWFTag::SetBytes(2, BitmapID_);
    saveMatrix();
}

void clsSWFTFillStyleBitmap::Save(std::int32_t ver, const SWFFillStyle&) {
    Save(ver);
    saveMatrix();
}
