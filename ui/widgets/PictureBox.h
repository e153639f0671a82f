#pragma once

#include <QImage>
#include <QMimeData>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
class QPainter;

// The picture box of the forms: a control that keeps a persistent picture and paints itself from
// it. Widgets and forms draw into Image() (pixels of the client area) and call Refresh().
//
// Coordinates passed with the notifications and read from ScaleWidth and ScaleHeight are in the
// box's scale: pixels, or twips (15 to a pixel; the default). Colours are 32-bit values with red
// in the low byte; a value with the high bit set names a system colour (SysColor.h).
//
// Notifications follow the order forms expect: MouseDown, MouseUp, Click on a release inside the
// box (either button), DblClick on the second press of a double click, whose release gives
// MouseUp and no Click. A key gives KeyDown and then KeyPress when it types a character; a
// handler that sets KeyCode or KeyAscii to 0 keeps the key from the box. KeyDown's shift state
// counts the modifier key being pressed, KeyUp's no longer the one released.
// MouseLeave tells that the mouse has left the box. While a button is held the box keeps the
// mouse (moves outside it are still reported); a leave then comes after the release.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class ScaleModes { Twips = 1, Pixels = 3 };
    static constexpr int TwipsPerPixel = 15;

    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The persistent picture, the size of the client area; drawing into it shows after Refresh.
    // (A hidden box gets no resize notifications: the picture follows the size when it is used.)
    QImage& Image();
    const QImage& Image() const;
    // A painter on the picture with the box's font, ForeColor as a 1-pixel pen, no brush and no
    // smoothing; in XOR mode every colour drawn is XORed into the picture, so drawing a figure
    // twice removes it (white inverts).
    std::unique_ptr<QPainter> Painter();

    // The background picture that Cls restores; a null image clears it.
    void Picture(const QImage& picture);
    const QImage& Picture() const { return background_; }
    // Fills the picture with BackColor and draws the background picture at (0, 0).
    void Cls();
    // Shows the picture now.
    void Refresh();
    // The colour of the pixel at (x, y) (pixels), or -1 outside the picture.
    std::int64_t Point(int x, int y) const;

    std::uint32_t BackColor() const { return backColor_; }
    // Sets the background colour and clears the picture.
    void BackColor(std::uint32_t colour);
    std::uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(std::uint32_t colour) { foreColor_ = colour; }

    // 0 none, 1 a sunken border of 2 pixels around the client area.
    int BorderStyle() const { return borderStyle_; }
    void BorderStyle(int style);

    ScaleModes ScaleMode() const { return scaleMode_; }
    void ScaleMode(ScaleModes mode) { scaleMode_ = mode; }
    // Client size in the box's scale.
    float ScaleWidth() const;
    float ScaleHeight() const;
    // Pixels to the box's scale and back (rounded to the nearest pixel, halves to even).
    float ToScale(float pixels) const;
    int ToPixels(float units) const;

    // Places and sizes in the container, which forms measure in twips: to whole pixels (halves
    // to even) and back.
    static int TwipsToPixels(float twips);
    static float PixelsToTwips(int pixels) { return float(pixels) * TwipsPerPixel; }

    // Inverting drawing for transient figures.
    bool XorMode() const { return xorMode_; }
    void XorMode(bool on) { xorMode_ = on; }

    // Text in the box's font: the size of its cell in pixels, and drawing it with its cell's top
    // left at (x, y) in `colour` without a background box.
    QSize TextExtent(const QString& text) const;
    float TextWidth(const QString& text) const { return ToScale(float(TextExtent(text).width())); }
    float TextHeight(const QString& text) const {
        return ToScale(float(TextExtent(text).height()));
    }
    void TextOut(int x, int y, const QString& text, std::uint32_t colour);

    QString Tag;
    QString ToolTipText() const { return toolTip(); }
    void ToolTipText(const QString& text) { setToolTip(text); }

    // The client area in widget coordinates.
    QRect ClientRect() const { return contentsRect(); }

    // While MouseDown is notified: the button was let go before the press reached the box, so no
    // MouseUp follows. So it goes when a box comes up as the press gives the box the focus (a
    // value refused as the box it was typed into is left): that box takes the release.
    bool ReleaseLost() const { return releaseLost_; }

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseLeave();
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();
    void Resize();
    // State: 0 entering, 1 leaving, 2 over.
    void DragOver(const QMimeData* Source, float X, float Y, int State);
    void DragDrop(const QMimeData* Source, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The box's font, drawn without smoothing.
    QFont drawingFont() const;
    QPointF toScale(const QPointF& widgetPos) const;
    void resizeImage() const;

    mutable QImage image_;
    QImage background_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_;
    int borderStyle_ = 0;
    ScaleModes scaleMode_ = ScaleModes::Twips;
    bool xorMode_ = false;
    // The release after a double click gives no Click.
    bool afterDoubleClick_ = false;
    bool releaseLost_ = false;
};
