/*
 * Drives the symbol list's ways of adding files (AddSymbolFromFile, the add-file menu item and
 * desktop drops on the grid's box) and checks which loader each file reaches, where the new
 * symbols land and which message boxes appear. Most tests swap the program's ProjectServices for
 * RecordingServices, which logs each loader call and answers with scripted results, so no real
 * decoding happens. The bitmap and text tests keep the shell's services and read real files. The
 * fixture writes files into a per-test temporary folder and reinstalls the shell services in
 * TearDown, so a swapped-in recorder never outlives its test. Message boxes, file requests and
 * property dialogs are answered by the inherited scripted fixtures.
 */
#include "app/ShellProjectServices.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "import/image/SymbolBitmap.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectWriter.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertySound.h"
#include "platform/plugins/SpiHost.h"
#include "tests/app/SymbolListEditing.h"
#include "tests/support/BmpFiles.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <string_view>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

// A 1 x 1 GIF whose one pixel is the transparent index, as image editors save a blank.
const QByteArray kTransparentGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

// Records which loader each file reaches and answers with `ok` (a movie: `movieCode`).
class RecordingServices : public ProjectServices {
public:
    // One entry per loader call: the loader's word and the symbol's eType at that moment, e.g.
    // "bitmap 3"; tests join them with '|', so an empty list means no loader was reached.
    QStringList calls;
    // Answer of every bool loader; false makes the add fail with the read-failure box in the
    // failure test.
    bool ok = true;
    // LoadSymbolMovie's whole result; the failure test expects 0 to add, while 1 and 2 refuse the
    // file with two different boxes.
    std::int32_t movieCode = 0;
    // Reported as CurrentSWFVersion; the failure test expects a MIDI file to add silently under 4
    // and to warn but still add under 5.
    std::int32_t swfVersion = 4;

    bool LoadSymbolBitmap(clsSymbolData& s) override { return record(u"bitmap"_s, s); }
    bool LoadSymbolVector(clsSymbolData& s) override { return record(u"vector"_s, s); }
    // The movie loader records but ignores `ok`: only movieCode decides its outcome.
    std::int32_t LoadSymbolMovie(clsSymbolData& s) override {
        record(u"movie"_s, s);
        return movieCode;
    }
    bool ReadWaveInfo(clsSymbolData& s) override { return record(u"wave"_s, s); }
    // The extension is logged as passed, so "a.MID" shows up as "midi mid 5": the caller
    // lowercases it before the call.
    bool ReadMidiInfo(clsSymbolData& s, const QString& ext) override {
        return record(u"midi "_s + ext, s);
    }
    std::int32_t CurrentSWFVersion() const override { return swfVersion; }

private:
    // Records first and answers second, so a failing answer still leaves its call in the log.
    bool record(const QString& what, const clsSymbolData& s) {
        calls << what + u' ' + QString::number(s.eType());
        return ok;
    }
};

