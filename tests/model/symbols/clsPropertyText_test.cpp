/*
 * Checks the text property: defaults taken from the font setting, a saved row whose length depends
 * on the dynamic flag, and rows from older files read according to the global ProjectFileVersion.
 * It also covers which bad cells raise which error, the two copy methods, and MakeOutlines. A
 * static row has 16 head cells, 3 anti-aliasing cells and 6 fit cells. A dynamic row inserts seven
 * flags and a variable name after the dynamic flag in cell 15. The anti-aliasing group loads
 * whenever its cells are present, and the fit group only from version 0x60300.
 */
#include "core/ProjectFileVersion.h"
#include "core/mdlMain.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Sets and restores the version of the file being read.
class FileVersion {
public:
    // ProjectFileVersion is global, so the destructor puts the old value back to stop one case's
    // version from reaching later tests.
    explicit FileVersion(std::int32_t v) : saved_(ProjectFileVersion) { ProjectFileVersion = v; }
    ~FileVersion() { ProjectFileVersion = saved_; }

private:
    std::int32_t saved_;
};

// The first 16 cells of a static text.
const QStringList kStaticHead = cells({"abc", "", "Arial", "10", "20", "12", "0.5", "1.26", "True",
                                       "False", "1", "2", "3", "2", "False", "False"});

// Every saved field is set away from its default, so a round trip or copy that drops a field fails
// in expectEverything. Colour 0x332211 has a different value in each byte, so byte order shows up.
void setEverything(clsPropertyText& t) {
    t.InitialText(QStringLiteral("line1\r\nline2"));
    t.DefineText(QStringLiteral("0123"));
    t.FontName(QStringLiteral("ＭＳ ゴシック"));
    t.Width(200);
    t.height(40);
    t.FontSize(24);
    t.FontLeading(1.5F);
    t.FontCharSpace(0.3F);
    t.FontBold(true);
    t.FontItalic(true);
    t.FontColor(0x332211);
    t.Alignment(2);
    t.blAutoSize(false);
    t.blDynamic(true);
    t.blWordWrap(true);
    t.blInput(true);
    t.blSelect(true);
    t.blMultiLine(true);
    t.blBorder(true);
    t.blPassword(true);
    t.blHtml(true);
    t.VariableName(QStringLiteral("score"));
    t.blFlashType(true);
    t.Thickness(-50);
    t.Sharpness(75);
    t.FitShapeScaleX(0.5F);
    t.FitShapeScaleY(2.0F);
    t.blFitAngle(false);
    t.blFitEven(true);
    t.blFitOpposite(true);
    t.eBasePos(2);
}

void expectEverything(const clsPropertyText& t) {
    EXPECT_EQ(t.InitialText(), QStringLiteral("line1\r\nline2"));
    EXPECT_EQ(t.DefineText(), QStringLiteral("0123"));
    EXPECT_EQ(t.FontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(t.Width(), 200);
    EXPECT_EQ(t.height(), 40);
    EXPECT_EQ(t.FontSize(), 24);
    EXPECT_EQ(t.FontLeading(), 1.5F);
    EXPECT_EQ(t.FontCharSpace(), 0.3F);
    EXPECT_TRUE(t.FontBold());
    EXPECT_TRUE(t.FontItalic());
    EXPECT_EQ(t.FontColor(), 0x332211);
    EXPECT_EQ(t.Alignment(), 2);
    EXPECT_FALSE(t.blAutoSize());
    EXPECT_TRUE(t.blDynamic());
    EXPECT_TRUE(t.blWordWrap());
    EXPECT_TRUE(t.blInput());
    EXPECT_TRUE(t.blSelect());
    EXPECT_TRUE(t.blMultiLine());
    EXPECT_TRUE(t.blBorder());
    EXPECT_TRUE(t.blPassword());
    EXPECT_TRUE(t.blHtml());
    EXPECT_EQ(t.VariableName(), QStringLiteral("score"));
    EXPECT_TRUE(t.blFlashType());
    EXPECT_EQ(t.Thickness(), -50);
    EXPECT_EQ(t.Sharpness(), 75);
    EXPECT_EQ(t.FitShapeScaleX(), 0.5F);
    EXPECT_EQ(t.FitShapeScaleY(), 2.0F);
    EXPECT_FALSE(t.blFitAngle());
    EXPECT_TRUE(t.blFitEven());
    EXPECT_TRUE(t.blFitOpposite());
    EXPECT_EQ(t.eBasePos(), 2);
}

} // namespace

