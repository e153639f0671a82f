/*
 * Reads and writes the program's settings in the INI file app.ini of the user file folder, with
 * one getter and one saver per key in the Setting, RecentFile, ScriptEditor and HTML sections,
 * plus window placements. Each getter goes back to the file on every call and passes its own
 * default, and some also apply an acceptance test that turns a rejected value into that default.
 * Each saver returns whether the write succeeded and, on failure, calls the handler set by
 * SettingsWriteFailed with the file's path. InstallSettings gives the project code an object and a
 * font source that read through these same functions, so nothing is cached.
 */
#include "model/settings/mdlMainSettings.h"

#include "core/ProgramFolder.h"
#include "core/StageSize.h"
#include "core/mdlMain.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"
#include "model/project/ProjectServices.h"
#include "platform/ini/PrivateProfile.h"

#include <QDir>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace mdlMain {
namespace {

// Section names of the settings file; every key below lives in one of these four, except the
// window placements, whose section the caller names.
const QString kSetting = QStringLiteral("Setting");
const QString kRecentFile = QStringLiteral("RecentFile");
const QString kScriptEditor = QStringLiteral("ScriptEditor");
const QString kHTML = QStringLiteral("HTML");

// Buffer sizes of the text keys, the terminating NUL included.
constexpr std::int32_t kPathBuffer = 260;
constexpr std::int32_t kColourBuffer = 9;

// Formed anew on each call: the folder may change while the program runs (tests).
QString settingsFile() {
    // The file name is joined to whatever UserFileFolder returns at this moment, so a folder
    // change takes effect on the next read or write.
    return QDir(UserFileFolder()).filePath(QStringLiteral("app.ini"));
}

// A function-local static, so the handler exists on first use whatever order this file's globals
// are initialised in; it stays empty until SettingsWriteFailed sets it.
std::function<void(const QString&)>& writeFailedHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

// Every writer's result passes through here.
bool reported(bool written) {
    // The handler runs only for a failed write and only when one is installed; the result passes
    // through unchanged either way.
    if (!written && writeFailedHandler())
        writeFailedHandler()(settingsFile());
    return written;
}

using Accept = std::function<bool(double)>;

// The value reaches the acceptance test as a double; the default itself is never tested. Example:
// GridWidth=0 fails atLeastOne, so GetGridWidth returns 10.
std::int32_t readInt(const QString& section, const char* key, std::int32_t defaultValue,
                     const Accept& accept = {}) {
    const std::int32_t v =
        ini::GetPrivateProfileInt(section, QString::fromLatin1(key), defaultValue, settingsFile());
    return !accept || accept(v) ? v : defaultValue;
}

bool readFlag(const QString& section, const char* key, bool defaultValue) {
    // Any nonzero number counts as set, so "2" or "-1" reads true; a missing key gives the default
    // as 1 or 0.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

QString readText(const QString& section, const char* key, const QString& defaultText,
                 std::int32_t size) {
    return ini::GetPrivateProfileString(section, QString::fromLatin1(key), defaultText, size,
                                        settingsFile());
}

// A number as a Single; a text that is no number (decimal, or "&H" hexadecimal) or a number that
// a Single cannot hold reads as the default.
float readFraction(const QString& section, const char* key, float defaultValue, std::int32_t size,
                   const Accept& accept = {}) {
    // The default goes in as its text form, so a missing key parses back to the default itself.
    const auto v = vb::ParseNumber(readText(section, key, vb::CStr(defaultValue), size));
    // Written as a negated <= so that NaN, for which every comparison is false, is rejected too; a
    // magnitude such as 1e39 is rejected because the cast to float could not hold it.
    if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max()))
        return defaultValue;
    // The test sees the value after narrowing to float, the same value that is returned.
    const auto f = static_cast<float>(*v);
    return !accept || accept(f) ? f : defaultValue;
}

