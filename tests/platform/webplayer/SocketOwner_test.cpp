// The owner of a connection's other end, from the kernel's tables of TCP sockets: rows as the
// kernel writes them, rows no kernel writes, and a real connection of this process.
#include "platform/webplayer/SocketOwner.h"
#include "tests/platform/webplayer/HeldConnections.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using webplayer::SocketEnd;
using webplayer::TcpTableRow;

// Rows as a little-endian host lists them, padded as the kernel pads them.
constexpr char kHeading[] = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                            "retrnsmt   uid  timeout inode                                     \n";
constexpr char kListening[] =
    "   0: 0100007F:A1AB 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "92646 1 00000000ddeadf54 100 0 0 10 0                     \n";
// The client side of a connection from port E0B8 (57528) to the listener's port A1AB, in state 01,
// owned by user 65534.
constexpr char kClient[] =
    "   2: 0100007F:E0B8 0100007F:A1AB 01 00000000:00000000 00:00000000 00000000 65534        0 "
    "99378 1 0000000042e6a4a5 20 4 31 24 8                     \n";
// The same pair as kClient in state 06 with user 0. The table search is expected to pass over this
// row and go on looking.
constexpr char kWaiting[] =
    "   3: 0100007F:E0B8 0100007F:A1AB 06 00000000:00000000 03:00000C9A 00000000     0        0 "
    "0 3 0000000000000000                                        \n";
// Each 32-bit word of an IPv6 address is printed in host order, so a fourth word of 01000000 gives
// ::1. Ports 1F90 and C350 are 8080 and 50000.
constexpr char kSix[] =
    "   0: 00000000000000000000000001000000:1F90 00000000000000000000000001000000:C350 01 "
    "00000000:00000000 00:00000000 00000000  1001        0 12345 1 0000000000000000 20 4 0 10 "
    "-1\n";
constexpr char kMapped[] =
    "   1: 0000000000000000FFFF00000100007F:C351 0000000000000000FFFF00000100007F:A1AB 01 "
    "00000000:00000000 00:00000000 00000000  1002        0 12346 1 0000000000000000 20 4 0 10 "
    "-1\n";

SocketEnd loopback(quint16 port) {
    return {QHostAddress(QHostAddress::LocalHost), port};
}

// The owner of the other end of `connection`.
webplayer::PeerOwners::Owner peerOwner(webplayer::PeerOwners& owners,
                                       const QAbstractSocket& connection) {
    // Passes the connection's own end first and the peer second, so the owner reported is that of
    // the peer's socket.
    return owners.Of({connection.localAddress(), connection.localPort()},
                     {connection.peerAddress(), connection.peerPort()});
}

TEST(SocketOwner, ReadsRowsAsTheKernelWritesThem) {
    // The expected addresses hold only where the kernel's words print in little-endian order.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the rows are written as a little-endian host lists them";
    const struct {
        const char* line;
        SocketEnd local;
        SocketEnd remote;
        int state;
        quint32 uid;
    } rows[] = {
        {kListening, loopback(0xA1AB), {QHostAddress(QHostAddress::AnyIPv4), 0}, 0x0A, 1000},
        {kClient, loopback(0xE0B8), loopback(0xA1AB), 0x01, 65534},
        {kWaiting, loopback(0xE0B8), loopback(0xA1AB), 0x06, 0},
        {kSix,
         {QHostAddress(QHostAddress::LocalHostIPv6), 8080},
         {QHostAddress(QHostAddress::LocalHostIPv6), 50000},
         0x01,
         1001},
        {kMapped,
         {QHostAddress(QStringLiteral("::ffff:127.0.0.1")), 0xC351},
         {QHostAddress(QStringLiteral("::ffff:127.0.0.1")), 0xA1AB},
         0x01,
         1002},
        // The least the row needs: eight fields, an address of small letters, the greatest user.
        {"0: 0100007f:0001 0100007F:0002 1 0 0 0 4294967295", loopback(1), loopback(2), 1,
         4294967295u},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const auto row = webplayer::ParseTcpTableRow(r.line);
        // ASSERT_TRUE leaves the whole test at the first row that does not parse, before row->
        // could touch an empty optional.
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->local.address, r.local.address);
        EXPECT_EQ(row->local.port, r.local.port);
        EXPECT_EQ(row->remote.address, r.remote.address);
        EXPECT_EQ(row->remote.port, r.remote.port);
        EXPECT_EQ(row->state, r.state);
        EXPECT_EQ(row->uid, r.uid);
    }
}

