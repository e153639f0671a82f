// Whole movies generated from projects built with the model API, read back tag by tag: depths,
// frame counts, definition frames, moves and removals, labels, actions and version messages.
#include "GenerationFixture.h"
#include "generate/mdlSWFAuthoring.h"

#include <algorithm>

using namespace modelproject;
using movietags::Place;

namespace {

std::vector<int> depthsOf(const std::vector<Place>& places) {
    std::vector<int> depths;
    for (const auto& p : places)
        if (!p.move)
            depths.push_back(p.depth);
    return depths;
}

QString describe(const movietags::Movie& movie) {
    QStringList lines;
    for (const auto& p : movietags::Places(movie))
        lines << QStringLiteral("%1 place d%2 id%3%4")
                     .arg(p.frame)
                     .arg(p.depth)
                     .arg(p.id ? QString::number(*p.id) : QStringLiteral("-"))
                     .arg(p.move ? QStringLiteral(" move") : QString());
    for (const auto& r : movietags::Removes(movie))
        lines << QStringLiteral("%1 remove d%2").arg(r.frame).arg(r.depth);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Layers in table order: bitmap A, hidden bitmap, label, folder (shown) holding bitmap B,
// hidden folder holding bitmap C, bitmap D. Only the shown element layers take depths, the first
// layer in front in both orders.
TEST_F(GenerationTest, DepthsFollowTheLayerTableInBothOrders) {
    const struct {
        bool topToBottom;
        std::vector<int> depths; // of A, B, D in placement order
    } cases[] = {{true, {16383, 16382, 16381}}, {false, {259, 258, 257}}};
    // A, B and D in front of each other: the highest depth is A's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topToBottom);
        project = ProjectContent{};
        project.SWFVersion = 8;
        mdlMain::SaveFlgTopToBottom(c.topToBottom);
        const auto bitmap = Bitmap(project, Color(255, 0, 0), 4, 4);
        auto a = AddLayer(layers(), bitmap, QStringLiteral("A"));
        AddKey(a, 1, 5);
        auto hidden = AddLayer(layers(), bitmap);
        AddKey(hidden, 1, 5);
        hidden->Visible(true, false);
        Label(AddLayer(layers(), SymbolType::FrameLabel), 1, QStringLiteral("start"));
        auto shownFolder = Folder(layers(), 1);
        auto b = AddLayer(layers(), bitmap, QStringLiteral("B"));
        AddKey(b, 1, 5);
        PutInFolder(b, shownFolder);
        auto hiddenFolder = Folder(layers(), 1, false);
        auto inHidden = AddLayer(layers(), bitmap);
        AddKey(inHidden, 1, 5);
        PutInFolder(inHidden, hiddenFolder);
        auto d = AddLayer(layers(), bitmap, QStringLiteral("D"));
        AddKey(d, 1, 5);

        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        std::vector<int> depths = depthsOf(movietags::Places(movie));
        std::sort(depths.rbegin(), depths.rend());
        EXPECT_EQ(depths, c.depths);
    }
}

// A stored member count that lies (negative, or past the list) must neither loop nor hide
// layers outside the folder.
TEST_F(GenerationTest, HiddenFolderSkipsItsOwnMembersWhateverItsStoredCount) {
    for (const std::int32_t stored : {-3, 0, 1, 100}) {
        SCOPED_TRACE(stored);
        project = ProjectContent{};
        project.SWFVersion = 8;
        mdlMain::SaveFlgTopToBottom(true);
        const auto bitmap = Bitmap(project, Color(0, 0, 255), 4, 4);
        auto folder = Folder(layers(), stored, false);
        auto member = AddLayer(layers(), bitmap);
        AddKey(member, 1, 3);
        PutInFolder(member, folder);
        auto after = AddLayer(layers(), bitmap);
        AddKey(after, 1, 3);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(depthsOf(movietags::Places(movie)), std::vector<int>{16383});
    }
}

TEST_F(GenerationTest, FrameCountComesFromTheLastShownKeyFrames) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    auto layer = AddLayer(layers(), bitmap);
    AddKey(layer, 1, 10);
    AddKey(layer, 11, 10, false, false); // hidden trailing key frame
    auto inHiddenFolder = AddLayer(layers(), bitmap);
    auto folder = Folder(layers(), 0, false);
    PutInFolder(inHiddenFolder, folder);
    AddKey(inHiddenFolder, 1, 40);
    EXPECT_EQ(generate().frameCount, 10);

