// What the windows show on a real X server, as a user sees it: a value typed into a box of
// decimals reads from its first character once the box is left, the video dialog shows every
// line of its information, and the ruler's check box stands on the ruler's green.
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/TextFits.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/window/NumberBoxWindow.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/dialogs/frmPropertyText.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace numberboxwindow;

// What a box shows once left for `other` with `typed` in it: the text it keeps, from its first
// character, whole.
void LeftWith(QLineEdit* box, QWidget* other, const QString& typed, const QString& kept) {
    SCOPED_TRACE(box->objectName().toStdString() + " typed " + typed.toStdString());
    ASSERT_TRUE(Click(other));
    ASSERT_TRUE(waitFor([other] { return other->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), kept);
    EXPECT_EQ(textfits::ShownFromStart(box), QString());
    EXPECT_EQ(textfits::LineEdit(box), QString());
}

TEST_F(NumberBoxFocusWindowTest, InnerTypedDecimalsReadFromTheirFirstCharacterOnceLeft) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by ShownWholeWindow.TypedDecimals";
    // The coordinate dialog keeps the text as typed: -10000 to 10000, a Single's digits.
    frmInputXY coordinates(&window);
    coordinates.X(5);
    coordinates.Y(6);
    DriveModal([&] { coordinates.exec(); },
               [&](QWidget&) {
                   for (const char* typed : {"-1234.56", "-123.456", "-9999.999"}) {
                       const QString text = QString::fromLatin1(typed);
                       typeInto(coordinates.txtX, text);
                       LeftWith(coordinates.txtX, coordinates.txtY, text, text);
                       typeInto(coordinates.txtY, text);
                       LeftWith(coordinates.txtY, coordinates.txtX, text, text);
                   }
                   // More decimals than the box has room for: the sign and the first digits
                   // still show.
                   const QString longer = QStringLiteral("-1234.567890123");
                   typeInto(coordinates.txtX, longer);
                   ASSERT_TRUE(Click(coordinates.txtY));
                   ASSERT_TRUE(waitFor([&] { return coordinates.txtY->hasFocus(); }));
                   QCoreApplication::processEvents();
                   EXPECT_EQ(textfits::ShownFromStart(coordinates.txtX), QString());
                   ASSERT_TRUE(Click(coordinates.cmdOK));
                   EXPECT_TRUE(waitFor([&] { return !coordinates.isVisible(); }));
               });
    EXPECT_FALSE(coordinates.blCancel());
    EXPECT_FLOAT_EQ(coordinates.X(), -1234.567890123F);

    // The text dialog's scales of the path shape, 0.001 to 1000, linked: the one left copies its
    // text into the other.
    buttondialogs::FakeTarget target;
    ProjectContent project;
    if (mdlMain::FontNameList.isEmpty())
        mdlMain::BuildFontList();
    const Symbol text = NewSymbol(SymbolType::Text, &project);
    PropertyOf<clsPropertyText>(text).InitialText(QStringLiteral("Ab"));
    PropertyOf<clsPropertyText>(text).FontName(QStringLiteral("ＭＳ ゴシック"));
    frmPropertyText dialog(target, &window);
    dialog.SymbolData(text);
    DriveModal([&] { dialog.exec(); },
               [&](QWidget&) {
                   ASSERT_TRUE(dialog.chkFitShapeScaleLink->isChecked());
                   QLineEdit* w = dialog.txtFitShapeScaleX;
                   QLineEdit* h = dialog.txtFitShapeScaleY;
                   for (const char* typed : {"0.001234", "999.9876", "999.9999"}) {
                       const QString value = QString::fromLatin1(typed);
                       typeInto(h, value);
                       LeftWith(h, w, value, value);
                       LeftWith(w, h, value, value);
                       typeInto(w, value);
                       LeftWith(w, h, value, value);
                       LeftWith(h, w, value, value);
                   }
                   ASSERT_TRUE(Click(dialog.cmdOK));
                   EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
               });
    EXPECT_FLOAT_EQ(PropertyOf<clsPropertyText>(text).FitShapeScaleX(), 999.9999F);
    EXPECT_FLOAT_EQ(PropertyOf<clsPropertyText>(text).FitShapeScaleY(), 999.9999F);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The information of a movie with sound: its twelve lines, the last one (the audio format)
// included, drawn inside the frame "情報".
TEST_F(NumberBoxFocusWindowTest, InnerTheVideoDialogShowsEveryLineOfItsInformation) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by ShownWholeWindow.VideoInformation";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sound.flv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FlvWriter::MovieWithSound(25, 64, 48, 40));
    file.close();
    ProjectContent project;
    const Symbol symbol = NewSymbol(SymbolType::Movie, &project);
    symbol->FilePathName(StoredPath::FromNative(path));
    auto movie = std::make_shared<clsMovie>();
    ASSERT_TRUE(movie->LoadFromFile(symbol->FilePathName()));
    ASSERT_TRUE(movie->HasAudio());
    PropertyOf<clsPropertyMovie>(symbol).inMovie(movie);
    struct Target : SymbolDialogTarget {
        QString folder;
        QString PreviewFolder() const override { return folder; }
        std::int32_t CanvasBackgroundColor() const override { return 0xFFFFFF; }
        void blShowModal(bool) override {}
    } target;
    target.folder = folder.path();
    frmPropertyMovie dialog(target, &window);
    dialog.SymbolData(symbol);
    DriveModal([&] { dialog.exec(); },
               [&](QWidget&) {
                   QLabel* info = dialog.lblInfo;
                   const QStringList lines = info->text().split(u'\n');
                   ASSERT_EQ(lines.size(), 12);
                   EXPECT_TRUE(lines.last().startsWith(QStringLiteral("音声形式")));
                   // Where the label draws its lines, and the part of it the frame shows.
                   const int height = lines.size() * info->fontMetrics().lineSpacing();
                   EXPECT_LE(height, info->contentsRect().height());
                   const QRect shown = textfits::Shown(info);
                   const QRect at(info->mapTo(&dialog, QPoint(0, 0)), info->size());
                   EXPECT_EQ(shown, at) << "the frame cuts the label";
                   EXPECT_TRUE(dialog.rect().contains(at));
                   // The last line's ink on the screen, below the line before it.
                   const QImage screen =
                       dialog.screen()
                           ->grabWindow(0, dialog.mapToGlobal(at.topLeft()).x(),
                                        dialog.mapToGlobal(at.topLeft()).y(), at.width(),
                                        at.height())
                           .toImage();
                   const int lineHeight = info->fontMetrics().lineSpacing();
                   const auto inked = [&](int line) {
                       for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y)
                           for (int x = 0; x < screen.width(); ++x)
                               if (y < screen.height() && qGray(screen.pixel(x, y)) < 96)
                                   return true;
                       return false;
                   };
                   EXPECT_TRUE(inked(9)) << "サンプルレート";
                   EXPECT_TRUE(inked(10)) << "総サンプル数";
                   EXPECT_TRUE(inked(11)) << "音声形式";
               });
}

