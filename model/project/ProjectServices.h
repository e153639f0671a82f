#pragma once

#include <QString>

#include <cstdint>

class clsSymbolData;

// The HTML page settings that a project file may carry (section [HTML] of the settings file).
struct HtmlSettings {
    QString SizeUnit;
    std::int32_t WIDTH = 0;
    std::int32_t HEIGHT = 0;
    QString align;
    QString salign;
    bool play = true;
    bool loop = true;
    bool menu = true;
    QString quality;
    QString wmode;
    QString scale;
    bool NamedAnchors = false;

    bool operator==(const HtmlSettings&) const = default;
};

// The settings that project files read and write. The program connects them to the settings
// file at start-up (mdlMain::InstallSettings); until then ProjectServices keeps them in memory.
class ProjectSettings {
public:
    virtual ~ProjectSettings() = default;
    virtual bool GetFlgHTMLtoProject() const = 0;
    virtual HtmlSettings GetHTML() const = 0;
    virtual void SetHTML(const HtmlSettings& value) = 0;
    virtual std::int32_t GetUndoRedoMaxCount() const = 0;
    virtual QString GetVersionString() const = 0;
};

// What opening and saving a project asks of the layers above the model and of the settings
// file: reading media again (bitmaps and sounds from image and sound import, vectors from
// vector import, FLV movies from the movie reader), font outlines and text sizes, the movie-wide
// values kept by the SWF writer and sound import, and the settings. The program installs its
// implementation at start-up. The defaults serve a run without them: media count as read,
// texts keep their sizes, and the values are kept here.
class ProjectServices {
public:
    virtual ~ProjectServices() = default;

    // Media read again at open, for a symbol whose file exists. False (a movie: not 0) fails the
    // symbol; the loader has shown its own message when it has one.
    virtual bool LoadSymbolBitmap(clsSymbolData& symbol);
    virtual bool LoadSymbolVector(clsSymbolData& symbol);
    virtual std::int32_t LoadSymbolMovie(clsSymbolData& symbol);
    // Sounds: "mp3", "wav", "rmp" through the wave reader, "mid", "mld", "mmf" through the MIDI
    // reader with the lower-case extension.
    virtual bool ReadWaveInfo(clsSymbolData& symbol);
    virtual bool ReadMidiInfo(clsSymbolData& symbol, const QString& extension);
    // The waveform of a sound read while the wave display is on.
    virtual bool blWaveDisp() const { return false; }
    virtual void MakeWaveDisplayData(clsSymbolData& symbol);
    // The file filter of the bitmap formats ("description|patterns").
    virtual QString GetBitmapFileFilter() const;

    // Text symbols: the size from the outlines, and the outlines the font administrator keeps.
    virtual void UpdateTextSymbolSize(clsSymbolData& symbol);
    // A new font administrator for an opened or new project (Shift-JIS order below SWF 5).
    virtual void NewFontAdmin(bool blSJis);
    virtual void SetOutLine(clsSymbolData& symbol);

    // The SWF version the writer works with.
    virtual std::int32_t CurrentSWFVersion() const { return swfVersion_; }
    virtual void CurrentSWFVersion(std::int32_t value) { swfVersion_ = value; }

    // Settings: HTML settings kept with the project, the HTML settings themselves, the history
    // limit, and the version text of new-project captions. From the installed settings; without
    // them, values kept here.
    virtual bool GetFlgHTMLtoProject() const;
    virtual HtmlSettings GetHTML() const;
    virtual void SetHTML(const HtmlSettings& value);
    virtual std::int32_t GetUndoRedoMaxCount() const;
    // One undo history per sprite: the mode the main window runs in (InstallUndoMode), never
    // the settings file's option, which applies from the next start. False without a window.
    virtual bool blUndoRedoSprite() const;
    virtual QString GetVersionString() const;

    // The installed services, or defaults when none is installed.
    static ProjectServices& Current();
    // Installs `services` (not owned; it must outlive its installation); nullptr restores the
    // defaults.
    static void Install(ProjectServices* services);
    // Installs the source of the settings (not owned), whichever services are installed; nullptr
    // returns to the values kept here.
    static void InstallSettings(ProjectSettings* settings);
    // Installs where the main window keeps the undo mode it read when it loaded (not owned; it
    // must outlive its installation). Release removes it when it is still the installed one.
    static void InstallUndoMode(const bool* blUndoRedoSprite);
    static void ReleaseUndoMode(const bool* blUndoRedoSprite);

protected:
    bool htmlToProject_ = false;

private:
    std::int32_t swfVersion_ = 8;
    HtmlSettings html_;
};
