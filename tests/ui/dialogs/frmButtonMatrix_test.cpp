/*
 * Tests the button-state colour and offset editor (frmButtonMatrix). Each case builds a
 * clsButtonMatrix with the helper below, and opens the editor over the project's symbols with
 * fonts from a headless generation and a FakeTarget that receives the preview movie. The cases
 * check four things: how the bars and the shared number boxes show and store values, that only a
 * stored change rebuilds the preview, where the state stands in the movie and what it looks like,
 * and that the caller's matrix is left alone however the dialog closes.
 */
#include "model/symbols/clsButtonMatrix.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace modelproject;
using buttondialogs::FakeTarget;
using buttondialogs::FirstFrame;
using symboldialogs::RunModal;
using symboldialogs::TypeInto;

namespace {

// Multipliers and additive terms, red, green, blue, alpha.
std::shared_ptr<clsButtonMatrix> matrix(std::array<int, 4> mult, std::array<int, 4> add,
                                        POINT offset = {}) {
    // The four arrays run red, green, blue, alpha; a defaulted offset is value-initialised, so the
    // state sits at 0, 0.
    auto m = std::make_shared<clsButtonMatrix>();
    auto& c = *m->inEditColor;
    c.MultR(mult[0]);
    c.MultG(mult[1]);
    c.MultB(mult[2]);
    c.MultA(mult[3]);
    c.AddR(add[0]);
    c.AddG(add[1]);
    c.AddB(add[2]);
    c.AddA(add[3]);
    m->TranslatePos(offset);
    return m;
}

class ButtonMatrixTest : public ::testing::Test, protected WithApplication {
protected:
    // Each call makes a new editor, and the unique_ptr destroys the previous one. The matrix is
    // given before the symbol because the editor builds no preview until it has a symbol (see the
    // count of 0 further down).
    frmButtonMatrix& open(const clsButtonMatrix& m, const Symbol& symbol) {
        editor = std::make_unique<frmButtonMatrix>(target, project.colSymbol, generation.Fonts());
        editor->matrixData(m);
        editor->SymbolData(symbol);
        editor->show();
        QApplication::processEvents();
        return *editor;
    }
    // Types into a box and leaves it for the next one.
    void enter(QLineEdit* box, const QString& text) {
        TypeInto(box, text);
        // Moving the focus away is what makes the editor take the typed text. The Y offset box
        // hands the focus to X and every other box hands it to Y, so focus always changes.
        editor->txtOffsetY == box ? editor->txtOffsetX->setFocus() : editor->txtOffsetY->setFocus();
        QApplication::processEvents();
    }
    // Reads the editor's stored matrix rather than its bars or boxes, so it shows what was
    // actually stored.
    std::array<int, 4> mults() const {
        const auto& c = *editor->matrixData()->inEditColor;
        return {c.MultR(), c.MultG(), c.MultB(), c.MultA()};
    }

    headless::Generation generation;
    ScriptedPrompt prompt;
    // Receives the preview movie that the editor builds; FirstFrame reads it back through
    // ButtonPrev.
    FakeTarget target;
    ProjectContent project;
    std::unique_ptr<frmButtonMatrix> editor;
};

} // namespace

