#pragma once

// The channel between the app and its privileged helper on this machine: a Unix stream socket, one
// connection per request. The client writes the request's JSON and closes its writing side; the helper
// answers with the reply's JSON and closes the connection. Each side learns who the other is from the
// kernel (SO_PEERCRED), never from what the other sends; the helper also learns from the kernel which
// process wrote each piece of a request (SCM_CREDENTIALS), so a process that hands its connection to
// another cannot vouch for what the other writes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace uninstall::helpersocket {

using Clock = std::chrono::steady_clock;

/// The most either side reads of one message.
inline constexpr std::size_t messageLimit = 1 << 20;

/// The moment `seconds` from now; a time that is not a number, or below zero, is now, and none is
/// further than a day.
Clock::time_point deadlineAfter(double seconds);

/// The default socket of the helper with this label.
std::string defaultPath(const std::string& label);

/// Who is at the other end of a connected socket, as the kernel saw it when the connection was made.
struct Peer {
    std::int32_t pid = 0;
    std::uint32_t uid = 0;
};
std::optional<Peer> peerOf(int socket);

/// A handle on the very process that made the connection (a pidfd): it keeps naming that process when
/// the process ends and its number is given to another. Taken from the connection where the kernel
/// offers it (SO_PEERPIDFD), else opened on the peer's number; -1 when the process is gone already.
int processOf(int socket, const Peer& peer);
/// Whether the process of a handle still runs.
bool stillRuns(int process);

/// Has each piece of what arrives on a connection made on `listening` carry the process that wrote it.
bool tellWriters(int listening);

/// How a read of a whole message ended: `foreign` when a piece was written by another process than
/// the one the read expects.
enum class ReadEnd { whole, tooLong, timedOut, failed, foreign };

/// Reads until the other side closes its writing end, at most `messageLimit` bytes, until the deadline.
/// With a `writer`, every piece must have been written by that process (the socket must come from a
/// listening socket that `tellWriters`); file descriptors sent along are never taken. The other side
/// closing with part of what this side wrote unread ends the message as its closing would.
ReadEnd readToEnd(int socket, std::string& into, Clock::time_point until,
                  std::optional<std::int32_t> writer = std::nullopt);
/// Writes every byte until the deadline, never raising SIGPIPE; false when it could not.
bool writeAll(int socket, const std::string& bytes, Clock::time_point until);

/// A socket closed when it goes.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket();
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace uninstall::helpersocket