// Every text, number, flag, fraction and colour write ends here, so each failure reaches the
// handler exactly once.
bool writeText(const QString& section, const char* key, const QString& value) {
    return reported(
        ini::WritePrivateProfileString(section, QString::fromLatin1(key), value, settingsFile()));
}

bool writeInt(const QString& section, const char* key, std::int32_t value) {
    return writeText(section, key, QString::number(value));
}

bool writeFlag(const QString& section, const char* key, bool value) {
    // Writes "1" or "0"; readFlag accepts any nonzero number as true.
    return writeText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool writeFraction(const QString& section, const char* key, float value) {
    return writeText(section, key, vb::CStr(value));
}

std::int32_t readColour(const char* key, std::int32_t defaultValue) {
    // "&H" and six digits fill the buffer; a value beyond 24 bits is no colour.
    const auto v = vb::ParseNumber(readText(kSetting, key, QString(), kColourBuffer));
    // A negative value or one beyond 24 bits, such as "&H1000000", falls back to the default, as
    // does a text that is no number.
    if (!v || *v < 0 || *v > 0xFFFFFF)
        return defaultValue;
    return vb::CLng(*v);
}

bool writeColour(const char* key, std::int32_t value) {
    // Only the low 24 bits are written: 0x12ABCDEF becomes "&HABCDEF", and 255 becomes "&H0000FF"
    // through the six-digit zero padding and upper-case digits.
    const auto rgb = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    return writeText(kSetting, key,
                     QStringLiteral("&H") +
                         QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper());
}

// The acceptance test of UndoRedoMaxCount and GridWidth: 0 or a negative value reads as the key's
// default.
bool atLeastOne(double v) {
    return v >= 1;
}

// The default of the editor font and of the DefaultFont key read in InstallSettings.
const QString kDefaultFont = QStringLiteral("ＭＳ ゴシック");

} // namespace

// Replaces any earlier handler; an empty function turns reporting off.
void SettingsWriteFailed(std::function<void(const QString& file)> handler) {
    writeFailedHandler() = std::move(handler);
}

