/*
 * Builds the ID edit dialog: two radio options in a frame, each with its own numeric box, plus the
 * two buttons placed by CreateButtons. Checking an option enables its box and greys the other. The
 * opener's MinID, MaxID and IDCount calls narrow the boxes' ranges. Accept records the chosen mode
 * and the number from that option's box before closing.
 */
#include "ui/dialogs/frmSymbolID.h"

#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

namespace {

using SettingsDialogs::Twips;

// The box of the chosen method is white and enabled, the other grey and disabled.
void enableBox(QLineEdit* box, bool enabled) {
    // The base colour is set for every colour group, so a disabled box shows this grey and not the
    // style's own disabled colour.
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    const QColor colour = enabled ? QColor(255, 255, 255) : QColor(224, 224, 224);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    box->setPalette(palette);
}

} // namespace

frmSymbolID::frmSymbolID(QWidget* parent) : NumberBoxDialog(parent) {
    setWindowTitle(QStringLiteral("ID編集"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The size is given in twips and divided by 15 to get the fixed pixel size.
    setFixedSize(4200 / 15, 2460 / 15);

    PictureBox* picFraMethod = SettingsDialogs::FramedBox(
        this, this, QStringLiteral("IDの処理方法"), Twips(120, 60, 3960, 1650), fraMethod_);
    auto* group = new QButtonGroup(this);
    // Builds one option: a radio button with group id i, its caption below it, and the box, which
    // is written back through `box`.
    const auto method = [&](int i, const QString& caption, const QString& label, int top,
                            QLineEdit*& box) {
        optID[i] = new QRadioButton(caption, picFraMethod);
        optID[i]->setGeometry(Twips(180, top, 3600, 255));
        group->addButton(optID[i], i);
        auto* text = new QLabel(label, picFraMethod);
        text->setGeometry(Twips(480, top + 390, 1000, 255));
        box = new QLineEdit(picFraMethod);
        box->setGeometry(Twips(1500, top + 360, 1100, 285));
    };
    method(0, QStringLiteral("順番に割り振る"), QStringLiteral("開始ID："), 270, txtStartID);
    method(1, QStringLiteral("IDに指定の値を加算"), QStringLiteral("加算値："), 930, txtAddID);
    txtStartID->setText(QStringLiteral("1"));
    txtAddID->setText(QStringLiteral("0"));
    m_ntxtStartID = NumberBox(txtStartID, 0, 1, 9999);
    // No range until the opener gives the IDs.
    m_ntxtAddID = NumberBox(txtAddID, 1, -1, -1);
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        enableBox(txtStartID, id == 0);
        enableBox(txtAddID, id == 1);
    });
    // Checking the first option fires idToggled, which colours the boxes; this only works because
    // the connect above comes first.
    optID[0]->setChecked(true);

    CreateButtons(Twips(1500, 1830, 1215, 495), Twips(2820, 1830, 1215, 495));
    FitTexts::Fit(this);
}

void frmSymbolID::MinID(std::int32_t value) {
    // For example, a smallest ID of 5 gives a minimum offset of -4, which keeps the result at
    // least 1.
    m_ntxtAddID->Min(1 - value);
}

void frmSymbolID::MaxID(std::int32_t value) {
    m_ntxtAddID->Max(9999 - value);
}

void frmSymbolID::IDCount(std::int32_t value) {
    // For example, 100 symbols give a maximum start of 9900, so the last ID is 9999.
    m_ntxtStartID->Max(10000 - value);
}

void frmSymbolID::Accept() {
    // Only the chosen option's box is read; the other box's contents are ignored.
    if (optID[1]->isChecked()) {
        IDMode_ = 1;
        IDNum_ = SettingsDialogs::BoxNumber(txtAddID);
    } else {
        IDMode_ = 0;
        IDNum_ = SettingsDialogs::BoxNumber(txtStartID);
    }
    accept();
}
