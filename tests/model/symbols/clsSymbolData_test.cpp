/*
 * Tests how a symbol saves and loads its CSV row, how it answers for its kind, and how it copies.
 * The symbol's type code picks a property object made through PropertyFactory. The fixture
 * registers a FakeProperty subclass for each code that has such an object, so every answer the
 * symbol passes on comes from fields the test sets. A saved row holds the ID, the path relative to
 * the project folder, the type text, the object name, the export flag and then the property
 * object's own cells. The registrations belong to each test fixture and end with it; the plain
 * PropertyFactory test registers its own.
 */
#include "core/clsCSV.h"
#include "core/vb/cp932.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds QStrings from UTF-8 literals, so the full-width and half-width type texts compare exactly
// with what the symbol writes.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A property object that stands in for every kind: one cell of its own, and every answer the
// symbol asks for set by the test.
class FakeProperty : public PropertyObject {
public:
    // The code is used only to pick the type text, so a fake answers TypeText with the text of the
    // kind it was registered for.
    explicit FakeProperty(std::int32_t code) : code_(code) {}

    QString TypeText() const override { return SymbolType::TypeTextOf(code_); }
    void CopyTo(PropertyObject& target) const override {
        // The reference dynamic_cast throws std::bad_cast when the target is not a FakeProperty.
        // Only cell and name are copied; every other answer keeps the target's own value.
        auto& t = dynamic_cast<FakeProperty&>(target);
        t.cell = cell;
        t.name = name;
    }
    // Takes exactly one cell and moves right, so after the symbol's common cells the property data
    // spans column 5 alone. Save mirrors this, which is what the round trip of column 5 checks.
    void Load(clsCSV& inCSV) override {
        cell = inCSV.Value();
        inCSV.Right();
    }
    void Save(clsCSV& inCSV) override {
        inCSV.Value(cell);
        inCSV.Right();
    }
    QString DisplayName() const override { return name; }
    QString InitialText() const override { return initialText; }
    bool blDynamic() const override { return dynamic; }
    QString VariableName() const override { return variable; }
    std::shared_ptr<clsSymbolData> FitShapeSymbol() const override { return fitShape; }
    bool blFlashType() const override { return flashType; }
    std::int32_t MorphIndex() const override { return morphIndex; }
    bool blDivide() const override { return divide; }
    bool blLineOption() const override { return lineOption; }
    std::int32_t eTypeEx() const override { return linkedKind; }
    std::shared_ptr<PropertyObject> objPropertyData() const override { return linked; }
    QString TypeTextEx() const override {
        // Without a linked object the base class answers, so only link symbols given a linked
        // object show the "L:" form tested below.
        return linked ? linked->TypeText() : PropertyObject::TypeTextEx();
    }
    bool Expand() const override { return expand; }
    std::int32_t LayerCount() const override { return layerCount; }
    void LayerCount(std::int32_t value) override { layerCount = value; }
    // Records only whether null was passed; DefinitionSlots uses it to see InitDefineID clear a
    // button's auto hit-test symbol.
    void AutoHitTestSymbol(std::shared_ptr<clsSymbolData> value) override {
        autoHitCleared = !value;
    }

    // The default "prop" lets SettingTheTypeReplacesThePropertyObject tell a freshly made object
    // from one whose cell was set to "old".
    QString cell = QStringLiteral("prop");
    QString name, initialText, variable;
    bool dynamic = false, flashType = false, divide = false, lineOption = false, expand = false;
    bool autoHitCleared = false;
    std::shared_ptr<clsSymbolData> fitShape;
    std::int32_t morphIndex = 0, linkedKind = 0, layerCount = 0;
    std::shared_ptr<PropertyObject> linked;

private:
    std::int32_t code_;
};

// One class per kind, as the program has.
template <std::int32_t Code>
class Fake final : public FakeProperty {
public:
    // A separate class for each code lets the tests hand a symbol an object of another class
    // (Fake<4> to a type-3 symbol) and have it refused, and lets PropertyFactory tests tell which
    // maker ran by dynamic_cast.
    Fake() : FakeProperty(Code) {}
};

