// The element panel's filter button with the window's own filter dialog: an edit confirmed with
// OK stays in the element's filter set as one undo step and shows in the filter list; the same
// edit cancelled leaves the set as it was and records nothing.
#include "app/FilterEffectDialogsImpl.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "tests/app/ElementPanelFixture.h"
#include "ui/dialogs/frmFilterEdit.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

namespace {

using namespace elementpanel;

class ElementFilterDialogTest : public ElementPanelTest {
protected:
    void SetUp() override {
        ElementPanelTest::SetUp();
        window.Seams().filterDialogs = std::make_shared<FilterEffectDialogsImpl>(window);
    }
};

TEST_F(ElementFilterDialogTest, FilterButtonEditsTheElementsFiltersThroughTheDialog) {
    struct Case {
        bool ok;
        int steps;
        bool blur;
        float blurX;
        QString list;
    };
    const Case cases[] = {
        {true, 1, true, 12.0f, QStringLiteral("ブラー\r\n")},
        {false, 0, false, 5.0f, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ok);
        auto key = element(SymbolType::Bitmap);
        clsFilterData& set = *ElementOf(key).inFilter();
        set.fltBlur()->BlurX(5);
        auto* button = control<QPushButton>("cmdFilter");
        ASSERT_TRUE(button->isEnabled());

        bool opened = false;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmFilterEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = true;
            modal = window.blShowModal;
            // The blur on, its width typed and taken.
            dialog->lstChkFilter->setCurrentRow(6);
            dialog->lstChkFilter->item(6)->setCheckState(Qt::Checked);
            dialog->txtBlurX->setFocus();
            dialog->txtBlurX->selectAll();
            QTest::keyClicks(dialog->txtBlurX, QStringLiteral("12"));
            QTest::keyClick(dialog->txtBlurX, Qt::Key_Return);
            EXPECT_TRUE(set.blBlur()) << "the dialog edits the element's set in place";
            QTest::mouseClick(c.ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        const std::int32_t before = steps();
        const int fast = canvas->fast;
        button->click();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(modal);
        EXPECT_FALSE(window.blShowModal);
        EXPECT_FALSE(prompt::ModalOpen());
        EXPECT_EQ(steps(), before + c.steps);
        EXPECT_EQ(set.blBlur(), c.blur);
        EXPECT_EQ(set.fltBlur()->BlurX(), c.blurX);
        EXPECT_EQ(control<QLabel>("lblFilter")->text(), c.list);
        EXPECT_GE(canvas->fast, fast + 1) << "the canvas is patched after the dialog either way";
        if (c.ok) {
            // The step undoes the edit.
            window.mnuUndoRedo_Click(0);
            const auto& restored = layers().Item(layers().Count())->Object(1);
            EXPECT_FALSE(ElementOf(restored).inFilter()->blBlur());
        }
        layers().Clear();
    }
}

} // namespace
