#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmVersionInfo.h"

#include <QLabel>
#include <QRegularExpression>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

TEST(AboutTexts, FlashVersionInShortestDecimal) {
    EXPECT_EQ(frmVersionInfo::FlashVersionText(9 * 65536), QStringLiteral("Flashプラグイン：9"));
    EXPECT_EQ(frmVersionInfo::FlashVersionText(9 * 65536 + 32768),
              QStringLiteral("Flashプラグイン：9.5"));
    EXPECT_EQ(frmVersionInfo::FlashVersionText(0), QStringLiteral("Flashプラグイン：0"));
}

TEST(AboutTexts, LibraryLinesPadOrCutTheVersionToNineCharacters) {
    EXPECT_EQ(frmVersionInfo::DllVersionLine(QStringLiteral("zlib.dll    ："),
                                             QStringLiteral("1.3"), QStringLiteral("(C) authors")),
              QStringLiteral("zlib.dll    ：1.3      (C) authors"));
    EXPECT_EQ(frmVersionInfo::DllVersionLine(QStringLiteral("stools.dll  ："),
                                             QStringLiteral("1.2.13.4567"), QStringLiteral("x")),
              QStringLiteral("stools.dll  ：1.2.13.45x"));
    EXPECT_EQ(frmVersionInfo::FileVersionText(QStringLiteral("1, 2, 0, 3")),
              QStringLiteral("1.2.0.3"));
}

// The About box plays "version/version.swf" looping with the version variables, and shows the
// player's version and six library lines: fixed name fields, versions in nine characters.
TEST(AboutBox, LoadsTheAboutMovieAndShowsTheVersions) {
    testApplication();
    TempDir folder;
    mdlMain::SetProgramFolder(folder.path());
    ScriptedPlayer* player = nullptr;
    ScriptedPlayer::Install(&player, {});
    frmVersionInfo box;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(player->loads, (QStringList{QStringLiteral("Window"),
                                          folder.path() + QStringLiteral("/version/version.swf")}));
    EXPECT_TRUE(player->Loop());
    EXPECT_EQ(player->Quality(), 1);
    EXPECT_FALSE(player->variables.value(QStringLiteral("p_version")).isEmpty());
    EXPECT_EQ(player->variables.value(QStringLiteral("blGetVersion")), QStringLiteral("true"));
    EXPECT_EQ(box.lblFlashVersion->text(), frmVersionInfo::FlashVersionText(player->version));

    const QStringList lines = frmVersionInfo::DllVersionText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);
    const char* const names[] = {"aclib.dll   ：", "zlib.dll    ：", "imgctl.dll  ：",
                                 "susiectl.dll：", "VBMP3.dll   ：", "stools.dll  ："};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QString::fromUtf8(names[i]))) << lines[i].toStdString();
        EXPECT_EQ(QString::fromUtf8(names[i]).size(), 13);
    }
    // The date of the program file: eight digits and the credit after a blank.
    EXPECT_TRUE(lines[0].mid(13, 9).contains(QRegularExpression(QStringLiteral("^\\d{8} $"))))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1].mid(13, 9).trimmed(), QString::fromLatin1(zlibVersion()));
    EXPECT_EQ(box.lblDllVersion->text(), lines.join(u'\n'));
    InstallPlayerFactory({});
    mdlMain::SetProgramFolder({});
}

} // namespace
