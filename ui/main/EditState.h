#pragma once

#include <cstdint>

// The editing state of the main window: which timeline is edited, its selected rows and frames
// and what the last redraws showed. The main window owns the one copy; the timeline, the panels
// and the canvas share it. Rows are 1-based indices in the edited layer list, frames absolute
// frame numbers from 1.
struct EditState {
    // The edited row (anchor of the row selection) and the other end, above or below it; every
    // row between the two, both included, is selected.
    std::int32_t nSelLayer = 1;
    std::int32_t nSelLayerEnd = 1;
    // The frame cursor (anchor of the frame selection) and the other end.
    std::int32_t nSelFrame = 1;
    std::int32_t nSelFrameEnd = 1;
    // The first and last rows drawn by the last full redraw.
    std::int32_t nTopLayer = 1;
    std::int32_t nBottomLayer = 0;
    // End frame of the edited timeline, at least 1.
    std::int32_t nEndFrame = 1;
    // Position in the symbol list of the sprite whose timeline is edited; -1 for the main one.
    std::int32_t nEditSprite = -1;
    // The canvas shows the frame at the cursor.
    bool blCursorFrameDisp = false;
    // The frame the canvas showed last.
    std::int32_t nShownFrame = 0;

    // The canvas. The layer whose object lies under the mouse (row of the edited timeline; 0
    // none).
    std::int32_t nHitLayer = 0;
    // Grid step in stage pixels, at least 1.
    std::int32_t nGridWidth = 10;
    // Margin around the stage in pixels: the setting CanvasBlank while the margin is shown, else 0.
    std::int32_t nCanvasBlank = 0;
    // Clicks on the canvas select the object under the mouse.
    bool blMouseSelect = true;
    // A click selects the key frame of another layer only at the same start frame.
    bool blSameKeyFrameSelect = false;
};
