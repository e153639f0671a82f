#pragma once

#include "core/PointTypes.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class clsPropertyVector;
class clsVectorData;

// "ベクタ画像のプロパティ": the drawing's file, its morph target with the compatibility check
// and a preview movie, the divide option, the free transformation by four corners (placed in
// the free transformation editor), the SWF 8 line options and the export fields of one vector
// symbol or of several. Nothing reaches the symbols before OK.
class frmPropertyVector : public SymbolPropertyDialog {
public:
    explicit frmPropertyVector(QWidget* parent = nullptr);
    ~frmPropertyVector() override;

    // The preview window and the canvas's background; none: no morph preview is shown.
    void Target(SymbolDialogTarget* target) { target_ = target; }
    // The morph preview's frame rate, a whole number (halves to even).
    std::int32_t MorphFPS() const { return MorphFPS_; }
    void MorphFPS(float value);
    // The bound symbol's list position (-1 for several): left out of the morph targets.
    void Index(std::int32_t value) { Index_ = value; }
    // The project's symbols: fills the morph target list. Set before binding.
    void colSymbol(const SymbolCollection& symbols);

    QLabel* lblFileName;
    QPushButton* cmdBrowse;
    QCheckBox* chkMorph;
    PictureBox* picFraMorphID;
    QComboBox* cboMorphID;
    QPushButton* cmdMorphCheck;
    QLabel* lblMorphCheck;
    QPushButton* cmdMorphPreview;
    QCheckBox* chkDivide;
    PictureBox* picFraFreeTrans;
    QCheckBox* chkFreeTrans;
    QPushButton* cmdFreeTrans;
    QCheckBox* chkLineOption;
    PictureBox* picFraLineOption;
    QCheckBox* chkNoLineScale;
    QCheckBox* chkPixelHinting;
    QComboBox* cboCap;
    QComboBox* cboJoin;
    QLineEdit* txtMiterLimit;
    clsNumTextBox* m_ntxtMiterLimit;

    // The stored path the dialog shows; empty when the bound symbols' files differ.
    const QString& FilePath() const { return path_; }
    // The copy the free transformation editor works on; none before it was first opened.
    const clsPropertyVector* EditorCopy() const { return editorCopy_.get(); }

    // The texts of the morph check's results 0 to 9.
    static QString MorphCheckText(std::int32_t result);

    void cmdBrowse_Click();
    void cmdMorphCheck_Click();
    void cmdMorphPreview_Click();
    void cmdFreeTrans_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    void showPath(const QString& path);
    void showMiterLimit(std::int32_t miterLimit);
    void cboMorphID_Click();
    void applyFreeTransformation(clsSymbolData& symbol, bool fileChanged);

    SymbolDialogTarget* target_ = nullptr;
    std::int32_t MorphFPS_ = 0;
    std::int32_t Index_ = -1;
    SymbolCollection colSymbol_;
    // The bound symbol's object, the first one's with a shared file, or the one "..." read.
    std::shared_ptr<clsPropertyVector> working_;
    // "..." read working_ from a file the symbols do not have yet.
    bool newFile_ = false;
    std::optional<std::array<POINT, 4>> startCorners_;
    std::unique_ptr<clsPropertyVector> editorCopy_;
    bool cornersEdited_ = false;
    // Prepared at OK: the miter limit typed (8.8 fixed point).
    std::int32_t miterLimit_ = 0;
    QString path_;
};
