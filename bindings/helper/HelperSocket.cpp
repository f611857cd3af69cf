#include "bindings/helper/HelperSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace uninstall::helpersocket {

namespace {

/// Waits until the socket is ready for `events` or the deadline passes; false at the deadline or on failure.
bool waitFor(int socket, short events, Clock::time_point until)
{
    for (;;) {
        // Rounded up: a wait cut to whole milliseconds downwards would give up before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        struct pollfd entry {
            socket, events, 0
        };
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Linux 6.5 and later; older kernels refuse the option and the handle is opened on the number.
#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

/// One piece of what arrives, with the process that wrote it; 0 at the end, -1 with errno set.
ssize_t receiveFrom(int socket, char* buffer, std::size_t size, std::int32_t& writer)
{
    struct iovec piece {
        buffer, size
    };
    // Room for the writer's credentials only: descriptors sent along do not fit, and the kernel closes
    // them rather than hand them over.
    alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(struct ucred))];
    struct msghdr message {};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    writer = 0;
    const ssize_t got = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (got <= 0 || (message.msg_flags & MSG_CTRUNC) != 0)
        return got;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS &&
            header->cmsg_len == CMSG_LEN(sizeof(struct ucred))) {
            struct ucred credentials {};
            std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
            writer = credentials.pid;
        }
    }
    return got;
}

} // namespace

Clock::time_point deadlineAfter(double seconds)
{
    constexpr double day = 86'400;
    const double bounded = seconds > 0 ? std::min(seconds, day) : 0;
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bounded));
}

std::string defaultPath(const std::string& label) { return "/var/run/" + label + ".socket"; }

std::optional<Peer> peerOf(int socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return Peer{credentials.pid, credentials.uid};
}

int processOf(int socket, const Peer& peer)
{
    int process = -1;
    socklen_t size = sizeof process;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERPIDFD, &process, &size) == 0 && size == sizeof process && process >= 0)
        return process;
    // Opened after the fact: whoever holds the number now. The caller's checks of the program and of
    // each writer tell a process that took over the number apart.
    // (The C library's own wrapper is declared without C linkage in this system's headers.)
    return peer.pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, peer.pid, 0)) : -1;
}

bool stillRuns(int process)
{
    if (process < 0)
        return false;
    // A process handle becomes readable when the process has ended.
    struct pollfd entry {
        process, POLLIN, 0
    };
    return ::poll(&entry, 1, 0) == 0;
}

bool tellWriters(int listening)
{
    const int on = 1;
    return ::setsockopt(listening, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) == 0;
}

ReadEnd readToEnd(int socket, std::string& into, Clock::time_point until, std::optional<std::int32_t> writer)
{
    char buffer[65536];
    for (;;) {
        std::int32_t wrote = 0;
        const ssize_t got = writer ? receiveFrom(socket, buffer, sizeof buffer, wrote)
                                   : ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0)
            return ReadEnd::whole;
        if (got > 0) {
            if (writer && wrote != *writer)
                return ReadEnd::foreign;
            if (into.size() + static_cast<std::size_t>(got) > messageLimit)
                return ReadEnd::tooLong;
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (errno == EINTR)
            continue;
        // What was sent before the other side went is read first; only then does the kernel report
        // that it went without reading everything of ours. Either way, nothing more will come.
        if (errno == ECONNRESET)
            return ReadEnd::whole;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadEnd::failed;
        if (!waitFor(socket, POLLIN, until))
            return ReadEnd::timedOut;
    }
}

ReadEnd readByte(int socket, std::optional<char>& into, Clock::time_point until)
{
    into.reset();
    for (;;) {
        char byte = 0;
        const ssize_t got = ::recv(socket, &byte, 1, MSG_DONTWAIT);
        if (got == 1) {
            into = byte;
            return ReadEnd::whole;
        }
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return ReadEnd::whole;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadEnd::failed;
        if (!waitFor(socket, POLLIN, until))
            return ReadEnd::timedOut;
    }
}

bool hasArrived(int socket)
{
    char byte = 0;
    for (;;) {
        const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got >= 0)
            return got > 0;
        if (errno != EINTR)
            return false;
    }
}

bool writeAll(int socket, const std::string& bytes, Clock::time_point until)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!waitFor(socket, POLLOUT, until))
            return false;
    }
    return true;
}

Socket::~Socket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Socket& Socket::operator=(Socket&& other) noexcept
{
    std::swap(fd_, other.fd_);
    return *this;
}

} // namespace uninstall::helpersocket
