#pragma once

#include "model/project/ProjectImport.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QPushButton;
class PictureBox;
class clsFrame;
class clsNumTextBox;

// The project import dialog: which of the read symbols to take, whether and how to take the
// main timeline, and how to number the imported symbols. It works on the read collections only;
// OK applies the choices to them (ProjectImport::Accept), Cancel leaves blCancel set.
class frmJXVImport : public QDialog {
public:
    // Fills the controls from the state; the state must outlive the dialog.
    explicit frmJXVImport(ProjectImport::DialogState& state, QWidget* parent = nullptr);

    // Shows the dialog modally on the state.
    static void Show(ProjectImport::DialogState& state, QWidget* owner);

    // The type column of a symbol row: the type and option texts padded with spaces and cut to
    // `bytes` code-page-932 bytes without splitting a character; a two-byte character that does
    // not fit leaves a space.
    static QString TypeColumn(const QString& text, std::int32_t bytes);
    // The whole list row of a symbol.
    static QString SymbolRow(const clsSymbolData& symbol);

    // Fills lstLayer with the shown names of the layers.
    void SetLstLayer(const ProjectImport::LayerCollection& layers);

    QListWidget* lstSymbol;
    QListWidget* lstLayer;
    QLabel* lblFilePath;
    QLabel* lblSpriteName;
    QCheckBox* chkNotRepetition;
    QCheckBox* chkFolder;
    QLineEdit* txtFolderName;
    QCheckBox* chkNoMain;
    QCheckBox* chkLayerFolder;
    QLineEdit* txtLayerFolderName;
    QCheckBox* chkSprite;
    QLineEdit* txtSpriteName;
    QLineEdit* txtID;
    std::array<QRadioButton*, 2> optID;
    QLineEdit* txtAddID;
    // The number boxes of txtID (1 to 9999) and txtAddID (keeps imported IDs within 1 to 9999).
    clsNumTextBox* m_inNumID;
    clsNumTextBox* m_inNumAddID;
    // The group frames, in the order the groups are laid out.
    std::vector<clsFrame*> m_Frames;
    // The frames with a caption of one space around the option areas inside the groups, in the
    // same order.
    std::vector<clsFrame*> m_OptionFrames;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Cancel and the close box: nothing is imported.
    void reject() override;

private:
    PictureBox* group(const QString& caption, std::initializer_list<QWidget*> widgets);
    PictureBox* optionArea(std::initializer_list<QWidget*> widgets);
    PictureBox* framed(const QString& caption, std::initializer_list<QWidget*> widgets,
                       std::vector<clsFrame*>& frames);
    void fillSymbols();
    void showMainLayers();
    void setEnabledStates();
    void symbolChecked(QListWidgetItem* item);
    void symbolClicked(int row);
    void okClicked();

    ProjectImport::DialogState& state_;
    // True while the lists are filled or checks are propagated.
    bool building_ = false;
};
