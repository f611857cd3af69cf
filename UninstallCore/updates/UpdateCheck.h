#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "platform/base/Bytes.h"
#include "platform/plist/Plist.h"
#include "platform/text/URL.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace uninstall {

namespace Updates {

/// Which source to ask about which app, both lists in the apps' order.
struct Sources {
    /// Apps with a secure update feed (scheme exactly "https" and a host), with its address.
    std::vector<std::pair<AppIdentity, platform::URL>> feeds;
    /// Apps from the App Store.
    std::vector<AppIdentity> store;
};

/// Apple's apps and those of another store are asked nowhere; App Store apps go to the store, any
/// other app to its feed when it has a secure one.
Sources sources(const std::vector<AppIdentity>& apps);

} // namespace Updates

/// Asks every source about a list of installed apps at once and turns the answers into at most one
/// finding per app.
namespace UpdateCheck {

/// Loads one address; nothing on any failure, and nothing soon after a stop is requested. Called
/// from several threads at once.
using Fetch = std::function<std::optional<platform::Bytes>(const platform::URL& url, std::stop_token stop)>;

/// Blocks until every question has its answer. Each update feed and the one App Store lookup (for all
/// App Store apps together) is fetched on a thread of its own, all at once, each with the caller's
/// stop token; the answers are kept by app, so the order they arrive in never changes the report.
/// Apps Homebrew lists as outdated get Homebrew's finding and their feed is not asked. A macOS
/// finding comes last when `softwareUpdate` reports a waiting update. No source's failure is an
/// error: it only leaves apps without a finding, and a question without an answer counts in
/// `noAnswer`. A stopped check still gives a report, which the caller drops.
UpdateReport run(const std::vector<AppIdentity>& apps, const std::optional<platform::PlistDictionary>& softwareUpdate,
                 const SystemFacts& system, const std::optional<BrewAnswers>& brew, const Fetch& fetch,
                 std::stop_token stop = {});

} // namespace UpdateCheck

} // namespace uninstall
