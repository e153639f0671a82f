#pragma once

#include "core/vb/KeyedCollection.h"
#include "core/vb/List.h"
#include "model/effects/clsEffectParam.h"
#include "ui/dialogs/ModalEditorDialog.h"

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
class PictureBox;
class clsEffectData;
class clsEffectElement;
class clsFlexGrid;
class clsFontAdmin;
class clsFrame;
class clsLayer;
class clsNumTextBox;
class clsSymbolData;

// What the effect dialog needs of the main window for its preview: the edited layer with its
// selected key frame, the project's symbols and fonts, the edited timeline's size, the frame rate,
// the canvas background, the folder of preview files and the preview window.
class EfPrmEditTarget {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    virtual ~EfPrmEditTarget() = default;

    virtual std::shared_ptr<clsLayer> EditLayer() const = 0;
    virtual const SymbolCollection& colSymbol() const = 0;
    virtual std::shared_ptr<clsFontAdmin> inFontAdmin() const = 0;
    // Pixels: the movie, or the sprite whose timeline is edited.
    virtual std::int32_t CanvasWidth() const = 0;
    virtual std::int32_t CanvasHeight() const = 0;
    virtual float ProjectFrameRate() const = 0;
    // &HRRGGBB, as the canvas shows it.
    virtual std::int32_t BackgroundColor() const = 0;
    // Native, the run's private folder of preview files.
    virtual QString PreviewFolder() const = 0;
    // Plays the movie at `path` (native) in the preview window, `width` x `height` pixels, modal
    // over `owner`; returns when the window closes.
    virtual void ShowPreView(const QString& path, std::int32_t width, std::int32_t height,
                             QWidget* owner) = 0;
    virtual void blShowModal(bool value) = 0;
};

// The effect dialog "エフェクト編集": chooses the kind and template of a text's or sprite's effect,
// its per-letter options and the template's parameters, editing the given settings in place.
// Templates are listed from the three effect folders beside the program, filtered by the SWF
// version in their titles. A copy taken at binding puts every setting back on Cancel and on the
// close box. The preview row writes "EffectPrev.swf" of the selected key frame and plays it.
class frmEfPrmEdit : public ModalEditorDialog {
public:
    // Templates of one kind by title (letter case ignored), in folder order.
    using EffectCatalogue = vb::KeyedCollection<std::shared_ptr<clsEffectData>>;

    explicit frmEfPrmEdit(EfPrmEditTarget& target, QWidget* parent = nullptr);
    ~frmEfPrmEdit() override;

    // Binds the settings to edit (once, before the dialog shows): keeps a copy, switches the
    // effect on for the preview and shows kind, template, options and parameters.
    void inObjText(clsEffectElement& element);
    // True after Cancel or the close box; false after OK.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }
    // The parameters the grid shows, one row each in collection order.
    void colEffectPrm(const std::shared_ptr<EffectParamCollection>& value);

    // Reads the templates of the three folders; a file that is no template is reported by the
    // reader and left out, a title already listed is passed over.
    void LoadEffectFiles();
    // Lists the catalogue's titles the version option lets through.
    void SetEffectList(const EffectCatalogue& catalogue);
    void HideInputControls();
    // 0 in, 1 out, 2 loop.
    const EffectCatalogue& Catalogue(std::int32_t kind) const { return catalogues_.at(kind); }

    // Whether a template title passes the version filter: with version 0 every title, otherwise
    // one beginning "[swf" (any letter case) whose text up to the next "]" is that number.
    static bool TitleMatchesVersion(const QString& title, std::int32_t version);

    // Kind "登場", "消失", "繰り返し".
    std::array<QRadioButton*, 3> optEffectInOut;
    // The version filters "SWF8", "SWF7", "SWF6", "SWF4", "全て", with their versions.
    std::array<QRadioButton*, 5> optSWF;
    static constexpr std::array<std::int32_t, 5> SWFVersions{8, 7, 6, 4, 0};
    QComboBox* cboEffect;
    QLabel* lblEfAuthor;
    QLabel* lblEfComment;
    QCheckBox* chkEfApplyOne;
    QLineEdit* txtEfInterval;
    QComboBox* cboEfIntervalType;
    QCheckBox* chkEfAllStop;
    QLabel* lblLoopFrames;
    QLineEdit* txtLoopFrames;

    // Preview row.
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QScrollBar* hscFrames;
    QLineEdit* txtFrames;
    QCheckBox* chkPrevCenter;
    QPushButton* cmdEffectPreview;

    // The parameter grid and its three editors: number, choice and text.
    PictureBox* picPrmTbl;
    QScrollBar* vscPrmTbl;
    clsFlexGrid* m_fgrdPrmTbl;
    QLineEdit* txtInputNum;
    QComboBox* cboInput;
    QLineEdit* txtInput;

    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    clsNumTextBox* m_ntxtInputNum;
    clsNumTextBox* m_ntxtEfInterval;
    clsNumTextBox* m_ntxtLoopFrames;
    clsNumTextBox* m_ntxtWidth;
    clsNumTextBox* m_ntxtHeight;
    clsNumTextBox* m_ntxtFrames;

    // The least client size: the grid's columns beside each other, and below the upper
    // controls the grid's header and one row.
    QSize MinimumClientSize() const;

    // Builds the movie of the selected key frame and plays it (frmEfPrmEditPreview.cpp).
    void cmdEffectPreview_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPreview();
    void buildEffectFrame();
    void buildPreviewRow();
    void buildGrid();
    void layoutControls();
    void optEffectInOut_Click(std::int32_t index);
    void optSWF_Click();
    void cboEffect_Click();
    void chkEfApplyOne_Click();
    void m_fgrdPrmTbl_SelChange();
    void placeEditor();
    void commitEdit(const QString& text);
    std::int32_t selectedKind() const;
    std::int32_t selectedVersion() const;
    bool onScreen() const;
    void cmdOK_Click();
    void cmdCancel_Click();
    void closing();

    EfPrmEditTarget& target_;
    clsEffectElement* element_ = nullptr;
    std::shared_ptr<clsEffectElement> kept_;
    std::array<EffectCatalogue, 3> catalogues_;
    std::shared_ptr<EffectParamCollection> shown_;
    // The editor shown over the value cell, the 0-based row and the parameter it edits.
    QWidget* editor_ = nullptr;
    std::int32_t editRow_ = -1;
    std::shared_ptr<clsEffectParam> editParam_;
    // While the choice list is refilled its selection writes nothing.
    bool filling_ = false;
    bool closed_ = false;
    bool blCancel_ = false;
    std::array<clsFrame*, 4> frames_{};
};

namespace EfPrmEdit {

// Shows the dialog for `element` modally over `owner` with the modal flag set; true when
// cancelled or closed.
bool Run(clsEffectElement& element, EfPrmEditTarget& target, QWidget* owner);

} // namespace EfPrmEdit
