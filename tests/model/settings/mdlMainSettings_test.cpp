/*
 * Tests the settings readers and writers against a real settings file in a temporary folder:
 * defaults when no file exists, write-then-read of a sample, values that read as the default, text
 * cut to its buffer, lenient parsing, colour and fraction formats, window placement, failed
 * writes, project services, and how the user folder is chosen. Every typed reader is turned into
 * text through an Accessor row, so one parameterised suite covers whole numbers, flags, fractions
 * and texts alike. Each test makes a SettingsFolder before it touches any setting and lets its
 * destructor reset the global folder and callback state for the next test.
 */
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"
#include "model/effects/mdlMainEffect.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/StageSizes.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace mdlMain;

// Sample texts hold Japanese and full-width characters, so literals are read as UTF-8.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Readers' results as text, so one table holds every kind.
QString text(std::int32_t v) {
    return QString::number(v);
}
QString text(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(float v) {
    // Fractions are formatted with vb::CStr, so a default, a sample and a reader's result all
    // become the same text for the same float.
    return vb::CStr(v);
}
QString text(const QString& v) {
    return v;
}

// One row per settings key. The reader's result, the default and the read-back sample are all
// text, so rows of any type compare the same way. A buffer of 0 marks a row that is not a text
// key.
struct Accessor {
    QString section;
    QString key;
    std::function<QString()> get;
    QString defaultValue;
    std::function<bool()> save;         // writes the sample
    QString stored;                     // the sample as the file holds it
    QString readBack;                   // the sample as the reader gives it
    std::vector<QString> readAsDefault; // stored texts that read as the default
    std::int32_t buffer = 0;            // text keys: buffer size, NUL included
};

// Lets gtest show a failing row as section.key, for example Setting.GridWidth.
void PrintTo(const Accessor& a, std::ostream* os) {
    *os << a.section.toStdString() << '.' << a.key.toStdString();
}

// Builds a row from a typed reader. The function pointer is captured by value in a lambda that
// converts its result with text(), and the default and sample are converted once here.
template <typename T>
Accessor key(const char* section, const char* name, T (*get)(), T defaultValue,
             std::function<bool()> save, const QString& stored, T sample,
             std::vector<QString> readAsDefault = {}) {
    return {QString::fromLatin1(section),
            QString::fromLatin1(name),
            [get] { return text(get()); },
            text(defaultValue),
            std::move(save),
            stored,
            text(sample),
            std::move(readAsDefault)};
}

// The stored text is the sample in decimal; for example 300 is expected as "300" in the file and
// read back as "300".
Accessor whole(const char* section, const char* name, std::int32_t (*get)(),
               bool (*save)(std::int32_t), std::int32_t defaultValue, std::int32_t sample,
               std::vector<QString> readAsDefault = {}) {
    return key<std::int32_t>(
        section, name, get, defaultValue, [=] { return save(sample); }, QString::number(sample),
        sample, std::move(readAsDefault));
}

// The sample is the opposite of the default, so a write always changes what is read. For example,
// default true gives sample false, stored "0" and read back "false".
Accessor flag(const char* section, const char* name, bool (*get)(), bool (*save)(bool),
              bool defaultValue) {
    const bool sample = !defaultValue;
    return key<bool>(
        section, name, get, defaultValue, [=] { return save(sample); },
        sample ? QStringLiteral("1") : QStringLiteral("0"), sample);
}

// For text keys the file holds the sample unchanged. The buffer is set after key(), which does not
// take it.
Accessor textKey(const char* section, const char* name, QString (*get)(),
                 bool (*save)(const QString&), const char* defaultValue, std::int32_t buffer,
                 const char* sample) {
    Accessor a = key<QString>(
        section, name, get, S(defaultValue), [=] { return save(S(sample)); }, S(sample), S(sample));
    a.buffer = buffer;
    return a;
}

// The stored text is given by the caller, because the file's form of a float is checked exactly;
// for example 29.97f must appear as "29.97".
Accessor fraction(const char* section, const char* name, float (*get)(), bool (*save)(float),
                  float defaultValue, float sample, const char* stored,
                  std::vector<QString> readAsDefault) {
    return key<float>(
        section, name, get, defaultValue, [=] { return save(sample); }, QString::fromLatin1(stored),
        sample, std::move(readAsDefault));
}

// Every colour row writes 0x336699, which the file holds as "&H336699". An empty value, a word,
// "-1", a bare "&H" and 16777216 (one past 0xFFFFFF) must all read as the default.
Accessor colour(const char* name, std::int32_t (*get)(), bool (*save)(std::int32_t),
                std::int32_t defaultValue) {
    return key<std::int32_t>("Setting", name, get, defaultValue, [=] { return save(0x336699); },
                             QStringLiteral("&H336699"), 0x336699,
                             {"", "white", "-1", "&H", "16777216"});
}

// The sizes of a stage side that the project properties refuse, and an empty value.
std::vector<QString> refusedStageSizes() {
    // The empty value comes first, followed by each stage size text that the shared cases mark as
    // not accepted.
    std::vector<QString> refused{QString()};
    for (const StageSizeCase& c : kStageSizeCases)
        if (!c.accepted)
            refused.push_back(QString::fromLatin1(c.text));
    return refused;
}

// The full table of keys under test. Most rows use the helpers above; UndoRedoType is built
// directly because saving true stores the word "Sprite" and reads back as 1. RecentFile rows use
// the index as the key name, so entries 0 and 15 are keys "0" and "15".
std::vector<Accessor> accessors() {
    return {
        whole("Setting", "UndoRedoMaxCount", GetUndoRedoMaxCount, SaveUndoRedoMaxCount, 128, 300,
              {"0", "-5", "none"}),
        whole("Setting", "GridWidth", GetGridWidth, SaveGridWidth, 10, 25, {"0", "-10", ""}),
        whole("Setting", "CanvasBlank", GetCanvasBlank, SaveCanvasBlank, 32, 0, {""}),
        whole("Setting", "MorphFrames", GetMorphFrames, SaveMorphFrames, 20, 8),
        whole("Setting", "EditorFontSize", GetEditorFontSize, SaveEditorFontSize, 10, 14),
        whole("Setting", "DefaultPreview", GetDefaultPreview, SaveDefaultPreview, 0, 2),
        whole("Setting", "SymbolFrameWidth", GetSymbolFrameWidth, SaveSymbolFrameWidth, 3480, 2000),
        whole("Setting", "SymbolFrameHeightMode", GetSymbolFrameHeightMode,
              SaveSymbolFrameHeightMode, 0, 1),
        whole("Setting", "LayerTblWidth", GetLayerTblWidth, SaveLayerTblWidth, 4170, 5000),
        whole("Setting", "LayerTblHeight", GetLayerTblHeight, SaveLayerTblHeight, 5610, 4000),
        // A stage size, as the project properties take it.
        whole("Setting", "CanvasWidth", GetCanvasWidth, SaveCanvasWidth, 320, 550,
              refusedStageSizes()),
        whole("Setting", "CanvasHeight", GetCanvasHeight, SaveCanvasHeight, 320, 2000,
              refusedStageSizes()),
        whole("Setting", "SWFVersion", GetSWFVersion, SaveSWFVersion, 6, 8,
              {"0", "3", "5", "9", "Flash8"}),
        whole("Setting", "CanvasScale", GetCanvasScale, SaveCanvasScale, 100, 400),
        whole("Setting", "MemoriScale", GetMemoriScale, SaveMemoriScale, 5, 24,
              {"0", "2", "25", "-5"}),

        flag("Setting", "flgLoadSusie", GetFlgLoadSusie, SaveFlgLoadSusie, false),
        flag("Setting", "flgCanvasBlank", GetFlgCanvasBlank, SaveFlgCanvasBlank, true),
        flag("Setting", "flgLoadMovie", GetFlgLoadMovie, SaveFlgLoadMovie, true),
        flag("Setting", "flgTopToBottom", GetFlgTopToBottom, SaveFlgTopToBottom, true),
        flag("Setting", "flgSWFCompress", GetFlgSWFCompress, SaveFlgSWFCompress, true),
        flag("Setting", "flgMakeHTML", GetFlgMakeHTML, SaveFlgMakeHTML, false),
        flag("Setting", "flgPrevPrjPath", GetFlgPrevPrjPath, SaveFlgPrevPrjPath, true),
        flag("Setting", "flgMouseSelect", GetFlgMouseSelect, SaveFlgMouseSelect, true),
        flag("Setting", "flgSameKeyFrameSelect", GetFlgSameKeyFrameSelect,
             SaveFlgSameKeyFrameSelect, false),
        flag("Setting", "flgCanvasAA", GetFlgCanvasAA, SaveFlgCanvasAA, true),
        flag("Setting", "flgCursorFrameDisp", GetFlgCursorFrameDisp, SaveFlgCursorFrameDisp, false),
        flag("Setting", "flgSusiePriority", GetFlgSusiePriority, SaveFlgSusiePriority, false),
        flag("Setting", "flgIEPreview", GetFlgIEPreview, SaveFlgIEPreview, false),
        flag("Setting", "flgSpecifiedStandAlone", GetFlgSpecifiedStandAlone,
             SaveFlgSpecifiedStandAlone, false),
        flag("Setting", "flgKeyFrameEditVisible", GetFlgKeyFrameEditVisible,
             SaveFlgKeyFrameEditVisible, true),
        flag("Setting", "flgForwardLayerVisible", GetFlgForwardLayerVisible,
             SaveFlgForwardLayerVisible, true),
        flag("Setting", "flgBackLayerVisible", GetFlgBackLayerVisible, SaveFlgBackLayerVisible,
             true),
        flag("Setting", "flgGridVisible", GetFlgGridVisible, SaveFlgGridVisible, false),
        flag("Setting", "flgGridAdsorp", GetFlgGridAdsorp, SaveFlgGridAdsorp, false),
        flag("Setting", "flgEditTweenLine", GetFlgEditTweenLine, SaveFlgEditTweenLine, false),
        flag("Setting", "flgDispAllTweenLine", GetFlgDispAllTweenLine, SaveFlgDispAllTweenLine,
             true),
        flag("Setting", "flgHTMLtoProject", GetFlgHTMLtoProject, SaveFlgHTMLtoProject, false),
        flag("Setting", "flgWaveDisp", GetFlgWaveDisp, SaveFlgWaveDisp, true),

        key<std::int32_t>(
            "Setting", "UndoRedoType", GetUndoRedoType, 0, [] { return SaveUndoRedoType(true); },
            QStringLiteral("Sprite"), 1),
        textKey("Setting", "SusiePath", GetSusiePath, SaveSusiePath, "", 260, "/home/ユーザー/spi"),
        textKey("Setting", "DefaultFont", GetDefaultFont, SaveDefaultFont, "ＭＳ ゴシック", 260,
                "ＭＳ 明朝"),
        textKey("Setting", "EditorFontName", GetEditorFontName, SaveEditorFontName, "ＭＳ ゴシック",
                260, "IPAGothic"),
        textKey("Setting", "StandAlonePath", GetStandAlonePath, SaveStandAlonePath, "", 260,
                "/opt/player/bin/player"),
        fraction("Setting", "FPS", GetFPS, SaveFPS, 24.0f, 29.97f, "29.97",
                 {"", "fast", "0", "-12", "256", "1E+40", "1E-50"}),
        colour("EditorBackColor", GetEditorBackColor, SaveEditorBackColor, 0xFFFFFF),
        colour("EditorForeColor", GetEditorForeColor, SaveEditorForeColor, 0x000000),

        key<QString>(
            "RecentFile", "0", [] { return GetRecentFile(0); }, QString(),
            [] { return SaveRecentFile(0, S("/home/u/作品.jxv")); }, S("/home/u/作品.jxv"),
            S("/home/u/作品.jxv")),
        key<QString>(
            "RecentFile", "15", [] { return GetRecentFile(15); }, QString(),
            [] { return SaveRecentFile(15, S("/tmp/b.jxvz")); }, S("/tmp/b.jxvz"),
            S("/tmp/b.jxvz")),

        flag("ScriptEditor", "MostTop", GetScriptEditorMostTop, SaveScriptEditorMostTop, true),
        flag("ScriptEditor", "Docking", GetScriptEditorDocking, SaveScriptEditorDocking, false),
        flag("ScriptEditor", "Visible", GetScriptEditorVisible, SaveScriptEditorVisible, false),
        whole("ScriptEditor", "Splitter", GetScriptEditorSplitter, SaveScriptEditorSplitter, 0,
              1200),
        fraction("ScriptEditor", "EditorRatio", GetScriptEditorRatio, SaveScriptEditorRatio, 0.5f,
                 0.25f, "0.25", {"", "half"}),

        textKey("HTML", "SizeUnit", GetHtmlSizeUnit, SaveHtmlSizeUnit, "", 32, "percent"),
        whole("HTML", "WIDTH", GetHtmlWidth, SaveHtmlWidth, 0, 100),
        whole("HTML", "HEIGHT", GetHtmlHeight, SaveHtmlHeight, 0, -1),
        textKey("HTML", "align", GetHtmlAlign, SaveHtmlAlign, "", 16, "bottom"),
        textKey("HTML", "salign", GetHtmlSAlign, SaveHtmlSAlign, "", 16, "TL"),
        flag("HTML", "play", GetHtmlPlay, SaveHtmlPlay, true),
        flag("HTML", "loop", GetHtmlLoop, SaveHtmlLoop, true),
        flag("HTML", "menu", GetHtmlMenu, SaveHtmlMenu, false),
        textKey("HTML", "quality", GetHtmlQuality, SaveHtmlQuality, "high", 32, "autolow"),
        textKey("HTML", "wmode", GetHtmlWMode, SaveHtmlWMode, "", 32, "transparent"),
        textKey("HTML", "scale", GetHtmlScale, SaveHtmlScale, "", 32, "noborder"),
        flag("HTML", "NamedAnchors", GetHtmlNamedAnchors, SaveHtmlNamedAnchors, true),
    };
}

// The settings of a test live in a folder of its own, connected as the program connects them.
class SettingsFolder {
public:
    // The program folder is pointed at the temporary folder before the settings are installed, so
    // every reader and writer works on app.ini inside it.
    SettingsFolder() {
        SetProgramFolder(dir.path());
        InstallSettings();
    }
    // Clears every piece of global state the tests set: the settings given to ProjectServices, the
    // default font source, the program folder and the user file folder. This runs before the
    // member TempDir is destroyed.
    ~SettingsFolder() {
        ProjectServices::InstallSettings(nullptr);
        SetDefaultFontSource({});
        SetProgramFolder(QString());
        SetUserFileFolder(QString());
    }
    // The file the tests write by hand and inspect byte by byte.
    QString file() const { return dir.file(QStringLiteral("app.ini")); }
    // Replaces the whole file with the given bytes; tests use CR LF lines, and non-ASCII text is
    // first encoded as cp932.
    bool write(const QByteArray& bytes) const { return WriteFileBytes(file(), bytes); }

    TempDir dir;
};

// Each parameter gets a fresh SettingsFolder, so every test starts with no settings file.
class Accessors : public ::testing::TestWithParam<Accessor> {
protected:
    SettingsFolder settings;
};

// Reading a missing key returns the default and must not create the file.
TEST_P(Accessors, DefaultWithoutFile) {
    EXPECT_EQ(GetParam().get(), GetParam().defaultValue);
    EXPECT_FALSE(QFile::exists(settings.file()));
}

// The file already holds another key in the same section and a plug-in host's section. The save
// must keep both and store the sample as cp932 bytes.
TEST_P(Accessors, WrittenValueReadsBack) {
    const Accessor& a = GetParam();
    // Beside other settings and the plug-in host's records.
    ASSERT_TRUE(settings.write("[SPI_DATETIME]\r\nifjpeg.spi=2004/01/02\r\n[Setting]\r\nX=1\r\n"));
    ASSERT_TRUE(a.save());
    const QByteArray bytes = ReadFileBytes(settings.file());
    EXPECT_EQ(ini::FindValue(bytes, a.section, a.key), vb::cp932::Encode(a.stored));
    EXPECT_EQ(ini::FindValue(bytes, u"SPI_DATETIME", u"ifjpeg.spi"), QByteArray("2004/01/02"));
    EXPECT_EQ(a.get(), a.readBack);
}

// The file is rewritten for each value, so every value is read alone, with nothing else in the
// file.
TEST_P(Accessors, UnusableValueReadsAsDefault) {
    const Accessor& a = GetParam();
    for (const QString& value : a.readAsDefault) {
        ASSERT_TRUE(settings.write(
            vb::cp932::Encode(QStringLiteral("[%1]\r\n%2=%3\r\n").arg(a.section, a.key, value))));
        EXPECT_EQ(a.get(), a.defaultValue) << "stored: " << value.toStdString();
    }
}

// The same fixture, instantiated only with the text rows.
class TextAccessors : public Accessors {};

TEST_P(TextAccessors, LongTextIsCutToItsBuffer) {
    const Accessor& a = GetParam();
    // A hand-edited value of full-width letters, one byte longer than the buffer: the last
    // character that fits whole ends it.
    const QString stored(a.buffer / 2 + 1, u'Ｗ');
    ASSERT_TRUE(settings.write(
        vb::cp932::Encode(QStringLiteral("[%1]\r\n%2=%3\r\n").arg(a.section, a.key, stored))));
    EXPECT_EQ(a.get(), QString((a.buffer - 1) / 2, u'Ｗ'));
}

// Test names become, for example, Setting_GridWidth or RecentFile_0.
std::string accessorName(const ::testing::TestParamInfo<Accessor>& info) {
    return (info.param.section + u'_' + info.param.key).toStdString();
}

// Only textKey sets a buffer, so this keeps exactly the text rows.
std::vector<Accessor> textAccessors() {
    std::vector<Accessor> texts;
    for (const Accessor& a : accessors())
        if (a.buffer > 0)
            texts.push_back(a);
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Settings, Accessors, ::testing::ValuesIn(accessors()), accessorName);
INSTANTIATE_TEST_SUITE_P(Settings, TextAccessors, ::testing::ValuesIn(textAccessors()),
                         accessorName);

// The section name is matched regardless of case. Flags read any non-zero number as true but the
// word True as false, a word stored for UndoRedoType reads as 1, "&H1E" for FPS reads as hex 30,
// and "  16px" reads as 16.
TEST(Settings, ValuesAsTheFileHoldsThem) {
    SettingsFolder settings;
    ASSERT_TRUE(settings.write("[setting]\r\n"
                               "flgLoadMovie=2\r\n"
                               "flgCanvasAA=True\r\n"
                               "UndoRedoType=all\r\n"
                               "EditorBackColor=&H00FFFFFF\r\n"
                               "EditorForeColor=255\r\n"
                               "FPS=&H1E\r\n"
                               "GridWidth=  16px\r\n"));
    EXPECT_TRUE(GetFlgLoadMovie());
    EXPECT_FALSE(GetFlgCanvasAA());
    EXPECT_EQ(GetUndoRedoType(), 1);
    EXPECT_EQ(GetEditorBackColor(), 65535);
    EXPECT_EQ(GetEditorForeColor(), 255);
    EXPECT_EQ(GetFPS(), 30.0f);
    EXPECT_EQ(GetGridWidth(), 16);
}

// Only the low 24 bits are written, as six hex digits after "&H". For example 0x80000005 stores
// "&H000005" and reads 5, and -1 stores "&HFFFFFF".
TEST(Settings, ColoursKeepTheLow24Bits) {
    SettingsFolder settings;
    const struct {
        std::int32_t value;
        const char* stored;
        std::int32_t readBack;
    } cases[] = {{0, "&H000000", 0},
                 {0xFFFFFF, "&HFFFFFF", 0xFFFFFF},
                 {255, "&H0000FF", 255},
                 {std::int32_t(0x80000005u), "&H000005", 5},
                 {-1, "&HFFFFFF", 0xFFFFFF}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveEditorForeColor(c.value));
        EXPECT_EQ(ini::FindValue(ReadFileBytes(settings.file()), u"Setting", u"EditorForeColor"),
                  QByteArray(c.stored));
        EXPECT_EQ(GetEditorForeColor(), c.readBack);
    }
}

