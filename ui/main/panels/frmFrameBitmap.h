#pragma once

#include "core/prompt.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/panels/DockedPanel.h"

#include <QPointer>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class TimelineEditor;
class TimelineServices;
class ToolTipWindow;
class clsEffectElement;
class clsLayer;
class clsLayerObjElement;
class clsNumTextBox;
class clsObjVector;
class clsSymbolData;
struct MainSeams;

// What the element panel asks of the main window beyond the timeline's services: the dialog,
// script and canvas seams, the edited timeline's stage and the project's modified mark.
struct ElementPanelHost {
    MainSeams* seams = nullptr;
    // The edited timeline's layer (none without one).
    std::function<std::shared_ptr<clsLayer>()> editLayer;
    // The edited timeline's stage size in pixels: the movie's or the edited sprite's.
    std::function<QSize()> stageSize;
    // Marks the project modified for a change that records no undo step.
    std::function<void()> MarkProjectModified;
    // The window's flag that a modal dialog is open (none: the dialog still counts as open).
    prompt::ModalFlag* blShowModal = nullptr;
};

// The element panel: placement, colour, easing, blend, filters, free transformation, effect and
// script of a key frame that places a symbol (bitmap, text, vector, sprite, video, button,
// frame-by-frame, link). Every accepted change goes into the element at once, redraws the canvas
// and records an undo step; a run of changes through one control during one display merges into
// one step (the display counter followed by the control's key is the tag).
class frmFrameBitmap : public DockedPanel, public ScriptTarget {
public:
    frmFrameBitmap(TimelineEditor& editor, TimelineServices& services, ElementPanelHost host);
    ~frmFrameBitmap() override;

    // Docks the frame into `pane` and shows the element of the edited layer's selected key frame
    // placing `symbol`; `tweened` tells whether the key frame tweens (the easing group shows).
    void InitFraBitmap(QWidget* pane, std::shared_ptr<clsLayerObjElement> element,
                       const std::shared_ptr<clsSymbolData>& symbol, bool tweened);
    // Lays the panel out for an edit pane `height` twips high (at least 4560).
    void Resize(std::int32_t height) override;
    float WholeHeight() const override;
    // Applies the value typed into the box the shared number box is bound to; true when the
    // box's text changed (the caller records the step). Bars record their own steps: false.
    bool NumTextBox_Validate(clsNumTextBox& box);
    // Shows or hides the easing group as the key frame starts or stops tweening.
    void ChangeblTween(bool tween);
    // After a canvas drag: the placement boxes show the element's values, nothing stored.
    void ShowElementPlacement(const clsLayerObjElement& element);
    void AddFrameToolTips(ToolTipWindow& hToolTip);
    // The script editor committed text for the edited sprite or button layer.
    void Script(const QString& text) override;
    // Told the frame count and start frame the custom easing dialog opens with.
    std::function<void(std::int32_t frameCnt, std::int32_t startFrame)> CustomEdgingShown;
    // The display counter: 0 after the load, then 1 to 511 and round again, one per fill.
    std::int32_t nInitCount() const { return nInitCount_; }

