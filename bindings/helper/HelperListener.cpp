#include "bindings/helper/HelperListener.h"

#include "platform/json/JSON.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace uninstall {

namespace {

using helpersocket::Clock;

HelperReply refusedWith(HelperRefusal refusal, std::optional<std::string> detail = std::nullopt)
{
    return HelperReply{.refusal = refusal, .detail = std::move(detail)};
}

/// A program file as the kernel tells files apart.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

/// The program a process runs, as the kernel knows it; nothing once the process is gone.
std::optional<FileIdentity> programOf(std::int32_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    return identityOf("/proc/" + std::to_string(pid) + "/exe");
}

std::string replyText(const HelperReply& reply)
{
    try {
        return platform::encodeJSON(reply);
    } catch (const platform::EncodingError&) {
        return platform::encodeJSON(refusedWith(HelperRefusal::failed));
    }
}

} // namespace

struct HelperListener::Shared {
    Shared(Setup setup, HelperService service) : setup(std::move(setup)), service(std::move(service)) {}

    Setup setup;
    HelperService service;

    std::mutex lock;
    std::condition_variable ended;
    int serving = 0;

    /// Whether a process runs the app's program, as the program's path names it now (an updated app
    /// is a new file).
    bool runsClient(std::int32_t pid) const
    {
        const auto program = programOf(pid);
        return program && program == identityOf(setup.client);
    }

    /// Whether the process behind the handle, known by its number, runs the app's program. The
    /// handle is looked at after the program: a process that ended in between, its number perhaps
    /// taken by another, is not the caller.
    bool runsClient(const helpersocket::Peer& peer, int process) const
    {
        return runsClient(peer.pid) && helpersocket::stillRuns(process);
    }

    void serve(helpersocket::Socket connection, helpersocket::Peer peer, helpersocket::Socket process) const
    {
        const auto until = helpersocket::deadlineAfter(setup.timeout);
        std::string message;
        const auto end = helpersocket::readToEnd(
            connection.get(), message, std::min(until, helpersocket::deadlineAfter(setup.readLimit)), peer.pid);
        if (end == helpersocket::ReadEnd::timedOut || end == helpersocket::ReadEnd::failed)
            return;
        HelperReply reply;
        if (end == helpersocket::ReadEnd::foreign || !runsClient(peer, process.get()))
            reply = refusedWith(HelperRefusal::callerRejected);
        else if (end == helpersocket::ReadEnd::tooLong)
            reply = refusedWith(HelperRefusal::failed, "not a request");
        else
            reply = answer(message, peer);
        (void)helpersocket::writeAll(connection.get(), replyText(reply), until);
    }

    HelperReply answer(const std::string& message, const helpersocket::Peer& peer) const
    {
        if (!runsClient(peer.pid))
            return refusedWith(HelperRefusal::callerRejected);
        HelperRequest request;
        try {
            request = platform::decodeJSON<HelperRequest>(message);
        } catch (const platform::DecodingError&) {
            return refusedWith(HelperRefusal::failed, "not a request");
        }
        return service.handle(request, peer.uid);
    }
};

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
    // Before the first connection can arrive: every piece a caller writes then carries its writer.
    if (!helpersocket::tellWriters(socket.get()))
        return std::string(std::strerror(errno));
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::string(std::strerror(errno));
    // The kernel holds the backlog to the system's largest.
    if (::chmod(setup.socket.c_str(), 0666) != 0 || ::listen(socket.get(), std::numeric_limits<int>::max()) != 0) {
        const int code = errno;
        ::unlink(setup.socket.c_str());
        return std::string(std::strerror(code));
    }
    setup.connections = std::max(setup.connections, 1);
    auto shared = std::make_shared<Shared>(std::move(setup), std::move(service));
    return HelperListener(std::move(shared), std::move(socket));
}

HelperListener::HelperListener(std::shared_ptr<Shared> shared, helpersocket::Socket socket)
    : shared_(std::move(shared)), socket_(std::move(socket))
{
}

HelperListener::~HelperListener()
{
    if (!shared_)
        return;
    if (socket_.isOpen())
        ::unlink(shared_->setup.socket.c_str());
    std::unique_lock lock(shared_->lock);
    shared_->ended.wait(lock, [&] { return shared_->serving == 0; });
}

HelperReply HelperListener::answer(const std::string& message, const helpersocket::Peer& peer) const
{
    return shared_->answer(message, peer);
}

bool HelperListener::serveOne(double wait)
{
    const auto until = helpersocket::deadlineAfter(wait);
    {
        std::unique_lock lock(shared_->lock);
        if (!shared_->ended.wait_until(lock, until, [&] { return shared_->serving < shared_->setup.connections; }))
            return false;
    }
    struct pollfd entry {
        socket_.get(), POLLIN, 0
    };
    const auto waited = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(waited.count(), 0))) <= 0)
        return false;
    helpersocket::Socket connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.isOpen())
        return false;
    // The caller as the connection found it, and a handle on that process, taken before anything it
    // sends is read.
    const auto peer = helpersocket::peerOf(connection.get());
    if (!peer)
        return true;
    helpersocket::Socket process(helpersocket::processOf(connection.get(), *peer));
    // Whatever arrived before the check may have been written before the process turned into the app:
    // its number, and the handle on it, stay the same across that change.
    if (!shared_->runsClient(*peer, process.get()) || helpersocket::hasArrived(connection.get())) {
        // Refused at once and without a slot, so that callers who are not the app hold no one else up.
        // The answer fits in the connection's empty buffer; the caller reads it before the closing.
        (void)helpersocket::writeAll(connection.get(), replyText(refusedWith(HelperRefusal::callerRejected)),
                                     helpersocket::deadlineAfter(0));
        return true;
    }
    if (!helpersocket::writeAll(connection.get(), std::string(1, helpersocket::goAhead),
                                helpersocket::deadlineAfter(0)))
        return true;
    {
        const std::lock_guard lock(shared_->lock);
        ++shared_->serving;
    }
    try {
        std::thread([shared = shared_, connection = std::move(connection), peer = *peer,
                     process = std::move(process)]() mutable {
            shared->serve(std::move(connection), peer, std::move(process));
            const std::lock_guard lock(shared->lock);
            --shared->serving;
            shared->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the connection goes unanswered, and its caller fails at its time-out.
        const std::lock_guard lock(shared_->lock);
        --shared_->serving;
    }
    return true;
}

void HelperListener::serve(std::stop_token stop)
{
    while (!stop.stop_requested())
        serveOne(0.1);
}

} // namespace uninstall
