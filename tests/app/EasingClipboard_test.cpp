#include "app/frmMain.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/panels/EdgingClipboard.h"

#include <gtest/gtest.h>

namespace {

// A curve copied in an easing dialog lives as long as the main window.
TEST(EasingClipboard, ClosingTheMainWindowErasesIt) {
    TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    window.show();
    EdgingClipboard::Copy({{0.5f, 0.25f}, {1, 1}});
    ASSERT_FALSE(EdgingClipboard::Empty());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(EdgingClipboard::Empty());
}

} // namespace
