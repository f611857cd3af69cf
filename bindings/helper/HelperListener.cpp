#include "bindings/helper/HelperListener.h"

#include "platform/json/JSON.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace uninstall {

namespace {

HelperReply refusedWith(HelperRefusal refusal, std::optional<std::string> detail = std::nullopt)
{
    return HelperReply{.refusal = refusal, .detail = std::move(detail)};
}

/// The program a process runs, as the kernel knows it; nothing once the process is gone.
std::optional<std::string> programOf(std::int32_t pid)
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error)
        return std::nullopt;
    return program.string();
}

} // namespace

platform::Result<HelperListener, std::string> HelperListener::open(Setup setup, HelperService service)
{
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (setup.socket.empty() || setup.socket.size() >= sizeof address.sun_path)
        return std::string(std::strerror(ENAMETOOLONG));
    std::memcpy(address.sun_path, setup.socket.data(), setup.socket.size());

    // A socket an earlier run left behind goes; anything else at the path stays and fails the bind.
    if (struct stat left{}; ::lstat(setup.socket.c_str(), &left) == 0 && S_ISSOCK(left.st_mode))
        ::unlink(setup.socket.c_str());

    helpersocket::Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isOpen())
        return std::string(std::strerror(errno));
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::string(std::strerror(errno));
    if (::chmod(setup.socket.c_str(), 0666) != 0 || ::listen(socket.get(), 16) != 0) {
        const int code = errno;
        ::unlink(setup.socket.c_str());
        return std::string(std::strerror(code));
    }
    // Compared with what the kernel reports of each caller, which names programs by their real path.
    std::error_code error;
    if (auto real = std::filesystem::canonical(setup.client, error); !error)
        setup.client = real.string();
    return HelperListener(std::move(setup), std::move(service), std::move(socket));
}

HelperListener::HelperListener(Setup setup, HelperService service, helpersocket::Socket socket)
    : setup_(std::move(setup)), service_(std::move(service)), socket_(std::move(socket))
{
}

HelperListener::~HelperListener()
{
    if (socket_.isOpen())
        ::unlink(setup_.socket.c_str());
}

HelperReply HelperListener::answer(const std::string& message, const helpersocket::Peer& peer) const
{
    if (programOf(peer.pid) != setup_.client)
        return refusedWith(HelperRefusal::callerRejected);
    HelperRequest request;
    try {
        request = platform::decodeJSON<HelperRequest>(message);
    } catch (const platform::DecodingError&) {
        return refusedWith(HelperRefusal::failed, "not a request");
    }
    return service_.handle(request, peer.uid);
}

bool HelperListener::serveOne(double wait)
{
    struct pollfd entry {
        socket_.get(), POLLIN, 0
    };
    const auto waited =
        std::chrono::ceil<std::chrono::milliseconds>(helpersocket::deadlineAfter(wait) - helpersocket::Clock::now());
    if (::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(waited.count(), 0))) <= 0)
        return false;
    const helpersocket::Socket connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.isOpen())
        return false;
    const auto until = helpersocket::deadlineAfter(setup_.timeout);
    // The caller is taken as the connection found it, before anything it sends is read.
    const auto peer = helpersocket::peerOf(connection.get());
    std::string message;
    const auto end = helpersocket::readToEnd(connection.get(), message, until);
    if (!peer || end == helpersocket::ReadEnd::timedOut || end == helpersocket::ReadEnd::failed)
        return true;
    const HelperReply reply = end == helpersocket::ReadEnd::tooLong
                                  ? refusedWith(HelperRefusal::failed, "not a request")
                                  : answer(message, *peer);
    std::string text;
    try {
        text = platform::encodeJSON(reply);
    } catch (const platform::EncodingError&) {
        text = platform::encodeJSON(refusedWith(HelperRefusal::failed));
    }
    (void)helpersocket::writeAll(connection.get(), text, until);
    return true;
}

void HelperListener::serve(std::stop_token stop)
{
    while (!stop.stop_requested())
        serveOne(0.1);
}

} // namespace uninstall
