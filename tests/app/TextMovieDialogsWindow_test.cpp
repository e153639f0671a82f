// The text and FLV movie dialogs as the main window runs them.
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "import/video/clsMovie.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture whose window holds four symbols: two texts with equal settings, a vector and a movie
// that reads a six-frame FLV written into the test's own folder.
class TextMovieDialogsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallServicesOnce();
        window.show();
        auto& symbols = window.Project().colSymbol();
        // The list counts from 1, so reading Count() after Add gives the new symbol's index: first
        // gets index 1 and ID 101, second 2 and 102, path 3 and 103, video 4 and 104.
        const auto add = [&](std::int32_t type) {
            auto symbol = std::make_shared<clsSymbolData>();
            symbol->eType(type);
            symbols.Add(symbol);
            symbol->Index(symbols.Count());
            symbol->ID(symbols.Count() + 100);
            return symbol;
        };
        // Same text, font and size in both, so the dialog for the pair opens on values the two
        // share.
        for (auto* text : {&first, &second}) {
            *text = add(SymbolType::Text);
            auto& p = dynamic_cast<clsPropertyText&>(*(*text)->PropertyData());
            p.InitialText(QStringLiteral("text"));
            p.FontName(mdlMain::FallbackFont());
            p.FontSize(20);
        }
        path = add(SymbolType::Vector);
        video = add(SymbolType::Movie);
        // Frames come 40 apart (0 to 200); i % 3 == 0 makes frames 0 and 3 take 1 and a true flag,
        // the rest 2 and false, and each frame fills with its own value, 40 for frame 0 up to 140
        // for frame 5.
        FlvWriter w;
        for (int i = 0; i < 6; ++i)
            w.video(FlvWriter::videoData(i % 3 == 0 ? 1 : 2, 2,
                                         FlvWriter::sorensonPicture(32, 32, i % 3 == 0,
                                                                    [i](int, int) {
                                                                        return std::optional<int>(
                                                                            40 + 20 * i);
                                                                    })),
                    40 * i);
        const QString file = folder.filePath(QStringLiteral("v.flv"));
        QFile out(file);
        // The file is closed before LoadFromFile, so the movie reads every byte written.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(w.bytes);
        out.close();
        video->FilePathName(StoredPath::FromNative(file));
        auto movie = std::make_shared<clsMovie>();
        ASSERT_TRUE(movie->LoadFromFile(video->FilePathName()));
        dynamic_cast<clsPropertyMovie&>(*video->PropertyData()).inMovie(movie);
    }

    // Each call saves to a new name (p1.jxv, p2.jxv, ...), so the bytes from before and after a
    // dialog come from two separate saves.
    QByteArray written() {
        const QString file = folder.filePath(QStringLiteral("p%1.jxv").arg(++saves));
        EXPECT_TRUE(window.Project().SaveProject(file));
        return ReadFileBytes(file);
    }

    // Members are built in declaration order: the application and the scripted prompt exist before
    // the window, and the window goes before the folder its movie reads.
    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    frmMain window;
    std::shared_ptr<clsSymbolData> first, second, path, video;
    int saves = 0;
};

// The close event goes through the dialog's own close handling, as the close box would; otherwise
// Cancel is clicked.
void leave(QDialog& d, bool byCloseBox, QPushButton* cancel) {
    if (byCloseBox) {
        QCloseEvent event;
        QApplication::sendEvent(&d, &event);
    } else {
        cancel->click();
    }
}

} // namespace

// Every kind of edit, then Cancel or the close box: the project file is unchanged and no undo
// step was recorded.
TEST_F(TextMovieDialogsWindowTest, CancelLeavesTheProjectAsItWas) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    // Each pass takes its own snapshot and history count, so the close-box pass is checked against
    // the state the Cancel pass left.
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox);
        const QByteArray before = written();
        const std::int32_t history = window.m_cUndoRedo()->Count();
        bool modal = false;
        // The callback runs once the dialog shows, and sets modal when it was shown modal; every
        // control is touched and a preview drawn before leaving.
        WhenShown<frmPropertyText>(window, modal, [&](frmPropertyText& d) {
            d.txtInitText->setPlainText(QStringLiteral("changed"));
            d.cboFontName->setCurrentIndex(1);
            d.txtSize->setText(QStringLiteral("40"));
            d.chkFontBold->click();
            d.hscR->setValue(9);
            d.chkFlashType->click();
            d.hscThickness->setValue(30);
            d.chkInput->click();
            d.txtVariable->setText(QStringLiteral("v"));
            d.cboShapeID->setCurrentIndex(1);
            d.txtObjectName->setText(QStringLiteral("n"));
            d.chkExport->click();
            d.txtID->setText(QStringLiteral("5"));
            d.MakeTextPreview();
            leave(d, byCloseBox, d.cmdCancel);
        });
        // The dialog call gives true when it is left without OK.
        EXPECT_TRUE(dialogs.frmPropertyText(window.Project().colSymbol(), {first, {}}));
        EXPECT_TRUE(modal);
        WhenShown<frmPropertyText>(window, modal, [&](frmPropertyText& d) {
            d.txtInitText->setPlainText(QStringLiteral("both"));
            d.chkDynamic->click();
            leave(d, byCloseBox, d.cmdCancel);
        });
        SymbolPropertyDialogs::SymbolCollection both;
        both.Add(first);
        both.Add(second);
        // No single symbol, a collection of both texts: the one dialog edits the pair.
        EXPECT_TRUE(dialogs.frmPropertyText(window.Project().colSymbol(), {nullptr, both}));
        WhenShown<frmPropertyMovie>(window, modal, [&](frmPropertyMovie& d) {
            d.m_lscKeyFrame->Value(1);
            d.m_lscSeek->Value(1);
            d.chkSmoothing->click();
            d.txtID->setText(QStringLiteral("6"));
            leave(d, byCloseBox, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmPropertyMovie({video, {}}));
        EXPECT_TRUE(modal);
        // The window's modal flag must be cleared again by either way out.
        EXPECT_FALSE(window.blShowModal);
        // Byte equality of two saves shows that no edit reached any symbol.
        EXPECT_EQ(written(), before);
        EXPECT_EQ(window.m_cUndoRedo()->Count(), history);
    }
}

// OK writes what the dialogs show, still without an undo step.
TEST_F(TextMovieDialogsWindowTest, OKWritesTheSymbols) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    const std::int32_t history = window.m_cUndoRedo()->Count();
    bool modal = false;
    WhenShown<frmPropertyText>(window, modal, [&](frmPropertyText& d) {
        d.txtInitText->setPlainText(QStringLiteral("changed"));
        d.cmdOK->click();
    });
    // OK makes the call give false, and the new text is on the symbol at once.
    EXPECT_FALSE(dialogs.frmPropertyText(window.Project().colSymbol(), {first, {}}));
    EXPECT_EQ(dynamic_cast<clsPropertyText&>(*first->PropertyData()).InitialText(), "changed");
    WhenShown<frmPropertyMovie>(window, modal, [&](frmPropertyMovie& d) {
        d.m_lscKeyFrame->Value(1);
        d.cmdOK->click();
    });
    EXPECT_FALSE(dialogs.frmPropertyMovie({video, {}}));
    // With key frames at frames 0 and 3, position 1 of the key-frame bar is expected to store
    // start frame 4.
    EXPECT_EQ(dynamic_cast<clsPropertyMovie&>(*video->PropertyData()).StartFrame(), 4);
    EXPECT_EQ(window.m_cUndoRedo()->Count(), history);
}
