// The ActionScript compiler on arbitrary source bytes. The first byte picks the SWF version
// (5 to 8). A crash, a hang, an inner check of the generator or output that does not read back
// as whole action records is a finding.
#include "core/vb/cp932.h"
#include "platform/actionscript/ActionText.h"
#include "platform/actionscript/CompileMessages.h"
#include "platform/actionscript/aclib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int version = 5 + data[0] % 4;
    const QByteArray source(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const aclib::CompileResult r = aclib::compileSWFActionCode(source, version);
    static const QByteArray internal =
        vb::cp932::Encode(aclib::TextOf(aclib::Msg::LabelInternal) + u':');
    if (!r.ok && (r.message.startsWith(internal) || !r.message.contains("\nLine ")))
        std::abort();
    if (r.ok && aclib::actionText(r.actions, version).contains(QStringLiteral("<malformed")))
        std::abort();
    return 0;
}
