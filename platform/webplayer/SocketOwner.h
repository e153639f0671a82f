#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <optional>

class QAbstractSocket;
class QIODevice;

// Who owns the other end of a connection on this host, read from the kernel's tables of TCP
// sockets (/proc/net/tcp and /proc/net/tcp6). Every local user connects to a loopback server
// from the same address; the tables tell the users apart.
namespace webplayer {

// One end of a TCP connection.
struct SocketEnd {
    QHostAddress address;
    quint16 port = 0;
};

// One row of a table: "  sl  local_address rem_address   st ... uid ...", each address as
// hexadecimal 32-bit words in the host's byte order (one for IPv4, four for IPv6) and a
// hexadecimal port, the state in hexadecimal, the owner's user ID in decimal.
struct TcpTableRow {
    SocketEnd local;
    SocketEnd remote;
    int state = 0;
    quint32 uid = 0;
};

// The longest row read (bytes); longer lines are no rows of the table's format and are skipped.
inline constexpr qsizetype kMaxTcpTableLine = 512;

// One row, its line ending included or not; nothing for the heading and for anything else.
std::optional<TcpTableRow> ParseTcpTableRow(QByteArrayView line);

// The owner of the socket whose own end is `local` and whose other end is `remote`, as the table
// read from `table` lists it; nothing when it lists none. Closed sockets that wait out their
// last packets list no owner and are passed over.
std::optional<quint32> SocketOwnerIn(QIODevice& table, const SocketEnd& local,
                                     const SocketEnd& remote);

// Whether the socket at the other end of `connection`, a connection between two sockets of this
// host, belongs to the user this process runs as; false when no table lists it.
bool PeerOfThisUser(const QAbstractSocket& connection);

} // namespace webplayer
