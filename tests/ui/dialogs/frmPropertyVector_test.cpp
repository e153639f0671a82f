/*
 * Tests the property dialog for vector symbols: its morph target list, the morph check and
 * preview, the miter limit field, free transformation, choosing another file, and leaving without
 * OK. Each test writes SVG drawings into a temporary folder and loads them as vector symbols into
 * the shared `symbols` collection, with the position in that collection as each symbol's Index. It
 * then opens `frmPropertyVector` on that collection, often with a `PreviewTarget` that records the
 * movie it is asked to show. The dialog is driven through its widgets, usually inside `RunModal`,
 * and the test checks the symbol's `clsPropertyVector` afterwards. `ScriptedPrompt` supplies
 * queued file choices and records any message boxes.
 */
#include "core/StoredPath.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/project/ProjectReferences.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "tests/support/MovieTags.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFits.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmPropertyVector.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// Records the preview window's movie.
class PreviewTarget : public SymbolDialogTarget {
public:
    // Keeps the folder that `PreviewFolder` hands back to the dialog.
    explicit PreviewTarget(QString folder) : folder_(std::move(folder)) {}
    QString PreviewFolder() const override { return folder_; }
    std::int32_t CanvasBackgroundColor() const override { return 0x336699; }
    // Showing the window modally is a no-op, so preview tests never block.
    void blShowModal(bool) override {}
    // Reads the movie file back right away, so tests can check its frame count, rate and tags. It
    // keeps the requested size and counts calls, so a test can require exactly one preview.
    void PreView(QWidget*, const QString& path, QSize movieSize) override {
        shown = movietags::Read(path);
        size = {movieSize.width(), movieSize.height()};
        ++shows;
    }
    // Movie of the latest `PreView` call. Its `ok` flag tells whether the file could be read.
    movietags::Movie shown;
    std::array<std::int32_t, 2> size{};
    int shows = 0;

private:
    QString folder_;
};

// Shortcut to a symbol's property object as the vector kind. Every test symbol here is built as a
// vector.
clsPropertyVector& vectorOf(const std::shared_ptr<clsSymbolData>& symbol) {
    return PropertyOf<clsPropertyVector>(symbol);
}

// The four free transformation corners in index order 0 to 3, so a test compares them all at once.
// A value-initialized array is what the tests expect from a symbol whose corners were never set.
std::array<POINT, 4> cornersOf(const clsPropertyVector& p) {
    return {p.FreeTransPoint(0), p.FreeTransPoint(1), p.FreeTransPoint(2), p.FreeTransPoint(3)};
}

// Fixture sharing one symbol collection, a drawings folder and a previews folder across the
// helpers below.
class VectorTest : public ::testing::Test, protected WithApplication {
protected:
    // Previews go to the fixture's own temporary folder. `TearDown` clears the setting before that
    // folder is destroyed, so no later test inherits it.
    void SetUp() override { clsPropertyVector::PreviewFolder(previews.path()); }
    void TearDown() override { clsPropertyVector::PreviewFolder(QString()); }

