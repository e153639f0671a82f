/*
 * Tests the About box. First it checks the pure formatting of the player line and the library
 * lines. Then a fixture gives the box a temporary program folder and a scripted player that
 * records loads and variables. With those in place it checks the movie loaded and its settings,
 * the library versions, the link labels' placement, style and clicks, and the badge. Clicks go
 * through a replaced shell launcher that only records argument vectors. The fixture's constructor
 * sets up the application before the folder and player, and its destructor resets the player
 * factory and folder so later tests get the defaults.
 */
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "tests/support/CutTexts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <mpg123.h>
#include <png.h>
#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace {

TEST(AboutTexts, ThePlayerByItsNameAndOurOwnWithoutOne) {
    // A player name is shown as given; an empty name shows the built-in player text.
    EXPECT_EQ(frmVersionInfo::PlayerText(QStringLiteral("Ruffle 0.6.0 (Qt WebEngine 6.4.2)")),
              QStringLiteral("プレーヤー：Ruffle 0.6.0 (Qt WebEngine 6.4.2)"));
    EXPECT_EQ(frmVersionInfo::PlayerText(QString()), QStringLiteral("プレーヤー：内蔵プレーヤー"));
}

TEST(AboutTexts, LibraryLinesPadTheNameAndPadOrCutTheVersion) {
    EXPECT_EQ(frmVersionInfo::LibraryLine(QStringLiteral("zlib"), QStringLiteral("1.3"),
                                          QStringLiteral("(C) authors")),
              QStringLiteral("zlib         ：1.3       (C) authors"));
    EXPECT_EQ(frmVersionInfo::LibraryLine(QStringLiteral("libjpeg-turbo"),
                                          QStringLiteral("1.2.13.4567.8"), QStringLiteral("x")),
              QStringLiteral("libjpeg-turbo：1.2.13.456x"));
}

