#pragma once

#include "ui/widgets/WheelNotches.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QScrollBar;
class QWidget;
class PictureBox;
class clsSubClass;

namespace player {
class SwfRenderer;
struct SwfMovie;
} // namespace player

// The canvas of the preview editors (9-slice guides, free transformation): the first frame of a
// preview movie drawn at a whole zoom factor into a scrollable canvas, the zoom list "100%" to
// "500%" (item data 1 to 5), zoom steps by wheel notches over the canvas, and panning by dragging
// the canvas. Each editor decides where the movie stands and what it draws over it.
//
// Only the part of the movie that the canvas shows is drawn: a large movie at a high zoom costs
// no more than the canvas. Zoom choices are ignored while loading, from the form's creation to
// its first activation.
class PreviewEditorCanvas {
public:
    // The controls are made as children of `form`, whose window is watched for the wheel and for
    // its first activation.
    explicit PreviewEditorCanvas(QWidget* form);
    ~PreviewEditorCanvas();
    PreviewEditorCanvas(const PreviewEditorCanvas&) = delete;
    PreviewEditorCanvas& operator=(const PreviewEditorCanvas&) = delete;

    PictureBox* picBackCanvas; // holds the canvas and its bars
    PictureBox* picCanvas;     // pixel scale, background RGB(224, 224, 224)
    QScrollBar* hscCanvas;
    QScrollBar* vscCanvas;
    QComboBox* cboScale;

    // Canvas pixels per movie pixel, 1 to 5; 1 until a zoom entry is chosen after loading.
    std::int32_t Zoom() const { return zoom_; }
    bool blLoading() const { return loading_; }
    void blLoading(bool value) { loading_ = value; }
    // While off, changes of the bars draw nothing: the editor is moving them itself.
    bool ScrollRedraw() const { return scrollRedraw_; }
    void ScrollRedraw(bool value) { scrollRedraw_ = value; }

    // Lays out `picBackCanvas` at `place` (pixels of the form): the vertical bar at its right, the
    // horizontal bar at its bottom, the canvas in the rest less one pixel at the right and the
    // bottom; each bar as long as the canvas.
    void Place(const QRect& place);
    // The canvas's inner size in pixels.
    QSize CanvasSize() const;

    // Loads the movie at `path` (stopped at its first frame). False, keeping the movie loaded
    // before, when there is no readable movie there.
    bool LoadMovie(const QString& path);
    // Forgets the loaded movie: the canvas shows none until the next one is loaded.
    void UnloadMovie();
    bool HasMovie() const { return movie_ != nullptr; }
    // The loaded movie's stage in pixels (empty without one).
    QSize MovieSize() const;

    // Clears the canvas and its kept picture and draws the movie at the zoom with the top-left
    // corner of its stage at `corner` (canvas pixels); outside the stage the canvas keeps its
    // background.
    void DrawMovie(QPoint corner);
    // Makes what the canvas shows the picture it is cleared to.
    void KeepPicture();

    // Panning. A press at `pointer` (canvas pixels) remembers both bars and the anchor: the
    // pointer rounded to whole pixels plus half the zoom (whole pixels).
    void StartPan(QPointF pointer);
    // The pointer moved to `pointer` with the button held: each bar becomes its value at the
    // press plus the floor of (anchor − pointer rounded) / zoom, clamped to its range, and is set
    // only when that differs. Scrolled runs once when either bar moved.
    void PanTo(QPointF pointer);

    // A zoom entry was chosen (by the user, by the wheel or by code) after loading; Zoom() is the
    // new factor.
    std::function<void()> ZoomChanged;
    // A bar was changed or dragged while ScrollRedraw is on.
    std::function<void()> Scrolled;

private:
    void cboScale_Click();
    void wheel(std::int32_t delta, QPoint global);
    void barMoved();

    QWidget* form_;
    clsSubClass* m_inSC;
    WheelNotches notches_;
    std::int32_t zoom_ = 1;
    bool loading_ = true;
    bool scrollRedraw_ = true;
    QPoint panStart_;
    QPoint panAnchor_;
    std::shared_ptr<const player::SwfMovie> movie_;
    std::unique_ptr<player::SwfRenderer> renderer_;
};
