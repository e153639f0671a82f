/*
 * Tests clsLayer beyond timeline editing: its defaults, event names, saving and loading its CSV
 * row and key-frame rows, symbol lookup through TakeLayerSymbol, display names and scripts,
 * selection, folder nesting, copying, symbol changes and text effects. The LayerCells fixture
 * restores the global ProjectFileVersion after each test, since saving and loading follow it and
 * several tests set it. loadLayer places the table cursor past the symbol cell before Load reads
 * the rest. savedText gives a layer's saved text for comparison.
 */
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsScriptData.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/model/timeline/LayerFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PeakHeap.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class LayerCells : public ::testing::Test {
protected:
    // ProjectFileVersion is a global. Restoring it keeps one test's version from leaking into the
    // next.
    void TearDown() override { ProjectFileVersion = savedFileVersion_; }

private:
    // Captured when the fixture is built, before the test body changes the version.
    std::int32_t savedFileVersion_ = ProjectFileVersion;
};

// Loads a layer from the saved table as the timeline reader does: the symbol from cell 0, then
// the rest of the row and the key-frame rows.
std::shared_ptr<clsLayer> loadLayer(clsCSV& csv, const std::shared_ptr<clsSymbolData>& symbol) {
    csv.SetPosition(0, 0);
    csv.Right();
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    layer->Load(csv);
    return layer;
}

// Saves into a fresh table so the text holds this layer alone.
QString savedText(const clsLayer& layer) {
    clsCSV csv;
    layer.Save(csv);
    return csv.Text();
}

} // namespace

// A fresh layer has no symbol or key frames, yet reports selection 1 and flag 0x800, which
// EventNames ties to release.
TEST(clsLayer, NewLayer) {
    clsLayer layer;
    EXPECT_FALSE(layer.SymbolData());
    EXPECT_EQ(layer.ObjectCount(), 0);
    EXPECT_EQ(layer.SelectIndex(), 1);
    EXPECT_TRUE(layer.Visible(true));
    EXPECT_EQ(layer.eOnEvent(), 0x800);
    EXPECT_EQ(layer.inScript()->eScriptMode(), clsScriptData::ModeFreeText);
    EXPECT_FALSE(layer.SelectObject());
    EXPECT_EQ(layer.LayerNameView(), QString());
}