    // An SVG drawing of w x h pixels with `rects` filled rectangles side by side.
    QString svg(const QString& name, int w, int h, int rects = 1) {
        // Rectangle i starts at i*w/rects and is w/rects/2 wide, using integer division. For
        // example, w=100 and rects=2 gives rectangles at x=0 and x=50, each 25 wide, that is two
        // paths. With the default rects=1 there is one 50-wide rectangle, i.e. one path.
        QByteArray text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                         "height=\"%2\">")
                              .arg(w)
                              .arg(h)
                              .toUtf8();
        for (int i = 0; i < rects; ++i)
            text += QStringLiteral("<rect x=\"%1\" y=\"0\" width=\"%2\" height=\"%3\" "
                                   "fill=\"#ff0000\"/>")
                        .arg(i * w / rects)
                        .arg(w / rects / 2)
                        .arg(h)
                        .toUtf8();
        text += "</svg>";
        const QString path = dir.file(name);
        // `EXPECT` rather than `ASSERT`, so the helper still returns the path and the caller goes
        // on.
        EXPECT_TRUE(fixtures::WriteFile(path, text));
        return path;
    }

    // A vector symbol read from its file, at list position `index` of `symbols`.
    std::shared_ptr<clsSymbolData> vector(const QString& path, std::int32_t id) {
        // Builds the symbol with the given ID, points it at the file and loads the drawing before
        // adding it.
        auto symbol = NewSymbol(SymbolType::Vector, id);
        symbol->FilePathName(StoredPath::FromNative(path));
        EXPECT_TRUE(vectorOf(symbol).LoadImage(symbol->FilePathName()));
        symbols.Add(symbol);
        // Index is the collection's count after adding, i.e. a 1-based position. The third symbol
        // added gets Index 3, whatever its ID.
        symbol->Index(symbols.Count());
        return symbol;
    }

    // Wires the dialog the way the tests expect. `Index` is set before `colSymbol` because the
    // morph list built from the collection leaves out the symbol at that position, as the first
    // test checks.
    void open(frmPropertyVector& dialog, const std::shared_ptr<clsSymbolData>& one,
              std::int32_t index) {
        dialog.Target(&target);
        // 12.5 frames per second. The preview test expects a movie rate of 12, the whole part.
        dialog.MorphFPS(12.5f);
        dialog.Index(index);
        dialog.colSymbol(symbols);
        dialog.SymbolData(one);
    }

    // Lets `NewSymbol(SymbolType::Vector, …)` create a `clsPropertyVector` while the fixture
    // lives.
    PropertyFactory::ScopedKind vectors{SymbolType::Vector,
                                        [] { return std::make_shared<clsPropertyVector>(); }};
    ScriptedPrompt prompt;
    TempDir dir;
    TempDir previews;
    // Declared after `previews` so that folder exists when the target is built from its path.
    PreviewTarget target{previews.path()};
    SymbolPropertyDialog::SymbolCollection symbols;
};

// Accepts the free transformation editor with corner 1 moved to `to`, once it shows.
void acceptEditorWith(POINT to) {
    // Queued with a zero delay, so it runs inside the editor's modal loop. Call this before
    // `cmdFreeTrans_Click`, which opens the editor and blocks until it closes. An `ASSERT` failure
    // here only leaves the lambda.
    QTimer::singleShot(0, [to] {
        auto* editor = dynamic_cast<frmFreeTransformation*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->MoveCorner(1, to));
        editor->cmdOK->click();
    });
}

} // namespace

// Positions: 1 is `first`, 2 the bitmap, 3 `second` (ID 30) and 4 `third`. List items carry
// positions, not IDs. The bitmap never appears. Index 1 leaves out position 1, while Index -1
// (several symbols) leaves nothing out.
TEST_F(VectorTest, TheMorphTargetListLeavesTheBoundSymbolOut) {
    const QString a = svg(QStringLiteral("a.svg"), 100, 50);
    auto first = vector(a, 1);
    auto bitmap = NewSymbol(SymbolType::Bitmap, 2);
    symbols.Add(bitmap);
    auto second = vector(svg(QStringLiteral("b.svg"), 100, 50), 30);
    auto third = vector(a, 4);
    struct Case {
        const char* name;
        std::int32_t index;
        std::vector<int> positions;
    };
    for (const Case& c : {Case{"one", 1, {3, 4}}, Case{"several", -1, {1, 3, 4}}}) {
        SCOPED_TRACE(c.name);
        frmPropertyVector dialog;
        dialog.Index(c.index);
        dialog.colSymbol(symbols);
        ASSERT_EQ(dialog.cboMorphID->count(), int(c.positions.size()));
        for (int i = 0; i < dialog.cboMorphID->count(); ++i)
            EXPECT_EQ(dialog.cboMorphID->itemData(i).toInt(), c.positions[std::size_t(i)]);
        // No target is preselected when the bound symbol has none.
        EXPECT_EQ(dialog.cboMorphID->currentIndex(), -1);
    }
    frmPropertyVector dialog;
    dialog.Index(1);
    dialog.colSymbol(symbols);
    // Item text is the ID padded to four digits, the kind and the file name, separated by bars.
    EXPECT_EQ(dialog.cboMorphID->itemText(0), QStringLiteral("0030 |ﾍﾞｸﾀ  |b.svg"));
}

