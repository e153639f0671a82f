// The edit movie of the real window's canvas: what the full build writes and captures, the fast
// path's patch of the edited placement, the folder rule, and the canvas size and background that
// project files may make odd.
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterEditColor.h"
#include "platform/player/SwfReader.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "tests/app/CanvasWindow.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MovieTags.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "ui/main/KeyFramePanels.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

using namespace modelproject;

// Collects each placement's LayerIndex in list order, so a case can compare with one vector the
// layers that a build placed.
std::vector<int> layerIndexes(const MainCanvas::PlaceList& places) {
    std::vector<int> indexes;
    for (const auto& place : places)
        indexes.push_back(place->LayerIndex());
    return indexes;
}

// The PlaceObject of the depth in the movie, decoded.
std::optional<movietags::Place> placeAt(const QString& path, int depth) {
    // Reads the whole movie again on each call and returns the first PlaceObject at that depth;
    // nullopt when none matches, which the callers turn into a failed ASSERT.
    for (const movietags::Place& place : movietags::Places(movietags::Read(path)))
        if (place.depth == depth)
            return place;
    return std::nullopt;
}

TEST_F(CanvasWindowTest, OpenedProjectShowsItsStageOnTheCanvas) {
    // The fixture is copied into the test folder first, so the edit movie written beside the
    // opened project leaves the stored fixture untouched.
    window->Project().OpenProject(
        StoredPath::FromNative(CopyProjectFixture(folder, "sprites_buttons_0_5_24.jxv")));
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(editSwf()));
    const movietags::Movie movie = movietags::Read(editSwf());
    ASSERT_TRUE(movie.ok);
    // Movie sizes are in twips, twenty to the pixel; for example, a stage 400 wide must read 8000.
    EXPECT_EQ(movie.width, window->Project().MainWidth() * 20);
    EXPECT_EQ(movie.height, window->Project().MainHeight() * 20);
    EXPECT_FALSE(movietags::Places(movie).empty());
    // The captured picture at 1:1 is what the canvas shows at 100 % (the handles aside).
    canvas().blEditBounds(false);
    canvas().ShowEditSwf();
    const QPoint c = canvas().StageCorner();
    const QImage* picture = canvas().inCanvasPicture().hDC();
    ASSERT_NE(picture, nullptr);
    int same = 0, inside = 0;
    // Samples every seventh pixel that lies both inside the 400 by 300 box and one pixel in from
    // the picture's edge; the picture's alpha byte is masked off before the compare.
    for (int y = std::max(0, c.y() + 1); y < std::min(300, c.y() + picture->height() - 1); y += 7)
        for (int x = std::max(0, c.x() + 1); x < std::min(400, c.x() + picture->width() - 1);
             x += 7) {
            ++inside;
            same += at(x, y) == (picture->pixel(x - c.x(), y - c.y()) & 0xFFFFFF);
        }
    // Without enough samples the equality below would prove nothing, so at least 101 points must
    // fall inside.
    ASSERT_GT(inside, 100);
    EXPECT_EQ(same, inside);
    // Destroying the window must also delete the edit movie it wrote.
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(editSwf()));
}

TEST_F(CanvasWindowTest, FrontAndBackBoxesChooseTheLayersShown) {
    // In these cases the red layer sits at LayerIndex 1 as a front layer, and the blue edited
    // layer is always placed.
    build(200, 100, 2);
    struct Case {
        const char* name;
        bool front, back;
        std::vector<int> others; // LayerIndex of the other placements
        bool redShown;
    };
    // Only the front box matters here: the single other layer lies in front of the edited one, so
    // back alone places no more than neither does.
    const Case cases[] = {
        {"both", true, true, {1}, true},
        {"front only", true, false, {1}, true},
        {"back only", false, true, {}, false},
        {"neither: the edited layer alone", false, false, {}, false},
    };
    for (const Case& c : cases) {
        control<QCheckBox>("chkVisibleForwardLayer").setChecked(c.front);
        control<QCheckBox>("chkVisibleBackLayer").setChecked(c.back);
        EXPECT_EQ(window->Timeline().VisibleForwardLayer(), c.front) << c.name;
        EXPECT_EQ(window->Timeline().VisibleBackLayer(), c.back) << c.name;
        EXPECT_EQ(layerIndexes(canvas().colEditPlace()), c.others) << c.name;
        ASSERT_NE(canvas().inEditPlace(), nullptr) << c.name;
        // The movie holds the other placements plus the edited one, for example 2 PlaceObjects
        // with the front shown and 1 without.
        EXPECT_EQ(movietags::Places(movietags::Read(editSwf())).size(), c.others.size() + 1)
            << c.name;
        const QPoint corner = canvas().StageCorner();
        // Red at (15,15) from the stage corner shows only while the front layer is placed; blue at
        // (45,35) is the edited layer and shows in every case.
        EXPECT_EQ(at(corner.x() + 15, corner.y() + 15) == kRed, c.redShown) << c.name;
        EXPECT_EQ(at(corner.x() + 45, corner.y() + 35), kBlue) << c.name;
    }
}