// An About box's surroundings: a program folder of its own and a scripted player.
class AboutBox : public ::testing::Test {
protected:
    AboutBox() {
        testApplication();
        mdlMain::SetProgramFolder(folder.path());
        // Installing the scripted player makes player point at the instance the next box creates.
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
// player in use and the libraries the program links, each with the version in use; no line
// speaks of another system's files, none is cut, and 閉じる closes the box.
TEST_F(AboutBox, LoadsTheAboutMovieAndShowsThePlayerAndTheLibraries) {
    frmVersionInfo box;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    // The first load is the player's window setup, and the second is the About movie under the
    // program folder.
    EXPECT_EQ(player->loads, (QStringList{QStringLiteral("Window"),
                                          folder.path() + QStringLiteral("/version/version.swf")}));
    EXPECT_TRUE(player->Loop());
    EXPECT_EQ(player->Quality(), 1);
    EXPECT_FALSE(player->variables.value(QStringLiteral("p_version")).isEmpty());
    EXPECT_EQ(player->variables.value(QStringLiteral("blGetVersion")), QStringLiteral("true"));
    EXPECT_EQ(box.lblFlashVersion->text(), QStringLiteral("プレーヤー：内蔵プレーヤー"));
    // Only boxes built after this use the named player; the box already built keeps the default
    // text.
    InstallPlayerFactory([](QWidget* parent) {
        auto* named = new ScriptedPlayer(parent);
        named->name = QStringLiteral("Ruffle 0.6.0 (Qt WebEngine 6.4.2)");
        return HostedPlayer{named, named};
    });
    EXPECT_EQ(frmVersionInfo().lblFlashVersion->text(),
              QStringLiteral("プレーヤー：Ruffle 0.6.0 (Qt WebEngine 6.4.2)"));

    const QStringList lines = box.lblDllVersion->text().split(u'\n');
    // The label joins lines with "\n" while DllVersionText uses "\r\n"; otherwise they must match.
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")), frmVersionInfo::DllVersionText());
    // The compiler's line: its date, eight digits.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ActionScript ：")));
    // Characters 14 to 23 are the version field after the 13-wide name and "："; for the compiler
    // line it holds eight digits and two blanks.
    EXPECT_TRUE(lines[0].mid(14, 10).contains(QRegularExpression(QStringLiteral("^\\d{8}  $"))))
        << lines[0].toStdString();
    const struct {
        const char* name;
        QString version;
    } libraries[] = {
        {"Qt", QString::fromLatin1(qVersion())},
        {"zlib", QString::fromLatin1(zlibVersion())},
        {"libpng", QString::fromLatin1(png_get_libpng_ver(nullptr))},
        {"libavcodec", QStringLiteral("%1.%2.%3")
                           .arg(AV_VERSION_MAJOR(avcodec_version()))
                           .arg(AV_VERSION_MINOR(avcodec_version()))
                           .arg(AV_VERSION_MICRO(avcodec_version()))},
        {"libmpg123", QStringLiteral("API ") + QString::number(MPG123_API_VERSION)},
        {"libjpeg-turbo", QString()},
        {"giflib", QString()},
        {"FreeType", QString()},
        {"fontconfig", QString()},
        {"WildMIDI", QString()},
    };
    for (const auto& library : libraries) {
        // Finds each library's line by its padded name, the same layout LibraryLine produces.
        const QString head = QString::fromUtf8(library.name).leftJustified(13) + u'：';
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString& l) { return l.startsWith(head); });
        ASSERT_NE(line, lines.end()) << library.name;
        const QString version = line->mid(14, 10).trimmed();
        EXPECT_FALSE(version.isEmpty()) << library.name;
        // Libraries with no version given are only checked to show some version.
        if (!library.version.isEmpty()) {
            EXPECT_EQ(version, library.version) << library.name;
        }
    }
    for (const QLabel* label : box.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral(".dll"), Qt::CaseInsensitive) ||
                     label->text().contains(QStringLiteral("Flash")))
            << label->text().toStdString();

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(CutTexts(&box), QStringList());
    ASSERT_NE(box.cmdClose, nullptr);
    EXPECT_EQ(box.cmdClose->text(), QStringLiteral("閉じる"));
    EXPECT_TRUE(box.rect().contains(box.cmdClose->geometry()));
    EXPECT_TRUE(box.cmdClose->isDefault());
    QTest::mouseClick(box.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// The two link labels and the badge: placed and styled as links, and a click opens the guide
// beside the program or the player's page through the desktop's launcher as an argument vector;
// another button does nothing.
TEST_F(AboutBox, LinksAndTheBadgeOpenTheirAddresses) {
    ScriptedPrompt prompt;
    // An empty guide file is written into the program folder, and the guide link is expected to
    // show its absolute path.
    QFile guide(QDir(folder.path()).filePath(QStringLiteral("README.md")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    std::vector<QStringList> started;
    // Each launch is recorded as program plus arguments and reported as a success, so nothing is
    // really opened.
    mdlMain::SetShellLauncher([&started](const QString& program, const QStringList& arguments) {
        started.push_back(QStringList{program} + arguments);
        return true;
    });
    {
        frmVersionInfo box;
        box.show();
        // Positions in the expectations are given in twips and converted to pixels the same way
        // the box converts them.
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
            EXPECT_EQ(link->font().family(), QString::fromUtf8(links[i].face));
            EXPECT_EQ(link->font().pointSizeF(), 9.0);
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(link->palette().color(QPalette::WindowText),
                      SysColor::ToQColor(SysColor::Highlight));
            // The whole address shows.
            EXPECT_GE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
            // The guide's link ends at its place, or starts at the margin when its path is longer;
            // the player's starts there or, when the first library line is longer in this font,
            // after that line.
            if (i == 0) {
                const int margin = px(120);
                if (link->width() <= links[i].anchor.x() - margin) {
                    // QRect's right edge is inclusive, so adding one pixel gives the exclusive
                    // right end that must meet the anchor.
                    EXPECT_EQ(link->geometry().topRight() + QPoint(1, 0), links[i].anchor);
                } else {
                    EXPECT_EQ(link->pos(), QPoint(margin, links[i].anchor.y()));
                    EXPECT_LE(link->geometry().right() + margin, box.width());
                }
            } else {
                EXPECT_GE(link->x(), links[i].anchor.x());
                EXPECT_EQ(link->y(), links[i].anchor.y());
            }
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
        // The badge is 88 by 31 pixels, placed by twips inside the frame that holds the player
        // line.
        EXPECT_EQ(badge->geometry(), QRect(px(5235), px(45), 88, 31));
        EXPECT_EQ(badge->BorderStyle(), 0);
        EXPECT_EQ(badge->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(badge->Image(), frmVersionInfo::GetFlashBadge());
        EXPECT_EQ(QColor(badge->Image().pixel(0, 0)), QColor(Qt::white));

        // A right click must not launch anything; only left clicks open addresses.
        QTest::mouseClick(box.lblURL[0], Qt::RightButton);
        EXPECT_TRUE(started.empty());
        QTest::mouseClick(box.lblURL[0], Qt::LeftButton);
        // Clicking at (2, 2) keeps the press inside the label whatever its width.
        QTest::mouseClick(box.lblURL[1], Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_EQ(started.size(), 3u);
        EXPECT_EQ(box.lblURL[0]->text(), QFileInfo(guide).absoluteFilePath());
        EXPECT_EQ(started[0], (QStringList{QStringLiteral("xdg-open"), box.lblURL[0]->text()}));
        EXPECT_EQ(box.lblURL[1]->text(), frmVersionInfo::PlayerDownloadUrl());
        EXPECT_TRUE(box.lblURL[1]->text().startsWith(QStringLiteral("https://")));
        EXPECT_EQ(started[1], (QStringList{QStringLiteral("xdg-open"), box.lblURL[1]->text()}));
        // The badge opens the same address as the player's link.
        EXPECT_EQ(started[2],
                  (QStringList{QStringLiteral("xdg-open"), frmVersionInfo::PlayerDownloadUrl()}));
    }
    // None of the clicks may raise a message box.
    EXPECT_TRUE(prompt.messages.empty());
    // Reset only after the box is gone, since the box's scope ends above.
    mdlMain::SetShellLauncher({});
}

} // namespace
