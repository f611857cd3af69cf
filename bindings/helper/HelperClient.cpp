#include "bindings/helper/HelperClient.h"

#include "bindings/helper/HelperSocket.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

namespace uninstall {

namespace {

constexpr std::int64_t notRegistered = 0;
constexpr std::int64_t enabled = 1;
constexpr std::int64_t notFound = 3;

HelperReply failed(std::optional<std::string> detail = std::nullopt)
{
    return HelperReply{.refusal = HelperRefusal::failed, .detail = std::move(detail)};
}

/// The registry's records; empty when there is none yet, nothing when it cannot be read as one.
std::optional<platform::JSON> readRegistry(const std::string& path)
{
    auto bytes = platform::files::read(path);
    if (!bytes)
        return bytes.error().code == platform::FileError::fileReadNoSuchFile ? std::optional(platform::JSON::object())
                                                                             : std::nullopt;
    auto parsed = platform::json::parse(bytes.value());
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

std::optional<std::int64_t> stateIn(const platform::JSON& registry, const std::string& name)
{
    const auto found = registry.find(name);
    if (found == registry.end())
        return notRegistered;
    if (!found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

platform::Result<void> record(const std::string& path, const std::string& name, std::int64_t state)
{
    auto registry = readRegistry(path);
    if (!registry)
        return platform::FileError{platform::FileError::fileReadCorruptFile,
                                   "The record of registered helpers cannot be read.", 0};
    if (state == enabled && stateIn(*registry, name) == notFound)
        return platform::FileError::noSuchFile("The helper’s property list cannot be found.");
    // A helper that was never registered, or is no longer, has nothing to unregister.
    if (state == notRegistered && stateIn(*registry, name) == notRegistered)
        return {};
    (*registry)[name] = state;
    return platform::files::writeAtomically(path, platform::bytesOf(platform::json::dump(*registry)));
}

/// Connects, waiting while the helper's backlog is full, until the deadline: 0, ETIMEDOUT when the
/// time passed, or the system's error.
int connectWithin(int socket, const sockaddr_un& address, helpersocket::Clock::time_point until)
{
    for (;;) {
        // A full backlog makes a blocking connect wait for room, for as long as the socket's sending
        // time-out; a time-out of zero would wait for ever, so the last try does not wait at all.
        const auto left = std::chrono::ceil<std::chrono::microseconds>(until - helpersocket::Clock::now());
        const bool waits = left.count() > 0;
        const timeval limit{
            .tv_sec = static_cast<time_t>(waits ? left.count() / 1'000'000 : 0),
            .tv_usec = static_cast<suseconds_t>(waits ? left.count() % 1'000'000 : 0),
        };
        const int flags = ::fcntl(socket, F_GETFL);
        if (flags < 0 || ::fcntl(socket, F_SETFL, waits ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) != 0 ||
            (waits && ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0))
            return errno;
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EAGAIN && error != EINPROGRESS)
            return error;
        if (!waits)
            return ETIMEDOUT;
    }
}

} // namespace

HelperClient::Setup HelperClient::liveSetup()
{
    return Setup{
        .socket = helpersocket::defaultPath(helperLabel()),
        .registry = "/var/db/uninstall-helpers.json",
        .plistName = helperPlistName(),
        .helperUser = 0,
    };
}

HelperClient::HelperClient(Setup setup) : setup_(std::move(setup)) {}

HelperClient::Status HelperClient::statusFor(std::int64_t state)
{
    switch (state) {
    case 0:
        return Status::off;
    case 1:
        return Status::on;
    case 2:
        return Status::needsApproval;
    default:
        return Status::unavailable;
    }
}

HelperClient::Status HelperClient::status() const
{
    const auto registry = readRegistry(setup_.registry);
    const auto state = registry ? stateIn(*registry, setup_.plistName) : std::nullopt;
    return state ? statusFor(*state) : Status::unavailable;
}

platform::Result<void> HelperClient::registerDaemon() const
{
    return record(setup_.registry, setup_.plistName, enabled);
}

platform::Result<void> HelperClient::unregisterDaemon() const
{
    return record(setup_.registry, setup_.plistName, notRegistered);
}

HelperReply HelperClient::send(const HelperRequest& request, double timeout) const
{
    const auto until = helpersocket::deadlineAfter(timeout);
    std::string message;
    try {
        message = platform::encodeJSON(request);
    } catch (const platform::EncodingError&) {
        return failed();
    }

    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (setup_.socket.empty() || setup_.socket.size() >= sizeof address.sun_path)
        return failed(std::strerror(ENAMETOOLONG));
    std::memcpy(address.sun_path, setup_.socket.data(), setup_.socket.size());
    const helpersocket::Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return failed(std::strerror(errno));
    if (const int refused = connectWithin(socket.get(), address, until); refused != 0)
        return failed(refused == ETIMEDOUT ? "no answer" : std::strerror(refused));

    // Whatever listens on the path is asked nothing unless the kernel says it runs as the helper's user.
    const auto peer = helpersocket::peerOf(socket.get());
    if (!peer || peer->uid != setup_.helperUser)
        return failed("the helper does not run as root");

    // The helper asks for the request once it has checked this process, and refuses what arrives
    // before; a caller it refuses gets the answer in place of the question.
    std::optional<char> first;
    switch (helpersocket::readByte(socket.get(), first, until)) {
    case helpersocket::ReadEnd::whole:
        break;
    case helpersocket::ReadEnd::timedOut:
        return failed("no answer");
    case helpersocket::ReadEnd::tooLong:
    case helpersocket::ReadEnd::failed:
    case helpersocket::ReadEnd::foreign:
        return failed();
    }
    std::string answer;
    bool written = true;
    if (first == helpersocket::goAhead) {
        // A helper may answer before it has read everything: its answer is read even when it closed the
        // connection before the whole request was written.
        written = helpersocket::writeAll(socket.get(), message, until);
        if (!written && helpersocket::Clock::now() >= until)
            return failed("no answer");
        ::shutdown(socket.get(), SHUT_WR);
    } else if (first) {
        answer.push_back(*first);
    }

    switch (helpersocket::readToEnd(socket.get(), answer, until)) {
    case helpersocket::ReadEnd::whole:
        break;
    case helpersocket::ReadEnd::timedOut:
        return failed("no answer");
    case helpersocket::ReadEnd::tooLong:
    case helpersocket::ReadEnd::failed:
    case helpersocket::ReadEnd::foreign:
        return failed();
    }
    if (!written && answer.empty())
        return failed("the helper closed the connection");
    try {
        return platform::decodeJSON<HelperReply>(answer);
    } catch (const platform::DecodingError&) {
        return failed();
    }
}

} // namespace uninstall
