#pragma once

#include "E2E.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>

// Styles the vector movie tests build their images from, and their fixture.
namespace e2e {

// A shape style colour: red in the low byte, alpha in the high byte.
constexpr std::int32_t rgba(int r, int g, int b, int a = 255) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
        static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(r));
}

inline std::shared_ptr<clsSWFTFillStyle> solid(std::int32_t colour) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(0);
    std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(colour);
    return style;
}

// A DefineBitsLossless of 2 x 2 pixels: red, green / blue, black; numbered 77 as a source file
// might number it (the movie writers number it anew).
inline std::shared_ptr<clsVectorBitmap> checkerBitmap() {
    QByteArray pixels;
    for (const auto& [r, g, b] :
         {std::tuple{255, 0, 0}, std::tuple{0, 255, 0}, std::tuple{0, 0, 255}, std::tuple{0, 0, 0}})
        pixels.append(char(0)).append(char(r)).append(char(g)).append(char(b));
    QByteArray body;
    body.append(char(5)).append(char(2)).append(char(0)).append(char(2)).append(char(0));
    body.append(qCompress(pixels).mid(4)); // zlib stream without Qt's length prefix
    auto bitmap = std::make_shared<clsVectorBitmap>();
    bitmap->TagNum(20);
    bitmap->ID(77);
    bitmap->bufBitmap(body);
    return bitmap;
}

// Vector symbols' previews written into a private folder; the program-wide SWF version is
// restored afterwards.
class VectorPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterVectorKind(previews_.path()); }
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = saved_; }

    // Runs PreView and keeps the movie under `name` in the run's folder.
    QString preview(clsPropertyVector& p, const QString& name, std::int32_t& xMin,
                    std::int32_t& xMax, std::int32_t& yMin, std::int32_t& yMax) {
        p.PreView(xMin, xMax, yMin, yMax);
        const QString path = MoviePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(SymbolPreviewFile(previews_.path()), path));
        return path;
    }

    TempDir previews_;
    std::int32_t saved_ = mdlSWFTag::CurrentSWFVersion;
};

} // namespace e2e
