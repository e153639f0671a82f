#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>

class QRadioButton;
class clsFrame;

// "ID編集": renumbers a range of symbols, either in list order from a start ID or by adding an
// offset to each ID. The limits keep every resulting ID inside 1..9999.
class frmSymbolID : public NumberBoxDialog {
public:
    explicit frmSymbolID(QWidget* parent = nullptr);

    // The range's smallest and largest ID: the offset stays within 1 - MinID .. 9999 - MaxID.
    void MinID(std::int32_t value);
    void MaxID(std::int32_t value);
    // The number of symbols renumbered: the start stays within 1 .. 10000 - IDCount.
    void IDCount(std::int32_t value);

    // Read after OK: 0 numbers from IDNum in list order, 1 adds IDNum to every ID.
    std::int32_t IDMode() const { return IDMode_; }
    std::int32_t IDNum() const { return IDNum_; }

    std::array<QRadioButton*, 2> optID;
    QLineEdit* txtStartID;
    QLineEdit* txtAddID;
    clsNumTextBox* m_ntxtStartID;
    clsNumTextBox* m_ntxtAddID;

private:
    void Accept() override;

    clsFrame* fraMethod_ = nullptr;
    std::int32_t IDMode_ = 0;
    std::int32_t IDNum_ = 0;
};