// The ruler's check box "時間表示" on the ruler's green, around its box and its caption.
TEST_F(NumberBoxFocusWindowTest, InnerTheRulersCheckBoxStandsOnTheRulersGreen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by ShownWholeWindow.RulerCheckBox";
    QCheckBox& box = window.Timeline().Editor().chkTimeMode();
    ASSERT_TRUE(box.isVisible());
    QCoreApplication::processEvents();
    const QPoint at = box.mapToGlobal(QPoint(0, 0));
    QImage screen;
    // The screen catches up with what the window drew, a bounded number of times.
    const QColor green(192, 255, 192);
    const auto greenAt = [&](int x, int y) { return screen.pixelColor(x, y) == green; };
    for (int i = 0; i < 50; ++i) {
        screen = box.screen()->grabWindow(0, at.x(), at.y(), box.width(), box.height()).toImage();
        if (greenAt(box.width() - 1, 0))
            break;
        QTest::qWait(100);
    }
    // Its corners and its right edge, beside the caption: no other colour than the ruler's.
    for (const QPoint p : {QPoint(0, 0), QPoint(box.width() - 1, 0), QPoint(0, box.height() - 1),
                           QPoint(box.width() - 1, box.height() - 1),
                           QPoint(box.width() - 1, box.height() / 2)})
        EXPECT_EQ(screen.pixelColor(p), green) << p.x() << "," << p.y();
    int grey = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            grey += screen.pixelColor(x, y) == QColor(239, 239, 239) ? 1 : 0;
    EXPECT_EQ(grey, 0) << "pixels of the window's grey";
}

TEST(ShownWholeWindow, TypedDecimals) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral(
            "NumberBoxFocusWindowTest.InnerTypedDecimalsReadFromTheirFirstCharacterOnceLeft"),
        virtualserver::Desktop::WindowManager);
}

TEST(ShownWholeWindow, VideoInformation) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("NumberBoxFocusWindowTest.InnerTheVideoDialogShowsEveryLineOfItsInformation"),
        virtualserver::Desktop::WindowManager);
}

TEST(ShownWholeWindow, RulerCheckBox) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("NumberBoxFocusWindowTest.InnerTheRulersCheckBoxStandsOnTheRulersGreen"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
