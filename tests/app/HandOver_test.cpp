/*
 * Tests the single-instance hand-over. The message is a 4-byte big-endian length followed by that
 * many bytes of UTF-8 path text, at most 4096 bytes, checked by DecodeHandOver and built by
 * EncodeHandOver. PassCommandToPrevInstance is the sending side, and HandOverServer emits
 * LinkExecute for each good message it receives. Further tests cover where HandOverServerName puts
 * the socket, which folders PrivateFolder accepts, and SameUserPeer. Root-only tests fork a child
 * that acts as the user 65534, while the parent keeps running Qt events so its own server can
 * answer.
 */
#include "app/HandOver.h"
#include "core/ProgramFolder.h"
#include "tests/app/OwnProgramFolder.h"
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

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// Writes the highest byte first; for example 4097 = 0x00001001 gives 00 00 10 01. It forges
// headers that EncodeHandOver never produces, such as zero, over the limit or 0xFFFFFFFF.
QByteArray lengthPrefix(std::uint32_t n) {
    QByteArray bytes(4, '\0');
    bytes[0] = static_cast<char>(n >> 24);
    bytes[1] = static_cast<char>(n >> 16);
    bytes[2] = static_cast<char>(n >> 8);
    bytes[3] = static_cast<char>(n);
    return bytes;
}

// One row of the decode table: a label shown on failure, the bytes received so far, and the
// expected status.
struct DecodeCase {
    const char* name;
    QByteArray received;
    mdlMain::HandOverStatus status;
};

// The table fixes the boundaries. A short header or fewer text bytes than announced is Incomplete.
// A length of 0 or over 4096, any byte past the announced text, or text that is not UTF-8 is
// Invalid. Exactly 4096 bytes is still Complete.
TEST(HandOver, DecodesOnlyWholeWellFormedMessages) {
    using S = mdlMain::HandOverStatus;
    // The huge length is Invalid from its header alone, so the decoder rejects it without waiting
    // for text that is never sent.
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
        // `text` receives the decoded path; only the status is checked here, and the round trip
        // below checks the text.
        EXPECT_EQ(mdlMain::DecodeHandOver(c.received, text), c.status) << c.name;
    }
}

TEST(HandOver, EncodesTextThatFitsAndNothingElse) {
    const QString path = QStringLiteral("/home/ユーザー/作品 1.jxv");
    QString text;
    // Encoding and then decoding gives back the same path, with its non-ASCII letters and the
    // space kept.
    ASSERT_EQ(mdlMain::DecodeHandOver(mdlMain::EncodeHandOver(path), text),
              mdlMain::HandOverStatus::Complete);
    EXPECT_EQ(text, path);
    // An empty path encodes to nothing, since a zero length would decode as Invalid anyway.
    EXPECT_TRUE(mdlMain::EncodeHandOver(QString()).isEmpty());
    // 1366 three-byte letters are 4098 bytes: over the limit though fewer than 4096 letters.
    EXPECT_TRUE(mdlMain::EncodeHandOver(QString(1366, QChar(0x3042))).isEmpty());
    // The largest message: 4 header bytes plus 4096 one-byte letters make 4100.
    EXPECT_EQ(mdlMain::EncodeHandOver(QString(4096, u'a')).size(), 4100);
}

// Each test listens on a socket named "s" in a fresh temporary folder, so names never clash
// between tests.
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
        // The connection then stays silent for holdMs before one more byte arrives, so the rest of
        // the message comes after the server's time-out.
        if (holdMs > 0) {
            QTest::qWait(holdMs);
            socket.write("x");
            socket.waitForBytesWritten(1000);
        }
        // A dropped message emits no signal that could be waited for, so a fixed pause lets the
        // server read and discard it before the socket closes.
        QTest::qWait(100);
    }

    QTemporaryDir dir;
    QString name;
    HandOverServer server;
};

