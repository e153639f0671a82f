/*
 * Builds the sound symbol dialog: binding shows the file path and the information of the bound
 * sound object, and marks the waveform box mixed across several symbols. The "..." button reads a
 * chosen file into a new sound object and sets newFile_. At OK, PrepareApply may write one
 * waveform display file. ApplySymbolProperty then sets the path on each symbol and, for a new
 * file, gives each symbol a copy carrying that waveform number.
 */
#include "ui/dialogs/frmPropertySound.h"

#include "core/CommonDialog.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns null when the property is of another class; the callers dereference the result.
std::shared_ptr<clsPropertySound> soundOf(const clsSymbolData& symbol) {
    return std::dynamic_pointer_cast<clsPropertySound>(symbol.PropertyData());
}

} // namespace

frmPropertySound::frmPropertySound(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("サウンドのプロパティ"), parent) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // Fixed 420 by 356 pixel window without maximise or help buttons.
    setFixedSize(420, 356);

    CreateFileLabel(412, lblFileName, cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPropertySound::cmdBrowse_Click);

    clsFrame* frame = nullptr;
    picFraInfo = SettingsDialogs::FramedBox(this, this, QStringLiteral("情報"),
                                            QRect(8, 36, 404, 150), frame);
    lblInfo = new QLabel(picFraInfo);
    lblInfo->setGeometry(8, 20, 388, 122);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setWordWrap(true);

    chkWavRead = CheckBox(QStringLiteral("WAVE波形を表示する"), this, QRect(12, 194, 240, 20));
    CreateExportGroup(this, QRect(8, 220, 260, 96),
                      QStringLiteral("空欄時は「ファイル名」が識別子になります"));
    CreateIDBox(this, QRect(284, 226, 30, 18), QRect(318, 224, 70, 20));
    CreateButtons(QRect(232, 320, 86, 30), QRect(326, 320, 86, 30));
    FitTexts::Fit(this);
}

frmPropertySound::~frmPropertySound() = default;

// path_ is what ApplySymbolProperty writes; an empty path leaves the symbols' files as they are.
void frmPropertySound::showPath(const QString& path) {
    path_ = path;
    ShowFilePath(lblFileName, path);
}

void frmPropertySound::showInfo() {
    lblInfo->setText(QStringLiteral("曲名        ：") + sound_->strTitle() + QStringLiteral("\n") +
                     sound_->strInfo());
}

void frmPropertySound::BindOne(clsSymbolData& symbol) {
    sound_ = soundOf(symbol);
    showPath(symbol.FilePathName());
    // Assumes a sound property; a null sound_ would be dereferenced here and in showInfo.
    chkWavRead->setCheckState(sound_->blWavRead() ? Qt::Checked : Qt::Unchecked);
    showInfo();
}

void frmPropertySound::BindSeveral(const SymbolCollection& symbols) {
    const clsSymbolData& first = *symbols.Item(1);
    bool samePath = true;
    std::int32_t waves = 0;
    for (const auto& symbol : symbols) {
        samePath = samePath && symbol->FilePathName() == first.FilePathName();
        // Each bound symbol's property must be a sound, since the result is dereferenced.
        waves += soundOf(*symbol)->blWavRead() ? 1 : 0;
    }
    SetCheckValue(chkWavRead, waves, symbols.Count());
    showPath(samePath ? first.FilePathName() : QString());
    // Different files leave the information label and sound_ untouched.
    if (samePath) {
        sound_ = soundOf(first);
        showInfo();
    }
}

void frmPropertySound::cmdBrowse_Click() {
    CommonDialog dialog;
    const QString chosen = mdlMain::ShowFileDialog(
        dialog,
        QStringLiteral("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)|"
                       "*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf"),
        true, 0, 0);
    // An empty result, such as a cancelled dialog, changes nothing.
    if (chosen.isEmpty())
        return;
    auto sound = std::make_shared<clsPropertySound>();
    const QString extension = QFileInfo(chosen).suffix().toLower();
    // The extension picks the reader; any other extension leaves read false and ends in
    // FileReadError.
    const bool wave = extension == u"mp3" || extension == u"wav" || extension == u"rmp";
    const bool midi = extension == u"mid" || extension == u"mld" || extension == u"mmf";
    const QString native = StoredPath::ToNative(chosen);
    bool read = false;
    {
        OffScreen away(*this);
        if (wave)
            read = ReadSucceeds([&] { return mdlMain::ReadWaveInfo(*sound, native); });
        else if (midi)
            read = ReadSucceeds([&] { return mdlMain::ReadMidiInfo(*sound, native, extension); });
    }
    // A failed read keeps sound_, newFile_ and the shown path as they were.
    if (!read) {
        FileReadError();
        return;
    }
    // MIDI-type files under SWF5 or later only raise a warning; the file is still taken.
    if (midi && mdlSWFTag::CurrentSWFVersion >= 5)
        prompt::MsgBox(sound->SubFormatName() +
                           QStringLiteral("形式のサウンドファイルはSWF4でしか使用できません。\n"
                                          "正しく再生されません。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    sound_ = std::move(sound);
    newFile_ = true;
    showPath(chosen);
    showInfo();
}

bool frmPropertySound::PrepareApply() {
    // One waveform file serves every symbol this OK gives the new file.
    wavFileNum_ = 0;
    // A waveform file is written only for a newly read file, with the project's waveform display
    // on and the format 2 or 3; otherwise the number stays 0.
    if (newFile_ && ProjectServices::Current().blWaveDisp() &&
        (sound_->eFormat() == 2 || sound_->eFormat() == 3)) {
        OffScreen away(*this);
        wavFileNum_ = mdlMain::MakeWaveDisplayFile(StoredPath::ToNative(path_), sound_->eFormat(),
                                                   sound_->bl16Bits(), sound_->blStereo());
    }
    return true;
}

void frmPropertySound::ApplySymbolProperty(clsSymbolData& symbol) {
    if (!path_.isEmpty()) {
        symbol.FilePathName(path_);
        // Each symbol keeps a sound object of its own: a new file gives each a copy.
        if (newFile_) {
            auto own = std::make_shared<clsPropertySound>();
            sound_->CopyTo(*own);
            own->WavFileNum(wavFileNum_);
            symbol.PropertyData(own);
        }
    }
    // soundOf reads the symbol after any replacement, so a new copy receives the switch; partial
    // leaves each value.
    if (chkWavRead->checkState() != Qt::PartiallyChecked)
        soundOf(symbol)->blWavRead(chkWavRead->checkState() == Qt::Checked);
}