// [Setting], whole numbers.
std::int32_t GetUndoRedoMaxCount() {
    return readInt(kSetting, "UndoRedoMaxCount", 128, atLeastOne);
}
bool SaveUndoRedoMaxCount(std::int32_t v) {
    return writeInt(kSetting, "UndoRedoMaxCount", v);
}
std::int32_t GetGridWidth() {
    return readInt(kSetting, "GridWidth", 10, atLeastOne);
}
bool SaveGridWidth(std::int32_t v) {
    return writeInt(kSetting, "GridWidth", v);
}
std::int32_t GetCanvasBlank() {
    // No acceptance test: any integer the file holds is returned, negative ones included.
    return readInt(kSetting, "CanvasBlank", 32);
}
bool SaveCanvasBlank(std::int32_t v) {
    return writeInt(kSetting, "CanvasBlank", v);
}
std::int32_t GetMorphFrames() {
    return readInt(kSetting, "MorphFrames", 20);
}
bool SaveMorphFrames(std::int32_t v) {
    return writeInt(kSetting, "MorphFrames", v);
}
std::int32_t GetEditorFontSize() {
    return readInt(kSetting, "EditorFontSize", 10);
}
bool SaveEditorFontSize(std::int32_t v) {
    return writeInt(kSetting, "EditorFontSize", v);
}
std::int32_t GetDefaultPreview() {
    return readInt(kSetting, "DefaultPreview", 0);
}
bool SaveDefaultPreview(std::int32_t v) {
    return writeInt(kSetting, "DefaultPreview", v);
}
std::int32_t GetSymbolFrameWidth() {
    return readInt(kSetting, "SymbolFrameWidth", 3480);
}
bool SaveSymbolFrameWidth(std::int32_t v) {
    return writeInt(kSetting, "SymbolFrameWidth", v);
}
std::int32_t GetSymbolFrameHeightMode() {
    return readInt(kSetting, "SymbolFrameHeightMode", 0);
}
bool SaveSymbolFrameHeightMode(std::int32_t v) {
    return writeInt(kSetting, "SymbolFrameHeightMode", v);
}
std::int32_t GetLayerTblWidth() {
    return readInt(kSetting, "LayerTblWidth", 4170);
}
bool SaveLayerTblWidth(std::int32_t v) {
    return writeInt(kSetting, "LayerTblWidth", v);
}
std::int32_t GetLayerTblHeight() {
    return readInt(kSetting, "LayerTblHeight", 5610);
}
bool SaveLayerTblHeight(std::int32_t v) {
    return writeInt(kSetting, "LayerTblHeight", v);
}
std::int32_t GetCanvasWidth() {
    // StageSize::Accepts decides which widths are allowed; a rejected one reads as 320, and the
    // canvas height below works the same way.
    return readInt(kSetting, "CanvasWidth", 320, StageSize::Accepts);
}
bool SaveCanvasWidth(std::int32_t v) {
    return writeInt(kSetting, "CanvasWidth", v);
}
std::int32_t GetCanvasHeight() {
    return readInt(kSetting, "CanvasHeight", 320, StageSize::Accepts);
}
bool SaveCanvasHeight(std::int32_t v) {
    return writeInt(kSetting, "CanvasHeight", v);
}
std::int32_t GetSWFVersion() {
    // Only 4, 6, 7 and 8 are accepted; a file value of 5 reads as 6.
    return readInt(kSetting, "SWFVersion", 6,
                   [](double v) { return v == 4 || v == 6 || v == 7 || v == 8; });
}
bool SaveSWFVersion(std::int32_t v) {
    return writeInt(kSetting, "SWFVersion", v);
}
std::int32_t GetCanvasScale() {
    return readInt(kSetting, "CanvasScale", 100);
}
bool SaveCanvasScale(std::int32_t v) {
    return writeInt(kSetting, "CanvasScale", v);
}
std::int32_t GetMemoriScale() {
    // Accepted from 3 to 24 inclusive; 2 or 25 read as 5.
    return readInt(kSetting, "MemoriScale", 5, [](double v) { return v >= 3 && v <= 24; });
}
bool SaveMemoriScale(std::int32_t v) {
    return writeInt(kSetting, "MemoriScale", v);
}