    // Handlers.
    void hscBright_Scroll();
    void hscBright_Change();
    void hscToumei_Scroll();
    void hscToumei_Change();
    void chkFixedRatio_Click();
    void lblBmp_Click(int index);
    void TabStrip1_Click(int index);
    void hscEdging_Scroll();
    void hscEdging_Change();
    void chkCustomEdging_Click();
    void cmdCustomEdging_Click();
    void cboBlend_Click();
    void cmdFilter_Click();
    void chkFreeTrans_Click();
    void chkDivide_Click();
    void cmdFreeTrans_Click();
    void chkEffect_Click();
    void cmdEffectPrm_Click();
    void chkSimple_Click();
    void cboOnEvent_Click();
    void cmdEditClipScript_Click();

private:
    using IntMember = std::pair<std::int32_t (clsLayerObjElement::*)() const,
                                void (clsLayerObjElement::*)(std::int32_t)>;
    // A bar's box shows the bar's value (the slider's while it is dragged).
    static void showBarValue(const QScrollBar& bar, QLineEdit& box);
    // Stores the bar's value into the element member unless a fill runs or it is stored already;
    // true when it stored.
    bool storeBar(const QScrollBar& bar, IntMember member);
    void storeVectorFlag(void (clsObjVector::*set)(bool), const QCheckBox& box, const char* key);
    void buildPlacement();
    void buildGroups();
    // Fills the optional groups (easing, blend, custom curves, script) at the end of a fill.
    void fillGroups();
    void fillScript(clsLayer& layer);
    // The buttons whose dialog seam is empty are disabled.
    void enableSeamButtons();
    // The tag of a control's merged step: the display counter and the key.
    QString tag(const char* key) const;
    void fastRedraw();
    std::shared_ptr<clsLayer> editLayer() const;
    // The element of the edited layer's selected key frame.
    std::shared_ptr<clsLayerObjElement> selectedElement() const;
    void placementBoxes(const clsLayerObjElement& element);
    void DrawEdgingPreview(std::int32_t e);
    void DrawCustomEdging();
    void drawCustomEdgingBackground();
    // The names the filter list shows, in its order: the colour transform, then each filter.
    static constexpr std::array<const char*, 7> FilterNames = {
        "カラー", "カラーマトリクス", "コンボリューション行列",
        "べベル", "ドロップシャドウ", "グロー",
        "ブラー"};
    void DispFilterNames();
    void buildFilterList(QWidget* page);
    void DispEffectName();
    // The script as a label shows it: TABs as four blanks, "&" doubled.
    static QString displayScript(const QString& script);
    void warnSWFVersion(const QString& feature, const QString& tail) const;
    // The window's blShowModal is set while a modal dialog of the panel is open.
    class ShowModal {
    public:
        explicit ShowModal(prompt::ModalFlag* flag);
        ~ShowModal();
        ShowModal(const ShowModal&) = delete;
        ShowModal& operator=(const ShowModal&) = delete;

    private:
        prompt::ModalFlag* flag_;
        std::optional<prompt::ModalScope> scope_;
    };

    TimelineEditor& editor_;
    TimelineServices& services_;
    ElementPanelHost host_;
    std::shared_ptr<clsLayerObjElement> inObjElement_;
    std::shared_ptr<clsEffectElement> inEffectElement_;
    std::int32_t nSymbolType_ = 0;
    std::int32_t nInitCount_ = 0;
    int shownTab_ = 0;

    QPointer<QTabBar> TabStrip1_;
    std::array<QPointer<PictureBox>, 2> picFraInfo_;
    std::array<QPointer<QLabel>, 22> lblBmp_;
    QPointer<QLineEdit> txtX_, txtY_, txtOffsetX_, txtOffsetY_, txtScaleX_, txtScaleY_;
    QPointer<QLineEdit> txtAngle_, txtSkewX_, txtSkewY_, txtBright_, txtToumei_, txtEdging_;
    QPointer<QCheckBox> chkFixedRatio_;
    QPointer<QScrollBar> hscBright_, hscToumei_, hscEdging_;
    QPointer<QPushButton> cmdFilter_;
    QPointer<QLabel> lblFilter_;

    QPointer<PictureBox> picFraEdging_, picFraBlend_, picFraFreeTrans_, picFraClipScript_,
        picFraEffect_;
    clsFrame fraEdging_, fraBlend_, fraFreeTrans_, fraClipScript_, fraEffect_;
    QPointer<PictureBox> picEdging_, picCustomEdging_;
    QPointer<QCheckBox> chkCustomEdging_;
    QPointer<QPushButton> cmdCustomEdging_;
    QPointer<QComboBox> cboBlend_;
    QPointer<QLabel> lblEfType_, lblEfName_;
    QPointer<QCheckBox> chkEffect_;
    QPointer<QPushButton> cmdEffectPrm_;
    QPointer<QCheckBox> chkFreeTrans_, chkDivide_;
    QPointer<QPushButton> cmdFreeTrans_;
    QPointer<QLabel> lblOnEvent_;
    QPointer<QComboBox> cboOnEvent_;
    QPointer<QCheckBox> chkSimple_;
    QPointer<QLabel> lblClipScript_, lblFraClipScriptBack_;
    QPointer<QPushButton> cmdEditClipScript_;
};
