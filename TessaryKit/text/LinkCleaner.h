#pragma once

// Web addresses without their tracking parameters: campaign tags ("utm_" and the like) and the click
// identifiers of advertising networks are taken out of the query; everything else stays as written.

#include "platform/text/URL.h"

#include <cstddef>
#include <string_view>

namespace tessary::LinkCleaner {

/// Whether a query parameter's name, compared without letter case as it stands in the address (still
/// percent-encoded), begins with "utm_" or is one of the known click and campaign identifiers.
bool isTracking(std::string_view name);

/// The address without its tracking parameters, the others kept in their order and form; a query left
/// empty goes with its "?". An address with nothing to take out comes back as it is.
platform::URL clean(const platform::URL& url);

/// How many of the address's query parameters are tracking ones; a repeated one counts each time.
std::size_t trackingCount(const platform::URL& url);

} // namespace tessary::LinkCleaner
