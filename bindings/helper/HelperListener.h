#pragma once

#include "bindings/helper/HelperService.h"
#include "bindings/helper/HelperSocket.h"
#include "platform/base/Error.h"

#include <memory>
#include <stop_token>
#include <string>

namespace uninstall {

/// The helper's end of the channel: listens on the helper's socket and answers each connection with
/// the service's reply to its one request. The caller is whoever the kernel says connected: its user
/// comes from the connection (SO_PEERCRED), never from the request.
///
/// The caller is checked as its connection is accepted, through a handle on the process that
/// connected: it must run the app's program (the same file, by device and inode), and it must have sent
/// nothing yet. Only then is it asked for its request (`helpersocket::goAhead`); any other caller is
/// answered `callerRejected` at once, without taking one of the bounded threads, and nothing is done for
/// it. Every piece of the request must have been written by that same process, and once the request is
/// read the process must still be there running the app's program; otherwise the answer is
/// `callerRejected` too. So neither a process that writes its request and then turns into the app, nor
/// one that connects and then turns into the app while another process that shares its connection
/// writes the request, is served.
///
/// Each caller that passes the check is served on a thread of its own, a bounded number at once, each
/// with a short time to send its request and a longer one for the whole exchange: a caller that stalls
/// holds nobody else. Connections beyond the bound wait in the socket's backlog, which is the system's
/// largest.
class HelperListener {
public:
    struct Setup {
        /// The socket to listen on; a socket left at that path by an earlier run is replaced.
        std::string socket;
        /// The program every caller must run, by its full path.
        std::string client;
        /// Seconds a caller has to send its request and take the reply.
        double timeout = 10;
        /// Seconds a caller has to send its whole request once it is accepted; never more than `timeout`.
        double readLimit = 2;
        /// Connections served at once.
        int connections = 32;
    };

    /// Binds and listens, open to every user (the caller is checked per connection); fails with the
    /// system's error, and when the app's program cannot be found.
    static platform::Result<HelperListener, std::string> open(Setup setup, HelperService service);

    HelperListener(HelperListener&&) noexcept = default;
    HelperListener& operator=(HelperListener&&) noexcept = default;
    /// Waits for the connections under way to end.
    ~HelperListener();

    /// Waits for one connection, for at most `wait` seconds, checks its caller and serves it on a
    /// thread of its own; false when none came or every thread stayed busy for that time.
    bool serveOne(double wait);
    /// Serves connections until a stop is requested.
    void serve(std::stop_token stop);

    /// The reply to one message from a caller, as the listener answers it.
    HelperReply answer(const std::string& message, const helpersocket::Peer& peer) const;

private:
    struct Shared;
    HelperListener(std::shared_ptr<Shared> shared, helpersocket::Socket socket);

    std::shared_ptr<Shared> shared_;
    helpersocket::Socket socket_;
};

} // namespace uninstall
