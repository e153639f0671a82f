#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

#include <memory>

class QLabel;
class clsPropertySound;

// "サウンドのプロパティ": the sound file with what its reader found, the waveform switch and
// the export fields of one sound or of several. A file chosen with "..." is read at once; OK
// gives each bound symbol a copy of its sound object and writes one waveform file for it.
class frmPropertySound : public SymbolPropertyDialog {
public:
    explicit frmPropertySound(QWidget* parent = nullptr);
    ~frmPropertySound() override;

    QLabel* lblFileName;
    QPushButton* cmdBrowse;
    PictureBox* picFraInfo;
    QLabel* lblInfo;
    QCheckBox* chkWavRead;

    // The stored path the dialog shows; empty when the bound symbols' files differ.
    const QString& FilePath() const { return path_; }

    void cmdBrowse_Click();

protected:
    void BindOne(clsSymbolData& symbol) override;
    void BindSeveral(const SymbolCollection& symbols) override;
    bool PrepareApply() override;
    void ApplySymbolProperty(clsSymbolData& symbol) override;

private:
    void showPath(const QString& path);
    void showInfo();

    // What the label's file holds: the bound symbol's sound, the first one's with a shared file,
    // or the one "..." read; none when the files differ.
    std::shared_ptr<clsPropertySound> sound_;
    // "..." has read a new file into sound_.
    bool newFile_ = false;
    // The waveform file this OK wrote for the new file; 0 for none.
    std::int32_t wavFileNum_ = 0;
    QString path_;
};
