/*
 * Tests the sound-property dialog using a scripted prompt that supplies the chosen files and
 * records every message. One temporary folder holds the source files and a second serves as the
 * waveform folder. Each test builds sound symbols the way the symbol list reads them, opens the
 * dialog on one symbol or a collection, and drives Browse, OK or Cancel inside RunModal. It then
 * checks the symbol's path, its property object, the format, the waveform-file number and the
 * files in the waveform folder. SetUp installs the services object and sets global folder and
 * counter state; TearDown restores the services, folder and SWF version.
 */
#include "core/StoredPath.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/MidiFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertySound.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// Reports the waveform-display switch from the public `on` field, so a test can set it false
// before the dialog is opened.
class WaveDisplayOn : public ProjectServices {
public:
    bool blWaveDisp() const override { return on; }
    bool on = true;
};

class SoundTest : public ::testing::Test, protected WithApplication {
protected:
    void SetUp() override {
        // Installed before any dialog reads blWaveDisp; TearDown installs nullptr again, so no
        // later code reaches this fixture's object once it is destroyed.
        ProjectServices::Install(&services);
        // Waveform files are written to `waves`, which waveFiles() lists; with the counter at 1
        // the first file written is `_wav1.tmp` and its number is 1.
        mdlMain::SetWaveFileFolder(waves.path());
        mdlMain::WavFileCounter = 1;
        // The two sources differ in rate, channels and bits, so switching from `a.wav` to `b.wav`
        // yields different sound information.
        wav = write(QStringLiteral("a.wav"), fixtures::PcmWave(22050, 1, 16, 2205));
        other = write(QStringLiteral("b.wav"), fixtures::PcmWave(11025, 2, 8, 1102));
    }
    void TearDown() override {
        ProjectServices::Install(nullptr);
        mdlMain::SetWaveFileFolder(QString());
        // Cases set CurrentSWFVersion globally; `version` was captured when the fixture was built
        // and is put back here.
        mdlSWFTag::CurrentSWFVersion = version;
    }

    // Records a test failure if the bytes cannot be written but still returns the path, so the
    // caller carries on.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.file(name);
        EXPECT_TRUE(fixtures::WriteFile(path, bytes));
        return path;
    }

    // A sound symbol of `path` as the symbol list reads it.
    std::shared_ptr<clsSymbolData> sound(const QString& path, bool wavRead, std::int32_t id) {
        auto symbol = NewSymbol(SymbolType::Sound, id);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto& p = PropertyOf<clsPropertySound>(symbol);
        // Reads the format information from the file first; the waveform switch is set afterwards,
        // so the caller's value wins over anything reading left.
        EXPECT_TRUE(mdlMain::ReadWaveInfo(p, path));
        p.blWavRead(wavRead);
        return symbol;
    }

    // Only files, sorted by name, so a whole-list comparison is deterministic.
    QStringList waveFiles() const { return QDir(waves.path()).entryList(QDir::Files, QDir::Name); }

    std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    WaveDisplayOn services;
    ScriptedPrompt prompt;
    TempDir dir;
    TempDir waves;
    QString wav, other;
};

clsPropertySound& soundOf(const std::shared_ptr<clsSymbolData>& symbol) {
    return PropertyOf<clsPropertySound>(symbol);
}

} // namespace