// The fold expression pushes one ScopedKind per code, each making a Fake of that same code. The
// returned owners keep the registrations alive; as the PropertyFactory test shows, a registration
// lasts only while its ScopedKind exists and the one it overrode comes back afterwards.
template <std::int32_t... Codes>
std::vector<std::unique_ptr<PropertyFactory::ScopedKind>> registerFakes() {
    std::vector<std::unique_ptr<PropertyFactory::ScopedKind>> kinds;
    (kinds.push_back(std::make_unique<PropertyFactory::ScopedKind>(
         Codes, [] { return std::make_shared<Fake<Codes>>(); })),
     ...);
    return kinds;
}

class SymbolData : public ::testing::Test {
protected:
    // These are exactly the codes of kKinds whose fixedId is 0; codes 1, 2, 10 and 15 get no
    // property object.
    std::vector<std::unique_ptr<PropertyFactory::ScopedKind>> kinds =
        registerFakes<3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 16>();

    // Dereferences PropertyData without a check, so the tests call it only on symbols of the
    // registered codes.
    static FakeProperty& fake(const clsSymbolData& s) {
        return dynamic_cast<FakeProperty&>(*s.PropertyData());
    }
    // Setting eType is what makes the property object, as SettingTheTypeReplacesThePropertyObject
    // shows.
    static std::shared_ptr<clsSymbolData> symbol(std::int32_t type) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        return s;
    }
    // Loads one row given as cells.
    static std::shared_ptr<clsSymbolData> load(const QStringList& cells, const QString& folder) {
        // Clip places the cells as row 0. The checks of X 0 and Y 1 require Load to end the row
        // whatever it read, even when it stops early on an unknown type text.
        clsCSV csv;
        csv.Clip(cells);
        auto s = std::make_shared<clsSymbolData>();
        s->Load(csv, folder);
        EXPECT_EQ(csv.X(), 0);
        EXPECT_EQ(csv.Y(), 1);
        return s;
    }
};

// One row per known kind: its code, the type text it saves, that text's CP932 bytes and the ID the
// kind forces.
struct KindCase {
    std::int32_t code;
    const char* typeText;
    QByteArray cp932;
    std::int32_t fixedId; // 0: the ID read is kept
};

// Codes 0 and 14 have no entry; 14 appears only as the eTypeEx of an expanded folder.
const KindCase kKinds[] = {
    {1, "―", QByteArray::fromHex("815c"), -1},
    {2, "ﾗﾍﾞﾙ", QByteArray::fromHex("d7cdded9"), -2},
    {3, "画像", QByteArray::fromHex("89e6919c"), 0},
    {4, "ﾃｷｽﾄ", QByteArray::fromHex("c3b7bdc4"), 0},
    {5, "ｻｳﾝﾄﾞ", QByteArray::fromHex("bbb3ddc4de"), 0},
    {6, "ﾍﾞｸﾀ", QByteArray::fromHex("cddeb8c0"), 0},
    {7, "ｽﾌﾟﾗｲﾄ", QByteArray::fromHex("bdccdfd7b2c4"), 0},
    {8, "動画", QByteArray::fromHex("93ae89e6"), 0},
    {9, "空動画", QByteArray::fromHex("8bf393ae89e6"), 0},
    {10, "ｱｸｼｮﾝ", QByteArray::fromHex("b1b8bcaedd"), -3},
    {11, "ﾎﾞﾀﾝ", QByteArray::fromHex("cedec0dd"), 0},
    {12, "ｺﾏ動画", QByteArray::fromHex("bacf93ae89e6"), 0},
    {13, "Sﾌｫﾙﾀﾞ", QByteArray::fromHex("53ccabd9c0de"), 0},
    {15, "ﾌｫﾙﾀﾞ", QByteArray::fromHex("ccabd9c0de"), -4},
    {16, "ﾘﾝｸ", QByteArray::fromHex("d8ddb8"), 0},
};