    project = ProjectContent{};
    AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 5)->blVisible(false);
    EXPECT_EQ(generate().frameCount, 1);
}

// Moves, gaps and ends of key frames in a 20-frame movie.
TEST_F(GenerationTest, KeyFramesBecomePlacementsMovesAndRemovals) {
    const auto bitmap = Bitmap(project, Color(0, 128, 0), 2, 2);
    auto gap = AddLayer(layers(), bitmap);
    AddKey(gap, 1, 5);
    AddKey(gap, 8, 3); // 8-10, then nothing up to 20
    auto adjacent = AddLayer(layers(), bitmap);
    AddKey(adjacent, 1, 5);
    AddKey(adjacent, 6, 15); // to frame 20
    auto hiddenMiddle = AddLayer(layers(), bitmap);
    AddKey(hiddenMiddle, 1, 4);
    AddKey(hiddenMiddle, 5, 4, false, false);
    AddKey(hiddenMiddle, 9, 12);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.frameCount, 20);
    const int shape = 2; // the bitmap is 1, its shape 2
    EXPECT_EQ(describe(movie), QStringLiteral("1 place d16383 id%1\n"
                                              "1 place d16382 id%1\n"
                                              "1 place d16381 id%1\n"
                                              "6 place d16382 id- move\n"
                                              "8 place d16383 id%1\n"
                                              "9 place d16381 id%1\n"
                                              "5 remove d16381\n"
                                              "6 remove d16383\n"
                                              "11 remove d16383")
                                   .arg(shape));
}

// Three tweened key frames: one new placement, interpolated moves, moves at the later keys.
TEST_F(GenerationTest, TweenedKeyFramesPlaceOnceAndMoveEveryFrame) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    auto layer = AddLayer(layers(), bitmap);
    auto k1 = AddKey(layer, 1, 4, true);
    auto k2 = AddKey(layer, 5, 4, true);
    auto k3 = AddKey(layer, 9, 1);
    ElementOf(k1).X(0);
    ElementOf(k2).X(40);
    ElementOf(k3).X(80);
    const auto movie = generate();
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 9u);
    std::vector<int> x;
    for (const auto& p : places) {
        EXPECT_EQ(p.move, p.frame != 1) << p.frame;
        EXPECT_EQ(p.frame, static_cast<int>(x.size()) + 1);
        x.push_back(p.translateX);
    }
    EXPECT_EQ(x, (std::vector<int>{0, 200, 400, 600, 800, 1000, 1200, 1400, 1600}));
}

TEST_F(GenerationTest, PlacementsCarryMatrixAndColourValues) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    const struct {
        float x;
        std::int32_t bright, toumei;
        int translateX, add, alpha;
    } cases[] = {
        {10.5f, 50, 100, 210, 127, 256}, {0, -100, 50, 0, -255, 128}, {3, 0, 33, 60, 0, 84}};
    for (const auto& c : cases) {
        auto layer = AddLayer(layers(), bitmap);
        auto& e = ElementOf(AddKey(layer, 1, 1));
        e.X(c.x);
        e.Bright(c.bright);
        e.Toumei(c.toumei);
    }
    const auto places = movietags::Places(generate());
    ASSERT_EQ(places.size(), std::size(cases));
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places[i].translateX, cases[i].translateX);
        EXPECT_EQ(places[i].addR, cases[i].add);
        EXPECT_EQ(places[i].multA, cases[i].alpha);
    }
}