TEST(clsLayer, EventNames) {
    struct Case {
        const char* name;
        std::int32_t flag;
    };
    // Names match exactly. A case difference ('Press', 'releaseoutside') or an empty name falls
    // back to press, 0x400.
    const Case cases[] = {
        {"press", 0x400},          {"release", 0x800},  {"releaseOutside", 0x1000},
        {"rollover", 0x2000},      {"rollout", 0x4000}, {"dragover", 0x8000},
        {"dragout", 0x10000},      {"Press", 0x400},    {"", 0x400},
        {"releaseoutside", 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsLayer layer;
        layer.OnEventName(QLatin1String(c.name));
        EXPECT_EQ(layer.eOnEvent(), c.flag);
    }
    clsLayer layer;
    // Flag 0 matches no name and reads back as press.
    layer.eOnEvent(0);
    EXPECT_EQ(layer.OnEventName(), QStringLiteral("press"));
    layer.eOnEvent(0x10000);
    EXPECT_EQ(layer.OnEventName(), QStringLiteral("dragout"));
}

TEST_F(LayerCells, RowAndKeyFramesRoundTripForEveryType) {
    ProjectFileVersion = CurrentProjectFileVersion;
    // Every type from 1 to 16 except 14. Types with a property object get a symbol from symbolOf
    // with 12, the others with 0.
    const std::int32_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16};
    for (std::int32_t type : types) {
        SCOPED_TRACE(type);
        const auto symbol = symbolOf(type, SymbolType::HasPropertyObject(type) ? 12 : 0);
        clsLayer layer;
        layer.SymbolData(symbol);
        // Three key frames: plain 1-3, tweened 4-9 and held 10. The third is also hidden.
        addFrames(layer, {{1, 3, false, false}, {4, 9, true, false}, {10, 10, false, true}});
        layer.Object(3)->blVisible(false);
        // A name holding a comma, quotes and a space checks that the cell is written and read back
        // whole. It is set straight into expected cell 1 rather than going through cells.
        layer.LayerName(QStringLiteral("名前, \"a\""));
        layer.InstanceName(QStringLiteral("mc"));
        layer.ClippingDepth(2);
        layer.ExpText(QStringLiteral("exp"));
        layer.eOnEvent(0x2000);
        layer.inScript()->eScriptMode(clsScriptData::ModeStop);
        layer.inScript()->Script(QStringLiteral("stop();"));
        layer.Visible(true, false);

        clsCSV csv;
        layer.Save(csv);
        QStringList row = rowCells(csv, 0);
        QStringList expected = cells(QStringLiteral("%1 ~ mc 2 exp").arg(symbol->ID()));
        expected[1] = QStringLiteral("名前, \"a\"");
        // Only a button's row carries the event-name cell, here rollover for 0x2000.
        if (type == SymbolType::Button)
            expected << QStringLiteral("rollover");
        expected << cells(QStringLiteral("stop(); 1 0 0 ~ ~ ~ False 3"));
        EXPECT_EQ(row, expected);
        // The first five cells of the first key-frame row: start 1, end 3, then its flags.
        EXPECT_EQ(rowCells(csv, 1).mid(0, 5), cells(QStringLiteral("1 3 False False True")));

        clsCSV reread;
        reread.Text(csv.Text());
        const auto back = loadLayer(reread, symbol);
        EXPECT_EQ(reread.Y(), csv.Rows()) << "the cursor ends after the last key-frame row";
        EXPECT_EQ(reread.X(), 0);
        // The reloaded layer saves the same text except for the exp cell, which Load does not
        // restore. ExpText then falls back to the symbol ID 12, or stays empty when the ID is not
        // positive.
        EXPECT_EQ(savedText(*back),
                  csv.Text().replace(QStringLiteral(",exp,"), QStringLiteral(",,")));
        // Layers other than buttons read no event cell and keep the default 0x800.
        EXPECT_EQ(back->eOnEvent(), type == SymbolType::Button ? 0x2000 : 0x800);
        EXPECT_EQ(back->ExpText(), symbol->ID() > 0 ? QStringLiteral("12") : QString());
        EXPECT_EQ(back->ObjectCount(), 3);
        EXPECT_EQ(back->Object(2)->SymbolType(), symbol->eTypeEx());
    }
}

// Reading a layer makes each key frame with its object in one block: a few blocks per key
// frame of any kind, however many key frames there are.
TEST_F(LayerCells, LoadAllocatesAFewBlocksPerKeyFrame) {
    if (!PeakHeap::Counted())
        GTEST_SKIP() << "allocations are counted under AddressSanitizer only";
    ProjectFileVersion = CurrentProjectFileVersion;
    struct Case {
        std::int32_t type;
        std::int32_t blocks; // per key frame
    };
    // A label's name takes one more.
    const Case cases[] = {
        {SymbolType::Bitmap, 1}, {SymbolType::Text, 1},       {SymbolType::Sprite, 1},
        {SymbolType::Vector, 1}, {SymbolType::FrameLabel, 2}, {SymbolType::Sound, 1},
    };
    for (const Case& c : cases)
        for (const std::int32_t keyFrames : {20, 80}) {
            SCOPED_TRACE(testing::Message() << c.type << " x " << keyFrames);
            const auto symbol = symbolOf(c.type, SymbolType::HasPropertyObject(c.type) ? 12 : 0);
            clsLayer layer;
            layer.SymbolData(symbol);
            // Key frames at 1, 3, 5 and so on, each placed at its given start.
            for (std::int32_t k = 0; k < keyFrames; ++k)
                layer.Add(k * 2 + 1, nullptr);
            clsCSV csv;
            layer.Save(csv);
            clsCSV reread;
            reread.Text(csv.Text());
            // Once before counting: what a first load makes once for all is not counted.
            std::shared_ptr<clsLayer> back = loadLayer(reread, symbol);
            // Only the second load is counted. The count is read before the PeakHeap leaves scope.
            std::int64_t allocations = 0;
            {
                const PeakHeap heap;
                back = loadLayer(reread, symbol);
                allocations = heap.Allocations();
            }
            ASSERT_EQ(back->ObjectCount(), keyFrames);
            // For example, 80 labels at 2 blocks each allow 80 * 2 + 8 = 168 allocations. The 8
            // does not grow with the key-frame count.
            EXPECT_LE(allocations, std::int64_t{keyFrames} * c.blocks + 8);
        }
}