// For every kind: saves one row, checks each cell's column, sends the text through CP932 and back
// as a file would, then loads it and checks every value returns.
TEST_F(SymbolData, CommonCellsOfEveryKindRoundTrip) {
    const QString folder = S("\\home\\u\\proj\\");
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.code);
        auto s = symbol(k.code);
        // Only kinds without a fixed ID take the ID set; built-in kinds keep the negative ID that
        // eType gave them.
        if (k.fixedId == 0)
            s->ID(7);
        EXPECT_EQ(s->ID(), k.fixedId == 0 ? 7 : k.fixedId);
        EXPECT_EQ(s->PropertyData() != nullptr, SymbolType::HasPropertyObject(k.code));
        s->FilePathName(S("\\home\\u\\proj\\img\\a.png"));
        s->ObjectName(S("exp"));
        s->blExport(true);
        s->blExportTop(false);
        if (s->PropertyData())
            fake(*s).cell = S("own cell");

        clsCSV csv;
        s->Save(csv, folder);
        EXPECT_EQ(csv.Y(), 1);
        const QString typeText = csv.GetValue(2, 0);
        EXPECT_EQ(typeText, S(k.typeText));
        EXPECT_EQ(vb::cp932::Encode(typeText), k.cp932);
        EXPECT_EQ(csv.GetValue(0, 0), QString::number(s->ID()));
        // A path inside the project folder is saved relative to it, with a leading ".\".
        EXPECT_EQ(csv.GetValue(1, 0), S(".\\img\\a.png"));
        EXPECT_EQ(csv.GetValue(3, 0), S("exp"));
        EXPECT_EQ(csv.GetValue(4, 0), S("Export"));
        EXPECT_EQ(csv.GetValue(5, 0), s->PropertyData() ? S("own cell") : QString());

        // Through the file's text form and back.
        clsCSV read;
        // Encoding to CP932 and decoding again checks that each type text survives the file's
        // encoding, with the bytes of kKinds as the expected form.
        read.Text(vb::cp932::Decode(vb::cp932::Encode(csv.Text())));
        clsSymbolData back;
        back.Load(read, folder);
        EXPECT_EQ(read.Y(), 1);
        EXPECT_EQ(back.eType(), k.code);
        EXPECT_EQ(back.ID(), s->ID());
        EXPECT_EQ(back.FilePathName(), S("\\home\\u\\proj\\img\\a.png"));
        EXPECT_EQ(back.TypeText(), S(k.typeText));
        // Buttons included: their export settings come back like every other kind's.
        EXPECT_EQ(back.ObjectName(), S("exp"));
        EXPECT_TRUE(back.blExport());
        EXPECT_FALSE(back.blExportTop());
        if (back.PropertyData()) {
            EXPECT_EQ(fake(back).cell, S("own cell"));
        }
    }
}

// Only the exact texts "Export" and "ExportTop" mark a symbol exported; any other text, lower case
// included, leaves blExport false and blExportTop at its default of true. Save writes "ExportTop"
// when both flags are true, "Export" when only blExport is, and an empty cell otherwise.
TEST_F(SymbolData, ExportCellTable) {
    const std::tuple<const char*, bool, bool, const char*> cases[] = {
        // flag cell, blExport, blExportTop, written back
        {"Export", true, false, "Export"},
        {"ExportTop", true, true, "ExportTop"},
        {"", false, true, ""},
        {"export", false, true, ""},
        {"True", false, true, ""},
    };
    for (const auto& [cell, exported, top, written] : cases) {
        auto s = load({S("3"), QString(), S("画像"), S("name"), S(cell)}, S("\\p\\"));
        EXPECT_EQ(s->blExport(), exported) << cell;
        EXPECT_EQ(s->blExportTop(), top) << cell;
        clsCSV csv;
        s->Save(csv, S("\\p\\"));
        EXPECT_EQ(csv.GetValue(4, 0), S(written)) << cell;
    }
}

// The type text decides the kind: the label's text turns the row into kind 2, whose fixed ID -2
// replaces the 5 read, and no property object is made.
TEST_F(SymbolData, BuiltInKindOverwritesTheIdRead) {
    auto s = load({S("5"), QString(), S("ﾗﾍﾞﾙ"), QString(), QString()}, S("D:\\proj\\"));
    EXPECT_EQ(s->eType(), 2);
    EXPECT_EQ(s->ID(), -2);
    EXPECT_EQ(s->PropertyData(), nullptr);
    EXPECT_EQ(s->Value(), S("フレームラベル"));
}

