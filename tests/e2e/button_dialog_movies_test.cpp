// The button dialog's preview movie: the button with its recoloured states at the stage's
// centre, read by yaswfp and drawn there by the independent player.
#include "E2E.h"
#include "GeneratedProject.h"
#include "model/symbols/clsButtonMatrix.h"
#include "tests/support/ModelProjects.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "ui/dialogs/frmPropertyButton.h"

#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

class ButtonDialogMovies : public e2e::GeneratedProject {};

} // namespace

TEST_F(ButtonDialogMovies, ThePreviewShowsTheButtonAtTheStageCentre) {
    E2E_REQUIRE_TOOLS();
    // One 100 x 40 red bitmap serves as the up, down and over states, so only the colour matrices
    // below tell the states apart.
    const auto red = Bitmap(project, Color(255, 0, 0), 100, 40);
    auto button = NewSymbol(SymbolType::Button, &project);
    auto& b = PropertyOf<clsPropertyButton>(button);
    b.ButtonName(QStringLiteral("B"));
    b.UpSymbol(red);
    b.DownSymbol(red);
    b.OverSymbol(red);
    // Down loses its red and gains blue, and over has its red multiplier set to 50; the player
    // draws the up state with no pointer over it, so the centre must still read plain red.
    b.matrixDown()->inEditColor->MultR(0);
    b.matrixDown()->inEditColor->AddB(255);
    b.matrixOver()->inEditColor->MultR(50);
    generation.Adopt(project);
    buttondialogs::FakeTarget target;
    target.stage = QSize(200, 150);
    frmPropertyButton dialog(target);
    dialog.colSymbol(project.colSymbol);
    dialog.FontAdmin(generation.Fonts());
    dialog.SymbolData(button);
    // The zero-delay timer fires only once exec() has started the dialog's event loop, so both
    // clicks reach the running modal dialog; Cancel closes it and lets exec() return.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.cmdPreview->click();
        dialog.cmdCancel->click();
    });
    dialog.exec();
    ASSERT_EQ(target.shown.size(), 1u);
    const QString movie = e2e::MoviePath(QStringLiteral("ButtonPrev.swf"));
    QFile::remove(movie);
    ASSERT_TRUE(QFile::copy(target.ButtonPrev(), movie));

    const e2e::Parsed parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    // A 200 x 150 pixel stage at 20 twips per pixel gives 4000 x 3000.
    EXPECT_EQ(parsed.stage, QSize(4000, 3000));
    const auto placed = parsed.Details(QStringLiteral("PlaceObject2"));
    ASSERT_EQ(placed.size(), 1u);
    const QJsonArray at = placed[0].value(QStringLiteral("translate")).toArray();
    ASSERT_EQ(at.size(), 2);
    // The button's top-left corner is the centre minus half its size: (100 - 50, 75 - 20) = (50,
    // 55) pixels, so (1000, 1100) twips.
    EXPECT_EQ(at[0].toInt(), (100 - 50) * 20);
    EXPECT_EQ(at[1].toInt(), (75 - 20) * 20);
    EXPECT_TRUE(parsed.tags.contains(QStringLiteral("DefineButton2")));

    const e2e::Played played = e2e::Play(movie);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_EQ(played.Pixel(100, 75), qRgb(255, 0, 0)) << "the up state at the centre";
    // The button covers x 50 to 149 and y 55 to 94, so (52, 57) and (147, 93) lie just inside its
    // corners, and (48, 75) and (100, 52) lie just outside.
    EXPECT_EQ(played.Pixel(52, 57), qRgb(255, 0, 0));
    EXPECT_EQ(played.Pixel(147, 93), qRgb(255, 0, 0));
    EXPECT_EQ(played.Pixel(48, 75), qRgb(255, 255, 255)) << "left of the button";
    EXPECT_EQ(played.Pixel(100, 52), qRgb(255, 255, 255)) << "above it";
}
