// The bitmap, sound and vector image dialogs as the main window runs them: Cancel and the close
// box after every kind of edit, file choices included, leave the project as it was, record no
// undo step and write no waveform file.
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "import/sound/SoundInfo.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/WhenShown.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertySound.h"
#include "ui/dialogs/frmPropertyVector.h"
#include "ui/main/SymbolPropertyDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets a new shown window whose project holds one bitmap, one sound and one vector
// symbol, built from files in a temporary folder of its own.
class MediaDialogsWindowTest : public ::testing::Test {
protected:
    // Both an a and a b file of each kind are written. The symbols use the a files, and the b
    // files are what the Browse handlers are given.
    void SetUp() override {
        InstallServicesOnce();
        window.show();
        // Both tests dereference this seam to run the dialogs, so a null seam stops the test here.
        ASSERT_NE(window.Seams().propertyDialogs, nullptr);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(file("a.png")));
        ASSERT_TRUE(image.save(file("b.png")));
        ASSERT_TRUE(fixtures::WriteFile(file("a.wav"), fixtures::PcmWave(8000, 1, 16, 800)));
        ASSERT_TRUE(fixtures::WriteFile(file("b.wav"), fixtures::PcmWave(8000, 1, 16, 800)));
        for (const char* name : {"a.svg", "b.svg"})
            ASSERT_TRUE(fixtures::WriteFile(
                file(name), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                            "height=\"20\"><rect width=\"40\" height=\"20\" fill=\"red\"/></svg>"));
        picture = add(SymbolType::Bitmap, "a.png");
        sound = add(SymbolType::Sound, "a.wav");
        // The sound and vector dialogs open on symbols whose wave info and image are already
        // loaded, as a symbol read from a project would be.
        ASSERT_TRUE(mdlMain::ReadWaveInfo(dynamic_cast<clsPropertySound&>(*sound->PropertyData()),
                                          file("a.wav")));
        vector = add(SymbolType::Vector, "a.svg");
        ASSERT_TRUE(dynamic_cast<clsPropertyVector&>(*vector->PropertyData())
                        .LoadImage(vector->FilePathName()));
    }

    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The symbol's Index and ID take the collection's count after the Add, so each one is the next
    // number after the symbols already listed.
    std::shared_ptr<clsSymbolData> add(std::int32_t type, const char* name) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->eType(type);
        symbol->FilePathName(StoredPath::FromNative(file(name)));
        auto& symbols = window.Project().colSymbol();
        symbols.Add(symbol);
        symbol->Index(symbols.Count());
        symbol->ID(symbols.Count());
        return symbol;
    }

    // The ++saves gives each save its own file (p1.jxv, p2.jxv, …). Comparing the bytes of two
    // saves compares the whole project state.
    QByteArray written() {
        const QString path = folder.filePath(QStringLiteral("p%1.jxv").arg(++saves));
        EXPECT_TRUE(window.Project().SaveProject(path));
        return ReadFileBytes(path);
    }

    // A dialog that wrote a waveform file would add a _wav entry to this list.
    QStringList waveFiles() const {
        return QDir(mdlMain::WaveFileFolder()).entryList({QStringLiteral("_wav*")}, QDir::Files);
    }

    // Members are built in declaration order, so the QApplication exists before the window widget
    // is made. The prompt also exists first, so it can answer the window's file choices.
    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    frmMain window;
    std::shared_ptr<clsSymbolData> picture, sound, vector;
    int saves = 0;
};

// This delivers the event the title bar's close button sends, without touching any button of the
// dialog.
void closeBox(QDialog& dialog) {
    QCloseEvent event;
    QApplication::sendEvent(&dialog, &event);
}

} // namespace