TEST_F(HandOverServerTest, RunsTheHandlerForAPathSent) {
    QSignalSpy spy(&server, &HandOverServer::LinkExecute);
    const QString path = QStringLiteral("/tmp/プロジェクト.jxv");
    // Returns true here because a server is listening at `name`.
    ASSERT_TRUE(mdlMain::PassCommandToPrevInstance(name, path));
    // The signal comes from the event loop, which spy.wait keeps running until the path arrives or
    // 2 s pass.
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
    // A last pause, so the late byte of the fourth message has been handled before the count is
    // checked.
    QTest::qWait(200);
    EXPECT_EQ(spy.count(), 0);
    // The server still takes a good message afterwards.
    ASSERT_TRUE(mdlMain::PassCommandToPrevInstance(name, QStringLiteral("/a/b")));
    ASSERT_TRUE(spy.wait(2000));
}

TEST(HandOver, NobodyAnsweringMeansNoInstance) {
    TestApp();
    QTemporaryDir dir;
    // With no socket file at the name, nobody answers and the call returns false.
    EXPECT_FALSE(mdlMain::PassCommandToPrevInstance(dir.filePath(QStringLiteral("none")),
                                                    QStringLiteral("/a")));
}

// A socket file whose owner died: bound, never listened on, closed.
void makeStaleSocket(const QString& path) {
    // bind creates the socket file in the filesystem. Closing the socket without unlinking the
    // file leaves a path that refuses every connection.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // The zeroed struct keeps a terminating zero only if the path is shorter than sun_path.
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
    // A stale socket looks like no running instance to a sender.
    EXPECT_FALSE(mdlMain::PassCommandToPrevInstance(name, QStringLiteral("/a")));
    HandOverServer server;
    // Listen takes over the dead socket's name, while a second Listen next to a live server fails.
    ASSERT_TRUE(server.Listen(name));
    HandOverServer second;
    EXPECT_FALSE(second.Listen(name)) << "a live server is never replaced";
}

// The program itself: a second start hands over and ends, a first start over a stale socket
// becomes the running instance.
TEST(HandOverProcess, SecondStartHandsOverItsArgumentAndEnds) {
    TestApp();
    const OwnRuntimeFolder runtime;
    // The program's settings folder is its own folder, which this test shares.
    const OwnProgramFolder own;
    ASSERT_TRUE(own.linked);
    const QString program = own.program();
    // Computed in this process from the same runtime and program folders the child sees, so both
    // meet at one path.
    const QString name = mdlMain::HandOverServerName();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    {
        HandOverServer running;
        ASSERT_TRUE(running.Listen(name));
        QSignalSpy spy(&running, &HandOverServer::LinkExecute);
        QProcess second;
        second.setProcessEnvironment(environment);
        // The argument is relative to this working directory, and the path checked below is
        // absolute. So the second start resolves it against its own working directory before
        // sending.
        second.setWorkingDirectory(QStringLiteral(QUILLO_FIXTURES));
        second.start(program, {QStringLiteral("projects/v0_6_4.jxv")});
        // The first instance keeps answering while the second one runs.
        QElapsedTimer timer;
        timer.start();
        while (second.state() != QProcess::NotRunning && timer.elapsed() < 20000)
            QTest::qWait(20);
        ASSERT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        // The signal may already have come during the wait loop; the count check then skips the
        // wait.
        ASSERT_TRUE(spy.count() == 1 || spy.wait(2000));
        EXPECT_EQ(spy.at(0).at(0).toString(),
                  QDir(QStringLiteral(QUILLO_FIXTURES)).filePath("projects/v0_6_4.jxv"));

        spy.clear();
        QProcess bare;
        bare.setProcessEnvironment(environment);
        // A start without an argument while the server runs ends with code 0.
        bare.start(program, {});
        timer.restart();
        while (bare.state() != QProcess::NotRunning && timer.elapsed() < 20000)
            QTest::qWait(20);
        EXPECT_EQ(bare.exitCode(), 0);
        // Lets anything the bare start might have sent be handled before the count is checked.
        QTest::qWait(300);
        EXPECT_EQ(spy.count(), 0) << "without an argument nothing is sent";
    }

    // The server above is gone by now; a dead socket file is put at the same name.
    makeStaleSocket(name);
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    bool answered = false;
    // Polls for up to 200 × 50 ms = 10 s while the child runs. An empty path is passed, and only a
    // true result, meaning a listener answered, is used here.
    for (int i = 0; i < 200 && !answered && first.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        answered = mdlMain::PassCommandToPrevInstance(name, QString());
    }
    EXPECT_TRUE(answered) << "the stale socket kept the program from starting";
    // The first start stays running as the instance, so the test ends it.
    first.terminate();
    first.waitForFinished(10000);
}

