#pragma once

#include "core/vb/List.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;
class QScrollBar;
class PictureBox;
class clsButtonMatrix;
class clsFontAdmin;
class clsFrame;
class clsNumTextBox;
class clsSymbolData;
namespace player {
class SwfPlayer;
}

// The transform of one button state: an offset in pixels and a colour transform (per channel
// new = multiplier % × old + additive term), shown on a preview of the state's symbol in
// "ButtonPrev.swf". The editor works on its own copy; the caller takes matrixData after OK.
//
// The caller writes matrixData, then sets SymbolData (which builds the first preview) and the
// caption, shows the editor modally and reads blCancel.
class frmButtonMatrix : public NumberBoxDialog {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    // `colSymbol` and `FontAdmin`: the project's symbols and fonts, for the preview movie.
    frmButtonMatrix(SymbolDialogTarget& target, const SymbolCollection& colSymbol,
                    std::shared_ptr<clsFontAdmin> FontAdmin, QWidget* parent = nullptr);
    ~frmButtonMatrix() override;

    // The edited transform, the editor's own object.
    const std::shared_ptr<clsButtonMatrix>& matrixData() const { return matrixData_; }
    // Copies the offset and the colour transform of `value` and fills the controls.
    void matrixData(const clsButtonMatrix& value);
    // The symbol shown in the state; builds the preview.
    void SymbolData(std::shared_ptr<clsSymbolData> symbol);

    // The preview movie's size in pixels: the symbol's, but never smaller than the preview box.
    QSize MovieSize() const { return movieSize_; }
    // How many preview movies were built.
    std::int32_t PreviewCount() const { return previews_; }

    PictureBox* picPreView;
    PictureBox* picFraOffset;
    PictureBox* picFraEditColor;
    QLineEdit* txtOffsetX;
    QLineEdit* txtOffsetY;
    // Rows red, green, blue, alpha.
    std::array<QScrollBar*, 4> hscMult{};
    std::array<QLineEdit*, 4> txtMult{};
    std::array<QLineEdit*, 4> txtAdd{};
    clsNumTextBox* m_ntxtOffsetX;
    clsNumTextBox* m_ntxtOffsetY;
    clsNumTextBox* m_ntxtMultColor;
    clsNumTextBox* m_ntxtAddColor;

protected:
    void Accept() override { accept(); }

private:
    void MakeMatrixPreview();
    // A multiplier bar's value was set: shown, and stored when it differs.
    void multChanged(int row, std::int32_t value);
    void addValidated();
    void multValidated();
    void offsetValidated(bool x);
    int rowOf(const QLineEdit* box, const std::array<QLineEdit*, 4>& boxes) const;

    SymbolDialogTarget& target_;
    SymbolCollection colSymbol_;
    std::shared_ptr<clsFontAdmin> FontAdmin_;
    std::shared_ptr<clsButtonMatrix> matrixData_;
    std::shared_ptr<clsSymbolData> SymbolData_;
    std::unique_ptr<player::SwfPlayer> ShockwaveFlash1;
    clsFrame* fraOffset_ = nullptr;
    clsFrame* fraEditColor_ = nullptr;
    bool blPreview_ = false;
    QSize movieSize_;
    std::int32_t previews_ = 0;
};