// Adds the temporary folder, the shell's own services and a recorder to the editing fixture.
class SymbolFilesTest : public SymbolEditingTest {
protected:
    void SetUp() override {
        SymbolEditingTest::SetUp();
        // Without a created temporary folder every Write path would be unusable, so the test stops
        // at once.
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(shell, nullptr);
    }
    void TearDown() override {
        // Reinstalled before the base teardown, so no test leaves a recorder or a local service
        // object installed for the next one.
        ProjectServices::Install(shell);
        SymbolEditingTest::TearDown();
    }
    // Creates the parent folders first, so names such as "d/sub/c.png" work; a failed open is only
    // recorded as a failure, and the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Uses Qt's own encoder, so the real bitmap reader gets a well-formed file of that format.
    QString WriteImage(const QString& name, const QImage& image, const char* format) const {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    // A desktop drop of the paths on the grid's own box.
    void Drop(const QStringList& paths) {
        // The mime data lives on the stack and both events point at it, so it must outlive both
        // sendEvent calls.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        // Both events land at x 20 on row 0 of the grid's box.
        const QPointF at(20, RowY(0));
        // The enter event goes first, as in a real drag, before the drop at the same point.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    }
    // The eType of every project symbol in list order, e.g. "13 3 3 7".
    QString Kinds() {
        QStringList kinds;
        for (const auto& s : window.Project().colSymbol())
            kinds << QString::number(s->eType());
        return kinds.join(u' ');
    }

    // The program's services, put back after each test.
    ShellProjectServices* const shell = [] {
        // InstallServicesOnce runs only on the first fixture of the process; the resulting pointer
        // is kept in a function-level static, so every later fixture gets the same pointer to
        // restore in TearDown.
        static ShellProjectServices* const installed = [] {
            InstallServicesOnce();
            return ShellProjectServices::Installed();
        }();
        return installed;
    }();
    // Removed with its files when the fixture is destroyed.
    QTemporaryDir folder;
    // Installed only by the tests that call Install(&recording).
    RecordingServices recording;
};

// Each case writes a one-byte file, so only the name can decide the kind; case does not matter
// ("a.JPEG", "a.SVGZ"), and "d.png/file" shows that an image-looking folder name does not count.
TEST_F(SymbolFilesTest, TheExtensionChoosesTheKindAndItsReader) {
    struct Case {
        const char* name;
        const char* call; // the loader reached and the symbol's type then; "" for none
        std::int32_t type;
    };
    const Case cases[] = {
        {"a.jpg", "bitmap 3", 3},   {"a.JPEG", "bitmap 3", 3},  {"a.bmp", "bitmap 3", 3},
        {"a.gif", "bitmap 3", 3},   {"a.png", "bitmap 3", 3},   {"a.tkw", "vector 6", 6},
        {"a.swf", "vector 6", 6},   {"a.svg", "vector 6", 6},   {"a.SVGZ", "vector 6", 6},
        {"a.mp3", "wave 5", 5},     {"a.wav", "wave 5", 5},     {"a.rmp", "wave 5", 5},
        {"a.MID", "midi mid 5", 5}, {"a.mld", "midi mld 5", 5}, {"a.mmf", "midi mmf 5", 5},
        {"a.flv", "movie 8", 8},    {"a.xyz", "", 0},           {"noext", "", 0},
        {"d.png/file", "", 0},
    };
    ProjectServices::Install(&recording);
    for (const Case& c : cases) {
        // A fresh one-symbol list per case keeps the ID and position expectations the same for
        // every row of the table.
        Show({S("a", 1)});
        recording.calls.clear();
        prompt.messages.clear();
        const QString path = Write(QString::fromLatin1(c.name), "x");
        std::int32_t position = 0;
        // position goes in by reference; the failure test below checks how it changes.
        const bool added = list->AddSymbolFromFile(path, position);
        EXPECT_EQ(recording.calls.join(u'|'), QString::fromLatin1(c.call)) << c.name;
        EXPECT_EQ(added, c.type != 0) << c.name;
        // A type of 0 marks a refused file: no loader call, one unknown-format box, and the list
        // keeps only "a".
        if (c.type == 0) {
            ASSERT_EQ(prompt.messages.size(), 1u) << c.name;
            EXPECT_EQ(prompt.messages[0].text, u"不明な形式のファイルが指定されました。"_s);
            EXPECT_EQ(prompt.messages[0].title, u"読み込みエラー"_s);
            EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
            EXPECT_EQ(col().Count(), 1) << c.name;
            continue;
        }
        // (The preview of a symbol the fake did not read may complain; adding does not.)
        for (const auto& m : prompt.messages)
            EXPECT_NE(m.title, u"読み込みエラー"_s) << c.name;
        // The add itself must not raise a read-error box; messages from the preview are allowed,
        // since the loader here is faked.
        ASSERT_EQ(col().Count(), 2) << c.name;
        // Before the current row's symbol, with the lowest free ID and the stored path.
        const auto& s = col().Item(1);
        // Item(1) is the new symbol, placed before "a", whose type is the one the recorder logged.
        EXPECT_EQ(s->eType(), c.type) << c.name;
        EXPECT_EQ(s->ID(), 2) << c.name;
        // The symbol keeps the path in StoredPath form, not as the native path that was passed in.
        EXPECT_EQ(s->FilePathName(), StoredPath::FromNative(path)) << c.name;
        EXPECT_EQ(Column(0), u"1|2"_s) << c.name;
    }
}

// Copies a sample plug-in into a spi subfolder, turns plug-in loading on through the main settings
// and starts the host, so "*.qpc" becomes a readable picture.
TEST_F(SymbolFilesTest, APluginExtensionMakesABitmapThroughThePlugin) {
    // The test plug-in reads "*.qpc" pictures.
    QDir().mkpath(folder.filePath(u"spi"_s));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_SAMPLE_PLUGINS "/samplepic.spi"),
                            folder.filePath(u"spi/pic.spi"_s)));
    mdlMain::SetUserFileFolder(folder.path());
    mdlMain::SaveFlgLoadSusie(true);
    mdlMain::SaveSusiePath(folder.filePath(u"spi"_s));
    mdlMain::StartSusiePlugins();
    // Fourteen bytes in the plug-in's own format; the test expects the plug-in to report a 2 x 1
    // picture for them.
    const QString path =
        Write(u"p.qpc"_s, QByteArray("QPIC\x02\x00\x01\x00\x0a\x64\xc8\x0b\x65\xc9", 14));
    const QString unknown = Write(u"p.qqq"_s, "x");
    Show({});
    std::int32_t position = 0;
    const bool added = list->AddSymbolFromFile(path, position);
    // An extension no plug-in claims is still refused while the plug-ins run; its box is the only
    // message checked at the end.
    const bool refused = !list->AddSymbolFromFile(unknown, position);
    // The plug-ins, filter list, host and user folder are reset before any ASSERT, so a failure
    // cannot leave them active for later tests.
    mdlMain::ReleaseSusiePlugins();
    mdlMain::SusieFilterList.clear();
    spi::StopHost();
    mdlMain::SetUserFileFolder(QString());
    // The box texts go into the failure output to show why the plug-in read failed.
    ASSERT_TRUE(added) << prompt.Texts().join(u'|').toStdString();
    EXPECT_TRUE(refused);
    const auto* p = dynamic_cast<const clsPropertyBmp*>(col().Item(1)->PropertyData().get());
    EXPECT_EQ(col().Item(1)->eType(), SymbolType::Bitmap);
    EXPECT_EQ(p->Width(), 2);
    EXPECT_EQ(p->height(), 1);
    EXPECT_EQ(prompt.Texts().join(u'|'), u"不明な形式のファイルが指定されました。"_s);
}

