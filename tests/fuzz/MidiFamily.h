#pragma once

#include "FuzzInput.h"
#include "import/sound/SoundInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The MIDI, MLD and SMAF targets: the input read as a file of the MIDI family by its extension,
// as sound import reads it. A crash, a read outside the data (the sanitizers), a sound read
// without its format codes or a standard MIDI file read without a length is a finding.
namespace fuzz {

inline void ReadMidiFamily(const QString& extension, std::int32_t subFormat,
                           const std::uint8_t* data, std::size_t size) {
    const QString path = InputFile(QStringLiteral("input.") + extension, data, size);
    const auto info = mdlMain::ReadMidiFileInfo(path, extension);
    if (info && (info->eFormat != 15 || info->eSubFormat != subFormat ||
                 (subFormat == 0 && info->SamplesCount <= 0)))
        std::abort();
}

} // namespace fuzz
