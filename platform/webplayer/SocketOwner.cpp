#include "platform/webplayer/SocketOwner.h"

#include <QAbstractSocket>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <unistd.h>

#include <array>
#include <cstring>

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

bool PeerOfThisUser(const QAbstractSocket& connection) {
    const SocketEnd peer{connection.peerAddress(), connection.peerPort()};
    const SocketEnd own{connection.localAddress(), connection.localPort()};
    // An IPv6 socket may reach an IPv4 server through a mapped address: it is listed in the
    // second table.
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile table(QString::fromLatin1(path));
        if (!table.open(QIODevice::ReadOnly))
            continue;
        if (const auto owner = SocketOwnerIn(table, peer, own))
            return *owner == geteuid();
    }
    return false;
}

} // namespace webplayer