// A morph target of a 200-character file name: the list's drop-down stays on the screen, the
// name shortened.
TEST_F(VectorTest, MorphTargetDropDownStaysOnTheScreen) {
    const QString a = svg(QStringLiteral("a.svg"), 100, 50);
    vector(a, 1);
    // As long as a file name here may be: 200 bytes.
    vector(svg(QString(196, u'a') + QStringLiteral(".svg"), 100, 50), 2);
    frmPropertyVector dialog;
    dialog.Index(1);
    dialog.colSymbol(symbols);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Only the long-named symbol is listed, since position 1 is the bound symbol.
    ASSERT_EQ(dialog.cboMorphID->count(), 1);
    EXPECT_EQ(textfits::DropDown(dialog.cboMorphID).toStdString(), "");
}

TEST_F(VectorTest, MorphCheckTexts) {
    const std::vector<const char*> texts = {
        "モーフィング可能",
        "Error：塗りの数が違います",
        "Error：線の数が違います",
        "Error：アンカーの数が違います",
        "Error：塗りの種類が違います",
        "Error：アンカーの種類が違います",
        "Error：塗りの種類が違います",
        "Error：線の種類が違います",
        "Error：線の塗りの種類が違います",
        "Error：パスの数が違います",
    };
    // Codes 0 to 9. Code 0 is the success text, and codes 4 and 6 share the same text.
    for (std::int32_t r = 0; r < 10; ++r)
        EXPECT_EQ(frmPropertyVector::MorphCheckText(r), QString::fromUtf8(texts[std::size_t(r)]))
            << r;
}

