#pragma once

#include "core/vb/List.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class clsLayerObject;

// What the timeline surface and the key-frame commands keep beside the editor: the key-frame
// clipboard, the tip last sent, the shared number box with the two frame boxes, and the menus.
struct TimelineEditor::KeyFrameEditing {
    // Copies in frame order, the copied range's first frame rebased to 1; none when the last copy
    // found no key frame. In memory only: the copies hold whole objects with filters and effects.
    std::shared_ptr<vb::List<std::shared_ptr<clsLayerObject>>> colKeyFrameClip;
    std::int32_t nKeyFrameClipFrames = 0;

    // The timeline tool's text and the layer index it was built for.
    QString tipText;
    std::int32_t nTipLayer = 0;

    clsNumTextBox m_inNumTextBox;
    QPointer<QLineEdit> txtSFrame;
    QPointer<QLineEdit> txtFrameCnt;

    QPointer<QMenu> mnuTimeLine;
    QPointer<QMenu> mnuTimeLine2;
    // The editor's own menus when the window gives none.
    std::unique_ptr<QMenu> ownTimeLine;
    std::unique_ptr<QMenu> ownTimeLine2;
};
