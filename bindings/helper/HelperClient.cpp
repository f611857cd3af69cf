#include "bindings/helper/HelperClient.h"

#include "bindings/helper/HelperSocket.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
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
    (*registry)[name] = state;
    return platform::files::writeAtomically(path, platform::bytesOf(platform::json::dump(*registry)));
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
    const helpersocket::Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isOpen())
        return failed(std::strerror(errno));
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return failed(std::strerror(errno));

    // Whatever listens on the path is asked nothing unless the kernel says it runs as the helper's user.
    const auto peer = helpersocket::peerOf(socket.get());
    if (!peer || peer->uid != setup_.helperUser)
        return failed("the helper does not run as root");

    if (!helpersocket::writeAll(socket.get(), message, until))
        return failed(helpersocket::Clock::now() >= until ? "no answer" : "the helper closed the connection");
    ::shutdown(socket.get(), SHUT_WR);

    std::string answer;
    switch (helpersocket::readToEnd(socket.get(), answer, until)) {
    case helpersocket::ReadEnd::whole:
        break;
    case helpersocket::ReadEnd::timedOut:
        return failed("no answer");
    case helpersocket::ReadEnd::tooLong:
    case helpersocket::ReadEnd::failed:
        return failed();
    }
    try {
        return platform::decodeJSON<HelperReply>(answer);
    } catch (const platform::DecodingError&) {
        return failed();
    }
}

} // namespace uninstall
