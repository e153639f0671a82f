// The element panel's free transformation button opens the window's own editor: its OK writes
// the corners into the element with one undo step; Cancel writes nothing.
#include "app/PropertyDialogsWindow.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsObjVector.h"
#include "tests/app/ElementPanelFixture.h"
#include "ui/dialogs/frmFreeTransformation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace elementpanel;

// The editor writes its preview movie into the folder the program's start gives the previews.
class FreeTransformationWindowTest : public ElementPanelTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(previews.isValid());
        clsPropertyVector::PreviewFolder(previews.path());
        ElementPanelTest::SetUp();
    }
    void TearDown() override {
        ElementPanelTest::TearDown();
        clsPropertyVector::PreviewFolder(QString());
    }
    QTemporaryDir previews;
};

} // namespace

TEST_F(FreeTransformationWindowTest, ThePanelOpensTheEditorAndTakesItsCorners) {
    window.Seams().propertyDialogs = MakePropertyDialogs(window);
    auto symbol = VectorSymbol(40, 30);
    clsVector image;
    image.SetRectShape(0, 0, 800, 600, static_cast<std::int32_t>(0xFF0000FF));
    PropertyOf<clsPropertyVector>(symbol).inVector(image.inVector());
    auto layer = AddLayer(layers(), symbol);
    AddKey(layer, 1, 5);
    select(1);
    auto& element = dynamic_cast<clsObjVector&>(*layer->Object(1)->Element());
    auto* button = control<QPushButton>("cmdFreeTrans");
    ASSERT_TRUE(button->isEnabled());

    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* editor = dynamic_cast<frmFreeTransformation*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            shown = true;
            EXPECT_TRUE(window.blShowModal);
            EXPECT_EQ(editor->parentWidget(), &window);
            // Opens on the full rectangle of the 40 x 30 box.
            EXPECT_EQ(editor->txtX[2]->text(), QStringLiteral("40"));
            editor->txtX[0]->setFocus();
            QApplication::processEvents();
            editor->txtX[0]->setText(QStringLiteral("5"));
            (ok ? editor->cmdOK : editor->cmdCancel)->click();
        });
        const std::int32_t before = steps();
        button->click();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(window.blShowModal);
        EXPECT_EQ(steps(), before + (ok ? 1 : 0));
        EXPECT_EQ(element.FreeTransPoint(0), ok ? (POINT{100, 0}) : POINT{});
        EXPECT_EQ(element.FreeTransPoint(2), ok ? (POINT{800, 600}) : POINT{});
    }
}
