/*
 * Tests the preview panel beside the symbol list: the description label, the visible buttons, the
 * drawn preview image and what the edit and play buttons do. SymbolPreviewTest builds symbols in
 * its own ProjectContent and copies them into the shown list with ShowContent. ShowContent
 * refreshes the grid, selects one row and calls the selection handler, which updates the label and
 * the preview. Movie writes a two-frame FLV into a temporary folder and wraps it in a movie
 * symbol. The pixel tests compare against the image's corner colour.
 */
#include "core/StoredPath.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/VectorSquares.h"
#include "ui/dialogs/frmSoundPlay.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace symbollist_test;
using namespace modelproject;
using namespace Qt::StringLiterals;

class SymbolPreviewTest : public SymbolListTest {
protected:
    // The project's list becomes the symbols of `content`, shown with row `row` selected.
    void ShowContent(std::int32_t row) {
        // The list is cleared and refilled from content in order. The selection handler is then
        // called explicitly, because Select alone is not relied on to update the label and the
        // preview.
        auto& list = col();
        list.Clear();
        for (const auto& s : content.colSymbol)
            list.Add(s);
        this->list->RefreshSymbolGrid();
        Select(row, row);
        this->list->m_fgrdSymbol_SelChange();
    }
    QString Comment() const { return window.findChild<QLabel*>(u"lblSymbolComment"_s)->text(); }
    PictureBox& PreviewBox() const { return *window.findChild<PictureBox*>(u"picSymbol"_s); }
    // A movie symbol of an FLV file whose two frames start at 0 and `secondTime` ms.
    Symbol Movie(std::uint32_t secondTime, std::int32_t startFrame) {
        // Both frames carry the same video data and differ only in their timestamp. The symbol's
        // StartFrame is the frame playback starts from.
        const QString path = folder.filePath(u"m.flv"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const auto frame = [] {
            return FlvWriter::videoData(1, 2, FlvWriter::h263Header(5) + "pic");
        };
        file.write(FlvWriter().video(frame(), 0).video(frame(), secondTime).bytes);
        file.close();
        auto movie = std::make_shared<clsMovie>();
        EXPECT_TRUE(movie->LoadFromFile(StoredPath::FromNative(path)));
        auto symbol = NewSymbol(SymbolType::Movie, &content);
        auto& p = PropertyOf<clsPropertyMovie>(symbol);
        p.inMovie(movie);
        p.StartFrame(startFrame);
        return symbol;
    }

    ProjectContent content;
    QTemporaryDir folder;
};

TEST_F(SymbolPreviewTest, DescriptionsToTheCharacter) {
    // Frame rate 24 matches the rate passed to Description, so the label and the direct call must
    // agree on the count in brackets.
    window.Project().ProjectFrameRate(24);
    struct Case {
        const char* what;
        std::function<Symbol()> make;
        QString text;
    };
    // In the movie cases, the count at 24 fps is the play time × 24 rounded up: 1.499 × 24 =
    // 35.98, giving 36, and 65.999 × 24 = 1583.98, giving 1584.
    const Case cases[] = {
        {"bitmap", [this] { return Bitmap(content, 0, 7, 9); }, u"幅：7 高さ：9"_s},
        {"text without a size",
         [this] {
             auto s = NewSymbol(SymbolType::Text, &content);
             PropertyOf<clsPropertyText>(s).FontName(u"ＭＳ ゴシック"_s);
             return s;
         },
         u"ＭＳ ゴシック (幅：- 高さ：-)"_s},
        {"MP3 of variable bit rate",
         [this] {
             auto s = NewSymbol(SymbolType::Sound, &content);
             auto& p = PropertyOf<clsPropertySound>(s);
             p.eFormat(2);
             p.eSubFormat(3);
             p.strTitle(u"曲"_s);
             p.sampleRate(44100);
             p.blStereo(true);
             p.TotalSec(3);
             return s;
         },
         u"MP3 「曲名：曲」\r\n [VBR 44100Hz Stereo 3秒]"_s},
        {"wave",
         [this] {
             auto s = NewSymbol(SymbolType::Sound, &content);
             auto& p = PropertyOf<clsPropertySound>(s);
             p.eFormat(3);
             p.eSubFormat(4);
             p.BitRate(352800);
             p.sampleRate(22050);
             return s;
         },
         u"Riff WAVE 「曲名：」\r\n [352800bps 22050Hz Mono 0秒]"_s},
        {"MIDI",
         [this] {
             auto s = NewSymbol(SymbolType::Sound, &content);
             auto& p = PropertyOf<clsPropertySound>(s);
             p.eFormat(15);
             p.eSubFormat(1);
             p.strTitle(u"t"_s);
             return s;
         },
         u"MFi 「曲名：t」"_s},
        {"sprite", [this] { return Sprite(content, u"s"_s, 30, 40); }, u"幅：30 高さ：40"_s},
        {"empty movie",
         [this] {
             auto s = NewSymbol(SymbolType::MovieEmpty, &content);
             PropertyOf<clsPropertyMovieEmp>(s).Width(5);
             PropertyOf<clsPropertyMovieEmp>(s).height(6);
             return s;
         },
         u"幅：5 高さ：6"_s},
        {"movie of 1.499 s", [this] { return Movie(1000, 1); },
         u"幅：320 高さ：240 再生時間：1.499s\r\n 必要フレーム数：3 [2fps] (36 [24fps])]"_s},
        {"movie over a minute", [this] { return Movie(44000, 1); },
         u"幅：320 高さ：240 再生時間：1m 5.999s\r\n 必要フレーム数：3 [0.05fps] (1584 [24fps])]"_s},
        // The start frame lies past the file's frames: the last frame there is counts.
        {"movie shorter than its start frame", [this] { return Movie(1000, 5); },
         u"幅：320 高さ：240 再生時間：0.499s\r\n 必要フレーム数：1 [2fps] (12 [24fps])]"_s},
        {"folder", [this] { return NewSymbol(SymbolType::SymbolFolder, &content); }, QString()},
    };
    // Each case appends one more symbol to content, so ShowContent selects the last row, the
    // symbol just made. The label must then equal Description character for character, with no
    // message shown.
    for (const Case& c : cases) {
        const Symbol s = c.make();
        EXPECT_EQ(SymbolList::Description(*s, 24), c.text) << c.what;
        // The label shows the same for the selected row.
        ShowContent(content.colSymbol.Count() - 1);
        EXPECT_EQ(Comment(), c.text) << c.what;
        EXPECT_TRUE(prompt.messages.empty()) << c.what;
    }
}

// Rows 0 to 6 are the sprite, the text, a button on the sprite, a button on the text, a sound with
// sub-format 2, a sound with default sub-format, and a folder. A button's description is taken
// from its up-state symbol. The play button shows only for row 5, and the edit button only for the
// sprite.
TEST_F(SymbolPreviewTest, ButtonsFollowTheShownSymbol) {
    const auto sprite = Sprite(content, u"s"_s, 30, 40);
    auto upText = NewSymbol(SymbolType::Text, &content);
    PropertyOf<clsPropertyText>(upText).FontName(u"f"_s);
    PropertyOf<clsPropertyText>(upText).InitialText(u"one\r\ntwo\nthree"_s);
    Button(content, sprite);
    Button(content, upText);
    auto midi = NewSymbol(SymbolType::Sound, &content);
    PropertyOf<clsPropertySound>(midi).eFormat(15);
    PropertyOf<clsPropertySound>(midi).eSubFormat(2);
    auto smf = NewSymbol(SymbolType::Sound, &content);
    PropertyOf<clsPropertySound>(smf).eFormat(15);
    NewSymbol(SymbolType::SymbolFolder, &content);
    struct Case {
        std::int32_t row;
        bool play, edit;
        QString comment;
    };
    const Case cases[] = {
        {0, false, true, u"幅：30 高さ：40"_s},    {2, false, false, u"幅：30 高さ：40"_s},
        {3, false, false, u"f (幅：- 高さ：-)"_s}, {4, false, false, u"SMAF 「曲名：」"_s},
        {5, true, false, u"SMF 「曲名：」"_s},     {6, false, false, QString()},
    };
    for (const Case& c : cases) {
        ShowContent(c.row);
        EXPECT_EQ(list->cmdSoundPlay_Symbol()->isVisible(), c.play) << c.row;
        EXPECT_EQ(list->cmdEditSprite()->isVisible(), c.edit) << c.row;
        EXPECT_EQ(Comment(), c.comment) << c.row;
    }
    // A button's text up state draws three lines, one step apart.
    ShowContent(3);
    const QImage image = PreviewBox().Image();
    // One line step is the height of "A" × 21 / 20, rounded. Each of the three lines must ink a
    // pixel inside its own band, starting at y = 1 and with x from 1 to 39. The background colour
    // is taken from the bottom-right pixel.
    const int step = int(std::lround(PreviewBox().TextExtent(u"A"_s).height() * 21.0)) / 20;
    const QRgb back = image.pixel(image.width() - 1, image.height() - 1);
    for (int line = 0; line < 3; ++line) {
        bool inked = false;
        for (int y = 1 + line * step; y < 1 + (line + 1) * step && !inked; ++y)
            for (int x = 1; x < 40 && !inked; ++x)
                inked = image.pixel(x, y) != back;
        EXPECT_TRUE(inked) << line;
    }
}

TEST_F(SymbolPreviewTest, VectorPreviewIsFittedCentredNeverEnlarged) {
    // 20 x 20 pixels, filled.
    Squares(content, 1, 400);
    ShowContent(0);
    const QImage& image = PreviewBox().Image();
    const QRgb back = image.pixel(0, 0);
    const QPoint centre(image.width() / 2, image.height() / 2);
    // The centre must be inked, while points 12 pixels away on each axis stay background. So the
    // square is drawn centred at its 20-pixel size and not scaled up to the box.
    EXPECT_NE(image.pixel(centre), back);
    // Not enlarged: 20 pixels around the centre.
    for (const QPoint& away : {QPoint(12, 0), QPoint(-12, 0), QPoint(0, 12), QPoint(0, -12)})
        EXPECT_EQ(image.pixel(centre + away), back) << away.x() << ',' << away.y();
    EXPECT_EQ(Comment(), u"幅：20 高さ：20"_s);
}

TEST_F(SymbolPreviewTest, PreviewSizesFromFilesAreBounded) {
    Squares(content, 1, 400);
    ShowContent(0);
    const QImage before = PreviewBox().Image();
    // A size of 0 or below draws nothing; a huge one is drawn at the box's size.
    for (const auto& [w, h] : {std::pair{0, 20}, std::pair{20, -5}, std::pair{2000000000, 20}}) {
        list->ShowSymbolPreviewSwf(w, h);
        EXPECT_EQ(PreviewBox().Image().size(), before.size()) << w << 'x' << h;
        EXPECT_TRUE(prompt.messages.empty());
    }
    // After a zero width, the centre pixel is background, so nothing was drawn.
    list->ShowSymbolPreviewSwf(0, 20);
    const QRgb back = PreviewBox().Image().pixel(0, 0);
    EXPECT_EQ(PreviewBox().Image().pixel(before.width() / 2, before.height() / 2), back);
}

TEST_F(SymbolPreviewTest, SpritePreviewShowsItsFirstFrame) {
    const auto vector = Squares(content, 1, 400);
    const auto sprite = Sprite(content, u"s"_s, 20, 20);
    auto layer = AddLayer(LayersOf(sprite), vector);
    // The square is keyed at frame 1 of the sprite's layer. The preview must show it at the centre
    // and at its 20-pixel size, with background 12 pixels to the right.
    AddKey(layer, 1, 1);
    ShowContent(1);
    const QImage& image = PreviewBox().Image();
    const QRgb back = image.pixel(0, 0);
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), back);
    EXPECT_EQ(image.pixel(image.width() / 2 + 12, image.height() / 2), back);
    EXPECT_TRUE(list->cmdEditSprite()->isVisible());
}