TEST(SocketOwner, ReadsNoRowFromMalformedLines) {
    // This row would parse on its own. Padded past kMaxTcpTableLine, it must be refused for its
    // length alone.
    const QByteArray longLine = "0: 0100007F:0001 0100007F:0002 01 0 0 0 1000" +
                                QByteArray(webplayer::kMaxTcpTableLine, ' ');
    // Each line breaks one rule: a slot number with its colon, addresses of 8 or 32 hex digits,
    // ports of exactly 4, a state of one or two hex digits, a user in plain decimal within 32
    // bits. The two arrays built with explicit lengths keep an embedded NUL, which must not end a
    // field early and let "10" or the address pass.
    const QByteArray cases[] = {
        kHeading,
        "",
        "\n",
        "0: 0100007F:0001 0100007F:0002 01 0 0 0",                // no user
        "0 0100007F:0001 0100007F:0002 01 0 0 0 1000",            // no slot number
        "0: 100007F:0001 0100007F:0002 01 0 0 0 1000",            // seven digits
        "0: 0100007F0:0001 0100007F:0002 01 0 0 0 1000",          // nine digits
        "0: 0100007F:00001 0100007F:0002 01 0 0 0 1000",          // five digits of port
        "0: 0100007F:001 0100007F:0002 01 0 0 0 1000",            // three
        "0: 0100007F: 0100007F:0002 01 0 0 0 1000",               // none
        "0: 0100007G:0001 0100007F:0002 01 0 0 0 1000",           // no hexadecimal digit
        "0: 0100007F:0001 0100007F:-002 01 0 0 0 1000",           // a sign
        "0: 0100007F:0001 0100007F:0002 001 0 0 0 1000",          // three digits of state
        "0: 0100007F:0001 0100007F:0002 0x 0 0 0 1000",           // no state
        "0: 0100007F:0001 0100007F:0002 01 0 0 0 -1",             // a negative user
        "0: 0100007F:0001 0100007F:0002 01 0 0 0 4294967296",     // beyond 32 bits
        "0: 0100007F:0001 0100007F:0002 01 0 0 0 99999999999999", // far beyond
        "0: 0100007F:0001 0100007F:0002 01 0 0 0 1e3",
        QByteArray("0: 0100007F:0001 0100007F:0002 01 0 0 0 10\x00"
                   "0",
                   44),
        "0: 0100007F:0001:0002 0100007F:0002 01 0 0 0 1000",
        "0: 0000000000000000000000000100000:0001 0100007F:0002 01 0 0 0 1000", // 31 digits
        QByteArray("0: 0100007F:0001 0100007F\x00:0002 01 0 0 0 1000", 45),
        longLine,
    };
    for (const QByteArray& line : cases) {
        // Only the first 80 bytes are traced, so the long line does not flood the output.
        SCOPED_TRACE(line.left(80).toStdString());
        EXPECT_FALSE(webplayer::ParseTcpTableRow(line).has_value());
    }
    // Cut short anywhere, the row reads nothing until its user is whole.
    const QByteArray whole = kClient;
    // Every prefix that ends before the user field begins must yield no row, the empty prefix
    // included. For example, a cut right after "01 " still lacks the queue, timer and user fields.
    for (qsizetype size = 0; size < whole.indexOf("65534"); ++size)
        EXPECT_FALSE(webplayer::ParseTcpTableRow(whole.left(size)).has_value()) << size;
}

