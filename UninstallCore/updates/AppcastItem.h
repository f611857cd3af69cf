#pragma once

#include "platform/time/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// One item of an app's update feed, as the feed reader read it (`Appcast::parse`).
struct AppcastItem {
    /// The machine version ("sparkle:version"); never empty in a parsed item.
    std::string version;
    /// The version as shown ("sparkle:shortVersionString").
    std::optional<std::string> shortVersion;
    /// "pubDate".
    std::optional<platform::Date> date;
    /// The archive's size in bytes (the enclosure's "length"), as the feed claims it.
    std::optional<std::int64_t> size;
    /// "sparkle:releaseNotesLink".
    std::optional<std::string> notesURL;
    std::optional<std::string> minimumSystem;
    std::optional<std::string> maximumSystem;
    /// The archive's address (the enclosure's "url").
    std::optional<std::string> url;
    /// Base64 EdDSA signature of the archive.
    std::optional<std::string> edSignature;
    /// Items of any channel are never offered.
    std::optional<std::string> channel;
    /// The lowest installed version that may take this item without opening the app.
    std::optional<std::string> minimumAutoupdate;
    /// The item only informs and is never offered.
    bool informational = false;
    /// "sparkle:hardwareRequirements".
    std::optional<std::string> hardware;

    /// `shortVersion`, else `version`.
    const std::string& shownVersion() const { return shortVersion ? *shortVersion : version; }

    friend bool operator==(const AppcastItem&, const AppcastItem&) = default;
    std::size_t hash() const;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::AppcastItem> {
    std::size_t operator()(const uninstall::AppcastItem& item) const noexcept { return item.hash(); }
};
