#pragma once
// The main window as the program starts it on a real desktop (a window manager on a virtual X
// server, tests/app/VirtualServer.h), with its settings folder the test's own: loaded, shown and
// framed by the manager; closed and started again as a user quits and starts the program.
#include "app/frmMain.h"
#include "model/timeline/clsScriptData.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/support/InsideWindow.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"
#include "ui/dialogs/WindowPlacementOf.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace mainwindowondesktop {

// Every control of `window` that a user would see cut: by the window's edge or a box's, under a
// sibling, or with its text not whole.
inline QStringList Cuts(QWidget* window) {
    QApplication::processEvents();
    QStringList out = insidewindow::Cut(window);
    out << textfits::Overlaps(window) << textfits::FrameCaptions(window);
    for (const QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisibleTo(window))
            continue;
        const auto* label = qobject_cast<const QLabel*>(c);
        const auto* button = qobject_cast<const QAbstractButton*>(c);
        if ((label && !label->wordWrap() && !label->text().isEmpty()) ||
            (button && !button->text().isEmpty()))
            if (const QString fault = textfits::Whole(c); !fault.isEmpty())
                out << fault;
    }
    return out;
}

} // namespace mainwindowondesktop

class MainWindowOnDesktopTest : public SettingsFolderTest {
protected:
    void TearDown() override {
        window.reset();
        SettingsFolderTest::TearDown();
    }
    // Loads and shows the window as the program starts it.
    void load() {
        InstallServicesOnce();
        window.emplace();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed) << prompt.Texts().join(u'|').toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    }
    // The same, once the desktop has framed the window.
    void open() {
        load();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame() != window->geometry(); }));
        QApplication::processEvents();
    }
    // Edits the first key frame of the only layer of the main timeline, which shows `symbol`
    // with `script` as its event script.
    void showScripted(const modelproject::Symbol& symbol, const QString& script) {
        using namespace modelproject;
        auto& layers = *window->Project().colMainLayer();
        layers.Clear();
        const Layer layer = AddLayer(layers, symbol);
        auto data = std::make_shared<clsScriptData>();
        data->eScriptMode(clsScriptData::ModeFreeText);
        data->Script(script);
        layer->inScript(data);
        AddKey(layer, 1, 3);
        std::int32_t row = 1;
        std::int32_t key = 1;
        window->SetLayers(-1, row, key);
        window->ShowEditFrame();
    }
    // A sprite's and then a button's key-frame panel, each with a script, shown whole.
    void expectScriptedPanelsWhole() {
        using namespace modelproject;
        showScripted(NewSymbol(SymbolType::Sprite),
                     QStringLiteral("onClipEvent (enterFrame) {\r\n\t_rotation += 5;\r\n}"));
        EXPECT_EQ(mainwindowondesktop::Cuts(&*window).join(u'\n').toStdString(), "") << "sprite";
        showScripted(NewSymbol(SymbolType::Button),
                     QStringLiteral("on (release) {\r\n\tgotoAndPlay(\"start\");\r\n}"));
        EXPECT_EQ(mainwindowondesktop::Cuts(&*window).join(u'\n').toStdString(), "") << "button";
    }
    QRect freeArea() const { return window->screen()->availableGeometry(); }
    // The window's frame as the desktop has it now (Qt's own may lag a change of decoration).
    QRect frame() const { return WindowPlacementOf::FrameOf(&*window); }

    ScriptedPrompt prompt;
    std::optional<frmMain> window;
};
