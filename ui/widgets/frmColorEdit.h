#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class clsFrame;
class clsNumTextBox;

// The colour dialog: red, green and blue by scroll bars or number boxes, a colour picked from
// the colour map, or a colour code ("#RRGGBB", "0xRRGGBB", "&HRRGGBB" or the decimal number).
// The caller sets EditColor, shows the dialog modally and reads blCancel and EditColor.
class frmColorEdit : public QDialog {
public:
    explicit frmColorEdit(QWidget* parent = nullptr);
    ~frmColorEdit() override;

    // RGB of the stored colour, red in the low byte: the start colour until OK.
    std::uint32_t EditColor() const;
    // Sets the start colour and the bars.
    void EditColor(std::uint32_t colour);
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // The colour the bars show.
    std::uint32_t BarColor() const;
    // Reads the colour code box (its validation): false, with the message, for a text that is
    // no number.
    bool ApplyCode();
    // Picks the colour map's pixel under (x, y), clamped to the map.
    void PickFromMap(float x, float y);

    // The colour map's size in pixels.
    static constexpr int MapWidth = 45;
    static constexpr int MapHeight = 96;

    std::array<QScrollBar*, 3> hsc; // red, green, blue
    std::array<QLineEdit*, 3> txt;  // red, green, blue
    PictureBox* picColorMap;
    PictureBox* picColor;
    PictureBox* picColor0;
    QLineEdit* txtCode;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Cancel, Esc and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void barChanged(int index);
    void setBars(std::uint32_t colour);
    void paintSwatch(PictureBox* swatch, std::uint32_t colour);

    std::array<std::uint8_t, 3> stored_{};
    bool swatchUpdate_ = true;
    bool blCancel_ = false;
    clsFrame* frame_;
    std::array<clsNumTextBox*, 3> num_;
};
