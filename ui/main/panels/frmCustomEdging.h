#pragma once

#include <QDialog>

#include <cstdint>

class clsLayerObjElement;

// The custom easing dialog of the element panel: edits the element's two easing curves and can
// preview a frame of the tween on the canvas.
class frmCustomEdging : public QDialog {
public:
    explicit frmCustomEdging(QWidget* owner = nullptr);
    // Frames of the tween, and the frame it starts at.
    void FrameCnt(std::int32_t count);
    void StartFrame(std::int32_t frame);
    void objElement(clsLayerObjElement* element);
    // True unless closed with OK.
    bool blCancel() const;
    // The preview asked the canvas for a frame.
    bool Previewed() const;

private:
    std::int32_t frameCnt_ = 0;
    std::int32_t startFrame_ = 0;
    clsLayerObjElement* element_ = nullptr;
    bool blCancel_ = true;
};
