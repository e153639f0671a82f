#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QTabBar;
class clsCmdPictureBox;
class clsPropertyText;
namespace player {
class MoviePlayerWidget;
}

// The text properties dialog: text, font, size, spacing, alignment, colour, box size, static
// text or dynamic field (with the field's options and the embedded characters), the vector
// shape the letters follow, advanced anti-aliasing, export linkage and ID, with a preview movie
// of the settings that "更新" rebuilds. Several texts at once show what they share and write
// only what is set or shared.
class frmPropertyText : public SymbolPropertyDialog {
public:
    explicit frmPropertyText(SymbolDialogTarget& target, QWidget* parent = nullptr);
    ~frmPropertyText() override;

    // The project's symbols; fills the path list. Set before binding.
    void colSymbol(const SymbolCollection& symbols);

    // Writes every setting of the dialog into `text`, whatever the controls' state, an empty
    // box as an empty text; `path` becomes the fit shape.
    void ApplyTextProperty(clsPropertyText& text, const std::shared_ptr<clsSymbolData>& path);
    // Writes the settings that are set (several symbols): a grayed box, an empty box whose
    // value the symbols did not share, and an unselected list write nothing.
    void ApplyTextPropertyMixed(clsPropertyText& text);
    // Builds "textEdit.swf" in the run's preview folder from the dialog's settings and shows it;
    // a movie that could not be written leaves the preview empty.
    void MakeTextPreview();
    // The preview file.
    QString PreviewPath() const;

    // A path list row: "0007 |" + the 5-byte type column + " |" + the display name.
    static QString SymbolRow(const clsSymbolData& symbol);
    // The size shown for a text without one: 12 points at the screen's logical resolution.
    static std::int32_t DefaultFontSize();

    QTabBar* TabStrip1;
    PictureBox* picFraFontPrm;
    PictureBox* picFraFontColor;
    PictureBox* picFraFlashType;
    QComboBox* cboFontName;
    QLineEdit* txtSize;
    QCheckBox* chkFontBold;
    QCheckBox* chkFontItalic;
    QLineEdit* txtLeading;
    QLineEdit* txtCharSpace;
    QComboBox* cboAlignment;
    QScrollBar* hscR;
    QScrollBar* hscG;
    QScrollBar* hscB;
    QLineEdit* txtR;
    QLineEdit* txtG;
    QLineEdit* txtB;
    PictureBox* picBackColor;
    QCheckBox* chkFlashType;
    QLabel* lblSWF8;
    QLabel* lblThickness;
    QLabel* lblSharpness;
    QScrollBar* hscThickness;
    QScrollBar* hscSharpness;
    QLineEdit* txtThickness;
    QLineEdit* txtSharpness;
    QCheckBox* chkAutoSize;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QCheckBox* chkDynamic;
    PictureBox* picFraDynamic;
    QLineEdit* txtVariable;
    QCheckBox* chkInput;
    QCheckBox* chkSelect;
    QCheckBox* chkMultiLine;
    QCheckBox* chkBorder;
    QCheckBox* chkWordWrap;
    QCheckBox* chkPassWord;
    QCheckBox* chkHtml;
    PictureBox* picFitShape;
    QComboBox* cboShapeID;
    QLineEdit* txtFitShapeScaleX;
    QLineEdit* txtFitShapeScaleY;
    QCheckBox* chkFitShapeScaleLink;
    QCheckBox* chkNotFitAngle;
    QCheckBox* chkFitEven;
    QCheckBox* chkFitOpposite;
    QComboBox* choBasePos;
    PictureBox* picFraDefText;
    QPlainTextEdit* txtDefText;
    PictureBox* picFraPrev;
    player::MoviePlayerWidget* ShockwaveFlash1;
    PictureBox* picCmdPreview;
    clsCmdPictureBox* m_CmdPreview;
    PictureBox* picFraInitText;
    QPlainTextEdit* txtInitText;

    clsNumTextBox* m_ntxtR;
    clsNumTextBox* m_ntxtG;
    clsNumTextBox* m_ntxtB;
    clsNumTextBox* m_ntxtLeading;
    clsNumTextBox* m_ntxtCharSpace;
    clsNumTextBox* m_ntxtFitScaleX;
    clsNumTextBox* m_ntxtFitScaleY;
    clsNumTextBox* m_ntxtThickness;
    clsNumTextBox* m_ntxtSharpness;

    // The swatch was clicked: the colour editor opens on its colour.
    void picBackColor_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createFontPage();
    void createColorPage();
    void createFlashTypePage();
    void createDynamicFrame(QRect place);
    void createPathFrame(QRect place);
    void createPreview();
    void connectRules();

    // The rules of the controls, run on every change of their value.
    void cboFontName_Click();
    void chkDynamic_Click();
    void cboShapeID_Click();
    void chkAutoSize_Click();
    void chkInput_Click();
    void chkFlashType_Click();
    void colorBarChanged();
    void TabStrip1_Click(int index);
    void layoutPreview();
    void keepRestoreTexts();

    bool deviceFont() const;
    std::shared_ptr<clsSymbolData> pathSymbol() const;
    // The value of a number box: its text when numeric, else its restore text.
    std::optional<double> boxValue(const QLineEdit* box) const;
    void showNumber(QLineEdit* box, double value);

    SymbolDialogTarget& target_;
    SymbolCollection colSymbol_;
    // Shared texts of several symbols: empty when they differ.
    QString sharedInitText_;
    QString sharedVariable_;
    QString sharedDefText_;
    int shownTab_ = 0;
    // The group frames: preview, initial text, dynamic, embedded text, path.
    std::array<clsFrame*, 5> frames_{};
};