TEST_F(LayerCells, ButtonRowsBeforeEventNamesLoadWithPress) {
    // At file version 0x51700 a button row has no event cell. The layer loads with press, 0x400,
    // and the True cell leaves it visible.
    ProjectFileVersion = 0x51700;
    clsCSV csv;
    fillTable(csv, {cells("12 b ~ 0 ~ ~ -1 0 0 ~ ~ ~ True 0")});
    const auto layer = loadLayer(csv, symbolOf(SymbolType::Button, 12));
    EXPECT_EQ(layer->eOnEvent(), 0x400);
    EXPECT_TRUE(layer->Visible(true));
    EXPECT_EQ(layer->LayerName(), QStringLiteral("b"));

    // At 0x51800 the row carries dragout as its sixth cell. The False cell that follows still
    // lands on visibility, so the extra cell is consumed and the columns stay aligned.
    ProjectFileVersion = 0x51800;
    clsCSV later;
    fillTable(later, {cells("12 b ~ 0 ~ dragout ~ -1 0 0 ~ ~ ~ False 0")});
    const auto button = loadLayer(later, symbolOf(SymbolType::Button, 12));
    EXPECT_EQ(button->eOnEvent(), 0x10000);
    EXPECT_FALSE(button->Visible(true));
}

TEST_F(LayerCells, UnknownEventNameLoadsAsPress) {
    ProjectFileVersion = CurrentProjectFileVersion;
    clsCSV csv;
    // onClick is not a known name, so the button falls back to press.
    fillTable(csv, {cells("12 ~ ~ 0 ~ onClick ~ -1 0 0 ~ ~ ~ True 0")});
    EXPECT_EQ(loadLayer(csv, symbolOf(SymbolType::Button, 12))->eOnEvent(), 0x400);
}

TEST_F(LayerCells, LayerWithoutSymbolLoadsAsBackground) {
    ProjectFileVersion = CurrentProjectFileVersion;
    clsCSV csv;
    // ID 0 with no symbol passed in makes Load build a background symbol. The key-frame row still
    // gives one key frame, 1-5.
    fillTable(csv,
              {cells("0 ~ ~ 0 ~ ~ -1 0 0 ~ ~ ~ True 1"), cells("1 5 False False True 255 0 0")});
    const auto layer = loadLayer(csv, nullptr);
    ASSERT_TRUE(layer->SymbolData());
    EXPECT_EQ(layer->SymbolData()->eType(), SymbolType::Background);
    EXPECT_EQ(framesOf(*layer), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 5}}));
}

TEST_F(LayerCells, BadCellsStopTheLoad) {
    ProjectFileVersion = CurrentProjectFileVersion;
    clsCSV csv;
    // An x where the fourth cell should hold a number stops Load, and errorOf reports 13.
    fillTable(csv, {cells("12 ~ ~ x ~ ~ -1 0 0 ~ ~ ~ True 0")});
    EXPECT_EQ(errorOf([&] { loadLayer(csv, symbolOf(SymbolType::Sprite, 12)); }), 13);
}

