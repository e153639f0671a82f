#pragma once

#include "ui/widgets/mdlShortCutMenu.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class PictureBox;

// The short-cut editor "ショートカット編集": gives each command of the nine short-cut tables a key
// combination or takes it away, editing the tables in place; OK writes every table into the
// user's short-cut file, Cancel writes nothing. A combination belongs to one command at most.
// While the dialog is open, activation registers no hot keys (`hotKeyEnable`).
class frmShortCutEdit : public QDialog {
public:
    frmShortCutEdit(ShortCutTables& tables, std::function<void(bool)> hotKeyEnable,
                    QWidget* parent = nullptr);
    ~frmShortCutEdit() override;

    // The text the capture box shows.
    const QString& NewShortCutText() const { return newShortCutText_; }

    QLabel* lblName0;
    QComboBox* cboCategory;
    QListWidget* lstCommand;
    QLabel* lblName1;
    QLabel* lblNowShortCut;
    PictureBox* picNewShortCut;
    QLabel* lblSetsumei;
    QPushButton* cmdSet;
    QPushButton* cmdReset;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool event(QEvent* e) override;
    void done(int result) override;

private:
    // A copy of the selected command's entry; an empty one without a category.
    ShortCutItem GetSelectedShortCut() const;
    // Stores the keys of `entry` into the selected entry, which keeps its menu item.
    void SetSelectedShortCut(const ShortCutItem& entry);
    void DrawNewShortCut();
    void DispNowShortCut();
    void FillCommandList(const ShortCutTable& table);
    // False, with the file and the reason, when a write failed.
    bool SaveShortCutTable(const ShortCutTable& table, const QString& suffix, QString& failure);
    static bool FindShortCutInTable(const ShortCutTable& table, const ShortCutItem& combination,
                                    ShortCutItem& found);
    void IsShortCutFree(const ShortCutItem& combination, ShortCutItem& found, bool& free) const;
    // The list text of an entry: its caption up to the TAB, without "&".
    static QString CommandText(const ShortCutItem& entry);

    void cboCategory_Click();
    void lstCommand_Click();
    void picNewShortCut_KeyDown(int& KeyCode, int Shift);
    void picNewShortCut_KeyUp(int& KeyCode, int Shift);
    void picNewShortCut_GotFocus();
    void picNewShortCut_LostFocus();
    void cmdSet_Click();
    void cmdReset_Click();
    void cmdOK_Click();

    ShortCutTables& tables_;
    std::function<void(bool)> hotKeyEnable_;
    // The captured combination; key 0: none.
    bool capShift_ = false;
    bool capCtrl_ = false;
    bool capAlt_ = false;
    std::int32_t capKey_ = 0;
    QString newShortCutText_;
};
