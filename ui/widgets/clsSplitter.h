#pragma once

#include "ui/widgets/ControlBinding.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

// Turns a thin control (the bar) into a splitter: while the left button is held a ghost of the
// bar follows the mouse on the screen, kept within Min..Max or snapped to the nearest entry of
// the snap table; at the release the bar moves there and Change gives its new top (horizontal
// bar) or left (vertical bar). The owner lays out the panes. Positions are twips of the form.
class clsSplitter : public QObject, public ControlBinding {
    Q_OBJECT
public:
    explicit clsSplitter(QObject* parent = nullptr);
    ~clsSplitter() override;

    QWidget* objImage() const { return m_img; }
    void objImage(QWidget* image);

    // The snap table's entry at index (from 0).
    std::int32_t MoveTblValue(std::int32_t index) const { return table_.at(std::size_t(index)); }
    // Copies the table (ascending positions) and snaps to it from now on.
    void MoveTbl(const std::vector<std::int32_t>& table);

    bool blHorizontal() const { return blHorizontal_; }
    void blHorizontal(bool value);

    using ControlBinding::Top;
    // A top below Min is put at Min.
    void Top(float value);
    std::int32_t Right() const;
    void Right(float value);
    std::int32_t Bottom() const;
    void Bottom(float value);

    std::int32_t Min() const { return Min_; }
    void Min(std::int32_t value) { Min_ = value; }
    std::int32_t Max() const { return Max_; }
    void Max(std::int32_t value) { Max_ = value; }
    // Where the bar's container lies in the form, added before the ghost is placed on screen.
    std::int32_t ShiftX() const { return ShiftX_; }
    void ShiftX(std::int32_t value) { ShiftX_ = value; }
    std::int32_t ShiftY() const { return ShiftY_; }
    void ShiftY(std::int32_t value) { ShiftY_ = value; }

    // The bar's position for the mouse at (mx, my) in the bar's coordinates (twips).
    std::int32_t Position(std::int32_t mx, std::int32_t my) const;
    // The ghost: a frameless overlay on the screen while a drag runs; none otherwise.
    const QWidget* Ghost() const;

signals:
    void Change(std::int32_t position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* BoundControl() const override { return m_img; }

private:
    void setCursor();
    // The widget whose top-left corner is the form's position 0, 0.
    const QWidget* formClient() const;
    void drawGhost(std::int32_t mx, std::int32_t my);
    void eraseGhost();

    QPointer<QWidget> m_img;
    bool blHorizontal_ = false;
    std::int32_t Min_ = 0;
    std::int32_t Max_;
    std::vector<std::int32_t> table_;
    bool snapping_ = false;
    std::int32_t ShiftX_ = 0;
    std::int32_t ShiftY_ = 0;
    bool dragging_ = false;
    std::int32_t pressX_ = 0;
    std::int32_t pressY_ = 0;
    std::unique_ptr<QWidget> ghost_;
};
