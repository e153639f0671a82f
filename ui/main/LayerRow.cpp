/*
 * Paints one layer's row of the layer table and its row of the timeline onto two PictureBox
 * images, and records the row's pixel and frame geometry in the layer. DispRow is the full pass:
 * it stores Top, Bottom and the frame range, draws the table row, clears the timeline band, then
 * draws either the folder summary or the key frame row, and each of those ends with the hatched
 * selection range. ReDrawData and ReDrawTimeLine repaint one side from the geometry a DispRow
 * already stored. Timeline drawing walks the key frames in start order from the first one that can
 * reach the view. A streamed sound's stretch may show its waveform, read from a memory-mapped
 * file, in place of its text.
 */
#include "ui/main/LayerRow.h"

#include "core/clsFileMap.h"
#include "core/vb/rounding.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/mdlMsimg32.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <span>

namespace LayerRow {
namespace {

// The colour DrawDataRow treats as no custom row colour, and the colour passed for the inverted
// tree dots.
constexpr std::int32_t White = 0xFFFFFF;

// Converts a colour in the header's layout, red in the low byte, to the QRgb the scanline writer
// takes; SysColor values such as Highlight go through it too.
QRgb rgb(std::uint32_t colour) {
    return SysColor::ToQColor(colour).rgb();
}

// Pixel coordinates computed from 32-bit frame numbers can pass the int range; far off the
// surface only their side matters.
int px(std::int64_t v) {
    // Clamping to ±2^30 rather than the int limits leaves room for small offsets added to the
    // result, such as c + 1 in the tree dots.
    return int(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
}

// Used where a 64-bit frame sum goes back into a layer's 32-bit field or is passed on as a frame
// number.
std::int32_t saturated(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// 0 when the layer has no symbol data; eType decides the folder and background cases, eTypeEx the
// icons and the timeline text.
std::int32_t symbolType(const clsLayer& layer) {
    return layer.SymbolData() ? layer.SymbolData()->eType() : 0;
}

std::int32_t symbolTypeEx(const clsLayer& layer) {
    return layer.SymbolData() ? layer.SymbolData()->eTypeEx() : 0;
}

// Any high byte is masked off; a layer without symbol data reads as White, which DrawDataRow
// leaves unfilled.
std::uint32_t rowColour(const clsLayer& layer) {
    return layer.SymbolData() ? std::uint32_t(layer.SymbolData()->BackColor()) & 0xFFFFFFu
                              : std::uint32_t(White);
}

// The folder record is the object of the layer's first key frame; null when there is none or it
// holds another kind of object.
const clsLayerFolder* folderRecord(const clsLayer& layer) {
    const auto first = layer.FastObject();
    return first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
}

// The selected key frame, none when the selection lies outside the key frames.
clsLayer::KeyFrame selected(const clsLayer& layer) {
    // SelectIndex counts from 1, like Object(1) as the first key frame.
    const std::int32_t i = layer.SelectIndex();
    return i >= 1 && i <= layer.ObjectCount() ? layer.Object(i) : nullptr;
}

// Empty for any other kind of object, and textOut draws nothing for empty text.
QString timeLineText(const clsLayerObject& keyFrame) {
    const auto* object = keyFrame.Object().get();
    if (const auto* label = dynamic_cast<const clsObjFrameLabel*>(object))
        return label->TimeLineText();
    if (const auto* sound = dynamic_cast<const clsObjSound*>(object))
        return sound->TimeLineText();
    if (const auto* action = dynamic_cast<const clsObjFrameAction*>(object))
        return action->TimeLineText();
    return {};
}

// Text in the surface's font with its cell's top left at (x, y), cut to the clip rectangle
// (right and bottom left out), without a background box.
void textOut(PictureBox& surface, int x, int y, const QString& text, std::uint32_t colour,
             const QRect* clip) {
    // box returns an empty rectangle for a zero or negative size, so such a clip draws nothing.
    // drawText places the baseline, hence the ascent added to put the cell's top at y.
    if (text.isEmpty() || (clip && clip->isEmpty()))
        return;
    QPainter painter(&surface.Image());
    painter.setFont(surface.font());
    painter.setPen(SysColor::ToQColor(colour));
    if (clip)
        painter.setClipRect(*clip);
    painter.drawText(QPoint(x, y + QFontMetrics(surface.font()).ascent()), text);
}

QRect box(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive here but inclusive in QRect, hence the - 1: box(0, 1, 10, 19)
    // covers x 0 to 9 and y 1 to 18. A width or height of 0 or less gives an empty rectangle.
    return right > left && bottom > top ? QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                                        : QRect();
}

// Copies the picture's pixels to (x, y), cut to the writer's clip.
void drawPicture(GdiDraw::Scanlines& lines, const QImage* picture, int x, int y) {
    // A null picture, such as a resource number missing from Context, leaves its cell blank.
    if (!picture || picture->isNull())
        return;
    for (int py = 0; py < picture->height(); ++py)
        for (int pxl = 0; pxl < picture->width(); ++pxl)
            lines.SetPixel(x + pxl, y + py, picture->pixel(pxl, py));
}

const QImage* picture(const Context& context, std::int32_t id) {
    const auto it = context.ResBitmaps.find(id);
    return it == context.ResBitmaps.end() ? nullptr : &it->second;
}

// The timeline row's frames: x of a frame's left edge and of its separator.
struct Frames {
    // Filled by framesOf: F is the layer's FirstFrame, L its LastFrame, w its FrameWidth and T its
    // Top, the frame values widened to 64 bits so their products cannot overflow.
    std::int64_t F;
    std::int64_t L;
    std::int64_t w;
    std::int32_t T;
    // With F = 1 and w = 8, frame 3 covers x 16 to 22 and its separator lies at 23.
    std::int64_t x(std::int64_t f) const { return (f - F) * w; }
    std::int64_t sep(std::int64_t f) const { return x(f) + w - 1; }
};

// Reads the geometry setFrames stored, so the layer must have been laid out first.
Frames framesOf(const clsLayer& layer) {
    return {layer.FirstFrame(), layer.LastFrame(), layer.FrameWidth(), layer.Top()};
}

// The key frame whose stretch may hold the first frame shown: the last to start at or before it,
// else the first. Key frames are sorted by start and each stretch ends before the next key frame
// starts, so those before it draw nothing in view; skipping them keeps a redraw's time flat in
// the length of the timeline.
auto firstInView(const clsLayer& layer, std::int64_t first) {
    // Relies on key frames sorted by StartFrame. With starts 1, 10 and 20: first = 15 finds the
    // key frame at 10; first = 0 finds none at or before it and yields the one at 1. An empty
    // layer yields end.
    const auto after = std::partition_point(layer.begin(), layer.end(), [first](const auto& k) {
        return k->StartFrame() <= first;
    });
    return after == layer.begin() ? after : std::prev(after);
}

// Separators of the frames from..to, the tenth ones dark. Stops after a frame at or past the
// last frame shown and returns it; else returns to + 1.
std::int64_t drawFrameLines(GdiDraw::Scanlines& lines, const Frames& fr, std::int64_t from,
                            std::int64_t to) {
    for (std::int64_t f = from; f <= to; ++f) {
        // Frame numbers divisible by 10 get the dark line. An empty range, to below from, draws
        // nothing and returns from.
        const QRgb colour = rgb(f % 10 == 0 ? DarkLineColour : FrameLineColour);
        const int x = px(fr.sep(f));
        lines.Line(x, fr.T + 1, x, fr.T + RowHeight, colour);
        if (f >= fr.L)
            return f;
    }
    return to + 1;
}

// Inside a span: short ticks at the top and bottom of each separator, the full height at
// tenth frames, all in the light colour. Returns as drawFrameLines.
std::int64_t drawSpanTicks(GdiDraw::Scanlines& lines, const Frames& fr, std::int64_t from,
                           std::int64_t to) {
    const QRgb colour = rgb(FrameLineColour);
    for (std::int64_t f = from; f <= to; ++f) {
        const int x = px(fr.sep(f));
        // Ticks run from T + 1 to T + 4 and from T + 15 to the separator row at T + 18, leaving
        // the middle of the span in its fill colour.
        if (f % 10 != 0) {
            lines.Line(x, fr.T + 1, x, fr.T + 4, colour);
            lines.Line(x, fr.T + 15, x, fr.T + RowHeight, colour);
        } else {
            lines.Line(x, fr.T + 1, x, fr.T + RowHeight, colour);
        }
        if (f >= fr.L)
            return f;
    }
    return to + 1;
}

void setFrames(clsLayer& layer, const PictureBox& picTimeLine, std::int32_t SFrameNum,
               std::int32_t Width) {
    layer.FrameWidth(Width);
    layer.FirstFrame(SFrameNum);
    const std::int64_t shown = Width > 0 ? picTimeLine.Image().width() / Width : 0;
    layer.LastFrame(saturated(std::int64_t{SFrameNum} + shown));
}

// Bresenham's line from (x0, y0) to (x1, y1) with the end point left out, as LineTo draws it.
void lineTo(GdiDraw::Scanlines& lines, int x0, int y0, int x1, int y1, QRgb colour) {
    // The error term handles all eight directions; the loop stops on reaching (x1, y1) without
    // plotting it, so equal end points draw nothing.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        lines.SetPixel(x0, y0, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

} // namespace

std::int32_t PixelSizeOfPoints(double points) {
    // 96 pixels per 72 points, rounded half to even: 10 points gives 13.33, so 13 pixels; 9 points
    // gives exactly 12.
    return std::int32_t(vb::RoundHalfEven(points * 96.0 / 72.0));
}

void SetFont(PictureBox& surface, double points, bool bold) {
    QFont font = surface.font();
    // The pixel size is at least 1. The font is replaced only when it differs, so repeated calls
    // with the same size and weight leave the surface's font as it is.
    font.setPixelSize(std::max(1, PixelSizeOfPoints(points)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    if (!(font == surface.font()))
        surface.setFont(font);
}

std::int32_t TextHeight(const PictureBox& surface) {
    // Used to centre one line of text in the 18-pixel row.
    return QFontMetrics(surface.font()).height();
}

void DrawCentredText(PictureBox& surface, std::int32_t left, std::int32_t top,
                     std::int32_t right, std::int32_t bottom, const QString& text,
                     std::uint32_t colour) {
    const QRect clip = box(left, top, right, bottom);
    const QSize extent = surface.TextExtent(text);
    // Spare space is halved with integer division, so an odd pixel goes right or below. Text 20
    // wide between left 10 and right 60 starts at x 25; text wider than the box starts left of it
    // and is cut by the clip.
    textOut(surface, left + (right - left - extent.width()) / 2,
            top + (bottom - top - extent.height()) / 2, text, colour, &clip);
}

std::int32_t DispRow(clsLayer& layer, PictureBox& picDataTbl, PictureBox& picTimeLine,
                     std::int32_t Top, std::int32_t SFrameNum, std::int32_t Width,
                     std::int32_t SelectFrame0, std::int32_t SelectFrame1,
                     const Context& context) {
    // Bottom is the last line the row paints; the separator at Top + 18 is the next row's Top,
    // which that row never paints over.
    layer.Top(Top);
    layer.Bottom(Top + 17);
    setFrames(layer, picTimeLine, SFrameNum, Width);
    // With SelectFrame1 0 the row counts as unselected, so its table row gets blSelect 0 whatever
    // the cursor.
    if (SelectFrame1 == 0)
        SelectFrame0 = 0;
    // SelectFrame0 serves as blSelect here: -2 for another selected row, any other nonzero value
    // for the edited row.
    DrawDataRow(layer, picDataTbl, SelectFrame0, context);
    ClearTimeLineBack(layer, picTimeLine);
    // A negative end marks a row selected without a frame range: its table row was highlighted
    // above, but its timeline is drawn with both selection values 0.
    if (SelectFrame1 < 0) {
        SelectFrame0 = 0;
        SelectFrame1 = 0;
    }
    if (symbolType(layer) == SymbolType::LayerFolder)
        DrawFolderRow(layer, picTimeLine, SelectFrame0, SelectFrame1);
    else
        DrawTimeLineRow(layer, picTimeLine, SelectFrame0, SelectFrame1, context);
    // Bottom + 1 is Top + 18, the next row's Top.
    return layer.Bottom() + 1;
}

void ReDrawData(clsLayer& layer, PictureBox& picDataTbl, std::int32_t blSelect,
                const Context& context) {
    // A Bottom of 0 or below is taken as off screen, and nothing is drawn.
    if (layer.Bottom() > 0)
        DrawDataRow(layer, picDataTbl, blSelect, context);
}

void ReDrawTimeLine(clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                    std::int32_t SelectFrame1, std::int32_t SFrameNum, std::int32_t Width,
                    const Context& context) {
    if (layer.Bottom() <= 0)
        return;
    // SFrameNum 0 keeps the stored frames. Unlike DispRow, the selection values pass through
    // unchanged.
    if (SFrameNum != 0)
        setFrames(layer, picTimeLine, SFrameNum, Width);
    ClearTimeLineBack(layer, picTimeLine);
    if (symbolType(layer) == SymbolType::LayerFolder)
        DrawFolderRow(layer, picTimeLine, SelectFrame0, SelectFrame1);
    else
        DrawTimeLineRow(layer, picTimeLine, SelectFrame0, SelectFrame1, context);
}

void ClearTimeLineBack(const clsLayer& layer, PictureBox& picTimeLine) {
    GdiDraw::Scanlines lines(picTimeLine.Image());
    // Fills across the whole width from just below the row's Top line, which belongs to the row
    // above.
    lines.FillRect(0, layer.Top() + 1, picTimeLine.Image().width(), layer.Bottom() + 1,
                   rgb(rowColour(layer)));
}

void DrawClippedText(PictureBox& surface, std::int32_t top, std::int32_t left,
                     std::int32_t width, std::int32_t height, const QString& text,
                     std::uint32_t colour) {
    const QRect clip = box(left, top, left + width, top + height);
    // Note the order, top before left. The text starts at left and is centred vertically by the
    // font's line height: height 18 and a text height of 13 give y = top + 2.
    textOut(surface, left, top + (height - TextHeight(surface)) / 2, text, colour, &clip);
}

void DrawTypeIcon(clsLayer& layer, PictureBox& surface, std::int32_t left, std::int32_t top,
                  std::int32_t width, const Context& context) {
    // Stored before anything is drawn, so the hit tests see the current indent even when no icon
    // shows.
    layer.ExpandBoxX(left);
    GdiDraw::Scanlines lines(surface.Image());
    // Pictures are cut to the given width and one row height.
    lines.Clip(left, top, left + width, top + RowHeight);
    // A background layer shows a swatch of its colour from left to left + 13 and top + 2 to top +
    // 15 instead of a picture.
    if (symbolType(layer) == SymbolType::Background) {
        // A layer read without key frames has no colour to show.
        const auto first = layer.FastObject();
        const auto* colour =
            first ? dynamic_cast<const clsObjBackGround*>(first->Object().get()) : nullptr;
        if (colour)
            lines.Rectangle(left, top + 2, left + 13, top + 15, rgb(BackgroundIconPen),
                            rgb(std::uint32_t(colour->BackColor()) & 0xFFFFFFu));
        return;
    }
    // Resource numbers by extended type, as listed in Context; any type not listed draws no icon.
    std::int32_t id = 0;
    switch (symbolTypeEx(layer)) {
    case SymbolType::LayerFolder:
        if (const auto* folder = folderRecord(layer))
            id = folder->Expand() ? 111 : 110;
        break;
    case SymbolType::Bitmap: id = 112; break;
    case SymbolType::Vector: id = 113; break;
    case SymbolType::Sound: id = 114; break;
    case SymbolType::Button: id = 115; break;
    case SymbolType::Text: id = 116; break;
    case SymbolType::FrameLabel: id = 117; break;
    case SymbolType::FrameAction: id = 118; break;
    case SymbolType::Sprite: id = 119; break;
    case SymbolType::Movie:
    case SymbolType::MovieEmpty: id = 120; break;
    case SymbolType::Koma: id = 121; break;
    default: return;
    }
    const QImage* icon = picture(context, id);
    // A picture of another size is scaled to 13 × 13 first; a null one reaches drawPicture and
    // draws nothing.
    if (icon && icon->size() != QSize(13, 13)) {
        const QImage scaled = icon->scaled(13, 13);
        drawPicture(lines, &scaled, left, top + 2);
    } else {
        drawPicture(lines, icon, left, top + 2);
    }
}

void DrawDataRow(clsLayer& layer, PictureBox& picDataTbl, std::int32_t blSelect,
                 const Context& context) {
    const std::int32_t T = layer.Top();
    const std::int32_t W = picDataTbl.Image().width();
    // The fixed right-hand columns start at X: with a 400-pixel table X is 277, and the columns
    // end at the right edge, X + 123.
    const std::int32_t X = W - ColumnsWidth;
    const std::int32_t d = layer.FolderDepth();
    // Each folder level indents 13 pixels, one icon width: depth 2 puts the icon at x 27 and the
    // name at 42.
    const std::int64_t indent = std::int64_t{d} * 13 + 1;
    {
        GdiDraw::Scanlines lines(picDataTbl.Image());
        lines.Line(0, T + RowHeight, W, T + RowHeight, rgb(GridColour));
        // A selected row takes the highlight colour; otherwise only a row colour other than White
        // is filled.
        if (blSelect != 0)
            lines.FillRect(0, T + 1, W, T + RowHeight, rgb(SysColor::Highlight));
        else if (rowColour(layer) != White)
            lines.FillRect(0, T + 1, W, T + RowHeight, rgb(rowColour(layer)));
        if (d >= 1) {
            // Tree dots invert what lies beneath, so they show on every row colour.
            QImage& image = picDataTbl.Image();
            // A nonzero entry at level k draws a full-height dotted line in that level's column;
            // out-of-range levels read as 0.
            const auto tbl = layer.RootDispTbl();
            const auto entry = [&tbl](std::int32_t k) {
                return k >= 0 && std::size_t(k) < tbl.size() ? tbl[std::size_t(k)] : 0;
            };
            // The column of level k is 7 + 13 × (k - 1), the middle of that indent step: x 7 for
            // level 1 and 20 for level 2.
            const auto column = [](std::int32_t k) { return px(7 + std::int64_t{13} * (k - 1)); };
            // Only columns that can reach the surface are drawn: a deep nest costs nothing.
            const std::int32_t lastColumn = std::min<std::int32_t>(d - 1, W / 13 + 1);
            for (std::int32_t k = 1; k <= lastColumn; ++k)
                if (entry(k) != 0)
                    mdlMsimg32::DrawDotLineV(image, column(k), T + 1, 17, White, true);
            const int c = column(d);
            // At the layer's own level, a nonzero entry draws a full line with a branch from its
            // middle to the right; otherwise the line stops at the middle, T + 9, and turns into
            // the branch, forming a corner.
            if (entry(d) != 0) {
                mdlMsimg32::DrawDotLineV(image, c, T + 1, 17, White, true);
                mdlMsimg32::DrawDotLineH(image, c + 1, T + 9, 5, White, true);
            } else {
                mdlMsimg32::DrawDotLineV(image, c, T + 1, 8, White, true);
                mdlMsimg32::DrawDotLineH(image, c, T + 9, 6, White, true);
            }
        }
        // Lines between the visibility box, type, mask depth and export columns, matching the
        // widths summed in ColumnsWidth.
        for (const std::int32_t x : {X, X + 16, X + 67, X + 91})
            lines.Line(x, T + 1, x, T + RowHeight, rgb(GridColour));
    }
    // Stored for the hit tests of the columns.
    layer.ColumnsX(X);

    std::uint32_t text = blSelect == 0 ? SysColor::WindowText : SysColor::HighlightText;
    // Only the edited row gets the focus rectangle; a -2 row is highlighted without one.
    if (blSelect != 0 && blSelect != -2)
        GdiDraw::DrawFocusRect(picDataTbl.Image(), 0, T + 1, W, T + RowHeight);
    SetFont(picDataTbl, 10, false);
    // Grey text for a hidden layer overrides even the selected text colour.
    if (!layer.Visible(false))
        text = GridColour;
    // The name starts 15 pixels past the indent, after the 13-pixel icon, and is cut at X; the
    // name and the icon are skipped once the indent reaches the columns.
    if (indent + 15 < X)
        DrawClippedText(picDataTbl, T + 1, std::int32_t(indent + 15),
                        X - std::int32_t(indent + 15), 18, layer.LayerNameView(), text);
    if (indent < X)
        DrawTypeIcon(layer, picDataTbl, std::int32_t(indent), T + 1, X - std::int32_t(indent),
                     context);
    {
        // Grey ticked box for a background layer; otherwise ticked or empty by visibility. The box
        // is centred in the 17 × 18 cell at X.
        const std::int32_t id = symbolType(layer) == SymbolType::Background ? 104
                                : layer.Visible(true)                        ? 102
                                                                             : 101;
        const QImage* check = picture(context, id);
        if (check && !check->isNull()) {
            GdiDraw::Scanlines lines(picDataTbl.Image());
            drawPicture(lines, check, X + (17 - check->width()) / 2,
                        T + 1 + (18 - check->height()) / 2);
        }
    }
    const auto& symbol = layer.SymbolData();
    // The extended type text followed by the option text, empty without symbol data.
    const QString typeText = symbol ? symbol->TypeTextEx() + symbol->OptionText() : QString();
    DrawCentredText(picDataTbl, X + 18, T + 1, X + 67, T + 19, typeText, text);
    // A mask depth of 0 shows as a dash.
    DrawCentredText(picDataTbl, X + 70, T + 1, X + 91, T + 19,
                layer.ClippingDepth() == 0 ? QStringLiteral("-")
                                           : QString::number(layer.ClippingDepth()),
                text);
    DrawCentredText(picDataTbl, X + 94, T + 1, X + 123, T + 19, layer.ExpText(), text);
}

void DrawTimeLineRow(const clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                     std::int32_t SelectFrame1, const Context& context) {
    const Frames fr = framesOf(layer);
    const std::int32_t T = fr.T;
    const int width = picTimeLine.Image().width();
    {
        GdiDraw::Scanlines lines(picTimeLine.Image());
        lines.Line(0, T + RowHeight, width, T + RowHeight, rgb(DarkLineColour));
        // c is the first frame not yet drawn. Each step draws the empty frames before a key frame,
        // the key frame cell, then its stretch, and moves c past them. Key frames at 1 (ending at
        // 5) and 10 with F = 1 give a key cell at 1, a span from 2 to 5, empty separators from 6
        // to 9, then a key cell at 10.
        std::int64_t c = fr.F;
        bool ended = false;
        for (auto it = firstInView(layer, fr.F); it != layer.end() && !ended; ++it) {
            const auto& k = *it;
            const auto next = std::next(it);
            const std::int64_t s = k->StartFrame();
            // A key frame starting before c is the one reaching in from left of the view; only its
            // stretch is drawn.
            if (s >= c) {
                if (drawFrameLines(lines, fr, c, s - 1) > fr.L)
                    break;
                // Red frame, filled red for a visible key frame and white inside otherwise.
                lines.Rectangle(px(fr.x(s)), T + 1, px(fr.x(s) + fr.w - 1), T + RowHeight,
                                rgb(KeyFrameColour), rgb(k->blVisible() ? KeyFrameColour : White));
                drawFrameLines(lines, fr, s, s);
                c = s + 1;
                if (c > fr.L)
                    break;
            }
            std::int64_t e;
            // A tween reaches to the frame before the next key frame. The last tween ends at its
            // own frame, below c, so it gets no span. Any other key frame ends at endFrame.
            if (k->blTween())
                e = next != layer.end() ? std::int64_t{(*next)->StartFrame()} - 1 : s;
            else
                e = k->endFrame();
            if (e >= c) {
                const QRgb span = rgb(k->blTween() ? TweenSpanColour : SpanColour);
                // One rectangle from the left edge of c to the separator of e, light ticks for the
                // separators inside it, and a full separator at e.
                lines.Rectangle(px(fr.x(c)), T + 1, px(fr.sep(e)), T + RowHeight, span, span);
                drawSpanTicks(lines, fr, c, e - 1);
                drawFrameLines(lines, fr, e, e);
                c = e + 1;
                ended = c > fr.L;
            }
        }
        // Empty frames after the last stretch, up to L.
        if (!ended && c <= fr.L)
            drawFrameLines(lines, fr, c, fr.L);

        // The selected key frame with both its separators; none for a selection outside the
        // key frames (a layer read without any).
        if (SelectFrame0 != 0) {
            if (const auto k = selected(layer)) {
                const std::int64_t s = k->StartFrame();
                if (s >= fr.F && s <= fr.L) {
                    const bool on = k->blVisible();
                    // From x(s) - 1, the previous frame's separator, to x(s) + w, one past its
                    // own; the pen is black for a visible key frame.
                    lines.Rectangle(px(fr.x(s) - 1), T + 1, px(fr.x(s) + fr.w), T + RowHeight,
                                    rgb(on ? 0u : SelectedDisabledPen),
                                    rgb(on ? SelectedFill : SelectedDisabledFill));
                }
            }
        }
    }

    const std::int32_t type = symbolTypeEx(layer);
    // Text and waveforms only for label, sound and action layers whose first key frame starts
    // before the last frame shown.
    if ((type == SymbolType::FrameLabel || type == SymbolType::Sound ||
         type == SymbolType::FrameAction) &&
        layer.ObjectCount() >= 1 && layer.Object(1)->StartFrame() < fr.L) {
        // Bold 10-point text; DrawFolderRow switches bold off again.
        SetFont(picTimeLine, 10, true);
        const bool waves = type == SymbolType::Sound && context.blWaveDisp && layer.SymbolData();
        // The stretch of a key frame: its text, or for a streamed sound its waveform.
        const auto stretch = [&](const clsLayerObject& k, std::int64_t to, int left, int right) {
            if (waves) {
                const auto* sound = dynamic_cast<const clsObjSound*>(k.Object().get());
                // Only a stream-start sound can show a waveform; when DrawSoundWave draws nothing,
                // the text is drawn instead.
                if (sound && sound->eEvent() == clsObjSound::StreamStart &&
                    DrawSoundWave(layer, picTimeLine, *layer.SymbolData(), *sound,
                                  k.StartFrame(), saturated(to), context))
                    return;
            }
            DrawClippedText(picTimeLine, T + 1, left, right - left, 18, timeLineText(k),
                            SysColor::WindowText);
        };
        // From the key frame before: where it begins a stretch past the last frame shown, the
        // walk ends before the one in view draws its own.
        auto from = firstInView(layer, fr.F);
        if (from != layer.begin())
            --from;
        // Each stretch runs to the next key frame's start. Its text runs from 2 pixels past the
        // key frame's separator to 2 pixels before the next key frame's cell.
        for (auto it = from; std::next(it) != layer.end(); ++it) {
            const auto& k = **it;
            const std::int64_t s = k.StartFrame();
            const std::int64_t n = (*std::next(it))->StartFrame();
            // Stretches ending at or before the first frame shown are skipped.
            if (n > fr.F)
                stretch(k, n, px(fr.sep(s) + 2), px(fr.x(n) - 2));
            if (n >= fr.L)
                break;
        }
        // Key frames are sorted: the walk above ended early only when this one starts at or
        // after the last frame shown.
        const auto& last = **std::prev(layer.end());
        // The last stretch runs to the image's right edge, with L + 1 as the waveform's end frame.
        if (last.StartFrame() < fr.L)
            stretch(last, fr.L + 1, px(fr.sep(last.StartFrame()) + 2), width - 1);
    }
    DrawSelectRange(layer, picTimeLine, SelectFrame0, SelectFrame1);
}

void DrawFolderRow(const clsLayer& layer, PictureBox& picTimeLine, std::int32_t SelectFrame0,
                   std::int32_t SelectFrame1) {
    const std::int32_t T = layer.Top();
    {
        GdiDraw::Scanlines lines(picTimeLine.Image());
        lines.Line(0, T + RowHeight, picTimeLine.Image().width(), T + RowHeight,
                   rgb(DarkLineColour));
    }
    // A folder read without its key frame has no record to tell.
    if (const auto* folder = folderRecord(layer)) {
        QFont font = picTimeLine.font();
        // Clears the bold left by the timeline text, so the folder line is drawn at regular
        // weight.
        if (font.bold()) {
            font.setBold(false);
            picTimeLine.setFont(font);
        }
        // Gives the folder's LayerCount and its open or closed state, taken from Expand().
        const QString text = QStringLiteral("[格納レイヤー数：") +
                             QString::number(folder->LayerCount()) + QStringLiteral("] [状態：") +
                             (folder->Expand() ? QStringLiteral("開") : QStringLiteral("閉")) +
                             QStringLiteral("]");
        // Drawn from x 2, centred vertically, without a clip.
        textOut(picTimeLine, 2, T + 1 + (18 - TextHeight(picTimeLine)) / 2, text,
                FolderTextColour, nullptr);
    }
    DrawSelectRange(layer, picTimeLine, SelectFrame0, SelectFrame1);
}

void DrawSelectRange(const clsLayer& layer, PictureBox& surface, std::int32_t from,
                     std::int32_t to) {
    const Frames fr = framesOf(layer);
    // The ends may come in either order. A range wholly outside F..L draws nothing; otherwise it
    // is clamped to the view.
    std::int64_t a = std::min(from, to);
    std::int64_t b = std::max(from, to);
    if (b < fr.F || a > fr.L)
        return;
    a = std::max(a, fr.F);
    b = std::min(b, fr.L);
    // A different hatch colour while the layer is being edited with the mouse.
    const QRgb hatch = rgb(layer.blMouseEdit() ? HatchDragColour : HatchColour);
    // With F = 1, w = 8 and frames 3 to 5: left is 15, the separator of frame 2, and right is 40,
    // one past frame 5's separator at 39.
    const int left = px(fr.x(a) - 1);
    const int right = px((b - fr.F + 1) * fr.w);
    const int top = fr.T + 1;
    const int bottom = fr.T + RowHeight;
    GdiDraw::Scanlines lines(surface.Image());
    // Four passes of a hatch every 8 pixels, its origin 2 pixels further down each time: a
    // hatch line every 2 pixels, the row beneath showing between them.
    for (const int originY : {0, 2, 4, 6}) {
        lines.HatchBDiagonal(left + 1, top + 1, right - 1, bottom - 1, 0, originY, hatch);
        lines.Frame(left, top, right, bottom, qRgb(0, 0, 0));
    }
}

bool DrawSoundWave(const clsLayer& layer, PictureBox& picTimeLine, clsSymbolData& symbol,
                   const clsObjSound& sound, std::int32_t fromFrame, std::int32_t toFrame,
                   const Context& context) {
    auto* props = dynamic_cast<clsPropertySound*>(symbol.PropertyData().get());
    // Needs sound properties whose waveform has been read.
    if (!props || !props->blWavRead())
        return false;
    // A frame rate read from a file may be 0 or negative: no column would advance.
    if (!(context.ProjectFPS > 0.0F) || layer.FrameWidth() <= 0)
        return false;
    // Waveform file number 0 means no display data yet: ProjectServices is asked to make it, and
    // the number is checked again.
    if (props->WavFileNum() == 0)
        ProjectServices::Current().MakeWaveDisplayData(symbol);
    if (props->WavFileNum() == 0)
        return false;
    clsFileMap map;
    std::span<const std::uint8_t> bytes;
    // A file that cannot be mapped draws nothing.
    if (!map.FileMapOpen(bytes, mdlMain::WaveFilePath(props->WavFileNum())))
        return false;

    const Frames fr = framesOf(layer);
    const std::int32_t T = fr.T;
    // x0, the pixel of fromFrame, may be negative; xEnd is capped at the image width.
    const std::int64_t x0 = fr.w * (std::int64_t{fromFrame} - fr.F);
    const std::int64_t xEnd =
        std::min<std::int64_t>(fr.w * (std::int64_t{toFrame} - fr.F), picTimeLine.Image().width());
    // R is sampleRate when eFormat() is 3 and a quarter of it otherwise; StartSample and the bytes
    // per column below both count in these units.
    const std::int64_t R =
        props->eFormat() == 3 ? props->sampleRate() : props->sampleRate() / 4;
    const std::int64_t s0 = sound.StartSample(std::int32_t(R));
    // g is bytes per pixel column: with R 11025, 12 frames per second and 8 pixels per frame,
    // about 114.84.
    const double g = double(R) / (double(context.ProjectFPS) * double(fr.w));
    const std::int64_t lastByte = std::int64_t(bytes.size()) - 1;
    const QRgb pen = rgb(WaveColour);

    GdiDraw::Scanlines lines(picTimeLine.Image());
    std::int64_t h = s0;
    std::int64_t i = x0;
    // Columns left of the surface are skipped along with their bytes, and drawing starts at column
    // 0.
    if (x0 < 0) {
        h = s0 + std::int64_t(vb::RoundHalfEven(double(-x0) * g));
        i = 0;
    }
    int penX = px(x0);
    int penY = T + 9;
    for (; i <= xEnd; ++i) {
        // l is the last byte of column i: column x0 covers s0 to s0 + round(g) - 1, 115 bytes in
        // the example. Rounding the running total keeps the columns from drifting.
        std::int64_t l = std::int64_t(vb::RoundHalfEven(g * double(i - x0 + 1))) + s0 - 1;
        // A column crossing the file's end is cut to the last byte; once h has passed the end too,
        // the waveform stops.
        if (l > lastByte) {
            if (h > lastByte)
                break;
            l = lastByte;
        }
        // A column with no new bytes, when g is below 1, or one starting before the file draws
        // nothing and keeps h.
        if (l < h || h < 0)
            continue;
        const auto [lo, hi] = std::minmax_element(bytes.begin() + h, bytes.begin() + l + 1);
        h = l + 1;
        const int x = int(i);
        // Byte 255 maps to T + 1, byte 0 to T + 17, and 128 to T + 9, the row middle where the pen
        // starts.
        const int yHi = T + 1 + ((255 - *hi) * 17) / 256;
        const int yLo = T + 1 + ((255 - *lo) * 17) / 256;
        // From far left of the surface every pixel of the first stroke lies left of it.
        if (penX >= -RowHeight)
            lineTo(lines, penX, penY, x, yHi, pen);
        // Then the stroke from the high point down to the low point.
        lineTo(lines, x, yHi, x, yLo, pen);
        penX = x;
        penY = yLo;
    }
    // The mapping is closed only on this path, after drawing.
    map.FileMapClose(bytes);
    return true;
}

} // namespace LayerRow
