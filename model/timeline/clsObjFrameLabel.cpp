/*
 * Reads and writes a frame label's name and anchor flag as two CSV cells, and builds the text the
 * timeline shows for the label.
 */
#include "model/timeline/clsObjFrameLabel.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

QString clsObjFrameLabel::TimeLineText() const {
    return blAnchor_ ? QStringLiteral("▼") + labelName_ : labelName_;
}

std::shared_ptr<clsObjFrameLabel> clsObjFrameLabel::Copy() const {
    return std::make_shared<clsObjFrameLabel>(*this);
}

void clsObjFrameLabel::Load(clsCSV& inCSV) {
    labelName_ = inCSV.Value();
    inCSV.Right();
    const QString anchor = inCSV.Value();
    // An empty cell keeps the flag's current value instead of converting it.
    if (!anchor.isEmpty())
        blAnchor_ = vb::CBool(anchor);
}

void clsObjFrameLabel::Save(clsCSV& inCSV) const {
    inCSV.Value(labelName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(blAnchor_));
}
