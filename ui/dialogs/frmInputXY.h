#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class clsNumTextBox;

// The coordinate dialog: the X and Y of one point as signed decimals from -10000 to 10000. The
// caller sets X and Y, shows the dialog modally and reads blCancel, X and Y afterwards.
class frmInputXY : public QDialog {
public:
    static constexpr double MinValue = -10000;
    static constexpr double MaxValue = 10000;

    explicit frmInputXY(QWidget* parent = nullptr);
    ~frmInputXY() override;

    // Writing shows the value in its box and makes that text the one a refused entry restores.
    float X() const { return X_; }
    void X(float value);
    float Y() const { return Y_; }
    void Y(float value);
    // Left without OK (Cancel, Esc or the close box).
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // "X：" and "Y："
    std::array<QLabel*, 2> lblBmp;
    QLineEdit* txtX;
    QLineEdit* txtY;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    clsNumTextBox* m_ntxtX;
    clsNumTextBox* m_ntxtY;

    void reject() override;

private:
    void cmdOK_Click();

    float X_ = 0;
    float Y_ = 0;
    bool blCancel_ = false;
};
