/*
 * Tests clsVector apart from any file format. SetRectShape builds an image of one version 3 shape
 * with a single solid fill and no line style, drawn as a move and four edges round the rectangle;
 * each call installs a new image. ReaderFor picks a reader from the lower-cased text after the
 * last dot of the path, and LoadFromFile answers false and leaves no image for these one-byte
 * files. GetShapeByID returns the first definition with an ID from a list, adding one when none
 * has it.
 */
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineShape.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The colour must come back unchanged from the solid fill, and w and h become the loader's width
// and height.
struct RectCase {
    std::int32_t x, y, w, h, colour;
};

class RectShape : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectShape, IsOneFilledClosedRectangle) {
    const auto c = GetParam();
    clsVector loader;
    loader.SetRectShape(c.x, c.y, c.w, c.h, c.colour);
    EXPECT_EQ(loader.Width(), c.w);
    EXPECT_EQ(loader.height(), c.h);
    const auto& image = *loader.inVector();
    ASSERT_EQ(image.colShapeData()->Count(), 1);
    EXPECT_TRUE(image.colBitmap()->IsEmpty());
    const auto& shape = *image.ShapeDataTbl(1);
    EXPECT_EQ(shape.Ver(), 3);
    EXPECT_TRUE(shape.colLineStyles()->IsEmpty());
    ASSERT_EQ(shape.colFillStyles()->Count(), 1);
    const auto& fill = static_cast<const clsSWFTFillStyle&>(*shape.colFillStyles()->Item(1));
    EXPECT_EQ(fill.FillMode(), 0);
    EXPECT_EQ(static_cast<const clsSWFTFillSolid&>(*fill.StyleObject()).SolidColor(), c.colour);

    // One style change that selects FillStyle0 1 and moves to (x, y), then four straight edges.
    // For {-200, -60, 1200, 900} the edges end at (1000,-60), (1000,840), (-200,840) and
    // (-200,-60).
    const auto& records = shape.inSWFTShapeRecords()->colShapeRecords();
    ASSERT_EQ(records.Count(), 5);
    const auto& start = static_cast<const clsSWFTShapeStyleChange&>(*records(1));
    EXPECT_EQ(start.FillStyle0(), 1);
    EXPECT_FALSE(start.StateFillStyle1());
    EXPECT_FALSE(start.StateLineStyle());
    EXPECT_EQ(start.MoveX(), c.x);
    EXPECT_EQ(start.MoveY(), c.y);
    const POINT corners[] = {
        {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}, {c.x, c.y}};
    for (int i = 0; i < 4; ++i) {
        const auto& edge = static_cast<const clsSWFTShapeStraightEdge&>(*records(i + 2));
        EXPECT_EQ(edge.DrawX(), corners[i].x);
        EXPECT_EQ(edge.DrawY(), corners[i].y);
    }
    // The bounds equal the rectangle exactly, because no line style widens them.
    const auto& bounds = *shape.inSWFTShapeRecords();
    EXPECT_EQ(bounds.XMin(), c.x);
    EXPECT_EQ(bounds.XMax(), c.x + c.w);
    EXPECT_EQ(bounds.YMin(), c.y);
    EXPECT_EQ(bounds.YMax(), c.y + c.h);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, RectShape,
                         ::testing::Values(RectCase{0, 0, 2000, 1000, 0}, // transparent
                                           RectCase{0, 0, 640, 480,
                                                    static_cast<std::int32_t>(0xFF000000)}, // black
                                           RectCase{-200, -60, 1200, 900, 0})); // button base point

TEST(RectShape, ReplacesThePreviousImage) {
    clsVector loader;
    loader.SetRectShape(0, 0, 100, 100, 0);
    const auto first = loader.inVector();
    loader.SetRectShape(0, 0, 300, 200, 0);
    // The pointer changes and the first image still ends at x 100, so the second call does not
    // rebuild the old image in place.
    EXPECT_NE(loader.inVector(), first);
    EXPECT_EQ(first->ShapeDataTbl(1)->inSWFTShapeRecords()->XMax(), 100);
}

TEST(LoadFromFile, ChoosesTheReaderByTheLastExtension) {
    using R = clsVector::Reader;
    struct Case {
        const char* path;
        R reader;
        const char* extension;
    };
    // "/home/u/SVG" has no dot, so the whole lower-cased path is the extension. "folder.svg/plain"
    // shows that a dot in a folder name yields "svg/plain", which no reader takes. A trailing dot
    // yields an empty extension.
    for (const Case c :
         {Case{"/home/u/LOGO.SVGZ", R::SVG, "svgz"}, Case{"/home/u/a.svg", R::SVG, "svg"},
          Case{"/home/u/Drawing.TKW", R::TKW, "tkw"}, Case{"/home/u/b.tkw.swf", R::SWF, "swf"},
          Case{"/home/u/c.png", R::None, "png"}, Case{"/home/my.svg/plain", R::None, "svg/plain"},
          Case{"/home/u/SVG", R::None, "/home/u/svg"}, Case{"/home/u/e.", R::None, ""}}) {
        QString extension;
        EXPECT_EQ(clsVector::ReaderFor(QString::fromLatin1(c.path), &extension), c.reader)
            << c.path;
        EXPECT_EQ(extension, QString::fromLatin1(c.extension)) << c.path;
    }
}

TEST(LoadFromFile, AnswersFalseForNamesNoReaderTakesAndReadersNotYetThere) {
    TempDir dir;
    // Existing files, so that only the name decides.
    for (const char* name :
         {"LOGO.SVGZ", "a.svg", "b.tkw", "c.tkw.swf", "d.png", "noext", "e.", "folder.svg/plain"}) {
        const QString path = dir.file(QString::fromLatin1(name));
        // The parent folder of the nested name has to exist before the file can be opened.
        if (QString::fromLatin1(name).contains(QLatin1Char('/')))
            QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
        f.write("x");
        f.close();
        clsVector loader;
        EXPECT_FALSE(loader.LoadFromFile(path)) << name;
        EXPECT_EQ(loader.inVector(), nullptr) << name;
    }
}

TEST(GetShapeByID, AnswersTheSameDefinitionForTheSameID) {
    vb::List<std::shared_ptr<clsSWFTagDefineShape>> list;
    // Each ID missing from the list adds one definition with that ID, so two IDs leave two
    // entries.
    const auto a = clsVector::GetShapeByID(list, 5);
    const auto b = clsVector::GetShapeByID(list, 9);
    const auto again = clsVector::GetShapeByID(list, 5);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(a->ID(), 5);
    EXPECT_EQ(b->ID(), 9);
    // The first of two with the same ID.
    auto twin = std::make_shared<clsSWFTagDefineShape>();
    twin->ID(5);
    list.Add(twin);
    // A later definition with the same ID is never returned while an earlier one is in the list.
    EXPECT_EQ(clsVector::GetShapeByID(list, 5), a);
}

} // namespace
