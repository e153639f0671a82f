#pragma once

#include "ui/main/panels/DockedPanel.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLineEdit;
class TimelineEditor;
class TimelineServices;
class clsObjFrameLabel;

// The frame label panel: the label name of a label key frame and whether it is a named anchor.
// Anchor toggles during one display merge into one undo step (the display counter's tag); a
// changed name is a step of its own.
class frmFrameLabel : public DockedPanel {
public:
    frmFrameLabel(TimelineEditor& editor, TimelineServices& services);
    ~frmFrameLabel() override;

    // Docks the frame into `pane` with the caption and shows the object.
    void InitFraFrameLabel(QWidget* pane, const QString& caption,
                           std::shared_ptr<clsObjFrameLabel> object);
    // The display counter: 0 after the load, then 1 to 511 and round again, one per fill.
    std::int32_t nInitCount() const { return nInitCount_; }

    void chkAnchor_Click();
    void txtFrameLabel_Validate();

private:
    // The name holds a character of two bytes in the system code page.
    static bool hasDoubleByte(const QString& name);
    void warnAnchor() const;

    TimelineEditor& editor_;
    TimelineServices& services_;
    std::shared_ptr<clsObjFrameLabel> inObjFrameLabel_;
    std::int32_t nInitCount_ = 0;
    QPointer<QLineEdit> txtFrameLabel_;
    QPointer<QCheckBox> chkAnchor_;
    clsFrame fraLabel_;
};