// Each case sets the recorder's answers, adds one file at position 2 and checks the result, the
// boxes joined with '|' ("" for none) and the list size.
TEST_F(SymbolFilesTest, FailuresShowTheirBoxAndAddNothing) {
    struct Case {
        const char* what;
        const char* name;
        bool ok;
        std::int32_t movieCode;
        std::int32_t swf;
        const char* text; // the box, "" for none
        bool added;
    };
    const Case cases[] = {
        {"a reader that fails", "a.png", false, 0, 4, "ファイルの読み込みに失敗しました。", false},
        {"a movie that cannot be opened", "a.flv", true, 1, 4,
         "ファイルのオープンに失敗しました。\nファイルが使用中の場合は、閉じてから読み込んで下さい"
         "。",
         false},
        {"a bad movie", "a.flv", true, 2, 4, "ファイルの読み込みに失敗しました。", false},
        {"MIDI in SWF 4", "a.mid", true, 0, 4, "", true},
        {"MIDI in SWF 5 warns and adds", "a.mid", true, 0, 5,
         "SMF形式のサウンドファイルはSWF4でしか使用できません。\n正しく再生されません。", true},
    };
    ProjectServices::Install(&recording);
    for (const Case& c : cases) {
        Show({S("a", 1)});
        prompt.messages.clear();
        recording.ok = c.ok;
        recording.movieCode = c.movieCode;
        recording.swfVersion = c.swf;
        std::int32_t position = 2;
        const QString path = Write(QString::fromLatin1(c.name), "x");
        EXPECT_EQ(list->AddSymbolFromFile(path, position), c.added) << c.what;
        // The test expects position to stay 2 after an add and to become 1 after a refusal.
        EXPECT_EQ(position, c.added ? 2 : 1) << c.what;
        EXPECT_EQ(prompt.Texts().join(u'|'), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(col().Count(), c.added ? 2 : 1) << c.what;
    }
}

// A backslash, a titlecase digraph and an emoji in the name are refused before any loader runs,
// with one box ending in the full path.
TEST_F(SymbolFilesTest, NamesAProjectFileCannotKeepAreRefused) {
    ProjectServices::Install(&recording);
    Show({S("a", 1)});
    for (const char* name : {"a\\b.png", "ǅ.png", "😀.png"}) {
        prompt.messages.clear();
        recording.calls.clear();
        const QString path = Write(QString::fromUtf8(name), "x");
        std::int32_t position = 0;
        EXPECT_FALSE(list->AddSymbolFromFile(path, position)) << name;
        EXPECT_TRUE(recording.calls.isEmpty()) << name;
        ASSERT_EQ(prompt.messages.size(), 1u) << name;
        EXPECT_TRUE(prompt.messages[0].text.endsWith(path)) << name;
    }
    // Japanese names are kept.
    std::int32_t position = 0;
    // Japanese characters are accepted; this add brings the list to two symbols for the drop check
    // below.
    EXPECT_TRUE(list->AddSymbolFromFile(Write(u"写真.png"_s, "x"), position));
    // A dropped folder of such a name is refused too.
    prompt.messages.clear();
    QDir().mkpath(folder.filePath(u"ǅ"_s));
    // The dropped folder of such a name gives exactly one box and adds nothing, so the count stays
    // at 2.
    Drop({folder.filePath(u"ǅ"_s)});
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(col().Count(), 2);
}

// Only the folder above the file holds the character, so the add succeeds and the refusal happens
// when the project is saved.
TEST_F(SymbolFilesTest, ProjectFilesRefuseAPathTheyCannotEncode) {
    ProjectServices::Install(&recording);
    // The folder above the file holds a character the code page lacks.
    const QString path = Write(u"ǅ/a.png"_s, "x");
    Show({});
    std::int32_t position = 0;
    ASSERT_TRUE(list->AddSymbolFromFile(path, position));
    std::int32_t number = 0;
    QString description;
    const QString project = StoredPath::FromNative(folder.filePath(u"p.jxv"_s));
    ProjectContent content;
    // The writer gets a ProjectContent holding just the list's symbols.
    content.colSymbol = col();
    EXPECT_FALSE(ProjectWriter::SaveProject(content, project, number, description));
    // The writer reports error number 52 and names the offending character in its description, and
    // writes no file.
    EXPECT_EQ(number, 52);
    EXPECT_TRUE(description.contains(u"ǅ"_s)) << description.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(u"p.jxv"_s)));
}