// Placements at the ends of what the element panel accepts, alone and tweened into each other:
// the movie is written, each placement reads back, and a translation its centre pushes past what
// the file holds stops at the field's end.
TEST_F(GenerationTest, PlacementsAtThePanelsLimitsAreWritten) {
    constexpr int hi = (1 << 30) - 1;
    constexpr int lo = -(1 << 30);
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    struct Values {
        float x, offsetX, offsetY, scaleX, scaleY, angle, skewX, skewY;
    };
    const Values far{10000, 1e8f, -1e8f, 10000, 10000, 0, 0, 0};
    const Values steep{-10000, -1e8f, 1e8f, -10000, 10000, 400, 89, -89};
    const auto set = [](clsLayerObjElement& e, const Values& v) {
        e.X(v.x);
        e.OffsetX(v.offsetX);
        e.OffsetY(v.offsetY);
        e.ScaleX(v.scaleX);
        e.ScaleY(v.scaleY);
        e.Angle(v.angle);
        e.SkewX(v.skewX);
        e.SkewY(v.skewY);
    };
    set(ElementOf(AddKey(AddLayer(layers(), bitmap), 1, 3)), far);
    set(ElementOf(AddKey(AddLayer(layers(), bitmap), 1, 3)), steep);
    auto tweened = AddLayer(layers(), bitmap);
    set(ElementOf(AddKey(tweened, 1, 2, true)), far);
    set(ElementOf(AddKey(tweened, 3, 1)), steep);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    const auto places = movietags::Places(movie);
    // Frame 1 places all three; the tween moves in frames 2 and 3.
    ASSERT_EQ(places.size(), 5u) << describe(movie).toStdString();
    for (const auto& p : places) {
        SCOPED_TRACE(p.frame);
        EXPECT_TRUE(p.hasMatrix);
    }
    // Scale 10000 about a centre 1e8 pixels off: the centre's translation passes the field.
    EXPECT_EQ(places[0].translateX, lo);
    EXPECT_EQ(places[0].translateY, hi);
}

TEST_F(GenerationTest, SymbolsAreDefinedOnceInTheFrameTheirFirstUseAsks) {
    const auto first = Bitmap(project, Color(255, 0, 0), 2, 2);
    const auto later = Bitmap(project, Color(0, 255, 0), 2, 2);
    const auto exported = Bitmap(project, Color(0, 0, 255), 2, 2);
    exported->blExport(true);
    exported->ObjectName(QStringLiteral("blue"));
    for (int i = 0; i < 2; ++i)
        AddKey(AddLayer(layers(), first), 1, 5);
    AddKey(AddLayer(layers(), later), 3, 3);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList defined;
    for (const auto& tag : movie.tags)
        if (const auto id = movietags::DefinedID(tag))
            defined << QStringLiteral("%1:%2:%3").arg(tag.frame).arg(tag.code).arg(*id);
    // Red bitmap and shape in frame 1 (shown there), the exported blue one in frame 1, green in
    // frame 2 where the timeline meets it.
    EXPECT_EQ(defined, QStringList({"1:36:1", "1:2:2", "1:36:3", "1:2:4", "2:36:5", "2:2:6"}));
    EXPECT_EQ(movietags::Exports(movie), QStringList{"1:3:blue"});
}

TEST_F(GenerationTest, LabelsAndAnchors) {
    auto labels = AddLayer(layers(), SymbolType::FrameLabel);
    Label(labels, 1, QStringLiteral("intro"), true);
    Label(labels, 3, QStringLiteral("plain"));
    Label(labels, 5, QString(), true);
    AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 6);
    const auto movie = generate();
    // The writer drops a label without name; its anchor flag adds nothing to the list.
    EXPECT_EQ(movietags::Labels(movie), QStringList({"1:intro#", "3:plain"}));
    EXPECT_EQ(anchors, QStringLiteral("intro\t"));
}

TEST_F(GenerationTest, FrameActionWithSyntaxErrorIsReportedAndLeftOut) {
    auto actions = AddLayer(layers(), SymbolType::FrameAction);
    Action(actions, 1, QStringLiteral("trace(\"ok\");"));
    Action(actions, 3, QStringLiteral("trace(;"));
    AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 4);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム 3）"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("スクリプトエラー"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
    QStringList doActions;
    for (const auto& tag : movie.tags)
        if (tag.code == 12)
            doActions << QString::number(tag.frame);
    EXPECT_EQ(doActions, QStringList{"1"});
}

