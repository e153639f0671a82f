// The edit-view movie: what a range of layers shows at one frame, placed in frame 1, with the
// selected layer's placement and the hit list of the others; and its stand-ins: the one video
// frame of an FLV layer (the key frame at or before the frame played at the time the layer has
// reached) and the rectangle of an empty movie clip.
#include "GenerationFixture.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "import/video/clsMovie.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/VectorSquares.h"

#include <algorithm>
#include <limits>
#include <set>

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
        // A start past the file's end (a shorter file in its place) shows the last picture.
        {10, 11, 0, 5},
        {10, 99, 3, 5},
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

// A file with sound only shows no picture: no frame tag, and no error.
TEST_F(EditVideoTest, MovieWithoutVideoShowsNoPicture) {
    FlvWriter flv;
    for (std::uint32_t i = 0; i < 3; ++i)
        flv.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), i * 100);
    const QString file = dir.file(QStringLiteral("sound.flv"));
    ASSERT_TRUE(WriteFileBytes(file, flv.bytes));
    // The symbol keeps the movie whether or not the file reads as video.
    (void)movie->LoadFromFile(StoredPath::FromNative(file));
    ASSERT_EQ(movie->FrameCount(), 0);
    clsSWFAdmin swf;
    swf.SetDimension(0, 2000, 0, 2000, 0);
    swf.FrameRate(10);
    swf.InitSWF();
    EXPECT_NO_THROW(mdlSWFAuthoring::AddEditVideoFrame(swf, 7, property, 0));
    swf.Save(path());
    const auto written = movietags::Read(path());
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(std::none_of(written.tags.begin(), written.tags.end(),
                             [](const movietags::Tag& t) { return t.code == 61; }));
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

using namespace modelproject;

namespace {

// The edit view of the project's main timeline, as the canvas writes it.
class EditViewTest : public GenerationTest {
protected:
    // Writes frame `frame` of layers `first`..`last` with `selected` as the edited layer; the
    // movie is read back into `movie`.
    std::shared_ptr<clsSWFTagPlaceObject> edit(std::int32_t frame, std::int32_t selected = 0,
                                               std::int32_t first = 1, std::int32_t last = -1) {
        generation.Adopt(project);
        swf.SetDimension(0, project.MainWidth * 20, 0, project.MainHeight * 20, 0);
        swf.FrameRate(12);
        swf.Ver(mdlSWFTag::CurrentSWFVersion);
        swf.FontAdmin(generation.Fonts());
        auto place = mdlSWFAuthoring::MakeEditSWF(swf, project.colSymbol, project.colMainLayer,
                                                  selected, frame, editPath(), first, last, hits);
        movie = movietags::Read(editPath());
        return place;
    }
    QString editPath() const { return dir.file(QStringLiteral("_edit.swf")); }
    // Every placement of the movie as "depth:id" (id 0 for a move), in file order.
    QStringList placed() const {
        QStringList out;
        for (const auto& place : movietags::Places(movie)) {
            EXPECT_EQ(place.frame, 1);
            out << QStringLiteral("%1:%2").arg(place.depth).arg(place.id.value_or(0));
        }
        return out;
    }
    // The hit list as "layer.key@depth".
    QStringList hitList() const {
        QStringList out;
        for (const auto& p : hits)
            out << QStringLiteral("%1.%2@%3")
                       .arg(p->LayerIndex())
                       .arg(p->ObjIndex())
                       .arg(p->Depth());
        return out;
    }

