#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QLabel;

// The program's own tooltip window of an owner window: the tips of the tools added to it, in
// the look the common-controls version selects (balloons from 5.80, white on steel blue from
// 4.70, at most 1000 pixels wide). Showing a tip sends the owner WM_NOTIFY with TTN_SHOW, hiding
// it TTN_POP (modSubClass::SendMessage; the NMHDR's idFrom is the tool's id).
//
// A tip is a window of the owner's window, above that window only. It goes when the mouse
// leaves its tool or moves over another control, on any click, key or wheel turn, when another
// window (a menu, a dialog) shows, and when the owner's window stops being the active one.
class ToolTipWindow : public QObject {
    Q_OBJECT
public:
    static constexpr std::int32_t TTS_ALWAYSTIP = 0x01;
    static constexpr std::int32_t TTS_BALLOON = 0x40;
    static constexpr std::int32_t TTN_SHOW = -521;
    static constexpr std::int32_t TTN_POP = -522;

    ToolTipWindow(QWidget* owner, std::int32_t style);
    ~ToolTipWindow() override;

    std::int32_t Style() const { return style_; }
    std::int32_t MaxTipWidth() const { return maxTipWidth_; }
    void MaxTipWidth(std::int32_t pixels) { maxTipWidth_ = pixels; }
    QColor TipBkColor() const { return back_; }
    void TipBkColor(const QColor& colour) { back_ = colour; }
    QColor TipTextColor() const { return text_; }
    void TipTextColor(const QColor& colour) { text_ = colour; }

    // Shows `text` over `tool` when the mouse rests on it; `id` identifies the tool to the owner.
    void AddTool(QWidget* tool, const QString& text, std::intptr_t id);
    void DelTool(QWidget* tool);
    void UpdateTipText(QWidget* tool, const QString& text);
    // The tools with their tips, in the order they were added.
    std::vector<std::pair<QWidget*, QString>> ToolList() const;

    // The tip on screen, if any.
    const QLabel* Tip() const;
    // Hides the tip on screen (TTN_POP).
    void Pop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QPointer<QWidget> widget;
        QString text;
        std::intptr_t id = 0;
    };
    void show(const Tool& tool, const QPoint& globalPos);
    // True when `event`, seen anywhere in the program while a tip shows, ends the tip.
    bool endsTip(QObject* watched, QEvent* event) const;
    void notify(std::int32_t code, std::intptr_t id);

    QPointer<QWidget> owner_;
    std::int32_t style_;
    std::int32_t maxTipWidth_ = 0;
    QColor back_;
    QColor text_;
    std::vector<Tool> tools_;
    // Owned by the owner's window, whose window it stays above.
    QPointer<QLabel> tip_;
    QPointer<QWidget> shownTool_;
    std::intptr_t shown_ = 0;
    bool showing_ = false;
};

// Keeps the tip shown over a tool up while the mouse rests there. The tooltip window's owner
// hands it its WM_NOTIFY messages: from TTN_SHOW on, every 1000 ms the tool is sent WM_MOUSEMOVE
// with both parameters 0, which the tooltip window takes as the mouse still resting; TTN_POP, or
// a tool that is gone, stops the timer.
class ShownTip {
public:
    ShownTip();
    // `lParam` of a WM_NOTIFY message: the address of its NMHDR (0 for none).
    void Notify(std::intptr_t lParam);
    // The tool whose tip is shown; none between TTN_POP and the next TTN_SHOW.
    QWidget* Tool() const { return tool_; }
    QTimer tmrToolTip;

private:
    QPointer<QWidget> tool_;
};

namespace mToolTips {

// A tooltip window owned by `owner` in the look of the common controls of this platform.
ToolTipWindow* CreateToolTipWindow(QWidget* owner);
// The same for the common-controls version major.minor.
ToolTipWindow* CreateToolTipWindow(QWidget* owner, std::int32_t major, std::int32_t minor);

} // namespace mToolTips