TEST_F(SymbolPreviewTest, EditButtonEditsTheSprite) {
    Sprite(content, u"a"_s);
    Sprite(content, u"b"_s);
    ShowContent(1);
    // Row 1 is sprite b, so clicking the edit button switches editing to ID 2.
    list->cmdEditSprite()->click();
    EXPECT_EQ(window.Edit()->nEditSprite, 2);
    // Already edited: nothing.
    const auto steps = window.m_cUndoRedo()->TotalHistory();
    list->cmdEditSprite()->click();
    EXPECT_EQ(window.Edit()->nEditSprite, 2);
    EXPECT_EQ(window.m_cUndoRedo()->TotalHistory(), steps);
}

TEST_F(SymbolPreviewTest, PlayButtonOpensThePlayerOnTheSound) {
    const auto sound = PcmSound(content, folder.filePath(u"s.wav"_s), 22051);
    ASSERT_NE(sound, nullptr);
    ShowContent(0);
    ASSERT_TRUE(list->cmdSoundPlay_Symbol()->isVisible());
    std::int32_t stopTime = -1;
    std::int64_t stopSample = -1;
    bool modal = false;
    // The zero-delay timer fires once the player's modal loop is running. It reads the player's
    // stop time and sample, records whether the modal flag is set while the player is open, and
    // rejects the player so click() returns.
    QTimer::singleShot(0, [&] {
        auto* player = dynamic_cast<frmSoundPlay*>(QApplication::activeModalWidget());
        ASSERT_NE(player, nullptr);
        stopTime = player->StopTime();
        stopSample = player->StopSample();
        modal = window.blShowModal;
        player->reject();
    });
    list->cmdSoundPlay_Symbol()->click();
    // 22051 samples at 22050 Hz: 101 hundredths, rounded up.
    EXPECT_EQ(stopTime, 101);
    EXPECT_EQ(stopSample, 22051);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(window.blShowModal);
    // A format the player cannot play: one message.
    PropertyOf<clsPropertySound>(sound).eFormat(1);
    list->cmdSoundPlay_Symbol()->click();
    EXPECT_EQ(prompt.Texts(), QStringList{u"PCでは再生できない形式です。"_s});
}

} // namespace