// Real files through the shell's readers: one PNG pixel fully transparent and one half
// transparent, an opaque 2 x 2 picture saved as JPEG, a transparent GIF and a 24-bit BMP.
TEST_F(SymbolFilesTest, BitmapsFromRealFiles) {
    QImage png(2, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(255, 10, 20, 0));
    png.setPixel(1, 0, qRgba(255, 0, 0, 128));
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(qRgb(10, 200, 30));
    bmpfile::Spec bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.pixels = QByteArray::fromHex("0000ff00ff000000"); // red, blue, row padded to 8 bytes
    struct Case {
        const char* what;
        QString path;
        bool jpegComp;
        bool jpeg;
        std::int32_t bitCount;
        bool alpha;
    };
    // All paths are built when the array is initialised, before the loop, so the last case can
    // reuse the "alpha.png" written for the first.
    const Case cases[] = {
        {"PNG with alpha", WriteImage(u"alpha.png"_s, png, "PNG"), false, false, 32, false},
        {"GIF with a transparent index", Write(u"blank.gif"_s, kTransparentGif), false, false, 8,
         false},
        {"JPEG by extension", WriteImage(u"Photo.JPG"_s, opaque, "JPG"), false, true, 32, false},
        {"24-bit BMP", Write(u"a.bmp"_s, bmpfile::Make(bmp)), false, false, 32, false},
        {"PNG with alpha re-encoded as JPEG", folder.filePath(u"alpha.png"_s), true, true, 32,
         true},
    };
    for (const Case& c : cases) {
        Show({});
        std::int32_t position = 0;
        // Built by hand because blJpegComp must be set before the read; only the re-encoding case
        // reads through this property directly, the other cases take the symbol the list added.
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->eType(SymbolType::Bitmap);
        auto* bmpProperty = dynamic_cast<clsPropertyBmp*>(symbol->PropertyData().get());
        bmpProperty->blJpegComp(c.jpegComp);
        if (!c.jpegComp) {
            ASSERT_TRUE(list->AddSymbolFromFile(c.path, position)) << c.what;
            symbol = col().Item(1);
            bmpProperty = dynamic_cast<clsPropertyBmp*>(symbol->PropertyData().get());
        } else {
            ASSERT_TRUE(
                SymbolBitmap::LoadSymbolBitmap(*bmpProperty, StoredPath::FromNative(c.path)))
                << c.what;
        }
        // Only a PNG re-encoded as JPEG keeps a separate alpha table; every case ends with
        // BitCount 32, except the GIF, which keeps 8.
        EXPECT_EQ(bmpProperty->blJpeg(), c.jpeg) << c.what;
        EXPECT_EQ(bmpProperty->BitCount(), c.bitCount) << c.what;
        EXPECT_EQ(bmpProperty->HasAlphaTbl(), c.alpha) << c.what;
        // A file that is already JPEG is stored byte for byte as read, not re-encoded.
        if (c.what == std::string_view("JPEG by extension")) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(bmpProperty->bufBmp(), file.readAll());
        }
        // No case may raise a box; the texts are streamed into the failure output.
        EXPECT_TRUE(prompt.messages.empty()) << c.what << prompt.Texts().join(u'|').toStdString();
    }
}

