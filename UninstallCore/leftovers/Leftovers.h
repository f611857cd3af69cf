#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/time/Date.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// Files left behind by apps that are no longer installed: Library items named after an identifier
/// that no installed app and no part of the system claims, and old installer files in Downloads and
/// on the Desktop. Made for one report; holds no state between reports.
struct Leftovers {
    /// Whether the system still knows an application or component by that identifier. Called from
    /// the listing threads too, so it must be callable from any thread.
    using KnownToSystem = std::function<bool(const std::string& identifier)>;

    struct Report {
        /// In the order found.
        std::vector<Match> matches;
        /// Roots on network volumes and folders whose listing did not finish in time.
        std::vector<ItemPath> unread;
        friend bool operator==(const Report&, const Report&) = default;
    };

    /// Shared with listings that overrun: a late listing keeps the file system alive, never `this`.
    FileSystemRef fs;
    Roots roots;
    InstalledApps installed;
    platform::Date now;
    KnownToSystem knownToSystem;

    /// Entries changed no longer ago than this are never reported: an app being installed or just
    /// updated keeps its files.
    static constexpr double minimumAge = 604'800;

    /// Every listing, and every folder's size, may take `seconds`; a listing that takes longer leaves
    /// its folder in `unread`, a size that takes longer counts as 0. When `stop` answers true, the
    /// report holds no matches, only the unread paths gathered so far.
    Report report(double seconds, const std::function<bool()>& stop) const;
    /// The matches of a report limited to 2 seconds.
    std::vector<Match> matches(const std::function<bool()>& stop) const;
    /// The home folder's Library is not on a network volume.
    bool isLocal() const;

    /// The identifier a Library entry of this kind is named after; nothing when the entry is young,
    /// hidden, the system's, or claimed by an installed app or the system.
    std::optional<std::string> leftoverOwner(const Node& node, Kind kind) const;
    /// Whether `leftoverOwner` may give an identifier for an entry of this name, judged by the name
    /// alone: false rules the entry out without a look at it.
    static bool mayBeLeftover(const InstalledApps& installed, const std::string& name, Kind kind);
    /// The identifier is claimed by nobody the report knows without asking the system: a group
    /// container's is shaped as a group's, any other is valid and not Apple's; no installed app knows it.
    static bool unclaimed(const InstalledApps& installed, const std::string& candidate, Kind kind);
    /// Old disk images, packages and archives in Downloads and on the Desktop; an archive only when it
    /// names an installed app.
    std::vector<Match> installers() const;

    /// Lower-cased, only the characters that are letters or numbers.
    static std::string alnumLowercased(std::string_view text);
    /// The file name, less its extension, is one of the names followed by nothing, an installer word,
    /// a version, or an installer word and a version ("Fooview Setup 3.0.dmg"). Names of 2 characters
    /// or fewer never count.
    static bool looksLikeInstaller(std::string_view fileName, const std::vector<std::string>& names);
    static bool isInstaller(std::string_view fileName, const AppIdentity& app);
    /// "dmg", "pkg", "mpkg" or "zip", in any letter case.
    static bool hasInstallerExtension(std::string_view fileName);
};

} // namespace uninstall
