#include "app/HandOver.h"
#include "tests/app/TestApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

QByteArray lengthPrefix(std::uint32_t n) {
    QByteArray bytes(4, '\0');
    bytes[0] = static_cast<char>(n >> 24);
    bytes[1] = static_cast<char>(n >> 16);
    bytes[2] = static_cast<char>(n >> 8);
    bytes[3] = static_cast<char>(n);
    return bytes;
}

struct DecodeCase {
    const char* name;
    QByteArray received;
    mdlMain::HandOverStatus status;
};

TEST(HandOver, DecodesOnlyWholeWellFormedMessages) {
    using S = mdlMain::HandOverStatus;
    const DecodeCase cases[] = {
        {"nothing yet", QByteArray(), S::Incomplete},
        {"part of the length", QByteArray(3, '\0'), S::Incomplete},
        {"zero length", lengthPrefix(0), S::Invalid},
        {"length past the limit", lengthPrefix(4097) + QByteArray(4097, 'a'), S::Invalid},
        {"huge length", lengthPrefix(0xFFFFFFFFu), S::Invalid},
        {"part of the text", lengthPrefix(5) + "/a/b", S::Incomplete},
        {"whole", lengthPrefix(4) + "/a/b", S::Complete},
        {"bytes past the message", lengthPrefix(4) + "/a/bc", S::Invalid},
        {"no UTF-8", lengthPrefix(2) + "\xff\xfe", S::Invalid},
        {"longest", lengthPrefix(4096) + QByteArray(4096, 'a'), S::Complete},
    };
    for (const DecodeCase& c : cases) {
        QString text;
        EXPECT_EQ(mdlMain::DecodeHandOver(c.received, text), c.status) << c.name;
    }
}

TEST(HandOver, EncodesTextThatFitsAndNothingElse) {
    const QString path = QStringLiteral("/home/ユーザー/作品 1.jxv");
    QString text;
    ASSERT_EQ(mdlMain::DecodeHandOver(mdlMain::EncodeHandOver(path), text),
              mdlMain::HandOverStatus::Complete);
    EXPECT_EQ(text, path);
    EXPECT_TRUE(mdlMain::EncodeHandOver(QString()).isEmpty());
    // 1366 three-byte letters are 4098 bytes: over the limit though fewer than 4096 letters.
    EXPECT_TRUE(mdlMain::EncodeHandOver(QString(1366, QChar(0x3042))).isEmpty());
    EXPECT_EQ(mdlMain::EncodeHandOver(QString(4096, u'a')).size(), 4100);
}

class HandOverServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        name = dir.filePath(QStringLiteral("s"));
        ASSERT_TRUE(server.Listen(name));
    }
    // Sends raw bytes as an outside sender might and waits for the server to finish with them.
    void sendRaw(const QByteArray& bytes, int holdMs = 0) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        if (holdMs > 0) {
            QTest::qWait(holdMs);
            socket.write("x");
            socket.waitForBytesWritten(1000);
        }
        QTest::qWait(100);
    }

    QTemporaryDir dir;
    QString name;
    HandOverServer server;
};

TEST_F(HandOverServerTest, RunsTheHandlerForAPathSent) {
    QSignalSpy spy(&server, &HandOverServer::LinkExecute);
    const QString path = QStringLiteral("/tmp/プロジェクト.jxv");
    ASSERT_TRUE(mdlMain::PassCommandToPrevInstance(name, path));
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.at(0).at(0).toString(), path);
}

TEST_F(HandOverServerTest, DropsOverLongMalformedAndLateMessages) {
    QSignalSpy spy(&server, &HandOverServer::LinkExecute);
    sendRaw(lengthPrefix(5000) + QByteArray(5000, 'a'));
    sendRaw(lengthPrefix(2) + "\xff\xfe");
    sendRaw(lengthPrefix(4) + "/a/bc");
    // The length and part of the text, the rest after the time-out.
    sendRaw(lengthPrefix(4) + "/a/", mdlMain::HandOverTimeoutMs + 300);
    QTest::qWait(200);
    EXPECT_EQ(spy.count(), 0);
    // The server still takes a good message afterwards.
    ASSERT_TRUE(mdlMain::PassCommandToPrevInstance(name, QStringLiteral("/a/b")));
    ASSERT_TRUE(spy.wait(2000));
}

TEST(HandOver, NobodyAnsweringMeansNoInstance) {
    TestApp();
    QTemporaryDir dir;
    EXPECT_FALSE(mdlMain::PassCommandToPrevInstance(dir.filePath(QStringLiteral("none")),
                                                    QStringLiteral("/a")));
}

// A socket file whose owner died: bound, never listened on, closed.
void makeStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(bytes.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

TEST(HandOver, AStaleSocketGivesWayToANewServer) {
    TestApp();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("s"));
    makeStaleSocket(name);
    EXPECT_FALSE(mdlMain::PassCommandToPrevInstance(name, QStringLiteral("/a")));
    HandOverServer server;
    ASSERT_TRUE(server.Listen(name));
    HandOverServer second;
    EXPECT_FALSE(second.Listen(name)) << "a live server is never replaced";
}

// The program itself: a second start hands over and ends, a first start over a stale socket
// becomes the running instance.
TEST(HandOverProcess, SecondStartHandsOverItsArgumentAndEnds) {
    TestApp();
    const OwnRuntimeFolder runtime;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("quillo");
    ASSERT_TRUE(QFileInfo::exists(program));
    // The program's settings folder is its own folder, the one this test runs from.
    const QString name = mdlMain::HandOverServerName();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    {
        HandOverServer running;
        ASSERT_TRUE(running.Listen(name));
        QSignalSpy spy(&running, &HandOverServer::LinkExecute);
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(QStringLiteral(QUILLO_FIXTURES));
        second.start(program, {QStringLiteral("projects/v0_6_4.jxv")});
        // The first instance keeps answering while the second one runs.
        QElapsedTimer timer;
        timer.start();
        while (second.state() != QProcess::NotRunning && timer.elapsed() < 20000)
            QTest::qWait(20);
        ASSERT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        ASSERT_TRUE(spy.count() == 1 || spy.wait(2000));
        EXPECT_EQ(spy.at(0).at(0).toString(),
                  QDir(QStringLiteral(QUILLO_FIXTURES)).filePath("projects/v0_6_4.jxv"));

        spy.clear();
        QProcess bare;
        bare.setProcessEnvironment(environment);
        bare.start(program, {});
        timer.restart();
        while (bare.state() != QProcess::NotRunning && timer.elapsed() < 20000)
            QTest::qWait(20);
        EXPECT_EQ(bare.exitCode(), 0);
        QTest::qWait(300);
        EXPECT_EQ(spy.count(), 0) << "without an argument nothing is sent";
    }

    makeStaleSocket(name);
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    bool answered = false;
    for (int i = 0; i < 200 && !answered && first.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        answered = mdlMain::PassCommandToPrevInstance(name, QString());
    }
    EXPECT_TRUE(answered) << "the stale socket kept the program from starting";
    first.terminate();
    first.waitForFinished(10000);
}

} // namespace
