/*
 * Implements the sound property object: names for the format codes, and the one stored switch,
 * blWavRead.
 */
#include "model/symbols/clsPropertySound.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"

QString clsPropertySound::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Sound);
}

QString clsPropertySound::FormatName() const {
    switch (eFormat_) {
    case 0:
        return QStringLiteral("Raw");
    case 1:
        return QStringLiteral("ADPCM");
    case 2:
        return QStringLiteral("MP3");
    case 3:
        return QStringLiteral("Uncompressed");
    case 6:
        return QStringLiteral("Nellymoser");
    case 15:
        return QStringLiteral("Midi");
    // Codes 4, 5 and 7 to 14 have no name and give an empty text.
    default:
        return QString();
    }
}

QString clsPropertySound::SubFormatName() const {
    switch (eSubFormat_) {
    case 0:
        return QStringLiteral("SMF");
    case 1:
        return QStringLiteral("MFi");
    case 2:
        return QStringLiteral("SMAF");
    case 3:
        return QStringLiteral("MP3");
    case 4:
        return QStringLiteral("Riff WAVE");
    case 5:
        return QStringLiteral("Riff MP3");
    case 6:
        return QStringLiteral("PCM");
    case 7:
        return QStringLiteral("ADPCM");
    default:
        return QString();
    }
}

void clsPropertySound::CopyTo(PropertyObject& target) const {
    // Copies every field, WavFileNum included, so the copy names the same waveform file.
    dynamic_cast<clsPropertySound&>(target) = *this;
}

void clsPropertySound::Load(clsCSV& inCSV) {
    const QString cell = inCSV.Value();
    // An empty cell leaves blWavRead as it was, True for a new object.
    if (!cell.isEmpty())
        blWavRead_ = vb::CBool(cell);
}

void clsPropertySound::Save(clsCSV& inCSV) {
    inCSV.Value(vb::CStr(blWavRead_));
}