    clsSWFAdmin swf;
    mdlSWFAuthoring::PlaceList hits;
    movietags::Movie movie;
};

// Depths count down from 16383 in layer order; hidden layers, folders, labels and actions take
// none, a shown layer without a key frame at the frame keeps its depth, and a divided vector
// takes one depth per shape, its placement carrying the lowest.
TEST_F(EditViewTest, DepthsSelectionAndHitList) {
    const auto red = Bitmap(project, Color(255, 0, 0), 4, 4);
    AddKey(AddLayer(layers(), red), 1, 10);                    // 1
    Label(AddLayer(layers(), SymbolType::FrameLabel), 1, "a"); // 2
    auto hidden = AddLayer(layers(), red);                     // 3
    AddKey(hidden, 1, 10);
    hidden->Visible(true, false);
    AddKey(AddLayer(layers(), red), 6, 5);   // 4: nothing before frame 6
    auto squares = Squares(project, 3, 200); // 5: 3 shapes
    PropertyOf<clsPropertyVector>(squares).MorphSymbol(Squares(project, 3, 300));
    PropertyOf<clsPropertyVector>(squares).blDivide(true);
    AddKey(AddLayer(layers(), squares), 1, 10);
    AddKey(AddLayer(layers(), red), 1, 10, false, false); // 6: hidden key frame
    AddKey(AddLayer(layers(), red), 1, 10);               // 7

    const struct {
        std::int32_t frame, selected, first, last;
        std::int32_t selectedDepth; // 0: no placement returned
        const char* hits;
    } cases[] = {
        {3, 1, 1, -1, 16383, "5.1@16379 7.1@16377"},
        {3, 5, 1, -1, 16379, "1.1@16383 7.1@16377"},
        {6, 4, 1, -1, 16382, "1.1@16383 5.1@16379 7.1@16377"},
        // The range starts the count: its first layer is in front.
        {6, 7, 4, 7, 16378, "4.1@16383 5.1@16380"},
        // A selection outside the range: everything is in the hit list.
        {3, 1, 4, -1, 0, "5.1@16380 7.1@16378"},
        {3, 0, 1, 1, 0, "1.1@16383"},
        // Frame 0: no key frame covers it.
        {0, 1, 1, -1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", selected " << c.selected
                                        << ", layers " << c.first << ".." << c.last);
        const auto place = edit(c.frame, c.selected, c.first, c.last);
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(hitList().join(' '), QString::fromLatin1(c.hits));
        if (c.selectedDepth == 0) {
            EXPECT_EQ(place, nullptr);
        } else {
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->Depth(), c.selectedDepth);
        }
        // No two placements share a depth: a divided vector's placement covers its PlaceCnt.
        std::set<std::int32_t> depths;
        std::size_t covered = 0;
        auto all = hits;
        if (place)
            all.Add(place);
        for (const auto& p : all) {
            for (std::int32_t d = 0; d < p->PlaceCnt(); ++d)
                depths.insert(p->Depth() + d);
            covered += static_cast<std::size_t>(p->PlaceCnt());
        }
        EXPECT_EQ(depths.size(), covered);
        for (const auto& p : all) {
            if (p->LayerIndex() == 5 || (place == p && c.selected == 5)) {
                EXPECT_EQ(p->PlaceCnt(), 3);
            }
        }
    }
}

// A frame-by-frame layer shows one picture: position ((frame - run start) \ frames per picture)
// mod pictures + 1, the run being the touching shown key frames; frames per picture below 1
// count as 1.
TEST_F(EditViewTest, FrameByFramePicture) {
    std::vector<Symbol> pictures;
    for (int k = 0; k < 3; ++k)
        pictures.push_back(Bitmap(project, Color(k * 100, 0, 0), 2, 2));
    const auto koma = Koma(project, pictures, 2);
    auto layer = AddLayer(layers(), koma);
    AddKey(layer, 5, 3);
    AddKey(layer, 8, 10); // touching: the run starts at 5
    const struct {
        std::int32_t perPicture, frame, picture;
    } cases[] = {
        {2, 5, 1},  {2, 6, 1}, {2, 7, 2}, {2, 8, 2}, {2, 9, 3}, {2, 10, 3},
        {2, 11, 1}, {0, 5, 1}, {0, 6, 2}, {0, 7, 3}, {0, 8, 1}, {-3, 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.perPicture << " frames per picture, frame " << c.frame);
        PropertyOf<clsPropertyKoma>(koma).DispCount(c.perPicture);
        edit(c.frame);
        ASSERT_TRUE(movie.ok);
        const auto places = movietags::Places(movie);
        ASSERT_EQ(places.size(), 1u);
        for (int k = 0; k < 3; ++k) {
            const std::int32_t id = pictures[static_cast<std::size_t>(k)]->DefineID();
            if (k + 1 == c.picture)
                EXPECT_EQ(places[0].id.value_or(0), id);
            else
                EXPECT_EQ(id, 0) << "picture " << k + 1 << " defined";
        }
    }
    // A symbol without pictures shows nothing; its depth stays taken.
    PropertyOf<clsPropertyKoma>(koma).colKomas(std::make_shared<clsPropertyKoma::Pictures>());
    AddKey(AddLayer(layers(), pictures[0]), 1, 20);
    edit(6);
    EXPECT_EQ(placed(), QStringList{"16382:" + QString::number(pictures[0]->DefineID())});
}

