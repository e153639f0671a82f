#include "platform/webplayer/SocketOwner.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace webplayer {
namespace {

// The state of a closed socket that waits out its last packets: its row names no owner.
constexpr int kTimeWait = 0x06;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of 1 to `most` hexadecimal digits.
std::optional<quint32> hexValue(QByteArrayView digits, qsizetype most) {
    if (digits.isEmpty() || digits.size() > most)
        return {};
    quint32 value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return {};
        value = value << 4 | static_cast<quint32>(digit);
    }
    return value;
}

// "0100007F:1F90": the words of the address as the host stores them, then the port.
std::optional<SocketEnd> parseEnd(QByteArrayView field) {
    const qsizetype colon = field.indexOf(':');
    if (colon != 8 && colon != 32)
        return {};
    const auto port = hexValue(field.sliced(colon + 1), 4);
    if (!port || field.size() - colon - 1 != 4)
        return {};
    // Each word was printed from the address's bytes in network order, read as one integer of
    // this host: stored back as such, they are those bytes again.
    std::array<quint8, 16> bytes{};
    for (qsizetype word = 0; word < colon / 8; ++word) {
        const auto value = hexValue(field.sliced(word * 8, 8), 8);
        if (!value)
            return {};
        std::memcpy(bytes.data() + word * 4, &*value, 4);
    }
    SocketEnd end;
    end.port = static_cast<quint16>(*port);
    if (colon == 8) {
        end.address = QHostAddress(qFromBigEndian<quint32>(bytes.data()));
    } else {
        Q_IPV6ADDR address;
        std::memcpy(address.c, bytes.data(), bytes.size());
        end.address = QHostAddress(address);
    }
    return end;
}

bool sameEnd(const SocketEnd& a, const SocketEnd& b) {
    return a.port == b.port && a.address.isEqual(b.address, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<TcpTableRow> ParseTcpTableRow(QByteArrayView line) {
    if (line.size() > kMaxTcpTableLine)
        return {};
    // sl, local_address, rem_address, st, tx_queue:rx_queue, tr:tm->when, retrnsmt, uid.
    std::array<QByteArrayView, 8> fields;
    qsizetype count = 0;
    for (qsizetype at = 0; at < line.size() && count < qsizetype(fields.size());) {
        while (at < line.size() && isSpace(line[at]))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !isSpace(line[at]))
            ++at;
        if (at > start)
            fields[count++] = line.sliced(start, at - start);
    }
    if (count < qsizetype(fields.size()) || !fields[0].endsWith(':'))
        return {};
    const auto local = parseEnd(fields[1]);
    const auto remote = parseEnd(fields[2]);
    const auto state = hexValue(fields[3], 2);
    if (!local || !remote || !state)
        return {};
    // The user ID in decimal, at most 2^32 - 1.
    const QByteArrayView uid = fields[7];
    if (uid.size() > 10)
        return {};
    quint64 value = 0;
    for (const char c : uid) {
        if (c < '0' || c > '9')
            return {};
        value = value * 10 + static_cast<quint64>(c - '0');
    }
    if (value > 0xFFFFFFFFu)
        return {};
    return TcpTableRow{*local, *remote, static_cast<int>(*state), static_cast<quint32>(value)};
}

std::optional<quint32> SocketOwnerIn(QIODevice& table, const SocketEnd& local,
                                     const SocketEnd& remote) {
    // Lines are read a bounded piece at a time; the rest of an overlong one is skipped.
    bool restOfLine = false;
    for (;;) {
        const QByteArray piece = table.readLine(kMaxTcpTableLine + 2);
        if (piece.isEmpty())
            return {};
        if (!restOfLine)
            if (const auto row = ParseTcpTableRow(piece); row && row->state != kTimeWait &&
                                                          sameEnd(row->local, local) &&
                                                          sameEnd(row->remote, remote))
                return row->uid;
        restOfLine = !piece.endsWith('\n');
    }
}

namespace {

// A socket still being opened by the other side: the kernel lists no owner for it either.
constexpr int kNewSynReceived = 0x0C;

template <typename T>
T readAt(QByteArrayView bytes, qsizetype at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The address as the query and its reply hold it: 4 bytes in network order for IPv4, else 16.
std::array<quint8, 16> diagAddress(const QHostAddress& address, bool six) {
    std::array<quint8, 16> bytes{};
    if (six) {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        std::memcpy(bytes.data(), v6.c, bytes.size());
    } else {
        qToBigEndian<quint32>(address.toIPv4Address(), bytes.data());
    }
    return bytes;
}

SocketEnd diagEnd(quint8 family, const __be32 (&address)[4], __be16 port) {
    SocketEnd end;
    end.port = qFromBigEndian(port);
    if (family == AF_INET) {
        end.address = QHostAddress(qFromBigEndian<quint32>(address));
    } else {
        Q_IPV6ADDR v6;
        std::memcpy(v6.c, address, sizeof v6.c);
        end.address = QHostAddress(v6);
    }
    return end;
}

// Both ends given as IPv4 addresses (or IPv4 addresses mapped into IPv6) are asked for as such:
// the kernel finds an IPv6 socket connected through a mapped address by them too.
bool asksIPv4(const SocketEnd& local, const SocketEnd& remote) {
    bool four = false;
    local.address.toIPv4Address(&four);
    bool remoteFour = false;
    remote.address.toIPv4Address(&remoteFour);
    return four && remoteFour;
}

// The query (one netlink message of type SOCK_DIAG_BY_FAMILY holding an inet_diag_req_v2) for the
// TCP socket whose own end is `local` and whose other end is `remote`, numbered `sequence`.
QByteArray diagQuery(quint32 sequence, const SocketEnd& local, const SocketEnd& remote) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } query{};
    const bool six = !asksIPv4(local, remote);
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST; // the one socket of the pair, not a dump
    query.header.nlmsg_seq = sequence;
    query.request.sdiag_family = six ? AF_INET6 : AF_INET;
    query.request.sdiag_protocol = IPPROTO_TCP;
    query.request.idiag_states = ~0u;
    // The kernel looks the pair up as a packet from `remote` to `local` would find it.
    query.request.id.idiag_sport = qToBigEndian(local.port);
    query.request.id.idiag_dport = qToBigEndian(remote.port);
    const auto source = diagAddress(local.address, six);
    const auto destination = diagAddress(remote.address, six);
    std::memcpy(query.request.id.idiag_src, source.data(), sizeof query.request.id.idiag_src);
    std::memcpy(query.request.id.idiag_dst, destination.data(), sizeof query.request.id.idiag_dst);
    query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    return QByteArray(reinterpret_cast<const char*>(&query), sizeof query);
}

} // namespace

