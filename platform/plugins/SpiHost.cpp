/*
 * Runs plug-in calls in a separate host process and talks to it over a Unix socket pair. The host
 * is spawned on the first call and then reused. Each request and each reply is a four-byte
 * little-endian length followed by that many bytes. The module handles the host returns are
 * remembered per path in one process-wide HostState. A timeout, broken framing or a reply that
 * does not parse kills the host, forgets its modules and records a Fault; a request that never
 * reached the plug-in is recorded as NotCalled.
 */
#include "platform/plugins/SpiHost.h"

#include "platform/plugins/SpiPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace spi {

namespace {

// A pid of 0 and an fd of -1 mean that no host is running. loaded is a multimap because one path
// can be loaded several times, each time with its own module.
struct HostState {
    QString program;
    pid_t pid = 0;
    int fd = -1;
    std::multimap<QString, LoadReply> loaded; // path -> modules loaded in this host
    Deadlines deadlines;
    Failure failure = Failure::None;
};

HostState& state() {
    static HostState s;
    return s;
}

QString defaultProgram() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
           QStringLiteral("/quillo_spihost");
}

// Does nothing harmful when no host is running. waitpid reaps the killed child. The module records
// are cleared because their handles belonged to the process that is gone.
void stop() {
    HostState& s = state();
    if (s.fd >= 0)
        close(s.fd);
    if (s.pid > 0) {
        kill(s.pid, SIGKILL);
        int status = 0;
        waitpid(s.pid, &status, 0);
    }
    s.fd = -1;
    s.pid = 0;
    s.loaded.clear();
}

// The child gets its end of the socket as both descriptor 3 and descriptor 4. The SOCK_CLOEXEC
// originals close when the child execs, but the dup2 copies do not carry that flag. The parent
// closes its copy of the child's end, so a host that dies shows as end of file on fds[0].
bool start() {
    HostState& s = state();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 4);
    const QByteArray program = QFile::encodeName(HostProgram());
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    s.pid = pid;
    s.fd = fds[0];
    return true;
}

using Clock = std::chrono::steady_clock;

// What a call waits for: which deadline, and whether progress reports restart it.
enum class Wait { Quick, Work, Progress, Dialog };

// Progress waits use the work deadline as well; the difference is that call restarts it whenever a
// progress report arrives.
Clock::duration allowed(Wait wait) {
    const Deadlines& d = state().deadlines;
    switch (wait) {
    case Wait::Quick: return d.quick;
    case Wait::Work:
    case Wait::Progress: return d.work;
    case Wait::Dialog: return d.dialog;
    }
    return d.quick;
}

