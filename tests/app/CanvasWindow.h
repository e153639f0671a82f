#pragma once
// The real main window, shown offscreen, with its canvas on a small project built through the
// model: two coloured squares in front of the background layer. Its settings file and its project
// folder are the test's own.
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

class CanvasWindowTest : public SettingsFolderTest {
protected:
    // Stage colours: the background layer's and the squares'.
    static constexpr QRgb kBackground = 0x204080;
    static constexpr QRgb kRed = 0xFF0000;
    static constexpr QRgb kBlue = 0x0000FF;

    void SetUp() override {
        SettingsFolderTest::SetUp();
        InstallServicesOnce();
        ASSERT_TRUE(folder.isValid());
        version = mdlSWFTag::CurrentSWFVersion;
        window = std::make_unique<frmMain>();
        window->show();
        box().resize(400, 300);
    }
    void TearDown() override {
        window.reset();
        mdlSWFTag::CurrentSWFVersion = version;
        SettingsFolderTest::TearDown();
    }

    MainCanvas& canvas() { return window->Canvas(); }
    PictureBox& box() { return *window->findChild<PictureBox*>(QStringLiteral("picCanvas")); }
    template <typename T>
    T& control(const char* name) {
        return *window->findChild<T*>(QString::fromLatin1(name));
    }
    QAction& item(const char* name) { return *window->MenuItem(QString::fromLatin1(name)); }
    // A canvas pixel, without alpha.
    QRgb at(int x, int y) { return box().Image().pixel(x, y) & 0xFFFFFF; }
    // The zoom box at the item of `percent`, as the user picks it.
    void zoom(int percent) {
        QComboBox& scale = control<QComboBox>("cboCanvasScale");
        scale.setCurrentIndex(scale.findData(percent));
        emit scale.activated(scale.currentIndex());
    }

    // Layer 1: a red 20 x 20 square at (10, 10); layer 2: a blue one at (40, 30); layer 3 the
    // background layer. The main timeline shows them on a stage of `width` x `height` pixels,
    // layer `row` edited; the window redraws the canvas as after any switch.
    void build(std::int32_t width = 200, std::int32_t height = 100, std::int32_t row = 1,
               std::int32_t swfVersion = 8) {
        using namespace modelproject;
        ProjectContent content;
        redLayer = AddLayer(*content.colMainLayer, Bitmap(content, Color(255, 0, 0), 20, 20));
        redKey = AddKey(redLayer, 1, 10);
        ElementOf(redKey).X(10);
        ElementOf(redKey).Y(10);
        blueLayer = AddLayer(*content.colMainLayer, Bitmap(content, Color(0, 0, 255), 20, 20));
        blueKey = AddKey(blueLayer, 1, 10);
        ElementOf(blueKey).X(40);
        ElementOf(blueKey).Y(30);
        backLayer = AddLayer(*content.colMainLayer, SymbolType::Background);
        auto back = std::dynamic_pointer_cast<clsObjBackGround>(AddKey(backLayer, 1, 10)->Object());
        back->BackColorRed(0x20);
        back->BackColorGreen(0x40);
        back->BackColorBlue(0x80);
        clsProject& project = window->Project();
        for (const auto& symbol : content.colSymbol)
            project.colSymbol().Add(symbol);
        project.colMainLayer(content.colMainLayer);
        project.MainWidth(width);
        project.MainHeight(height);
        project.SWFVersion(swfVersion);
        mdlSWFTag::CurrentSWFVersion = swfVersion;
        // Saved into the test's folder, where the edit movie goes too.
        saveAs(projectPath());
        ASSERT_EQ(StoredPath::ToNative(project.ProjectPath()), projectPath());
        select(-1, row);
    }
    // Save As to the native path.
    void saveAs(const QString& path) {
        QFile::remove(path);
        prompt.QueueFiles({path});
        window->Project().mnuSaveNew();
    }
    QString projectPath() const { return folder.filePath(QStringLiteral("canvas.jxv")); }
    QString editSwf() const { return folder.filePath(QStringLiteral("_edit.swf")); }
    void select(std::int32_t sprite, std::int32_t row, std::int32_t key = 0) {
        window->SetLayers(sprite, row, key);
    }

    ScriptedPrompt prompt;
    QTemporaryDir folder;
    std::int32_t version = 0;
    std::unique_ptr<frmMain> window;
    modelproject::Layer redLayer, blueLayer, backLayer;
    modelproject::Key redKey, blueKey;
};
