// "前面" off makes the floating editor an ordinary window and hands the top to the preview
// window; switching it on, or a load that checks it from the settings, does not.
#include "tests/script/ScriptEditorFixture.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

TEST(ScriptEditorTopmost, SwitchedOffItPutsThePreviewWindowOnTop) {
    App();
    EditorFixture f;
    f.host.window.show();
    f.editor.Show();
    ASSERT_TRUE(f.form->chkMostTop()->isChecked());
    EXPECT_EQ(f.host.previewsToTop, 0) << "loading checked it";
    struct Step {
        bool checked;
        bool onTop;
        int previewsToTop;
    };
    const Step steps[] = {{false, false, 1}, {true, true, 1}, {false, false, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.checked);
        f.form->chkMostTop()->setChecked(s.checked);
        EXPECT_EQ(bool(f.form->windowFlags() & Qt::WindowStaysOnTopHint), s.onTop);
        EXPECT_EQ(f.host.previewsToTop, s.previewsToTop);
        EXPECT_TRUE(f.form->isVisible());
    }
}

} // namespace
