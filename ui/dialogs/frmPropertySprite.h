#pragma once

#include "model/symbols/ScaleGridRect.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

class QLabel;
class clsFontAdmin;
class clsFrame;

// "スプライトのプロパティ": a sprite's name, size, base point, 9-slice switch and rectangle, export
// linkage and ID. The rectangle is placed in the 9-slice guide editor over a preview of the
// sprite at the size being typed; it reaches the sprite only at OK, as everything else.
class frmPropertySprite : public SymbolPropertyDialog {
public:
    explicit frmPropertySprite(QWidget* parent = nullptr);

    // Passed to the sprite's preview; set before binding.
    void colSymbol(const SymbolCollection& symbols) { colSymbol_ = symbols; }
    void FontAdmin(std::shared_ptr<clsFontAdmin> fonts) { FontAdmin_ = std::move(fonts); }

    // The rectangle OK writes (twips), as bound or last taken from the 9-slice editor.
    ScaleGridRect WorkingRect() const { return rect_; }

    QLineEdit* txtSpriteName;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QLineEdit* txtBaseX;
    QLineEdit* txtBaseY;
    QLabel* lblBX;
    QLabel* lblBY;
    QCheckBox* chk9Scale;
    QPushButton* cmd9ScaleEdit;
    PictureBox* picFraSize;
    PictureBox* picFraBasePnt;
    PictureBox* picFraLinkage;
    PictureBox* picFra9Scale;

    void lblBX_Click();
    void lblBY_Click();
    void cmd9ScaleEdit_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    SymbolCollection colSymbol_;
    std::shared_ptr<clsFontAdmin> FontAdmin_;
    ScaleGridRect rect_;
    QString sharedName_;
    clsFrame* fraBasePnt_ = nullptr;
    // Read at OK before anything is written; none for an empty box.
    std::optional<std::int32_t> width_, height_, baseX_, baseY_;
};
