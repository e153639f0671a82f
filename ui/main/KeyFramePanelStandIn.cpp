/*
 * Stands in for the key-frame panels with a hidden row of two 64-pixel boxes built inside the edit
 * pane. ShowEditFrame fills the boxes from the edited layer's selected key frame and then calls
 * ShowEditView, when one is set, to redraw the canvas. SetSelFrame writes the shared EditState's
 * selection range into the label. A hidden PictureBox inside the background group frame gives
 * BorderTop a frame to measure.
 */
#include "ui/main/KeyFramePanelStandIn.h"

#include "core/vb/rounding.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/widgets/PictureBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

KeyFramePanelStandIn::KeyFramePanelStandIn(QWidget* pane, QLabel* lblSelFrame,
                                           std::shared_ptr<EditState> edit,
                                           std::function<std::shared_ptr<clsLayer>()> editLayer)
    : lblSelFrame_(lblSelFrame), edit_(std::move(edit)), editLayer_(std::move(editLayer)) {
    frame_ = new QWidget(pane);
    frame_->setObjectName(QStringLiteral("fraKeyFrameStandIn"));
    auto* row = new QHBoxLayout(frame_);
    row->setContentsMargins(8, 8, 8, 8);
    const auto box = [&](const char* name) {
        auto* line = new QLineEdit(frame_);
        line->setObjectName(QString::fromUtf8(name));
        line->setFixedWidth(64);
        row->addWidget(line);
        return line;
    };
    txtSFrame_ = box("txtSFrame");
    txtFrameCnt_ = box("txtFrameCnt");
    row->addStretch();
    frame_->adjustSize();
    // The row stays hidden until ShowEditFrame finds a selected key frame to show.
    frame_->hide();
    auto* measure = new PictureBox(frame_);
    measure->hide();
    fraBackGround_.Caption(QStringLiteral("背景"));
    fraBackGround_.PictureBox(measure);
}

std::int32_t KeyFramePanelStandIn::BorderTop() const {
    // The frame's border comes as a fractional twip value and is rounded half to even, so 7.5
    // becomes 8 and 6.5 becomes 6.
    return std::int32_t(vb::RoundHalfEven(fraBackGround_.BorderTop()));
}

KeyFramePanelStandIn::~KeyFramePanelStandIn() {
    // If the pane has already deleted the row, the QPointer is null and this delete does nothing.
    delete frame_.data();
}

void KeyFramePanelStandIn::ShowEditFrame() {
    if (!frame_)
        return;
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? layer->SelectObject() : nullptr;
    // A layer folder is hidden just like a layer without a selected key frame; the canvas is
    // redrawn either way.
    if (!key || (layer->SymbolData() && layer->SymbolData()->eType() == SymbolType::LayerFolder)) {
        frame_->hide();
    } else {
        txtSFrame_->setText(QString::number(key->StartFrame()));
        txtFrameCnt_->setText(QString::number(key->DispCount()));
        frame_->show();
    }
    if (ShowEditView)
        ShowEditView();
}

// Both arguments are ignored; the range is always read from edit_. Equal ends give "4[1]". Ends 5
// and 3 give "5-3[3]", because the count is the absolute difference plus one. The ends are widened
// to 64 bits so that the difference of any two int32 frames fits.
void KeyFramePanelStandIn::SetSelFrame(std::int32_t, std::int32_t) {
    if (!lblSelFrame_)
        return;
    const std::int64_t a = edit_->nSelFrame;
    const std::int64_t b = edit_->nSelFrameEnd;
    lblSelFrame_->setText(a == b ? QString::number(a) + QStringLiteral("[1]")
                                 : QString::number(a) + u'-' + QString::number(b) + u'[' +
                                       QString::number((a < b ? b - a : a - b) + 1) + u']');
}