// ---- Who may take part: the socket's folder and the user at the other end.

// The user "nobody": what another local user is in these tests.
constexpr uid_t kOtherUser = 65534;

// Only an effective root can chown folders to another user or switch users; tests without it
// shrink their cases or skip.
bool root() {
    return ::geteuid() == 0;
}

// A folder of the given mode below `parent`, owned by `owner` (only root can give it away).
QString makeFolder(const QTemporaryDir& parent, const char* name, mode_t mode,
                   uid_t owner = ::geteuid()) {
    // The folder is made 0700 and then chmod'ed to `mode`, because mkdir's mode is reduced by the
    // umask while chmod's is not. An empty string means a step failed.
    const QString path = parent.filePath(QString::fromLatin1(name));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 || ::chmod(native.constData(), mode) != 0 ||
        (owner != ::geteuid() && ::chown(native.constData(), owner, gid_t(-1)) != 0))
        return {};
    return path;
}

// Private means the folder is the effective user's own and its mode has no group or other bits.
// Mode 0500 counts, because it gives nothing to others even without owner write.
TEST(HandOver, OnlyAFolderOfThisUserAloneIsPrivate) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        bool isPrivate;
    };
    std::vector<Case> cases = {
        {"own 0700", 0700, ::geteuid(), true},
        {"own 0500", 0500, ::geteuid(), true},
        {"group may enter", 0710, ::geteuid(), false},
        {"group may write", 0770, ::geteuid(), false},
        {"others may read", 0704, ::geteuid(), false},
        {"world writable", 0777, ::geteuid(), false},
    };
    if (root())
        cases.push_back({"another user's 0700", 0700, kOtherUser, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = makeFolder(dir, c.name, c.mode, c.owner);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(mdlMain::PrivateFolder(folder), c.isPrivate);
    }
    const QString own = makeFolder(dir, "target", 0700);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(own, link));
    // A symbolic link to a private folder is refused.
    EXPECT_FALSE(mdlMain::PrivateFolder(link)) << "a link may be changed to point elsewhere";
    EXPECT_FALSE(mdlMain::PrivateFolder(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(mdlMain::PrivateFolder(QString()));
}

// The runtime folder and the temporary folder of the test's choice, the settings folder of its
// own; all restored at the end.
class SocketPlaceTest : public ::testing::Test {
protected:
    // Saves both variables for TearDown. The settings folder is 0755, so it is not private itself.
    void SetUp() override {
        TestApp();
        runtime_ = qgetenv("XDG_RUNTIME_DIR");
        tmp_ = qgetenv("TMPDIR");
        settings = makeFolder(dir, "settings", 0755);
        ASSERT_FALSE(settings.isEmpty());
        mdlMain::SetUserFileFolder(settings);
        // Qt falls back to "runtime-<user>" in the temporary folder: one of the test's own.
        temp = makeFolder(dir, "tmp", 01777);
        ASSERT_FALSE(temp.isEmpty());
        qputenv("TMPDIR", QFile::encodeName(temp));
    }
    void TearDown() override {
        mdlMain::SetUserFileFolder(QString());
        restore("XDG_RUNTIME_DIR", runtime_);
        restore("TMPDIR", tmp_);
    }
    static void restore(const char* name, const QByteArray& value) {
        // An empty saved value is treated as unset, so a variable that was set but empty comes
        // back unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // The runtime folder Qt falls back to, made now by another user.
    void foreignFallback() {
        // The name matches Qt's fallback only for the user root, so it matters in the root-only
        // test that calls this. Being another user's, the folder cannot pass as private.
        const QString fallback = QDir(temp).filePath(QStringLiteral("runtime-root"));
        ASSERT_EQ(::mkdir(QFile::encodeName(fallback).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), kOtherUser, gid_t(-1)), 0);
    }
    QTemporaryDir dir;
    QString settings;
    QString temp;

private:
    QByteArray runtime_;
    QByteArray tmp_;
};

TEST_F(SocketPlaceTest, ARuntimeFolderOthersCanReachIsNotUsed) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    std::vector<Case> cases = {{"group writable", 0770, ::geteuid()},
                               {"world writable", 0777, ::geteuid()}};
    if (root())
        cases.push_back({"another user's", 0700, kOtherUser});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString runtime = makeFolder(dir, c.name, c.mode, c.owner);
        ASSERT_FALSE(runtime.isEmpty());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // The name is still non-empty: the socket goes elsewhere rather than into the open folder.
        const QString name = mdlMain::HandOverServerName();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith(runtime + u'/')) << name.toStdString();
        // Wherever it goes instead, the folder holding it is private.
        EXPECT_TRUE(mdlMain::PrivateFolder(QFileInfo(name).path())) << name.toStdString();
    }
    // A private runtime folder is used.
    const QString own = makeFolder(dir, "own", 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    EXPECT_TRUE(mdlMain::HandOverServerName().startsWith(own + u'/'));
}

