#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The settings file "app.ini" in the user file folder (core/ProgramFolder.h): one reader and one
// writer per key. Nothing is kept in memory: each reader reads the file, each writer writes it.
// A reader gives the key's default when the file, section or key is missing, and also when the
// stored value is no number or lies outside what the program can work with. A writer gives False
// when the file could not be written; the file is then left as it was, and the handler of failed
// writes is called.
namespace mdlMain {

// Called with the settings file's path after each write of it that failed. The program installs
// one that tells the user; none (the default) leaves the failure to the writer's result.
void SettingsWriteFailed(std::function<void(const QString& file)> handler);

// [Setting], whole numbers.
std::int32_t GetUndoRedoMaxCount(); // 128; at least 1
bool SaveUndoRedoMaxCount(std::int32_t value);
std::int32_t GetGridWidth(); // 10, canvas pixels; at least 1
bool SaveGridWidth(std::int32_t value);
std::int32_t GetCanvasBlank(); // 32, pixels
bool SaveCanvasBlank(std::int32_t value);
std::int32_t GetMorphFrames(); // 20
bool SaveMorphFrames(std::int32_t value);
std::int32_t GetEditorFontSize(); // 10
bool SaveEditorFontSize(std::int32_t value);
std::int32_t GetDefaultPreview(); // 0 built-in window, 1 browser, else stand-alone player
bool SaveDefaultPreview(std::int32_t value);
std::int32_t GetSymbolFrameWidth(); // 3480, twips
bool SaveSymbolFrameWidth(std::int32_t value);
std::int32_t GetSymbolFrameHeightMode(); // 0
bool SaveSymbolFrameHeightMode(std::int32_t value);
std::int32_t GetLayerTblWidth(); // 4170, twips
bool SaveLayerTblWidth(std::int32_t value);
std::int32_t GetLayerTblHeight(); // 5610, twips
bool SaveLayerTblHeight(std::int32_t value);
std::int32_t GetCanvasWidth(); // 320, pixels; a stage size (core/StageSize.h)
bool SaveCanvasWidth(std::int32_t value);
std::int32_t GetCanvasHeight(); // 320, pixels; a stage size
bool SaveCanvasHeight(std::int32_t value);
std::int32_t GetSWFVersion(); // 6; 4, 6, 7 or 8
bool SaveSWFVersion(std::int32_t value);
std::int32_t GetCanvasScale(); // 100, percent
bool SaveCanvasScale(std::int32_t value);
std::int32_t GetMemoriScale(); // 5, pixels per timeline frame; 3 to 24
bool SaveMemoriScale(std::int32_t value);

// [Setting], flags: any number but 0 reads as true; written "1" or "0".
bool GetFlgLoadSusie(); // off
bool SaveFlgLoadSusie(bool value);
bool GetFlgCanvasBlank(); // on
bool SaveFlgCanvasBlank(bool value);
bool GetFlgLoadMovie(); // on
bool SaveFlgLoadMovie(bool value);
bool GetFlgTopToBottom(); // on
bool SaveFlgTopToBottom(bool value);
bool GetFlgSWFCompress(); // on
bool SaveFlgSWFCompress(bool value);
bool GetFlgMakeHTML(); // off
bool SaveFlgMakeHTML(bool value);
bool GetFlgPrevPrjPath(); // on
bool SaveFlgPrevPrjPath(bool value);
bool GetFlgMouseSelect(); // on
bool SaveFlgMouseSelect(bool value);
bool GetFlgSameKeyFrameSelect(); // off
bool SaveFlgSameKeyFrameSelect(bool value);
bool GetFlgCanvasAA(); // on
bool SaveFlgCanvasAA(bool value);
bool GetFlgCursorFrameDisp(); // off
bool SaveFlgCursorFrameDisp(bool value);
bool GetFlgSusiePriority(); // off
bool SaveFlgSusiePriority(bool value);
bool GetFlgIEPreview(); // off
bool SaveFlgIEPreview(bool value);
bool GetFlgSpecifiedStandAlone(); // off
bool SaveFlgSpecifiedStandAlone(bool value);
bool GetFlgKeyFrameEditVisible(); // on
bool SaveFlgKeyFrameEditVisible(bool value);
bool GetFlgForwardLayerVisible(); // on
bool SaveFlgForwardLayerVisible(bool value);
bool GetFlgBackLayerVisible(); // on
bool SaveFlgBackLayerVisible(bool value);
bool GetFlgGridVisible(); // off
bool SaveFlgGridVisible(bool value);
bool GetFlgGridAdsorp(); // off
bool SaveFlgGridAdsorp(bool value);
bool GetFlgEditTweenLine(); // off
bool SaveFlgEditTweenLine(bool value);
bool GetFlgDispAllTweenLine(); // on
bool SaveFlgDispAllTweenLine(bool value);
bool GetFlgHTMLtoProject(); // off
bool SaveFlgHTMLtoProject(bool value);
bool GetFlgWaveDisp(); // on
bool SaveFlgWaveDisp(bool value);

// [Setting], texts, colours and fractions. Texts come back cut to their buffer: at most 15, 259
// or 31 bytes (16, 260 or 32 with the NUL), never half a character.
std::int32_t GetUndoRedoType();        // 0 for exactly "All" (the default), 1 for any other text
bool SaveUndoRedoType(bool perSprite); // "Sprite" or "All"
QString GetSusiePath();                // ""
bool SaveSusiePath(const QString& value);
// The reader of DefaultFont is mdlMain::GetDefaultFont (core/mdlMain.h), connected by
// InstallSettings.
bool SaveDefaultFont(const QString& value);
QString GetEditorFontName(); // "ＭＳ ゴシック"
bool SaveEditorFontName(const QString& value);
QString GetStandAlonePath(); // ""
bool SaveStandAlonePath(const QString& value);
float GetFPS(); // 24; above 0 and below 256
bool SaveFPS(float value);
// Colours: RGB with red in the low byte, stored "&H" and six hexadecimal digits (blue, green,
// red); bits above the low 24 are not stored.
std::int32_t GetEditorBackColor(); // &HFFFFFF
bool SaveEditorBackColor(std::int32_t value);
std::int32_t GetEditorForeColor(); // &H000000
bool SaveEditorForeColor(std::int32_t value);

// [RecentFile], keys "0" to "15": the recent projects, 0 the latest; "" when missing.
QString GetRecentFile(std::int32_t index);
bool SaveRecentFile(std::int32_t index, const QString& path);

// [ScriptEditor].
bool GetScriptEditorMostTop(); // on
bool SaveScriptEditorMostTop(bool value);
bool GetScriptEditorDocking(); // off
bool SaveScriptEditorDocking(bool value);
bool GetScriptEditorVisible(); // off
bool SaveScriptEditorVisible(bool value);
std::int32_t GetScriptEditorSplitter();            // 0
bool SaveScriptEditorSplitter(std::int32_t value); // 0 removes the key
float GetScriptEditorRatio();                      // 0.5
bool SaveScriptEditorRatio(float value);

// [HTML]: the page written beside a generated movie.
QString GetHtmlSizeUnit(); // "", "pixel" or "percent"
bool SaveHtmlSizeUnit(const QString& value);
std::int32_t GetHtmlWidth(); // 0
bool SaveHtmlWidth(std::int32_t value);
std::int32_t GetHtmlHeight(); // 0
bool SaveHtmlHeight(std::int32_t value);
QString GetHtmlAlign(); // ""
bool SaveHtmlAlign(const QString& value);
QString GetHtmlSAlign(); // ""
bool SaveHtmlSAlign(const QString& value);
bool GetHtmlPlay(); // on
bool SaveHtmlPlay(bool value);
bool GetHtmlLoop(); // on
bool SaveHtmlLoop(bool value);
bool GetHtmlMenu(); // off
bool SaveHtmlMenu(bool value);
QString GetHtmlQuality(); // "high"
bool SaveHtmlQuality(const QString& value);
QString GetHtmlWMode(); // ""
bool SaveHtmlWMode(const QString& value);
QString GetHtmlScale(); // ""
bool SaveHtmlScale(const QString& value);
bool GetHtmlNamedAnchors(); // on
bool SaveHtmlNamedAnchors(bool value);

// The placement of a window: its normal (restored) rectangle in pixels and whether it was
// maximised.
struct WindowPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool zoomed = false;

    bool operator==(const WindowPlacement&) const = default;
};

// Writes left, top, right, bottom and zoomed under `section` ("Window", "PreView", "Trace",
// "ScriptEditor").
bool SaveWindowPlacement(const QString& section, const WindowPlacement& placement);

// The placement stored under `section`; the window's current rectangle stands in for a missing
// key. A rectangle whose left edge lies right of the screen's width or whose top lies below its
// height is moved to 0, 0 with its size kept.
WindowPlacement LoadWindowPlacement(const QString& section, const WindowPlacement& current,
                                    std::int32_t screenWidth, std::int32_t screenHeight);

// The program's version: major "." minor "." revision ".1".
QString GetVersionString();

// Connects what the lower layers read of the settings to the settings file: the default font
// (mdlMain::GetDefaultFont) and the settings of project files (ProjectServices). The program
// calls it once at start-up.
void InstallSettings();

} // namespace mdlMain