// One property is read three times: an alpha PNG with JPEG compression builds an alpha table, an
// opaque JPEG drops it and empties bufAlpha, and the same JPEG read with blToumei set builds one
// again.
TEST_F(SymbolFilesTest, ReadingAgainDropsAnAlphaTableThePictureNoLongerHas) {
    QImage png(2, 1, QImage::Format_ARGB32);
    png.fill(qRgba(0, 0, 255, 100));
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(0, 0, 255));
    clsPropertyBmp p;
    p.blJpegComp(true);
    p.JpegQuality(80);
    ASSERT_TRUE(SymbolBitmap::LoadSymbolBitmap(
        p, StoredPath::FromNative(WriteImage(u"a.png"_s, png, "PNG"))));
    ASSERT_TRUE(p.HasAlphaTbl());
    ASSERT_TRUE(SymbolBitmap::LoadSymbolBitmap(
        p, StoredPath::FromNative(WriteImage(u"b.jpg"_s, opaque, "JPG"))));
    EXPECT_FALSE(p.HasAlphaTbl());
    EXPECT_TRUE(p.bufAlpha().isEmpty());
    // A colour key makes one again.
    p.blToumei(true);
    ASSERT_TRUE(
        SymbolBitmap::LoadSymbolBitmap(p, StoredPath::FromNative(folder.filePath(u"b.jpg"_s))));
    EXPECT_TRUE(p.HasAlphaTbl());
    EXPECT_FALSE(p.bufAlpha().isEmpty());
}

