#pragma once

#include "platform/sound/MidiFile.h"

#include <QString>

// What the program reads of a loaded MIDI file.
namespace STools {

// The title of the file (its first track's name, in the system code page) with leading and
// trailing spaces removed; empty when it has none.
QString GetMidiTitle(const sound::MidiFile& midi);

} // namespace STools
