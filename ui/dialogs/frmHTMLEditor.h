#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureBox;
class clsFrame;
class clsNumTextBox;

// The settings of the HTML page written beside a generated movie: read from [HTML] of the
// settings file when the dialog is made, written back by OK. Set the movie size after making it.
class frmHTMLEditor : public QDialog {
public:
    explicit frmHTMLEditor(QWidget* parent = nullptr);

    // The project's movie size in pixels: what "ムービーに合わせる" shows, and the pixel size
    // when the file holds none.
    void MovieWidth(std::int32_t value);
    void MovieHeight(std::int32_t value);

    // The settings values of the list items, by index.
    static const QStringList& SizeUnits();
    static const QStringList& Aligns();
    static const QStringList& SAligns();
    static const QStringList& Qualities();
    static const QStringList& WModes();
    static const QStringList& Scales();

    QComboBox* cboSize;
    QLineEdit* txtW;
    QLineEdit* txtH;
    QLabel* lblSize;
    PictureBox* picFraSize;
    QComboBox* cboAlign;
    QComboBox* cboSAlign;
    QCheckBox* chkPlay;
    QCheckBox* chkLoop;
    QCheckBox* chkMenu;
    QComboBox* cboQuality;
    QComboBox* cboWMode;
    QComboBox* cboScale;
    QCheckBox* chkAnchors;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    clsNumTextBox* m_ntxtW;
    clsNumTextBox* m_ntxtH;

private:
    // A list whose values are `values`, showing the item of `stored`; a stored value that no
    // item carries leaves the list without a selection and is written back unchanged.
    struct ValueList {
        QComboBox* box;
        const QStringList* values;
        QString stored;
        QString value() const;
    };
    void select(ValueList& list, const QString& stored);
    void cboSizeClick();
    void okClicked();

    ValueList align_, salign_, quality_, wmode_, scale_;
    clsFrame* fraSize_;
    std::int32_t movieWidth_ = 0;
    std::int32_t movieHeight_ = 0;
    std::int32_t pixelWidth_ = -1;
    std::int32_t pixelHeight_ = -1;
    std::int32_t percentWidth_ = 100;
    std::int32_t percentHeight_ = 100;
};

// The tool command "HTMLの編集(&H)": edits the page settings for a movie of the given size.
namespace HTMLEditor {
void Run(std::int32_t MainWidth, std::int32_t MainHeight, QWidget* owner);
}
