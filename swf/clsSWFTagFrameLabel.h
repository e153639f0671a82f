/*
 * Declares the FrameLabel tag, holding a label name and an anchor flag. Save writes the name and
 * appends a one-byte marker only when the flag is set.
 */
#pragma once

#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>

// FrameLabel (43): a frame's name, optionally a named anchor.
class clsSWFTagFrameLabel : public SWFTag {
public:
    std::int32_t TagNum() const override { return 43; }
    const QString& LabelName() const { return LabelName_; }
    void LabelName(const QString& value) { LabelName_ = value; }
    bool blAnchor() const { return blAnchor_; }
    void blAnchor(bool value) { blAnchor_ = value; }
    void Save() override;

private:
    QString LabelName_;
    bool blAnchor_ = false;
};