// Below SWF 5 a link symbol is refused whatever it links to, a sound included.
TEST_F(GenerationTest, LayersTheVersionCannotShowAreRefusedWithAMessage) {
    for (const std::int32_t linked : {SymbolType::Sprite, SymbolType::Sound}) {
        SCOPED_TRACE(linked);
        project = ProjectContent{};
        project.SWFVersion = 4;
        prompt.messages.clear();
        auto link = AddLayer(
            layers(), Link(project, QStringLiteral("lib.swf"), QStringLiteral("clip"), linked),
            QStringLiteral("L"));
        AddKey(link, 1, 2);
        auto bitmap = AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2));
        AddKey(bitmap, 1, 2);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(prompt.Texts(),
                  QStringList{QStringLiteral(
                      "リンクシンボルはSWF5以降の機能です。\nSWF4では使用できません。\n"
                      "リンクシンボル（L）")});
        // The refused layer takes no depth and starts no sound.
        EXPECT_EQ(depthsOf(movietags::Places(movie)), std::vector<int>{16383});
        EXPECT_TRUE(std::none_of(movie.tags.begin(), movie.tags.end(),
                                 [](const auto& t) { return t.code == 15; }));
    }
}

TEST_F(GenerationTest, MaskLayersClipTheLayersListedAboveThem) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    AddKey(AddLayer(layers(), bitmap), 1, 1);
    AddKey(AddLayer(layers(), bitmap), 1, 1);
    auto mask = AddLayer(layers(), bitmap);
    mask->ClippingDepth(2);
    AddKey(mask, 1, 1);
    const auto places = movietags::Places(generate());
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[2].depth, 16381);
    ASSERT_TRUE(places[2].clipDepth);
    EXPECT_EQ(*places[2].clipDepth, 16383);
    EXPECT_FALSE(places[0].clipDepth);
}

// Three pictures shown two frames each over seven frames: 1, 1, 2, 2, 3, 3, 1, each change
// after a removal in its frame.
TEST_F(GenerationTest, FrameByFramePicturesStepThroughTheirTable) {
    std::vector<Symbol> pictures;
    for (const std::uint32_t c : {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)})
        pictures.push_back(Bitmap(project, c, 2, 2));
    auto koma = AddLayer(layers(), Koma(project, pictures, 2));
    AddKey(koma, 1, 7);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList steps;
    for (const auto& tag : movie.tags) {
        if (tag.code == 28)
            steps << QStringLiteral("%1 remove").arg(tag.frame);
        if (tag.code == 26 || tag.code == 70) {
            const auto p = movietags::Places(movietags::Movie{true, 8, false, 0, {tag}});
            steps << QStringLiteral("%1 id%2").arg(tag.frame).arg(p[0].id.value_or(0));
        }
    }
    // Shapes of the three pictures: 2, 4, 6.
    EXPECT_EQ(steps, QStringList({"1 remove", "1 id2", "3 remove", "3 id4", "5 remove", "5 id6",
                                  "7 remove", "7 id2"}));
}

TEST_F(GenerationTest, FrameByFrameWithoutPicturesOrWithZeroFramesPerPicture) {
    auto empty = AddLayer(layers(), Koma(project, {}, 2));
    AddKey(empty, 1, 3);
    const auto red = Bitmap(project, Color(255, 0, 0), 2, 2);
    const auto green = Bitmap(project, Color(0, 255, 0), 2, 2);
    auto zero = AddLayer(layers(), Koma(project, {red, green}, 0));
    AddKey(zero, 1, 3);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList ids;
    for (const auto& p : movietags::Places(movie))
        ids << QStringLiteral("%1:d%2:id%3").arg(p.frame).arg(p.depth).arg(p.id.value_or(0));
    // Nothing at the empty layer's depth; one frame per picture for the other.
    EXPECT_EQ(ids, QStringList({"1:d16382:id2", "2:d16382:id4", "3:d16382:id2"}));
}