// `one` and `same` share a.svg. `two` has two rectangles, so checking against it gives code 9.
// Positions are 1, 2 and 3.
TEST_F(VectorTest, TheMorphCheckEnablesThePreviewOfOneSymbol) {
    const QString a = svg(QStringLiteral("a.svg"), 100, 50);
    auto one = vector(a, 1);
    auto same = vector(a, 2);
    auto two = vector(svg(QStringLiteral("c.svg"), 100, 50, 2), 3);
    frmPropertyVector dialog;
    open(dialog, one, 1);
    EXPECT_EQ(dialog.chkMorph->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dialog.picFraMorphID->isHidden());
    dialog.chkMorph->click();
    EXPECT_FALSE(dialog.picFraMorphID->isHidden());
    // The check button needs a chosen target first.
    EXPECT_FALSE(dialog.cmdMorphCheck->isEnabled());
    dialog.cboMorphID->setCurrentIndex(dialog.cboMorphID->findData(3));
    EXPECT_TRUE(dialog.cmdMorphCheck->isEnabled());
    dialog.cmdMorphCheck->click();
    EXPECT_EQ(dialog.lblMorphCheck->text(), QStringLiteral("Error：パスの数が違います"));
    EXPECT_FALSE(dialog.cmdMorphPreview->isEnabled());
    dialog.cboMorphID->setCurrentIndex(dialog.cboMorphID->findData(2));
    // Choosing another target clears the previous result.
    EXPECT_EQ(dialog.lblMorphCheck->text(), QString());
    dialog.cmdMorphCheck->click();
    EXPECT_EQ(dialog.lblMorphCheck->text(), QStringLiteral("モーフィング可能"));
    EXPECT_TRUE(dialog.cmdMorphPreview->isEnabled());

    // The preview: a morph over MorphFrames frames at the dialog's whole frame rate.
    dialog.cmdMorphPreview->click();
    // The preview movie is 100x50 like the drawing, at 12 frames from the 12.5 set in `open`, with
    // exactly one tag of code 46.
    ASSERT_EQ(target.shows, 1);
    ASSERT_TRUE(target.shown.ok);
    EXPECT_EQ(target.shown.frameCount, mdlMain::GetMorphFrames());
    EXPECT_EQ(target.shown.rate, 12);
    EXPECT_EQ(target.size, (std::array<std::int32_t, 2>{100, 50}));
    const auto morphs = std::count_if(target.shown.tags.begin(), target.shown.tags.end(),
                                      [](const movietags::Tag& t) { return t.code == 46; });
    EXPECT_EQ(morphs, 1);
    // Choosing another target disables it again; the symbol itself is not touched.
    dialog.cboMorphID->setCurrentIndex(dialog.cboMorphID->findData(3));
    EXPECT_FALSE(dialog.cmdMorphPreview->isEnabled());
    // The choice reaches the symbol only at OK. `chkMorph` was checked earlier and position 3 is
    // still chosen, so `one` then points at `two`.
    EXPECT_EQ(vectorOf(one).MorphSymbol(), nullptr);
    RunModal(dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(vectorOf(one).MorphSymbol(), two);

    // With several symbols the check passes but offers no preview.
    frmPropertyVector several;
    // Index -1 binds no single symbol. `colEditSymbol` gives the set being edited.
    several.Index(-1);
    several.colSymbol(symbols);
    several.colEditSymbol(Collection({one, same}));
    several.cboMorphID->setCurrentIndex(several.cboMorphID->findData(2));
    several.cmdMorphCheck->click();
    EXPECT_EQ(several.lblMorphCheck->text(), QStringLiteral("モーフィング可能"));
    EXPECT_FALSE(several.cmdMorphPreview->isEnabled());
    // A symbol chosen as its own target gets none; the others get it.
    several.chkMorph->setCheckState(Qt::Checked);
    RunModal(several, [&] { several.cmdOK->click(); });
    EXPECT_EQ(vectorOf(one).MorphSymbol(), same);
    EXPECT_EQ(vectorOf(same).MorphSymbol(), nullptr);
}

// Two vectors each made the other's morph target: the dialog takes both, and the project's
// save takes them as the reader does, since a morph target is not followed any further.
TEST_F(VectorTest, TwoVectorsMorphIntoEachOther) {
    const QString a = svg(QStringLiteral("a.svg"), 100, 50);
    auto one = vector(a, 1);
    auto two = vector(a, 2);
    // Each round binds one symbol and picks the other's position. The loop's `target` hides the
    // fixture member of that name.
    for (const auto& [symbol, target] : {std::pair{one, two}, std::pair{two, one}}) {
        frmPropertyVector dialog;
        open(dialog, symbol, symbol->Index());
        dialog.chkMorph->click();
        dialog.cboMorphID->setCurrentIndex(dialog.cboMorphID->findData(target->Index()));
        RunModal(dialog, [&] { dialog.cmdOK->click(); });
        EXPECT_EQ(vectorOf(symbol).MorphSymbol(), target);
    }
    // No warning is raised for the mutual choice.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    // The save's check reaches the targets as the program's vector kind lets it.
    const SymbolReferences::ScopedHooks hooks(
        {[](const PropertyObject& p) {
             return dynamic_cast<const clsPropertyVector&>(p).MorphSymbol();
         },
         [](PropertyObject& p, std::shared_ptr<clsSymbolData> target) {
             dynamic_cast<clsPropertyVector&>(p).MorphSymbol(std::move(target));
         }});
    ProjectContent project;
    project.colSymbol = symbols;
    // Returns why the project could not be written. The test expects an empty reason for the
    // cycle.
    const QString why = ProjectReferences::Unwritable(project);
    // They hold each other: let go so that nothing outlives the test.
    vectorOf(two).MorphSymbol(nullptr);
    EXPECT_EQ(why, QString());
}

// The check's result for drawings that differ in one way each, as the dialog shows it.
TEST_F(VectorTest, TheMorphCheckNamesTheFirstDifference) {
    // Writes a 100x50 SVG with the given body and returns its path.
    const auto write = [this](const QString& name, const QString& body) {
        const QString path = dir.file(name);
        EXPECT_TRUE(fixtures::WriteFile(
            path, (QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                                  "height=\"50\">") +
                   body + QStringLiteral("</svg>"))
                      .toUtf8()));
        return path;
    };
    const QString rect = QStringLiteral("<rect width=\"40\" height=\"40\" fill=\"red\"/>");
    struct Case {
        const char* name;
        QString target;
        std::int32_t result;
    };
    // Expected codes: an identical shape passes (0), a second rectangle differs in path count (9),
    // a triangle in anchor count (3), and an added stroke in line count (2).
    const std::vector<Case> cases = {
        {"same shape", rect, 0},
        {"two paths",
         rect + QStringLiteral("<rect x=\"50\" width=\"40\" height=\"40\" "
                               "fill=\"red\"/>"),
         9},
        {"a triangle", QStringLiteral("<polygon points=\"0,0 40,0 20,40\" fill=\"red\"/>"), 3},
        {"a stroke",
         QStringLiteral("<rect width=\"40\" height=\"40\" fill=\"red\" stroke=\"blue\"/>"), 2},
    };
    auto source = vector(write(QStringLiteral("s.svg"), rect), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The collection is rebuilt each round, so the rewritten t.svg always lands at position 2.
        // Since the bound symbol is left out, it is the list's only item, index 0.
        symbols.Clear();
        symbols.Add(source);
        auto target = vector(write(QStringLiteral("t.svg"), c.target), 2);
        frmPropertyVector dialog;
        open(dialog, source, 1);
        dialog.chkMorph->click();
        dialog.cboMorphID->setCurrentIndex(0);
        dialog.cmdMorphCheck->click();
        EXPECT_EQ(dialog.lblMorphCheck->text(), frmPropertyVector::MorphCheckText(c.result));
        EXPECT_EQ(dialog.cmdMorphPreview->isEnabled(), c.result == 0);
    }
}

