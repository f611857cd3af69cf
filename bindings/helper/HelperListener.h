#pragma once

#include "bindings/helper/HelperService.h"
#include "bindings/helper/HelperSocket.h"
#include "platform/base/Error.h"

#include <stop_token>
#include <string>

namespace uninstall {

/// The helper's end of the channel: listens on the helper's socket and answers each connection with
/// the service's reply to its one request. The caller is whoever the kernel says connected: its user
/// comes from the connection (SO_PEERCRED), never from the request, and a caller whose program is not
/// the app's is answered `callerRejected` and nothing is done for it. Connections are served one at a
/// time, each within a time limit, so no caller can hold the helper for longer.
class HelperListener {
public:
    struct Setup {
        /// The socket to listen on; a socket left at that path by an earlier run is replaced.
        std::string socket;
        /// The program every caller must run, by its full path.
        std::string client;
        /// Seconds a caller has to send its request and take the reply.
        double timeout = 10;
    };

    /// Binds and listens, open to every user (the caller is checked per connection); fails with the
    /// system's error.
    static platform::Result<HelperListener, std::string> open(Setup setup, HelperService service);

    HelperListener(HelperListener&&) noexcept = default;
    HelperListener& operator=(HelperListener&&) noexcept = default;
    ~HelperListener();

    /// Waits for one connection, for at most `wait` seconds, and serves it; false when none came.
    bool serveOne(double wait);
    /// Serves connections until a stop is requested.
    void serve(std::stop_token stop);

    /// The reply to one message from a caller, as the listener answers it.
    HelperReply answer(const std::string& message, const helpersocket::Peer& peer) const;

private:
    HelperListener(Setup setup, HelperService service, helpersocket::Socket socket);

    Setup setup_;
    HelperService service_;
    helpersocket::Socket socket_;
};

} // namespace uninstall
