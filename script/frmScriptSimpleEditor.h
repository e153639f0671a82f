#pragma once

#include "ui/main/ScriptEditing.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PictureBox;
class clsFrame;

// The simple action dialog "スクリプト簡易編集": one of six ready-made statements with its
// parameters and a target path, written into the bound script data at every change. Modal, its
// label shows the statement; embedded (its window never shown), every change is reported through
// ModeChange and ScriptChange instead.
class frmScriptSimpleEditor : public QDialog, public SimpleScriptEditor {
public:
    // The dialog opens centred on `owner`, which does not own it: the hosts keep it apart from
    // the main window's lifetime.
    explicit frmScriptSimpleEditor(QWidget* owner = nullptr);
    ~frmScriptSimpleEditor() override;

    void SetLabelTbl(const vb::List<std::shared_ptr<clsLayer>>& layers) override;
    // Shows the target path and the mode (none for free text) of the data and runs the mode
    // change; an empty pointer only lets the data go.
    void inScript(const std::shared_ptr<clsScriptData>& script) override;
    std::shared_ptr<clsScriptData> inScript() const override { return script_; }
    // Shows the dialog modally; returns blCancel.
    bool ShowModal() override;
    QWidget* picFraSimpleScript() override;
    std::int32_t ModeIndex() const override;

    // True after Cancel or the close box; false after OK.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // The statement as the label shows it: each TAB as four spaces.
    static QString PreviewText(const QString& script);

    QComboBox* cboTargetPath;
    QComboBox* cboFScriptMode;
    QWidget* picJump;
    std::array<QRadioButton*, 2> optJumpPrm1;
    std::array<QRadioButton*, 2> optJumpPrm2;
    QLineEdit* Text1;
    QComboBox* Combo1;
    QWidget* picGetURL;
    QLineEdit* txtURL;
    QComboBox* cboTarget;
    QLabel* lblScript;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboFScriptMode_Click();
    void optJumpPrm1_Click(int index);
    void optJumpPrm2_Click(int index);
    // Entries committed on Validate (leaving the control) and Enter.
    void commitEntry(QObject* control);
    void reportChange();
    void refreshPreview();
    void cmdOK_Click();
    void cmdCancel_Click();

    QPointer<QWidget> owner_;
    PictureBox* picFra_;
    clsFrame* fraSimpleScript_;
    std::shared_ptr<clsScriptData> script_;
    // While the mode change fills the controls, the option handlers write nothing back.
    bool filling_ = false;
    bool closed_ = false;
    bool blCancel_ = false;
};