TEST(clsPropertyText, DefaultsComeFromTheSettings) {
    // The source is read while the object is built, so clearing it right afterwards leaves t's
    // font name in place and keeps it away from other tests.
    mdlMain::SetDefaultFontSource([] { return QStringLiteral("IPAGothic"); });
    clsPropertyText t;
    mdlMain::SetDefaultFontSource(nullptr);
    EXPECT_EQ(t.eType(), 4);
    EXPECT_EQ(t.TypeText(), QStringLiteral("ﾃｷｽﾄ"));
    EXPECT_EQ(t.FontName(), QStringLiteral("IPAGothic"));
    EXPECT_TRUE(t.blAutoSize());
    EXPECT_EQ(t.FitShapeScaleX(), 1.0F);
    EXPECT_EQ(t.FitShapeScaleY(), 1.0F);
    EXPECT_TRUE(t.blFitAngle());
    EXPECT_EQ(t.eBasePos(), 1);
    EXPECT_EQ(t.FitShapeIndex(), 0);
    EXPECT_EQ(t.FitShapeID(), 0);
}

TEST(clsPropertyText, StaticTextWrites25CellsAndDynamic33) {
    clsPropertyText t;
    setEverything(t);
    t.blDynamic(false);
    SavedCells saved = savedCells(t);
    // Static: 16 head cells, 3 anti-aliasing cells and 6 fit cells make 25, ending at column 24.
    EXPECT_EQ(saved.cells.size(), 25);
    EXPECT_EQ(saved.lastColumn, 24);
    // Colour 0x332211 is written as 17, 34, 51, low byte first. The dynamic flag in cell 15 is
    // False, and the anti-aliasing group starts at cell 16.
    EXPECT_EQ(saved.cells, cells({"line1\r\nline2",
                                  "0123",
                                  "ＭＳ ゴシック",
                                  "200",
                                  "40",
                                  "24",
                                  "1.5",
                                  "0.3",
                                  "True",
                                  "True",
                                  "17",
                                  "34",
                                  "51",
                                  "2",
                                  "False",
                                  "False",
                                  "True",
                                  "-50",
                                  "75",
                                  "0.5",
                                  "2",
                                  "False",
                                  "True",
                                  "True",
                                  "2"}));

    t.blDynamic(true);
    saved = savedCells(t);
    // Dynamic adds seven flags and the variable name after the True in cell 15, giving 33 cells
    // that end at column 32.
    EXPECT_EQ(saved.cells.size(), 33);
    EXPECT_EQ(saved.lastColumn, 32);
    EXPECT_EQ(saved.cells.mid(15, 9),
              cells({"True", "True", "True", "True", "True", "True", "True", "True", "score"}));

    clsPropertyText loaded;
    EXPECT_EQ(loadCells(loaded, saved.cells), 32);
    expectEverything(loaded);
}

TEST(clsPropertyText, StaticTextLosesItsDynamicGroup) {
    clsPropertyText t;
    setEverything(t);
    t.blDynamic(false);
    clsPropertyText loaded;
    // A static row has no dynamic group, so the loaded object keeps default flags and an empty
    // variable name, while the later groups still load.
    loadCells(loaded, savedCells(t).cells);
    EXPECT_FALSE(loaded.blWordWrap());
    EXPECT_FALSE(loaded.blInput());
    EXPECT_FALSE(loaded.blHtml());
    EXPECT_EQ(loaded.VariableName(), QString());
    EXPECT_TRUE(loaded.blFlashType());
    EXPECT_EQ(loaded.eBasePos(), 2);
}