// The bars take the multipliers (a stored value beyond their range stays), the boxes show the
// values; the shared number boxes move to the box taking the focus and refuse what is out of
// range.
TEST_F(ButtonMatrixTest, BarsAndSharedNumberBoxes) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    open(*matrix({100, 50, 300, -10}, {0, 5, -7, 0}, {2, 3}), red);
    // The bars stop at 200 while the stored 300 stays as given, and the text box still shows 300.
    const std::array<int, 4> bars = {100, 50, 200, -10};
    const QStringList multTexts = {"100", "50", "300", "-10"};
    const QStringList addTexts = {"0", "5", "-7", "0"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(editor->hscMult[r]->value(), bars[r]) << r;
        EXPECT_EQ(editor->txtMult[r]->text(), multTexts[r]) << r;
        EXPECT_EQ(editor->txtAdd[r]->text(), addTexts[r]) << r;
    }
    EXPECT_EQ(editor->txtOffsetX->text(), QStringLiteral("2"));
    EXPECT_EQ(editor->txtOffsetY->text(), QStringLiteral("3"));
    EXPECT_EQ(mults(), (std::array<int, 4>{100, 50, 300, -10})) << "binding stores nothing";

    // Focusing one add box moves the shared number box onto it; the multiplier boxes have their
    // own shared one.
    editor->txtAdd[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(editor->m_ntxtAddColor->TextObject(), editor->txtAdd[1]);
    // Kept so the test can show that a refused value rebuilds nothing.
    const std::int32_t built = editor->PreviewCount();
    TypeInto(editor->txtMult[3], QStringLiteral("250"));
    EXPECT_EQ(editor->m_ntxtMultColor->TextObject(), editor->txtMult[3]);
    editor->txtOffsetX->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("[-200～200]")));
    // 250 is outside [-200, 200], so the box goes back to the stored -10.
    EXPECT_EQ(editor->txtMult[3]->text(), QStringLiteral("-10"));
    EXPECT_EQ(mults()[3], -10);
    EXPECT_EQ(editor->PreviewCount(), built);
}

// What each change stores, and that only a stored change rebuilds the preview; a drag of a bar
// shows its values and stores once at its end.
TEST_F(ButtonMatrixTest, StoredChangesRebuildThePreviewOnce) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    editor = std::make_unique<frmButtonMatrix>(target, project.colSymbol, generation.Fonts());
    editor->matrixData(clsButtonMatrix());
    EXPECT_EQ(editor->PreviewCount(), 0) << "no symbol yet";
    editor->SymbolData(red);
    editor->show();
    QApplication::processEvents();
    EXPECT_EQ(editor->PreviewCount(), 1);
    struct Step {
        const char* name;
        std::function<void()> act;
        int previews; // built by the step
    };
    // hscMult[1] is the green multiplier's bar.
    QScrollBar* green = editor->hscMult[1];
    const std::vector<Step> steps = {
        {"offset X typed", [&] { enter(editor->txtOffsetX, QStringLiteral("30")); }, 1},
        {"the same offset again", [&] { enter(editor->txtOffsetX, QStringLiteral("30")); }, 0},
        {"blue term typed", [&] { enter(editor->txtAdd[2], QStringLiteral("5")); }, 1},
        {"red multiplier typed", [&] { enter(editor->txtMult[0], QStringLiteral("50")); }, 1},
        {"green bar dragged",
         [&] {
             // While the slider is held down, the text box follows its position but nothing is
             // stored; the release at 60 stores once. The step that follows adds 1, giving 61.
             green->setSliderDown(true);
             green->setSliderPosition(80);
             EXPECT_EQ(editor->txtMult[1]->text(), QStringLiteral("80")) << "follows the drag";
             EXPECT_EQ(mults()[1], 100);
             green->setSliderPosition(60);
             green->setSliderDown(false);
         },
         1},
        {"green bar stepped", [&] { green->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         1},
    };
    for (const Step& s : steps) {
        const std::int32_t before = editor->PreviewCount();
        s.act();
        EXPECT_EQ(editor->PreviewCount() - before, s.previews) << s.name;
    }
    const auto& m = *editor->matrixData();
    EXPECT_EQ(m.TranslatePosX(), 30);
    EXPECT_EQ(m.inEditColor->AddB(), 5);
    // Red was typed as 50 and green went 60 then 61. Blue and alpha stay at the default 100 of a
    // fresh clsButtonMatrix.
    EXPECT_EQ(mults(), (std::array<int, 4>{50, 61, 100, 100}));
    EXPECT_EQ(editor->txtMult[1]->text(), QStringLiteral("61"));
    EXPECT_EQ(editor->hscMult[0]->value(), 50);
}

