// A project edited through the element panel of the real window, saved and generated: yaswfp
// reads the panel's position, scale, brightness, opacity, blend mode and filter in the movie's
// placement.
#include "E2E.h"
#include "ProgramServices.h"
#include "WindowGeneration.h"
#include "app/frmMain.h"
#include "model/filters/clsFilterData.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/main/FilterEffectDialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace modelproject;

namespace {

// Switches the blur on, as the filter dialog's OK would.
struct BlurDialog : FilterEffectDialogs {
    bool frmEfPrmEdit(clsEffectElement&) override { return true; }
    bool frmFilterEdit(clsFilterData& filter) override {
        filter.blBlur(true);
        return false;
    }
};

QJsonArray numbers(std::initializer_list<double> values) {
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

// A project of one red square in the real window, its key frame edited through the element
// panel by `drive` (which finds the panel's controls by name), then saved and generated: yaswfp's
// reading of the movie's placement.
QJsonObject generatedPlacement(
    const QString& name,
    const std::function<void(frmMain&, const std::function<QWidget*(const char*)>&)>& drive) {
    TempDir folder;
    std::optional<e2e::ProgramServices> services(std::in_place);
    ScriptedPrompt prompt;
    const QString movie = e2e::MoviePath(name + QStringLiteral(".swf"));
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    {
        frmMain window;
        window.Load();
        EXPECT_FALSE(window.blLoadFailed);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        ProjectContent content;
        auto red = AddLayer(*content.colMainLayer, Bitmap(content, Color(255, 0, 0), 20, 20));
        AddKey(red, 1, 10);
        clsProject& project = window.Project();
        for (const auto& symbol : content.colSymbol)
            project.colSymbol().Add(symbol);
        project.colMainLayer(content.colMainLayer);
        project.MainWidth(200);
        project.MainHeight(100);
        project.SWFVersion(8);
        mdlSWFTag::CurrentSWFVersion = 8;
        std::int32_t row = 1;
        std::int32_t key = 1;
        window.SetLayers(-1, row, key);

        QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::Bitmap);
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return {};
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        drive(window, [frame](const char* control) {
            return frame->findChild<QWidget*>(QString::fromLatin1(control));
        });
        e2e::SaveAndGenerate(window, prompt,
                             QDir(folder.path()).filePath(name + QStringLiteral(".jxv")), movie);
    }
    services.reset();
    mdlSWFTag::CurrentSWFVersion = version;
    EXPECT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();
    const auto parsed = e2e::Parse(movie);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    // PlaceObject3 when the placement carries a blend mode or filters.
    for (const char* tag : {"PlaceObject3", "PlaceObject2"})
        if (const auto places = parsed.Details(QString::fromLatin1(tag)); !places.empty())
            return places.front();
    ADD_FAILURE() << parsed.tags.join(u' ').toStdString();
    return {};
}

// Types each text into its box and commits it with Enter.
void typeInto(const std::function<QWidget*(const char*)>& find,
              std::initializer_list<std::pair<const char*, const char*>> boxes) {
    for (const auto& [box, text] : boxes) {
        auto* line = static_cast<QLineEdit*>(find(box));
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(text));
        QTest::keyClick(line, Qt::Key_Return);
    }
}

TEST(ElementPanelMovies, PanelEditsReachTheGeneratedPlacement) {
    E2E_REQUIRE_TOOLS();
    const QJsonObject place =
        generatedPlacement(QStringLiteral("element_panel"), [](frmMain& window, const auto& find) {
            window.Seams().filterDialogs = std::make_shared<BlurDialog>();
            typeInto(find, {{"txtX", "30"}, {"txtY", "40"}, {"txtScaleX", "2"}});
            find("txtAngle")->setFocus();
            static_cast<QScrollBar*>(find("hscBright"))->setValue(50);
            static_cast<QScrollBar*>(find("hscToumei"))->setValue(50);
            auto* blend = static_cast<QComboBox*>(find("cboBlend"));
            blend->setCurrentIndex(blend->findText(QStringLiteral("乗算")));
            static_cast<QPushButton*>(find("cmdFilter"))->click();
        });
    EXPECT_EQ(place.value(QStringLiteral("translate")), numbers({600, 800}));
    EXPECT_EQ(place.value(QStringLiteral("scale")), numbers({2, 2}));
    EXPECT_EQ(place.value(QStringLiteral("mult")), numbers({256, 256, 256, 128}));
    EXPECT_EQ(place.value(QStringLiteral("add")), numbers({127, 127, 127, 0}));
    EXPECT_EQ(place.value(QStringLiteral("blend")), QJsonValue(3));
    EXPECT_EQ(place.value(QStringLiteral("filters")), numbers({1}));
}

// The panel's boxes at the ends of what they accept: the movie is generated and yaswfp reads
// the placement, the shear of the steepest skew under scale 10000 and the translation that a
// centre 1e8 pixels off pushes past the field held at the ends of what the fields hold.
TEST(ElementPanelMovies, PanelLimitsReachTheGeneratedPlacementHeldToTheFields) {
    E2E_REQUIRE_TOOLS();
    const QJsonObject place =
        generatedPlacement(QStringLiteral("element_panel_limits"), [](frmMain&, const auto& find) {
            typeInto(find, {{"txtX", "10000"},
                            {"txtY", "-10000"},
                            {"txtOffsetX", "99999999"},
                            {"txtOffsetY", "-99999999"},
                            {"txtScaleX", "10000"},
                            {"txtSkewY", "89"}});
        });
    constexpr double hi = (1 << 30) - 1;
    constexpr double lo = -(1 << 30);
    EXPECT_EQ(place.value(QStringLiteral("translate")), numbers({lo, lo}));
    EXPECT_EQ(place.value(QStringLiteral("scale")), numbers({10000, 10000}));
    EXPECT_EQ(place.value(QStringLiteral("rotate")), numbers({hi / 65536, 0}));
}

} // namespace
