#include "ui/dialogs/frmInputXY.h"

#include "core/vb/convert.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places a control; the form's geometry is given in twips.
void place(QWidget* control, float left, float top, float width, float height) {
    control->setGeometry(PictureBox::TwipsToPixels(left), PictureBox::TwipsToPixels(top),
                         PictureBox::TwipsToPixels(width), PictureBox::TwipsToPixels(height));
}

// The value a validated box holds as a Single; a lone "-" has become "0" by then.
float valueIn(const QLineEdit& box) {
    return float(vb::ParseNumber(box.text()).value_or(0.0));
}

} // namespace

frmInputXY::frmInputXY(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("座標値入力"));
    setWindowFlags((windowFlags() | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(PictureBox::TwipsToPixels(2895), PictureBox::TwipsToPixels(1200));

    const auto box = [this](std::size_t i, const QString& caption, float left, QLineEdit*& text) {
        lblBmp[i] = new QLabel(caption, this);
        lblBmp[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        place(lblBmp[i], left, 150, 495, 255);
        text = new QLineEdit(this);
        text->setAlignment(Qt::AlignRight);
        place(text, left + 480, 120, 720, 255);
        auto* number = new clsNumTextBox(this);
        number->TextObject(text);
        number->mode(3);
        number->Min(MinValue);
        number->Max(MaxValue);
        return number;
    };
    m_ntxtX = box(0, QStringLiteral("X："), 0, txtX);
    m_ntxtY = box(1, QStringLiteral("Y："), 1440, txtY);
    // Each box shows the widest value it keeps whole, the Y box moving along: a Single's seven
    // digits, the sign and the point.
    const QString widest = QStringLiteral("-9999.999");
    FitTexts::Widen({txtX}, widest);
    FitTexts::Widen({txtY}, widest);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    place(cmdOK, 120, 600, 1215, 495);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    place(cmdCancel, 1560, 600, 1215, 495);
    // Enter belongs to the number boxes, never to a default button.
    for (QPushButton* button : {cmdOK, cmdCancel})
        button->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmInputXY::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInputXY::reject);
    clsNumTextBox::CausesValidation(cmdCancel, false);
    FitTexts::Fit(this);
}

frmInputXY::~frmInputXY() = default;

void frmInputXY::X(float value) {
    X_ = value;
    txtX->setText(vb::CStr(value));
    m_ntxtX->DefaultString(txtX->text());
}

void frmInputXY::Y(float value) {
    Y_ = value;
    txtY->setText(vb::CStr(value));
    m_ntxtY->DefaultString(txtY->text());
}

void frmInputXY::cmdOK_Click() {
    // Each box is validated as leaving it for the button does; refused text keeps the dialog
    // open with the box's previous text.
    for (clsNumTextBox* number : {m_ntxtX, m_ntxtY})
        if (number->m_Object_Validate())
            return;
    X_ = valueIn(*txtX);
    Y_ = valueIn(*txtY);
    accept();
}

void frmInputXY::reject() {
    blCancel_ = true;
    QDialog::reject();
}