// A sprite stands at its base point plus the offset, other symbols at the offset; the movie is
// the symbol's size, never smaller than the preview box.
TEST_F(ButtonMatrixTest, WhereTheStateStandsAndTheMovieSize) {
    // Base point 10, 5 plus offset 2, 3 puts the sprite at 12, 8 pixels; the bitmaps stand at the
    // offset 2, 3 alone.
    auto sprite = Sprite(project, QStringLiteral("S"), 50, 40);
    PropertyOf<clsPropertySprite>(sprite).baseX(10);
    PropertyOf<clsPropertySprite>(sprite).baseY(5);
    const auto small = Bitmap(project, Color(255, 0, 0), 40, 20);
    const auto large = Bitmap(project, Color(255, 0, 0), 800, 600);
    struct Case {
        const char* name;
        Symbol symbol;
        QPointF at;    // pixels
        bool boxSized; // else the symbol's size
    };
    const std::vector<Case> cases = {
        {"sprite", sprite, {12, 8}, true},
        {"small bitmap", small, {2, 3}, true},
        {"large bitmap", large, {2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(*matrix({100, 100, 100, 100}, {0, 0, 0, 0}, {2, 3}), c.symbol);
        std::shared_ptr<const player::SwfMovie> movie;
        const auto placed = FirstFrame(target.ButtonPrev(), &movie);
        ASSERT_EQ(placed.size(), 1u);
        // Placement is in twips, so 12, 8 pixels becomes 240, 160.
        EXPECT_EQ(QPointF(placed[0].matrix.dx(), placed[0].matrix.dy()), c.at * 20);
        const QSize box = editor->picPreView->size();
        // The movie is the preview box's size unless the symbol is larger; the 800 x 600 bitmap
        // gives its own size.
        const QSize expected = c.boxSized ? box : QSize(800, 600);
        EXPECT_EQ(editor->MovieSize(), expected);
        // The frame size is in twips, 20 per pixel.
        EXPECT_EQ(movie->frameSize.Width(), expected.width() * 20);
        EXPECT_EQ(movie->frameSize.Height(), expected.height() * 20);
    }
}

// The box shows the movie at its own size from its corner: the recoloured state at its offset.
TEST_F(ButtonMatrixTest, TheCaptureShowsTheRecolouredStateAtItsOffset) {
    using previewmovies::At;
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    // A red multiplier of 0 drops red's 255 to 0, and a blue add of 255 turns the red bitmap blue.
    // With offset 30, 10 the 40 x 20 bitmap covers x 30 to 69 and y 10 to 29.
    open(*matrix({0, 100, 100, 100}, {0, 0, 255, 0}, {30, 10}), red);
    const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    // Points 35, 15 and 68, 28 lie inside the bitmap; 5, 5 and 72, 32 lie outside it, on the white
    // background.
    EXPECT_EQ(At(*editor->picPreView, 35, 15), blue);
    EXPECT_EQ(At(*editor->picPreView, 68, 28), blue);
    EXPECT_EQ(At(*editor->picPreView, 5, 5), white);
    EXPECT_EQ(At(*editor->picPreView, 72, 32), white);
}

// The caller's transform is never touched: Cancel and the close box leave it, OK hands back the
// editor's own.
TEST_F(ButtonMatrixTest, TheCallersTransformStaysUntouched) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    for (auto how :
         {symboldialogs::Leave::OK, symboldialogs::Leave::Cancel, symboldialogs::Leave::CloseBox}) {
        // A fresh caller matrix is made for each way of leaving, so no case sees another's edits.
        const auto caller = matrix({100, 100, 100, 100}, {0, 0, 0, 0}, {1, 1});
        frmButtonMatrix e(target, project.colSymbol, generation.Fonts());
        e.matrixData(*caller);
        e.SymbolData(red);
        RunModal(e, [&] {
            TypeInto(e.txtOffsetX, QStringLiteral("9"));
            // Moving the focus is what commits the typed 9 before the dialog is left.
            e.txtAdd[0]->setFocus();
            QApplication::processEvents();
            symboldialogs::LeaveBy(e, how, e.cmdOK, e.cmdCancel);
        });
        EXPECT_EQ(e.blCancel(), how != symboldialogs::Leave::OK);
        EXPECT_EQ(caller->TranslatePosX(), 1);
        // The editor's own matrix holds the 9 whichever way it was closed; only blCancel tells OK
        // apart.
        EXPECT_EQ(e.matrixData()->TranslatePosX(), 9);
    }
}
