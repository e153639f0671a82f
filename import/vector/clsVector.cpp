/*
 * Builds a vector image, either from a file read by the TKW, SWF or SVG reader chosen by the
 * path's extension, or as one filled rectangle. The image goes into inVector_; SetRectShape sets
 * Width_ and height_ itself. GetShapeByID finds a shape definition by ID in a list, adding one
 * when absent.
 */
#include "import/vector/clsVector.h"

#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"

void clsVector::SetRectShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             std::int32_t colour) {
    // The size is w by h; x and y only move the outline.
    Width_ = w;
    height_ = h;
    auto fill = std::make_shared<clsSWFTFillStyle>();
    // Mode 0 is a solid fill, which is why its style object is taken as clsSWFTFillSolid.
    fill->FillMode(0);
    static_cast<clsSWFTFillSolid&>(*fill->StyleObject()).SolidColor(colour);
    auto shape = std::make_shared<clsVectorData2>();
    shape->Ver(3);
    shape->colFillStyles()->Add(fill);
    auto& records = *shape->inSWFTShapeRecords();
    // Fill 1 selects the single fill just added. The outline is a closed path of four lines from
    // (x, y): for 0, 0, 100, 50 it visits (100,0), (100,50), (0,50) and back to (0,0).
    records.SetFill0(1);
    records.MovePenTo(x, y);
    records.DrawLineTo(x + w, y);
    records.DrawLineTo(x + w, y + h);
    records.DrawLineTo(x, y + h);
    records.DrawLineTo(x, y);
    auto image = std::make_shared<clsVectorData>();
    image->colShapeData()->Add(std::move(shape));
    inVector_ = std::move(image);
}

clsVector::Reader clsVector::ReaderFor(const QString& path, QString* extension) {
    // Takes the text after the last dot, lower-cased, or the whole path when there is no dot. For
    // example, "a/B.SVGZ" gives "svgz" and the SVG reader, while "readme" gives None.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    if (extension)
        *extension = ext;
    if (ext == QLatin1String("tkw"))
        return Reader::TKW;
    if (ext == QLatin1String("swf"))
        return Reader::SWF;
    if (ext == QLatin1String("svg") || ext == QLatin1String("svgz"))
        return Reader::SVG;
    return Reader::None;
}

bool clsVector::LoadFromFile(const QString& path) {
    QString extension;
    switch (ReaderFor(path, &extension)) {
    case Reader::TKW:
        return LoadTKW(path);
    case Reader::SWF:
        return LoadSWFVector(path);
    case Reader::SVG:
        // The SVG reader receives the lower-cased extension.
        return LoadSVG(path, extension);
    case Reader::None:
        break;
    }
    // An unknown extension returns false without reading the file.
    return false;
}

std::shared_ptr<clsSWFTagDefineShape>
clsVector::GetShapeByID(vb::List<std::shared_ptr<clsSWFTagDefineShape>>& list, std::int32_t id) {
    // Returns the first shape with that ID. Otherwise it creates one with the ID and appends it to
    // the list, so repeated calls with one ID yield the same object.
    for (const auto& shape : list)
        if (shape->ID() == id)
            return shape;
    auto shape = std::make_shared<clsSWFTagDefineShape>();
    shape->ID(id);
    list.Add(shape);
    return shape;
}
