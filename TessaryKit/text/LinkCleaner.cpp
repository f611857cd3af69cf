/*
 * Takes tracking parameters out of a URL's query, or counts them. Both clean and trackingCount
 * split the query with parameters(), cut each piece's name with nameOf and put it to isTracking,
 * so they agree on what counts. Pieces are compared and copied as written, without decoding.
 */
#include "TessaryKit/text/LinkCleaner.h"

#include "platform/text/Unicode.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace tessary::LinkCleaner {

namespace {

const std::unordered_set<std::string_view>& trackingNames()
{
    // Entries must be in lowercase, because isTracking lowercases the name before looking it up.
    static const std::unordered_set<std::string_view> names{
        "utm_source", "utm_medium",  "utm_campaign", "utm_term", "utm_content", "utm_id", "fbclid",
        "gclid",      "dclid",       "gbraid",       "wbraid",   "msclkid",     "yclid",  "twclid",
        "ttclid",     "igshid",      "li_fat_id",    "mc_cid",   "mc_eid",      "_hsenc", "_hsmi",
        "mkt_tok",    "oly_anon_id", "oly_enc_id",   "vero_id",  "srsltid",
    };
    return names;
}

// The parameters of a query as written: the pieces between "&", each named by its text up to the first "=".
std::vector<std::string_view> parameters(std::string_view query)
{
    // The pieces are views into the query's text, which must outlive them. Empty pieces are kept,
    // so "a&&b" gives three and joining them with "&" restores the original.
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const auto amp = query.find('&', start);
        pieces.push_back(query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start));
        if (amp == std::string_view::npos)
            return pieces;
        start = amp + 1;
    }
}

std::string_view nameOf(std::string_view parameter) { return parameter.substr(0, parameter.find('=')); }

} // namespace

bool isTracking(std::string_view name)
{
    const std::string lower = platform::unicode::lowercased(name);
    return lower.starts_with("utm_") || trackingNames().contains(lower);
}

platform::URL clean(const platform::URL& url)
{
    const auto query = url.query();
    if (!query)
        return url;
    std::string kept;
    // `first` is tracked apart from `kept`, since a kept piece can be empty: "utm_id=1&&a" becomes
    // "&a".
    bool dropped = false, first = true;
    for (const auto parameter : parameters(*query)) {
        if (isTracking(nameOf(parameter))) {
            dropped = true;
            continue;
        }
        if (!first)
            kept += '&';
        kept += parameter;
        first = false;
    }
    if (!dropped)
        return url;
    // If `first` is still true no piece was kept, and the query is removed rather than left empty.
    return url.replacingQuery(first ? std::nullopt : std::optional<std::string>(std::move(kept)));
}

std::size_t trackingCount(const platform::URL& url)
{
    const auto query = url.query();
    if (!query)
        return 0;
    std::size_t count = 0;
    for (const auto parameter : parameters(*query))
        count += isTracking(nameOf(parameter)) ? 1 : 0;
    return count;
}

} // namespace tessary::LinkCleaner
