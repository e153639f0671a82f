// Bitmaps brought in as users bring them, through the real window: image files added with the
// symbol list's file command, a colour key set in the bitmap's property dialog, the symbols
// placed on layers with the list's command, the project saved and generated. yaswfp reads the
// movie whole and the player draws each picture where it was placed, its transparency intact.
#include "E2E.h"
#include "ProgramServices.h"
#include "StageProbes.h"
#include "WindowGeneration.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenShown.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr QRgb kWhite = qRgb(255, 255, 255);

// A GIF89a of kW x kH with a four-colour table whose index 0 is transparent; `index` gives each
// pixel's entry. The LZW stream starts over after every two codes, so every code stays 3 bits
// wide, as simple encoders write it.
QByteArray gifFile(const QByteArray& table, const std::function<int(int, int)>& index) {
    QByteArray out("GIF89a");
    const auto put16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(kW);
    put16(kH);
    out.append(char(0xF1)).append('\0').append('\0'); // a global table of 4 entries
    out += table;
    out += QByteArray::fromHex("21f9040100000000"); // index 0 transparent
    // The image: at (0, 0), kW x kH, without a table of its own, not interlaced.
    out.append(char(0x2C));
    put16(0);
    put16(0);
    put16(kW);
    put16(kH);
    out.append('\0');
    constexpr int clear = 4, end = 5, width = 3;
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    const auto code = [&](int c) {
        bits |= std::uint32_t(c) << count;
        count += width;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int run = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (run++ % 2 == 0)
                code(clear);
            code(index(x, y));
        }
    code(end);
    if (count > 0)
        data.append(char(bits & 0xFF));
    out.append(char(2)); // the minimum code size
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out += block;
    }
    out.append('\0').append(char(0x3B));
    return out;
}

QImage halves(QImage::Format format, QRgb left, QRgb right) {
    QImage image(kW, kH, format);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, x < kW / 2 ? left : right);
    return image;
}

// What a run of the program around its window needs: the window sets the version generation
// writes (later tests get theirs back); the services end after the window, before the movie is
// checked.
struct ProgramRun {
    struct KeepVersion {
        std::int32_t version = mdlSWFTag::CurrentSWFVersion;
        ~KeepVersion() { mdlSWFTag::CurrentSWFVersion = version; }
    } keepVersion;
    std::optional<e2e::ProgramServices> services{std::in_place};
    ScriptedPrompt prompt;
};

