// The owner of a connection's other end, from the kernel's tables of TCP sockets: rows as the
// kernel writes them, rows no kernel writes, and a real connection of this process.
#include "platform/webplayer/SocketOwner.h"

#include <QBuffer>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using webplayer::SocketEnd;
using webplayer::TcpTableRow;

// Rows as a little-endian host lists them, padded as the kernel pads them.
constexpr char kHeading[] = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                            "retrnsmt   uid  timeout inode                                     \n";
constexpr char kListening[] =
    "   0: 0100007F:A1AB 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "92646 1 00000000ddeadf54 100 0 0 10 0                     \n";
constexpr char kClient[] =
    "   2: 0100007F:E0B8 0100007F:A1AB 01 00000000:00000000 00:00000000 00000000 65534        0 "
    "99378 1 0000000042e6a4a5 20 4 31 24 8                     \n";
constexpr char kWaiting[] =
    "   3: 0100007F:E0B8 0100007F:A1AB 06 00000000:00000000 03:00000C9A 00000000     0        0 "
    "0 3 0000000000000000                                        \n";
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

TEST(SocketOwner, ReadsRowsAsTheKernelWritesThem) {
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
    const QByteArray longLine = "0: 0100007F:0001 0100007F:0002 01 0 0 0 1000" +
                                QByteArray(webplayer::kMaxTcpTableLine, ' ');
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
        SCOPED_TRACE(line.left(80).toStdString());
        EXPECT_FALSE(webplayer::ParseTcpTableRow(line).has_value());
    }
    // Cut short anywhere, the row reads nothing until its user is whole.
    const QByteArray whole = kClient;
    for (qsizetype size = 0; size < whole.indexOf("65534"); ++size)
        EXPECT_FALSE(webplayer::ParseTcpTableRow(whole.left(size)).has_value()) << size;
}

TEST(SocketOwner, FindsTheOwnerOfAPairInATable) {
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the rows are written as a little-endian host lists them";
    const auto ownerIn = [](const QByteArray& table, const SocketEnd& local,
                            const SocketEnd& remote) {
        QBuffer buffer;
        buffer.setData(table);
        buffer.open(QIODevice::ReadOnly);
        return webplayer::SocketOwnerIn(buffer, local, remote);
    };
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
        EXPECT_EQ(ownerIn(c.table, c.local, c.remote), c.owner);
    }
}

// Both ends of a connection of this process: the client's socket is this user's, and a pair that
// is no connection has no owner.
TEST(SocketOwner, TellsTheUserOfARealConnection) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(10000));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(webplayer::PeerOfThisUser(*accepted));
    EXPECT_TRUE(webplayer::PeerOfThisUser(client));
    QTcpSocket unconnected;
    EXPECT_FALSE(webplayer::PeerOfThisUser(unconnected));
}

} // namespace