// Fractions are written without trailing zeros ("24", not "24.0") and read back to the same float.
// ScriptEditor's EditorRatio is written the same way.
TEST(Settings, FractionsAreWrittenInShortestForm) {
    SettingsFolder settings;
    const struct {
        float value;
        const char* stored;
    } cases[] = {{24.0f, "24"}, {0.5f, "0.5"}, {29.97f, "29.97"}, {12.35f, "12.35"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveFPS(c.value));
        EXPECT_EQ(ini::FindValue(ReadFileBytes(settings.file()), u"Setting", u"FPS"),
                  QByteArray(c.stored));
        EXPECT_EQ(GetFPS(), c.value);
    }
    ASSERT_TRUE(SaveScriptEditorRatio(0.5f));
    EXPECT_EQ(ini::FindValue(ReadFileBytes(settings.file()), u"ScriptEditor", u"EditorRatio"),
              QByteArray("0.5"));
}

// Saving 0 deletes the Splitter line and leaves the other key in the section. Reading then gives
// 0, which is also the default.
TEST(Settings, SplitterZeroRemovesTheKey) {
    SettingsFolder settings;
    ASSERT_TRUE(settings.write("[ScriptEditor]\r\nSplitter=2400\r\nEditorRatio=0.5\r\n"));
    EXPECT_EQ(GetScriptEditorSplitter(), 2400);
    ASSERT_TRUE(SaveScriptEditorSplitter(0));
    EXPECT_EQ(ReadFileBytes(settings.file()), QByteArray("[ScriptEditor]\r\nEditorRatio=0.5\r\n"));
    EXPECT_EQ(GetScriptEditorSplitter(), 0);
}

