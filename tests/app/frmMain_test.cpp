/*
 * Tests the main window on a temporary copy of a stored project. They cover opening a path handed
 * over from outside, closing an unchanged project, and the temporary files removed on close.
 * ScriptedPrompt collects the messages the window raises in its messages list.
 */
#include "app/frmMain.h"
#include "import/sound/SoundInfo.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before any widget is made. Each test works on its own
        // copy of the fixture.
        TestApp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), path));
    }
    QTemporaryDir dir;
    QString path;
    ScriptedPrompt prompt;
};

TEST_F(frmMainTest, HandedOverPathOpensUnlessADialogIsOpen) {
    frmMain window;
    window.blShowModal = true;
    // While blShowModal is set, LinkExecute leaves the project unopened.
    window.LinkExecute(path);
    EXPECT_TRUE(window.Project().ProjectPath().isEmpty()) << "nothing opens under a dialog";
    window.blShowModal = false;
    // A path wrapped in double quotes still opens.
    window.LinkExecute(QLatin1Char('"') + path + QLatin1Char('"'));
    EXPECT_FALSE(window.Project().ProjectPath().isEmpty());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("v0_6_4.jxv")))
        << window.windowTitle().toStdString();
}

TEST_F(frmMainTest, UnchangedProjectClosesWithoutAsking) {
    frmMain window;
    window.show();
    window.LinkExecute(path);
    // Messages raised while opening are dropped, so only those of the close are checked.
    prompt.messages.clear();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace

namespace {

// Opening with WriteOnly creates an empty file, or empties an existing one.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The close step removes the preview and edit-view movies and every waveform file, whatever its
// number; the page goes only together with an existing preview movie.
TEST_F(frmMainTest, CloseDeletesTemporaryFiles) {
    QTemporaryDir waves;
    // The waveform folder is pointed at a scratch directory and reset at the end, so later tests
    // see it unset.
    mdlMain::SetWaveFileFolder(waves.path());
    // The files _wav1, _wav17 and _wav.tmp must all go, while keep.tmp must stay.
    for (const char* name : {"_wav1.tmp", "_wav17.tmp", "_wav.tmp", "keep.tmp"})
        touch(QDir(waves.path()).filePath(QString::fromLatin1(name)));
    const QString swf = dir.filePath(QStringLiteral("_preview.swf"));
    const QString html = dir.filePath(QStringLiteral("_preview.html"));
    const QString edit = dir.filePath(QStringLiteral("_edit.swf"));
    touch(swf);
    touch(html);
    touch(edit);
    {
        frmMain window;
        window.strPreviewSwfPath = swf;
        window.strPreviewHtmlPath = html;
        window.strEditSwfPath = edit;
        window.show();
        EXPECT_TRUE(window.close());
    }
    EXPECT_FALSE(QFileInfo::exists(swf));
    EXPECT_FALSE(QFileInfo::exists(html));
    EXPECT_FALSE(QFileInfo::exists(edit));
    EXPECT_EQ(QDir(waves.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.tmp")});

    // A page without its movie stays.
    touch(html);
    {
        frmMain window;
        window.strPreviewSwfPath = swf;
        window.strPreviewHtmlPath = html;
        window.show();
        EXPECT_TRUE(window.close());
    }
    EXPECT_TRUE(QFileInfo::exists(html));
    mdlMain::SetWaveFileFolder(QString());
}

} // namespace
