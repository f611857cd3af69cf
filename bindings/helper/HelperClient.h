#pragma once

#include "UninstallCore/helper/HelperProtocol.h"
#include "platform/base/Error.h"

#include <cstdint>
#include <string>

namespace uninstall {

/// The app's side of its privileged helper: the helper's registration with the system and one request
/// sent over the helper's socket, waited for a bounded time.
///
/// A request goes only to a helper that runs as the expected user (root), as the kernel reports the
/// socket's other end: whatever else answers on that path is never sent anything.
class HelperClient {
public:
    enum class Status : std::uint8_t {
        /// Not registered.
        off,
        /// Registered, waiting for the user's approval in the system settings.
        needsApproval,
        /// Registered and enabled.
        on,
        /// The system cannot find the helper's property list, or reports a state not known here.
        unavailable,
    };

    struct Setup {
        /// The helper's socket.
        std::string socket;
        /// The system's record of registered helpers: a JSON object from property-list name to state
        /// (0 not registered, 1 enabled, 2 waiting for approval, 3 not found).
        std::string registry;
        /// The name under which the helper is registered.
        std::string plistName;
        /// The user the helper must run as.
        std::uint32_t helperUser = 0;
    };

    /// This machine's helper: the socket named by `helperLabel`, its registration under `helperPlistName`.
    static Setup liveSetup();

    explicit HelperClient(Setup setup = liveSetup());

    const Setup& setup() const { return setup_; }

    /// The helper's registration; `off` when the registry has no record of it.
    Status status() const;
    /// Registers the helper; fails when the system cannot find it or the registry cannot be written.
    platform::Result<void> registerDaemon() const;
    /// Unregisters the helper; nothing to do when the registry holds no registration of it; fails when
    /// the registry cannot be written.
    platform::Result<void> unregisterDaemon() const;

    /// One request and its reply, within `timeout` seconds; never throws. Every failure is a `failed`
    /// reply: with the system's text when the helper cannot be reached, "no answer" when the time passed,
    /// and without a detail when the request cannot be written or the reply cannot be read.
    HelperReply send(const HelperRequest& request, double timeout) const;

    /// A registry state as a status: 0 off, 1 on, 2 needsApproval, anything else unavailable.
    static Status statusFor(std::int64_t state);

private:
    Setup setup_;
};

} // namespace uninstall