TEST_F(CanvasWindowTest, EmptyTimelineShowsTheBackgroundAndNoPlacements) {
    build();
    ProjectContent content;
    auto sprite = Sprite(content, QStringLiteral("empty"), 100, 60);
    window->Project().colSymbol().Add(sprite);
    // Count() taken after the Add picks the sprite just appended to the symbol list.
    select(window->Project().colSymbol().Count(), 1);
    // A timeline without key frames places nothing and loads no movie, yet a picture is still made
    // at the sprite's 100 by 60 size and filled with the background.
    EXPECT_EQ(canvas().inEditPlace(), nullptr);
    EXPECT_EQ(canvas().colEditPlace().Count(), 0);
    EXPECT_EQ(canvas().ShockwaveFlash1().LoadedMovie(), nullptr);
    const QImage* picture = canvas().inCanvasPicture().hDC();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(100, 60));
    EXPECT_EQ(picture->pixel(50, 30) & 0xFFFFFF, kBackground);
    // The picture's centre is checked on the screen as well, at its place inside the box.
    EXPECT_EQ(at(150 + 50, 120 + 30), kBackground);
}

TEST_F(CanvasWindowTest, BackgroundComesFromTheMainTimelineOnly) {
    build();
    EXPECT_EQ(canvas().BackgroundColor(), std::int32_t(kBackground));
    // Only the main timeline's background object is changed; the sprite added below has no
    // background layer of its own.
    auto back = std::dynamic_pointer_cast<clsObjBackGround>(backLayer->SelectObject()->Object());
    back->BackColorRed(0x10);
    ProjectContent content;
    auto sprite = Sprite(content, QStringLiteral("clip"), 100, 60);
    AddKey(AddLayer(LayersOf(sprite), Bitmap(content, Color(0, 255, 0), 10, 10)), 1, 1);
    window->Project().colSymbol().Add(sprite);
    select(window->Project().colSymbol().Count(), 1);
    // While a sprite is edited, the canvas keeps the colour it had, even though the background's
    // red was just changed.
    EXPECT_EQ(canvas().BackgroundColor(), std::int32_t(kBackground)) << "a sprite keeps it";
    select(-1, 1);
    // Back on the main timeline the canvas takes the changed red, which shows as 0x10 in the top
    // byte.
    EXPECT_EQ(canvas().BackgroundColor(), 0x104080);
}

// The background panel's bars while the background layer is edited; otherwise, and without a
// panel, the background layer's selected key frame.
TEST_F(CanvasWindowTest, BackgroundBarsColourTheCanvasWhileTheBackgroundLayerIsEdited) {
    // Overrides only the bars' colour; nullopt stands for no background panel shown, so the key
    // frame's colour applies.
    struct BarPanels : QuietKeyFramePanels {
        std::optional<std::int32_t> BackGroundBarsColor() const override { return bars; }
        std::optional<std::int32_t> bars;
    };
    build();
    auto panels = std::make_shared<BarPanels>();
    // Putting the panels into the window's seams makes the canvas read the bars from this object.
    window->Seams().panels = panels;
    struct Case {
        const char* name;
        std::int32_t row;
        std::optional<std::int32_t> bars;
        std::int32_t colour;
    };
    // Row 3 is the background layer and row 1 is another layer: the bars win only when a panel
    // answers and row 3 is edited; otherwise kBackground stays.
    const Case cases[] = {
        {"bars on the background layer", 3, 0x112233, 0x112233},
        {"no panel shown", 3, std::nullopt, std::int32_t(kBackground)},
        {"another layer edited", 1, 0x445566, std::int32_t(kBackground)},
    };
    for (const Case& c : cases) {
        panels->bars = c.bars;
        select(-1, c.row);
        // Drawing again carries the chosen colour into the picture, which is checked below as well
        // as BackgroundColor.
        canvas().ShowEditSWFBitmap(0);
        EXPECT_EQ(canvas().BackgroundColor(), c.colour) << c.name;
        EXPECT_EQ(canvas().inCanvasPicture().hDC()->pixel(150, 90) & 0xFFFFFF, QRgb(c.colour))
            << c.name;
    }
}