// A tweened key frame is evaluated at the frame: parameter 0 at its start, (length - 1) / length
// at its last frame; the frame after shows the next key frame.
TEST_F(EditViewTest, TweenAtTheFrame) {
    auto layer = AddLayer(layers(), Bitmap(project, Color(0, 0, 255), 4, 4));
    auto first = AddKey(layer, 1, 4, true);
    ElementOf(first).X(0);
    auto second = AddKey(layer, 5, 2);
    ElementOf(second).X(80);
    const struct {
        std::int32_t frame, twipsX;
    } cases[] = {{1, 0}, {2, 400}, {4, 1200}, {5, 1600}, {6, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto place = edit(c.frame, 1);
        ASSERT_NE(place, nullptr);
        const auto places = movietags::Places(movie);
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].translateX, c.twipsX);
        EXPECT_TRUE(places[0].id.has_value());
    }
}

// A vector morph is shown at its ratio: 0 at the tween's start, the eased ratio between, 65535
// at the key frame that ends it.
TEST_F(EditViewTest, MorphRatioAtTheFrame) {
    const auto start = Squares(project, 1, 200);
    PropertyOf<clsPropertyVector>(start).MorphSymbol(Squares(project, 1, 300));
    auto layer = AddLayer(layers(), start);
    AddKey(layer, 1, 4, true);
    AddKey(layer, 5, 2);
    const struct {
        std::int32_t frame, ratio;
    } cases[] = {{1, 0}, {3, 32768}, {4, 49151}, {5, 65535}, {6, 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        edit(c.frame);
        const auto places = movietags::Places(movie);
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].ratio.value_or(-1), c.ratio);
        EXPECT_NE(places[0].id.value_or(0), 0);
    }
}

// An FLV or empty video below SWF 6 tells so at every rebuild and shows nothing; the layers
// below keep their depths.
TEST_F(EditViewTest, VideoNeedsSwf6) {
    auto video = NewSymbol(SymbolType::MovieEmpty, &project);
    PropertyOf<clsPropertyMovieEmp>(video).Width(30);
    PropertyOf<clsPropertyMovieEmp>(video).height(20);
    AddKey(AddLayer(layers(), video), 1, 2);
    const auto below = Bitmap(project, Color(0, 0, 0), 2, 2);
    AddKey(AddLayer(layers(), below), 1, 2);
    for (const std::int32_t version : {5, 5, 6}) {
        SCOPED_TRACE(version);
        project.SWFVersion = version;
        prompt.messages.clear();
        edit(1);
        ASSERT_TRUE(movie.ok);
        const QString belowPlace = "16382:" + QString::number(below->DefineID());
        if (version == 5) {
            EXPECT_EQ(prompt.Texts(), QStringList{"SWF5ではFLVビデオは使用できません。"});
            EXPECT_EQ(placed(), QStringList{belowPlace});
        } else {
            EXPECT_TRUE(prompt.messages.empty());
            // The black rectangle of the video's size.
            ASSERT_EQ(placed().size(), 2);
            EXPECT_EQ(placed()[1], belowPlace);
        }
    }
}

// The returned placement is the one in frame 1: a changed matrix is written when the builder
// is saved again.
TEST_F(EditViewTest, PatchedPlacementSavesAgain) {
    auto layer = AddLayer(layers(), Bitmap(project, Color(0, 255, 0), 4, 4));
    ElementOf(AddKey(layer, 1, 1)).X(10);
    const auto place = edit(1, 1);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(movietags::Places(movie)[0].translateX, 200);
    place->SetMatrix(1, 1, 0, 700, 300, 0, 0, 0, 0);
    swf.Save(editPath());
    const auto again = movietags::Places(movietags::Read(editPath()));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].translateX, 700);
    EXPECT_EQ(again[0].translateY, 300);
}

