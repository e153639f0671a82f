/*
 * Gives a parsed MIDI file's title, decoded from cp932, with only space characters trimmed from
 * both ends.
 */
#include "import/sound/STools.h"

#include "core/vb/cp932.h"

namespace STools {

QString GetMidiTitle(const sound::MidiFile& midi) {
    if (midi.title.isEmpty())
        return {};
    QString title = vb::cp932::Decode(midi.title);
    while (title.startsWith(QLatin1Char(' ')))
        title.remove(0, 1);
    while (title.endsWith(QLatin1Char(' ')))
        title.chop(1);
    return title;
}

} // namespace STools