// Without a private runtime folder the socket goes to a private folder of the settings folder;
// without that either the program runs without the hand-over.
TEST_F(SocketPlaceTest, WithoutAPrivateRuntimeFolderTheSettingsFolderServesOrNothing) {
    if (!root())
        GTEST_SKIP() << "a folder of another user takes root to make";
    qunsetenv("XDG_RUNTIME_DIR");
    // With no runtime variable and Qt's fallback belonging to someone else, neither runtime place
    // is private.
    foreignFallback();
    const QString own = QDir(settings).filePath(QStringLiteral("handover"));
    const QString name = mdlMain::HandOverServerName();
    // The socket goes into the settings folder's "handover" subfolder. That subfolder is private
    // even though the settings folder is 0755.
    EXPECT_EQ(QFileInfo(name).path(), own);
    EXPECT_TRUE(mdlMain::PrivateFolder(own)) << "made private";

    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    const Case cases[] = {{"open to the group", 0770, ::geteuid()},
                          {"another user's", 0700, kOtherUser}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loosening the subfolder or giving it away afterwards makes the name empty rather than
        // reusing it.
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), c.mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), c.owner, gid_t(-1)), 0);
        EXPECT_TRUE(mdlMain::HandOverServerName().isEmpty());
    }
}

// On Linux sun_path holds 108 bytes. Both 120-letter paths are longer, so neither place can hold
// the socket.
TEST_F(SocketPlaceTest, APathTooLongForALocalAddressMeansNoHandOver) {
    const QString runtime = makeFolder(dir, QByteArray(120, 'r').constData(), 0700);
    ASSERT_FALSE(runtime.isEmpty());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString deep = QDir(settings).filePath(QString(120, u's'));
    ASSERT_TRUE(QDir().mkpath(deep));
    mdlMain::SetUserFileFolder(deep);
    EXPECT_TRUE(mdlMain::HandOverServerName().isEmpty());
}

TEST(HandOver, PeerOfASocketPairIsThisUserAndNoSocketIsNobody) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // A socketpair's other end belongs to this very process, so the peer is the same user.
    EXPECT_TRUE(mdlMain::SameUserPeer(pair[0]));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // A pipe is not a socket, so there are no peer credentials to check.
    EXPECT_FALSE(mdlMain::SameUserPeer(pipeEnds[0])) << "no socket";
    EXPECT_FALSE(mdlMain::SameUserPeer(-1));
    // Closes all four ends, since the descriptors outlive the test otherwise.
    for (int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1]})
        ::close(fd);
}

// Runs `body` in a child process as another user; only system calls there (the test process
// has threads). Its exit code, or -1.
pid_t startAsOtherUser(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Supplementary groups and the group ID are changed first, because once setuid drops root
        // they can no longer be changed. Exit code 90 marks a failed switch, apart from the body's
        // own codes 0 to 2.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(90);
        ::_exit(body());
    }
    // The parent gets the child's pid, or -1 if fork failed, which the callers check with
    // ASSERT_GT.
    return pid;
}