TEST_F(SoundTest, EachKindOfFileIsChosenWithItsMessages) {
    const QString mp3 = dir.file(QStringLiteral("c.mp3"));
    const QString lame = fixtures::MakeMp3(mp3, 22050, 1, 32, 0.5);
    // MakeMp3 returns an error text that is empty on success; the assertion prints that text when
    // encoding fails.
    ASSERT_TRUE(lame.isEmpty()) << lame.toStdString();
    const QString mid = write(QStringLiteral("d.mid"), fixtures::TempoChangeSong());
    // A minimal MLD header, a minimal SMAF header, a text file with an unlisted extension, and a
    // WAVE file cut off after its first four bytes so that reading it fails.
    const QString mld = write(QStringLiteral("e.mld"), QByteArray("melo\0\0\0\0", 8) + char(0) +
                                                           char(3) + QByteArray(3, '\1'));
    const QString mmf = write(QStringLiteral("f.mmf"), QByteArray("MMMD\0\0\0\0", 8));
    const QString text = write(QStringLiteral("g.txt"), "text");
    const QString broken = write(QStringLiteral("h.wav"), "RIFF");
    const QString read = QStringLiteral("ファイルの読み込みに失敗しました。");
    const auto swf4 = [](const char* format) {
        return QString::fromUtf8(format) +
               QStringLiteral("形式のサウンドファイルはSWF4でしか使用できません。\n"
                              "正しく再生されません。");
    };
    struct Case {
        const char* name;
        QString path;
        std::int32_t version;
        bool taken;
        QString message; // empty: none
        std::int32_t format;
        std::int32_t waveFiles; // written at OK
    };
    // SMF at version 4 is taken silently, while at version 5 SMF, MFi and SMAF are taken with the
    // same warning. Only MP3 and WAVE write a waveform file at OK. The three refused cases show
    // the critical read error and keep the old file.
    const std::vector<Case> cases = {
        {"MP3", mp3, 8, true, {}, 2, 1},
        {"WAVE", other, 8, true, {}, 3, 1},
        {"MIDI below SWF 5", mid, 4, true, {}, 15, 0},
        {"MIDI", mid, 5, true, swf4("SMF"), 15, 0},
        {"MLD", mld, 8, true, swf4("MFi"), 15, 0},
        {"SMAF", mmf, 8, true, swf4("SMAF"), 15, 0},
        {"another extension", text, 8, false, read, 0, 0},
        {"unreadable WAVE", broken, 8, false, read, 0, 0},
        {"missing MLD", dir.file(QStringLiteral("none.mld")), 8, false, read, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdlSWFTag::CurrentSWFVersion = c.version;
        prompt.messages.clear();
        // Empties the waveform folder so each case counts only the files its own OK writes.
        for (const QString& f : waveFiles())
            QFile::remove(QDir(waves.path()).filePath(f));
        // A fresh symbol per case reads `wav` with the waveform switch on, so `before` is the
        // object a taken file must replace.
        auto symbol = sound(wav, true, 1);
        const auto before = symbol->PropertyData();
        frmPropertySound dialog;
        dialog.SymbolData(symbol);
        prompt.QueueFiles({c.path});
        const QPoint place = dialog.pos();
        dialog.cmdBrowse_Click();
        EXPECT_EQ(dialog.pos(), place);
        EXPECT_EQ(prompt.requests.back().filter,
                  QStringLiteral("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)|"
                                 "*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf"));
        // Browse opens with no preset file name.
        EXPECT_EQ(prompt.requests.back().fileName, QString());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.messages.empty());
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text, c.message);
            if (!c.taken) {
                EXPECT_EQ(prompt.messages[0].title, QStringLiteral("読み込みエラー"));
                EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
            }
        }
        // A refused choice leaves the dialog on the old file, and OK then writes that same path
        // back.
        EXPECT_EQ(dialog.FilePath(), StoredPath::FromNative(c.taken ? c.path : wav));
        RunModal(dialog, [&] { dialog.cmdOK->click(); });
        EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(c.taken ? c.path : wav));
        if (c.taken) {
            EXPECT_NE(symbol->PropertyData(), before);
            EXPECT_EQ(soundOf(symbol).eFormat(), c.format);
            // The counter starts at 1, so a written waveform file gives number 1; the other
            // formats leave 0.
            EXPECT_EQ(soundOf(symbol).WavFileNum(), c.waveFiles ? 1 : 0);
        } else {
            EXPECT_EQ(symbol->PropertyData(), before);
        }
        EXPECT_EQ(waveFiles().size(), std::size_t(c.waveFiles));
        // Resets the counter so the next case again writes number 1.
        mdlMain::WavFileCounter = 1;
    }
}

// One symbol with the waveform switch off: the info label joins a title line with the info text,
// and the file label and its tooltip both show the full path.
TEST_F(SoundTest, OneBoundSoundShowsItsTitleAndInformation) {
    auto symbol = sound(wav, false, 7);
    soundOf(symbol).strTitle(QStringLiteral("題"));
    soundOf(symbol).strInfo(QStringLiteral("情報"));
    frmPropertySound dialog;
    dialog.SymbolData(symbol);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("サウンドのプロパティ"));
    EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("曲名        ：題\n情報"));
    EXPECT_EQ(dialog.lblFileName->text(), wav);
    EXPECT_EQ(dialog.lblFileName->toolTip(), wav);
    EXPECT_EQ(dialog.chkWavRead->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.txtID->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.txtObjectName->toolTip(),
              QStringLiteral("空欄時は「ファイル名」が識別子になります"));
    const auto before = symbol->PropertyData();
    // Only the checkbox changes, so OK turns the switch on in place without replacing the object
    // or writing a waveform file.
    RunModal(dialog, [&] {
        dialog.chkWavRead->click();
        dialog.cmdOK->click();
    });
    // No file was chosen: the symbol keeps its own object.
    EXPECT_EQ(symbol->PropertyData(), before);
    EXPECT_TRUE(soundOf(symbol).blWavRead());
    EXPECT_TRUE(waveFiles().isEmpty());
}