// [Setting], flags.
bool GetFlgLoadSusie() {
    // Flags default per key; the file value is read through readFlag, so any nonzero number means
    // on.
    return readFlag(kSetting, "flgLoadSusie", false);
}
bool SaveFlgLoadSusie(bool v) {
    return writeFlag(kSetting, "flgLoadSusie", v);
}
bool GetFlgCanvasBlank() {
    return readFlag(kSetting, "flgCanvasBlank", true);
}
bool SaveFlgCanvasBlank(bool v) {
    return writeFlag(kSetting, "flgCanvasBlank", v);
}
bool GetFlgLoadMovie() {
    return readFlag(kSetting, "flgLoadMovie", true);
}
bool SaveFlgLoadMovie(bool v) {
    return writeFlag(kSetting, "flgLoadMovie", v);
}
bool GetFlgTopToBottom() {
    return readFlag(kSetting, "flgTopToBottom", true);
}
bool SaveFlgTopToBottom(bool v) {
    return writeFlag(kSetting, "flgTopToBottom", v);
}
bool GetFlgSWFCompress() {
    return readFlag(kSetting, "flgSWFCompress", true);
}
bool SaveFlgSWFCompress(bool v) {
    return writeFlag(kSetting, "flgSWFCompress", v);
}
bool GetFlgMakeHTML() {
    return readFlag(kSetting, "flgMakeHTML", false);
}
bool SaveFlgMakeHTML(bool v) {
    return writeFlag(kSetting, "flgMakeHTML", v);
}
bool GetFlgPrevPrjPath() {
    return readFlag(kSetting, "flgPrevPrjPath", true);
}
bool SaveFlgPrevPrjPath(bool v) {
    return writeFlag(kSetting, "flgPrevPrjPath", v);
}
bool GetFlgMouseSelect() {
    return readFlag(kSetting, "flgMouseSelect", true);
}
bool SaveFlgMouseSelect(bool v) {
    return writeFlag(kSetting, "flgMouseSelect", v);
}
bool GetFlgSameKeyFrameSelect() {
    return readFlag(kSetting, "flgSameKeyFrameSelect", false);
}
bool SaveFlgSameKeyFrameSelect(bool v) {
    return writeFlag(kSetting, "flgSameKeyFrameSelect", v);
}
bool GetFlgCanvasAA() {
    return readFlag(kSetting, "flgCanvasAA", true);
}
bool SaveFlgCanvasAA(bool v) {
    return writeFlag(kSetting, "flgCanvasAA", v);
}
bool GetFlgCursorFrameDisp() {
    return readFlag(kSetting, "flgCursorFrameDisp", false);
}
bool SaveFlgCursorFrameDisp(bool v) {
    return writeFlag(kSetting, "flgCursorFrameDisp", v);
}
bool GetFlgSusiePriority() {
    return readFlag(kSetting, "flgSusiePriority", false);
}
bool SaveFlgSusiePriority(bool v) {
    return writeFlag(kSetting, "flgSusiePriority", v);
}
bool GetFlgIEPreview() {
    return readFlag(kSetting, "flgIEPreview", false);
}
bool SaveFlgIEPreview(bool v) {
    return writeFlag(kSetting, "flgIEPreview", v);
}
bool GetFlgSpecifiedStandAlone() {
    return readFlag(kSetting, "flgSpecifiedStandAlone", false);
}
bool SaveFlgSpecifiedStandAlone(bool v) {
    return writeFlag(kSetting, "flgSpecifiedStandAlone", v);
}
bool GetFlgKeyFrameEditVisible() {
    return readFlag(kSetting, "flgKeyFrameEditVisible", true);
}
bool SaveFlgKeyFrameEditVisible(bool v) {
    return writeFlag(kSetting, "flgKeyFrameEditVisible", v);
}
bool GetFlgForwardLayerVisible() {
    return readFlag(kSetting, "flgForwardLayerVisible", true);
}
bool SaveFlgForwardLayerVisible(bool v) {
    return writeFlag(kSetting, "flgForwardLayerVisible", v);
}
bool GetFlgBackLayerVisible() {
    return readFlag(kSetting, "flgBackLayerVisible", true);
}
bool SaveFlgBackLayerVisible(bool v) {
    return writeFlag(kSetting, "flgBackLayerVisible", v);
}
bool GetFlgGridVisible() {
    return readFlag(kSetting, "flgGridVisible", false);
}
bool SaveFlgGridVisible(bool v) {
    return writeFlag(kSetting, "flgGridVisible", v);
}
bool GetFlgGridAdsorp() {
    return readFlag(kSetting, "flgGridAdsorp", false);
}
bool SaveFlgGridAdsorp(bool v) {
    return writeFlag(kSetting, "flgGridAdsorp", v);
}
bool GetFlgEditTweenLine() {
    return readFlag(kSetting, "flgEditTweenLine", false);
}
bool SaveFlgEditTweenLine(bool v) {
    return writeFlag(kSetting, "flgEditTweenLine", v);
}
bool GetFlgDispAllTweenLine() {
    return readFlag(kSetting, "flgDispAllTweenLine", true);
}
bool SaveFlgDispAllTweenLine(bool v) {
    return writeFlag(kSetting, "flgDispAllTweenLine", v);
}
bool GetFlgHTMLtoProject() {
    return readFlag(kSetting, "flgHTMLtoProject", false);
}
bool SaveFlgHTMLtoProject(bool v) {
    return writeFlag(kSetting, "flgHTMLtoProject", v);
}
bool GetFlgWaveDisp() {
    return readFlag(kSetting, "flgWaveDisp", true);
}
bool SaveFlgWaveDisp(bool v) {
    return writeFlag(kSetting, "flgWaveDisp", v);
}

