#pragma once

#include <QByteArrayView>
#include <QHostAddress>
#include <QStringList>

#include <optional>

class QIODevice;

// Who owns the other end of a connection on this host. Every local user connects to a loopback
// server from the same address; the kernel tells the users apart: asked for the very pair of ends
// through its socket-diagnostics netlink query, or else in its tables of TCP sockets
// (/proc/net/tcp and /proc/net/tcp6), read whole.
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

// What the kernel answers to the socket-diagnostics query of one TCP socket.
struct DiagAnswer {
    enum class Kind {
        Listed,   // the socket exists; `uid` owns it
        Unlisted, // no socket of that pair has an owner: none exists, or it is closed and waits
                  // out its last packets
        Failed,   // an error, or a reply that does not read as an answer to the query
    };
    Kind kind = Kind::Failed;
    quint32 uid = 0;
};

// The answer that one datagram of the kernel gives to the query numbered `sequence` for the TCP
// socket whose own end is `local` and whose other end is `remote`. Only messages of that sequence
// count; a socket is Listed only by a message that names that very pair.
DiagAnswer ParseDiagReply(QByteArrayView datagram, quint32 sequence, const SocketEnd& local,
                          const SocketEnd& remote);

// The owners of the other ends of connections between two sockets of this host. Used on one
// thread at a time.
class PeerOwners {
public:
    enum class Owner {
        ThisUser,    // the user this process runs as
        NotThisUser, // another user, or no socket of this host is that other end
        Unknown,     // neither the query nor the tables can be read on this system
    };
    // Where owners are learned: the socket-diagnostics query, when `diagnostics` is set and the
    // kernel answers it; else the tables in `tables`.
    struct Sources {
        bool diagnostics = true;
        QStringList tables{QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")};
    };

    PeerOwners() : PeerOwners(Sources()) {}
    explicit PeerOwners(Sources sources);
    ~PeerOwners();
    PeerOwners(const PeerOwners&) = delete;
    PeerOwners& operator=(const PeerOwners&) = delete;

    // The owner of the socket at the other end, `peer`, of a connection whose own end is `own`.
    Owner Of(const SocketEnd& own, const SocketEnd& peer);

private:
    enum class Source { Undecided, Diagnostics, Tables, None };
    // Where owners are learned, decided at the first call: the first source that lists a socket
    // of this process's own as this user's.
    Source source();
    DiagAnswer ask(const SocketEnd& local, const SocketEnd& remote);
    std::optional<quint32> tablesOwner(const SocketEnd& local, const SocketEnd& remote) const;

    Sources sources_;
    Source source_ = Source::Undecided;
    int diagnostics_ = -1; // the netlink socket, while the kernel answers on it
    quint32 sequence_ = 0;
    bool unread_ = false; // a query was given up before its reply was read
};

} // namespace webplayer