// Several sounds of one file keep their own objects and, with the box left grayed, their own
// waveform switches.
TEST_F(SoundTest, SeveralSoundsOfOneFileKeepTheirOwnObjects) {
    auto a = sound(wav, true, 1);
    auto b = sound(wav, false, 2);
    const auto objectA = a->PropertyData(), objectB = b->PropertyData();
    frmPropertySound dialog;
    dialog.colEditSymbol(Collection({a, b}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("サウンドのプロパティ-複数選択"));
    // `a` has the switch on and `b` off, so the box starts partially checked.
    EXPECT_EQ(dialog.chkWavRead->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.lblFileName->text(), wav);
    EXPECT_FALSE(dialog.lblInfo->text().isEmpty());
    RunModal(dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(a->PropertyData(), objectA);
    EXPECT_EQ(b->PropertyData(), objectB);
    EXPECT_TRUE(soundOf(a).blWavRead());
    EXPECT_FALSE(soundOf(b).blWavRead());
}

// A new file gives each symbol an object of its own, all with the one waveform file of this OK;
// the switch is applied after the file was written.
TEST_F(SoundTest, ANewFileGivesEverySymbolItsOwnCopyAndOneWaveformFile) {
    auto a = sound(wav, true, 1);
    auto b = sound(other, true, 2);
    frmPropertySound dialog;
    dialog.colEditSymbol(Collection({a, b}));
    // The two files differ, so the file and info labels are empty; both switches are on, so the
    // box is fully checked.
    EXPECT_EQ(dialog.lblFileName->text(), QString());
    EXPECT_EQ(dialog.lblInfo->text(), QString());
    EXPECT_EQ(dialog.chkWavRead->checkState(), Qt::Checked);
    const QString chosen = write(QStringLiteral("n.wav"), fixtures::PcmWave(8000, 1, 16, 800));
    prompt.QueueFiles({chosen});
    RunModal(dialog, [&] {
        dialog.cmdBrowse_Click();
        // The box is unchecked after Browse, so the file below is written even though every switch
        // ends up off.
        dialog.chkWavRead->click();
        dialog.cmdOK->click();
    });
    ASSERT_NE(a->PropertyData(), b->PropertyData());
    // A single waveform file serves both symbols of this OK.
    EXPECT_EQ(waveFiles(), QStringList{QStringLiteral("_wav1.tmp")});
    for (const auto& symbol : {a, b}) {
        EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(chosen));
        EXPECT_EQ(soundOf(symbol).WavFileNum(), 1);
        EXPECT_EQ(soundOf(symbol).sampleRate(), 8000);
        EXPECT_FALSE(soundOf(symbol).blWavRead());
    }
    // The objects are separate: one switch does not move the other.
    soundOf(a).blWavRead(true);
    EXPECT_FALSE(soundOf(b).blWavRead());
}

TEST_F(SoundTest, NoWaveformFileWhileTheDisplayIsOff) {
    // Turned off before the dialog opens, so the chosen file changes the path but nothing is
    // written.
    services.on = false;
    auto symbol = sound(wav, true, 1);
    frmPropertySound dialog;
    dialog.SymbolData(symbol);
    prompt.QueueFiles({other});
    RunModal(dialog, [&] {
        dialog.cmdBrowse_Click();
        dialog.cmdOK->click();
    });
    EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(other));
    EXPECT_EQ(soundOf(symbol).WavFileNum(), 0);
    EXPECT_TRUE(waveFiles().isEmpty());
}

TEST_F(SoundTest, CancelAndTheCloseBoxChangeNothing) {
    // Cancel and the close box are checked the same way: both set blCancel and leave path, switch,
    // ID and folder as they were.
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        auto symbol = sound(wav, true, 1);
        const auto before = symbol->PropertyData();
        frmPropertySound dialog;
        dialog.SymbolData(symbol);
        prompt.QueueFiles({other});
        RunModal(dialog, [&] {
            dialog.cmdBrowse_Click();
            dialog.chkWavRead->click();
            TypeInto(dialog.txtID, QStringLiteral("9"));
            LeaveBy(dialog, how, dialog.cmdOK, dialog.cmdCancel);
        });
        EXPECT_TRUE(dialog.blCancel());
        EXPECT_EQ(symbol->PropertyData(), before);
        EXPECT_TRUE(soundOf(symbol).blWavRead());
        EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(wav));
        EXPECT_EQ(symbol->ID(), 1);
        EXPECT_TRUE(waveFiles().isEmpty());
    }
}
