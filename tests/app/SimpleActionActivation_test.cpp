// The simple action dialog as the element panel shows it in the real window: while it is up it is
// the active form, so the main window's short-cut keys are off and the keys stay in its boxes;
// losing the activation commits a pending entry; when it ends, the form that was active before
// it is active again with its focused control and its short-cut keys.
#include "app/MainScriptEditorHost.h"
#include "model/timeline/clsScriptData.h"
#include "script/frmScriptSimpleEditor.h"
#include "tests/app/ElementPanelFixture.h"

#include <QTimer>

namespace {

using namespace elementpanel;

class SimpleActionActivationTest : public ElementPanelTest {
protected:
    void SetUp() override {
        ElementPanelTest::SetUp();
        window.Seams().script = NewMainScriptEditor(window);
        layer = AddLayer(layers(), NewSymbol(SymbolType::Button));
        AddKey(layer, 1, 3);
        layer->inScript()->eScriptMode(5);
        layer->inScript()->strPrm1(QStringLiteral("a.html"));
        select(1);
        button = control<QPushButton>("cmdEditClipScript");
        ASSERT_TRUE(button->isEnabled());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window was activated before its short-cut keys were enabled.
        window.blHotKeyEnable = true;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
        button->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(window.blHotKeyRegistered);
    }

    // Opens the dialog from the panel's button; `drive` acts on it once it is active.
    void open(const std::function<void(frmScriptSimpleEditor&)>& drive) {
        QTimer::singleShot(0, [drive] {
            auto* dialog = dynamic_cast<frmScriptSimpleEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            drive(*dialog);
            if (dialog->isVisible())
                dialog->cmdCancel->click();
        });
        button->click();
    }

    std::shared_ptr<clsLayer> layer;
    QPushButton* button = nullptr;
};

} // namespace

TEST_F(SimpleActionActivationTest, TheFormActiveBeforeIsActiveAgainAfterwards) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        open([this, ok](frmScriptSimpleEditor& d) {
            EXPECT_EQ(QApplication::activeWindow(), &d);
            EXPECT_FALSE(window.blHotKeyRegistered);
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_TRUE(window.blHotKeyRegistered);
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// While the dialog is up the keys stay in its boxes: Ctrl+Z undoes typing in the URL box and
// runs no command of the main window. Losing the activation commits what the box holds.
TEST_F(SimpleActionActivationTest, KeysStayInTheDialogAndLeavingItCommitsTheEntry) {
    const std::int32_t was = steps();
    open([this, was](frmScriptSimpleEditor& d) {
        ASSERT_FALSE(d.txtURL->isHidden());
        EXPECT_EQ(d.txtURL->text(), QStringLiteral("a.html"));
        d.txtURL->setFocus();
        d.txtURL->end(false);
        QTest::keyClicks(d.txtURL, QStringLiteral("x"));
        QTest::keyClick(d.txtURL, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(d.txtURL->text(), QStringLiteral("a.html"));
        EXPECT_EQ(steps(), was);
        d.txtURL->selectAll();
        QTest::keyClicks(d.txtURL, QStringLiteral("c.html"));
        EXPECT_EQ(d.inScript()->strPrm1(), QStringLiteral("a.html"));
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(d.inScript()->strPrm1(), QStringLiteral("c.html"));
        EXPECT_TRUE(d.lblScript->text().contains(QStringLiteral("c.html")));
        d.cmdOK->click();
    });
    EXPECT_EQ(layer->inScript()->strPrm1(), QStringLiteral("c.html"));
    EXPECT_EQ(steps(), was + 1);
}