// Waits until the socket is ready for `events`; false once `until` has passed.
bool ready(int fd, short events, Clock::time_point until) {
    for (;;) {
        // The time left is rounded up to whole milliseconds, so a wait does not end early while
        // less than a millisecond remains. poll is retried after EINTR with whatever time is still
        // left.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int rc = poll(&p, 1, int(std::min<long long>(left, INT_MAX)));
        if (rc > 0)
            return true; // readable, writable, or closed: the transfer tells which
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const char* p, size_t n, Clock::time_point until) {
    while (n > 0) {
        if (!ready(fd, POLLOUT, until))
            return false;
        // MSG_NOSIGNAL turns a closed host into an error instead of SIGPIPE. Together with
        // MSG_DONTWAIT and poll, a full socket cannot hold the call past the deadline.
        const ssize_t put = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

bool recvAll(int fd, char* p, size_t n, Clock::time_point until) {
    while (n > 0) {
        if (!ready(fd, POLLIN, until))
            return false;
        const ssize_t got = recv(fd, p, n, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A return of 0 means the host closed the socket, and that counts as a failure.
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

// One request and its reply; nothing when the host is gone, breaks the framing or passes the
// deadline (then it is killed). LastFailure tells whether the plug-in had the request.
std::optional<QByteArray> call(const Writer& request, Wait wait) {
    HostState& s = state();
    const QByteArray& d = request.data();
    const auto notCalled = [&s] {
        s.failure = Failure::NotCalled;
        return std::nullopt;
    };
    const auto fault = [&s] {
        stop();
        s.failure = Failure::Fault;
        return std::nullopt;
    };
    s.failure = Failure::None;
    // Oversized requests are refused before anything is sent, so the host stays running.
    if (std::uint64_t(d.size()) > kMaxMessage)
        return notCalled();
    if (s.pid == 0 && !start())
        return notCalled();
    const auto started = Clock::now();
    auto until = started + allowed(wait);
    const auto n = std::uint32_t(d.size());
    // Example: a length of 300 is sent as the bytes 44, 1, 0, 0.
    const char len[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    // The host reads a request whole before it calls a plug-in: one cut short ran nothing.
    if (!sendAll(s.fd, len, 4, until) || !sendAll(s.fd, d.constData(), size_t(n), until)) {
        stop();
        return notCalled();
    }
    // Progress reports can extend the deadline, but never past started plus progressing.
    const auto last = started + s.deadlines.progressing;
    std::uint32_t size = 0;
    for (;;) {
        unsigned char got[4];
        if (!recvAll(s.fd, reinterpret_cast<char*>(got), 4, until))
            return fault();
        size = got[0] | (got[1] << 8) | (got[2] << 16) | (std::uint32_t(got[3]) << 24);
        // A length word equal to kProgressFrame has no body. It is treated as a report only for
        // Progress waits; for any other wait it is read as the size of the reply.
        if (size != kProgressFrame || wait != Wait::Progress)
            break;
        // Example: with a 10-second work deadline and 60 seconds of progressing, a report at 55
        // seconds moves until to 60 seconds, not 65.
        until = std::min(Clock::now() + allowed(wait), last);
    }
    // The size is checked before the reply buffer is allocated.
    if (size > kMaxMessage)
        return fault();
    QByteArray reply(qsizetype(size), Qt::Uninitialized);
    if (!recvAll(s.fd, reply.data(), size, until))
        return fault();
    return reply;
}

// A call whose reply must parse; a reply that does not is a fault, and the host is stopped.
template <typename Parse>
auto roundTrip(const Writer& request, Wait wait, Parse parse) -> decltype(parse(QByteArray())) {
    auto reply = call(request, wait);
    if (!reply)
        return std::nullopt;
    auto parsed = parse(*reply);
    if (!parsed) {
        stop();
        state().failure = Failure::Fault;
    }
    return parsed;
}

// Every request starts with the op byte and a module handle; Load sends 0 as the handle.
Writer head(Op op, std::uint64_t module) {
    Writer w;
    w.u8(std::uint8_t(op)).u64(module);
    return w;
}

// The fields are written in the order memory flag, data bytes, length, flag.
Writer& source(Writer& w, const Source& src) {
    return w.u8(src.memory ? 1 : 0).bytes(src.data).i64(src.length).u32(src.flag);
}

} // namespace

// Stops any running host, so the next call spawns the new program and no module loaded by the old
// one stays recorded.
void SetHostProgram(const QString& path) {
    stop();
    state().program = path;
}

void SetDeadlines(const Deadlines& deadlines) { state().deadlines = deadlines; }

QString HostProgram() {
    return state().program.isEmpty() ? defaultProgram() : state().program;
}

void StopHost() { stop(); }

Failure LastFailure() { return state().failure; }

std::int64_t HostProcessId() { return state().pid; }

std::optional<LoadReply> LoadLibrary(const QString& path) {
    Writer w = head(Op::Load, 0);
    w.bytes(QFile::encodeName(path));
    auto reply = roundTrip(w, Wait::Quick, ParseLoadReply);
    // Only a reply with a non-zero module is recorded.
    if (reply && reply->module)
        state().loaded.emplace(path, *reply);
    return reply;
}

// Returns a module recorded for the path, or 0 when none is.
std::uint64_t ModuleHandle(const QString& path) {
    auto it = state().loaded.find(path);
    return it == state().loaded.end() ? 0 : it->second.module;
}

std::uint32_t Entries(std::uint64_t module) {
    for (const auto& [path, loaded] : state().loaded)
        if (loaded.module == module)
            return loaded.entries;
    return 0;
}

// The first record with this module is erased whether or not the call succeeded. A fault has
// already cleared every record through stop.
std::optional<std::int32_t> FreeLibrary(std::uint64_t module) {
    auto reply = roundTrip(head(Op::Free, module), Wait::Quick, ParseResultReply);
    auto& loaded = state().loaded;
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        if (it->second.module == module) {
            loaded.erase(it);
            break;
        }
    return reply;
}

std::optional<PluginInfoReply> GetPluginInfo(std::uint64_t module, std::int32_t infono,
                                             const QByteArray& buffer) {
    Writer w = head(Op::PluginInfo, module);
    w.i32(infono).bytes(buffer);
    // The parser is given the size of the buffer that was sent with the request.
    const auto size = std::int32_t(buffer.size());
    return roundTrip(w, Wait::Quick,
                     [size](const QByteArray& r) { return ParsePluginInfoReply(r, size); });
}

std::optional<std::int32_t> IsSupported(std::uint64_t module, const QByteArray& name, bool memory,
                                        const QByteArray& data) {
    Writer w = head(Op::IsSupported, module);
    w.bytes(name).u8(memory ? 1 : 0).bytes(data);
    return roundTrip(w, Wait::Quick, ParseResultReply);
}

std::optional<PictureInfoReply> GetPictureInfo(std::uint64_t module, const Source& src) {
    Writer w = head(Op::PictureInfo, module);
    source(w, src);
    return roundTrip(w, Wait::Work, ParsePictureInfoReply);
}

std::optional<BlocksReply> GetPicture(std::uint64_t module, bool preview, const Source& src) {
    Writer w = head(Op::Picture, module);
    w.u8(preview ? 1 : 0);
    source(w, src);
    return roundTrip(w, Wait::Progress, ParsePictureReply);
}

std::optional<BlockReply> GetArchiveInfo(std::uint64_t module, const Source& src) {
    Writer w = head(Op::ArchiveInfo, module);
    source(w, src);
    return roundTrip(w, Wait::Work, ParseArchiveInfoReply);
}

std::optional<BlockReply> GetFileInfo(std::uint64_t module, const Source& src,
                                      const QByteArray& name) {
    Writer w = head(Op::FileInfo, module);
    source(w, src).bytes(name);
    return roundTrip(w, Wait::Work, ParseFileInfoReply);
}

std::optional<BlockReply> GetFile(std::uint64_t module, const Source& src, const QByteArray& dest) {
    Writer w = head(Op::GetFile, module);
    source(w, src).bytes(dest);
    return roundTrip(w, Wait::Progress, ParseGetFileReply);
}

std::optional<std::int32_t> ConfigurationDlg(std::uint64_t module, std::uint64_t parent,
                                             std::int32_t fnc) {
    Writer w = head(Op::ConfigurationDlg, module);
    w.u64(parent).i32(fnc);
    return roundTrip(w, Wait::Dialog, ParseResultReply);
}

} // namespace spi
