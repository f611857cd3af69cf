#pragma once

// The channel between the app and its privileged helper on this machine: a Unix stream socket, one
// connection per request. The client writes the request's JSON and closes its writing side; the helper
// answers with the reply's JSON and closes the connection. Each side learns who the other is from the
// kernel (SO_PEERCRED), never from what the other sends.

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

/// How a read of a whole message ended.
enum class ReadEnd { whole, tooLong, timedOut, failed };

/// Reads until the other side closes its writing end, at most `messageLimit` bytes, until the deadline.
ReadEnd readToEnd(int socket, std::string& into, Clock::time_point until);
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
