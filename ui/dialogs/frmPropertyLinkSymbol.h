#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>

class QRadioButton;
class clsFrame;

// The link symbol dialog: the linked kind (chosen once, at the first OK), the size used on the
// canvas, the name and the movie the symbol is imported from, and the ID. One symbol only.
// Warns when it opens while the project's SWF version has no link symbols.
class frmPropertyLinkSymbol : public SymbolPropertyDialog {
public:
    explicit frmPropertyLinkSymbol(QWidget* parent = nullptr);

    // The kinds of the type options, in their order: bitmap, vector image, text, sprite, sound.
    static constexpr std::array<std::int32_t, 5> Types{3, 6, 4, 7, 5};

    std::array<QRadioButton*, 5> optType;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QLineEdit* txtSymbolName;
    QLineEdit* txtURL;
    PictureBox* picFraSize;
    PictureBox* picFraLinkage;

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    // Refuses OK with `text`, the focus going to `box`.
    bool refuse(const QString& text, QLineEdit* box);

    clsFrame* fraLinkage_ = nullptr;
    // Prepared at OK.
    std::int32_t type_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