TEST_F(CanvasWindowTest, CursorFrameOptionShowsTheCursorAndMakesTheFastPathAFullBuild) {
    build();
    // A second key frame at 20, with the cursor then put at frame 22, makes the cursor frame
    // differ from the default frame 1.
    AddKey(redLayer, 20, 5);
    window->SetSelFrame(0, 22);
    struct Case {
        bool cursor;
        std::int32_t shown;
        bool rebuilt;
    };
    // Off: frame 1 is shown and the fast path keeps the same placement object. On: frame 22 is
    // shown and the fast path yields a new inEditPlace, that is, a full build.
    for (const Case& c : {Case{false, 1, false}, Case{true, 22, true}}) {
        window->Edit()->blCursorFrameDisp = c.cursor;
        canvas().ShowEditSWFBitmap(0);
        EXPECT_EQ(window->Edit()->nShownFrame, c.shown) << c.cursor;
        const auto before = canvas().inEditPlace();
        canvas().ShowEditSWFBitmap2();
        EXPECT_EQ(canvas().inEditPlace() != before, c.rebuilt) << c.cursor;
    }
    // A frame asked for is shown whatever the option says.
    canvas().ShowEditSWFBitmap(7);
    EXPECT_EQ(window->Edit()->nShownFrame, 7);
}

TEST_F(CanvasWindowTest, EditMovieFollowsTheProjectFolderAndLeavesNoneBehind) {
    build();
    ASSERT_TRUE(QFileInfo::exists(editSwf()));
    EXPECT_EQ(window->strEditSwfPath, editSwf());
    // The folder is the project's own, in native separators with a trailing separator.
    EXPECT_EQ(canvas().GetEditSwfFolder(), QDir::toNativeSeparators(folder.path() + u'/'));
    QTemporaryDir other;
    const QString moved = other.filePath(QStringLiteral("moved.jxv"));
    // After Save As, the next draw writes _edit.swf beside the new file and deletes the one in the
    // old folder.
    saveAs(moved);
    canvas().ShowEditSWFBitmap(0);
    EXPECT_TRUE(QFileInfo::exists(other.filePath(QStringLiteral("_edit.swf"))));
    EXPECT_FALSE(QFileInfo::exists(editSwf()));
    // With the option off the files go to the run's folder, not the project's.
    writeIni("[Setting]\r\nflgPrevPrjPath=0\r\n");
    EXPECT_NE(canvas().GetEditSwfFolder(), QDir::toNativeSeparators(other.path() + u'/'));
}