DiagAnswer ParseDiagReply(QByteArrayView datagram, quint32 sequence, const SocketEnd& local,
                          const SocketEnd& remote) {
    DiagAnswer answer; // Failed until a message of this query says otherwise
    qsizetype at = 0;
    while (datagram.size() - at >= qsizetype(sizeof(nlmsghdr))) {
        const auto header = readAt<nlmsghdr>(datagram, at);
        // A message's length counts its header and lies within the datagram.
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > datagram.size() - at)
            return {};
        const QByteArrayView body =
            datagram.sliced(at + sizeof(nlmsghdr), header.nlmsg_len - sizeof(nlmsghdr));
        at += NLMSG_ALIGN(header.nlmsg_len);
        if (header.nlmsg_seq != sequence)
            continue;
        if (header.nlmsg_type == NLMSG_DONE)
            break;
        if (header.nlmsg_type == NLMSG_ERROR) {
            if (body.size() < qsizetype(sizeof(int)))
                return {};
            const int error = readAt<int>(body, 0);
            if (error == 0) // an acknowledgement
                continue;
            return {error == -ENOENT ? DiagAnswer::Kind::Unlisted : DiagAnswer::Kind::Failed, 0};
        }
        if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY)
            continue;
        if (body.size() < qsizetype(sizeof(inet_diag_msg)))
            return {};
        const auto message = readAt<inet_diag_msg>(body, 0);
        if (message.idiag_family != AF_INET && message.idiag_family != AF_INET6)
            return {};
        // Nothing but the socket of the pair answers: a socket listening on `local` (which the
        // kernel finds where no connection has that pair) is not the one asked for.
        const SocketEnd source =
            diagEnd(message.idiag_family, message.id.idiag_src, message.id.idiag_sport);
        const SocketEnd destination =
            diagEnd(message.idiag_family, message.id.idiag_dst, message.id.idiag_dport);
        if (!sameEnd(source, local) || !sameEnd(destination, remote)) {
            answer.kind = DiagAnswer::Kind::Unlisted;
            continue;
        }
        // Sockets that wait out their last packets or are still being opened name no owner.
        if (message.idiag_state == kTimeWait || message.idiag_state == kNewSynReceived)
            return {DiagAnswer::Kind::Unlisted, 0};
        return {DiagAnswer::Kind::Listed, message.idiag_uid};
    }
    return answer;
}

