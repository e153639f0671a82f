#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The frame label set by one key frame of the label layer (symbol type 2), optionally a named
// anchor.
class clsObjFrameLabel : public FrameObject<clsObjFrameLabel> {
public:
    std::int32_t eType() const override { return 2; }

    const QString& LabelName() const { return labelName_; }
    void LabelName(const QString& value) { labelName_ = value; }
    bool blAnchor() const { return blAnchor_; }
    void blAnchor(bool value) { blAnchor_ = value; }

    // The label name, after "▼" when it is an anchor.
    QString TimeLineText() const;

    // True when the label names are equal (case-sensitive); the anchor flag is not compared.
    bool Compare(const clsObjFrameLabel& other) const { return labelName_ == other.labelName_; }

    std::shared_ptr<clsObjFrameLabel> Copy() const;

    // Cells: label name, anchor flag. An empty anchor cell (files from before the flag) leaves
    // the flag False. The cursor is left on the anchor cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    QString labelName_;
    bool blAnchor_ = false;
};
