#pragma once

#include "import/image/SymbolBitmap.h"

#include <memory>

class clsFontAdmin;
class clsPropertyText;

// The size rule of auto-sized texts, pixels: a static text's laid-out bounds, a dynamic text's
// lines of glyph advances, a text along a shape the shape's size times its scales.
void UpdateTextSymbolSize(clsFontAdmin& fonts, clsPropertyText& text);
void MeasureTextSymbol(clsFontAdmin& fonts, clsPropertyText& text);

// What the program gives project files: bitmaps through image import, vectors through vector
// import, FLV movies through the movie reader, sounds through sound import, the project's font
// administrator with the texts' outlines and sizes, and the SWF version the writer works with.
// Installed once at start-up (mdlMain::InstallServices).
class ShellProjectServices : public ImageProjectServices {
public:
    ShellProjectServices();

    bool LoadSymbolVector(clsSymbolData& symbol) override;
    std::int32_t LoadSymbolMovie(clsSymbolData& symbol) override;
    bool ReadWaveInfo(clsSymbolData& symbol) override;
    bool ReadMidiInfo(clsSymbolData& symbol, const QString& extension) override;

    void NewFontAdmin(bool blSJis) override;
    // An auto-sized text's size from its font: the text's outlines are added to the font
    // administrator first, so a text read before the project's administrator is made (while a
    // project opens) is measured with its own glyphs.
    void UpdateTextSymbolSize(clsSymbolData& symbol) override;
    void SetOutLine(clsSymbolData& symbol) override;
    std::int32_t CurrentSWFVersion() const override;
    void CurrentSWFVersion(std::int32_t value) override;
    // The timeline's wave display: set from the settings at load and by the options dialog.
    bool blWaveDisp() const override { return blWaveDisp_; }
    void blWaveDisp(bool value) { blWaveDisp_ = value; }
    void MakeWaveDisplayData(clsSymbolData& symbol) override;

    // The open project's font administrator.
    const std::shared_ptr<clsFontAdmin>& inFontAdmin() const { return fonts_; }

    // The installed one; none before start-up installed it.
    static ShellProjectServices* Installed();

private:
    std::shared_ptr<clsFontAdmin> fonts_;
    bool blWaveDisp_ = false;
};
