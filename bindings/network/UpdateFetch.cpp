/*
 * Reads a small document into memory through Transfer and turns each failure or status other than
 * 200 into an empty optional.
 */
#include "bindings/network/UpdateFetch.h"

#include "UninstallCore/updates/Appcast.h"
#include "bindings/network/Transfer.h"

#include <algorithm>

namespace uninstall {

std::optional<platform::Bytes> UpdateFetch::fetch(const platform::URL& url, std::stop_token stop,
                                                  std::size_t most) const
{
    // A caller can lower the ceiling but not raise it.
    most = std::min(most, ceiling);
    if (!Appcast::isSecureFeed(url))
        return std::nullopt;
    platform::Bytes body;
    const network::Transfer::Request request{
        .url = url,
        .userAgent = std::string(userAgent),
        .idleTimeout = timeout,
        .follow = &Appcast::sameSecureHost,
        .body =
            [&body, most](const std::uint8_t* bytes, std::size_t count, std::int64_t) {
                // Checked before the bytes are added: with 90 of 100 held, a piece of 10 fits and
                // one of 11 ends the load.
                if (body.size() + count > most)
                    return false;
                body.insert(body.end(), bytes, bytes + count);
                return true;
            },
    };
    const auto response = network::Transfer::run(request, stop);
    if (!response || response.value().status != 200)
        return std::nullopt;
    return body;
}

} // namespace uninstall