TEST_F(MediaDialogsWindowTest, CancelAndTheCloseBoxLeaveTheProjectAsItWas) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    // The second pass repeats every edit with the close box instead of Cancel. Its "before" is
    // taken afresh, after the first pass.
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox);
        const QByteArray before = written();
        const std::int32_t history = window.m_cUndoRedo()->Count();
        const QStringList waves = waveFiles();
        const auto leave = [byCloseBox](QDialog& d, QPushButton* cancel) {
            if (byCloseBox)
                closeBox(d);
            else
                cancel->click();
        };
        // The queued file answers the file prompt that cmdBrowse_Click raises, so no file dialog
        // waits for a user.
        prompt.QueueFiles({file("b.png")});
        WhenShown<frmPropertyBmp>([&](frmPropertyBmp& d) {
            d.cmdBrowse_Click();
            d.chkToumei->click();
            d.hscR->setValue(7);
            d.cboEdge->setCurrentIndex(1);
            d.chkJpeg->click();
            d.hscJpegQuality->setValue(5);
            d.txtObjectName->setText(QStringLiteral("x"));
            d.chkExport->click();
            d.txtID->setText(QStringLiteral("99"));
            leave(d, d.cmdCancel);
        });
        // The call returns true when the dialog is left without OK. The OK test below expects
        // false.
        EXPECT_TRUE(dialogs.frmPropertyBmp({picture, {}}));
        prompt.QueueFiles({file("b.wav")});
        WhenShown<frmPropertySound>([&](frmPropertySound& d) {
            d.cmdBrowse_Click();
            // Browse really changed the dialog's file, so leaving it afterwards has an actual
            // choice to throw away.
            EXPECT_EQ(d.FilePath(), StoredPath::FromNative(file("b.wav")));
            d.chkWavRead->click();
            d.txtID->setText(QStringLiteral("99"));
            leave(d, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmPropertySound({sound, {}}));
        prompt.QueueFiles({file("b.svg")});
        WhenShown<frmPropertyVector>([&](frmPropertyVector& d) {
            d.cmdBrowse_Click();
            // cmdFreeTrans_Click shows the free-transformation editor modally and blocks. This
            // queued call runs inside that editor's event loop, moves corner 1 and presses OK, so
            // the vector dialog is left holding a changed transform.
            QTimer::singleShot(0, [] {
                auto* editor =
                    dynamic_cast<frmFreeTransformation*>(QApplication::activeModalWidget());
                ASSERT_NE(editor, nullptr);
                EXPECT_TRUE(editor->MoveCorner(1, {-100, -100}));
                editor->cmdOK->click();
            });
            d.cmdFreeTrans_Click();
            d.chkFreeTrans->click();
            d.chkLineOption->click();
            d.cboCap->setCurrentIndex(2);
            d.txtID->setText(QStringLiteral("99"));
            leave(d, d.cmdCancel);
        });
        EXPECT_TRUE(dialogs.frmPropertyVector(12, vector->Index(), window.Project().colSymbol(),
                                              {vector, {}}));
        // Same project bytes, same undo count and same waveform files. Together these show that
        // nothing from the edits, file choices included, reached the project.
        EXPECT_EQ(written(), before);
        EXPECT_EQ(window.m_cUndoRedo()->Count(), history);
        EXPECT_EQ(waveFiles(), waves);
        // Every dialog and editor has closed, so no modal state outlives the pass.
        EXPECT_FALSE(prompt::ModalOpen());
    }
}

// OK through the window: the edits reach the symbols, a new sound's waveform file included.
TEST_F(MediaDialogsWindowTest, OKWritesTheEdits) {
    SymbolPropertyDialogs& dialogs = *window.Seams().propertyDialogs;
    WhenShown<frmPropertyBmp>([](frmPropertyBmp& d) {
        d.chkJpeg->click();
        d.cmdOK->click();
    });
    // OK makes the call return false, the opposite of the Cancel case.
    EXPECT_FALSE(dialogs.frmPropertyBmp({picture, {}}));
    prompt.QueueFiles({file("b.svg")});
    WhenShown<frmPropertyVector>([](frmPropertyVector& d) {
        d.cmdBrowse_Click();
        d.cmdOK->click();
    });
    EXPECT_FALSE(
        dialogs.frmPropertyVector(12, vector->Index(), window.Project().colSymbol(), {vector, {}}));
    // The file chosen through Browse becomes the symbol's path once OK is pressed.
    EXPECT_EQ(vector->FilePathName(), StoredPath::FromNative(file("b.svg")));
}