// A missing index reads as empty and does not shift later entries; index 3 still gives /d.jxv.
TEST(Settings, RecentFilesWithAGap) {
    SettingsFolder settings;
    ASSERT_TRUE(settings.write("[RecentFile]\r\n0=/a.jxv\r\n1=/b.jxv\r\n3=/d.jxv\r\n"));
    EXPECT_EQ(GetRecentFile(1), u"/b.jxv");
    EXPECT_EQ(GetRecentFile(2), u"");
    EXPECT_EQ(GetRecentFile(3), u"/d.jxv");
}

// The user folder is set below app.ini, which is a file, so no folder can be made there. Both
// failed saves report the same target path, and reads fall back to the default 10. Once the user
// folder is cleared, the program folder's file with 12 is used again. The callback is global, so
// it is removed at the end.
TEST(Settings, FailedWriteIsReported) {
    SettingsFolder settings;
    ASSERT_TRUE(settings.write("[Setting]\r\nGridWidth=12\r\n"));
    // A path that no folder can be made in.
    SetUserFileFolder(settings.dir.file(QStringLiteral("app.ini/sub")));
    QStringList failed;
    SettingsWriteFailed([&failed](const QString& file) { failed.append(file); });
    EXPECT_FALSE(SaveGridWidth(20));
    EXPECT_FALSE(SaveRecentFile(0, QStringLiteral("/a.jxv")));
    EXPECT_EQ(GetGridWidth(), 10);
    const QString file = settings.dir.file(QStringLiteral("app.ini/sub/app.ini"));
    EXPECT_EQ(failed, QStringList({file, file}));
    SetUserFileFolder(QString());
    EXPECT_EQ(GetGridWidth(), 12);
    // Writes that succeed are not reported.
    failed.clear();
    EXPECT_TRUE(SaveGridWidth(14));
    EXPECT_TRUE(failed.isEmpty());
    SettingsWriteFailed(nullptr);
}

