// The reader of the kernel's socket-diagnostics replies on arbitrary datagrams, as the answer to
// the query of sequence 7 for a pair of loopback ends. A crash or sanitizer report is a finding,
// and so is an owner read from a datagram too short to hold a socket's message. Seed it with
// tests/fuzz/seeds/sockdiag.
#include "platform/webplayer/SocketOwner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const webplayer::SocketEnd client{QHostAddress(QHostAddress::LocalHost), 0xE0B8};
    const webplayer::SocketEnd server{QHostAddress(QHostAddress::LocalHost), 0xA1AB};
    const webplayer::DiagAnswer answer = webplayer::ParseDiagReply(
        QByteArrayView(data, static_cast<qsizetype>(size)), 7, client, server);
    if (answer.kind == webplayer::DiagAnswer::Kind::Listed &&
        size < sizeof(nlmsghdr) + sizeof(inet_diag_msg))
        std::abort();
    if (answer.kind != webplayer::DiagAnswer::Kind::Listed && answer.uid != 0)
        std::abort();
    return 0;
}
