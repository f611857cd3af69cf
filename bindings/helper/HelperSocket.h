#pragma once

// The channel between the app and its privileged helper on this machine: a Unix stream socket, one
// connection per request. The helper checks the process that connected, then sends one byte, `goAhead`;
// only then does the client write the request's JSON and close its writing side; the helper answers with
// the reply's JSON and closes the connection. A caller the helper refuses gets the refusal in place of
// the byte and writes nothing. Each side learns who the other is from the kernel (SO_PEERCRED), never
// from what the other sends; the helper also learns from the kernel which process wrote each piece of a
// request (SCM_CREDENTIALS), so a process that hands its connection to another cannot vouch for what the
// other writes, and it takes nothing written before its check: a process keeps its number when it turns
// into another program, so what it wrote before it turned into the app is not the app's.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace uninstall::helpersocket {

using Clock = std::chrono::steady_clock;

/// The byte by which the helper asks a caller it has checked for its request; no reply begins with it.
inline constexpr char goAhead = '\x06';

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
/// Reads one byte, until the deadline: `whole` with the byte, or with nothing when the other side closed
/// first.
ReadEnd readByte(int socket, std::optional<char>& into, Clock::time_point until);
/// Whether anything has arrived on the connection that was not read yet; the other side's closing is
/// not something.
bool hasArrived(int socket);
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
