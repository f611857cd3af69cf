#pragma once

#include "platform/base/Error.h"
#include "platform/base/URLError.h"
#include "platform/text/URL.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace uninstall::network {

/// One GET over http or https through libcurl, the layer under downloads and update fetches.
///
/// Redirects are never followed by libcurl: each target is handed to the request's `follow` rule
/// first, and a refused one ends the load with the redirect answer itself. Only the body of a 200
/// answer is read; any other answer ends the load as soon as its head has arrived, so a server's
/// error pages and garbage cost nothing. No cookie is sent or kept, nothing is cached, and the
/// body is passed on as it arrives. A stop request through the token ends the load at once with
/// the cancellation error.
struct Transfer {
    struct Request {
        platform::URL url;
        std::string userAgent;
        /// The longest time without any data: for the connection, the head, and between two pieces
        /// of the answer. A slow server that keeps sending is never cut off.
        std::chrono::milliseconds idleTimeout{30'000};
        /// Asked with the URL first requested and the target of each redirect; follows it when
        /// true. Without a rule no redirect is followed.
        std::function<bool(const platform::URL& first, const platform::URL& target)> follow;
        /// Takes each piece of a 200 answer's body, with the length its head announced (-1 when it
        /// announced none); false ends the load with the cancellation error.
        std::function<bool(const std::uint8_t* bytes, std::size_t count, std::int64_t announced)> body;
    };

    struct Response {
        /// The status of the last answer: 200, or the one that ended the load.
        int status = 0;
        /// The length the last answer announced; -1 when none.
        std::int64_t announced = -1;
        /// The URL of the last answer.
        std::string url;
    };

    /// More redirects than this end the load with httpTooManyRedirects.
    static constexpr int maxRedirects = 16;

    /// Loads the URL; a transport failure, a time-out or a stop is an error, any HTTP status is a
    /// response. Blocks the calling thread; any number of loads may run at once on other threads.
    static platform::Result<Response, platform::URLError> run(const Request& request, std::stop_token stop = {});
};

} // namespace uninstall::network
