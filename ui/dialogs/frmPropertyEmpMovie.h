#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

class PictureBox;
class clsFrame;

// The empty movie clip dialog: name, size and ID of one clip or of several.
class frmPropertyEmpMovie : public SymbolPropertyDialog {
public:
    explicit frmPropertyEmpMovie(QWidget* parent = nullptr);

    QLineEdit* txtMovieName;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    PictureBox* picFraSize;

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    // The name every bound clip carries; empty with one clip or when they differ.
    QString sharedName_;
    // Prepared at OK: the sizes typed, 0 for an empty box.
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