// An unrecognised type text leaves kind 0 with ID -1 and reads no further cells, so the name and
// export cells are ignored; the load helper still checks that the row is ended.
TEST_F(SymbolData, UnknownTypeTextSkipsTheRestOfTheRow) {
    auto s =
        load({S("7"), S(".\\a.png"), S("ﾅﾆｶ"), S("name"), S("Export"), S("x")}, S("D:\\proj\\"));
    EXPECT_EQ(s->eType(), 0);
    EXPECT_EQ(s->ID(), -1);
    EXPECT_EQ(s->PropertyData(), nullptr);
    EXPECT_EQ(s->ObjectName(), QString());
    EXPECT_FALSE(s->blExport());
    EXPECT_EQ(s->TypeText(), S("不明"));
    EXPECT_EQ(s->Value(), QString());
}

// Empty, letter and malformed exponent texts in the ID cell each raise error 13 instead of loading
// a zero.
TEST_F(SymbolData, IdCellMustBeANumber) {
    for (const char* id : {"", "x", "3.5e"}) {
        clsCSV csv;
        csv.Clip({S(id), QString(), S("画像")});
        clsSymbolData s;
        EXPECT_EQ(errorOf([&] { s.Load(csv, S("D:\\p\\")); }), 13) << id;
    }
}

TEST_F(SymbolData, PathCellsAgainstTheProjectFolder) {
    // Path cells are read against the project folder "D:\proj\". Drive paths in either case,
    // shares, rooted paths and slash paths count as absolute and are kept, with slashes turned
    // into backslashes. Relative ones are joined to the folder with "." and ".." resolved, e.g.
    // "..\img\.\a.png" goes up from "D:\proj\" to "D:\" and gives "D:\img\a.png". An empty cell
    // stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"E:\\data\\a.png", "E:\\data\\a.png"},
        {"e:\\data\\a.png", "e:\\data\\a.png"},
        {"img\\a.png", "D:\\proj\\img\\a.png"},
        {".\\a.png", "D:\\proj\\a.png"},
        {"..\\a.png", "D:\\a.png"},
        {"..\\img\\.\\a.png", "D:\\img\\a.png"},
        // Shares, rooted paths and paths of this system are absolute too.
        {"\\\\server\\share\\a.png", "\\\\server\\share\\a.png"},
        {"\\data\\a.png", "\\data\\a.png"},
        {"/home/u/a.png", "\\home\\u\\a.png"},
        {"img/a.png", "D:\\proj\\img\\a.png"},
        {"", ""},
    };
    for (const auto& [cell, path] : cases) {
        auto s = load({S("3"), S(cell), S("画像"), QString(), QString()}, S("D:\\proj\\"));
        EXPECT_EQ(s->FilePathName(), S(path)) << cell;
    }
}

TEST_F(SymbolData, SavedPathsAreRelativeWhereTheyCanBe) {
    // On save a path is written relative wherever it shares the folder's drive: inside the folder
    // it gets ".\", beside it "..\". Another drive or a share stays absolute.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\proj\\a.png", ".\\a.png"},
        {"D:\\img\\a.png", "..\\img\\a.png"},
        {"E:\\data\\a.png", "E:\\data\\a.png"},
        {"\\\\server\\share\\a.png", "\\\\server\\share\\a.png"},
        {"", ""},
    };
    for (const auto& [path, cell] : cases) {
        auto s = symbol(3);
        s->ID(3);
        s->FilePathName(S(path));
        clsCSV csv;
        s->Save(csv, S("D:\\proj\\"));
        EXPECT_EQ(csv.GetValue(1, 0), S(cell)) << path;
    }
    // The row of a bitmap a.png in the project folder, not exported.
    auto s = symbol(3);
    s->ID(3);
    s->FilePathName(S("D:\\proj\\a.png"));
    clsCSV csv;
    s->Save(csv, S("D:\\proj\\"));
    // The first five cells of the row, joined by commas and ended with CR LF; the name and export
    // cells are empty for a symbol that is not exported.
    EXPECT_EQ(csv.GetSelText(0, 0, 4, 0), S("3,.\\a.png,画像,,\r\n"));
}