// A raw settings file and the placement expected after loading the PreView section from it.
struct PlacementCase {
    const char* name;
    QByteArray stored;
    mdlMain::WindowPlacement expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// The current placement is what is returned for anything the file does not give. The screen is
// 1920 by 1080.
TEST_P(Placement, RestoredOnA1920By1080Screen) {
    SettingsFolder settings;
    ASSERT_TRUE(settings.write(GetParam().stored));
    const WindowPlacement current{100, 50, 740, 530, false};
    EXPECT_EQ(LoadWindowPlacement(QStringLiteral("PreView"), current, 1920, 1080),
              GetParam().expected);
}

// Keys that are missing keep the current values. A left beyond 1920 or a top beyond 1080 moves the
// window to 0,0 and keeps its size: 3800−3000 gives width 800 and 700−100 gives height 600. A left
// of exactly 1920 and negative coordinates on a monitor to the left are kept.
INSTANTIATE_TEST_SUITE_P(
    Settings, Placement,
    ::testing::Values(
        PlacementCase{
            "missingSectionKeepsCurrent", "[Window]\r\nleft=1\r\n", {100, 50, 740, 530, false}},
        PlacementCase{"stored",
                      "[PreView]\r\nleft=10\r\ntop=20\r\nright=810\r\nbottom=620\r\n",
                      {10, 20, 810, 620, false}},
        PlacementCase{
            "partlyStored", "[PreView]\r\nleft=10\r\nzoomed=1\r\n", {10, 50, 740, 530, true}},
        PlacementCase{"leftBeyondScreen",
                      "[PreView]\r\nleft=3000\r\ntop=100\r\nright=3800\r\nbottom=700\r\n",
                      {0, 0, 800, 600, false}},
        PlacementCase{"leftAtScreenEdge",
                      "[PreView]\r\nleft=1920\r\ntop=100\r\nright=2720\r\nbottom=700\r\n",
                      {1920, 100, 2720, 700, false}},
        PlacementCase{"topBeyondScreen",
                      "[PreView]\r\nleft=5\r\ntop=1081\r\nright=405\r\nbottom=1381\r\n",
                      {0, 0, 400, 300, false}},
        PlacementCase{"monitorLeftOfPrimary",
                      "[PreView]\r\nleft=-1600\r\ntop=-20\r\nright=-800\r\nbottom=580\r\n",
                      {-1600, -20, -800, 580, false}},
        PlacementCase{"maximised", "[PreView]\r\nzoomed=1\r\n", {100, 50, 740, 530, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys are written in the order left, top, right, bottom, zoomed, with true as "1". Loading with
// the lower-case section name "trace" still finds "Trace".
TEST(Settings, PlacementIsWrittenInOrder) {
    SettingsFolder settings;
    ASSERT_TRUE(SaveWindowPlacement(QStringLiteral("Trace"), {-8, 12, 640, 480, true}));
    EXPECT_EQ(
        ReadFileBytes(settings.file()),
        QByteArray("[Trace]\r\nleft=-8\r\ntop=12\r\nright=640\r\nbottom=480\r\nzoomed=1\r\n"));
    EXPECT_EQ(LoadWindowPlacement(QStringLiteral("trace"), {}, 1920, 1080),
              (WindowPlacement{-8, 12, 640, 480, true}));
}

// The defaults come through ProjectServices without a settings file. The version string must end
// in ".1". After the file is written, the same services object reads the new values without being
// installed again.
TEST(Settings, ProjectFilesReadTheSettingsFile) {
    SettingsFolder settings;
    const ProjectServices& services = ProjectServices::Current();
    HtmlSettings defaults;
    defaults.quality = QStringLiteral("high");
    defaults.menu = false;
    defaults.NamedAnchors = true;
    EXPECT_EQ(services.GetHTML(), defaults);
    EXPECT_FALSE(services.GetFlgHTMLtoProject());
    EXPECT_FALSE(services.blUndoRedoSprite());
    EXPECT_EQ(services.GetUndoRedoMaxCount(), 128);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.1$"))
                    .match(services.GetVersionString())
                    .hasMatch())
        << services.GetVersionString().toStdString();

    ASSERT_TRUE(settings.write("[Setting]\r\nflgHTMLtoProject=1\r\nUndoRedoType=Sprite\r\n"
                               "UndoRedoMaxCount=16\r\n"));
    EXPECT_TRUE(services.GetFlgHTMLtoProject());
    // The undo mode is the running window's, never the option stored for the next start.
    EXPECT_FALSE(services.blUndoRedoSprite());
    EXPECT_EQ(services.GetUndoRedoMaxCount(), 16);

    // Opening a project that carries HTML settings writes them into the file.
    HtmlSettings h{S("pixel"), 640,  480,       S("left"),   S("TL"),      false,
                   true,       true, S("best"), S("opaque"), S("noscale"), false};
    ProjectServices::Current().SetHTML(h);
    EXPECT_EQ(GetHtmlSizeUnit(), u"pixel");
    EXPECT_EQ(GetHtmlHeight(), 480);
    EXPECT_FALSE(GetHtmlPlay());
    EXPECT_EQ(services.GetHTML(), h);
}

// XDG_CONFIG_HOME points at a temporary folder and the program folder does not exist, so the user
// folder falls back to the quillo folder there, which is created. The environment and program
// folder are restored right after reading, before the checks.
TEST(Settings, UserFolderFallsBackToConfigFolder) {
    TempDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    SetProgramFolder(config.file(QStringLiteral("no-such-folder")));
    const QString folder = UserFileFolder();
    SetProgramFolder(QString());
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(folder, config.file(QStringLiteral("quillo")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A replaced folder wins over the default user folder, which wins over the program folder's rule;
// an emptied one restores what stood before.
TEST(Settings, UserFolderIsTheReplacedOneThenTheDefaultThenTheProgramFolder) {
    // The current user folder is kept so the default can be restored at the end.
    const QString own = UserFileFolder();
    TempDir program, user, fallback;
    struct Case {
        const char* name;
        const TempDir* program;
        const TempDir* user;
        const TempDir* defaultUser;
        const TempDir* expected;
    };
    // The expected column shows the order of precedence. The user folder beats the program folder,
    // a replaced program folder beats the default, and with no default the program folder is used.
    const Case cases[] = {
        {"default alone", nullptr, nullptr, &fallback, &fallback},
        {"replaced program folder", &program, nullptr, &fallback, &program},
        {"replaced user folder", nullptr, &user, &fallback, &user},
        {"both replaced", &program, &user, &fallback, &user},
        {"no default: the program folder", &program, nullptr, nullptr, &program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgramFolder(c.program ? c.program->path() : QString());
        SetUserFileFolder(c.user ? c.user->path() : QString());
        SetDefaultUserFileFolder(c.defaultUser ? c.defaultUser->path() : QString());
        EXPECT_EQ(UserFileFolder(), c.expected->path());
    }
    SetProgramFolder(QString());
    SetUserFileFolder(QString());
    SetDefaultUserFileFolder(own);
    EXPECT_EQ(UserFileFolder(), own);
}

// Effect templates for kind 1 are looked up in effect/out/ under the program folder, not the user
// folder.
TEST(Settings, EffectTemplatesLieInTheProgramFolder) {
    SettingsFolder settings;
    EXPECT_EQ(EffectFolder(1),
              StoredPath::FromNative(settings.dir.path() + QStringLiteral("/effect/out/")));
}

} // namespace
