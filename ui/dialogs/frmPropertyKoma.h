#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

class QListWidget;

// The frame-by-frame animation dialog: name, frames per picture, the ordered pictures (chosen
// from the project's bitmaps, texts and vector images) and ID. The shown list ends in an empty
// row that stands for the end of the list.
class frmPropertyKoma : public SymbolPropertyDialog {
public:
    explicit frmPropertyKoma(QWidget* parent = nullptr);

    // The project's symbols; fills the candidates. Set before binding.
    void colSymbol(const SymbolCollection& symbols);

    // A list row: "0007 |" + the 7-byte type column + " |" + the display name.
    static QString SymbolRow(const clsSymbolData& symbol);

    QLineEdit* txtKomaName;
    QListWidget* lstKomas;
    QListWidget* lstSymbol;
    QPushButton* cmdInsert;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLineEdit* txtFrames;

    void cmdInsert_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    // Moves row `from` of the shown list to `to` (a row before which it is inserted), keeping
    // its selection.
    void moveRow(int from, int to);

    SymbolCollection colSymbol_;
    QString sharedName_;
    // Prepared at OK.
    std::shared_ptr<SymbolCollection> pictures_;
    std::int32_t frames_ = 0;
};
