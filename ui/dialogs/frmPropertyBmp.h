#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QScrollBar;
class clsDib;
class clsPropertyBmp;

// "画像のプロパティ": the image file, the transparent colour picked from a scrollable preview or
// set with bars, its edge treatment, JPEG compression and the export fields of one bitmap or of
// several. The opener rebuilds each edited symbol's image data from its file afterwards.
class frmPropertyBmp : public SymbolPropertyDialog {
public:
    explicit frmPropertyBmp(QWidget* parent = nullptr);
    ~frmPropertyBmp() override;

    QLabel* lblFileName;
    QPushButton* cmdBrowse;
    PictureBox* picSymbol;
    QScrollBar* hscView;
    QScrollBar* vscView;
    QCheckBox* chkToumei;
    PictureBox* picFraToumei;
    QScrollBar* hscR;
    QScrollBar* hscG;
    QScrollBar* hscB;
    QLineEdit* txtR;
    QLineEdit* txtG;
    QLineEdit* txtB;
    PictureBox* picBackColor;
    PictureBox* picFraEdge;
    QComboBox* cboEdge;
    QLabel* lblEdge;
    QLineEdit* txtShadingNum;
    clsNumTextBox* m_ntxtShadingNum;
    PictureBox* picFraJpeg;
    QCheckBox* chkJpeg;
    QScrollBar* hscJpegQuality;
    QLineEdit* txtJpegQuality;

    // The stored path the dialog shows; empty when the bound symbols' files differ.
    const QString& FilePath() const { return path_; }
    // The image shown, or none.
    const clsDib* PreviewImage() const { return image_.get(); }

    void cmdBrowse_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    bool loadPreview(const QString& path);
    void drawPreview();
    void showPath(const QString& path);
    void showColourBars();
    void chkToumei_Changed();
    void cboEdge_Click();
    void pickColour(int button, float x, float y);
    void picBackColor_Click();

    // Holds the edge treatment while the dialog is open.
    std::unique_ptr<clsPropertyBmp> working_;
    std::unique_ptr<clsDib> image_;
    std::uint32_t background_ = 0xC0C0C0;
    // Off while binding or loading a new file: the preview is not drawn.
    bool ready_ = false;
    QString path_;
};
