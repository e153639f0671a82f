#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
class ScriptTarget;
class ToolTipWindow;
class clsLayerObjElement;
class clsNumTextBox;

// The five key-frame panel forms docked into the main window's edit pane.
enum class FramePanel { BackGround, Bitmap, Label, Action, Sound };

// What the main window uses of the key-frame panels: the pane that shows the edited layer's
// selected key frame, the panel forms docked into it and the frame-range label. The main
// window records undo steps and switches the edited timeline itself; the panels install
// themselves into its seams.
class KeyFramePanels {
public:
    virtual ~KeyFramePanels() = default;

    // Refills the pane from EditLayer and its selected key frame and docks the panel of its kind;
    // without an edited layer, or for a layer folder, the pane is hidden.
    virtual void ShowEditFrame() = 0;
    // Shows the frame range in lblSelFrame once the main window has set the end (which 0 the
    // cursor nSelFrame, else nSelFrameEnd).
    virtual void SetSelFrame(std::int32_t which, std::int32_t frame) = 0;
    // Opens the sprite tree pop-up at the mouse cursor.
    virtual void ShowSpriteTree() = 0;

    // Loads the five forms without showing them; unloads them at close, each frame given back to
    // its form first.
    virtual void LoadFramePanels() = 0;
    virtual void UnloadFramePanels() = 0;
    // The frame window of a panel that the main window docks, and its caption (not on the
    // background panel).
    virtual QWidget* FramehWnd(FramePanel panel) = 0;
    virtual void FrameCaption(FramePanel panel, const QString& text) = 0;
    // The panel form that takes the script editor's committed text; none for a panel without
    // a script.
    virtual ScriptTarget* PanelScript(FramePanel panel) = 0;
    // Top border of the background panel's group frame, twips: the canvas frame stands this far
    // below the top of the edit pane.
    virtual std::int32_t BorderTop() const = 0;
    // A panel's height in twips (background, label, sound: the frame, at least 2 pixels; action
    // and element: the panel, at least 4560 twips).
    virtual void Resize(FramePanel panel, std::int32_t height) = 0;
    // The least pane height, twips, at which every panel shows all its controls whole (the
    // element panel a sprite's script group below its effect group).
    virtual std::int32_t WholeHeight() const = 0;
    // Registers the element panel's tips in the main window's tooltip window.
    virtual void AddFrameToolTips(ToolTipWindow& hToolTip) = 0;
    // Applies the value of the panel's box the shared number box is bound to (sound, background
    // and element panels); true when the main window is to record an undo step.
    virtual bool NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) = 0;
    // After a canvas drag: the element panel's boxes txtX, txtY, txtOffsetX, txtOffsetY,
    // txtScaleX, txtScaleY and txtAngle show the element's values as text, nothing stored.
    virtual void ShowElementPlacement(const clsLayerObjElement& element) = 0;
    // The program-wide custom-easing clipboard, erased at close.
    virtual void EraseEasingClipboard() = 0;
    // The colour of the background panel's three colour bars (0xRRGGBB) while the panel shows
    // the edited background layer, which the canvas shows as they move; none otherwise.
    virtual std::optional<std::int32_t> BackGroundBarsColor() const = 0;
};
