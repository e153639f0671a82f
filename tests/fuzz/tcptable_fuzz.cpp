// The reader of the kernel's tables of TCP sockets on arbitrary bytes, looking up a pair of
// loopback ends. A crash or sanitizer report is a finding, and so is an owner found on no line
// that reads, on its own, as a row of that pair. Seed it with tests/fuzz/seeds/tcptable.
#include "platform/webplayer/SocketOwner.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray table(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const webplayer::SocketEnd local{QHostAddress(QHostAddress::LocalHost), 0xE0B8};
    const webplayer::SocketEnd remote{QHostAddress(QHostAddress::LocalHost), 0xA1AB};
    QBuffer buffer;
    buffer.setData(table);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<quint32> owner = webplayer::SocketOwnerIn(buffer, local, remote);
    if (!owner)
        return 0;
    for (const QByteArray& line : table.split('\n')) {
        const auto row = webplayer::ParseTcpTableRow(line);
        if (row && row->uid == *owner && row->local.port == local.port &&
            row->remote.port == remote.port &&
            row->local.address.isEqual(local.address, QHostAddress::ConvertV4MappedToIPv4) &&
            row->remote.address.isEqual(remote.address, QHostAddress::ConvertV4MappedToIPv4))
            return 0;
    }
    std::abort();
}
