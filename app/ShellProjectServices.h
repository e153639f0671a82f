#pragma once

#include "import/image/SymbolBitmap.h"

#include <memory>

class clsFontAdmin;

// What the program gives project files: bitmaps through image import, the project's font
// administrator with the texts' outlines, and the SWF version the writer works with. Installed
// once at start-up (mdlMain::InstallServices).
class ShellProjectServices : public ImageProjectServices {
public:
    ShellProjectServices();

    void NewFontAdmin(bool blSJis) override;
    void SetOutLine(clsSymbolData& symbol) override;
    std::int32_t CurrentSWFVersion() const override;
    void CurrentSWFVersion(std::int32_t value) override;

    // The open project's font administrator.
    const std::shared_ptr<clsFontAdmin>& inFontAdmin() const { return fonts_; }

    // The installed one; none before start-up installed it.
    static ShellProjectServices* Installed();

private:
    std::shared_ptr<clsFontAdmin> fonts_;
};