// [Setting], texts, colours and fractions.
std::int32_t GetUndoRedoType() {
    // Exactly "All", letter case included.
    return readText(kSetting, "UndoRedoType", QStringLiteral("All"), 16) == u"All" ? 0 : 1;
}
// Round trip with GetUndoRedoType: true writes "Sprite", which reads back as 1; false writes
// "All", which reads back as 0.
bool SaveUndoRedoType(bool perSprite) {
    return writeText(kSetting, "UndoRedoType",
                     perSprite ? QStringLiteral("Sprite") : QStringLiteral("All"));
}
QString GetSusiePath() {
    // Empty when the key is missing; no check that the path exists.
    return readText(kSetting, "SusiePath", QString(), kPathBuffer);
}
bool SaveSusiePath(const QString& v) {
    return writeText(kSetting, "SusiePath", v);
}
// There is no getter here; the key is read through the font source installed by InstallSettings.
bool SaveDefaultFont(const QString& v) {
    return writeText(kSetting, "DefaultFont", v);
}
QString GetEditorFontName() {
    return readText(kSetting, "EditorFontName", kDefaultFont, kPathBuffer);
}
bool SaveEditorFontName(const QString& v) {
    return writeText(kSetting, "EditorFontName", v);
}
QString GetStandAlonePath() {
    return readText(kSetting, "StandAlonePath", QString(), kPathBuffer);
}
bool SaveStandAlonePath(const QString& v) {
    return writeText(kSetting, "StandAlonePath", v);
}
float GetFPS() {
    // The movie header holds the rate times 256 in 16 bits; 0 would divide by zero.
    return readFraction(kSetting, "FPS", 24.0f, 64, [](double v) { return v > 0 && v < 256; });
}
// Written in the text form of vb::CStr and read back by readFraction, where a value outside the
// open range 0 to 256 reads as 24.
bool SaveFPS(float v) {
    return writeFraction(kSetting, "FPS", v);
}
std::int32_t GetEditorBackColor() {
    // A missing or invalid colour gives white for the back colour and black for the fore colour
    // below.
    return readColour("EditorBackColor", 0xFFFFFF);
}
bool SaveEditorBackColor(std::int32_t v) {
    return writeColour("EditorBackColor", v);
}
std::int32_t GetEditorForeColor() {
    return readColour("EditorForeColor", 0x000000);
}
bool SaveEditorForeColor(std::int32_t v) {
    return writeColour("EditorForeColor", v);
}

// [RecentFile].
QString GetRecentFile(std::int32_t index) {
    // The keys are the decimal index, so index 3 reads key "3"; an empty text comes back for a
    // missing entry.
    return ini::GetPrivateProfileString(kRecentFile, QString::number(index), QString(), kPathBuffer,
                                        settingsFile());
}
// Goes through reported like writeText, so a failed write reaches the handler.
bool SaveRecentFile(std::int32_t index, const QString& path) {
    return reported(
        ini::WritePrivateProfileString(kRecentFile, QString::number(index), path, settingsFile()));
}