// The main window loaded and shown, its project a 200 x 150 stage at SWF 8.
void openWindow(frmMain& window) {
    window.Load();
    ASSERT_FALSE(window.blLoadFailed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clsProject& project = window.Project();
    project.MainWidth(200);
    project.MainHeight(150);
    project.SWFVersion(8);
    mdlSWFTag::CurrentSWFVersion = 8;
}

// One image file, where its symbol is placed (pixels) and what the stage shows there.
struct Picture {
    const char* what;
    QString file;
    QPoint at;
    std::vector<e2e::Probe> probes; // relative to `at`
    const char* tag;                // the bitmap tag generation writes for it
};

TEST(SymbolFileMovies, ImageFilesAddedPlacedAndGeneratedDrawWherePlaced) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    const QRgb magenta = qRgb(255, 0, 255), orange = qRgb(255, 128, 0);
    const auto save = [&folder](const char* name, const QImage& image, const char* format) {
        const QString path = folder.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format)) << name;
        return path;
    };
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        const QString path = folder.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << name;
        return path;
    };
    // Each picture's left half over its right half; the stage is white.
    const std::vector<Picture> pictures = {
        {"PNG: opaque red | blue at half alpha",
         save("alpha.png", halves(QImage::Format_ARGB32, red, qRgba(0, 0, 255, 128)), "PNG"),
         {10, 10},
         {{10, 15, red}, {30, 15, qRgb(127, 127, 255), 12}},
         "DefineBitsLossless2"},
        {"GIF: blue | the transparent index",
         // The table: black (the transparent index), blue, yellow, black.
         write("index.gif", gifFile(QByteArray::fromHex("0000000000ffffff00000000"),
                                    [](int x, int) { return x < kW / 2 ? 1 : 0; })),
         {60, 10},
         {{10, 15, blue}, {30, 15, kWhite}},
         "DefineBitsLossless2"},
        {"JPEG: orange",
         save("photo.jpg", halves(QImage::Format_RGB32, orange, orange), "JPG"),
         {110, 10},
         {{10, 15, orange, 16}, {30, 15, orange, 16}},
         "DefineBitsJPEG2"},
        {"BMP keyed on magenta: magenta | green",
         save("keyed.bmp", halves(QImage::Format_RGB32, magenta, green), "BMP"),
         {60, 80},
         {{10, 15, kWhite}, {30, 15, green}},
         "DefineBitsLossless2"},
    };
    const QString movie = e2e::MoviePath(QStringLiteral("symbol_files.swf"));
    ProgramRun run;
    ScriptedPrompt& prompt = run.prompt;
    {
        frmMain window;
        ASSERT_NO_FATAL_FAILURE(openWindow(window));
        clsProject& project = window.Project();

        // Every file at once, through the list's file command.
        QStringList files;
        for (const Picture& p : pictures)
            files << p.file;
        prompt.QueueFiles(files);
        window.MenuItem(QStringLiteral("mnuAddSymbolItem_File"))->trigger();
        auto& symbols = project.colSymbol();
        QStringList added;
        for (const auto& s : symbols)
            added << s->FilePathName();
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString()
                                             << "; added " << added.join(u' ').toStdString();
        ASSERT_EQ(symbols.Count(), static_cast<std::int32_t>(pictures.size()));
        const auto rowOf = [&symbols](const QString& file) {
            for (std::int32_t i = 1; i <= symbols.Count(); ++i)
                if (symbols.Item(i)->FilePathName() == StoredPath::FromNative(file))
                    return i - 1;
            return -1;
        };

        // The BMP's colour key, set in its property dialog.
        SymbolList* list = window.SymbolListPane();
        clsFlexGrid* grid = window.m_fgrdSymbol();
        const std::int32_t bmpRow = rowOf(pictures.back().file);
        ASSERT_GE(bmpRow, 0);
        grid->Row(bmpRow);
        grid->RowSel(bmpRow);
        list->SetSymbolMenu();
        WhenShown<frmPropertyBmp>([](frmPropertyBmp& d) {
            d.chkToumei->click();
            d.hscR->setValue(255);
            d.hscG->setValue(0);
            d.hscB->setValue(255);
            d.cmdOK->click();
        });
        window.MenuItem(QStringLiteral("mnuSymbolProperty"))->trigger();
        const auto& keyed =
            dynamic_cast<const clsPropertyBmp&>(*symbols.Item(bmpRow + 1)->PropertyData());
        ASSERT_TRUE(keyed.blToumei());
        ASSERT_EQ(keyed.ToumeiColor(), 0xFF00FF); // magenta

        // All four onto layers, then each element moved to its place.
        grid->Row(0);
        grid->RowSel(symbols.Count() - 1);
        list->SetSymbolMenu();
        QAction* place = window.MenuItem(QStringLiteral("mnuAddToEvents"));
        ASSERT_TRUE(place->isEnabled());
        place->trigger();
        auto& layers = *project.colMainLayer();
        for (const Picture& p : pictures) {
            const auto symbol = symbols.Item(rowOf(p.file) + 1);
            std::shared_ptr<clsLayer> layer;
            for (const auto& l : layers)
                if (l->SymbolData() == symbol)
                    layer = l;
            ASSERT_NE(layer, nullptr) << p.what;
            const auto element = layer->FastObject()->Element();
            ASSERT_NE(element, nullptr) << p.what;
            element->X(p.at.x());
            element->Y(p.at.y());
        }

        e2e::SaveAndGenerate(window, prompt, folder.file(QStringLiteral("pictures.jxv")), movie);
    }
    run.services.reset();
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();

    const e2e::Parsed parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    QStringList bitmaps, expected;
    for (const QString& tag : parsed.tags)
        if (tag.startsWith(QStringLiteral("DefineBits")))
            bitmaps << tag;
    for (const Picture& p : pictures)
        expected << QString::fromLatin1(p.tag);
    bitmaps.sort();
    expected.sort();
    EXPECT_EQ(bitmaps, expected) << parsed.tags.join(u' ').toStdString();

    // The half-transparent blue needs the WebGL renderer (see README.md).
    e2e::PlayOptions webgl;
    webgl.renderer = QStringLiteral("webgl");
    const e2e::Played played = e2e::Play(movie, webgl);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
    std::vector<e2e::Probe> probes;
    for (const Picture& p : pictures) {
        for (e2e::Probe probe : p.probes) {
            probe.x += p.at.x();
            probe.y += p.at.y();
            probes.push_back(probe);
        }
        // Just outside the picture's lower right corner, nothing is drawn.
        probes.push_back({p.at.x() + kW + 2, p.at.y() + kH + 2, kWhite});
    }
    e2e::ExpectProbes(movie, played, probes);
}

