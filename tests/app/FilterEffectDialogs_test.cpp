// The filter dialog as the main window offers it: with the preview on, an edit rewrites the
// canvas's edit movie, whose edited placement carries the filter from SWF 8 on.
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "tests/app/CanvasWindow.h"
#include "tests/support/MovieTags.h"
#include "ui/dialogs/frmFilterEdit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A BLURFILTER record: id 1, BlurX and BlurY 16.16 fixed, passes in the top five bits.
QByteArray blurRecord(int blur, int passes) {
    // For blur 12 the four bytes are 0, 0, 12, 0: a zero fraction, then the whole part low byte
    // first; 2 passes give the last byte 0x10.
    const char fixed[4] = {0, 0, char(blur & 0xFF), char(blur >> 8)};
    return QByteArray(1, char(1)) + QByteArray(fixed, 4) + QByteArray(fixed, 4) +
           QByteArray(1, char(passes << 3));
}

// Each case rebuilds the window at one SWF version. From version 8 the edited placement is a code
// 70 tag holding the blur; at version 7 it is a code 26 tag without it, and a warning is shown.
TEST_F(CanvasWindowTest, FilterDialogPreviewsItsEditsOnTheCanvas) {
    struct Case {
        std::int32_t version;
        int placeCode; // of the edited placement
        bool blurWritten;
        QStringList warnings;
    };
    const Case cases[] = {
        {8, 70, true, {}},
        {7,
         26,
         false,
         {QStringLiteral("フィルタはSWF8以降の機能です。\nSWF7では使用できません。\n"
                         "SWFファイル生成時に参照されません。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh window per case keeps the previous version's movie and prompts out of this one.
        window = std::make_unique<frmMain>();
        window->show();
        box().resize(400, 300);
        build(200, 100, 1, c.version);
        prompt.messages.clear();
        ASSERT_TRUE(window->Seams().filterDialogs);
        clsFilterData& set = *modelproject::ElementOf(redKey).inFilter();

        bool modal = false;
        movietags::Movie previewed;
        // The zero timer runs once the dialog's modal loop is going; the call on the filter dialog
        // below blocks until this lambda's OK click closes it.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmFilterEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            modal = window->blShowModal;
            dialog->chkPreView->click();
            dialog->lstChkFilter->setCurrentRow(6);
            dialog->lstChkFilter->item(6)->setCheckState(Qt::Checked);
            dialog->txtBlurX->setFocus();
            dialog->txtBlurX->selectAll();
            QTest::keyClicks(dialog->txtBlurX, QStringLiteral("12"));
            QTest::keyClick(dialog->txtBlurX, Qt::Key_Return);
            // Read before OK, so the movie checked is the one the preview wrote.
            previewed = movietags::Read(editSwf());
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        EXPECT_FALSE(window->Seams().filterDialogs->frmFilterEdit(set));
        EXPECT_TRUE(modal);
        EXPECT_FALSE(window->blShowModal);
        EXPECT_TRUE(set.blBlur());
        EXPECT_EQ(set.fltBlur()->BlurY(), 12.0f);
        EXPECT_EQ(prompt.Texts(), c.warnings);

        ASSERT_TRUE(previewed.ok);
        // Blur 12 in both axes with 2 passes: 01, then 00 00 0C 00 twice, then 10.
        const QByteArray blur = blurRecord(12, 2);
        int withBlur = 0, edited = 0;
        for (const movietags::Tag& tag : previewed.tags) {
            // Only placement tags count; exactly one must hold the blur, and at least one must
            // carry the case's code.
            if (tag.code == 70 || tag.code == 26) {
                withBlur += tag.body.contains(blur);
                edited += tag.code == c.placeCode;
            }
        }
        EXPECT_EQ(withBlur, c.blurWritten ? 1 : 0);
        EXPECT_GE(edited, 1);
    }
}

} // namespace