// A bitmap's Value is the file name after the last backslash, but only if that name has a "."; a
// dot in the folder name does not count. ExportName and ImportName prefer the object name once one
// is set. A button shows its property object's DisplayName, and built-in kinds show fixed names,
// empty for kind 0.
TEST_F(SymbolData, DisplayNamesAndExportNames) {
    auto bitmap = symbol(3);
    bitmap->FilePathName(S("D:\\a.b\\pic.png"));
    EXPECT_EQ(bitmap->Value(), S("pic.png"));
    EXPECT_EQ(bitmap->ExportName(), S("pic.png"));
    bitmap->ObjectName(S("Pic"));
    EXPECT_EQ(bitmap->ExportName(), S("Pic"));
    EXPECT_EQ(bitmap->ImportName(), S("Pic"));
    bitmap->FilePathName(S("D:\\a.b\\noext"));
    EXPECT_EQ(bitmap->Value(), QString()); // no "." after the last "\"

    auto button = symbol(11);
    fake(*button).name = S("btnOK");
    EXPECT_EQ(button->Value(), S("btnOK"));
    EXPECT_EQ(button->ExportName(), S("btnOK"));

    const std::pair<std::int32_t, const char*> fixed[] = {
        {1, "背景"}, {2, "フレームラベル"}, {10, "フレームアクション"}, {15, "フォルダ"}, {0, ""},
    };
    for (const auto& [type, name] : fixed)
        EXPECT_EQ(symbol(type)->Value(), S(name)) << type;
}

// A measure giving each character `twips`, counting its calls in `calls`.
clsSymbolData::TextMeasure perCharacter(double twips, int* calls = nullptr) {
    // The nth width returned is twips times n, the width of the first n characters, so a string's
    // full width is its last entry.
    return [twips, calls](const QString& s) {
        if (calls)
            ++*calls;
        std::vector<double> widths;
        for (qsizetype n = 1; n <= s.size(); ++n)
            widths.push_back(twips * double(n));
        return widths;
    };
}

// A text's Value is "[" + initial text + "]", with the variable name in front only when the text
// is dynamic. CR LF and lone LF become one sign and a lone CR another. Without a measure the text
// is cut to 50 characters with no ellipsis.
TEST_F(SymbolData, TextPreview) {
    auto text = symbol(4);
    FakeProperty& p = fake(*text);
    p.initialText = S("Hello");
    p.variable = S("score");
    EXPECT_EQ(text->Value(), S("[Hello]")); // static: no variable name
    p.dynamic = true;
    EXPECT_EQ(text->Value(), S("score[Hello]"));
    p.dynamic = false;
    p.initialText = S("A\r\nB\rC\nD");
    EXPECT_EQ(text->Value(), S("[A↓B←C↓D]"));
    p.initialText = QString(60, u'x');
    EXPECT_EQ(text->Value(), u'[' + QString(50, u'x') + u']');

    // 100 twips a character: "[" and 47 characters fit under 4845 - 300 -> cut with "...".
    clsSymbolData::SetTextMeasure(perCharacter(100));
    // Trace: "[" and the 50 kept characters measure 5100, over 4845, so the cut keeps the longest
    // prefix within 4545: 45 characters, "[" and 44 x, followed by "...]".
    EXPECT_EQ(text->Value(), u'[' + QString(44, u'x') + QStringLiteral("...]"));
    // "[" and 47 characters measure 4800, within 4845, so nothing is cut; the closing "]" is not
    // counted.
    p.initialText = QString(47, u'x'); // 4800 twips: fits
    EXPECT_EQ(text->Value(), u'[' + QString(47, u'x') + u']');

    // A name is measured once, "..." once per measure.
    int measured = 0;
    clsSymbolData::SetTextMeasure(perCharacter(200, &measured));
    p.initialText = QString(60, u'y');
    // "[" and 20 characters fit under 4845 - 600.
    EXPECT_EQ(text->Value(), u'[' + QString(20, u'y') + QStringLiteral("...]"));
    EXPECT_EQ(measured, 2);
    EXPECT_EQ(text->Value(), u'[' + QString(20, u'y') + QStringLiteral("...]"));
    // The second Value measures only the text: the ellipsis width is kept from the first call
    // until another measure is set.
    EXPECT_EQ(measured, 3);
    p.dynamic = true; // the variable name comes in front
    // "score[" takes 6 of the 21 characters that fit in 4245, leaving 15 y.
    EXPECT_EQ(text->Value(), QStringLiteral("score[") + QString(15, u'y') + QStringLiteral("...]"));
    p.dynamic = false;
    // Another measure cuts the same text again.
    clsSymbolData::SetTextMeasure(perCharacter(300));
    // The new measure is used for the ellipsis too: 900 for "...", leaving 3945, so 13 characters,
    // "[" and 12 y, fit.
    EXPECT_EQ(text->Value(), u'[' + QString(12, u'y') + QStringLiteral("...]"));
    // An empty measure brings back the plain 50-character cut.
    clsSymbolData::SetTextMeasure({});
    EXPECT_EQ(text->Value(), u'[' + QString(50, u'y') + u']');
    // Nothing fits, not even the bracket: only the ellipsis is left.
    clsSymbolData::SetTextMeasure([](const QString& s) {
        return std::vector<double>(std::size_t(s.size()), s == QStringLiteral("...") ? 0.0 : 1e9);
    });
    EXPECT_EQ(text->Value(), QStringLiteral("...]"));
    clsSymbolData::SetTextMeasure({});
}

