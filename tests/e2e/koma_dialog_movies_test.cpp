// A frame-by-frame animation assembled in its property dialog, placed and generated, plays its
// pictures in turn in the independent player.
#include "E2E.h"
#include "GeneratedProject.h"
#include "tests/support/ModelProjects.h"
#include "ui/dialogs/frmPropertyKoma.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

class KomaDialogMovies : public e2e::GeneratedProject {
protected:
    // A red and a blue bitmap, and an animation of both made through the dialog as the user
    // does: both candidates inserted, OK.
    Symbol animationOfTwo() {
        Bitmap(project, Color(255, 0, 0), 20, 20);
        Bitmap(project, Color(0, 0, 255), 20, 20);
        auto koma = NewSymbol(SymbolType::Koma, &project);
        frmPropertyKoma dialog;
        dialog.colSymbol(project.colSymbol);
        dialog.SymbolData(koma);
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.lstSymbol->selectAll();
            dialog.cmdInsert->click();
            dialog.cmdOK->click();
        });
        dialog.exec();
        EXPECT_FALSE(dialog.blCancel());
        return koma;
    }
};

} // namespace

TEST_F(KomaDialogMovies, TwoBitmapsShowInTurn) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t stopAt : {1, 2}) {
        NewProject(8);
        const Symbol koma = animationOfTwo();
        auto& element = ElementOf(AddKey(AddLayer(layers(), koma), 1, 2));
        element.X(10);
        element.Y(10);
        Action(AddLayer(layers(), SymbolType::FrameAction), stopAt,
               QStringLiteral("stop(); trace(\"end\");"));
        paths << generate(QStringLiteral("koma%1.swf").arg(stopAt));
        ASSERT_TRUE(e2e::Parse(paths.back()).ok);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const auto played = e2e::PlayAll(paths, options);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(played[1].Pixel(20, 20), qRgb(0, 0, 255));
    for (const auto& p : played)
        EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join('\n').toStdString();
}
