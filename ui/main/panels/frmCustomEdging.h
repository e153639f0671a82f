#pragma once

#include "core/PointTypes.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class PictureBox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TimelineServices;
class clsLScrollBar;
class clsLayerObjElement;

// The custom easing dialog: edits an element's two easing curves (position, and every other
// property) with the mouse on a 10 x 10 plot, x the time through the tween and y the progress of
// the change, both 0 to 1. Curves are tables of control points closed by the end point (1, 1);
// each control point shapes one quadratic piece between the midpoints of its neighbours.
//
// The caller sets FrameCnt, StartFrame and objElement, shows it modally and reads blCancel. The
// mode switch, the same-setting box and the preview write into the element while the dialog is
// open; OK leaves the edited state, Cancel and the close box the state at opening.
class frmCustomEdging : public QDialog {
public:
    explicit frmCustomEdging(QWidget* owner = nullptr);
    ~frmCustomEdging() override;

    // Frames the tween spans, both ends counted: more than 2 enables the per-frame points, more
    // than 1 the preview.
    void FrameCnt(std::int32_t count);
    std::int32_t FrameCnt() const { return frameCnt_; }
    // The tween's first frame.
    void StartFrame(std::int32_t frame);
    std::int32_t StartFrame() const { return startFrame_; }
    // Keeps copies of both curves and of the mode for Cancel and shows the curve of the mode.
    void objElement(clsLayerObjElement* element);
    // True unless the dialog was closed with OK.
    bool blCancel() const { return blCancel_; }
    // The preview asked the canvas for a frame.
    bool Previewed() const { return previewed_; }
    // Where the preview shows its frame on the stage (ShowEditSWFBitmap); none shows nothing.
    void Services(TimelineServices* services) { services_ = services; }

    // The curve being edited and the pixels of its control points at the last drawing.
    const std::vector<PointF>& WorkTable() const { return work_; }
    const std::vector<POINT>& ControlPixels() const { return pixels_; }
    // The hovered control point, -1 none.
    std::int32_t HoverIndex() const { return hover_; }

    // The plot inside Picture1, pixels.
    struct Plot {
        std::int32_t a = 0, b = 0;   // cell width and height
        std::int32_t W = 0, H = 0;   // plot width and height
        std::int32_t x0 = 0, y0 = 0; // plot's top-left corner
    };
    Plot Geometry() const;

    void cboEditMode_Click();
    void chkAllMode_Click();
    void chkFramePntVisible_Click();
    void chkPreview_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void cmdReset_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuAddPoint_Click();
    void mnuDelPoint_Click();

    // Draws the grid and labels as the picture's background, then the curve.
    void DrawPlot();
    void DrawEasingCurve();

    // The controls, as tests and the window's layout find them.
    PictureBox* Picture1() const { return Picture1_; }
    QComboBox* cboEditMode() const { return cboEditMode_; }
    QCheckBox* chkAllMode() const { return chkAllMode_; }
    QCheckBox* chkPreview() const { return chkPreview_; }
    QCheckBox* chkFramePntVisible() const { return chkFramePntVisible_; }
    QLabel* lblPrevFrame() const { return lblPrevFrame_; }
    PictureBox* picLScPreview() const { return picLScPreview_; }
    clsLScrollBar* m_lscPreview() const { return m_lscPreview_; }
    QPushButton* cmdCopy() const { return cmdCopy_; }
    QPushButton* cmdPaste() const { return cmdPaste_; }
    QPushButton* cmdReset() const { return cmdReset_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QMenu* mnuRightClick() const { return mnuRightClick_; }
    QAction* mnuAddPoint() const { return mnuAddPoint_; }
    QAction* mnuDelPoint() const { return mnuDelPoint_; }

public:
    // The close box and Esc act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void SetCaptionRange();
    // Shows a mode's curve: the working table goes into the element's curve of the mode shown
    // until now and the chosen curve becomes the working table.
    void showMode(std::int32_t mode);
    // The element's curve table of a mode: 0 position, 1 other properties.
    void storeWork(std::int32_t mode);
    std::vector<PointF> elementTable(std::int32_t mode) const;
    void DrawFramePoints();
    // Redraws, through the preview when it is on.
    void refresh();
    void preview();

    void Picture1_MouseDown(int button, int shift, float x, float y);
    void Picture1_MouseMove(int button, int shift, float x, float y);
    void Picture1_MouseUp(int button, int shift, float x, float y);
    void Picture1_DblClick();
    void hoverAt(POINT mouse);
    // The position a dragged point at `pixel` may take; x is kept when its neighbours leave no
    // pixel free between them.
    POINT ClampPoint(std::int32_t index, POINT pixel, bool& keepX) const;
    void addPoint();
    void deletePoint(std::int32_t index);
    // The mouse over Picture1 now, pixels.
    POINT mouseNow() const;

    // Children of the dialog.
    PictureBox* Picture1_ = nullptr;
    QComboBox* cboEditMode_ = nullptr;
    QCheckBox* chkAllMode_ = nullptr;
    QCheckBox* chkPreview_ = nullptr;
    QCheckBox* chkFramePntVisible_ = nullptr;
    QLabel* lblPrevFrame_ = nullptr;
    PictureBox* picLScPreview_ = nullptr;
    clsLScrollBar* m_lscPreview_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdPaste_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QMenu* mnuRightClick_ = nullptr;
    QAction* mnuAddPoint_ = nullptr;
    QAction* mnuDelPoint_ = nullptr;

    TimelineServices* services_ = nullptr;
    clsLayerObjElement* element_ = nullptr;
    std::int32_t frameCnt_ = 0;
    std::int32_t startFrame_ = 0;
    bool frameCntSet_ = false;
    bool startFrameSet_ = false;
    bool blCancel_ = true;
    bool previewed_ = false;
    bool loading_ = true;

    std::vector<PointF> work_;
    std::int32_t mode_ = -1;
    std::vector<PointF> keptXY_;
    std::vector<PointF> keptPrm_;
    std::int32_t keptAllMode_ = 0;

    std::vector<POINT> pixels_;
    std::int32_t hover_ = -1;
    std::int32_t drag_ = -1;
    // The point the right-click menu was opened on, -1 none.
    std::int32_t menuPoint_ = -1;
    POINT dragOffset_;
    POINT lastPress_;
};
