#include "bindings/helper/HelperSocket.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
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

ReadEnd readToEnd(int socket, std::string& into, Clock::time_point until)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0)
            return ReadEnd::whole;
        if (got > 0) {
            if (into.size() + static_cast<std::size_t>(got) > messageLimit)
                return ReadEnd::tooLong;
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadEnd::failed;
        if (!waitFor(socket, POLLIN, until))
            return ReadEnd::timedOut;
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
