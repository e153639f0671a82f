#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "import/SymbolPreviewFile.h"
#include "import/video/MoviePreviewWriter.h"
#include "import/video/clsMovie.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/DialogTarget.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// The flat grey of movie frame i: 30, 50, 70 ... (never 128).
int level(int i) {
    const int v = 30 + 20 * (i % 11);
    return v == 130 ? 131 : v;
}

// The grey a luma level is drawn in, whichever range the decoder converts with: half-way
// between the two usual ones, for probes with a tolerance of 12.
int grey(int luma) {
    return static_cast<int>((1.164 * (luma - 16) + luma) / 2.0 + 0.5);
}

// `count` 48 x 32 H.263 pictures 40 ms apart, each all of its own grey, key frames at `keys`;
// MP3 audio beside them when asked, and metadata.
QByteArray flv(int count, std::vector<int> keys, bool audio) {
    FlvWriter w;
    w.script(FlvWriter::metaData(
        {{"duration", FlvWriter::amfNumber(0.4)}, {"creator", FlvWriter::amfString("q")}}));
    for (int i = 0; i < count; ++i) {
        const bool key = std::find(keys.begin(), keys.end(), i) != keys.end();
        const auto picture = FlvWriter::sorensonPicture(
            48, 32, key, [i](int, int) { return std::optional<int>(level(i)); });
        w.video(FlvWriter::videoData(key ? 1 : 2, 2, picture), 40 * i);
        if (audio)
            w.audio(FlvWriter::audioData(2, 3, true, true, FlvWriter::mp3Frame()), 40 * i);
    }
    return w.bytes;
}

QString cells(const std::shared_ptr<clsSymbolData>& symbol) {
    clsCSV csv;
    symbol->Save(csv, QString());
    return csv.Text();
}

class MovieDialogTest : public ::testing::Test, protected WithApplication {
protected:
    void SetUp() override {
        target.folder = dir.path();
        MoviePreview::Install(std::make_shared<MoviePreviewWriter>(dir.path()));
    }
    void TearDown() override { MoviePreview::Install(nullptr); }

    // A movie symbol of a file written into the folder, loaded as the program loads it.
    std::shared_ptr<clsSymbolData> movie(const QString& name, const QByteArray& bytes,
                                         std::int32_t start = 1) {
        const QString path = dir.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        auto symbol = NewSymbol(SymbolType::Movie, ++ids);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto loaded = std::make_shared<clsMovie>();
        if (loaded->LoadFromFile(StoredPath::FromNative(path)))
            PropertyOf<clsPropertyMovie>(symbol).inMovie(loaded);
        PropertyOf<clsPropertyMovie>(symbol).StartFrame(start);
        return symbol;
    }
    static clsPropertyMovie& P(const std::shared_ptr<clsSymbolData>& symbol) {
        return PropertyOf<clsPropertyMovie>(symbol);
    }

    // The grey at a box's centre, or -1 where the box shows its cleared face.
    static int centre(const PictureBox& box) {
        const QRgb c = box.Image().pixel(box.width() / 2, box.height() / 2);
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) ? qRed(c) : -1;
    }
    static void expectFrame(const PictureBox& box, int frame) {
        EXPECT_NEAR(centre(box), grey(level(frame)), 12) << "frame " << frame;
    }
    static void expectCleared(const PictureBox& box) {
        const QRgb c = box.Image().pixel(box.width() / 2, box.height() / 2);
        EXPECT_EQ(c | 0xFF000000u, box.Image().pixel(1, 1) | 0xFF000000u);
    }

    ScriptedPrompt prompt;
    TempDir dir;
    FolderTarget target;
    std::int32_t ids = 0;
    // Frames 0-9, key frames 0, 3, 6 (intervals 0-2, 3-5, 6-9).
    const QByteArray tenFrames = flv(10, {0, 3, 6}, false);
};

} // namespace

