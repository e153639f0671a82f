// The main window as a first start opens it (no place stored) on a real desktop, a window
// manager on a virtual X server: at that size every control of every pane is whole and inside
// the window, with a sprite's and a button's key-frame panel holding a script and with the script
// editor docked into the canvas pane; on a screen smaller than that size the window stays inside
// the screen's free area. The tests run themselves again under xvfb-run.
#include "app/frmMain.h"
#include "model/timeline/clsScriptData.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/InsideWindow.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"
#include "ui/main/ScriptEditing.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace modelproject;

// Every control of `window` that a user would see cut: by the window's edge or a box's, under a
// sibling, or with its text not whole.
QStringList cuts(QWidget* window) {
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

class FirstSizeWindowTest : public SettingsFolderTest {
protected:
    void TearDown() override {
        window.reset();
        SettingsFolderTest::TearDown();
    }
    // Loads and shows the window as the program starts it, once the desktop has framed it.
    void open() {
        InstallServicesOnce();
        window.emplace();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed) << prompt.Texts().join(u'|').toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->frameGeometry() != window->geometry(); }));
        QApplication::processEvents();
    }
    // Edits the first key frame of the only layer of the main timeline, which shows `symbol`
    // with `script` as its event script.
    void showScripted(const Symbol& symbol, const QString& script) {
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
    QRect freeArea() const { return window->screen()->availableGeometry(); }

    ScriptedPrompt prompt;
    std::optional<frmMain> window;
};

TEST_F(FirstSizeWindowTest, InnerEveryPaneIsWholeAtTheFirstSize) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by UnderVirtualServer";
    open();
    EXPECT_EQ(window->size(), window->WholeSize());
    EXPECT_TRUE(freeArea().contains(window->frameGeometry()));

    showScripted(NewSymbol(SymbolType::Sprite),
                 QStringLiteral("onClipEvent (enterFrame) {\r\n\t_rotation += 5;\r\n}"));
    EXPECT_EQ(cuts(&*window).join(u'\n').toStdString(), "") << "sprite";
    showScripted(NewSymbol(SymbolType::Button),
                 QStringLiteral("on (release) {\r\n\tgotoAndPlay(\"start\");\r\n}"));
    EXPECT_EQ(cuts(&*window).join(u'\n').toStdString(), "") << "button";

    // The script editor docked into the canvas pane by its "<<" button.
    ScriptEditing& script = *window->Seams().script;
    script.Show();
    ASSERT_NE(script.FloatingWindow(), nullptr);
    auto* docking = script.FloatingWindow()->findChild<QAbstractButton*>(QStringLiteral("cmdDocking"));
    ASSERT_NE(docking, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(script.FloatingWindow()));
    docking->click();
    ASSERT_EQ(script.FloatingWindow(), nullptr);
    EXPECT_EQ(cuts(&*window).join(u'\n').toStdString(), "") << "docked script editor";
    for (const char* name : {"chkChrUpLow", "cboSeekText", "picCmdSeekTextPrevious",
                             "picCmdSeekTextNext"}) {
        const auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    script.cmdDocking_Click();
    script.Unload();
}

TEST_F(FirstSizeWindowTest, InnerTheWindowStaysInASmallerScreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SmallerScreenUnderVirtualServer";
    open();
    ASSERT_LT(freeArea().height(), window->WholeSize().height());
    EXPECT_TRUE(freeArea().contains(window->frameGeometry()))
        << window->frameGeometry().width() << 'x' << window->frameGeometry().height() << " in "
        << freeArea().width() << 'x' << freeArea().height();
}

TEST(FirstSizeWindow, UnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("FirstSizeWindowTest.InnerEveryPaneIsWholeAtTheFirstSize"),
                            virtualserver::Desktop::WindowManager);
}

TEST(FirstSizeWindow, SmallerScreenUnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    // Wider and higher than the size the window was designed at, lower than its first size.
    virtualserver::RunInner(QStringLiteral("FirstSizeWindowTest.InnerTheWindowStaysInASmallerScreen"),
                            virtualserver::Desktop::WindowManager, QSize(1024, 720));
}

} // namespace