// The text is encoded in code page 932 and must come back unchanged, including the CR LF and the
// wave-dash and dash characters.
TEST_F(SymbolFilesTest, TextFilesAreReadInCodePage932) {
    const QString text = u"こんにちは～\r\n―テキスト"_s;
    const QString path = Write(u"memo.txt"_s, vb::cp932::Encode(text));
    struct Case {
        const char* what;
        bool cancel;
        bool offered;
        std::int32_t count;
    };
    const Case cases[] = {
        {"confirmed", false, true, 2},
        {"cancelled: nothing added, no box", true, true, 1},
        {"no text dialog offered: added unchanged", true, false, 2},
    };
    for (const Case& c : cases) {
        Show({S("a", 1)});
        prompt.messages.clear();
        // cancel only matters when a dialog is shown: with the text dialog missing, the file is
        // added even though cancel is set.
        dialogs->cancel = c.cancel;
        dialogs->missing.clear();
        if (!c.offered)
            dialogs->missing.insert(SymbolType::Text);
        // A typed ID is replaced by the lowest free one.
        dialogs->edit = [](clsSymbolData& s) { s.ID(30); };
        // The dialog's edit sets ID 30, but the added symbol is checked for ID 2.
        std::int32_t position = 0;
        list->AddSymbolFromFile(path, position);
        EXPECT_TRUE(prompt.messages.empty()) << c.what;
        ASSERT_EQ(col().Count(), c.count) << c.what;
        if (c.count == 1)
            continue;
        const auto& s = col().Item(1);
        EXPECT_EQ(s->eType(), SymbolType::Text) << c.what;
        // A text symbol keeps the contents but no file path.
        EXPECT_EQ(s->FilePathName(), QString()) << c.what;
        EXPECT_EQ(s->ID(), 2) << c.what;
        EXPECT_EQ(dynamic_cast<clsPropertyText*>(s->PropertyData().get())->InitialText(), text);
    }
}

// Text files of this system are UTF-8: with or without the byte-order mark they are read as
// such; a code page 932 file is read as before.
TEST_F(SymbolFilesTest, TextFilesInUtf8AreReadAsUtf8) {
    // Full-width characters and CR LF must survive each encoding; the same file name is rewritten
    // for every case.
    const QString text = u"日本語テキスト\r\n２行目"_s;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with the byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"code page 932", vb::cp932::Encode(text)},
    };
    for (const auto& c : cases) {
        Show({S("a", 1)});
        prompt.messages.clear();
        dialogs->cancel = false;
        dialogs->missing.clear();
        const QString path = Write(u"memo.txt"_s, c.bytes);
        std::int32_t position = 0;
        list->AddSymbolFromFile(path, position);
        EXPECT_TRUE(prompt.messages.empty()) << c.what;
        ASSERT_EQ(col().Count(), 2) << c.what;
        EXPECT_EQ(dynamic_cast<clsPropertyText*>(col().Item(1)->PropertyData().get())->InitialText(),
                  text)
            << c.what;
    }
}