TEST(SocketOwner, FindsTheOwnerOfAPairInATable) {
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the rows are written as a little-endian host lists them";
    // A fresh read-only QBuffer per call, so each case reads its own table from the start.
    const auto ownerIn = [](const QByteArray& table, const SocketEnd& local,
                            const SocketEnd& remote) {
        QBuffer buffer;
        buffer.setData(table);
        buffer.open(QIODevice::ReadOnly);
        // Gives the matching row's user, or nullopt. The cases show that a row in state 06 is
        // passed over and that ends given the other way round do not match.
        return webplayer::SocketOwnerIn(buffer, local, remote);
    };
    // Three times kMaxTcpTableLine bytes of 'x', then a space and a valid client row with user
    // 00001. A reader that parsed this tail as a row would report user 1, so the cases expect
    // nothing from this line.
    const QByteArray overlong = QByteArray(webplayer::kMaxTcpTableLine * 3, 'x') + ' ' +
                                QByteArray(kClient).replace("65534", "00001");
    const struct {
        const char* name;
        QByteArray table;
        SocketEnd local;
        SocketEnd remote;
        std::optional<quint32> owner;
    } cases[] = {
        {"the client's row", QByteArray(kHeading) + kListening + kClient, loopback(0xE0B8),
         loopback(0xA1AB), 65534},
        {"a closed socket's row passed over", QByteArray(kHeading) + kWaiting + kClient,
         loopback(0xE0B8), loopback(0xA1AB), 65534},
        {"only a closed socket's row", QByteArray(kHeading) + kWaiting, loopback(0xE0B8),
         loopback(0xA1AB), std::nullopt},
        {"the ends the other way round", QByteArray(kHeading) + kClient, loopback(0xA1AB),
         loopback(0xE0B8), std::nullopt},
        {"another port", QByteArray(kHeading) + kClient, loopback(0xE0B9), loopback(0xA1AB),
         std::nullopt},
        {"a mapped address", QByteArray(kHeading) + kSix + kMapped, loopback(0xC351),
         loopback(0xA1AB), 1002},
        {"the last line unended", QByteArray(kHeading) + QByteArray(kClient).chopped(1),
         loopback(0xE0B8), loopback(0xA1AB), 65534},
        // The rest of an overlong line is no row of its own.
        {"an overlong line", QByteArray(kHeading) + overlong, loopback(0xE0B8), loopback(0xA1AB),
         std::nullopt},
        {"a row after an overlong line", QByteArray(kHeading) + overlong + kClient,
         loopback(0xE0B8), loopback(0xA1AB), 65534},
        {"nothing", {}, loopback(0xE0B8), loopback(0xA1AB), std::nullopt},
        {"no line ends", QByteArray(100000, '\0'), loopback(0xE0B8), loopback(0xA1AB),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing optionals checks both whether a user was found and which one.
        EXPECT_EQ(ownerIn(c.table, c.local, c.remote), c.owner);
    }
}

// A reply of the kernel to the query of `sequence`: one message per part, each a netlink
// header and its body, as the kernel lays them out.
QByteArray netlinkMessage(quint32 sequence, quint16 type, const QByteArray& body) {
    // Zeroed, so the flags, port id and any padding are defined.
    nlmsghdr header{};
    // nlmsg_len counts the header and body but not the padding added below. A socket message is 16
    // + 72 + 36 = 124 bytes, already a multiple of four.
    header.nlmsg_len = sizeof header + body.size();
    header.nlmsg_type = type;
    header.nlmsg_seq = sequence;
    // The header's raw bytes in host order, as netlink carries them.
    QByteArray message(reinterpret_cast<const char*>(&header), sizeof header);
    message += body;
    // Pads with zeros to the four-byte boundary of NLMSG_ALIGN, so messages can be joined into one
    // datagram as the multi-message cases do.
    return message.leftJustified(NLMSG_ALIGN(message.size()), '\0');
}

// The kernel's message for a socket whose own end is `source`: its state, its owner, and the
// attributes it always adds (36 bytes here).
QByteArray socketMessage(quint32 sequence, quint8 family, const SocketEnd& source,
                         const SocketEnd& destination, quint8 state, quint32 uid) {
    // Value-initialized, so the timers, queues and cookie that are not set here read zero.
    inet_diag_msg message{};
    message.idiag_family = family;
    message.idiag_state = state;
    // Ports are stored in network byte order in inet_diag_sockid.
    message.id.idiag_sport = qToBigEndian(source.port);
    message.id.idiag_dport = qToBigEndian(destination.port);
    // An IPv4 address fills only the first of the four words, in network order. An IPv6 address
    // fills all 16 bytes as Qt holds them, which is already network order.
    const auto put = [family](__be32(&to)[4], const QHostAddress& address) {
        if (family == AF_INET) {
            to[0] = qToBigEndian(address.toIPv4Address());
        } else {
            const Q_IPV6ADDR six = address.toIPv6Address();
            std::memcpy(to, six.c, sizeof six.c);
        }
    };
    put(message.id.idiag_src, source.address);
    put(message.id.idiag_dst, destination.address);
    // Unlike the ports and addresses, the user stays in host order.
    message.idiag_uid = uid;
    message.idiag_inode = 99378;
    // The trailing 36 bytes make each message longer than inet_diag_msg. The cases expect the
    // parser to accept the extra bytes and still read the fields before them.
    return netlinkMessage(sequence, SOCK_DIAG_BY_FAMILY,
                          QByteArray(reinterpret_cast<const char*>(&message), sizeof message) +
                              QByteArray(36, '\x01'));
}

// An error message: the error number, then the query's own header, as the kernel echoes it.
QByteArray errorMessage(quint32 sequence, int error) {
    // The error is a negative errno, or 0 for a plain acknowledgement, which the acknowledgement
    // case relies on.
    nlmsgerr body{};
    body.error = error;
    body.msg.nlmsg_len = 88;
    body.msg.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // The echoed type and sequence tie the error to the query asked; 72 zero bytes follow the
    // echoed header.
    body.msg.nlmsg_seq = sequence;
    return netlinkMessage(sequence, NLMSG_ERROR,
                          QByteArray(reinterpret_cast<const char*>(&body), sizeof body) +
                              QByteArray(72, '\0'));
}

// From one datagram, ParseDiagReply must find the message for the asked sequence and this exact
// pair, and class the answer as listed, unlisted or failed.
TEST(SocketOwner, ReadsTheKernelsAnswerForThePairAsked) {
    using Kind = webplayer::DiagAnswer::Kind;
    const SocketEnd client = loopback(0xE0B8);
    const SocketEnd server = loopback(0xA1AB);
    const SocketEnd mappedClient{QHostAddress(QStringLiteral("::ffff:127.0.0.1")), 0xE0B8};
    const SocketEnd mappedServer{QHostAddress(QStringLiteral("::ffff:127.0.0.1")), 0xA1AB};
    const SocketEnd nowhere{QHostAddress(QHostAddress::AnyIPv4), 0};
    // The sequence of the query being answered. Messages carrying 6 or 8 belong to other queries
    // and must be skipped or refused.
    constexpr quint32 kAsked = 7;
    // An established IPv4 socket owned by 65534. The damaged variants below are copies of it.
    const QByteArray established = socketMessage(kAsked, AF_INET, client, server, 1, 65534);
    QByteArray unknownFamily = established;
    // The byte right after the 16-byte netlink header is idiag_family, the first field of
    // inet_diag_msg.
    unknownFamily[sizeof(nlmsghdr)] = AF_UNIX;
    QByteArray overlong = established;
    // Overwrites the first byte of nlmsg_len. On a little-endian host the 124-byte message then
    // claims 128 bytes, four past the datagram's end.
    overlong[0] = char(established.size() + 4);
    QByteArray underlong = established;
    // A length of 15, one byte short of the netlink header itself.
    underlong[0] = char(sizeof(nlmsghdr) - 1);
    const struct {
        const char* name;
        QByteArray datagram;
        Kind kind;
        quint32 uid;
    } cases[] = {
        {"the socket of the pair", established, Kind::Listed, 65534},
        {"an IPv6 socket through a mapped address",
         socketMessage(kAsked, AF_INET6, mappedClient, mappedServer, 1, 1002), Kind::Listed, 1002},
        {"one closing", socketMessage(kAsked, AF_INET, client, server, 4, 1000), Kind::Listed,
         1000},
        {"after the answer to an earlier query",
         socketMessage(kAsked - 1, AF_INET, client, server, 1, 0) + established, Kind::Listed,
         65534},
        {"after an acknowledgement", errorMessage(kAsked, 0) + established, Kind::Listed, 65534},
        {"no such socket", errorMessage(kAsked, -ENOENT), Kind::Unlisted, 0},
        {"a socket waiting out its last packets",
         socketMessage(kAsked, AF_INET, client, server, 6, 0), Kind::Unlisted, 0},
        {"a socket still being opened", socketMessage(kAsked, AF_INET, client, server, 12, 0),
         Kind::Unlisted, 0},
        {"a socket listening on the asked end",
         socketMessage(kAsked, AF_INET, client, nowhere, 10, 1000), Kind::Unlisted, 0},
        {"the ends the other way round", socketMessage(kAsked, AF_INET, server, client, 1, 0),
         Kind::Unlisted, 0},
        {"another error", errorMessage(kAsked, -EINVAL), Kind::Failed, 0},
        {"an error cut short", netlinkMessage(kAsked, NLMSG_ERROR, QByteArray(2, '\0')),
         Kind::Failed, 0},
        {"only the answer to another query",
         socketMessage(kAsked + 1, AF_INET, client, server, 1, 1000), Kind::Failed, 0},
        {"the end of a dump", netlinkMessage(kAsked, NLMSG_DONE, QByteArray(4, '\0')), Kind::Failed,
         0},
        {"another family", unknownFamily, Kind::Failed, 0},
        {"a length beyond the datagram", overlong, Kind::Failed, 0},
        {"a length within the header", underlong, Kind::Failed, 0},
        {"a socket's message cut short",
         netlinkMessage(kAsked, SOCK_DIAG_BY_FAMILY, established.mid(sizeof(nlmsghdr), 40)),
         Kind::Failed, 0},
        {"nothing", {}, Kind::Failed, 0},
        {"noise", QByteArray(4096, '\xff'), Kind::Failed, 0},
    };
    // Both kind and uid are checked, so every answer that is not Listed must carry uid 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are given as the client's socket sees them: client as its own end, server as
        // the remote. The reversed case shows that this order matters.
        const webplayer::DiagAnswer answer =
            webplayer::ParseDiagReply(c.datagram, kAsked, client, server);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.uid, c.uid);
    }
    // Cut short anywhere, the message lists no socket.
    for (qsizetype size = 0; size < established.size(); ++size)
        EXPECT_NE(webplayer::ParseDiagReply(established.left(size), kAsked, client, server).kind,
                  Kind::Listed)
            << size;
}