TEST(TakeLayerSymbol, PositiveIDsNameLibrarySymbolsAndTheOthersBuiltInKinds) {
    // Library symbols as files and the add commands leave them: a symbol folder keeps -1, a
    // second symbol with ID 12 is never reached, and one symbol carries 0.
    vb::List<std::shared_ptr<clsSymbolData>> symbols;
    symbols.Add(symbolOf(SymbolType::SymbolFolder));
    symbols.Add(symbolOf(SymbolType::Sprite, 12));
    symbols.Add(symbolOf(SymbolType::Text, 12));
    symbols.Add(symbolOf(SymbolType::Sprite));
    // The fourth symbol gets ID 0, so cell 0 must not find it.
    symbols(4)->ID(0);
    // IDs far above the number of symbols, the first of them twice.
    symbols.Add(symbolOf(SymbolType::Button, 700000));
    symbols.Add(symbolOf(SymbolType::Sprite, 700000));
    symbols.Add(symbolOf(SymbolType::Text, 2147483647));
    ASSERT_EQ(symbols(1)->ID(), -1);
    const SymbolsByID byID(symbols);
    struct Case {
        const char* cell;
        std::int32_t index; // library position; 0 for a new built-in symbol
        std::int32_t type;
        std::int32_t error;
    };
    // Cell 12 finds the first symbol with ID 12, the Sprite at position 2. 700000 finds the Button
    // at 5, ahead of the Sprite. Non-positive cells build a new built-in symbol that is not in the
    // list: -2, -3 and -4 give a label, an action and a folder, and -1, 0 and -9 give a
    // background. An ID not in the list (13, 700001) or a non-number raises 13.
    const Case cases[] = {
        {"12", 2, SymbolType::Sprite, 0},
        {"-1", 0, SymbolType::Background, 0},
        {"0", 0, SymbolType::Background, 0},
        {"-2", 0, SymbolType::FrameLabel, 0},
        {"-3", 0, SymbolType::FrameAction, 0},
        {"-4", 0, SymbolType::LayerFolder, 0},
        {"-9", 0, SymbolType::Background, 0},
        {"700000", 5, SymbolType::Button, 0},
        {"2147483647", 7, SymbolType::Text, 0},
        {"13", 0, 0, 13},
        {"700001", 0, 0, 13},
        {"x", 0, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        clsCSV csv;
        fillTable(csv, {{QLatin1String(c.cell), QStringLiteral("name")}});
        std::shared_ptr<clsSymbolData> found;
        EXPECT_EQ(errorOf([&] { found = TakeLayerSymbol(csv, byID); }), c.error);
        if (c.error != 0)
            continue;
        ASSERT_TRUE(found);
        EXPECT_EQ(found->eType(), c.type);
        if (c.index != 0)
            EXPECT_EQ(found, symbols(c.index));
        else
            EXPECT_EQ(symbols.IndexOf(found), 0);
        // After a successful take the cursor sits on cell 1, the name.
        EXPECT_EQ(csv.X(), 1);
    }
}

TEST(clsLayer, ExpTextFallsBackToThePositiveSymbolID) {
    // With no ExpText set, the positive symbol ID 12 shows instead. A FrameLabel layer made
    // without an ID gives an empty string.
    auto layer = layerOf(SymbolType::Sprite, 12);
    EXPECT_EQ(layer->ExpText(), QStringLiteral("12"));
    layer->ExpText(QStringLiteral("x"));
    EXPECT_EQ(layer->ExpText(), QStringLiteral("x"));
    EXPECT_EQ(layerOf(SymbolType::FrameLabel)->ExpText(), QString());
}

TEST(clsLayer, NamesAndScript) {
    auto sprite = layerOf(SymbolType::Sprite, 3);
    sprite->InstanceName(QStringLiteral("mc"));
    // A sprite with only an instance name shows it in braces. A layer name takes over once set.
    EXPECT_EQ(sprite->LayerNameView(), QStringLiteral("{mc}"));
    sprite->LayerName(QStringLiteral("own"));
    EXPECT_EQ(sprite->LayerNameView(), QStringLiteral("own"));

    auto text = layerOf(SymbolType::Text, 4);
    text->InstanceName(QStringLiteral("t"));
    // A text layer ignores the instance name for display: blInstance is false and the view shows
    // the symbol's Value.
    EXPECT_FALSE(text->blInstance());
    EXPECT_EQ(text->LayerNameView(), text->SymbolData()->Value());

    auto button = layerOf(SymbolType::Button, 5);
    button->inScript()->eScriptMode(clsScriptData::ModePlay);
    button->inScript()->Script(QStringLiteral("play();"));
    // In play mode, Script wraps the script data's text in an on (release) handler, with CRLF line
    // breaks and a tab. In free-text mode it returns the text as set.
    EXPECT_EQ(button->Script(), QStringLiteral("on (release) {\r\n\t") +
                                    button->inScript()->Script() + QStringLiteral("\r\n}"));
    button->inScript()->eScriptMode(clsScriptData::ModeFreeText);
    EXPECT_EQ(button->Script(), QStringLiteral("play();"));
}

TEST(clsLayer, SelectionAndNavigation) {
    auto layer = layerOf(SymbolType::Sprite, 1);
    addFrames(*layer, {{1, 5}, {10, 12}});
    struct Case {
        std::int32_t frame;
        std::int32_t selected; // starting from 1
    };
    // Frame 7 lies in the gap after 1-5 and selects key frame 1; frame 11 selects key frame 2.
    // Frames 0 and 13 lie outside every key frame, and the result equals the 1 set just before.
    for (const Case c : {Case{7, 1}, Case{11, 2}, Case{3, 1}, Case{0, 1}, Case{13, 1}}) {
        SCOPED_TRACE(c.frame);
        layer->SelectIndex(1);
        EXPECT_EQ(layer->SetSelectIndex(c.frame), c.selected);
    }
    // On the last key frame there is no next one, and SelNext leaves the selection at 2.
    layer->SelectIndex(2);
    EXPECT_EQ(layer->PreviousObject(), layer->Object(1));
    EXPECT_FALSE(layer->NextObject());
    EXPECT_FALSE(layer->blNext());
    layer->SelNext();
    EXPECT_EQ(layer->SelectIndex(), 2);
    // SelectIndex accepts 5, past the two key frames, and SelectObject then gives null. Object is
    // 1-based, so 0 and 3 are null too.
    layer->SelectIndex(5);
    EXPECT_FALSE(layer->SelectObject());
    EXPECT_FALSE(layer->Object(0));
    EXPECT_FALSE(layer->Object(3));
    layer->SelectIndex(1);
    EXPECT_FALSE(layer->PreviousObject());
    EXPECT_FALSE(layer->blPrevious());
    layer->SelPrevious();
    EXPECT_EQ(layer->SelectIndex(), 1);
}

namespace {

// Top-level folder, a folder inside it and a layer inside both.
struct NestedFolders {
    std::shared_ptr<clsLayer> outer = layerOf(SymbolType::LayerFolder);
    std::shared_ptr<clsLayer> inner = layerOf(SymbolType::LayerFolder);
    std::shared_ptr<clsLayer> member = layerOf(SymbolType::Sprite, 1);

    // Each layer gets one key frame at frame 1. folder() reads a folder layer's clsLayerFolder
    // from its first key frame's object.
    NestedFolders() {
        outer->Add(0, nullptr);
        inner->Add(0, nullptr);
        member->Add(0, nullptr);
        inner->ParentFolder(outer);
        member->ParentFolder(inner);
    }
    static clsLayerFolder& folder(const clsLayer& layer) {
        return dynamic_cast<clsLayerFolder&>(*layer.FastObject()->Object());
    }
};

} // namespace

TEST(clsLayer, VisibilityThroughFolders) {
    NestedFolders f;
    // Clearing outer's true flag leaves member's own true flag set, but member reads false through
    // its false flag. Setting member's false flag back to true makes outer visible again too.
    f.outer->Visible(true, false);
    EXPECT_TRUE(f.member->Visible(true));
    EXPECT_FALSE(f.member->Visible(false));
    f.member->Visible(false, true);
    EXPECT_TRUE(f.outer->Visible(true));
    EXPECT_TRUE(f.member->Visible(false));
}

TEST(clsLayer, FolderDepthExpandAndMemberCounts) {
    NestedFolders f;
    EXPECT_EQ(f.member->FolderDepth(), 2);
    EXPECT_EQ(f.outer->FolderDepth(), 0);
    // inner's call counts 1 in inner and also 1 in outer, and outer's own call adds another. That
    // gives 1 and 2.
    f.member->AddInFolder(1); // not a folder: nothing
    f.inner->AddInFolder(1);
    f.outer->AddInFolder(1);
    EXPECT_EQ(NestedFolders::folder(*f.inner).LayerCount(), 1);
    EXPECT_EQ(NestedFolders::folder(*f.outer).LayerCount(), 2);

    // With inner collapsed, member is hidden at level 0 and inner answers false at level 1, while
    // outer is unaffected.
    NestedFolders::folder(*f.inner).Expand(false);
    EXPECT_FALSE(f.member->Expand(0));
    EXPECT_TRUE(f.inner->Expand(0)) << "a folder's own flag does not count at level 0";
    EXPECT_FALSE(f.inner->Expand(1));
    EXPECT_TRUE(f.outer->Expand(0));

    // The same input comes back as {1, 1} for the top-level folder, but unchanged for member, two
    // levels down.
    f.outer->RootDispTbl({3, 1});
    EXPECT_EQ(f.outer->RootDispTbl(), (std::vector<std::int32_t>{1, 1}));
    f.member->RootDispTbl({3, 1});
    EXPECT_EQ(f.member->RootDispTbl(), (std::vector<std::int32_t>{3, 1}));
}

TEST(clsLayer, CopyIsIndependentAndSharesTheSymbol) {
    NestedFolders f;
    // member already has a key frame at 1, so addFrames makes the tweened 2-4 its second.
    auto& layer = *f.member;
    addFrames(layer, {{2, 4, true}});
    layer.LayerName(QStringLiteral("n"));
    layer.eOnEvent(0x4000);
    layer.inScript()->Script(QStringLiteral("x"));
    layer.SelectIndex(2);
    layer.Top(40);
    const auto copy = layer.Copy();
    // The copy is detached: no parent folder, selection back to 1 and Top back to 0. Name, event
    // and symbol carry over.
    EXPECT_FALSE(copy->ParentFolder());
    EXPECT_EQ(copy->SelectIndex(), 1);
    EXPECT_EQ(copy->Top(), 0);
    EXPECT_EQ(copy->SymbolData(), layer.SymbolData());
    EXPECT_EQ(copy->LayerName(), QStringLiteral("n"));
    EXPECT_EQ(copy->eOnEvent(), 0x4000);
    // The script data and the key-frame objects are new objects with equal content, so editing the
    // copy cannot reach the original.
    EXPECT_NE(copy->inScript(), layer.inScript());
    EXPECT_EQ(copy->inScript()->Script(), QStringLiteral("x"));
    ASSERT_EQ(copy->ObjectCount(), 2);
    EXPECT_NE(copy->Object(2), layer.Object(2));
    EXPECT_NE(copy->Object(2)->Object(), layer.Object(2)->Object());
    EXPECT_TRUE(copy->Object(2)->blTween());
}

TEST(clsLayer, ChangingTheSymbolRebuildsKeyFramesForAnotherKind) {
    auto layer = layerOf(SymbolType::Sprite, 1);
    addFrames(*layer, {{1, 2}, {3, 7, true}, {9, 9, false, true}});
    const auto firstObject = layer->Object(1)->Object();
    // Switching to another Sprite keeps the same key-frame objects. Switching to Text rebuilds
    // them as text elements but keeps the frames, the tween on key frame 2 and the held flag on
    // key frame 3.
    layer->SymbolData(symbolOf(SymbolType::Sprite, 2));
    EXPECT_EQ(layer->Object(1)->Object(), firstObject) << "same kind: key frames kept";

    layer->SymbolData(symbolOf(SymbolType::Text, 3));
    ASSERT_EQ(layer->ObjectCount(), 3);
    EXPECT_EQ(framesOf(*layer),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {3, 7}, {9, 9}}));
    EXPECT_TRUE(layer->Object(2)->blTween());
    EXPECT_TRUE(layer->Object(3)->blFixed());
    EXPECT_EQ(layer->Object(1)->SymbolType(), SymbolType::Text);
    EXPECT_EQ(layer->Object(1)->Element()->eType(), SymbolType::Text);
}

TEST(clsLayer, EffectsApplyToStaticTextsInEmbeddedFonts) {
    const struct {
        const char16_t* font;
        bool dynamic;
        bool effect;
    } cases[] = {
        {u"ＭＳ ゴシック", false, true},
        {u"_sans", false, false},
        {u"_等幅", false, false},
        {u"Arial", true, false},
    };
    // Of the four cases, only the static text in ＭＳ ゴシック gets effects. The two names starting with
    // an underscore and the dynamic Arial text do not.
    for (const auto& c : cases) {
        auto layer = layerOf(SymbolType::Text, 3);
        auto text = std::dynamic_pointer_cast<clsPropertyText>(layer->SymbolData()->PropertyData());
        ASSERT_TRUE(text);
        text->FontName(QString::fromUtf16(c.font));
        text->blDynamic(c.dynamic);
        EXPECT_EQ(layer->blEffect(), c.effect) << QString::fromUtf16(c.font).toStdString();
    }
}
