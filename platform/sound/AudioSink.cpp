/*
 * Keeps one factory for the whole process, and each install replaces it; MakeAudioSink calls it,
 * or gives null while none is installed.
 */
#include "platform/sound/AudioSink.h"

namespace sound {
namespace {

AudioSinkFactory& installed() {
    static AudioSinkFactory factory;
    return factory;
}

} // namespace

void InstallAudioOutput(AudioSinkFactory factory) {
    installed() = std::move(factory);
}

std::unique_ptr<AudioSink> MakeAudioSink() {
    return installed() ? installed()() : nullptr;
}

} // namespace sound