// A background key frame at the frame sets the movie's background; frame 0 has none.
TEST_F(EditViewTest, BackgroundOnlyWhereShown) {
    auto back = AddLayer(layers(), SymbolType::Background);
    AddKey(back, 1, 3);
    for (const std::int32_t frame : {0, 2}) {
        edit(frame);
        bool background = false;
        for (const auto& tag : movie.tags)
            background = background || tag.code == 9;
        EXPECT_EQ(background, frame == 2) << frame;
    }
}

// A failure is told ("Err Number" and the description) and leaves the caller's hit list alone.
TEST_F(EditViewTest, FailureKeepsTheHitList) {
    AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 1);
    edit(1);
    ASSERT_EQ(hits.Count(), 1);
    generation.Adopt(project);
    const auto place = mdlSWFAuthoring::MakeEditSWF(
        swf, project.colSymbol, project.colMainLayer, 0, 1,
        dir.file(QStringLiteral("missing/folder/_edit.swf")), 1, -1, hits);
    EXPECT_EQ(place, nullptr);
    EXPECT_EQ(hits.Count(), 1);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("Err Number：")))
        << prompt.Texts()[0].toStdString();
}

// A sprite on the edit view shows its frame 1 only.
TEST_F(EditViewTest, SpriteShowsItsFirstFrame) {
    auto clip = Sprite(project, QStringLiteral("clip"));
    auto inner = AddLayer(LayersOf(clip), Bitmap(project, Color(255, 0, 0), 4, 4));
    AddKey(inner, 1, 1);
    AddKey(AddLayer(LayersOf(clip), Bitmap(project, Color(0, 0, 255), 4, 4)), 2, 3);
    AddKey(AddLayer(layers(), clip), 1, 5);
    edit(3);
    ASSERT_TRUE(movie.ok);
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 1u);
    const auto sprite = movietags::Sprite(movie, places[0].id.value_or(0));
    ASSERT_TRUE(sprite.ok);
    EXPECT_EQ(sprite.frameCount, 1);
    EXPECT_EQ(movietags::Places(sprite).size(), 1u);
}

// A sprite on the edit view whose frame 1 shows an FLV and a free-transformed vector: the stream
// and the key frame's own shape are defined ahead of the sprite, whose body holds only the
// picture and the two placements.
TEST_F(EditViewTest, DefinitionsOfASpritesFrameGoAheadOfIt) {
    const QString flv = dir.file(QStringLiteral("v.flv"));
    ASSERT_TRUE(WriteFileBytes(flv, tenFrames()));
    auto loaded = std::make_shared<clsMovie>();
    ASSERT_TRUE(loaded->LoadFromFile(StoredPath::FromNative(flv)));
    auto video = NewSymbol(SymbolType::Movie, &project);
    video->FilePathName(StoredPath::FromNative(flv));
    PropertyOf<clsPropertyMovie>(video).inMovie(loaded);
    auto clip = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(clip), video), 1, 2);
    auto key = AddKey(AddLayer(LayersOf(clip), Squares(project, 1, 200)), 1, 2);
    auto& v = dynamic_cast<clsObjVector&>(*key->Object());
    v.blFreeTrans(true);
    v.FreeTransPoint(0, POINT{0, 0});
    v.FreeTransPoint(1, POINT{400, 100});
    v.FreeTransPoint(2, POINT{400, 300});
    v.FreeTransPoint(3, POINT{0, 400});
    AddKey(AddLayer(layers(), clip), 1, 2);
    edit(1);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movietags::SpriteBodyFaults(movie), QStringList{});
    const auto sprite = movietags::Sprite(movie, clip->DefineID());
    ASSERT_TRUE(sprite.ok);
    EXPECT_EQ(movietags::Places(sprite).size(), 2u);
    QStringList codes = movietags::Codes(sprite);
    EXPECT_EQ(codes.count(QStringLiteral("1:61")), 1) << codes.join(' ').toStdString();
}

} // namespace

