// The symbol property dialogs as the main window installs them: each seam call shows its dialog
// modally over the window and answers blCancel.
#include "app/frmMain.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsUndoRedo.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/dialogs/frmSymbolID.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Adds a default symbol of the given type to the project's list and numbers it from the list's new
// count: Index is that count and ID is count + 100. On an empty list the first symbol gets Index 1
// and ID 101, and the fourth gets Index 4 and ID 104.
std::shared_ptr<clsSymbolData> addSymbol(frmMain& window, std::int32_t type) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(type);
    auto& symbols = window.Project().colSymbol();
    symbols.Add(symbol);
    symbol->Index(symbols.Count());
    symbol->ID(symbols.Count() + 100);
    return symbol;
}

// Sends a close event straight to the dialog, as the window's close box does, so the dialog's own
// close handling runs instead of any button's click handler.
void closeBox(QDialog& dialog) {
    QCloseEvent event;
    QApplication::sendEvent(&dialog, &event);
}

class PropertyDialogsWindowTest : public ::testing::Test {
protected:
    // Services are installed before the window shows. Every test drives the property-dialog seam
    // the window installs, so without it the test stops here.
    void SetUp() override {
        InstallServicesOnce();
        window.show();
        ASSERT_NE(window.Seams().propertyDialogs, nullptr);
        picture = addSymbol(window, SymbolType::Bitmap);
        clip = addSymbol(window, SymbolType::MovieEmpty);
        // The reference dynamic_cast throws std::bad_cast if this symbol's property data is not
        // clsPropertyMovieEmp. The name and the 160 x 120 size give the dialog's boxes values for
        // the tests to overwrite.
        auto& c = dynamic_cast<clsPropertyMovieEmp&>(*clip->PropertyData());
        c.MovieName(QStringLiteral("空動画1"));
        c.Width(160);
        c.height(120);
        koma = addSymbol(window, SymbolType::Koma);
        // The koma symbol's list holds the bitmap symbol made above.
        auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
        pictures->Add(picture);
        dynamic_cast<clsPropertyKoma&>(*koma->PropertyData()).colKomas(pictures);
        link = addSymbol(window, SymbolType::LinkSymbol);
    }
    // Puts back the SWF version read when the fixture was built, because this global outlives each
    // test.
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = version; }

    // Each call saves to a fresh file in the temporary folder, p1.jxv, then p2.jxv and so on, and
    // returns its bytes. Comparing two calls therefore compares the whole project before and
    // after.
    QByteArray written() {
        const QString path = folder.filePath(QStringLiteral("p%1.jxv").arg(++saves));
        EXPECT_TRUE(window.Project().SaveProject(path));
        return ReadFileBytes(path);
    }

    // Members are built in declaration order, so the application exists before the window is
    // constructed. They are destroyed in reverse, so the window goes before the folder and the
    // application.
    QApplication& app = TestApp();
    std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    frmMain window;
    std::shared_ptr<clsSymbolData> picture, clip, koma, link;
    int saves = 0;
};

} // namespace

