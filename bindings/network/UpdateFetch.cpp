#include "bindings/network/UpdateFetch.h"

#include "UninstallCore/updates/Appcast.h"
#include "bindings/network/Transfer.h"

namespace uninstall {

std::optional<platform::Bytes> UpdateFetch::fetch(const platform::URL& url, std::stop_token stop) const
{
    if (!Appcast::isSecureFeed(url))
        return std::nullopt;
    platform::Bytes body;
    const network::Transfer::Request request{
        .url = url,
        .userAgent = std::string(userAgent),
        .idleTimeout = timeout,
        .follow = &Appcast::sameSecureHost,
        .body =
            [&body](const std::uint8_t* bytes, std::size_t count, std::int64_t) {
                if (body.size() + count > ceiling)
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
