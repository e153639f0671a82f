// The plug-in host's replies on arbitrary bytes: every reply parser reads them. A crash or a read
// outside the data (the sanitizers) is a finding, and so is an accepted reply that breaks the
// bounds the program relies on. Seed it with tests/fuzz/seeds/spireply.
#include "platform/plugins/SpiProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    spi::ParseLoadReply(reply);
    spi::ParseResultReply(reply);
    if (auto info = spi::ParsePluginInfoReply(reply, 255); info && info->text.size() > 255)
        std::abort();
    spi::ParsePictureInfoReply(reply);
    if (auto picture = spi::ParsePictureReply(reply); picture && picture->info && picture->bits &&
                                                      !spi::IsSoundDib(*picture->info, *picture->bits))
        std::abort();
    if (auto listing = spi::ParseArchiveInfoReply(reply);
        listing && listing->block && listing->block->size() % spi::kFileInfoSize != 0)
        std::abort();
    if (auto record = spi::ParseFileInfoReply(reply);
        record && record->block && record->block->size() != spi::kFileInfoSize)
        std::abort();
    spi::ParseGetFileReply(reply);
    return 0;
}