TEST_F(SymbolData, OptionSignsAndExportOfTexts) {
    // A text's signs are "*" when dynamic, or "~" when fitted to a shape and not dynamic, followed
    // by "$" for the flash type. blExportEx is false only for a fitted text that is not dynamic,
    // and blExport itself is left as set. A vector shows "*" for a morph index other than 0, or
    // "#" instead when it is also divided (divide alone shows nothing), followed by "$" for the
    // line option.
    auto shape = symbol(6);
    const struct {
        bool dynamic, fitted, flash;
        const char* signs;
        bool exportEx;
    } texts[] = {
        {false, false, false, "", true},  {true, false, false, "*", true},
        {false, true, false, "~", false}, {true, true, false, "*", true},
        {false, false, true, "$", true},  {true, false, true, "*$", true},
        {false, true, true, "~$", false},
    };
    for (const auto& c : texts) {
        auto text = symbol(4);
        text->blExport(true);
        fake(*text).dynamic = c.dynamic;
        fake(*text).fitShape = c.fitted ? shape : nullptr;
        fake(*text).flashType = c.flash;
        EXPECT_EQ(text->OptionText(), S(c.signs)) << c.signs;
        EXPECT_EQ(text->blExportEx(), c.exportEx) << c.signs;
        EXPECT_TRUE(text->blExport());
    }
    const struct {
        std::int32_t morph;
        bool divide, line;
        const char* signs;
    } vectors[] = {
        {0, false, false, ""}, {0, true, false, ""},  {2, false, false, "*"},
        {2, true, false, "#"}, {2, true, true, "#$"}, {0, false, true, "$"},
    };
    for (const auto& c : vectors) {
        auto vector = symbol(6);
        fake(*vector).morphIndex = c.morph;
        fake(*vector).divide = c.divide;
        fake(*vector).lineOption = c.line;
        EXPECT_EQ(vector->OptionText(), S(c.signs)) << c.signs;
    }
    EXPECT_EQ(symbol(3)->OptionText(), QString());
    EXPECT_EQ(symbol(2)->OptionText(), QString());
}

