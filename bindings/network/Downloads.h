#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "platform/text/URL.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

namespace uninstall {

/// Fetches update archives of other apps to a given path, as the install flow relies on: secure
/// addresses only (and, for fixtures, the local host), a hard ceiling on the bytes taken, progress as
/// a fraction, and a file that is kept only when the server answered 200 and the byte count adds up.
///
/// The body goes into a hidden temporary file beside the destination and is moved to the
/// destination at the end, never over an item already there; a failed download leaves nothing at
/// the destination. A download first removes the part files in its folder that no download has
/// written to for an hour, left by downloads killed on the way. Redirects are followed only to addresses the same rule
/// allows. No cookie is kept; every request says "Uninstall update" as its user agent. Several downloads may run at
/// once on one value, each on its caller's thread.
class Downloads {
public:
    static constexpr std::string_view userAgent = "Uninstall update";

    /// `allowLocal` also accepts http and https addresses on the host 127.0.0.1, for fixtures.
    /// `timeout` is the longest time, in seconds, without any data from the server: to connect, for
    /// the answer, and between any two pieces of it. Under
    /// the test host every address on another host stops the process.
    Downloads(bool allowLocal, double timeout, bool testHost = tessary::TestHost::isActive);

    /// The address rule: with `allowLocal` or under the test host, http or https on exactly
    /// "127.0.0.1" (under the test host nothing else); otherwise https with a host.
    bool allows(const std::optional<platform::URL>& url) const;

    /// Fetches the URL into `destination`. Fails with appTransportSecurityRequiresSecureConnection
    /// when the address is refused (nothing is fetched), cancelled when more than `limit` bytes
    /// arrive or the token asks to stop, networkConnectionLost when the answer is not 200 or its
    /// length differs from what was announced, the file error of the move (an item already at the
    /// destination included), or the network's error. `progress` takes the bytes written divided by
    /// the announced length, or by `limit` when none was announced.
    platform::Result<void, UpdateDoor::Error> get(const platform::URL& url, const ItemPath& destination,
                                                  std::int64_t limit, const std::function<void(double)>& progress,
                                                  std::stop_token stop = {}) const;

private:
    bool allowLocal_;
    std::chrono::milliseconds timeout_;
    bool testHost_;
};

} // namespace uninstall
