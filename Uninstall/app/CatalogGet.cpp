/*
 * Builds the fetch that the catalog calls with an address and a redirect check: one request whose
 * body is gathered into a reply, or nothing when the request fails.
 */
#include "Uninstall/app/CatalogGet.h"

#include "bindings/network/Transfer.h"

#include <chrono>

namespace uninstall::app {

tessary::QorCatalog::Get catalogGet(std::size_t most)
{
    return [most](const platform::URL& url,
                  const tessary::QorCatalog::RedirectCheck& check) -> std::optional<tessary::QorCatalog::Reply> {
        tessary::QorCatalog::Reply reply;
        const network::Transfer::Request request{
            .url = url,
            .userAgent = "Uninstall",
            .idleTimeout = std::chrono::seconds(15),
            .follow = [check](const platform::URL&, const platform::URL& target) { return check && check(target); },
            .body =
                [&reply, most](const std::uint8_t* bytes, std::size_t count, std::int64_t) {
                    // Comparing with the room left can't wrap, since the body never grows past
                    // `most`: with 10 allowed and 8 held, a piece of 3 bytes is refused.
                    if (count > most - reply.body.size())
                        return false;
                    reply.body.insert(reply.body.end(), bytes, bytes + count);
                    return true;
                },
        };
        const auto response = network::Transfer::run(request);
        if (!response)
            return std::nullopt;
        // The status is passed on as it came; judging it is left to the caller.
        reply.status = response.value().status;
        return reply;
    };
}

} // namespace uninstall::app
