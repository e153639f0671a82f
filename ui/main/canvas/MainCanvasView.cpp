// The canvas view: the captured picture at the zoom and scroll values with the stage frame and
// sprite base lines, and the overlay over it (grid, outline under the mouse, edit handles).
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/symbols/PropertyObject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/main/CanvasServices.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Past this many pixels from the canvas nothing of a figure can show; products are held to it,
// so a stage of any size draws its frame cut to the canvas.
constexpr double kReach = double(1 << 28);

// A product in whole canvas pixels: nearest, halves to even.
std::int32_t wholePixels(double value) {
    // Clamping first keeps the value far inside the 32-bit range, so CLng never receives a product
    // it cannot convert.
    return vb::CLng(std::clamp(value, -kReach, kReach));
}

// A product truncated toward zero.
std::int32_t truncatedPixels(double value) {
    // Truncating before CLng stops it from rounding, so 2.5 gives 2 and -2.5 gives -2.
    return vb::CLng(std::trunc(std::clamp(value, -kReach, kReach)));
}

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kGrid = qRgb(117, 117, 117);

} // namespace

// The zoom box's item data is a percentage: an item carrying 200 gives 2.0. Without the box, or
// with no item selected, the view draws at 1.
float MainCanvas::Zoom() const {
    if (!c_.cboCanvasScale || c_.cboCanvasScale->currentIndex() < 0)
        return 1;
    return float(c_.cboCanvasScale->currentData().toInt()) / 100.0f;
}

// The stage's top-left corner in canvas pixels: the client centre minus the zoomed distance to the
// stage centre shifted by the scroll values. Example: client 800 wide, CanvasWidth_ 550, scroll 0,
// zoom 2 gives 400 - 550 = -150.
QPoint MainCanvas::StageCorner() const {
    if (!c_.picCanvas)
        return {};
    const double s = Zoom();
    const QRect client = c_.picCanvas->ClientRect();
    // Widened to 64 bits, so adding a scroll value to half the stage size cannot overflow.
    const std::int64_t hv = c_.hscCanvas ? c_.hscCanvas->value() : 0;
    const std::int64_t vv = c_.vscCanvas ? c_.vscCanvas->value() : 0;
    const std::int32_t left =
        client.width() / 2 - truncatedPixels(s * double(CanvasWidth_ / 2 + hv));
    const std::int32_t top =
        client.height() / 2 - truncatedPixels(s * double(CanvasHeight_ / 2 + vv));
    return {left, top};
}

// Full repaint. The captured picture is drawn scaled at the stage corner, then the sprite base
// lines and the stage frame. The result is handed to the box as its picture, and only after that
// are the grid and edit handles drawn. ShowEditSwf2 repeats only that last overlay part.
void MainCanvas::ShowEditSwf() {
    if (!c_.picCanvas)
        return;
    guarded(QStringLiteral("Sub ShowEditSwf()"), [this] {
        PictureBox& box = *c_.picCanvas;
        const float s = Zoom();
        const QPoint corner = StageCorner();
        const std::int32_t left = corner.x();
        const std::int32_t top = corner.y();
        box.Picture(QImage());
        box.Cls();
        QImage& image = box.Image();
        if (inCanvasPicture_.hDC()) {
            // The captured picture has a blank margin of nCanvasBlank stage pixels around the
            // stage, so it is drawn that many zoomed pixels up and left of the corner.
            const std::int32_t margin = wholePixels(double(s) * edit_->nCanvasBlank);
            QPainter painter(&image);
            inCanvasPicture_.ScaleDraw(painter, left - margin, top - margin, s, s, s < 1);
        }
        const std::int32_t e = wholePixels(double(s) * CanvasWidth_);
        const std::int32_t f = wholePixels(double(s) * CanvasHeight_);
        GdiDraw::Scanlines lines(image);
        lines.XorMix(true);
        // nEditSprite is a 1-based index into the symbol collection; 0 or any index past the end
        // draws no base lines.
        if (edit_->nEditSprite > 0 && edit_->nEditSprite <= services_.colSymbol().Count()) {
            const auto& symbol = services_.colSymbol().Item(edit_->nEditSprite);
            if (const auto* sprite =
                    dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get())) {
                // The sprite's base point in canvas pixels. Each line is drawn only when it lies
                // strictly inside the frame, and it runs one pixel in from both ends so it stays
                // off the frame's pixels.
                const std::int32_t bx = wholePixels(left + double(s) * sprite->baseX());
                const std::int32_t by = wholePixels(top + double(s) * sprite->baseY());
                lines.Pen(GdiDraw::Scanlines::PenStyle::Dot);
                if (top < by && by < top + f) {
                    lines.MoveTo(left + 1, by);
                    lines.LineTo(left + e - 1, by, kCyan);
                }
                if (left < bx && bx < left + e) {
                    lines.MoveTo(bx, top + 1);
                    lines.LineTo(bx, top + f - 1, kCyan);
                }
                // Back to a solid pen for the frame.
                lines.Pen(GdiDraw::Scanlines::PenStyle::Solid);
            }
        }
        lines.Frame(left, top, left + e, top + f, kWhite);
        box.Picture(image);
        if (c_.chkGrid && c_.chkGrid->isChecked())
            DrawGrid(box, left, top);
        ShowEditBounds(box, left, top);
        box.Refresh();
    });
}

