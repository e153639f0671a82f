// The dialogs and panes as the window shows them, in this system's default fonts: each group
// frame's caption and each description shows whole, and the About box's links lead to what the
// program ships (its guide) and to the browser player's own page.
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextFits.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmVersionInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

using namespace symbollist_test;
using modelproject::PropertyOf;
using namespace Qt::StringLiterals;

namespace {

using WindowDialogTextsTest = SymbolListTest;

// The text dialog opened from the symbol list: the path frame's caption of a static text and the
// dynamic frame under its check box, each whole and uncovered.
TEST_F(WindowDialogTextsTest, TextDialogShowsItsFrameCaptionsWhole) {
    const auto symbols = Show({S("t", 1, SymbolType::Text)});
    auto& text = PropertyOf<clsPropertyText>(symbols[0]);
    text.FontName(mdlMain::FallbackFont());
    text.InitialText(u"text"_s);
    Select(0, 0);
    list->SetSymbolMenu();
    ChooseModal<frmPropertyText>(window, "mnuSymbolProperty", [](frmPropertyText& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(d.picFitShape->isVisible());
        EXPECT_EQ(textfits::FrameCaptions(&d).join(u'|').toStdString(), "");
        EXPECT_EQ(CutTexts(&d).join(u'|').toStdString(), "");
        QTest::mouseClick(d.chkDynamic, Qt::LeftButton);
        ASSERT_TRUE(d.picFraDynamic->isVisible());
        ASSERT_FALSE(d.picFitShape->isVisible());
        EXPECT_EQ(textfits::FrameCaptions(&d).join(u'|').toStdString(), "");
        EXPECT_EQ(CutTexts(&d).join(u'|').toStdString(), "");
    });
}

// Project properties and every page of the options, opened from the menus.
TEST_F(WindowDialogTextsTest, SettingsDialogsShowTheirFrameCaptionsWhole) {
    ChooseModal<frmPrjProperty>(window, "mnuPrjProperty", [](frmPrjProperty& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(textfits::FrameCaptions(&d).join(u'|').toStdString(), "");
        EXPECT_EQ(CutTexts(&d).join(u'|').toStdString(), "");
    });
    ChooseModal<frmOption>(window, "mnuOption", [](frmOption& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTabBar* tabs = d.TabStrip1->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            ASSERT_EQ(d.TabStrip1->currentIndex(), i);
            EXPECT_EQ(textfits::FrameCaptions(&d).join(u'|').toStdString(), "");
            EXPECT_EQ(textfits::Inside(d.TabStrip1, &d).toStdString(), "");
        }
    });
}

// A sound's two-line description, chosen by a click on its row, shows whole above the grid.
TEST_F(WindowDialogTextsTest, SoundDescriptionShowsWholeAboveTheGrid) {
    const auto symbol = modelproject::NewSymbol(SymbolType::Sound);
    auto& sound = PropertyOf<clsPropertySound>(symbol);
    sound.eFormat(3);
    sound.eSubFormat(4);
    sound.BitRate(352800);
    sound.sampleRate(22050);
    sound.TotalSec(2);
    col().Clear();
    col().Add(symbol);
    list->RefreshSymbolGrid();
    Click(200, RowY(0));
    auto* comment = window.findChild<QLabel*>(u"lblSymbolComment"_s);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(comment->text().endsWith(u"\r\n [352800bps 22050Hz Mono 2秒]"_s))
        << comment->text().toStdString();
    EXPECT_EQ(textfits::Label(comment).toStdString(), "");
    // The grid's box, drawn over the label, leaves both lines alone.
    EXPECT_FALSE(comment->geometry().intersects(box->geometry()))
        << comment->geometry().bottom() << " " << box->y();
    EXPECT_EQ(textfits::Inside(comment, comment->parentWidget()).toStdString(), "");
}

// Help → バージョン情報: the first link opens the guide the build ships beside the program (the
// README), the second and the badge the browser player's page, the homepage its shipped package
// names; each through the desktop's launcher, with nothing to report.
TEST_F(WindowDialogTextsTest, AboutBoxLinksLeadToTheGuideAndThePlayersPage) {
    std::vector<QStringList> started;
    mdlMain::SetShellLauncher([&started](const QString& program, const QStringList& arguments) {
        started.push_back(QStringList{program} + arguments);
        return true;
    });
    const QString guide = QDir(mdlMain::ProgramFolder()).filePath(u"README.md"_s);
    ASSERT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();
    EXPECT_EQ(ReadFileBytes(guide),
              ReadFileBytes(QStringLiteral(QUILLO_FIXTURES "/../../README.md")));
    const QString package = QDir(mdlMain::ProgramFolder()).filePath(u"ruffle/package.json"_s);
    ASSERT_TRUE(QFileInfo(package).isFile()) << package.toStdString();
    const QString homepage =
        QJsonDocument::fromJson(ReadFileBytes(package)).object().value(u"homepage"_s).toString();
    ASSERT_TRUE(homepage.startsWith(u"https://"_s)) << homepage.toStdString();
    ChooseModal<frmVersionInfo>(window, "mnuVersionShow", [&](frmVersionInfo& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(CutTexts(&d).join(u'|').toStdString(), "");
        for (QLabel* link : d.lblURL)
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(d.picGetFlash, Qt::LeftButton);
        EXPECT_EQ(d.lblURL[0]->text(), QFileInfo(guide).absoluteFilePath());
    });
    mdlMain::SetShellLauncher({});
    const QString opener = u"xdg-open"_s;
    EXPECT_EQ(started, (std::vector<QStringList>{{opener, QFileInfo(guide).absoluteFilePath()},
                                                 {opener, homepage},
                                                 {opener, homepage}}));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

} // namespace
