#pragma once

#include "ui/widgets/PictureBox.h"

#include <QObject>
#include <QPointer>
#include <QPolygon>
#include <QTimer>

#include <cstdint>

// A horizontal scroll bar drawn on a picture box: two arrow buttons, a track and a thumb. Holding
// an arrow or a page part of the track steps at once, again after 400 ms and then every 60 ms
// while the mouse stays over the held part; dragging the thumb tracks the value live. Metrics
// are pixels. The layout is computed when the box is attached; attach it again after a resize.
class clsLScrollBar : public QObject {
    Q_OBJECT
public:
    // Parts of the bar, as HitPart gives them and as the held part.
    enum Part { None = 0, LeftArrow = 1, RightArrow = 2, Thumb = 3, PageLeft = 4, PageRight = 5 };

    explicit clsLScrollBar(QObject* parent = nullptr);
    ~clsLScrollBar() override;

    std::int32_t Value() const { return Value_; }
    // A different value is stored as it is (no clamping), the thumb placed and Change raised.
    void Value(std::int32_t value);
    std::int32_t Min() const { return Min_; }
    void Min(std::int32_t value);
    std::int32_t Max() const { return Max_; }
    void Max(std::int32_t value);
    std::int32_t LargeChange() const { return LargeChange_; }
    void LargeChange(std::int32_t value);
    std::int32_t SmallChange() const { return SmallChange_; }
    void SmallChange(std::int32_t value) { SmallChange_ = value; }
    // Value units per pixel of thumb travel; 0 when the thumb fills the track.
    float div() const;
    bool blEvents() const { return blEvents_; }
    void blEvents(bool value) { blEvents_ = value; }
    bool Visible() const;
    void Visible(bool value);
    ::PictureBox* PictureBox() const { return m_Pic; }
    // Attaches the box, lays the bar out and switches the events on.
    void PictureBox(::PictureBox* box);

    // The layout, in pixels of the box: the arrow boxes' edges (right edges left out).
    int LeftBoxRight() const { return left_.right; }
    int RightBoxLeft() const { return right_.left; }
    std::int32_t ThumbLength() const { return thumbLength_; }
    std::int32_t ThumbPos() const { return thumbPos_; }
    std::int32_t Travel() const { return travel_; }
    int HeldPart() const { return held_; }
    // The part under x (pixels).
    int HitPart(std::int32_t x) const;

    // Delays of the auto-repeat, in milliseconds.
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatDelay = 60;

signals:
    void Change();
    void Scroll();
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Boxes as left, top, right and bottom, right and bottom left out.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    void CalcThumbSize();
    void CalcThumbPos();
    void DrawScrollBar();
    void step();
    void repeat();
    void press(float x);
    void move(float x);
    void release();

    QPointer<::PictureBox> m_Pic;
    std::int32_t Value_ = 0;
    std::int32_t Min_ = 0;
    std::int32_t Max_ = 2147483647;
    std::int32_t LargeChange_ = 5;
    std::int32_t SmallChange_ = 1;
    bool blEvents_ = false;
    bool hasTrack_ = false;
    Box left_, right_, track_;
    QPolygon leftTriangle_, rightTriangle_;
    std::int32_t trackLength_ = 0;
    std::int32_t thumbLength_ = 0;
    std::int32_t travel_ = 0;
    std::int32_t thumbPos_ = 0;
    int held_ = None;
    float lastX_ = 0;
    std::int32_t valueAtPress_ = 0;
    std::int32_t dragOffset_ = 0;
    QTimer repeat_;
};
