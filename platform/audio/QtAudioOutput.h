#pragma once

#include "platform/sound/AudioSink.h"

#include <memory>

// The sound player's output to the default sound device through Qt Multimedia.
namespace audio {

// A sink that plays to the default output device; it does not start when there is none or the
// device does not take the format. It takes samples from the event loop of its thread.
std::unique_ptr<sound::AudioSink> MakeQtAudioSink();

// Makes every player play through Qt Multimedia (the executable calls it at start-up).
void InstallQtAudioOutput();

} // namespace audio