TEST_F(CanvasWindowTest, FastPathPatchesOnlyTheEditedPlacement) {
    build(200, 100, 1);
    // The bytes from before the edit are kept so the two movies can be compared tag by tag after
    // the fast path.
    const QByteArray before = ReadFileBytes(editSwf());
    // The new position of 100, 50 pixels must appear as 2000, 1000 twips in the patched placement.
    ElementOf(redKey).X(100);
    ElementOf(redKey).Y(50);
    canvas().ShowEditSWFBitmap2();
    // Read takes a path, so the old bytes go to a throwaway file first; that temporary folder is
    // removed when the lambda returns.
    const movietags::Movie first = [&] {
        QTemporaryDir copy;
        const QString path = copy.filePath(QStringLiteral("a.swf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        return movietags::Read(path);
    }();
    const movietags::Movie second = movietags::Read(editSwf());
    ASSERT_TRUE(first.ok && second.ok);
    ASSERT_EQ(first.tags.size(), second.tags.size());
    std::vector<int> differing;
    for (std::size_t i = 0; i < first.tags.size(); ++i)
        if (first.tags[i].code != second.tags[i].code || first.tags[i].body != second.tags[i].body)
            differing.push_back(int(i));
    // Exactly one tag may differ, and it must be a PlaceObject2 (26) or PlaceObject3 (70) tag;
    // every other tag is byte for byte the old one.
    ASSERT_EQ(differing.size(), 1u);
    const movietags::Tag& tag = second.tags[std::size_t(differing.front())];
    EXPECT_TRUE(tag.code == 26 || tag.code == 70) << tag.code;
    const auto place = placeAt(editSwf(), canvas().inEditPlace()->Depth());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->translateX, 2000);
    EXPECT_EQ(place->translateY, 1000);
    const QPoint c = canvas().StageCorner();
    // Red now shows at its new place, and its old spot shows the background.
    EXPECT_EQ(at(c.x() + 105, c.y() + 55), kRed);
    EXPECT_EQ(at(c.x() + 15, c.y() + 15), kBackground);
}

// Each box of the element panel taken to its limits and past them, typed and left with Tab as a
// user does, one value on top of the other: a value the box accepts is stored (held to what the
// element keeps) and the edit movie is written again, readable by the player with the edited
// placement in it; a value past a box's range is refused with the range box and changes nothing.
TEST_F(CanvasWindowTest, ElementPanelBoxesAtTheirLimitsWriteTheEditMovie) {
    build(200, 100, 1);
    // The edit frame is shown and the window made active, so that the panel's boxes can take
    // keyboard focus.
    window->findChild<QWidget*>(QStringLiteral("picEditFrame"))->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* panel = window->Seams().panels->FramehWnd(FramePanel::Bitmap);
    ASSERT_NE(panel, nullptr);
    // The rows run in order on the same element, so a refused row expects the value left by the
    // row before it.
    clsLayerObjElement& element = ElementOf(redKey);
    using Getter = float (clsLayerObjElement::*)() const;
    struct Row {
        const char* box;
        Getter member;
        const char* typed;
        float stored;      // when accepted
        const char* range; // the range box's limits when refused
    };
    // For example, txtX 99999999 is refused with -10000～10000 and X stays at -10000 from the row
    // above; OffsetX has no range and stores 1e8f, the float nearest 99999999; Angle is held to
    // 32767.99 and -32768.
    const Row rows[] = {
        {"txtX", &clsLayerObjElement::X, "10000", 10000, nullptr},
        {"txtX", &clsLayerObjElement::X, "-10000", -10000, nullptr},
        {"txtX", &clsLayerObjElement::X, "99999999", -10000, "-10000～10000"},
        {"txtY", &clsLayerObjElement::Y, "10000", 10000, nullptr},
        {"txtOffsetX", &clsLayerObjElement::OffsetX, "99999999", 1e8f, nullptr},
        {"txtOffsetX", &clsLayerObjElement::OffsetX, "-99999999", -1e8f, nullptr},
        {"txtOffsetY", &clsLayerObjElement::OffsetY, "99999999", 1e8f, nullptr},
        {"txtScaleX", &clsLayerObjElement::ScaleX, "10000", 10000, nullptr},
        {"txtScaleX", &clsLayerObjElement::ScaleX, "-10000", -10000, nullptr},
        {"txtScaleX", &clsLayerObjElement::ScaleX, "99999999", -10000, "-10000～10000"},
        {"txtScaleY", &clsLayerObjElement::ScaleY, "10000", 10000, nullptr},
        {"txtAngle", &clsLayerObjElement::Angle, "99999999", 32767.99f, nullptr},
        {"txtAngle", &clsLayerObjElement::Angle, "-99999999", -32768, nullptr},
        {"txtSkewX", &clsLayerObjElement::SkewX, "89", 89, nullptr},
        {"txtSkewX", &clsLayerObjElement::SkewX, "-89", -89, nullptr},
        {"txtSkewY", &clsLayerObjElement::SkewY, "89", 89, nullptr},
        {"txtSkewY", &clsLayerObjElement::SkewY, "-99999999", 89, "-89～89"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.typed);
        auto* box = panel->findChild<QLineEdit*>(QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Removing the movie first means that finding it below proves the accepted value wrote it
        // again.
        QFile::remove(editSwf());
        prompt.messages.clear();
        box->selectAll();
        // Typing over the selection replaces the whole text; Tab then leaves the box as a user
        // does.
        QTest::keyClicks(box, QString::fromLatin1(row.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Checked before the branch, because accepted and refused rows both expect a stored value.
        EXPECT_EQ((element.*row.member)(), row.stored);
        if (row.range) {
            EXPECT_EQ(prompt.Texts(),
                      QStringList{QStringLiteral("設定値は有効範囲を超えています。\n[") +
                                  QString::fromUtf8(row.range) +
                                  QStringLiteral("]の数値を入力してください。")});
            EXPECT_EQ(QApplication::focusWidget(), box) << "the refused box keeps the focus";
            // A refused value writes nothing, so the movie checks are skipped for it.
            continue;
        }
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_NE(QApplication::focusWidget(), box);
        // The player's reader must parse the new movie and find, in its first frame, a Place at
        // the edited placement's depth that carries a matrix.
        const player::ReadResult read = player::ReadSwf(ReadFileBytes(editSwf()));
        ASSERT_TRUE(read.movie) << read.error.toStdString();
        const std::int32_t depth = canvas().inEditPlace()->Depth();
        const auto& ops = read.movie->timeline.frames.front().ops;
        EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [depth](const player::PlaceOp& op) {
            return op.kind == player::PlaceOp::Place && op.depth == depth && op.matrix;
        }));
    }
}

TEST_F(CanvasWindowTest, FastPathSetsBlendAndFiltersOnlyFromVersion8) {
    for (const std::int32_t version : {6, 8}) {
        // Each version gets a fresh build, so the version 8 case does not start from the version 6
        // movie.
        build(200, 100, 1, version);
        ElementOf(redKey).eBlend(3);
        canvas().ShowEditSWFBitmap2();
        const auto blended = placeAt(editSwf(), canvas().inEditPlace()->Depth());
        ASSERT_TRUE(blended) << version;
        // Blend 3 reaches the PlaceObject only when the movie version is 8 or above.
        EXPECT_EQ(blended->blend.has_value(), version >= 8) << version;
        ElementOf(redKey).inFilter()->blDropShadow(true);
        canvas().ShowEditSWFBitmap2();
        const auto shadowed = placeAt(editSwf(), canvas().inEditPlace()->Depth());
        ASSERT_TRUE(shadowed) << version;
        EXPECT_EQ(shadowed->filters, version >= 8 ? 1 : 0) << version;
        // Under version 6 the placement object itself also keeps blend 0, not only the written
        // tag.
        EXPECT_EQ(canvas().inEditPlace()->eBlend(), version >= 8 ? 3 : 0) << version;
    }
}

TEST_F(CanvasWindowTest, FastPathColourFromBrightnessOpacityAndEditColour) {
    build(200, 100, 1);
    clsLayerObjElement& element = ElementOf(redKey);
    struct Case {
        const char* name;
        std::int32_t bright, toumei;
        bool editColour;
        int multR, addR, multA;
    };
    // The multipliers are in 256ths: brightness 50 adds 127 of 255 to red and opacity 50 halves
    // alpha to 128; edit colour MultR 50 halves red to 128; brightness -100 adds -255.
    const Case cases[] = {
        {"half bright, half opaque", 50, 50, false, 256, 127, 128},
        {"edit colour halves red", 0, 100, true, 128, 0, 256},
        {"edit colour off: reset, then the terms", -100, 100, false, 256, -255, 256},
    };
    for (const Case& c : cases) {
        element.Bright(c.bright);
        element.Toumei(c.toumei);
        auto filters = element.inFilter();
        ASSERT_TRUE(filters);
        // The third case turns the edit colour off while the second case's filter is still set, so
        // red's multiplier must go back to 256.
        filters->blEditColor(c.editColour);
        if (c.editColour) {
            // A fresh edit colour with defaults and red at 50 replaces any earlier one.
            auto edit = std::make_shared<clsFilterEditColor>();
            edit->SetDefault();
            edit->MultR(50);
            filters->fltEditColor(edit);
        }
        canvas().ShowEditSWFBitmap2();
        const auto place = placeAt(editSwf(), canvas().inEditPlace()->Depth());
        ASSERT_TRUE(place) << c.name;
        EXPECT_EQ(place->multR, c.multR) << c.name;
        EXPECT_EQ(place->addR, c.addR) << c.name;
        EXPECT_EQ(place->multA, c.multA) << c.name;
    }
}

// Stage sizes come from project and sprite files unchecked: a size that is not positive, or a
// picture past what the player draws, makes no picture, and nothing overflows.
TEST_F(CanvasWindowTest, CanvasSizeMakesNoPictureForSizesPastThePlayersLimit) {
    build(200, 100);
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t width, height, margin;
        bool picture;
    };
    // The margin is added on each side: the ordinary case expects a 264 by 164 picture. The last
    // two cases overflow 32 bits when the stage and margins are added.
    const Case cases[] = {
        {"ordinary", 200, 100, 32, true},
        {"largest the dialogs allow", 2000, 2000, 32, true},
        {"zero", 0, 100, 32, false},
        {"negative", 100, -5, 0, false},
        {"past the player's limit", 4000, 4000, 96, false},
        {"stage and margin overflow 32 bits", kMax, kMax, 32, false},
        {"huge margin", 10, 10, kMax / 2, false},
    };
    for (const Case& c : cases) {
        // The margin is set before the size, so the picture rebuilt below uses it.
        window->Edit()->nCanvasBlank = c.margin;
        canvas().SetCanvasSize(c.width, c.height);
        canvas().ShowEditSWFBitmap(0);
        EXPECT_EQ(canvas().inCanvasPicture().hDC() != nullptr, c.picture) << c.name;
        if (c.picture) {
            EXPECT_EQ(canvas().inCanvasPicture().BitmapInfo().bmWidth, c.width + 2 * c.margin);
            EXPECT_EQ(canvas().inCanvasPicture().BitmapInfo().bmHeight, c.height + 2 * c.margin);
        }
        // SetCanvasSize changes only the canvas: the project's stage stays 200 wide, and a refused
        // size brings no message box.
        EXPECT_EQ(window->Project().MainWidth(), 200) << c.name;
        EXPECT_TRUE(prompt.messages.empty()) << c.name << prompt.Texts().join(u'|').toStdString();
    }
}

// The background layer is the last; when the last layer is another kind, or its selection lies
// past its key frames, the build still runs and the colour stays.
TEST_F(CanvasWindowTest, BackgroundKeepsItsColourWhenTheLastLayerHasNone) {
    const struct {
        const char* name;
        bool lastLayerRemoved;
    } cases[] = {{"last layer of another kind", true}, {"selection past the key frames", false}};
    for (const auto& c : cases) {
        build(200, 100, 1);
        if (c.lastLayerRemoved) {
            auto& layers = *window->Project().colMainLayer();
            // Removing the last layer, the background, leaves a layer of another kind last.
            layers.Remove(layers.Count());
        } else {
            // Index 5 lies past the background layer's key frames.
            backLayer->SelectIndex(5);
        }
        canvas().ShowEditSWFBitmap(0);
        EXPECT_EQ(canvas().BackgroundColor(), std::int32_t(kBackground)) << c.name;
        EXPECT_NE(canvas().inEditPlace(), nullptr) << c.name;
        EXPECT_EQ(canvas().colEditPlace().Count(), 1) << c.name;
        EXPECT_TRUE(prompt.messages.empty()) << c.name << prompt.Texts().join(u'|').toStdString();
        // Each case starts from a new window sized as the fixture expects, so the next case does
        // not see the removed layer.
        window = std::make_unique<frmMain>();
        window->show();
        box().resize(400, 300);
    }
}

// A build that fails leaves no placement of an older movie for click selection.
TEST_F(CanvasWindowTest, FailedBuildEmptiesBothPlacementLists) {
    // The project is saved in a subfolder, so deleting that folder makes the next build's write
    // fail.
    QDir(folder.path()).mkdir(QStringLiteral("gone"));
    const QString path = folder.filePath(QStringLiteral("gone/p.jxv"));
    build(200, 100, 2);
    saveAs(path);
    canvas().ShowEditSWFBitmap(0);
    // With two layers, one placement besides the edited one comes from the good build.
    ASSERT_EQ(canvas().colEditPlace().Count(), 1);
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("gone"))).removeRecursively());
    canvas().ShowEditSWFBitmap(0);
    // The failed build reports once with an Err Number box and must empty both the edited
    // placement and the list.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages.front().text.contains(QStringLiteral("Err Number：")));
    EXPECT_EQ(canvas().inEditPlace(), nullptr);
    EXPECT_EQ(canvas().colEditPlace().Count(), 0);
}

// A selected key frame that holds no element leaves the movie as it is.
TEST_F(CanvasWindowTest, FastPathWithoutAnElementOnlyRedraws) {
    build(200, 100, 1);
    ASSERT_NE(canvas().inEditPlace(), nullptr);
    const QByteArray before = ReadFileBytes(editSwf());
    // Index 2 selects a key frame that holds no element.
    redLayer->SelectIndex(2);
    canvas().ShowEditSWFBitmap2();
    // The movie stays byte for byte the same, and the redraw still shows red at its place.
    EXPECT_EQ(ReadFileBytes(editSwf()), before);
    const QPoint c = canvas().StageCorner();
    EXPECT_EQ(at(c.x() + 15, c.y() + 15), kRed);
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