// Binding at a start frame: the thumbnails of the key frames around it, its own picture, the
// bars and the box.
TEST_F(MovieDialogTest, ShowsTheStartFrameBetweenItsKeyFrames) {
    struct Case {
        std::int32_t start;
        int previous, next; // -1 cleared
        std::int32_t interval, seek, seekMax;
    };
    const std::vector<Case> cases = {
        {1, -1, 3, 0, 0, 2}, {3, -1, 3, 0, 2, 2},  {5, 0, 6, 1, 1, 2},
        {8, 3, -1, 2, 1, 3}, {10, 3, -1, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto symbol = movie(QStringLiteral("m.flv"), tenFrames, c.start);
        frmPropertyMovie d(target);
        d.SymbolData(symbol);
        EXPECT_EQ(d.txtStartFrame->text(), QString::number(c.start));
        expectFrame(*d.picMovie, c.start - 1);
        if (c.previous < 0)
            expectCleared(*d.picPrevious);
        else
            expectFrame(*d.picPrevious, c.previous);
        if (c.next < 0)
            expectCleared(*d.picNext);
        else
            expectFrame(*d.picNext, c.next);
        EXPECT_EQ(d.KeyFrameTable(), (std::vector<std::int32_t>{0, 3, 6}));
        EXPECT_EQ(d.CurrentInterval(), c.interval);
        EXPECT_EQ(d.m_lscKeyFrame->Value(), c.interval);
        EXPECT_EQ(d.m_lscKeyFrame->Max(), 2);
        EXPECT_EQ(d.m_lscSeek->Value(), c.seek);
        EXPECT_EQ(d.m_lscSeek->Max(), c.seekMax);
        EXPECT_EQ(d.lblFileName->text(), dir.file(QStringLiteral("m.flv")));
        EXPECT_EQ(d.lblFileName->toolTip(), d.lblFileName->text());
    }
}

// The seek bar moves within the interval without writing a movie; the key-frame bar changes
// the interval.
TEST_F(MovieDialogTest, BarsChooseTheFrame) {
    auto symbol = movie(QStringLiteral("m.flv"), tenFrames, 4);
    frmPropertyMovie d(target);
    d.SymbolData(symbol);
    d.show();
    const QString preview = SymbolPreviewFile(dir.path());
    ASSERT_TRUE(QFile::remove(preview));
    d.m_lscSeek->Value(2);
    expectFrame(*d.picMovie, 5);
    EXPECT_EQ(d.txtStartFrame->text(), "6");
    EXPECT_FALSE(QFile::exists(preview)) << "a seek within the interval writes no movie";

    // Change: an arrow click moves to the next interval and shows its key frame.
    d.m_lscKeyFrame->Value(2);
    EXPECT_EQ(d.CurrentInterval(), 2);
    expectFrame(*d.picMovie, 6);
    expectFrame(*d.picPrevious, 3);
    expectCleared(*d.picNext);
    EXPECT_EQ(d.txtStartFrame->text(), "7");
    EXPECT_EQ(d.m_lscSeek->Max(), 3);
    EXPECT_EQ(d.m_lscSeek->Value(), 0);

    // Scroll: dragging the thumb shows the key frame under it beside the movie; Cancel (released
    // where it started) clears it and changes nothing.
    PictureBox* bar = d.picKeyFrame;
    const int y = bar->height() / 2;
    const int thumb = d.m_lscKeyFrame->LeftBoxRight() + d.m_lscKeyFrame->ThumbPos() +
                      d.m_lscKeyFrame->ThumbLength() / 2;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(thumb, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(d.m_lscKeyFrame->LeftBoxRight() + 2, y),
                     bar->mapToGlobal(QPointF(d.m_lscKeyFrame->LeftBoxRight() + 2, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(d.m_lscKeyFrame->Value(), 0);
    expectFrame(*d.picTemp, 0);
    EXPECT_EQ(d.lblKeyFrame->text(), "1");
    EXPECT_EQ(d.CurrentInterval(), 2);
    QMouseEvent back(QEvent::MouseMove, QPointF(thumb, y), bar->mapToGlobal(QPointF(thumb, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &back);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb, y));
    EXPECT_EQ(d.m_lscKeyFrame->Value(), 2);
    expectCleared(*d.picTemp);
    EXPECT_TRUE(d.lblKeyFrame->text().isEmpty());
    EXPECT_EQ(d.CurrentInterval(), 2);
    expectFrame(*d.picMovie, 6);
}

// The start-frame box: the same frame changes nothing, another interval moves the key-frame
// bar, out-of-range numbers are refused by the box.
TEST_F(MovieDialogTest, TheStartFrameBoxShowsTheTypedFrame) {
    auto symbol = movie(QStringLiteral("m.flv"), tenFrames, 2);
    frmPropertyMovie d(target);
    d.SymbolData(symbol);
    d.show();
    const auto type = [&](const QString& text) {
        TypeInto(d.txtStartFrame, text);
        QTest::keyClick(d.txtStartFrame, Qt::Key_Return);
    };
    const QString preview = SymbolPreviewFile(dir.path());
    QFile::remove(preview);
    type(QStringLiteral("2"));
    EXPECT_FALSE(QFile::exists(preview));
    type(QStringLiteral("9"));
    EXPECT_EQ(d.CurrentInterval(), 2);
    EXPECT_EQ(d.m_lscKeyFrame->Value(), 2);
    EXPECT_EQ(d.m_lscSeek->Value(), 2);
    expectFrame(*d.picMovie, 8);
    type(QStringLiteral("11"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "数値が異常です");
    EXPECT_EQ(d.txtStartFrame->text(), "9");
    RunModal(d, [&] { d.cmdOK->click(); });
    EXPECT_EQ(P(symbol).StartFrame(), 9);
}

// A file whose metadata runs to more lines than the frame holds (an encoder's twelve values):
// the script data scrolls to its last line.
TEST_F(MovieDialogTest, ScriptDataLongerThanItsFrameScrollsToItsLastLine) {
    auto symbol = movie(QStringLiteral("a.flv"), FlvWriter::MovieWithSound(12, 48, 32, 40));
    frmPropertyMovie d(target);
    d.SymbolData(symbol);
    d.show();
    QApplication::processEvents();
    ASSERT_GE(d.lblScriptData->text().count(QStringLiteral("\r\n")), 13);
    auto* area = qobject_cast<QScrollArea*>(d.lblScriptData->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr) << "the script data does not scroll";
    const int textHeight = d.lblScriptData->sizeHint().height();
    ASSERT_GT(textHeight, area->viewport()->height()) << "the text fits: nothing to show";
    EXPECT_GE(d.lblScriptData->height(), textHeight);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(area->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // Scrolled to its end, the label's bottom is in view.
    const QPoint bottom = d.lblScriptData->mapTo(area->viewport(),
                                                 QPoint(0, d.lblScriptData->height() - 1));
    EXPECT_LT(bottom.y(), area->viewport()->height());
}

// The information and script data, to the character.
TEST_F(MovieDialogTest, ShowsTheMovieInformation) {
    auto silent = movie(QStringLiteral("a.flv"), tenFrames);
    frmPropertyMovie d(target);
    d.SymbolData(silent);
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("総再生時間    ：0.395s\n"
                                                "\n"
                                                "***** ビデオ情報 *****\n"
                                                "フレームレート：27.78fps\n"
                                                "総フレーム数  ：10\n"
                                                "ビデオ形式    ：Sorenson H.263\n"
                                                "サイズ        ：幅[48] × 高さ[32]"))
        << d.lblInfo->text().toStdString();
    EXPECT_EQ(d.lblScriptData->text(), clsMovie::Of(P(silent))->strScriptData());
    EXPECT_TRUE(d.lblScriptData->text().contains(QStringLiteral("creator： q")));
    EXPECT_EQ(d.chkPlaySound->checkState(), Qt::Checked);
    EXPECT_FALSE(d.chkPlaySound->isEnabled());

    auto loud = movie(QStringLiteral("b.flv"), flv(10, {0, 3, 6}, true));
    frmPropertyMovie withAudio(target);
    withAudio.SymbolData(loud);
    const auto sound = clsMovie::Of(P(loud))->inPropertySound();
    EXPECT_TRUE(withAudio.lblInfo->text().endsWith(QStringLiteral("\n\n***** オーディオ情報 *****\n"
                                                                  "サンプルレート：44100Hz\n"
                                                                  "総サンプル数  ：") +
                                                   QString::number(sound->SamplesCount()) +
                                                   QStringLiteral("\n音声形式      ：MP3(Stereo)")))
        << withAudio.lblInfo->text().toStdString();
    EXPECT_EQ(withAudio.chkPlaySound->checkState(), Qt::Unchecked);
    EXPECT_TRUE(withAudio.chkPlaySound->isEnabled());
}

TEST(MovieDialogTexts, EndTimeAndFrameRate) {
    EXPECT_EQ(frmPropertyMovie::EndTimeText(5040), "5.040");
    EXPECT_EQ(frmPropertyMovie::EndTimeText(0), "0.000");
    EXPECT_EQ(frmPropertyMovie::EndTimeText(59999), "59.999");
    EXPECT_EQ(frmPropertyMovie::EndTimeText(60000), "1m 0.000");
    EXPECT_EQ(frmPropertyMovie::EndTimeText(65040), "1m 5.040");
    EXPECT_EQ(frmPropertyMovie::EndTimeText(3725500), "62m 5.500");
}

// OK with one movie: the start frame from the box, sound and smoothing from their boxes.
TEST_F(MovieDialogTest, OKWritesOneMovie) {
    auto silent = movie(QStringLiteral("a.flv"), tenFrames, 3);
    frmPropertyMovie d(target);
    d.SymbolData(silent);
    RunModal(d, [&] {
        d.m_lscKeyFrame->Value(1);
        d.chkSmoothing->click();
        d.txtID->setText(QStringLiteral("42"));
        d.cmdOK->click();
    });
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(P(silent).StartFrame(), 4);
    EXPECT_FALSE(P(silent).blSound()) << "a movie without audio stores its sound off";
    EXPECT_TRUE(P(silent).blSmoothing());
    EXPECT_EQ(silent->ID(), 42);
}

// Several movies: of one file they share the pictures; of different files only the switches.
TEST_F(MovieDialogTest, SeveralMovies) {
    const QByteArray loud = flv(10, {0, 3, 6}, true);
    auto a = movie(QStringLiteral("a.flv"), loud, 5);
    auto b = movie(QStringLiteral("a.flv"), loud, 5);
    auto c = movie(QStringLiteral("c.flv"), tenFrames, 2);
    {
        frmPropertyMovie d(target);
        d.colEditSymbol(Collection({a, b}));
        EXPECT_EQ(d.windowTitle(), "動画のプロパティ-複数選択");
        EXPECT_EQ(d.txtStartFrame->text(), "5");
        EXPECT_TRUE(d.txtStartFrame->isEnabled());
        expectFrame(*d.picMovie, 4);
        EXPECT_EQ(d.chkPlaySound->checkState(), Qt::Unchecked);
        EXPECT_TRUE(d.chkPlaySound->isEnabled());
        EXPECT_FALSE(d.txtID->isEnabled());
        RunModal(d, [&] {
            d.m_lscSeek->Value(2);
            d.cmdOK->click();
        });
        EXPECT_EQ(P(a).StartFrame(), 6);
        EXPECT_EQ(P(b).StartFrame(), 6);
        EXPECT_TRUE(P(a).blSound());
        EXPECT_TRUE(P(b).blSound());
        EXPECT_EQ(a->ID(), 1);
    }
    {
        // Differing start frames and sound: frame 1 shown, the box empty, sound grayed; OK
        // leaves both.
        P(b).StartFrame(8);
        P(b).blSound(false);
        frmPropertyMovie d(target);
        d.colEditSymbol(Collection({a, b}));
        EXPECT_TRUE(d.txtStartFrame->text().isEmpty());
        expectFrame(*d.picMovie, 0);
        EXPECT_EQ(d.chkPlaySound->checkState(), Qt::PartiallyChecked);
        RunModal(d, [&] { d.cmdOK->click(); });
        EXPECT_EQ(P(a).StartFrame(), 6);
        EXPECT_EQ(P(b).StartFrame(), 8);
        EXPECT_TRUE(P(a).blSound());
        EXPECT_FALSE(P(b).blSound());
    }
    {
        // Different files: no start frame, sound box or bars; OK changes only the smoothing.
        frmPropertyMovie d(target);
        d.colEditSymbol(Collection({a, c}));
        EXPECT_TRUE(d.lblFileName->text().isEmpty());
        EXPECT_FALSE(d.txtStartFrame->isEnabled());
        EXPECT_FALSE(d.chkPlaySound->isEnabled());
        EXPECT_FALSE(d.picSeek->isVisibleTo(&d));
        EXPECT_FALSE(d.picKeyFrame->isVisibleTo(&d));
        EXPECT_TRUE(d.lblInfo->text().isEmpty());
        expectCleared(*d.picMovie);
        RunModal(d, [&] {
            d.chkSmoothing->click();
            d.cmdOK->click();
        });
        EXPECT_EQ(P(a).StartFrame(), 6);
        EXPECT_EQ(P(c).StartFrame(), 2);
        EXPECT_TRUE(P(a).blSmoothing());
        EXPECT_TRUE(P(c).blSmoothing());
        EXPECT_TRUE(P(a).blSound());
        EXPECT_TRUE(P(c).blSound());
    }
}

// A symbol whose file did not load, and one whose start frame lies past its shortened movie.
TEST_F(MovieDialogTest, MissingAndShortenedMoviesKeepTheirStartFrame) {
    auto missing = movie(QStringLiteral("gone.flv"), QByteArray("not a movie"), 7);
    P(missing).blSound(true);
    frmPropertyMovie d(target);
    d.SymbolData(missing);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(d.lblInfo->text().isEmpty());
    EXPECT_TRUE(d.txtStartFrame->text().isEmpty());
    EXPECT_FALSE(d.txtStartFrame->isEnabled());
    EXPECT_FALSE(d.picSeek->isEnabled());
    EXPECT_FALSE(d.picKeyFrame->isEnabled());
    expectCleared(*d.picMovie);
    RunModal(d, [&] { d.cmdOK->click(); });
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(P(missing).StartFrame(), 7);
    EXPECT_TRUE(P(missing).blSound());

    auto shortened = movie(QStringLiteral("short.flv"), tenFrames, 25);
    for (Leave how : {Leave::Cancel, Leave::OK}) {
        frmPropertyMovie s(target);
        s.SymbolData(shortened);
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(s.txtStartFrame->text(), "10");
        expectFrame(*s.picMovie, 9);
        EXPECT_EQ(P(shortened).StartFrame(), 25);
        RunModal(s, [&] { LeaveBy(s, how, s.cmdOK, s.cmdCancel); });
    }
    EXPECT_EQ(P(shortened).StartFrame(), 10);
}

// Cancel and the close box after moving the bars, typing and clicking: nothing changes.
TEST_F(MovieDialogTest, CancelAndTheCloseBoxWriteNothing) {
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        auto symbol = movie(QStringLiteral("m.flv"), flv(10, {0, 3, 6}, true), 2);
        const QString before = cells(symbol);
        frmPropertyMovie d(target);
        d.SymbolData(symbol);
        RunModal(d, [&] {
            d.m_lscKeyFrame->Value(2);
            d.m_lscSeek->Value(1);
            d.chkPlaySound->click();
            d.chkSmoothing->click();
            d.txtID->setText(QStringLiteral("9"));
            LeaveBy(d, how, d.cmdOK, d.cmdCancel);
        });
        EXPECT_TRUE(d.blCancel());
        EXPECT_EQ(cells(symbol), before);
        EXPECT_EQ(P(symbol).StartFrame(), 2);
    }
}
