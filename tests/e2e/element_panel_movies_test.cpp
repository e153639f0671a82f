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

TEST(ElementPanelMovies, PanelEditsReachTheGeneratedPlacement) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    std::optional<e2e::ProgramServices> services(std::in_place);
    ScriptedPrompt prompt;
    const QString movie = e2e::MoviePath(QStringLiteral("element_panel.swf"));
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    {
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
        window.Seams().filterDialogs = std::make_shared<BlurDialog>();
        std::int32_t row = 1;
        std::int32_t key = 1;
        window.SetLayers(-1, row, key);

        QWidget* frame = window.Seams().panels->FramehWnd(FramePanel::Bitmap);
        ASSERT_NE(frame, nullptr);
        const auto find = [frame](const char* name) {
            return frame->findChild<QWidget*>(QString::fromLatin1(name));
        };
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const auto& [box, text] :
             {std::pair{"txtX", "30"}, std::pair{"txtY", "40"}, std::pair{"txtScaleX", "2"}}) {
            auto* line = static_cast<QLineEdit*>(find(box));
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, QString::fromLatin1(text));
            QTest::keyClick(line, Qt::Key_Return);
        }
        find("txtAngle")->setFocus();
        static_cast<QScrollBar*>(find("hscBright"))->setValue(50);
        static_cast<QScrollBar*>(find("hscToumei"))->setValue(50);
        auto* blend = static_cast<QComboBox*>(find("cboBlend"));
        blend->setCurrentIndex(blend->findText(QStringLiteral("乗算")));
        static_cast<QPushButton*>(find("cmdFilter"))->click();

        e2e::SaveAndGenerate(window, prompt,
                             QDir(folder.path()).filePath(QStringLiteral("panel.jxv")), movie);
    }
    services.reset();
    mdlSWFTag::CurrentSWFVersion = version;
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();
    const auto parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    const auto places = parsed.Details(QStringLiteral("PlaceObject3"));
    ASSERT_FALSE(places.empty()) << parsed.tags.join(u' ').toStdString();
    const QJsonObject& place = places.front();
    EXPECT_EQ(place.value(QStringLiteral("translate")), numbers({600, 800}));
    EXPECT_EQ(place.value(QStringLiteral("scale")), numbers({2, 2}));
    EXPECT_EQ(place.value(QStringLiteral("mult")), numbers({256, 256, 256, 128}));
    EXPECT_EQ(place.value(QStringLiteral("add")), numbers({127, 127, 127, 0}));
    EXPECT_EQ(place.value(QStringLiteral("blend")), QJsonValue(3));
    EXPECT_EQ(place.value(QStringLiteral("filters")), numbers({1}));
}

} // namespace
