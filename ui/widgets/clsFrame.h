#pragma once

#include "ui/widgets/PictureBox.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

// A group frame drawn on a picture box: a line with rounded corners around the box, broken at the
// top left by the caption, with an optional fill. The line colour is taken from the box's
// background when the box is attached.
class clsFrame : public QObject {
    Q_OBJECT
public:
    // FillColor of no fill.
    static constexpr std::uint32_t NoFill = 0xFFFFFFFFu;

    explicit clsFrame(QObject* parent = nullptr);
    ~clsFrame() override;

    // The frame drawn on `box`; none for a box without one. Frames are members of their forms,
    // not children of the window, so a window's frames are found through their boxes.
    static clsFrame* Of(const QWidget* box);

    ::PictureBox* PictureBox() const { return pic_; }
    // Attaches the box (no border of its own), takes the line colour from its pixel (0, 0) and
    // draws.
    void PictureBox(::PictureBox* box);

    bool Visible() const;
    void Visible(bool value);
    bool Enabled() const;
    void Enabled(bool value);
    // The box's background; setting it does not redraw.
    std::uint32_t BackColor() const;
    void BackColor(std::uint32_t colour);

    std::uint32_t RectColor() const { return RectColor_; }
    void RectColor(std::uint32_t colour);
    std::uint32_t FillColor() const { return FillColor_; }
    void FillColor(std::uint32_t colour);
    std::uint32_t ForeColor() const { return ForeColor_; }
    void ForeColor(std::uint32_t colour);
    const QString& Caption() const { return Caption_; }
    void Caption(const QString& text);

    // The box's place and size in its container, in twips; setting the size redraws.
    float Top() const;
    void Top(float value);
    float Left() const;
    void Left(float value);
    float height() const;
    void height(float value);
    float Width() const;
    void Width(float value);

    // y of the frame line in the box's scale as of the last drawing: half the caption's height,
    // 0 without a caption.
    float BorderTop() const { return BorderTop_; }

    // Enables or disables every control of `form` whose container is the box (not those in
    // nested boxes).
    void ControlsEnabled(QWidget* form, bool value);
    // 0 brings the box to the front, 1 sends it to the back.
    void ZOrder(std::int32_t position);

    void Disp();

private:
    QPointer<::PictureBox> pic_;
    std::uint32_t RectColor_ = 0;
    std::uint32_t FillColor_ = NoFill;
    std::uint32_t ForeColor_;
    QString Caption_;
    float BorderTop_ = 0;
};
