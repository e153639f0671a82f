#pragma once

#include "model/symbols/ScaleGridRect.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class clsButtonMatrix;
class clsPropertyButton;
class clsFontAdmin;
class clsFrame;
class clsSWFAdmin;

// "ボタンのプロパティ": a button's name, the symbols of its up, down, over and hit-area states
// (bitmaps, texts, vector images and sprites of the project), the automatic hit area, the
// offset and colour of the down and over states, 9-slice scaling and the ID. A choice that would
// make a symbol contain itself is refused. The button can be previewed in the preview window.
// The export fields are bound and applied but never shown.
class frmPropertyButton : public SymbolPropertyDialog {
public:
    // `target` gives the preview window, the stage and the preview folder.
    explicit frmPropertyButton(SymbolDialogTarget& target, QWidget* parent = nullptr);
    ~frmPropertyButton() override;

    // The project's symbols: fill the four state lists. Set before binding.
    void colSymbol(const SymbolCollection& symbols);
    // The project's fonts, for the previews. Set before binding.
    void FontAdmin(std::shared_ptr<clsFontAdmin> fonts);

    // What OK writes into one bound button besides the lists: the rectangle (twips) and the down
    // and over transforms, as bound or last edited.
    ScaleGridRect WorkingRect() const { return rect_; }
    const std::shared_ptr<clsButtonMatrix>& WorkingDown() const { return matrixDown_; }
    const std::shared_ptr<clsButtonMatrix>& WorkingOver() const { return matrixOver_; }

    QLineEdit* txtButtonName;
    QComboBox* cboUpID;
    QComboBox* cboDownID;
    QComboBox* cboOverID;
    QComboBox* cboAreaID;
    QLabel* lblDown;
    QLabel* lblOver;
    QCheckBox* chkAutoHitTest;
    QPushButton* cmdMatrixEditDown;
    QPushButton* cmdMatrixEditOver;
    QCheckBox* chk9Scale;
    QPushButton* cmd9ScaleEdit;
    QPushButton* cmdPreview;
    PictureBox* picFraSymbolIDs;
    PictureBox* picFraLinkage;
    PictureBox* picFra9Scale;

    void lblDown_Click();
    void lblOver_Click();
    void cmdMatrixEditDown_Click();
    void cmdMatrixEditOver_Click();
    void cmd9ScaleEdit_Click();
    void cmdPreview_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    // The state choices of the lists: none for a list without a selection (the state stays),
    // else the chosen symbol (none for the empty entry).
    struct StateChoice {
        std::optional<std::shared_ptr<clsSymbolData>> up, down, over, hit;
    };

    void cboUpID_Click();
    void cboAreaID_Click();
    // The chosen symbols; error 9 for an entry whose position the collection lacks.
    StateChoice choices() const;
    static void putStates(clsPropertyButton& property, const StateChoice& choice);
    std::shared_ptr<clsSymbolData> GetComboSymbol(const QComboBox* list) const;
    // Whether `button` may take `choice`: no state may show the button at any depth. A refusal
    // shows the circular-reference message with the path found.
    bool CheckButtonSymbols(clsSymbolData& button, const StateChoice& choice) const;
    // Writes the choice and the hit-area switch into `button`; the choice was checked.
    void ApplyButtonSymbols(clsSymbolData& button, const StateChoice& choice) const;
    bool EditButtonMatrix(std::shared_ptr<clsButtonMatrix>& matrix, std::int32_t position,
                          const QString& stateName);
    void editState(QComboBox* list, std::shared_ptr<clsButtonMatrix>& matrix,
                   const QString& stateName);

    SymbolDialogTarget& target_;
    SymbolCollection colSymbol_;
    std::shared_ptr<clsFontAdmin> FontAdmin_;
    std::unique_ptr<clsSWFAdmin> swf_;
    ScaleGridRect rect_;
    std::shared_ptr<clsButtonMatrix> matrixDown_;
    std::shared_ptr<clsButtonMatrix> matrixOver_;
    QString sharedName_;
    clsFrame* fraSymbolIDs_ = nullptr;
    // Prepared at OK: the choice, and for several buttons which of them took it (a refused one
    // keeps its states, its hit-area switch and its export flags).
    struct Refused {
        const clsSymbolData* button;
        bool blExport, blExportTop;
    };
    StateChoice choice_;
    std::vector<Refused> refused_;
};
