#pragma once

#include "platform/base/Bytes.h"
#include "platform/json/JSONFwd.h"
#include "platform/text/URL.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The App Store's public lookup service, asked once for all App Store apps of a check.
namespace uninstall::AppStoreLookup {

/// The lookup service's host.
inline constexpr std::string_view host = "itunes.apple.com";

/// One app the store lists.
struct Result {
    std::string bundleID;
    /// The store's current version.
    std::string version;
    std::optional<platform::Date> date;
    std::optional<std::string> notes;
    std::optional<std::int64_t> size;
    /// The store's identifier of the app.
    std::optional<std::int64_t> trackID;
    /// The lowest macOS the store's version runs on.
    std::optional<std::string> minimumOS;

    /// Nothing without the texts "bundleId" and "version"; any other key of another type is absent.
    /// "fileSizeBytes" counts only as a text of a decimal integer, "trackId" only as an integer number,
    /// "currentVersionReleaseDate" only as an ISO 8601 date-time without a fraction.
    static std::optional<Result> make(const platform::JSON& json);

    friend bool operator==(const Result&, const Result&) = default;
};

/// One address for all the identifiers, in order: "https://<host>/lookup?bundleId=a,b,c&entity=desktopSoftware".
/// Each identifier is percent-encoded as a query value (a "," or "&" inside one too), so text from
/// another app's files can never add to or change the query.
platform::URL url(const std::vector<std::string>& bundleIDs);

/// The listed apps of an answer; none for an answer that is not a JSON object whose "results" is an
/// array of objects. Objects that make no result are skipped.
std::vector<Result> parse(std::string_view answer);

} // namespace uninstall::AppStoreLookup