// Stored values are 8.8 fixed point, shown as stored/256 with up to two decimals. 1024 → 4, 640 →
// 2.5, 300 → 1.171875 shown as "1.17". Typed values are multiplied by 256 and rounded: 1.17 →
// 299.52 → 300, and 100 → 25600.
TEST_F(VectorTest, TheMiterLimitShowsAndStoresEightEightFixedPoint) {
    struct Case {
        std::int32_t stored;
        const char* shown;
        const char* typed;
        std::int32_t after;
    };
    const std::vector<Case> cases = {
        {1024, "4", "1.17", 300},
        {640, "2.5", "2.5", 640},
        {300, "1.17", "100", 25600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        symbols.Clear();
        auto symbol = vector(svg(QStringLiteral("a.svg"), 10, 10), 1);
        vectorOf(symbol).MiterLimit(c.stored);
        vectorOf(symbol).blLineOption(true);
        frmPropertyVector dialog;
        open(dialog, symbol, 1);
        EXPECT_EQ(dialog.txtMiterLimit->text(), QString::fromUtf8(c.shown));
        // Disabled on open. It turns on once join index 2 is chosen and stays on after the join
        // goes back to 0.
        EXPECT_FALSE(dialog.txtMiterLimit->isEnabled());
        RunModal(dialog, [&] {
            dialog.cboJoin->setCurrentIndex(2);
            EXPECT_TRUE(dialog.txtMiterLimit->isEnabled());
            dialog.cboJoin->setCurrentIndex(0);
            EXPECT_TRUE(dialog.txtMiterLimit->isEnabled()) << "stays enabled";
            // 0.5 is below the accepted range, so OK leaves the dialog open. 100 is accepted, so
            // the upper bound is inclusive.
            TypeInto(dialog.txtMiterLimit, QStringLiteral("0.5"));
            dialog.cmdOK->click();
            EXPECT_TRUE(dialog.isVisible()) << "outside 1.0 to 100.0";
            TypeInto(dialog.txtMiterLimit, QString::fromUtf8(c.typed));
            dialog.cmdOK->click();
        });
        EXPECT_EQ(vectorOf(symbol).MiterLimit(), c.after);
        // The last join chosen was index 0, and that is what gets stored.
        EXPECT_EQ(vectorOf(symbol).JoinStyle(), 0);
    }
}

// The editor's corner numbers are one higher than `FreeTransPoint` indexes: moving editor corner 1
// sets point 0.
TEST_F(VectorTest, FreeTransformationOfOneSymbol) {
    auto symbol = vector(svg(QStringLiteral("a.svg"), 100, 50), 1);
    const auto untransformed = vectorOf(symbol).inVector();
    frmPropertyVector dialog;
    open(dialog, symbol, 1);
    RunModal(dialog, [&] {
        acceptEditorWith({-400, -200});
        dialog.cmdFreeTrans_Click();
        ASSERT_NE(dialog.EditorCopy(), nullptr);
        EXPECT_EQ(dialog.EditorCopy()->FreeTransPoint(0), (POINT{-400, -200}));
        // Nothing reaches the symbol before OK.
        EXPECT_EQ(cornersOf(vectorOf(symbol)), (std::array<POINT, 4>{}));
        // Free transformation is applied only with its box checked.
        dialog.chkFreeTrans->click();
        dialog.cmdOK->click();
    });
    const clsPropertyVector& p = vectorOf(symbol);
    EXPECT_TRUE(p.blFreeTrans());
    EXPECT_EQ(p.FreeTransPoint(0), (POINT{-400, -200}));
    // Corner 2 of a 100x50 drawing is (2000, 1000), i.e. 20 units per pixel. The drawing is
    // rebuilt, while `Width` stays at the untransformed 100.
    EXPECT_EQ(p.FreeTransPoint(2), (POINT{2000, 1000}));
    EXPECT_NE(p.inVector(), untransformed);
    EXPECT_EQ(p.Width(), 100);
}

// Several symbols of one file whose corners differ: the editor opens on the full rectangle and
// its corners reach every symbol.
TEST_F(VectorTest, FreeTransformationOfSeveralSymbols) {
    // `a` gets its own corners while `b` has none. Both use one file, which is what enables the
    // button.
    const QString path = svg(QStringLiteral("a.svg"), 100, 50);
    auto a = vector(path, 1);
    auto b = vector(path, 2);
    vectorOf(a).FreeTransPoint(0, POINT{10, 10});
    vectorOf(a).FreeTransPoint(1, POINT{2000, 0});
    vectorOf(a).FreeTransPoint(2, POINT{2000, 1000});
    vectorOf(a).FreeTransPoint(3, POINT{0, 1000});
    frmPropertyVector dialog;
    dialog.Index(-1);
    dialog.colSymbol(symbols);
    dialog.colEditSymbol(Collection({a, b}));
    EXPECT_TRUE(dialog.cmdFreeTrans->isEnabled());
    RunModal(dialog, [&] {
        QTimer::singleShot(0, [] {
            auto* editor = dynamic_cast<frmFreeTransformation*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // With differing corners, the editor starts from the untransformed rectangle, whose
            // editor corner 1 is (0, 0).
            EXPECT_EQ(editor->Corner(1), (POINT{0, 0})) << "the full rectangle";
            EXPECT_TRUE(editor->MoveCorner(3, {2400, 1200}));
            editor->cmdOK->click();
        });
        dialog.cmdFreeTrans_Click();
        dialog.cmdOK->click();
    });
    // Every edited symbol gets the editor's corners: point 0 stays (0, 0) and point 2 becomes the
    // moved editor corner 3.
    for (const auto& symbol : {a, b}) {
        EXPECT_EQ(vectorOf(symbol).FreeTransPoint(2), (POINT{2400, 1200}));
        EXPECT_EQ(vectorOf(symbol).FreeTransPoint(0), (POINT{0, 0}));
    }
    EXPECT_NE(vectorOf(a).inVector(), vectorOf(b).inVector()) << "a drawing of its own each";
}

// The symbol starts with a morph target at position 2 and free transformation on.
TEST_F(VectorTest, AnotherFileReplacesTheDrawingAtOKOnly) {
    auto symbol = vector(svg(QStringLiteral("a.svg"), 100, 50), 1);
    auto target2 = vector(svg(QStringLiteral("t.svg"), 100, 50), 2);
    vectorOf(symbol).MorphSymbol(target2);
    vectorOf(symbol).blFreeTrans(true);
    const QString other = svg(QStringLiteral("b.svg"), 30, 20);
    for (Leave how : {Leave::Cancel, Leave::CloseBox, Leave::OK}) {
        frmPropertyVector dialog;
        open(dialog, symbol, 1);
        EXPECT_EQ(dialog.cboMorphID->currentData().toInt(), 2);
        prompt.QueueFiles({other});
        RunModal(dialog, [&] {
            // Browsing to another file clears the morph choice, unchecks free transformation,
            // disables the check and shows the new path.
            dialog.cmdBrowse_Click();
            EXPECT_EQ(dialog.cboMorphID->currentIndex(), -1);
            EXPECT_EQ(dialog.chkFreeTrans->checkState(), Qt::Unchecked);
            EXPECT_FALSE(dialog.cmdMorphCheck->isEnabled());
            EXPECT_EQ(dialog.lblFileName->text(), other);
            // The drawing "..." read is the one the symbol gets, even when the file goes.
            QFile::remove(other);
            LeaveBy(dialog, how, dialog.cmdOK, dialog.cmdCancel);
        });
        const clsPropertyVector& p = vectorOf(symbol);
        // Without OK the symbol keeps its file, width and free transformation flag.
        if (how != Leave::OK) {
            EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(dir.file("a.svg")));
            EXPECT_EQ(p.Width(), 100);
            EXPECT_TRUE(p.blFreeTrans());
            // Writes b.svg again, since it was removed, so the next round's queued choice can be
            // read.
            svg(QStringLiteral("b.svg"), 30, 20);
            continue;
        }
        EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(other));
        EXPECT_EQ(p.Width(), 30);
        EXPECT_EQ(p.height(), 20);
        EXPECT_FALSE(p.blFreeTrans());
        // The morph box stays checked, but no target was chosen after the browse, so the target is
        // cleared.
        EXPECT_EQ(p.MorphSymbol(), nullptr) << "checked without a chosen target";
    }
    // An unreadable choice is refused and changes nothing.
    const QString broken = dir.file(QStringLiteral("broken.svg"));
    // An unterminated tag, so loading fails.
    ASSERT_TRUE(fixtures::WriteFile(broken, "<svg"));
    frmPropertyVector dialog;
    open(dialog, symbol, 1);
    prompt.QueueFiles({broken});
    dialog.cmdBrowse_Click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("読み込みエラー"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
    // The failed choice leaves the dialog's file path as the symbol's.
    EXPECT_EQ(dialog.FilePath(), symbol->FilePathName());
}

