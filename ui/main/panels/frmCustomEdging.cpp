#include "ui/main/panels/frmCustomEdging.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

frmCustomEdging::frmCustomEdging(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCustomEdging"));
    setWindowTitle(QStringLiteral("カスタム速度変化"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        blCancel_ = false;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void frmCustomEdging::FrameCnt(std::int32_t count) {
    frameCnt_ = count;
}

void frmCustomEdging::StartFrame(std::int32_t frame) {
    startFrame_ = frame;
}

void frmCustomEdging::objElement(clsLayerObjElement* element) {
    element_ = element;
}

bool frmCustomEdging::blCancel() const {
    return blCancel_;
}

bool frmCustomEdging::Previewed() const {
    return false;
}