// The three files come back from one multi-file request; b is refused with its own box and does
// not stop a and c.
TEST_F(SymbolFilesTest, SeveralFilesGoInDialogOrderBeforeTheCurrentRow) {
    ProjectServices::Install(&recording);
    const QString a = Write(u"a.png"_s, "x");
    const QString b = Write(u"b.xyz"_s, "x");
    const QString c = Write(u"c.wav"_s, "x");
    // The current row is x, inside folder F.
    const auto symbols = Show({S("w", 1), F("F", 2), S("x", 2), S("y", 3)});
    Select(2, 2);
    QStringList status;
    // Answers the next file request with these paths.
    prompt.QueueFiles({a, b, c});
    window.MenuItem(u"mnuAddSymbolItem_File"_s)->trigger();
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].title, u"ファイル追加"_s);
    EXPECT_EQ(prompt.requests[0].kind, prompt::FileRequest::Kind::OpenMultiple);
    EXPECT_TRUE(prompt.requests[0].filter.startsWith(u"追加可能なファイル (*.bmp;*.jpg;"_s));
    EXPECT_TRUE(prompt.requests[0].filter.endsWith(
        u"|動画ファイル (*.flv)|*.flv|全てのファイル (*.*)|*.*"_s));
    // b fails with its own box; a and c land together before x, inside F.
    EXPECT_EQ(prompt.Texts().join(u'|'), u"不明な形式のファイルが指定されました。"_s);
    // Six entries: w and F, then a and c with the types the recorder reports for them, then x and
    // y.
    EXPECT_EQ(Kinds(), u"7 13 3 5 7 7"_s);
    // Both new symbols are members of F, so F's count grows by two, which Inconsistency confirms.
    EXPECT_EQ(col().Item(3)->ParentFolder(), symbols[1]);
    EXPECT_EQ(col().Item(4)->ParentFolder(), symbols[1]);
    EXPECT_EQ(Inconsistency(col()), QString());
    EXPECT_EQ(Column(0), u"1|2|3|4|5|6"_s);
    EXPECT_TRUE(window.Project().IsProjectModified());
}

// A drop of a single file, a folder and a missing path onto the box while row 1 (q) is current.
TEST_F(SymbolFilesTest, DesktopDropsAddFilesAndFoldersInNameOrder) {
    ProjectServices::Install(&recording);
    // d holds b.png, A.wav, .hidden.png, sub (with c.png and its own link back up), empty, and a
    // link to d itself.
    const QString d = folder.filePath(u"d"_s);
    Write(u"d/b.png"_s, "x");
    Write(u"d/A.wav"_s, "x");
    Write(u"d/.hidden.png"_s, "x");
    Write(u"d/sub/c.png"_s, "x");
    Write(u"d/bad.xyz"_s, "x");
    QDir().mkpath(folder.filePath(u"d/empty"_s));
    // Both links lead back to d; the drop must not follow them into a loop.
    ASSERT_TRUE(QFile::link(d, folder.filePath(u"d/sub/up"_s)));
    ASSERT_TRUE(QFile::link(d, folder.filePath(u"d/self"_s)));
    const QString single = Write(u"z.png"_s, "x");
    const auto symbols = Show({S("p", 1), S("q", 2)});
    Select(1, 1);
    Drop({single, d, folder.filePath(u"missing.png"_s)});
    QStringList names;
    for (const auto& s : col())
        names
            << (s->eType() == SymbolType::SymbolFolder
                    ? dynamic_cast<clsPropertySymbolFolder*>(s->PropertyData().get())->FolderName()
                : s->ObjectName().isEmpty()
                    ? QFileInfo(StoredPath::ToNative(s->FilePathName())).fileName()
                    : s->ObjectName());
    // The drop goes before q in drop order; inside d the names sort case-insensitively (A.wav
    // before b.png), the hidden file and both links are left out, and the empty folder is kept.
    EXPECT_EQ(names.join(u' '), u"p z.png d A.wav b.png empty sub c.png q"_s);
    // bad.xyz and the missing path together give exactly one box.
    EXPECT_EQ(prompt.Texts().join(u'|'), u"不明な形式のファイルが指定されました。"_s);
    EXPECT_EQ(Inconsistency(col()), QString());
    // d's count of 5 includes sub's member c.png as well as sub itself.
    EXPECT_EQ(col().Item(3)->PropertyData()->LayerCount(), 5);
    EXPECT_EQ(grid->Rows(), 9);
    EXPECT_TRUE(window.Project().IsProjectModified());
}