// [ScriptEditor].
bool GetScriptEditorMostTop() {
    return readFlag(kScriptEditor, "MostTop", true);
}
bool SaveScriptEditorMostTop(bool v) {
    return writeFlag(kScriptEditor, "MostTop", v);
}
bool GetScriptEditorDocking() {
    return readFlag(kScriptEditor, "Docking", false);
}
bool SaveScriptEditorDocking(bool v) {
    return writeFlag(kScriptEditor, "Docking", v);
}
bool GetScriptEditorVisible() {
    return readFlag(kScriptEditor, "Visible", false);
}
bool SaveScriptEditorVisible(bool v) {
    return writeFlag(kScriptEditor, "Visible", v);
}
std::int32_t GetScriptEditorSplitter() {
    return readInt(kScriptEditor, "Splitter", 0);
}
bool SaveScriptEditorSplitter(std::int32_t v) {
    // Zero deletes the key instead of writing "0"; since a missing key reads as 0,
    // GetScriptEditorSplitter still returns the saved value.
    if (v == 0)
        return reported(ini::WritePrivateProfileString(kScriptEditor, u"Splitter", std::nullopt,
                                                       settingsFile()));
    return writeInt(kScriptEditor, "Splitter", v);
}
float GetScriptEditorRatio() {
    // No acceptance test: any finite number a float can hold is returned, and "abc" reads as 0.5.
    return readFraction(kScriptEditor, "EditorRatio", 0.5f, kPathBuffer);
}
bool SaveScriptEditorRatio(float v) {
    return writeFraction(kScriptEditor, "EditorRatio", v);
}

// [HTML].
QString GetHtmlSizeUnit() {
    // The HTML texts default to empty except quality, which defaults to "high"; WIDTH and HEIGHT
    // default to 0.
    return readText(kHTML, "SizeUnit", QString(), 32);
}
bool SaveHtmlSizeUnit(const QString& v) {
    return writeText(kHTML, "SizeUnit", v);
}
std::int32_t GetHtmlWidth() {
    return readInt(kHTML, "WIDTH", 0);
}
bool SaveHtmlWidth(std::int32_t v) {
    return writeInt(kHTML, "WIDTH", v);
}
std::int32_t GetHtmlHeight() {
    return readInt(kHTML, "HEIGHT", 0);
}
bool SaveHtmlHeight(std::int32_t v) {
    return writeInt(kHTML, "HEIGHT", v);
}
QString GetHtmlAlign() {
    return readText(kHTML, "align", QString(), 16);
}
bool SaveHtmlAlign(const QString& v) {
    return writeText(kHTML, "align", v);
}
QString GetHtmlSAlign() {
    return readText(kHTML, "salign", QString(), 16);
}
bool SaveHtmlSAlign(const QString& v) {
    return writeText(kHTML, "salign", v);
}
bool GetHtmlPlay() {
    return readFlag(kHTML, "play", true);
}
bool SaveHtmlPlay(bool v) {
    return writeFlag(kHTML, "play", v);
}
bool GetHtmlLoop() {
    return readFlag(kHTML, "loop", true);
}
bool SaveHtmlLoop(bool v) {
    return writeFlag(kHTML, "loop", v);
}
bool GetHtmlMenu() {
    return readFlag(kHTML, "menu", false);
}
bool SaveHtmlMenu(bool v) {
    return writeFlag(kHTML, "menu", v);
}
QString GetHtmlQuality() {
    return readText(kHTML, "quality", QStringLiteral("high"), 32);
}
bool SaveHtmlQuality(const QString& v) {
    return writeText(kHTML, "quality", v);
}
QString GetHtmlWMode() {
    return readText(kHTML, "wmode", QString(), 32);
}
bool SaveHtmlWMode(const QString& v) {
    return writeText(kHTML, "wmode", v);
}
QString GetHtmlScale() {
    return readText(kHTML, "scale", QString(), 32);
}
bool SaveHtmlScale(const QString& v) {
    return writeText(kHTML, "scale", v);
}
bool GetHtmlNamedAnchors() {
    return readFlag(kHTML, "NamedAnchors", true);
}
bool SaveHtmlNamedAnchors(bool v) {
    return writeFlag(kHTML, "NamedAnchors", v);
}

// Window placement.
bool SaveWindowPlacement(const QString& section, const WindowPlacement& p) {
    // Each key is written even when one before it failed; the result says whether all were.
    bool ok = writeInt(section, "left", p.left);
    // The write comes before && ok so that it still runs after an earlier failure; ok && write
    // would skip it.
    ok = writeInt(section, "top", p.top) && ok;
    ok = writeInt(section, "right", p.right) && ok;
    ok = writeInt(section, "bottom", p.bottom) && ok;
    return writeFlag(section, "zoomed", p.zoomed) && ok;
}