// A link takes its option signs, eTypeEx and "L:" type text from the object it stands for, but
// keeps its own TypeText. A folder's eTypeEx becomes 14 while it is expanded, and its TypeTextEx
// differs from its TypeText. Other kinds, kind 1 without a property object included, give their
// plain type text.
TEST_F(SymbolData, LinkAndFolderAnswerForWhatTheyStandFor) {
    auto text = symbol(4);
    fake(*text).dynamic = true;
    fake(*text).flashType = true;
    auto link = symbol(16);
    fake(*link).linked = text->PropertyData();
    fake(*link).linkedKind = 4;
    EXPECT_EQ(link->OptionText(), S("*$"));
    EXPECT_EQ(link->TypeTextEx(), S("L:ﾃｷｽﾄ"));
    EXPECT_EQ(link->TypeText(), S("ﾘﾝｸ"));
    EXPECT_EQ(link->eTypeEx(), 4);

    auto folder = symbol(13);
    EXPECT_EQ(folder->eTypeEx(), 13);
    fake(*folder).expand = true;
    EXPECT_EQ(folder->eTypeEx(), 14);
    EXPECT_EQ(folder->TypeTextEx(), S("ﾌｫﾙﾀﾞ"));
    EXPECT_EQ(folder->TypeText(), S("Sﾌｫﾙﾀﾞ"));
    EXPECT_EQ(symbol(7)->TypeTextEx(), S("ｽﾌﾟﾗｲﾄ"));
    EXPECT_EQ(symbol(1)->TypeTextEx(), S("―"));
}

// FolderDepth counts the parent links above a symbol. AddInFolder adds its argument to the layer
// count of the folder and of every folder above it, so +3 then -1 leaves 2 at both levels.
TEST_F(SymbolData, FoldersCountTheirMembersAllTheWayUp) {
    auto outer = symbol(13);
    auto inner = symbol(13);
    auto member = symbol(3);
    inner->ParentFolder(outer);
    member->ParentFolder(inner);
    EXPECT_EQ(member->FolderDepth(), 2);
    EXPECT_EQ(inner->FolderDepth(), 1);
    EXPECT_EQ(outer->FolderDepth(), 0);
    inner->AddInFolder(3);
    EXPECT_EQ(fake(*inner).layerCount, 3);
    EXPECT_EQ(fake(*outer).layerCount, 3);
    inner->AddInFolder(-1);
    EXPECT_EQ(fake(*inner).layerCount, 2);
    EXPECT_EQ(fake(*outer).layerCount, 2);
}

// DefineNum picks a slot that DefineID then reads or writes. 0 and 1 have their own slots and
// every other number shares slot 2, so the ID 12 stored under 5 is read back under 2. InitDefineID
// sets the number to 0 and clears all three slots; for a button it also passes null to
// AutoHitTestSymbol.
TEST_F(SymbolData, DefinitionSlots) {
    auto s = symbol(6);
    const std::pair<std::int32_t, std::int32_t> definitions[] = {{0, 10}, {1, 11}, {5, 12}};
    for (const auto& [num, id] : definitions) {
        s->DefineNum(num);
        s->DefineID(id);
    }
    for (const auto& [num, id] : definitions) {
        s->DefineNum(num);
        EXPECT_EQ(s->DefineID(), id);
    }
    s->DefineNum(2);
    EXPECT_EQ(s->DefineID(), 12); // every value but 0 and 1 is slot 2
    s->InitDefineID();
    EXPECT_EQ(s->DefineNum(), 0);
    for (std::int32_t num : {0, 1, 2}) {
        s->DefineNum(num);
        EXPECT_EQ(s->DefineID(), 0);
    }
    auto button = symbol(11);
    button->InitDefineID();
    EXPECT_TRUE(fake(*button).autoHitCleared);
}

// Setting eType makes a new property object even for the same code, so the old cell is lost. The
// ID survives only while the kind has no fixed ID: 10 and 15 force -3 and -4, and the unknown code
// 42 gives -1.
TEST_F(SymbolData, SettingTheTypeReplacesThePropertyObject) {
    auto s = symbol(3);
    s->ID(9);
    fake(*s).cell = S("old");
    const auto first = s->PropertyData();
    s->eType(3);
    EXPECT_NE(s->PropertyData(), first);
    EXPECT_EQ(fake(*s).cell, S("prop"));
    EXPECT_EQ(s->ID(), 9);
    s->eType(10);
    EXPECT_EQ(s->PropertyData(), nullptr);
    EXPECT_EQ(s->ID(), -3);
    s->eType(15);
    EXPECT_EQ(s->ID(), -4);
    s->eType(42);
    EXPECT_EQ(s->ID(), -1);
    EXPECT_EQ(s->TypeText(), S("不明"));
}

