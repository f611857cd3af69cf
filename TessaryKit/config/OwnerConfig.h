#pragma once

#include "TessaryKit/updates/ReleaseDay.h"
#include "platform/plist/Plist.h"
#include "platform/text/URL.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

/// The owner settings of an application's information file (Info.plist): its text values only. A
/// value counts as missing when its key is absent, when it is not text, when it is empty, or when it
/// contains "PLACEHOLDER", so a build that still carries template values behaves like one without them.
struct OwnerConfig {
    /// The text entries of the information dictionary; numbers, dates, flags, lists and dictionaries
    /// are left out.
    std::map<std::string, std::string, std::less<>> info;

    /// No settings at all.
    OwnerConfig() = default;
    explicit OwnerConfig(const platform::PlistDictionary& information);
    /// The running application's information file; empty settings when it has none.
    static OwnerConfig mainBundle();

    /// The key's value; absent when missing, empty or holding "PLACEHOLDER" (case-sensitive). Not trimmed.
    std::optional<std::string> string(std::string_view key) const;
    /// The key's valid value as a URL, made as the platform's URL-from-text constructor makes it.
    std::optional<platform::URL> url(std::string_view key) const;

    /// "QTSupportEmail", unchecked.
    std::optional<std::string> supportEmail() const { return string("QTSupportEmail"); }
    /// "QTSiteURL": the product's web site.
    std::optional<platform::URL> siteURL() const { return url("QTSiteURL"); }
    /// "QTQorAppsURL": the catalog of the family's other apps.
    std::optional<platform::URL> qorAppsURL() const { return url("QTQorAppsURL"); }
    /// "QTHarrowlyURL": the family's brand link.
    std::optional<platform::URL> harrowlyURL() const { return url("QTHarrowlyURL"); }
    /// "QTReleaseDate", a YYYY-MM-DD day.
    std::optional<ReleaseDay> releaseDay() const;
    /// True when both "SUFeedURL" and "SUPublicEDKey" are valid; neither is parsed.
    bool updatesConfigured() const { return string("SUFeedURL") && string("SUPublicEDKey"); }

    friend bool operator==(const OwnerConfig&, const OwnerConfig&) = default;
};

/// The names the user interface shows for the running application and its family.
struct Product {
    /// "CFBundleDisplayName", else "CFBundleName", else "?".
    std::string name;
    /// "QTQorName", else "?".
    std::string qorName;

    Product(std::string name, std::string qorName) : name(std::move(name)), qorName(std::move(qorName)) {}
    explicit Product(const OwnerConfig& config);

    friend bool operator==(const Product&, const Product&) = default;
};

} // namespace tessary
