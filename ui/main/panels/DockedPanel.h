#pragma once

#include "ui/widgets/clsFrame.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PictureBox;
class QLineEdit;
class QWidget;
class ScriptEditing;

// A loaded script editor gets no frame form and no script: locked, nothing to commit.
void LockScriptEditor(ScriptEditing* editor);
// Runs `commit` when the focus leaves the box and on Enter, which the box swallows.
void CommitOnLeaveOrEnter(QLineEdit* box, std::function<void()> commit);

// A panel form docked into the key-frame pane: a hidden host widget that never shows as a window
// of its own, and its panel frame fraEdit (a group frame on a picture box), which moves into the
// pane at 0,0 behind the pane's own controls and back into the host.
class DockedPanel : public QObject {
public:
    // minimumHeight: the least height Resize gives the frame, twips.
    DockedPanel(const char* name, float minimumHeight);
    ~DockedPanel() override;

    QWidget* FramehWnd() const;
    const QString& FrameCaption() const { return frame_.Caption(); }
    void FrameCaption(const QString& text) { frame_.Caption(text); }
    // The frame's height in twips, at least the panel's minimum; a panel may lay out more.
    virtual void Resize(std::int32_t height);
    // The least height at which every control of the panel shows whole, twips.
    virtual float WholeHeight() const { return minimumHeight_; }
    // y of the frame line below the frame's top, twips.
    float BorderTop() const { return frame_.BorderTop(); }
    // The panel frame lies in `pane`.
    bool Docked(const QWidget* pane) const;
    // Gives the frame back to the host.
    void Undock();

protected:
    // Hides the frame and moves it into the pane at 0,0, at the back.
    void dock(QWidget* pane);
    // Shows the frame at the end of a fill.
    void showFrame();
    // The frame is shown: a fill has ended.
    bool frameVisible() const;
    PictureBox* fraEdit() const { return fraEdit_; }
    const clsFrame& frame() const { return frame_; }

private:
    std::unique_ptr<QWidget> host_;
    QPointer<PictureBox> fraEdit_;
    clsFrame frame_;
    float minimumHeight_;
};