// A UTF-8 text file added through the list's file command, confirmed in the text dialog, placed
// and generated: the movie's font holds the glyphs of the file's letters, not of their bytes read
// in code page 932, and the player draws them.
TEST(SymbolFileMovies, Utf8TextFileDrawsItsLetters) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    const QString letters = QString::fromUtf8("日本語テキスト");
    const QString file = folder.file(QStringLiteral("memo.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(letters.toUtf8());
    }
    const QString movie = e2e::MoviePath(QStringLiteral("utf8_text.swf"));
    ProgramRun run;
    ScriptedPrompt& prompt = run.prompt;
    {
        frmMain window;
        ASSERT_NO_FATAL_FAILURE(openWindow(window));
        clsProject& project = window.Project();

        prompt.QueueFiles({file});
        QString shown;
        WhenShown<frmPropertyText>([&shown](frmPropertyText& d) {
            shown = d.txtInitText->toPlainText();
            d.txtSize->setText(QStringLiteral("24"));
            d.cmdOK->click();
        });
        window.MenuItem(QStringLiteral("mnuAddSymbolItem_File"))->trigger();
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(shown, letters);
        auto& symbols = project.colSymbol();
        ASSERT_EQ(symbols.Count(), 1);

        clsFlexGrid* grid = window.m_fgrdSymbol();
        grid->Row(0);
        grid->RowSel(0);
        window.SymbolListPane()->SetSymbolMenu();
        QAction* place = window.MenuItem(QStringLiteral("mnuAddToEvents"));
        ASSERT_TRUE(place->isEnabled());
        place->trigger();
        std::shared_ptr<clsLayer> layer;
        for (const auto& l : *project.colMainLayer())
            if (l->SymbolData() == symbols.Item(1))
                layer = l;
        ASSERT_NE(layer, nullptr);
        const auto element = layer->FastObject()->Element();
        ASSERT_NE(element, nullptr);
        element->X(10);
        element->Y(10);

        e2e::SaveAndGenerate(window, prompt, folder.file(QStringLiteral("text.jxv")), movie);
    }
    run.services.reset();
    ASSERT_TRUE(QFileInfo::exists(movie)) << prompt.Texts().join(u'|').toStdString();

    const e2e::Parsed parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    std::set<int> codes;
    for (const QString& tag : {QStringLiteral("DefineFont2"), QStringLiteral("DefineFont3")})
        for (const QJsonObject& font : parsed.Details(tag))
            for (const auto code : font.value(QStringLiteral("codes")).toArray())
                codes.insert(code.toInt());
    std::set<int> expected;
    for (const QChar c : letters)
        expected.insert(c.unicode());
    EXPECT_EQ(codes, expected) << parsed.tags.join(u' ').toStdString();

    const e2e::Played played = e2e::Play(movie);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    // Ink where the letters stand, none far below them.
    int ink = 0, below = 0;
    for (int y = 0; y < played.screenshot.height(); ++y)
        for (int x = 0; x < played.screenshot.width(); ++x)
            if (qGray(played.Pixel(x, y)) < 128)
                ++(y < 60 ? ink : below);
    EXPECT_GT(ink, 100);
    EXPECT_EQ(below, 0);
}

} // namespace