// A file that cannot be read again at OK leaves that symbol as it was.
TEST_F(VectorTest, AReadFailingAtOKKeepsTheSymbol) {
    const QString gone = svg(QStringLiteral("gone.svg"), 100, 50);
    auto a = vector(gone, 1);
    auto b = vector(svg(QStringLiteral("b.svg"), 40, 40), 2);
    frmPropertyVector dialog;
    // Two symbols from different files: no file name is shown and free transformation cannot be
    // edited.
    dialog.Index(-1);
    dialog.colSymbol(symbols);
    dialog.colEditSymbol(Collection({a, b}));
    EXPECT_EQ(dialog.lblFileName->text(), QString());
    EXPECT_FALSE(dialog.cmdFreeTrans->isEnabled());
    QFile::remove(gone);
    // At OK each symbol's file is read again. For `a` the read fails, so `a` keeps its drawing,
    // path and unchecked flag, while `b` gets the checked box.
    const auto drawing = vectorOf(a).inVector();
    RunModal(dialog, [&] {
        dialog.chkFreeTrans->click();
        dialog.cmdOK->click();
    });
    EXPECT_EQ(vectorOf(a).inVector(), drawing);
    EXPECT_FALSE(vectorOf(a).blFreeTrans());
    EXPECT_EQ(a->FilePathName(), StoredPath::FromNative(gone));
    EXPECT_TRUE(vectorOf(b).blFreeTrans());
}

