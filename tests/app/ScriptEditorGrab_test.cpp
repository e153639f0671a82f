// The script editor on a real X server (a virtual one): the screen shows each word of the script
// in the colour of its kind. The test runs itself again under xvfb-run; the grab is kept in the
// build folder (script-editor-grab.png).
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "tests/app/TestApp.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ScriptedPrompt.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

const QString kGrab = QStringLiteral(QUILLO_BUILD_DIR "/script-editor-grab.png");

// True when each of the red, green and blue channels of `a` is within `tolerance` of `b`'s; for
// example, pixel (200,10,10) against colour (180,0,0) at 24 differs by 20, 10 and 10, so it counts
// as near.
bool near(QRgb a, QColor b, int tolerance) {
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Runs in the process under the virtual X server only.
TEST(ScriptEditorGrab, InnerWordsShowInTheirColours) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by EditorUnderVirtualServer";
    TestApp();
    QTemporaryDir user;
    mdlMain::SetUserFileFolder(user.path());
    ScriptedPrompt prompt;
    {
        // The braces end the window and the editor before the user file folder is cleared below.
        frmMain window;
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.move(40, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A reference dynamic_cast throws std::bad_cast if the script seam is not a ScriptEditor,
        // which ends the test.
        auto& editing = dynamic_cast<ScriptEditor&>(*window.Seams().script);
        frmScriptEditor& editor = editing.Loaded();
        const QString script = QStringLiteral("stop(); var n = 12345; \"quoted\"; // remark");
        editing.SetScriptText(0, script);
        editing.Show();
        // Only a floating editor is moved and resized; a docked one keeps its place inside the
        // main window.
        if (editor.isWindow()) {
            editor.move(100, 120);
            editor.resize(640, 400);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
        editor.window()->raise();
        editor.window()->activateWindow();
        // Gives the server time to draw the raised editor before the screen is grabbed.
        QTest::qWait(800);

        // One probe a kind: the word and the colour its characters have in the box.
        struct Probe {
            const char* word;
            QColor colour;
            QRect area; // on the screen
        };
        std::vector<Probe> probes;
        QPlainTextEdit& box = *editor.rtxtScript();
        for (const char* word : {"stop", "12345", "quoted", "remark"}) {
            const int at = int(script.indexOf(QString::fromLatin1(word)));
            ASSERT_GE(at, 0);
            QTextCursor cursor(box.document());
            cursor.setPosition(at);
            const QRect first = box.cursorRect(cursor);
            cursor.setPosition(at + int(std::strlen(word)));
            const QRect last = box.cursorRect(cursor);
            // From the left of the word's first character to one pixel before the caret after its
            // last, one line high: "stop" at positions 0 to 4 spans the caret rectangles at 0 and
            // at 4.
            const QRect local(first.topLeft(), QPoint(last.left() - 1, first.bottom()));
            // The colour the editor gives the word's first character stands for the whole word.
            probes.push_back({word, editor.ColorAt(at),
                              QRect(box.viewport()->mapToGlobal(local.topLeft()), local.size())});
        }
        // Screen 0 is grabbed whole, so the probe areas, already in global coordinates, index it
        // directly.
        const QImage screen =
            editor.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(screen.save(kGrab));
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const Probe& p = probes[i];
            SCOPED_TRACE(p.word);
            // The kinds' colours must differ pairwise, or the count of other colours below could
            // not tell the kinds apart.
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_NE(p.colour, probes[j].colour) << "a colour of its own: " << probes[j].word;
            int own = 0;
            int others = 0;
            for (int y = p.area.top(); y <= p.area.bottom(); ++y)
                for (int x = p.area.left(); x <= p.area.right(); ++x) {
                    const QRgb pixel = screen.pixel(x, y);
                    // The bool adds 0 or 1; every pixel of the area is checked against every
                    // probe's colour.
                    own += near(pixel, p.colour, 24);
                    for (const Probe& other : probes)
                        others += &other != &p && near(pixel, other.colour, 24);
                }
            // Six matching pixels show the word was drawn in its colour; no pixel may match
            // another kind's colour.
            EXPECT_GE(own, 6) << "pixels of " << p.colour.name().toStdString();
            EXPECT_EQ(others, 0);
        }
        editing.Unload();
        window.close();
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(ScriptEditorGrab, EditorUnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    // A stale grab is removed so that its existence afterwards shows the inner run reached the
    // save.
    QFile::remove(kGrab);
    virtualserver::RunInner(QStringLiteral("ScriptEditorGrab.InnerWordsShowInTheirColours"));
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_TRUE(QFile::exists(kGrab));
}

} // namespace
