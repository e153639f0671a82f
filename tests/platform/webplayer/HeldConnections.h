#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

// The user "nobody", another user than the one this process runs as; nothing when there is none.
inline std::optional<std::pair<uid_t, gid_t>> OtherUser() {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == ::geteuid())
        return {};
    return std::pair{nobody->pw_uid, nobody->pw_gid};
}

// Connections to a loopback port held open by a process of their own, as another local user would
// hold them: all begun at once, none sending anything, all kept until this is destroyed.
class HeldConnections {
public:
    static constexpr int kMost = 1024;

    struct Options {
        // The user ID and group ID the process runs as (switching needs root).
        std::optional<std::pair<uid_t, gid_t>> user;
        // Each connection the server drops is opened again at once, until the process is
        // released.
        bool reopen = false;
        // Before it connects: as many connections of its own, between sockets of its own,
        // closed so that each leaves a row waiting out its last packets in the kernel's table of
        // TCP sockets (for a minute).
        int closedRows = 0;
    };

    HeldConnections(quint16 port, int count) : HeldConnections(port, count, Options()) {}
    HeldConnections(quint16 port, int count, const Options& options) {
        int ready[2];
        int release[2];
        if (count > kMost || ::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            hold(port, count, options, ready[1], release[0]);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        ready_ = ready[0];
        ::fcntl(ready_, F_SETFL, O_NONBLOCK);
    }
    ~HeldConnections() { Release(); }
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    // Whether every connection has been tried (without waiting).
    bool Ready() {
        if (!done_ && child_ > 0 && ready_ >= 0)
            done_ = ::read(ready_, &connected_, sizeof connected_) == sizeof connected_;
        return done_ || child_ <= 0;
    }
    // The connections whose opening the server's side completed, once Ready; -1 when the process
    // could not switch to its user or make its closed connections.
    int Connected() const { return connected_; }

    // Ends the process, once Ready; the number of connections it opened again.
    int Release() {
        int reopened = 0;
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
        }
        if (ready_ >= 0) {
            pollfd done{ready_, POLLIN, 0};
            if (Ready() && ::poll(&done, 1, 60000) == 1)
                (void)!::read(ready_, &reopened, sizeof reopened);
            ::close(ready_);
            ready_ = -1;
        }
        if (child_ > 0) {
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
        return reopened;
    }

private:
    static sockaddr_in loopback(quint16 port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // A connection to `port` begun without waiting; -1 when no socket was made.
    static int begin(quint16 port) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        const sockaddr_in address = loopback(port);
        if (socket >= 0)
            (void)::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return socket;
    }

    // In the child of a process with threads, here and below: system calls only, no allocation.
    [[noreturn]] static void hold(quint16 port, int count, const Options& options, int ready,
                                  int release) {
        const bool switched =
            !options.user || (::setgroups(0, nullptr) == 0 && ::setgid(options.user->second) == 0 &&
                              ::setuid(options.user->first) == 0);
        int opened[kMost];
        const int connected =
            switched && closeConnections(options.closedRows) ? connectAll(opened, port, count) : -1;
        (void)!::write(ready, &connected, sizeof connected);
        int reopened = 0;
        if (options.reopen && connected >= 0) {
            reopened = reopenDropped(opened, port, count, release);
        } else {
            char byte;
            (void)!::read(release, &byte, 1); // until the parent closes its end
        }
        (void)!::write(ready, &reopened, sizeof reopened);
        ::_exit(0);
    }

    // A listener of its own per 16384 rows: the ports of one address to one port run out at
    // some 28000.
    static bool closeConnections(int rows) {
        constexpr int kPerListener = 16384;
        for (int first = 0; first < rows; first += kPerListener) {
            const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = loopback(0);
            socklen_t size = sizeof address;
            if (listener < 0 ||
                ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 16) != 0 ||
                ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
                return false;
            for (int row = first; row < rows && row < first + kPerListener; ++row) {
                const int client = ::socket(AF_INET, SOCK_STREAM, 0);
                if (client < 0 ||
                    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                    return false;
                const int accepted = ::accept(listener, nullptr, nullptr);
                // The client closes first: its end waits out the last packets.
                ::close(client);
                ::close(accepted);
            }
            ::close(listener);
        }
        return true;
    }

    // The waits are bounded so that a server taking none leaves the count short rather than
    // hanging.
    static int connectAll(int (&opened)[kMost], quint16 port, int count) {
        pollfd waiting[kMost]; // a negative descriptor is left out: its opening has ended
        for (int i = 0; i < count; ++i) {
            opened[i] = begin(port);
            waiting[i] = {opened[i], POLLOUT, 0};
            // In steps the listening queue takes whole, as a steady client makes them.
            if (i % 32 == 31)
                (void)::poll(nullptr, 0, 50);
        }
        for (int round = 0; round < 300 && ::poll(waiting, count, 100) >= 0; ++round) {
            int left = 0;
            for (int i = 0; i < count; ++i) {
                if (waiting[i].fd >= 0 && waiting[i].revents != 0)
                    waiting[i].fd = -1;
                left += waiting[i].fd >= 0;
            }
            if (left == 0)
                break;
        }
        int connected = 0;
        for (int i = 0; i < count; ++i) {
            int error = -1;
            socklen_t size = sizeof error;
            if (waiting[i].fd < 0 &&
                ::getsockopt(opened[i], SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                (error == 0 || error == ECONNRESET || error == EPIPE))
                ++connected;
        }
        return connected;
    }

    // Opens again each connection whose other end is closed or reset, until `release` ends;
    // the number opened again.
    static int reopenDropped(int (&opened)[kMost], quint16 port, int count, int release) {
        pollfd watched[kMost + 1];
        watched[0] = {release, POLLIN, 0};
        for (int i = 0; i < count; ++i)
            watched[i + 1] = {opened[i], POLLIN, 0};
        int reopened = 0;
        for (;;) {
            if (::poll(watched, count + 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[0].revents != 0)
                break;
            for (int i = 1; i <= count; ++i) {
                if (watched[i].revents == 0)
                    continue;
                ::close(watched[i].fd);
                watched[i].fd = begin(port);
                ++reopened;
            }
        }
        return reopened;
    }

    pid_t child_ = -1;
    int ready_ = -1;
    int release_ = -1;
    bool done_ = false;
    int connected_ = 0;
};