// Every control edited, then Cancel or the close box: the project file is unchanged and no undo
// step was recorded.
TEST_F(PropertyDialogsWindowTest, CancelAndTheCloseBoxLeaveTheProjectAsItWas) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    // The same edits run twice: first the dialogs are left by Cancel, then by the close box.
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox);
        const QByteArray before = written();
        const std::int32_t history = window.m_cUndoRedo()->Count();
        const auto leave = [byCloseBox](QDialog& d, QPushButton* cancel) {
            if (byCloseBox)
                closeBox(d);
            else
                cancel->click();
        };
        bool modal = false;
        WhenShown<frmPropertyEmpMovie>(window, modal, [&](frmPropertyEmpMovie& d) {
            d.txtMovieName->setText(QStringLiteral("x"));
            d.txtWidth->setText(QStringLiteral("1"));
            d.txtHeight->setText(QStringLiteral("2"));
            d.txtID->setText(QStringLiteral("3"));
            leave(d, d.cmdCancel);
        });
        // The seam answers blCancel, so true means the dialog was left without OK. The flag filled
        // by WhenShown must then show that the dialog opened modally.
        EXPECT_TRUE(dialogs.frmPropertyEmpMovie({clip, {}}));
        EXPECT_TRUE(modal);
        WhenShown<frmPropertyKoma>(window, modal, [&](frmPropertyKoma& d) {
            d.txtKomaName->setText(QStringLiteral("x"));
            d.lstSymbol->item(0)->setSelected(true);
            d.cmdInsert->click();
            d.lstKomas->item(0)->setSelected(true);
            d.cmdDown->click();
            d.txtFrames->setText(QStringLiteral("9"));
            d.txtID->setText(QStringLiteral("3"));
            leave(d, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmPropertyKoma(window.Project().colSymbol(), {koma, {}}));
        WhenShown<frmPropertyLinkSymbol>(window, modal, [&](frmPropertyLinkSymbol& d) {
            d.optType[4]->click();
            d.txtWidth->setText(QStringLiteral("1"));
            d.txtHeight->setText(QStringLiteral("2"));
            d.txtSymbolName->setText(QStringLiteral("n"));
            d.txtURL->setText(QStringLiteral("u.swf"));
            d.txtID->setText(QStringLiteral("3"));
            leave(d, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmPropertyLinkSymbol(link));
        // -1 marks the out values as untouched, so a cancelled renumbering must leave mode at -1.
        std::int32_t mode = -1, num = -1;
        WhenShown<frmSymbolID>(window, modal, [&](frmSymbolID& d) {
            d.optID[1]->click();
            d.txtAddID->setText(QStringLiteral("5"));
            leave(d, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmSymbolID(101, 104, 4, mode, num));
        EXPECT_EQ(mode, -1);
        // Byte-equal files and an unchanged undo count mean none of the edits above reached the
        // project or its history.
        EXPECT_EQ(written(), before);
        EXPECT_EQ(window.m_cUndoRedo()->Count(), history);
        EXPECT_FALSE(prompt::ModalOpen());
    }
}

// The Add command binds its new symbol through the seam and inserts it only after OK.
TEST_F(PropertyDialogsWindowTest, AnAddedSymbolJoinsTheListOnlyAfterOK) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    // Cancel runs first, then OK. A new symbol is made on each pass, and it is not in the list
    // until the lines below add it.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const std::int32_t count = window.Project().colSymbol().Count();
        auto added = std::make_shared<clsSymbolData>();
        added->eType(SymbolType::MovieEmpty);
        added->ID(count + 1);
        bool modal = false;
        WhenShown<frmPropertyEmpMovie>(window, modal, [&](frmPropertyEmpMovie& d) {
            d.txtMovieName->setText(QStringLiteral("空動画2"));
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
        // As the command does: insert on OK, drop on Cancel.
        if (!dialogs.frmPropertyEmpMovie({added, {}}))
            window.Project().colSymbol().Add(added);
        // On Cancel the count is unchanged and the movie name stays empty. On OK the count grows
        // by one and the typed name is kept.
        EXPECT_EQ(window.Project().colSymbol().Count(), count + (ok ? 1 : 0));
        EXPECT_EQ(dynamic_cast<clsPropertyMovieEmp&>(*added->PropertyData()).MovieName(),
                  ok ? QStringLiteral("空動画2") : QString());
    }
}

TEST_F(PropertyDialogsWindowTest, RenumberingAnswersTheChosenMethod) {
    bool modal = false;
    WhenShown<frmSymbolID>(window, modal, [&](frmSymbolID& d) {
        d.optID[1]->click();
        d.txtAddID->setFocus();
        d.txtAddID->setText(QStringLiteral("-100"));
        d.cmdOK->click();
    });
    std::int32_t mode = 0, num = 0;
    // OK answers false, meaning not cancelled. mode comes back as 1 after optID[1] was chosen, and
    // num as the typed -100.
    EXPECT_FALSE(window.Seams().propertyDialogs->frmSymbolID(101, 104, 4, mode, num));
    EXPECT_TRUE(modal);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(num, -100);
}
