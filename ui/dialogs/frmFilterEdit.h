#pragma once

#include "ui/dialogs/FilterPresets.h"
#include "ui/dialogs/ModalEditorDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class PictureBox;
class clsCmdPictureBox;
class clsFilterData;
class clsFrame;
class clsLScrollBar;
class clsNumTextBox;

// What the main window gives the filter dialog: the canvas's fast redraw of the edited element
// (the preview), and the modal flag set while the dialog shows.
class FilterEditTarget {
public:
    virtual ~FilterEditTarget() = default;

    virtual void ShowEditSWFBitmap2() = 0;
    virtual void blShowModal(bool value) = 0;
};

// The filter dialog "フィルタ": switches the colour transform and the six SWF 8 filters of one
// element's filter set on and off and edits their values in place. A kept copy of the set puts
// every value back exactly on Cancel and on the close box. With "プレビュー" on, each change
// redraws the canvas through the target.
class frmFilterEdit : public ModalEditorDialog {
public:
    explicit frmFilterEdit(FilterEditTarget& target, QWidget* parent = nullptr);
    ~frmFilterEdit() override;

    // Binds the set to edit (once, before the dialog shows): keeps its copy, fills the pages and
    // shows the colour transform page.
    void objFilter(clsFilterData& set);
    // True after Cancel, the close box, or OK without a change.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // The filter id of the highlighted list item: -1 colour transform, 0 drop shadow, 1 blur,
    // 2 glow, 3 bevel, 5 convolution, 6 colour matrix.
    std::int32_t CurrentId() const { return currentId_; }

    // Applies the preset of that menu item to the page's filter, as choosing it does.
    void mnuColorMatrixPresetItem_Click(int index);
    void mnuConvolutionPresetItem_Click(int index);

    // The list, its items in the order of their filter ids -1, 6, 5, 3, 0, 2, 1.
    QListWidget* lstChkFilter;
    QLabel* lblVerInfo;
    QCheckBox* chkPreView;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Pages.
    PictureBox* picFraEditColor;
    PictureBox* picFraColorMatrix;
    PictureBox* picFraConvolution;
    PictureBox* picFrame1;
    clsFrame* fraEditColor;
    clsFrame* fraColorMatrix;
    clsFrame* fraConvolution;
    clsFrame* fraFrame1;

    // Colour transform page: rows red, green, blue, alpha.
    std::array<clsLScrollBar*, 4> hscMult;
    std::array<QLineEdit*, 4> txtMult;
    std::array<QLineEdit*, 4> txtAdd;

    // Colour-matrix page.
    std::array<QLineEdit*, 20> txtColorMatrix;
    clsCmdPictureBox* m_CmdColorMatrixPreset;
    QMenu* mnuColorMatrixPreset;

    // Convolution page.
    std::array<QLineEdit*, 25> txtConvolution;
    QLineEdit* txtConvolutionDivisor;
    QLineEdit* txtConvolutionBias;
    QCheckBox* chkAutoConvolutionPrm;
    QCheckBox* chkClamp;
    QCheckBox* chkPreserveAlpha;
    QLabel* lblConvolutionColorCode;
    PictureBox* lblConvolutionColor;
    clsLScrollBar* hscConvolutionToumei;
    QLineEdit* txtConvolutionToumei;
    clsCmdPictureBox* m_CmdConvolutionPreSet;
    QMenu* mnuConvolutionPreset;

    // Shared page of the drop shadow, blur, glow and bevel.
    QLabel* lblColor1Caption;
    QLabel* lblColorCode1;
    PictureBox* lblColor1;
    clsLScrollBar* hscToumei1;
    QLineEdit* txtToumei1;
    QLabel* lblColorCode2;
    PictureBox* lblColor2;
    clsLScrollBar* hscToumei2;
    QLineEdit* txtToumei2;
    PictureBox* picFraBlur;
    PictureBox* picFraOptInOut;
    QLineEdit* txtBlurX;
    QLineEdit* txtBlurY;
    QCheckBox* chkBlurLink;
    QLineEdit* txtAngle;
    QLineEdit* txtDistance;
    QLineEdit* txtStrength;
    QLineEdit* txtPasses;
    QRadioButton* optOuter;
    QRadioButton* optInner;
    QRadioButton* optBoth;
    QCheckBox* chkCompositeSource;
    QCheckBox* chkKnockout;

