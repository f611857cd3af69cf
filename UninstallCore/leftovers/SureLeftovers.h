#pragma once

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/leftovers/RemovedApp.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/signatures/SignatureReading.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace uninstall {

struct Safety;

/// Which leftovers of removed apps can go in one step without the user looking at each: an item is
/// sure only when its name is exactly the identifier, the app is known to be gone, nothing installed
/// shares its identifier, vendor or team, it only holds the app's data, has not changed for 30 days,
/// is the user's own and the safety rules let it go. Made for one search, then only read.
class SureLeftovers {
public:
    using Apps = std::unordered_map<std::string, RemovedApp>;
    /// What one pass over many identifiers learns once: the evidence of each lower-cased identifier,
    /// nothing stored when there is none, and, from the first container whose metadata does not read
    /// on, the names in the user's Containers folder, so that an identifier without a container there
    /// costs no look at the disk.
    struct Cache {
        std::unordered_map<std::string, std::optional<RemovedApp>> evidence;
        /// Listed at most once; nothing inside when the folder could not be listed.
        std::optional<std::optional<std::unordered_set<std::string>>> containers;
    };

    /// The kinds that hold nothing but the app's own data.
    static const std::unordered_set<Kind>& sureKinds();
    /// Changes older than this (30 days) make an item sure.
    static constexpr double quietSeconds = 2'592'000;
    /// The most entries below an item that its newest change is looked for in.
    static constexpr int mostEntries = 2'000;

    /// The apps removed by uninstall runs that moved an app bundle and were not put back, in the order
    /// of the runs, each run's apps in order.
    static std::vector<RemovedApp> removedFromJournal(const std::vector<JournalRun>& runs);

    /// `removed` keyed by lower-cased identifier (the first record of a key stays: the journal keeps
    /// the newest run first); the apps at the top of the user's Trash are read now, with their teams
    /// when a signature reader is given.
    SureLeftovers(FileSystemRef fs, Roots roots, InstalledApps installed, platform::Date now,
                  const std::vector<RemovedApp>& removed, std::vector<Receipt> receipts,
                  const SignatureReading* signatures, std::uint32_t uid);

    const FileSystemRef& fs() const { return fs_; }
    const Roots& roots() const { return roots_; }
    const InstalledApps& installed() const { return installed_; }
    platform::Date now() const { return now_; }
    const Apps& removed() const { return removed_; }
    const std::vector<Receipt>& receipts() const { return receipts_; }
    std::uint32_t uid() const { return uid_; }
    const Apps& trashed() const { return trashed_; }

    /// The sure matches and the rest, each in the given order. Evidence is read once per identifier.
    std::pair<std::vector<Match>, std::vector<Match>> find(const std::vector<Match>& matches) const;
    bool isSure(const Match& match) const;
    bool isSure(const Match& match, Cache& cache) const;

    /// The record that shows the app is gone: removed by this program, its container's metadata, an
    /// installer receipt whose apps are all gone, or an app in the Trash; first hit wins.
    std::optional<RemovedApp> removedApp(std::string_view identifier) const;
    /// The same, asking the disk only what this pass has not learnt yet.
    std::optional<RemovedApp> removedApp(std::string_view identifier, Cache& cache) const;
    /// The removed app's name, else the identifier.
    std::string name(std::string_view identifier) const;
    std::string name(std::string_view identifier, Cache& cache) const;
    /// Leftovers counted per removed-app name, sorted by name as the Finder sorts.
    std::vector<std::pair<std::string, int>> appCounts(const std::vector<Match>& matches) const;
    /// The newest modification at or below the path; nothing when it is gone or more than
    /// `mostEntries` entries lie below it. Links are not followed.
    std::optional<platform::Date> newestChange(const ItemPath& path) const;

    /// The first two non-empty dot-separated parts, "com.vendor" of "com.vendor.app".
    static std::string vendorPrefix(std::string_view identifier);

private:
    /// The evidence, a container's metadata read only when `containers` may hold its folder.
    std::optional<RemovedApp> evidence(std::string_view identifier, Cache* cache) const;
    /// Also gives the node of the path itself, as it was read.
    std::optional<platform::Date> newestChange(const ItemPath& path, std::optional<Node>* seen) const;

    FileSystemRef fs_;
    Roots roots_;
    InstalledApps installed_;
    platform::Date now_;
    Apps removed_;
    std::vector<Receipt> receipts_;
    std::uint32_t uid_;
    Apps trashed_;
    std::shared_ptr<const Safety> safety_;
    // Of the installed apps, lower-cased, for the vendor and team tests.
    std::unordered_set<std::string> installedVendors_;
    std::unordered_set<std::string> installedTeams_;
    // The user's Containers folder.
    ItemPath containers_;
};

} // namespace uninstall
