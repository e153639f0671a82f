#pragma once

#include <QString>

#include <cstdint>

// What the main window and its timeline use of the canvas: the edit movie of the shown frame,
// its off-screen picture and the overlay drawn on it. The canvas installs itself into the main
// window's seams; until then the window has no canvas and skips these calls.
class CanvasEditing {
public:
    virtual ~CanvasEditing() = default;

    // Shows a frame of the edited timeline: writes its one-frame edit movie, draws it and redraws
    // stage, grid and handles; 0 is the cursor frame when the canvas follows the cursor, else the
    // start of the edited layer's selected key frame. The frame shown goes to nShownFrame.
    virtual void ShowEditSWFBitmap(std::int32_t frame) = 0;
    // Patches only the edited layer's placement in the kept edit movie (a full rebuild when the
    // cursor frame is shown).
    virtual void ShowEditSWFBitmap2() = 0;
    // Redraws from the off-screen frame picture at the current zoom, without a new edit movie.
    virtual void ShowEditSwf() = 0;
    // The edited canvas size in pixels: scroll ranges, the edit movie builder and the off-screen
    // picture of stage plus margins.
    virtual void SetCanvasSize(std::int32_t width, std::int32_t height) = 0;
    // Loads the edit movie "_edit.swf" again and stops it.
    virtual void LoadEditSwf() = 0;
    virtual void DrawFlashToPicture() = 0;
    // The hidden player's drawing quality: 1 anti-aliased, 0 not. SetCanvasSize takes it from
    // the setting flgCanvasAA; the options dialog changes it without a new size.
    virtual void Quality(std::int32_t value) = 0;

    // Whether the edit handles are drawn over the frame (not while a dialog edits the element).
    virtual void blEditBounds(bool value) { (void)value; }

    // The editing handles' option to draw the motion lines of the neighbouring key frames too.
    virtual bool blDrawAllLine() const = 0;
    virtual void blDrawAllLine(bool value) = 0;

    // The view options' handlers, called without arguments; the zoom list's also runs when the
    // mouse wheel changes its index.
    virtual void chkGrid_Click() = 0;
    virtual void mnuMouseSelect_Click() = 0;
    virtual void mnuDispAllLine_Click() = 0;
    virtual void mnuCurFrameDisp_Click() = 0;
    virtual void mnuCanvasBlank_Click() = 0;
    virtual void cboCanvasScale_Click() = 0;

    // The folder of the edit-view and preview files (native), ending with a separator.
    virtual QString GetEditSwfFolder() const = 0;
    // The background the canvas set from the background layer (0xRRGGBB).
    virtual std::int32_t BackgroundColor() const = 0;
};