WindowPlacement LoadWindowPlacement(const QString& section, const WindowPlacement& current,
                                    std::int32_t screenWidth, std::int32_t screenHeight) {
    WindowPlacement p;
    // Each coordinate falls back to the window's current value when its key is missing.
    p.left = readInt(section, "left", current.left);
    p.top = readInt(section, "top", current.top);
    p.right = readInt(section, "right", current.right);
    p.bottom = readInt(section, "bottom", current.bottom);
    // A window whose left edge lies past the screen width or whose top lies past the screen height
    // is moved to the origin with its size kept. Example: left 2000, right 2800 on a 1920-wide
    // screen gives left 0, right 800. A negative left or top is kept as read.
    if (p.left > screenWidth || p.top > screenHeight) {
        p.right = vb::SubWrap(p.right, p.left);
        p.bottom = vb::SubWrap(p.bottom, p.top);
        p.left = 0;
        p.top = 0;
    }
    // Read apart from the moved coordinates, so a window restored to the origin keeps its zoomed
    // flag.
    p.zoomed = readFlag(section, "zoomed", false);
    return p;
}

QString GetVersionString() {
    // Joined at compile time with ".1", so QUILLO_VERSION must expand to a string literal.
    return QStringLiteral(QUILLO_VERSION ".1");
}

namespace {

// The settings of project files, read from and written to the settings file on each call.
class SettingsFile final : public ProjectSettings {
public:
    // Each override calls the free function of the same name, so project code sees the file's
    // current contents.
    bool GetFlgHTMLtoProject() const override { return mdlMain::GetFlgHTMLtoProject(); }
    HtmlSettings GetHTML() const override {
        // Twelve separate reads of the file, one per field, each with its own default and limits.
        HtmlSettings h;
        h.SizeUnit = GetHtmlSizeUnit();
        h.WIDTH = GetHtmlWidth();
        h.HEIGHT = GetHtmlHeight();
        h.align = GetHtmlAlign();
        h.salign = GetHtmlSAlign();
        h.play = GetHtmlPlay();
        h.loop = GetHtmlLoop();
        h.menu = GetHtmlMenu();
        h.quality = GetHtmlQuality();
        h.wmode = GetHtmlWMode();
        h.scale = GetHtmlScale();
        h.NamedAnchors = GetHtmlNamedAnchors();
        return h;
    }
    void SetHTML(const HtmlSettings& h) override {
        // The savers' results are dropped here, but each failure has already gone to the
        // write-failure handler through reported.
        SaveHtmlSizeUnit(h.SizeUnit);
        SaveHtmlWidth(h.WIDTH);
        SaveHtmlHeight(h.HEIGHT);
        SaveHtmlAlign(h.align);
        SaveHtmlSAlign(h.salign);
        SaveHtmlPlay(h.play);
        SaveHtmlLoop(h.loop);
        SaveHtmlMenu(h.menu);
        SaveHtmlQuality(h.quality);
        SaveHtmlWMode(h.wmode);
        SaveHtmlScale(h.scale);
        SaveHtmlNamedAnchors(h.NamedAnchors);
    }
    std::int32_t GetUndoRedoMaxCount() const override { return mdlMain::GetUndoRedoMaxCount(); }
    QString GetVersionString() const override { return mdlMain::GetVersionString(); }
};

} // namespace

void InstallSettings() {
    // A function-local static, so the pointer given to ProjectServices stays valid until the
    // program ends; a second call installs the same object again.
    static SettingsFile settings;
    ProjectServices::InstallSettings(&settings);
    // The DefaultFont key is read each time the source is called, giving the default font when the
    // key is missing.
    SetDefaultFontSource(
        [] { return readText(kSetting, "DefaultFont", kDefaultFont, kPathBuffer); });
}

} // namespace mdlMain