namespace {

// A sprite's preview shows frame 1 of its layers on a stage of its size at 24 frames a second;
// a sprite without layers gets an empty movie of that size.
TEST_F(GenerationTest, SpritePreviewShowsFrameOne) {
    auto clip = Sprite(project, QStringLiteral("clip"), 40, 30);
    AddKey(AddLayer(LayersOf(clip), Bitmap(project, Color(255, 0, 0), 4, 4)), 1, 3);
    AddKey(AddLayer(LayersOf(clip), Bitmap(project, Color(0, 0, 255), 4, 4)), 2, 2);
    auto empty = Sprite(project, QStringLiteral("empty"), 50, 10);
    generation.Adopt(project);
    const QString preview = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
    for (const auto& sprite : {clip, empty}) {
        QFile::remove(preview);
        PropertyOf<clsPropertySprite>(sprite).PreView(project.colSymbol, generation.Fonts());
        const auto movie = movietags::Read(preview);
        ASSERT_TRUE(movie.ok);
        const auto& p = PropertyOf<clsPropertySprite>(sprite);
        EXPECT_EQ(movie.width, p.Width() * 20);
        EXPECT_EQ(movie.height, p.height() * 20);
        EXPECT_EQ(movie.rate, 24.0);
        EXPECT_EQ(movietags::Places(movie).size(), sprite == clip ? 1u : 0u);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// A sprite's size is no stage size: whatever its file holds becomes twips in 64 bits, and a
// size past what 32 bits of twips hold ends the preview with error 6 and no movie.
TEST_F(GenerationTest, SpritePreviewOfAnOversizedSpriteIsAnOverflow) {
    const QString preview = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
    const struct {
        std::int32_t w, h;
    } sizes[] = {{200000000, 10}, {10, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& size : sizes) {
        auto sprite = Sprite(project, QStringLiteral("huge"), size.w, size.h);
        generation.Adopt(project);
        QFile::remove(preview);
        EXPECT_EQ(errorOf([&] {
                      PropertyOf<clsPropertySprite>(sprite).PreView(project.colSymbol,
                                                                    generation.Fonts());
                  }),
                  6);
        EXPECT_FALSE(QFile::exists(preview));
    }
}

} // namespace

namespace {

// A link layer shows its import only from SWF 5, for a URL that does not start with "/", whose
// file lies beside the edit-view file, and that links no sound; any other link shows nothing and
// keeps its depth.
TEST_F(EditViewTest, LinkSymbolsOnlyWhenTheirFileIsBeside) {
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("lib.swf")), QByteArray("FWS")));
    const struct {
        const char* url;
        std::int32_t kind;
        std::int32_t version;
        bool shown;
    } cases[] = {
        {"lib.swf", SymbolType::Bitmap, 8, true},
        {"./lib.swf", SymbolType::Sprite, 5, true},
        {"sub/../lib.swf", SymbolType::Bitmap, 8, true},
        {"lib.swf", SymbolType::Bitmap, 4, false},
        {"lib.swf", SymbolType::Sound, 8, false},
        {"missing.swf", SymbolType::Bitmap, 8, false},
        {"/lib.swf", SymbolType::Bitmap, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << ", kind " << c.kind << ", SWF " << c.version);
        project = ProjectContent{};
        project.SWFVersion = c.version;
        const auto link =
            Link(project, QString::fromLatin1(c.url), QStringLiteral("shared"), c.kind);
        AddKey(AddLayer(layers(), link), 1, 1);
        const auto below = Bitmap(project, Color(0, 0, 0), 2, 2);
        AddKey(AddLayer(layers(), below), 1, 1);
        edit(1);
        ASSERT_TRUE(movie.ok);
        bool imported = false;
        for (const auto& tag : movie.tags)
            imported = imported || tag.code == 57 || tag.code == 71;
        EXPECT_EQ(imported, c.shown);
        const QString belowPlace = "16382:" + QString::number(below->DefineID());
        if (c.shown)
            EXPECT_EQ(placed(),
                      QStringList({"16383:" + QString::number(link->DefineID()), belowPlace}));
        else
            EXPECT_EQ(placed(), QStringList{belowPlace});
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// A button layer shows its up state's symbol, not a button.
TEST_F(EditViewTest, ButtonShowsItsUpState) {
    const auto up = Bitmap(project, Color(0, 0, 255), 4, 4);
    AddKey(AddLayer(layers(), Button(project, up)), 1, 2);
    edit(2);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(placed(), QStringList{"16383:" + QString::number(up->DefineID())});
    for (const auto& tag : movie.tags)
        EXPECT_NE(tag.code, 34) << "a button was defined";
}

} // namespace
