// The edit view's stand-ins: the one video frame of an FLV layer (the key frame at or before the
// frame played at the time the layer has reached) and the rectangle of an empty movie clip.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/FileBytes.h"

namespace {

// Ten frames 100 ms apart; key frames at entries 0 and 5.
QByteArray tenFrames() {
    FlvWriter flv;
    for (std::uint32_t i = 0; i < 10; ++i)
        flv.video(FlvWriter::videoData(i % 5 == 0 ? 1 : 2, 2, FlvWriter::h263Header(2)), i * 100);
    return flv.bytes;
}

class EditVideoTest : public GenerationTest {
protected:
    EditVideoTest() {
        const QString flv = dir.file(QStringLiteral("v.flv"));
        EXPECT_TRUE(WriteFileBytes(flv, tenFrames()));
        EXPECT_TRUE(movie->LoadFromFile(StoredPath::FromNative(flv)));
        property.inMovie(movie);
    }
    std::shared_ptr<clsMovie> movie = std::make_shared<clsMovie>();
    clsPropertyMovie property;
};

TEST_F(EditVideoTest, ShowsTheKeyFrameAtOrBeforeTheTime) {
    const struct {
        float rate;
        std::int32_t start;
        std::int32_t n;
        std::int32_t index;
    } cases[] = {
        {10, 1, 0, 0},
        {10, 1, 3, 0},
        {10, 1, 5, 5},
        {10, 1, 7, 5},
        {20, 1, 9, 0},
        {20, 1, 10, 5},
        {10, 6, 0, 5},
        {10, 6, 4, 5},
        {10, 1, 99, 5},
        // Rates that round to 0 frames per second play one frame a second.
        {0.4F, 1, 0, 0},
        {0.5F, 1, 1, 5},
        {0.1F, 1, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, start " << c.start << ", n " << c.n);
        clsSWFAdmin swf;
        swf.SetDimension(0, 2000, 0, 2000, 0);
        swf.FrameRate(c.rate);
        swf.InitSWF();
        property.StartFrame(c.start);
        EXPECT_EQ(mdlSWFAuthoring::AddEditVideoFrame(swf, 7, property, c.n), c.index);
        swf.Save(path());
        const auto written = movietags::Read(path());
        ASSERT_TRUE(written.ok);
        std::vector<movietags::Tag> frames;
        for (const auto& tag : written.tags)
            if (tag.code == 61)
                frames.push_back(tag);
        ASSERT_EQ(frames.size(), 1u);
        const auto& tag = frames[0];
        EXPECT_EQ(tag.frame, 1);
        // Stream ID and frame number, little-endian.
        EXPECT_EQ(tag.body.left(4), QByteArray("\x07\x00", 2) + char(c.index) + char(0));
    }
}

TEST_F(EditVideoTest, SymbolWithoutItsMovieIsAnError) {
    clsSWFAdmin swf;
    swf.InitSWF();
    const clsPropertyMovie empty;
    EXPECT_THROW(mdlSWFAuthoring::AddEditVideoFrame(swf, 1, empty, 0), vb::VbError);
}

} // namespace

namespace {

TEST_F(GenerationTest, RectSymbolIsOpaqueBlackOfTheGivenSize) {
    const auto symbol = mdlSWFAuthoring::NewRectSymbol(100, 50);
    EXPECT_EQ(symbol->eType(), SymbolType::Vector);
    const auto& property = modelproject::PropertyOf<clsPropertyVector>(symbol);
    EXPECT_EQ(property.Width(), 2000); // twips
    EXPECT_EQ(property.height(), 1000);
    ASSERT_TRUE(property.inVector());
    ASSERT_EQ(property.inVector()->colShapeData()->Count(), 1);
    const auto& fills = *property.inVector()->ShapeDataTbl(1)->colFillStyles();
    ASSERT_EQ(fills.Count(), 1);
    const auto& fill = dynamic_cast<const clsSWFTFillStyle&>(*fills.Item(1));
    EXPECT_EQ(static_cast<std::uint32_t>(
                  dynamic_cast<const clsSWFTFillSolid&>(*fill.StyleObject()).SolidColor()),
              0xFF000000u);
}

} // namespace
