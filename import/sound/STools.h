#pragma once

#include "platform/sound/MidiFile.h"

#include <QString>

#include <cstdint>

// What the program reads of a loaded MIDI file, and its playback. Play positions and the length
// are the file's ticks; the position follows the synthesised samples through the file's tempo.
namespace STools {

// The title of the file (its first track's name, in the system code page) with leading and
// trailing spaces removed; empty when it has none.
QString GetMidiTitle(const sound::MidiFile& midi);

// Loads a Standard MIDI File for playback, stopped at tick 0; false when it is none.
bool MTReadFile(const QString& path);
// Volume in percent, 0 to 100.
void MTSetVolume(std::int32_t volume);
// Not 0: playing on from the start when the end is reached.
void MTSetLoop(std::int32_t loop);
void MTPlay(); // from tick 0
void MTStop(); // the position stays
void MTCont(); // from the position
// 1 while playing, 0 when stopped.
std::int32_t MTIsPlay();
std::int64_t MTGetPlayCount();
void MTSetPlayCount(std::int64_t ticks);
// The loaded file's length in ticks; 0 when none is loaded.
std::int64_t MTGetLength();

} // namespace STools
