// The hand-over message reader on arbitrary received bytes. A crash, a read outside the data,
// or a message taken that does not encode back to the same bytes is a finding. Seed it with
// tests/fuzz/seeds/handover.
#include "app/HandOver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray received(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text;
    if (mdlMain::DecodeHandOver(received, text) == mdlMain::HandOverStatus::Complete &&
        mdlMain::EncodeHandOver(text) != received)
        std::abort();
    return 0;
}
