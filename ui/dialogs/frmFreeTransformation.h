#pragma once

#include "core/PointTypes.h"
#include "ui/dialogs/PreviewEditorCanvas.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QScrollBar;
class clsPropertyVector;

// "自由変形": the four corners a vector shape is mapped into, dragged over a zoomable preview of
// the mapped shape or typed in pixels. Every accepted position keeps the quadrilateral convex.
// OK writes the corners back into the handed-over object; nothing else there is changed.
//
// Geometry (pixels of the canvas, twips of the shape's box): the box's corner stands at
// left = SW \ 2 - (h + W \ 2) * z, top likewise, for the canvas size SW x SH, the shape's size
// W x H, the zoom z and the scroll values h, v. Positions far outside the box are computed in 64
// bits; a typed position whose twips do not fit 32 bits is refused.
class frmFreeTransformation : public NumberBoxDialog {
public:
    explicit frmFreeTransformation(QWidget* parent = nullptr);
    ~frmFreeTransformation() override;

    // Takes the object to edit: builds the working copy and the preview. Set once, before the
    // editor is shown; the object must outlive the editor.
    void inPropertyVector(clsPropertyVector& object);

    // Moves corner k (1 upper left, 2 upper right, 3 lower right, 4 lower left) to p (twips) when
    // the line from p to the opposite corner crosses the other diagonal nearer to the opposite
    // corner than p lies; false otherwise (the corner stays).
    bool MoveCorner(std::int32_t k, POINT p);
    POINT Corner(std::int32_t k) const { return corners_.at(std::size_t(k - 1)); }

    // The preview movie's stage (twips): the box widened to cover the mapped shape.
    struct Bounds {
        std::int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    Bounds PreviewBounds() const { return bounds_; }
    std::int32_t Zoom() const { return canvas_.Zoom(); }
    // Canvas pixels of the box's upper-left corner, and of a point of the box (twips).
    std::int64_t CanvasLeft() const;
    std::int64_t CanvasTop() const;
    std::array<std::int64_t, 2> ScreenOf(POINT p) const;
    // Whether the preview shows a movie (false when none could be written).
    bool HasPreview() const { return canvas_.HasMovie(); }

    PictureBox* picBackCanvas;
    PictureBox* picCanvas;
    QScrollBar* hscCanvas;
    QScrollBar* vscCanvas;
    QComboBox* cboScale;
    PictureBox* picFraInput;
    // txtX[k - 1], txtY[k - 1]: corner k in pixels.
    std::array<QLineEdit*, 4> txtX{};
    std::array<QLineEdit*, 4> txtY{};
    clsNumTextBox* m_ntxtXY;
    QPushButton* cmdDefault;
    QWidget* picCmdBack;

    void cmdDefault_Click();

protected:
    void Accept() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCorner(std::int32_t k);
    void fullRectangle();
    void mapShape();
    void makePreview();
    void drawPreview();
    void drawCorners();
    void draw();
    void txtXY_Validate(bool& Cancel);
    void canvasDown(int button, float x, float y);
    void canvasMove(int button, float x, float y);
    void canvasUp();
    std::int32_t cornerAt(float x, float y) const;
    void layout();

    clsPropertyVector* target_ = nullptr;
    std::unique_ptr<clsPropertyVector> working_;
    std::array<POINT, 4> corners_{};
    std::array<std::array<std::int64_t, 2>, 4> screen_{};
    Bounds bounds_;
    PreviewEditorCanvas canvas_;
    std::int32_t focused_ = 1;
    // 0 none, 1..4 a grabbed corner, -1 panning.
    std::int32_t drag_ = 0;
    std::array<double, 2> grabOffset_{};
    std::vector<clsFrame*> frames_;
};
