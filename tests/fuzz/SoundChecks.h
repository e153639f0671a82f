#pragma once

#include "FuzzInput.h"
#include "import/sound/SoundInfo.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

// Checks the MP3 and WAVE targets share.
namespace fuzz {

// Writes the waveform file of a sound file as importing it does, into the folder of this run and
// always under the same number; its length in bytes, -1 when none was written.
inline std::int64_t WaveDisplayFileSize(const QString& path, const mdlMain::SoundFileInfo& info) {
    static const bool folderSet = (mdlMain::SetWaveFileFolder(Folder().path()), true);
    (void)folderSet;
    mdlMain::WavFileCounter = 1;
    const std::int32_t n =
        mdlMain::MakeWaveDisplayFile(path, info.eFormat, info.bl16Bits, info.blStereo);
    if (n == 0)
        return -1;
    if (n != 1 || mdlMain::WavFileCounter != 2)
        std::abort();
    return QFileInfo(mdlMain::WaveFilePath(n)).size();
}

} // namespace fuzz
