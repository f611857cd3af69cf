#pragma once

#include "platform/base/Bytes.h"
#include "platform/text/URL.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string_view>

namespace uninstall {

/// Where update checks read their small documents (apps' update feeds, the App Store's lookup
/// answers): https only, redirects followed only to the same host over https, its own user agent,
/// no cookies and no cache. Every problem answers nothing, so a check treats them all alike.
/// Several fetches may run at once.
class UpdateFetch {
public:
    static constexpr std::string_view userAgent = "Uninstall update check";
    /// The longest wait to connect or between data.
    static constexpr std::chrono::seconds timeout{15};
    /// A document larger than this answers nothing: feeds and lookup answers are far smaller, and a
    /// server that keeps sending must not fill the memory.
    static constexpr std::size_t ceiling = std::size_t(64) << 20;

    /// The body of a 200 answer; nothing for an address that is not a secure feed (without any
    /// request), for any other status, a refused redirect, a network failure, a stop through the
    /// token, or a body over `most` bytes (at most the ceiling). An empty 200 answer gives empty data.
    std::optional<platform::Bytes> fetch(const platform::URL& url, std::stop_token stop = {},
                                         std::size_t most = ceiling) const;
};

} // namespace uninstall