TEST(clsPropertyText, OlderRowsKeepTheDefaultsOfMissingGroups) {
    struct Case {
        const char* name;
        std::int32_t version;
        QStringList cells;
        bool dynamic;
        bool flashType;
        std::int32_t thickness;
        float fitScaleX;
        std::int32_t basePos;
    };
    // The dynamic head keeps the first 15 cells and then writes the dynamic flag, seven flags and
    // the variable name v.
    const QStringList dynamicHead =
        kStaticHead.mid(0, 15) +
        cells({"True", "True", "False", "False", "False", "False", "False", "False", "v"});
    // At 0x602FF the fit cells are present but skipped, and from 0x60300 they are read. In the
    // last case, empty anti-aliasing cells load as off and 0 with no error, and the fit group is
    // still read.
    const Case cases[] = {
        {"static, no anti-aliasing", 0x60200, kStaticHead, false, false, 0, 1.0F, 1},
        {"dynamic, no anti-aliasing", 0x60200, dynamicHead, true, false, 0, 1.0F, 1},
        {"anti-aliasing, no fit", 0x60200, kStaticHead + cells({"True", "5", "-5"}), false, true, 5,
         1.0F, 1},
        {"anti-aliasing written, fit ignored below 0.6.3", 0x602FF,
         kStaticHead + cells({"True", "5", "-5", "3", "3", "False", "True", "True", "0"}), false,
         true, 5, 1.0F, 1},
        {"fit group from 0.6.3", 0x60300,
         kStaticHead + cells({"True", "5", "-5", "3", "3", "False", "True", "True", "0"}), false,
         true, 5, 3.0F, 0},
        {"empty anti-aliasing cell, fit group read", 0x60401,
         kStaticHead + cells({"", "", "", "0.25", "3", "False", "True", "True", "0"}), false, false,
         0, 0.25F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard holds this case's version only until the iteration ends.
        FileVersion version(c.version);
        clsPropertyText t;
        loadCells(t, c.cells);
        EXPECT_EQ(t.InitialText(), QStringLiteral("abc"));
        EXPECT_EQ(t.FontCharSpace(), 1.26F); // stored as read, without the setter's tenth
        // Colour cells 1, 2, 3 combine, first cell in the low byte, to 0x030201.
        EXPECT_EQ(t.FontColor(), 0x030201);
        EXPECT_EQ(t.blDynamic(), c.dynamic);
        EXPECT_EQ(t.VariableName(), c.dynamic ? QStringLiteral("v") : QString());
        EXPECT_EQ(t.blFlashType(), c.flashType);
        EXPECT_EQ(t.Thickness(), c.thickness);
        EXPECT_EQ(t.FitShapeScaleX(), c.fitScaleX);
        EXPECT_EQ(t.eBasePos(), c.basePos);
        // Below 0x60300 the fit flags keep their defaults: angle on, even and opposite off.
        if (c.version < 0x60300) {
            EXPECT_TRUE(t.blFitAngle());
            EXPECT_FALSE(t.blFitEven());
            EXPECT_FALSE(t.blFitOpposite());
        }
    }
}

TEST(clsPropertyText, BadCellsRaise) {
    // Version 0x60401 makes the fit group readable, so the last case reaches its empty scale cell
    // and fails there.
    FileVersion version(0x60401);
    QStringList badColour = kStaticHead;
    // 300 does not fit in a colour byte and gives 6, not 13.
    badColour[10] = QStringLiteral("300");
    QStringList badFlag = kStaticHead;
    badFlag[15] = QStringLiteral("maybe");
    const std::pair<QStringList, std::int32_t> cases[] = {
        {badColour, 6},
        {badFlag, 13},
        {kStaticHead + cells({"True", "x", "0"}), 13},
        {kStaticHead + cells({"False", "0", "0", "", "1", "True", "False", "False", "1"}), 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadError<clsPropertyText>(c.first), c.second)
            << c.first.join(u',').toStdString();
}

TEST(clsPropertyText, SettersAndColour) {
    clsPropertyText t;
    // The setter rounds to one decimal, half away from zero: 1.26 becomes 1.3 and -0.25 becomes
    // -0.3.
    t.FontCharSpace(1.26F);
    EXPECT_EQ(t.FontCharSpace(), 1.3F);
    t.FontCharSpace(-0.25F);
    EXPECT_EQ(t.FontCharSpace(), -0.3F);
    // Red sits in the low byte, so 0xFF0000 is blue 255.
    t.FontColor(0xFF0000);
    EXPECT_EQ(t.FontColorRed(), 0);
    EXPECT_EQ(t.FontColorGreen(), 0);
    EXPECT_EQ(t.FontColorBlue(), 255);
}

// A duplicated text symbol keeps everything the user set; the shape is the same symbol.
TEST(clsPropertyText, CopyToCopiesEverySavedValue) {
    // The fit shape is a separate symbol. The text reports that symbol's Index and ID, and the
    // copy points to the same symbol object.
    auto shape = std::make_shared<clsSymbolData>();
    shape->eType(6);
    shape->Index(4);
    shape->ID(17);
    clsSymbolData symbol;
    symbol.eType(4);
    auto& t = dynamic_cast<clsPropertyText&>(*symbol.PropertyData());
    setEverything(t);
    t.FitShapeSymbol(shape);
    // FontMap is not carried into the copy, whose FontMap stays empty.
    t.FontMap(QStringLiteral("lin"));
    EXPECT_EQ(t.FitShapeIndex(), 4);
    EXPECT_EQ(t.FitShapeID(), 17);

    const auto copy = symbol.Copy();
    const auto& c = dynamic_cast<clsPropertyText&>(*copy->PropertyData());
    expectEverything(c);
    EXPECT_EQ(c.FitShapeSymbol(), shape);
    EXPECT_EQ(c.FontMap(), QString());

    // The setter's tenth applies on the way.
    FileVersion version(0x60200);
    clsPropertyText loaded;
    // Loading stores kStaticHead's char space 1.26 unrounded, and passing it through CopyTo turns
    // it into 1.3.
    loadCells(loaded, kStaticHead);
    clsPropertyText target;
    loaded.CopyTo(target);
    EXPECT_EQ(target.FontCharSpace(), 1.3F);
}

TEST(clsPropertyText, LetterCopyLeavesTheFieldAndAntiAliasingSettings) {
    clsPropertyText t;
    setEverything(t);
    clsPropertyText letter;
    // The letter copy carries the text, font, base position and dynamic flag. It leaves
    // DefineText, the variable name and the anti-aliasing values at the target's defaults.
    t.CopyLetterSettingsTo(letter);
    EXPECT_EQ(letter.InitialText(), t.InitialText());
    EXPECT_EQ(letter.FontName(), t.FontName());
    EXPECT_EQ(letter.eBasePos(), 2);
    EXPECT_TRUE(letter.blDynamic());
    EXPECT_EQ(letter.DefineText(), QString());
    EXPECT_EQ(letter.VariableName(), QString());
    EXPECT_FALSE(letter.blFlashType());
    EXPECT_EQ(letter.Thickness(), 0);
    EXPECT_EQ(letter.Sharpness(), 0);
}

TEST(clsPropertyText, MakeOutlinesNumbersEachDistinctCharacterOnce) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> indexes;
        std::vector<char32_t> outlines;
    };
    const Case cases[] = {
        {"ABA", {0, 1, 0}, {U'A', U'B'}},
        {"A\r\nBA\rC", {0, -1, 1, 0, -1, 2}, {U'A', U'B', U'C'}},
        {"あいあ", {0, 1, 0}, {U'あ', U'い'}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        clsPropertyText t;
        t.FontName(QStringLiteral("ＭＳ ゴシック"));
        t.FontSize(12);
        t.FontBold(true);
        // Starting from a stale index list {7} shows that MakeOutlines replaces the list instead
        // of appending to it.
        t.TextIndexes({7});
        t.InitialText(QString::fromUtf8(c.text));
        // Each character gets the outline number of its first appearance, and a line break gives
        // -1, with CR LF counting once. So A CR LF B A CR C gives 0, -1, 1, 0, -1, 2 and outlines
        // A, B, C.
        t.MakeOutlines();
        EXPECT_EQ(t.TextIndexes(), c.indexes) << c.text;
        const auto outlines = t.GlyphOutlines();
        ASSERT_EQ(outlines.size(), c.outlines.size()) << c.text;
        for (size_t i = 0; i < outlines.size(); ++i) {
            EXPECT_EQ(outlines[i].character, c.outlines[i]);
            // Font size 12 is requested as 240, twenty times the point size.
            EXPECT_EQ(outlines[i].request.height, 240) << "the size in twips";
            EXPECT_TRUE(outlines[i].request.bold);
            EXPECT_FALSE(outlines[i].polygons.empty());
        }
    }
}