    // The shared page's fields, each with its label and units, in the order colour 1, its
    // opacity, colour 2, its opacity, blur, angle, distance, strength, passes, side, both sides,
    // show object, knockout.
    enum Field {
        Color1,
        Toumei1,
        Color2,
        Toumei2,
        Blur,
        Angle,
        Distance,
        Strength,
        Passes,
        Side,
        BothSides,
        CompositeSource,
        Knockout,
        FieldCount
    };
    // Whether the field shows (all its controls are visible to the page).
    bool FieldShown(Field field) const;

    clsNumTextBox* m_ntxtMultColor;
    clsNumTextBox* m_ntxtAddColor;
    clsNumTextBox* m_ntxtToumei1;
    clsNumTextBox* m_ntxtToumei2;
    clsNumTextBox* m_ntxtBlurX;
    clsNumTextBox* m_ntxtBlurY;
    clsNumTextBox* m_ntxtAngle;
    clsNumTextBox* m_ntxtDistance;
    clsNumTextBox* m_ntxtStrength;
    clsNumTextBox* m_ntxtPasses;
    clsNumTextBox* m_ntxtColorMatrix;
    clsNumTextBox* m_ntxtConvolutionMatrix;
    clsNumTextBox* m_ntxtConvolutionDivisor;
    clsNumTextBox* m_ntxtConvolutionBias;
    clsNumTextBox* m_ntxtConvolutionToumei;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Dialog (frmFilterEdit.cpp).
    void buildList();
    void lstChkFilter_Click();
    void itemToggled(QListWidgetItem* item);
    void redraw();
    void previewRule();
    bool currentChecked() const;
    void cmdOK_Click();
    void cmdCancel_Click();
    void closing();

    // Pages (frmFilterEditPages.cpp).
    void buildPages();
    clsLScrollBar* bar(QWidget* page, int x, int y, std::int32_t max, std::int32_t min);
    clsNumTextBox* number(QLineEdit* box, std::int32_t mode, double min, double max);
    std::vector<clsNumTextBox*> numberBoxes() const;
    void connectToumei(clsLScrollBar* bar, QLineEdit* box, clsNumTextBox* number);
    bool pageEventFilter(QObject* watched, QEvent* event);
    std::int32_t multOf(int row) const;
    void showToumei(clsLScrollBar* bar, QLineEdit* box, std::int32_t value);
    // 1 the shared page's first opacity, 2 its second, 3 the convolution's edge opacity.
    int toumeiWhich(const clsLScrollBar* bar) const;
    void buildEditColorPage();
    void buildColorMatrixPage();
    void buildConvolutionPage();
    void buildSharedPage();
    void fillPages();
    void prepareSharedPage();
    void multSet(int row, std::int32_t value);
    void toumeiSet(clsLScrollBar* bar, std::int32_t value);
    void addValidated(int row);
    bool readBack(QLineEdit* box, float stored, const std::function<void(float)>& store,
                  const std::function<float()>& read);
    void blurValidated(bool x);
    void passesValidated();
    void matrixValidated();
    void convolutionValidated();
    void autoChanged();
    void swatchClick(PictureBox* swatch);
    void sideChosen(QRadioButton* option);
    void showColor(QLabel* code, PictureBox* swatch, const QString& text, std::int32_t colour);
    void setAuto(bool on);

    FilterEditTarget& target_;
    clsFilterData* set_ = nullptr;
    std::shared_ptr<clsFilterData> kept_;
    bool binding_ = false;
    // On while a page is filled: the controls' rules write nothing.
    bool filling_ = false;
    bool choosing_ = false;
    bool closed_ = false;
    bool blCancel_ = false;
    std::int32_t currentId_ = -1;
    std::vector<FilterPresets::ColorMatrix> colorMatrixPresets_;
    std::vector<FilterPresets::Convolution> convolutionPresets_;
    std::array<std::vector<QWidget*>, FieldCount> fields_;
    std::array<bool, FieldCount> shown_{};
};

namespace FilterEdit {

// Shows the dialog for `set` modally over `owner` with the modal flag set; true when cancelled,
// closed, or left with OK and no change.
bool Run(clsFilterData& set, FilterEditTarget& target, QWidget* owner);

} // namespace FilterEdit