// Every kind of edit is made, including editor corners, morph, line options and ID, and then it is
// left without OK.
TEST_F(VectorTest, CancelAndTheCloseBoxChangeNothing) {
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        symbols.Clear();
        auto symbol = vector(svg(QStringLiteral("a.svg"), 100, 50), 1);
        // `other` gives the morph list an item at index 0. The `(void)` below only marks it as
        // used.
        auto other = vector(svg(QStringLiteral("b.svg"), 100, 50), 2);
        const auto drawing = vectorOf(symbol).inVector();
        frmPropertyVector dialog;
        open(dialog, symbol, 1);
        RunModal(dialog, [&] {
            acceptEditorWith({-20, -20});
            dialog.cmdFreeTrans_Click();
            dialog.chkFreeTrans->click();
            dialog.chkMorph->click();
            dialog.cboMorphID->setCurrentIndex(0);
            dialog.chkLineOption->click();
            dialog.cboCap->setCurrentIndex(2);
            TypeInto(dialog.txtID, QStringLiteral("9"));
            LeaveBy(dialog, how, dialog.cmdOK, dialog.cmdCancel);
        });
        // Both ways out report a cancel, and the ID stays 1 despite the typed 9.
        EXPECT_TRUE(dialog.blCancel());
        const clsPropertyVector& p = vectorOf(symbol);
        EXPECT_EQ(p.inVector(), drawing);
        EXPECT_FALSE(p.blFreeTrans());
        EXPECT_EQ(cornersOf(p), (std::array<POINT, 4>{}));
        EXPECT_EQ(p.MorphSymbol(), nullptr);
        EXPECT_FALSE(p.blLineOption());
        EXPECT_EQ(p.CapStyle(), 0);
        EXPECT_EQ(symbol->ID(), 1);
        (void)other;
    }
}
