// Text files read into text symbols, on arbitrary bytes. A crash, a read outside the data (the
// sanitizers), more UTF-16 units than bytes, or a text that does not come back from its own
// UTF-8 (with or without the byte-order mark) is a finding.
#include "import/SymbolText.h"

#include <QByteArray>
#include <QChar>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const QString text = mdlMain::DecodeTextFile(bytes);
    if (text.size() > bytes.size())
        std::abort();
    const QByteArray utf8 = text.toUtf8();
    if (mdlMain::DecodeTextFile(QByteArray("\xEF\xBB\xBF") + utf8) != text)
        std::abort();
    // Without the mark, UTF-8 that holds a multi-byte letter reads as UTF-8 too.
    if (utf8.size() != text.size() && !text.startsWith(QChar(0xFEFF)) &&
        mdlMain::DecodeTextFile(utf8) != text)
        std::abort();
    return 0;
}
