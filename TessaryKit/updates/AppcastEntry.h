#pragma once

#include "TessaryKit/updates/ReleaseDay.h"
#include "platform/text/URL.h"

#include <optional>
#include <string>

namespace tessary {

/// One entry of an update feed.
struct AppcastEntry {
    /// The machine version; the only field the update pick compares.
    std::string version;
    /// The version as shown to people.
    std::string displayVersion;
    std::optional<ReleaseDay> day;
    std::optional<platform::URL> download;

    friend bool operator==(const AppcastEntry&, const AppcastEntry&) = default;
};

} // namespace tessary
