#pragma once

#include "model/symbols/ScaleGridRect.h"
#include "ui/dialogs/PreviewEditorCanvas.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QScrollBar;
class PictureBox;
class clsFrame;
class clsNumTextBox;

// "9スケール編集": the four guides of a 9-slice rectangle placed over the first frame of a
// symbol's preview movie, dragged on a zoomable canvas or typed in pixels from the symbol's base
// point. Positions are twips from the top-left corner of the symbol's area.
//
// The caller sets CanvasWidth and CanvasHeight, then SetRect (its default rectangle needs the
// size), then LoadSwf, shows the editor modally and, unless blCancel, reads Rect9.
class frm9ScaleEdit : public NumberBoxDialog {
public:
    explicit frm9ScaleEdit(QWidget* parent = nullptr);
    ~frm9ScaleEdit() override;

    // The symbol's size in pixels.
    void CanvasWidth(std::int32_t pixels);
    void CanvasHeight(std::int32_t pixels);
    // The rectangle and the base point, twips. With Xmax and Ymax both 0 the default rectangle
    // (a quarter and three quarters of each side) is taken; any other values are kept as they
    // are, even outside the symbol.
    void SetRect(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin, std::int32_t Ymax,
                 std::int32_t BaseX, std::int32_t BaseY);
    // Shows the movie at `path`; nothing without a file there (the guides can still be edited).
    void LoadSwf(const QString& path);

    ScaleGridRect Rect9() const { return rect_; }
    void Rect9(const ScaleGridRect& value) { rect_ = value; }
    std::int32_t rct9Xmin() const { return rect_.Xmin; }
    std::int32_t rct9Xmax() const { return rect_.Xmax; }
    std::int32_t rct9Ymin() const { return rect_.Ymin; }
    std::int32_t rct9Ymax() const { return rect_.Ymax; }

    // Canvas pixels per symbol pixel, 1 to 5.
    std::int32_t Zoom() const { return canvas_.Zoom(); }
    // 0, or the sum of 1 (Xmin), 2 (Xmax), 4 (Ymin) and 8 (Ymax) for the guides being dragged.
    std::int32_t DragFlags() const { return dragFlags_; }

    PreviewEditorCanvas& Canvas() { return canvas_; }
    PictureBox* picBackCanvas;
    PictureBox* picCanvas;
    QScrollBar* hscCanvas;
    QScrollBar* vscCanvas;
    QComboBox* cboScale;
    PictureBox* picFraInput;
    QLineEdit* txtXMin;
    QLineEdit* txtXMax;
    QLineEdit* txtYMin;
    QLineEdit* txtYMax;
    QPushButton* cmdDefault;
    PictureBox* picCmdBack;

    // Canvas mouse handling: buttons 1 left, 2 right, 4 middle; positions in canvas pixels.
    void picCanvas_MouseDown(int Button, int Shift, float X, float Y);
    void picCanvas_MouseMove(int Button, int Shift, float X, float Y);
    void picCanvas_MouseUp(int Button, int Shift, float X, float Y);
    void cmdDefault_Click();

protected:
    void Accept() override { accept(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Guide { XMin, XMax, YMin, YMax };

    void DefaultRect();
    void SetScrollBar();
    void CaptureFlash();
    void DrawGuide();
    // The guides near a point (twips) at the grab distance of the zoom.
    std::int32_t nearGuides(std::int32_t X, std::int32_t Y) const;
    Qt::CursorShape pointerOf(std::int32_t flags) const;
    // Twips of the symbol under a canvas point.
    std::int32_t twipsX(float x) const;
    std::int32_t twipsY(float y) const;
    void boxFocused(Guide guide);
    void boxValidated(Guide guide);
    QLineEdit* box(Guide guide) const;
    void layout();

    PreviewEditorCanvas canvas_;
    clsFrame* fraInput_ = nullptr;
    std::array<clsNumTextBox*, 4> m_ntxt{};
    std::int32_t width_ = 0;  // twips
    std::int32_t height_ = 0; // twips
    ScaleGridRect rect_;
    std::int32_t baseX_ = 0;
    std::int32_t baseY_ = 0;
    std::int32_t dragFlags_ = 0;
    std::int32_t grabX_ = 0;
    std::int32_t grabY_ = 0;
};
