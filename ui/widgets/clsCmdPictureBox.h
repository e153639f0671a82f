#pragma once

#include "ui/widgets/ControlBinding.h"
#include "ui/widgets/PictureBox.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

// A flat push button drawn on a picture box: a caption (text mode) or pictures for the enabled,
// hovered and disabled states (picture mode, chosen by EnabledPic). It shows a hover state while
// the mouse is over it (tracked with the mouse grab), a pressed state while the left button is
// held, and a dotted focus rectangle while it has the focus. Metrics are pixels; Left, Top,
// Width and height are the box's place and size in its container in twips (setting the size
// redraws).
class clsCmdPictureBox : public QObject, public ControlBinding {
    Q_OBJECT
public:
    explicit clsCmdPictureBox(QObject* parent = nullptr);
    ~clsCmdPictureBox() override;

    ::PictureBox* PictureBox() const { return m_Pic; }
    // Binds the box, copies its enabled state, sets it to pixels with BackColor, derives
    // BoderColor from its pixel (0, 0) (each byte moved by 96 away from its end) and draws.
    void PictureBox(::PictureBox* box);

    void EnabledPic(const QImage& picture);
    void HoverPic(const QImage& picture);
    void DisabledPic(const QImage& picture);

    const QString& Caption() const { return Caption_; }
    void Caption(const QString& text);
    bool Enabled() const { return Enabled_; }
    // Disabling a hovered button ends the hover (Leave) before the box is disabled.
    void Enabled(bool value);

    std::uint32_t BackColor() const { return BackColor_; }
    void BackColor(std::uint32_t colour);
    std::uint32_t SelColor() const { return SelColor_; }
    void SelColor(std::uint32_t colour);
    std::uint32_t FontColor() const { return FontColor_; }
    void FontColor(std::uint32_t colour);
    std::uint32_t BoderColor() const { return BoderColor_; }
    void BoderColor(std::uint32_t colour);
    std::int32_t BoderWidth() const { return BoderWidth_; }
    void BoderWidth(std::int32_t width);
    std::uint32_t DisableFontColor() const { return DisableFontColor_; }
    void DisableFontColor(std::uint32_t colour);
    std::int32_t FocusOffset() const { return FocusOffset_; }
    void FocusOffset(std::int32_t offset);
    std::int32_t DispHoseiX() const { return DispHoseiX_; }
    void DispHoseiX(std::int32_t offset);
    std::int32_t DispHoseiY() const { return DispHoseiY_; }
    void DispHoseiY(std::int32_t offset);
    bool blSetCapture() const { return blSetCapture_; }
    void blSetCapture(bool value);

    // Repaints the whole button.
    void Disp();
    // Shows the box's picture again.
    void Refresh();
    // Ends a hover as if the mouse had left.
    void CanvelHover();

    // The hover border colour.
    static constexpr std::uint32_t HoverBorderColor = 0xFF0000u;

signals:
    void Click();
    void Hover();
    void Leave();
    void RightClick();
    void KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* BoundControl() const override { return m_Pic; }
    void Resized() override { Disp(); }

private:
    void DispText();
    void DispPicture();
    void mouseMove(const QPointF& pos, const QPointF& globalPos, Qt::MouseButtons buttons);
    void endHover();
    void m_Pic_Click();
    void m_Pic_DblClick();
    bool holdsCapture() const;

    QPointer<::PictureBox> m_Pic;
    QString Caption_;
    std::uint32_t BackColor_;
    std::uint32_t BoderColor_ = 0;
    std::int32_t BoderWidth_ = 1;
    std::uint32_t SelColor_;
    std::uint32_t FontColor_;
    std::uint32_t DisableFontColor_;
    std::int32_t FocusOffset_ = 1;
    std::int32_t DispHoseiX_ = 0;
    std::int32_t DispHoseiY_ = 0;
    QImage EnabledPic_, HoverPic_, DisabledPic_;
    bool hovered_ = false;
    bool focused_ = false;
    int released_ = 0; // 1 left, 2 right: released inside, waiting for the click notification
    bool justClicked_ = false;
    bool pressed_ = false;
    bool Enabled_ = true;
    bool blSetCapture_ = true;
};