// Overlay-only redraw: clears the box and draws the grid, the outline of the hit object and the
// handles, without redrawing the stage picture. The grid uses the handles' stored Left/Top, which
// the last ShowEditBounds set to the stage corner, or to 0 when the handles were off.
void MainCanvas::ShowEditSwf2() {
    if (!c_.picCanvas)
        return;
    guarded(QStringLiteral("Sub ShowEditSwf2()"), [this] {
        PictureBox& box = *c_.picCanvas;
        box.Cls();
        if (c_.chkGrid && c_.chkGrid->isChecked())
            DrawGrid(box, inEditBounds_.Left(), inEditBounds_.Top());
        if (edit_->nHitLayer != 0)
            DrawObjectOutline();
        inEditBounds_.Show(box, Zoom());
        box.Refresh();
    });
}

// The grid step d is the grid width in canvas pixels; below 2 the lines would crowd together, so
// none are drawn. Lines start one step in from the frame and stop before the far edge, so none
// falls on the frame itself. Example: zoom 0.5 with grid width 10 gives a step of 5.
void MainCanvas::DrawGrid(PictureBox& box, std::int32_t left, std::int32_t top) {
    const double s = Zoom();
    const std::int64_t d = wholePixels(s * edit_->nGridWidth);
    if (d < 2)
        return;
    const std::int64_t right = std::int64_t(left) + wholePixels(s * CanvasWidth_) - 1;
    const std::int64_t bottom = std::int64_t(top) + wholePixels(s * CanvasHeight_) - 1;
    QImage& image = box.Image();
    GdiDraw::Scanlines lines(image);
    lines.XorMix(true);
    // Only the lines that fall on the picture are visited: at a high zoom the stage reaches far
    // beyond it.
    const auto firstStep = [d](std::int64_t origin, std::int64_t from) {
        // Ceiling division for the number of steps to the first line at or past `from`, held to at
        // least 1 so the line on the frame edge is skipped. Example: origin -150, d 40, from 0
        // gives (150 + 39) / 40 = 4, so the first line is at 10.
        return std::max<std::int64_t>(1, (from - origin + d - 1) / d);
    };
    // The loops also stop at the image's edge, so lines beyond the picture are never visited.
    const std::int64_t lastX = std::min<std::int64_t>(right, image.width());
    for (std::int64_t x = left + d * firstStep(left, 0); x < right && x <= lastX; x += d)
        lines.Line(int(x), top + 1, int(x), int(bottom), kGrid);
    const std::int64_t lastY = std::min<std::int64_t>(bottom, image.height());
    for (std::int64_t y = top + d * firstStep(top, 0); y < bottom && y <= lastY; y += d)
        lines.Line(left + 1, int(y), int(right), int(y), kGrid);
}

// Draws the closed quadrilateral HitQuad. Starting at corner 3 lets the loop's four LineTo calls
// end back where they began.
void MainCanvas::DrawObjectOutline() {
    if (!c_.picCanvas)
        return;
    GdiDraw::Scanlines lines(c_.picCanvas->Image());
    lines.XorMix(true);
    const auto at = [this](std::size_t i) {
        return QPoint(wholePixels(HitQuad[i].x), wholePixels(HitQuad[i].y));
    };
    lines.MoveTo(at(3).x(), at(3).y());
    for (const std::size_t i : {0u, 1u, 2u, 3u})
        lines.LineTo(at(i).x(), at(i).y(), kWhite);
}

// With blEditBounds_ off, the handles are only moved to the origin. Otherwise they take the stage
// corner and the edit layer's placed size, and get a working copy and are drawn only when that
// size exists.
void MainCanvas::ShowEditBounds(PictureBox& box, std::int32_t left, std::int32_t top) {
    guarded(QStringLiteral("Sub ShowEditBounds(") + box.objectName() + QStringLiteral(", ") +
                QString::number(left) + QStringLiteral(", ") + QString::number(top) + u')',
            [&] {
                if (!blEditBounds_) {
                    inEditBounds_.Left(0);
                    inEditBounds_.Top(0);
                    return;
                }
                inEditBounds_.Left(left);
                inEditBounds_.Top(top);
                // Cleared first, so every early return below leaves the handles without a layer
                // and without a working copy.
                inEditBounds_.EditLayer(nullptr);
                const auto layer = services_.EditLayer();
                const auto symbol = layer ? layer->SymbolData() : nullptr;
                const auto property = symbol ? symbol->PropertyData() : nullptr;
                if (!property)
                    return;
                const std::optional<QSize> size = PlacedSize(symbol);
                if (!size) {
                    inEditBounds_.Width(0);
                    inEditBounds_.height(0);
                    return;
                }
                inEditBounds_.Width(float(size->width()));
                inEditBounds_.height(float(size->height()));
                // Setting the layer copies its selected key frame's element into the handles'
                // working copy, which Show then draws.
                inEditBounds_.EditLayer(layer);
                inEditBounds_.Show(box, Zoom());
            });
}

// Kinds that draw on the stage give their property's pixel size. Any other kind, or a missing
// property, gives none, and ShowEditBounds then leaves the handles at size 0 without a layer.
std::optional<QSize> MainCanvas::PlacedSize(const std::shared_ptr<clsSymbolData>& symbol) {
    const auto property = symbol ? symbol->PropertyData() : nullptr;
    if (!property)
        return std::nullopt;
    switch (symbol->eType()) {
    case SymbolType::Bitmap:
    case SymbolType::Text:
    case SymbolType::Vector:
    case SymbolType::Sprite:
    case SymbolType::Movie:
    case SymbolType::MovieEmpty:
    case SymbolType::Button:
    case SymbolType::Koma:
        return property->PixelSize();
    case SymbolType::LinkSymbol:
        // A linked sound has nothing to handle; other kinds the link's own size.
        if (property->eTypeEx() != SymbolType::Sound)
            return property->PixelSize();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Held to the bar's range, so a pan past either end stops at that end.
void MainCanvas::SetScrollValue(QScrollBar& bar, std::int32_t value) {
    bar.setValue(std::clamp(value, bar.minimum(), bar.maximum()));
}
