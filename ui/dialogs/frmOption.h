#pragma once

#include "core/vb/List.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class PictureBox;
class clsFlexGrid;
class clsFrame;
class clsNumTextBox;
class clsSymbolData;

// The options dialog "オプション": the program-wide settings of [Setting] on four pages. Making
// it reads every setting it shows; OK writes every one of them, Cancel and the close box write
// nothing.
class frmOption : public QDialog {
public:
    explicit frmOption(QWidget* parent = nullptr);
    ~frmOption() override;

    // Left by Cancel or the close box; false after OK.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }
    // The grid step and the margin switch OK wrote.
    std::int32_t GridWidth() const { return GridWidth_; }
    bool blCanvasBlank() const { return blCanvasBlank_; }

    // The colour a colour label shows (RGB, red in the low byte): 0 text, 1 background.
    std::int32_t EditorColor(int index) const { return editorColor_[std::size_t(index)]; }
    // The colour label's Click: picks a new colour for it.
    void lblEditorColor_Click(int index);

    // The pages "全般", "シンボル", "エディタ", "Susie".
    QTabWidget* TabStrip1;
    std::array<QWidget*, 4> picTabContainer{};

    // 全般
    QLineEdit* txtUndoRedoMaxCnt;
    std::array<QRadioButton*, 2> optUndoRedoType{}; // 0 "全体", 1 "スプライト単位"
    QCheckBox* chkTopToBottom;
    QCheckBox* chkSWFCompress;
    QCheckBox* chkMakeHtml;
    QLineEdit* txtGridWidth;
    QCheckBox* chkCanvasBlank;
    QLineEdit* txtCanvasBlank;
    QCheckBox* chkPreviewPath;
    QCheckBox* chkIE;
    QCheckBox* chkStandAlone;
    QLineEdit* txtStandAlonePath;
    QPushButton* cmdStandAloneBrowse;
    QComboBox* cboDefaultPreview;
    QCheckBox* chkLoadView;
    QCheckBox* chkMouseSelect;
    QCheckBox* chkSameKeyFrameSelect;
    QCheckBox* chkCanvasAA;
    QCheckBox* chkSaveHtml;
    QCheckBox* chkDispWave;
    // シンボル
    QLineEdit* txtMorphFrames;
    QComboBox* cboFontName;
    // エディタ
    QComboBox* cboEditorFontName;
    QLineEdit* txtEditorFontSize;
    std::array<QLabel*, 2> lblEditorColor{};
    std::array<QLabel*, 2> lblEditorColorCode{};
    // Susie
    QCheckBox* chkLoadSusie;
    QLineEdit* txtSusiePath;
    QPushButton* cmdSusieBrowse;
    PictureBox* picFgrdPlugin;
    QScrollBar* vscFgrdPlugin;
    QCheckBox* chkSusiePriority;
    QPushButton* cmdDialogSusie;
    std::unique_ptr<clsFlexGrid> m_fgrdPlugin;

    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The number boxes: undo count, grid step, margin, morph frames, editor font size.
    std::array<clsNumTextBox*, 5> NumberBoxes() const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralPage(QWidget* page);
    void buildSymbolPage(QWidget* page);
    void buildEditorPage(QWidget* page);
    void buildSusiePage(QWidget* page);
    PictureBox* framedBox(QWidget* page, const QString& caption, QRect place);
    clsNumTextBox* numberBox(QLineEdit* box, double min, double max);
    void load();
    void fillPluginList();
    void showEditorColor(int index, std::int32_t colour);
    // The focused number box refuses its text: the button's command does not run.
    bool focusedBoxRefuses();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdStandAloneBrowse_Click();
    void cmdSusieBrowse_Click();
    void cmdDialogSusie_Click();
    void chkMouseSelect_Click();
    void m_fgrdPlugin_SelChange();

    std::vector<clsFrame*> frames_;
    std::array<clsNumTextBox*, 5> numberBoxes_{};
    std::array<std::int32_t, 2> editorColor_{};
    std::int32_t GridWidth_ = 0;
    bool blCanvasBlank_ = false;
    bool blCancel_ = false;
};

// What the main window applies after the dialog's OK. The canvas, the timeline rows and the
// script editor are reached through here so that the dialog does not depend on them.
class OptionTarget {
public:
    virtual ~OptionTarget() = default;

    virtual void blShowModal(bool value) = 0;
    // Selection by mouse on the canvas; the canvas menu's "オブジェクト選択を許可(&S)" ticked to
    // match.
    virtual void blMouseSelect(bool value) = 0;
    // The layer whose object lies under the canvas's mouse (0 none).
    virtual void nHitLayer(std::int32_t value) = 0;
    virtual void blSameKeyFrameSelect(bool value) = 0;
    // The waveform display of sound layers.
    virtual bool blWaveDisp() const = 0;
    virtual void blWaveDisp(bool value) = 0;
    virtual const vb::List<std::shared_ptr<clsSymbolData>>& colSymbol() const = 0;
    // Writes the waveform file of a sound symbol.
    virtual void MakeWaveDisplayData(clsSymbolData& symbol) = 0;
    virtual void ReDrawTimeLineRows() = 0;
    // Canvas pixels.
    virtual std::int32_t nGridWidth() const = 0;
    virtual void nGridWidth(std::int32_t value) = 0;
    virtual std::int32_t nCanvasBlank() const = 0;
    virtual void nCanvasBlank(std::int32_t value) = 0;
    // The tick of the canvas menu's "余白を表示する(&B)".
    virtual void mnuCanvasBlank(bool checked) = 0;
    // The canvas again at the edited timeline's size (CanvasWidth, CanvasHeight).
    virtual void SetCanvasSize() = 0;
    virtual void ShowEditSWFBitmap(std::int32_t frame) = 0;
    // The hidden player's drawing quality: 1 anti-aliased, 0 not.
    virtual void Quality(std::int32_t value) = 0;
    virtual void LoadEditSwf() = 0;
    virtual void DrawFlashToPicture() = 0;
    virtual void ShowEditSwf() = 0;
    // The grid check box's Click: redraws the grid.
    virtual void chkGrid_Click() = 0;
    // The script editor: restyled only while it is loaded.
    virtual bool ScriptEditorLoaded() const = 0;
    virtual std::int32_t EditorBackColor() const = 0;
    virtual void EditorBackColor(std::int32_t value) = 0;
    virtual std::int32_t EditorForeColor() const = 0;
    virtual QString rtxtScriptFontName() const = 0;
    virtual void ReflashRTF(const QString& fontName, float fontSize) = 0;
    virtual void ChangeColor() = 0;
};

namespace Option {

// The settings as they were when the dialog opened, which Apply compares with.
struct Remembered {
    bool flgCanvasAA = false;
    std::int32_t EditorFontSize = 0;
};
// Reads them from the settings file now.
Remembered Remember();
// Applies an accepted dialog's settings that the main window keeps in memory; nothing when it
// was cancelled.
void Apply(const frmOption& dialog, const Remembered& before, OptionTarget& target);
// The Tool menu's "オプション(&O)": shows the dialog modally over `owner` and applies it.
void Run(OptionTarget& target, QWidget* owner);

} // namespace Option
