#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <zlib.h>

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

// An About box's surroundings: a program folder of its own and a scripted player.
class AboutBox : public ::testing::Test {
protected:
    AboutBox() {
        testApplication();
        mdlMain::SetProgramFolder(folder.path());
        ScriptedPlayer::Install(&player, {});
    }
    ~AboutBox() override {
        InstallPlayerFactory({});
        mdlMain::SetProgramFolder({});
    }

    TempDir folder;
    ScriptedPlayer* player = nullptr;
};

// The About box plays "version/version.swf" looping with the version variables, and shows the
// player's version and six library lines: fixed name fields, versions in nine characters.
TEST_F(AboutBox, LoadsTheAboutMovieAndShowsTheVersions) {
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
}

// The two link labels and the download badge: placed and styled as links, and a click opens
// the address through the desktop's launcher as an argument vector; another button does nothing.
TEST_F(AboutBox, LinksAndTheBadgeOpenTheirAddresses) {
    ScriptedPrompt prompt;
    std::vector<QStringList> started;
    mdlMain::SetShellLauncher([&started](const QString& program, const QStringList& arguments) {
        started.push_back(QStringList{program} + arguments);
        return true;
    });
    {
        frmVersionInfo box;
        box.show();
        const auto px = [](float twips) { return PictureBox::TwipsToPixels(twips); };
        const struct {
            QLabel* link;
            QWidget* parent;
            const char* face;
            QPoint anchor; // 0: top right, 1: top left
        } links[] = {
            {box.lblURL[0], &box, "ＭＳ Ｐゴシック", QPoint(px(3930), px(2160))},
            {box.lblURL[1], box.picFraDllVersion, "ＭＳ ゴシック", QPoint(px(2910), px(240))},
        };
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            QLabel* link = links[i].link;
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->parentWidget(), links[i].parent);
            EXPECT_TRUE(link->isVisible());
            EXPECT_TRUE(link->text().startsWith(QStringLiteral("https://")));
            EXPECT_EQ(link->font().family(), QString::fromUtf8(links[i].face));
            EXPECT_EQ(link->font().pointSizeF(), 9.0);
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(link->palette().color(QPalette::WindowText),
                      SysColor::ToQColor(SysColor::Highlight));
            // The whole address shows.
            EXPECT_GE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
            const QPoint at =
                i == 0 ? link->geometry().topRight() + QPoint(1, 0) : link->geometry().topLeft();
            EXPECT_EQ(at, links[i].anchor);
        }
        // The compiler's link stands on the first library line, after its text.
        const QString firstLine = box.lblDllVersion->text().section(u'\n', 0, 0);
        EXPECT_LE(box.lblDllVersion->x() +
                      QFontMetrics(box.lblDllVersion->font()).horizontalAdvance(firstLine),
                  box.lblURL[1]->x())
            << firstLine.toStdString();
        EXPECT_EQ(box.lblURL[1]->y(), box.lblDllVersion->y());

        PictureBox* badge = box.picGetFlash;
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->parentWidget(), box.picFraFlashVersion);
        EXPECT_EQ(badge->geometry(), QRect(px(5235), px(45), 88, 31));
        EXPECT_EQ(badge->BorderStyle(), 0);
        EXPECT_EQ(badge->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(badge->Image(), frmVersionInfo::GetFlashBadge());
        EXPECT_EQ(QColor(badge->Image().pixel(0, 0)), QColor(Qt::white));

        QTest::mouseClick(box.lblURL[0], Qt::RightButton);
        EXPECT_TRUE(started.empty());
        QTest::mouseClick(box.lblURL[0], Qt::LeftButton);
        QTest::mouseClick(box.lblURL[1], Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_EQ(started.size(), 3u);
        EXPECT_EQ(started[0], (QStringList{QStringLiteral("xdg-open"), box.lblURL[0]->text()}));
        EXPECT_EQ(started[1], (QStringList{QStringLiteral("xdg-open"), box.lblURL[1]->text()}));
        EXPECT_EQ(started[2],
                  (QStringList{QStringLiteral("xdg-open"), frmVersionInfo::PlayerDownloadUrl()}));
        EXPECT_NE(box.lblURL[0]->text(), box.lblURL[1]->text());
    }
    EXPECT_TRUE(prompt.messages.empty());
    mdlMain::SetShellLauncher({});
}

} // namespace
