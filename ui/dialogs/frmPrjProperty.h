#pragma once

#include "ui/widgets/mToolTips.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;
class PictureBox;
class ToolTipWindow;
class clsFrame;
class clsNumTextBox;
class clsSubClass;

// The project properties dialog: movie size, frame rate and SWF version of the project. The
// caller sets the four properties, shows the dialog modally and reads blCancel and the
// properties afterwards.
class frmPrjProperty : public QDialog {
public:
    explicit frmPrjProperty(QWidget* parent = nullptr);
    ~frmPrjProperty() override;

    // Pixels, a stage size (1 to 2000); setting writes the box.
    std::int32_t CanvasWidth() const { return CanvasWidth_; }
    void CanvasWidth(std::int32_t value);
    std::int32_t CanvasHeight() const { return CanvasHeight_; }
    void CanvasHeight(std::int32_t value);
    // Frames per second, 0.01 to 100; setting writes the box.
    float FrameRate() const { return FrameRate_; }
    void FrameRate(float value);
    // 4, 6, 7 or 8; setting ticks that option.
    std::int32_t SWFVersion() const { return SWFVersion_; }
    void SWFVersion(std::int32_t value);
    // Cancelled, or closed by the close box.
    bool blCancel() const { return blCancel_; }

    // The version options in the order 4, 6, 7, 8.
    static constexpr std::array<std::int32_t, 4> Versions{4, 6, 7, 8};
    // The tip shown over the option of `version`.
    static QString VersionTip(std::int32_t version);

    QLineEdit* txtCanvasWidth;
    QLineEdit* txtCanvasHeight;
    QLineEdit* txtFrameRate;
    // Indexed in the order of Versions.
    std::array<QRadioButton*, 4> optSWFVer;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    PictureBox* picFraBase;
    PictureBox* picFraSWFVer;
    clsNumTextBox* m_ntxtWidth;
    clsNumTextBox* m_ntxtHeight;
    clsNumTextBox* m_ntxtFrameRate;
    ToolTipWindow* hVersionTip;
    // Keeps a shown tip up while the mouse rests on its option; its Tool is the option.
    ShownTip hShownVersionTip;

    void reject() override;

private:
    void okClicked();
    void frameRateValidate(bool& Cancel);

    clsFrame* fraBase_;
    clsFrame* fraSWFVer_;
    clsSubClass* m_inSC;
    std::int32_t CanvasWidth_ = 0;
    std::int32_t CanvasHeight_ = 0;
    float FrameRate_ = 0;
    std::int32_t SWFVersion_ = 0;
    bool blCancel_ = false;
};

// What the main window applies after the dialog's OK. The canvas and the timeline display are
// reached through here so that the dialog does not depend on them.
class PrjPropertyTarget {
public:
    virtual ~PrjPropertyTarget() = default;

    virtual std::int32_t MainWidth() const = 0;
    virtual void MainWidth(std::int32_t value) = 0;
    virtual std::int32_t MainHeight() const = 0;
    virtual void MainHeight(std::int32_t value) = 0;
    virtual float ProjectFPS() const = 0;
    virtual void ProjectFPS(float value) = 0;
    // The main window's SWF version.
    virtual std::int32_t SWFVersion() const = 0;
    virtual void SWFVersion(std::int32_t value) = 0;
    // The font cache's Shift-JIS text mode.
    virtual void FontAdminSJis(bool value) = 0;
    virtual void blShowModal(bool value) = 0;
    // The waveform display is on.
    virtual bool blWaveDisp() const = 0;
    virtual void ReDrawTimeLineRows() = 0;
    virtual void ShowMainCaption() = 0;
    // -1 while the main timeline is edited.
    virtual std::int32_t nEditSprite() const = 0;
    virtual void SetCanvasSize() = 0;
    virtual void ShowEditSWFBitmap(std::int32_t mode) = 0;
    // The symbol grid has rows and its current row is an FLV movie.
    virtual bool CurrentSymbolIsFLV() const = 0;
    // The symbol grid's selection-change handling: preview and description.
    virtual void RefreshSymbolPreview() = 0;
    // The timeline shows times ("時間表示" ticked).
    virtual bool TimeMode() const = 0;
    virtual void DrawTimeLineScale(bool redraw) = 0;
    virtual void DispLayers() = 0;
    // The project now differs from its file, though no undo step was recorded.
    virtual void MarkProjectModified() = 0;
};

namespace PrjProperty {

// Fills the dialog from the target.
void Load(frmPrjProperty& dialog, const PrjPropertyTarget& target);
// Applies an accepted dialog to the target (also sets the SWF writer's current version);
// nothing when it was cancelled.
void Apply(const frmPrjProperty& dialog, PrjPropertyTarget& target);
// The main window's project properties command: loads the dialog, shows it modally over
// `owner` and applies it.
void Run(PrjPropertyTarget& target, QWidget* owner);

} // namespace PrjProperty