// A dropped folder of 2,000 files that fail: the first three show their boxes, then one box
// counts the rest. A file added meanwhile still shows its warning.
TEST_F(SymbolFilesTest, ManyFailingFilesEndInOneCount) {
    // MIDI reads succeed while every other reader fails; with SWF 5, the MIDI file is added with
    // its warning.
    class MidiOnly : public RecordingServices {
    public:
        bool ReadMidiInfo(clsSymbolData&, const QString&) override { return true; }
    } services;
    services.ok = false;
    services.swfVersion = 5;
    ProjectServices::Install(&services);
    // Zero-padded names keep name order equal to number order, from f0000 to f1999.
    for (int i = 0; i < 2000; ++i)
        Write(u"d/f%1.png"_s.arg(i, 4, 10, QChar(u'0')), "x");
    Write(u"d/m.mid"_s, "x");
    Show({S("p", 1)});
    Drop({folder.filePath(u"d"_s)});
    const QStringList texts = prompt.Texts();
    // Five boxes: three read failures, the MIDI warning (m.mid sorts after the f files), then one
    // count of the rest, 2000 − 3 = 1997.
    ASSERT_EQ(texts.size(), 5) << texts.join(u'|').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts[i], u"ファイルの読み込みに失敗しました。"_s);
    EXPECT_TRUE(texts[3].endsWith(
        u"形式のサウンドファイルはSWF4でしか使用できません。\n正しく再生されません。"_s));
    EXPECT_EQ(texts[4], u"ほかに1997個のファイルを読み込めませんでした。"_s);
    EXPECT_EQ(prompt.messages[4].title, u"読み込みエラー"_s);
    EXPECT_EQ(prompt.messages[4].icon, prompt::Icon::Critical);
    // Only folder d, holding the MIDI symbol, is added before p.
    EXPECT_EQ(Kinds(), u"13 5 7"_s);
    EXPECT_EQ(Inconsistency(col()), QString());

    // The next batch, from the menu, shows its failures again.
    prompt.messages.clear();
    prompt.QueueFiles({folder.filePath(u"d/f0000.png"_s), folder.filePath(u"d/f0001.png"_s)});
    window.MenuItem(u"mnuAddSymbolItem_File"_s)->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList(2, u"ファイルの読み込みに失敗しました。"_s));
}

// A VbError thrown for b.png fails that file alone: a and c are still added inside the folder, and
// one read-failure box appears.
TEST_F(SymbolFilesTest, AFailingReaderFailsOnlyItsFile) {
    // A reader that throws in the middle of a folder leaves no placeholder behind.
    class Throwing : public RecordingServices {
    public:
        bool LoadSymbolBitmap(clsSymbolData& s) override {
            if (s.FilePathName().endsWith(u"b.png"_s))
                throw vb::VbError(7, u"test"_s, u"out of memory"_s);
            return RecordingServices::LoadSymbolBitmap(s);
        }
    } throwing;
    ProjectServices::Install(&throwing);
    Write(u"d/a.png"_s, "x");
    Write(u"d/b.png"_s, "x");
    Write(u"d/c.png"_s, "x");
    Show({S("p", 1)});
    Drop({folder.filePath(u"d"_s)});
    EXPECT_EQ(prompt.Texts().join(u'|'), u"ファイルの読み込みに失敗しました。"_s);
    // Folder, two bitmaps, then p; Inconsistency checks that the folder's count matches its two
    // members and that no placeholder is left.
    EXPECT_EQ(Kinds(), u"13 3 3 7"_s);
    EXPECT_EQ(Inconsistency(col()), QString());
}

} // namespace