// Both ends of a connection of this process are this user's, as each source tells; a pair that
// is no connection has no owner of this user's; where no source reads, the owner is unknown.
TEST(SocketOwner, TellsTheUserOfARealConnection) {
    using Owner = webplayer::PeerOwners::Owner;
    using Sources = webplayer::PeerOwners::Sources;
    // Listens on a loopback port the system picks; serverPort() gives it to the client.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // The client must connect before the server can hand over its end; each wait blocks for up to
    // ten seconds.
    ASSERT_TRUE(client.waitForConnected(10000));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    // The accepted socket is a child of the server and goes with it.
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    TempDir dir;
    const QString heading = dir.file(QStringLiteral("heading"));
    // A table that holds only the heading line and therefore lists no socket.
    ASSERT_TRUE(WriteFileBytes(heading, kHeading));
    // The default table paths, reused for the tables-only case.
    const QStringList tables = Sources().tables;
    const struct {
        const char* name;
        Sources sources;
        Owner owner;
    } cases[] = {
        {"the kernel's answer", {.diagnostics = true, .tables = {}}, Owner::ThisUser},
        {"the kernel's tables", {.diagnostics = false, .tables = tables}, Owner::ThisUser},
        {"either", Sources(), Owner::ThisUser},
        {"none", {.diagnostics = false, .tables = {}}, Owner::Unknown},
        {"tables that do not open",
         {.diagnostics = false, .tables = {dir.file(QStringLiteral("none"))}},
         Owner::Unknown},
        {"a table that lists nothing", {.diagnostics = false, .tables = {heading}}, Owner::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh PeerOwners per case, so nothing from one set of sources carries into the next.
        webplayer::PeerOwners owners(c.sources);
        // From the accepted end the peer is the client, and from the client it is the accepted
        // end. Both belong to this process's user.
        EXPECT_EQ(peerOwner(owners, *accepted), c.owner);
        EXPECT_EQ(peerOwner(owners, client), c.owner);
        // An unconnected socket gives a null address and port 0 at both ends. This holds even in
        // the "none" case, so a pair that is no connection gives NotThisUser rather than Unknown.
        QTcpSocket unconnected;
        EXPECT_EQ(peerOwner(owners, unconnected), Owner::NotThisUser);
    }
}

// The other end of a connection that another user holds is not this user's, as each source
// tells.
TEST(SocketOwner, TellsAnotherUsersConnectionApart) {
    // Only root may run the helper's connections as another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "holding a connection as another user needs the right to switch users";
    const auto nobody = OtherUser();
    // The test needs another user to exist to run the connection as.
    ASSERT_TRUE(nobody.has_value());
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Connections to the server's port held under the other user. waitForNewConnection then picks
    // up the server's end of one of them.
    HeldConnections other(server.serverPort(), 1, {.user = nobody});
    ASSERT_TRUE(server.waitForNewConnection(30000));
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    // Waits until the helper reports its side ready, before any owner is asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.Ready(); }, 30000));
    using Sources = webplayer::PeerOwners::Sources;
    // Each source on its own, first netlink diagnostics and then the default tables, so that each
    // must tell the other user apart by itself.
    for (const Sources& sources : {Sources{.diagnostics = true, .tables = {}},
                                   Sources{.diagnostics = false, .tables = Sources().tables}}) {
        SCOPED_TRACE(sources.diagnostics);
        webplayer::PeerOwners owners(sources);
        // The peer of the accepted socket is the helper's end, which the other user owns.
        EXPECT_EQ(peerOwner(owners, *accepted), webplayer::PeerOwners::Owner::NotThisUser);
    }
}

} // namespace