// Tags that only SWF 8 movies carry: a text's anti-aliasing settings after its definition and a
// sprite's scaling grid; below 8 neither.
TEST_F(GenerationTest, TextSettingsAndScalingGridsFromSwf8) {
    for (const std::int32_t version : {7, 8}) {
        SCOPED_TRACE(version);
        project = ProjectContent{};
        project.SWFVersion = version;
        auto text = NewSymbol(SymbolType::Text, &project);
        auto& t = PropertyOf<clsPropertyText>(text);
        t.FontName(QStringLiteral("IPAGothic"));
        t.FontSize(240);
        t.InitialText(QStringLiteral("Ab"));
        t.Width(100);
        t.height(30);
        AddKey(AddLayer(layers(), text), 1, 1);
        auto sprite = Sprite(project, QStringLiteral("grid"));
        auto& s = PropertyOf<clsPropertySprite>(sprite);
        s.BasePoint(POINT{5, 5});
        s.bl9Scale(true);
        s.ScaleGrid(ScaleGridRect{200, 200, 1800, 1800});
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 0), 100, 100)), 1, 1);
        AddKey(AddLayer(layers(), sprite), 1, 1);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        QStringList codes;
        for (const auto& tag : movie.tags)
            if (movietags::DefinedID(tag) || tag.code == 74 || tag.code == 78)
                codes << QString::number(tag.code);
        // Font placeholder first, then text (33) [+ CSMTextSettings 74], bitmap, shape, sprite
        // [+ DefineScalingGrid 78].
        const QStringList expected = version == 8
                                         ? QStringList({"48", "33", "74", "36", "2", "39", "78"})
                                         : QStringList({"48", "33", "36", "2", "39"});
        EXPECT_EQ(codes, expected);
        if (version == 8)
            for (const auto& tag : movie.tags)
                if (tag.code == 78) {
                    // Sprite 5, the grid less the base point of 100 twips: xmin 100, xmax 1700.
                    EXPECT_EQ(tag.body.left(2), QByteArray::fromHex("0500"));
                }
    }
}

TEST_F(GenerationTest, ExportedSymbolsOfAOneFrameMovieAreDefinedInFrameOne) {
    const auto shown = Bitmap(project, Color(0, 0, 0), 2, 2);
    const auto later = Bitmap(project, Color(0, 0, 0), 2, 2);
    later->blExport(true);
    later->blExportTop(false);
    later->ObjectName(QStringLiteral("later"));
    AddKey(AddLayer(layers(), shown), 1, 1);
    auto movie = generate();
    EXPECT_EQ(movie.frameCount, 1);
    EXPECT_EQ(movietags::Exports(movie), QStringList{"1:3:later"});
    // In a longer movie the same export goes into frame 2.
    AddKey(AddLayer(layers(), shown), 1, 3);
    movie = generate();
    EXPECT_EQ(movietags::Exports(movie), QStringList{"2:3:later"});
}

// A movie of no frames still writes frame 1; an export not in the first frame goes there too.
TEST_F(GenerationTest, ExportedSymbolsOfAMovieOfNoFramesAreDefinedInFrameOne) {
    const auto later = Bitmap(project, Color(0, 0, 0), 2, 2);
    later->blExport(true);
    later->blExportTop(false);
    later->ObjectName(QStringLiteral("later"));
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movietags::Exports(movie), QStringList{"1:1:later"});
}

TEST_F(GenerationTest, EmptyVideoLayersNeedSwf6) {
    for (const std::int32_t version : {5, 6}) {
        SCOPED_TRACE(version);
        project = ProjectContent{};
        project.SWFVersion = version;
        prompt.messages.clear();
        auto video = NewSymbol(SymbolType::MovieEmpty, &project);
        auto layer = AddLayer(layers(), video);
        layer->InstanceName(QStringLiteral("screen"));
        AddKey(layer, 1, 2);
        AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 2);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        const auto places = movietags::Places(movie);
        if (version == 5) {
            EXPECT_EQ(prompt.Texts(),
                      QStringList{QStringLiteral("FLVビデオ再生はSWF6以降の機能です。\n"
                                                 "SWF5では使用できません。\n動画（{screen}）")});
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(places[0].depth, 16383);
        } else {
            EXPECT_TRUE(prompt.messages.empty());
            ASSERT_EQ(places.size(), 2u);
            EXPECT_EQ(places[0].name, QStringLiteral("screen"));
            EXPECT_EQ(places[1].depth, 16382);
        }
    }
}