// Waits for the child while the test's events run; its exit code, or -1.
int finish(pid_t pid) {
    // Polls without blocking, 500 times 20 ms, so about 10 s. qWait keeps this process's events
    // running, so its own server can serve the child. On time-out the child is killed and reaped,
    // and -1 is returned.
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QTest::qWait(20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Copies at most sizeof(sun_path) - 1 bytes, so the address stays zero-terminated; a longer path
// is cut off.
sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(),
                std::min(sizeof(address.sun_path) - 1, std::size_t(bytes.size())));
    return address;
}

// Another user listening where a start looks for the running instance receives nothing.
TEST(HandOverPeer, AListenerOfAnotherUserIsSentNothing) {
    if (!root())
        GTEST_SKIP() << "acting as another user takes root";
    TestApp();
    QTemporaryDir dir;
    // Opened to everyone so the child, running as the other user, can create its socket inside.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const sockaddr_un address = addressOf(dir.filePath(QStringLiteral("s")));
    // The child writes one byte after listen, so the parent connects only once the socket exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Exit code: 0 nothing received, 1 bytes received, 2 a system call failed.
    const pid_t pid = startAsOtherUser([&address, &ready]() -> int {
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (server < 0 ||
            ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(server, 1) != 0)
            return 2;
        (void)::write(ready[1], "r", 1);
        pollfd waiting{server, POLLIN, 0};
        // No connection within 10 s counts as a failed call, code 2.
        if (::poll(&waiting, 1, 10000) != 1)
            return 2;
        const int connection = ::accept(server, nullptr, nullptr);
        if (connection < 0)
            return 2;
        pollfd reading{connection, POLLIN, 0};
        char buffer[64];
        // Code 0 needs the connection to reach end-of-file with no bytes read. So the sender
        // connected, found another user at the other end, and closed without writing.
        if (::poll(&reading, 1, 5000) != 1)
            return 2;
        return ::read(connection, buffer, sizeof(buffer)) > 0 ? 1 : 0;
    });
    ASSERT_GT(pid, 0);
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child listens, or returns 0 if the child closed the pipe first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user listens";
    ::close(ready[0]);
    // The sender refuses to hand the path to a listener of another user.
    EXPECT_FALSE(mdlMain::PassCommandToPrevInstance(dir.filePath(QStringLiteral("s")),
                                                    QStringLiteral("/home/me/secret.jxv")));
    EXPECT_EQ(finish(pid), 0);
}

// A connection of another user to the running instance is dropped unread.
TEST(HandOverPeer, TheServerDropsAnotherUsersMessage) {
    if (!root())
        GTEST_SKIP() << "acting as another user takes root";
    TestApp();
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString name = dir.filePath(QStringLiteral("s"));
    HandOverServer server;
    ASSERT_TRUE(server.Listen(name));
    // Open to everyone, as only a mistake or another root could make it.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0666), 0);
    QSignalSpy spy(&server, &HandOverServer::LinkExecute);
    const sockaddr_un address = addressOf(name);
    // A well-formed message, so only the check on the peer's user can keep it from being emitted.
    const QByteArray message = mdlMain::EncodeHandOver(QStringLiteral("/tmp/planted.jxv"));
    // Exit code: 0 sent, 2 a system call failed.
    const pid_t pid = startAsOtherUser([&address, &message]() -> int {
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (client < 0 ||
            ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            return 2;
        const ssize_t sent = ::write(client, message.constData(), std::size_t(message.size()));
        ::close(client);
        // Code 0 only when every byte was written, proving the other user reached the server.
        return sent == message.size() ? 0 : 2;
    });
    ASSERT_GT(pid, 0);
    EXPECT_EQ(finish(pid), 0) << "the other user reached the socket";
    // Gives the server time to take the connection and drop it before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 0);
    // This user's message still gets through.
    ASSERT_TRUE(mdlMain::PassCommandToPrevInstance(name, QStringLiteral("/a/b")));
    ASSERT_TRUE(spy.wait(2000));
}

} // namespace