TEST_F(SymbolData, PropertyObjectOfAnotherClassIsRefused) {
    // ScriptedPrompt records the messages instead of showing them. An object of another class, or
    // null, is refused with one critical message each and the old object stays. An object of the
    // symbol's own class replaces it. A label, which has no property object, refuses any object
    // and adds a third message.
    ScriptedPrompt prompt;
    auto s = symbol(3);
    const auto original = s->PropertyData();
    s->PropertyData(std::make_shared<Fake<4>>());
    EXPECT_EQ(s->PropertyData(), original);
    s->PropertyData(nullptr);
    EXPECT_EQ(s->PropertyData(), original);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, S("シンボルのタイプが違います。"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
    EXPECT_EQ(prompt.messages[0].title, prompt::ApplicationTitle());

    auto replacement = std::make_shared<Fake<3>>();
    s->PropertyData(replacement);
    EXPECT_EQ(s->PropertyData(), replacement);

    auto label = symbol(2);
    label->PropertyData(std::make_shared<Fake<3>>());
    EXPECT_EQ(label->PropertyData(), nullptr);
    EXPECT_EQ(prompt.messages.size(), 3u);
}

// Copy carries the type, the path and, through CopyTo, the property values into a new object. The
// ID, index, name, export flags, parent folder and definition IDs go back to their defaults: -1,
// 0, empty, false, true, none and 0.
TEST_F(SymbolData, CopyTakesTypeFileAndPropertyValuesOnly) {
    auto outer = symbol(13);
    auto s = symbol(5);
    s->ID(4);
    s->Index(2);
    s->FilePathName(S("D:\\snd\\a.mp3"));
    s->ObjectName(S("snd"));
    s->blExport(true);
    s->blExportTop(false);
    s->ParentFolder(outer);
    s->DefineID(8);
    fake(*s).cell = S("copied");
    const auto copy = s->Copy();
    EXPECT_EQ(copy->eType(), 5);
    EXPECT_EQ(copy->FilePathName(), S("D:\\snd\\a.mp3"));
    EXPECT_EQ(fake(*copy).cell, S("copied"));
    EXPECT_NE(copy->PropertyData(), s->PropertyData());
    EXPECT_EQ(copy->ID(), -1);
    EXPECT_EQ(copy->Index(), 0);
    EXPECT_EQ(copy->ObjectName(), QString());
    EXPECT_FALSE(copy->blExport());
    EXPECT_TRUE(copy->blExportTop());
    EXPECT_EQ(copy->ParentFolder(), nullptr);
    EXPECT_EQ(copy->DefineID(), 0);
}

TEST_F(SymbolData, BackColours) {
    // Kinds 2, 10 and 15 each have their own background colour; kinds 1 and 3 give 0xFFFFFF.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2, 0xFFF0E6}, {10, 0xFFEEFF}, {15, 0xDCFFFF}, {1, 0xFFFFFF}, {3, 0xFFFFFF},
    };
    for (const auto& [type, colour] : cases)
        EXPECT_EQ(symbol(type)->BackColor(), colour) << type;
}

// Without the fixture only code 3 is registered, so every other code listed gets no object. The
// inner ScopedKind overrides code 3 only while it lives; afterwards Create makes Fake<3> again.
TEST(PropertyFactory, KindsWithoutPropertyObjectGetNone) {
    PropertyFactory::ScopedKind bitmap(3, [] { return std::make_shared<Fake<3>>(); });
    EXPECT_NE(PropertyFactory::Create(3), nullptr);
    for (std::int32_t code : {0, 1, 2, 10, 14, 15, 17})
        EXPECT_EQ(PropertyFactory::Create(code), nullptr) << code;
    {
        PropertyFactory::ScopedKind other(3, [] { return std::make_shared<Fake<4>>(); });
        EXPECT_NE(dynamic_cast<Fake<4>*>(PropertyFactory::Create(3).get()), nullptr);
    }
    EXPECT_NE(dynamic_cast<Fake<3>*>(PropertyFactory::Create(3).get()), nullptr);
}

} // namespace
