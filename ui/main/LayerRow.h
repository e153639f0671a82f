#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <map>

class clsLayer;
class clsLayerObject;
class clsObjSound;
class clsPropertySound;
class clsSymbolData;
class PictureBox;

// The drawing of a layer's two rows: its row of the layer table and its row of the timeline.
// Both surfaces measure in pixels; a row with Top = T paints y = T + 1 to T + 17 and its
// separator at T + 18. In the timeline, with F the first frame shown and w pixels per frame,
// frame f takes x = (f - F) × w to (f - F + 1) × w - 2 and its separator lies at
// (f - F + 1) × w - 1. The drawing stores this geometry in the layer (Top, Bottom, FirstFrame,
// LastFrame, FrameWidth, ColumnsX, ExpandBoxX), which the layer's hit tests measure against.
namespace LayerRow {

// What the rows read besides the layer.
struct Context {
    // The 13 × 13 pictures by resource number: 101 and 102 the empty and ticked white check
    // boxes, 104 the grey ticked one, 110 and 111 the closed and open folder, 112 to 121 the
    // type icons. A missing picture draws nothing.
    std::map<std::int32_t, QImage> ResBitmaps;
    // Frames per second of the project; the waveform needs it above 0.
    float ProjectFPS = 12.0F;
    // The timeline shows the waveform of streamed sounds.
    bool blWaveDisp = false;
};

// Row geometry (pixels).
inline constexpr std::int32_t RowHeight = 18;
// Width of the table's right-hand columns: visibility box 16, type 51, mask depth 24, export 32.
inline constexpr std::int32_t ColumnsWidth = 123;

// Colours (red in the low byte).
inline constexpr std::uint32_t GridColour = 0xC0C0C0u;        // table lines; hidden layer text
inline constexpr std::uint32_t DarkLineColour = 0x4F4F4Fu;    // row separator, tenth frames
inline constexpr std::uint32_t FrameLineColour = 0xAFAFAFu;   // other frame lines and ticks
inline constexpr std::uint32_t KeyFrameColour = 0x0000FFu;    // red
inline constexpr std::uint32_t TweenSpanColour = 0xCFCFFFu;   // (255, 207, 207)
inline constexpr std::uint32_t SpanColour = 0xCFCFCFu;
inline constexpr std::uint32_t SelectedFill = 0xFF8080u;      // (128, 128, 255)
inline constexpr std::uint32_t SelectedDisabledFill = 0xFFE0E0u; // (224, 224, 255)
inline constexpr std::uint32_t SelectedDisabledPen = 0xFF0000u;  // (0, 0, 255)
inline constexpr std::uint32_t HatchColour = 0x555555u;
inline constexpr std::uint32_t HatchDragColour = 0xFEFEFEu;
inline constexpr std::uint32_t WaveColour = 0xFF0000u;        // (0, 0, 255)
inline constexpr std::uint32_t FolderTextColour = 0x008000u;
inline constexpr std::uint32_t BackgroundIconPen = 0x646464u;

// Pixel size of a font of `points` on the 96-dot screen the layout was made for.
std::int32_t PixelSizeOfPoints(double points);
// Sets the surface's font to `points`, bold or not, drawn without smoothing.
void SetFont(PictureBox& surface, double points, bool bold);
// TextHeight("A") of the surface's font, in pixels.
std::int32_t TextHeight(const PictureBox& surface);
// One line of text centred both ways in the rectangle (right and bottom left out) and cut to
// it, without a background box.
void DrawCentredText(PictureBox& surface, std::int32_t left, std::int32_t top,
                     std::int32_t right, std::int32_t bottom, const QString& text,
                     std::uint32_t colour);

// Draws both rows with the row's top at Top, the timeline from frame SFrameNum at Width pixels
// per frame. SelectFrame0 and SelectFrame1: the frame cursor and the other end of the frame
// selection for the edited row, -2 and -2 for another selected row, 0 and 0 otherwise (with
// SelectFrame1 0 the row counts as unselected). Returns the next row's top, Top + 18.
std::int32_t DispRow(clsLayer& layer, PictureBox& picDataTbl, PictureBox& picTimeLine,
                     std::int32_t Top, std::int32_t SFrameNum, std::int32_t Width,
                     std::int32_t SelectFrame0, std::int32_t SelectFrame1, const Context& context);
// The table row again when it is on screen: blSelect 0 unselected, -2 selected, any other
// value the edited row.
void ReDrawData(clsLayer& layer, PictureBox& picDataTbl, std::int32_t blSelect,
                const Context& context);
// The timeline row again when it is on screen; an SFrameNum other than 0 first takes the new
// first frame and frame width.
void ReDrawTimeLine(clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                    std::int32_t SelectFrame1, std::int32_t SFrameNum, std::int32_t Width,
                    const Context& context);
// Paints the row's band of the timeline in the symbol's row colour.
void ClearTimeLineBack(const clsLayer& layer, PictureBox& picTimeLine);

// The parts of the rows.
void DrawClippedText(PictureBox& surface, std::int32_t top, std::int32_t left,
                     std::int32_t width, std::int32_t height, const QString& text,
                     std::uint32_t colour);
void DrawTypeIcon(clsLayer& layer, PictureBox& surface, std::int32_t left, std::int32_t top,
                  std::int32_t width, const Context& context);
void DrawDataRow(clsLayer& layer, PictureBox& picDataTbl, std::int32_t blSelect,
                 const Context& context);
void DrawTimeLineRow(const clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                     std::int32_t SelectFrame1, const Context& context);
void DrawFolderRow(const clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                   std::int32_t SelectFrame1);
void DrawSelectRange(const clsLayer& layer, PictureBox& surface, std::int32_t from,
                     std::int32_t to);
// The waveform of a streamed sound key frame from fromFrame to toFrame: one stroke per pixel
// column from the largest to the smallest byte of the waveform file the column covers. False
// when nothing could be drawn (no waveform file, a frame rate of 0 or below, a failure); the
// stretch then gets its text.
bool DrawSoundWave(const clsLayer& layer, PictureBox& picTimeLine, clsSymbolData& symbol,
                   const clsObjSound& sound, std::int32_t fromFrame, std::int32_t toFrame,
                   const Context& context);

} // namespace LayerRow