PeerOwners::PeerOwners(Sources sources) : sources_(std::move(sources)) {}

PeerOwners::~PeerOwners() {
    if (diagnostics_ >= 0)
        ::close(diagnostics_);
}

DiagAnswer PeerOwners::ask(const SocketEnd& local, const SocketEnd& remote) {
    std::array<char, 8192> buffer;
    // A reply that came after its query was given up is dropped.
    if (unread_) {
        while (::recv(diagnostics_, buffer.data(), buffer.size(), MSG_DONTWAIT) >= 0) {
        }
        unread_ = false;
    }
    const quint32 sequence = ++sequence_;
    const QByteArray query = diagQuery(sequence, local, remote);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(diagnostics_, query.constData(), size_t(query.size()), 0,
                 reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) != ssize_t(query.size()))
        return {};
    // The kernel answers while it takes the query; the wait only bounds a failing one (ms).
    sockaddr_nl from{};
    socklen_t fromSize = sizeof from;
    const auto receive = [&] {
        return ::recvfrom(diagnostics_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                          reinterpret_cast<sockaddr*>(&from), &fromSize);
    };
    ssize_t received = receive();
    if (received < 0 && errno == EAGAIN) {
        pollfd ready{diagnostics_, POLLIN, 0};
        if (::poll(&ready, 1, 1000) == 1)
            received = receive();
    }
    if (received < 0) {
        unread_ = true;
        return {};
    }
    if (received > ssize_t(buffer.size()) || from.nl_pid != 0)
        return {};
    return ParseDiagReply(QByteArrayView(buffer.data(), received), sequence, local, remote);
}

std::optional<quint32> PeerOwners::tablesOwner(const SocketEnd& local,
                                               const SocketEnd& remote) const {
    // An IPv6 socket may reach an IPv4 server through a mapped address: it is listed in the
    // second table.
    for (const QString& path : sources_.tables) {
        QFile table(path);
        if (!table.open(QIODevice::ReadOnly))
            continue;
        if (const auto owner = SocketOwnerIn(table, local, remote))
            return owner;
    }
    return {};
}

PeerOwners::Source PeerOwners::source() {
    if (source_ != Source::Undecided)
        return source_;
    // Out of descriptors or memory for the moment: a later call decides.
    const auto shortOfRoom = [] {
        return errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
    };
    // A socket of this process's own, listening on loopback: a source that lists it as this
    // user's lists the sockets of this host.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return shortOfRoom() ? Source::Undecided : (source_ = Source::None);
    if (sources_.diagnostics) {
        diagnostics_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (diagnostics_ < 0 && shortOfRoom()) {
            ::close(probe);
            return Source::Undecided;
        }
    }
    source_ = Source::None;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(probe, 1) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        const SocketEnd listening{QHostAddress(QHostAddress::LocalHost), ntohs(address.sin_port)};
        const SocketEnd none{QHostAddress(QHostAddress::AnyIPv4), 0};
        if (diagnostics_ >= 0) {
            const DiagAnswer answer = ask(listening, none);
            if (answer.kind == DiagAnswer::Kind::Listed && answer.uid == ::geteuid())
                source_ = Source::Diagnostics;
        }
        if (source_ == Source::None && tablesOwner(listening, none) == ::geteuid())
            source_ = Source::Tables;
    }
    if (source_ != Source::Diagnostics && diagnostics_ >= 0) {
        ::close(diagnostics_);
        diagnostics_ = -1;
    }
    ::close(probe);
    return source_;
}

PeerOwners::Owner PeerOwners::Of(const SocketEnd& own, const SocketEnd& peer) {
    if (peer.port == 0 || own.port == 0)
        return Owner::NotThisUser; // no connection
    const auto ownerIs = [](quint32 uid) {
        return uid == ::geteuid() ? Owner::ThisUser : Owner::NotThisUser;
    };
    switch (source()) {
    case Source::Diagnostics:
        if (const DiagAnswer answer = ask(peer, own); answer.kind != DiagAnswer::Kind::Failed)
            return answer.kind == DiagAnswer::Kind::Listed ? ownerIs(answer.uid)
                                                           : Owner::NotThisUser;
        // The query failed for once: the tables may tell.
        [[fallthrough]];
    case Source::Tables:
        if (const auto owner = tablesOwner(peer, own))
            return ownerIs(*owner);
        return Owner::NotThisUser;
    case Source::Undecided: // for the moment
        return Owner::NotThisUser;
    case Source::None:
        break;
    }
    return Owner::Unknown;
}

} // namespace webplayer
