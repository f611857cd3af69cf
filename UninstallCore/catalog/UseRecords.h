#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/LastSeen.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/time/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The signs of use read for all apps at once when the app list loads: the system's list of recently
/// opened applications and the modification times of the apps' preference files. Combined with the
/// system's last-used date of one bundle, they give that app's `LastSeen`. A value; reading never
/// fails: what cannot be read is left out.
struct UseRecords {
    /// The paths of the recent-applications list in its own order; the first is the most recent.
    std::vector<ItemPath> recent;
    /// When the list file was last modified; present only when a path was read from it.
    std::optional<platform::Date> recentDate;
    /// Lower-cased bundle identifier to the modification time of that app's preference file.
    std::map<std::string, platform::Date> settings;

    /// The recent-applications list as read.
    struct Recent {
        std::vector<ItemPath> paths;
        std::optional<platform::Date> date;
        friend bool operator==(const Recent&, const Recent&) = default;
    };

    UseRecords() = default;
    /// Keys of `settings` are lower-cased; of keys that become equal, the later date wins.
    UseRecords(std::vector<ItemPath> recent, std::optional<platform::Date> recentDate,
               const std::map<std::string, platform::Date>& settings);

    /// No records at all, for an environment without a disk.
    static const UseRecords& empty();

    /// The preference-file dates of these identifiers and the recent-applications list, from the
    /// Library folder of `home`.
    static UseRecords read(const std::vector<std::string>& ids, const FileSystem& fs, const ItemPath& home);
    static UseRecords read(const std::vector<AppIdentity>& apps, const FileSystem& fs, const ItemPath& home);

    /// The recent-applications list: the newer of the ".sfl4" and ".sfl3" files (the ".sfl4" on a
    /// tie), a keyed archive of at most 1 MiB whose "items" each hold the bookmark data of one app.
    /// Empty paths and no date when no file can be read or decoded, or no item records a path.
    static Recent readRecent(const FileSystem& fs, const ItemPath& home);

    /// The preference-file dates alone: for each identifier (the first spelling of a lower-cased
    /// identifier wins; the maker's own family "com.kelvarine.tessary." is left out), the modification
    /// time of Library/Preferences/<identifier>.plist when that is a regular file. Dates crowded
    /// together are dropped: many preference files written within a minute of each other (by an
    /// installer, a migration or a restore) say nothing of use, so a date with two others within 60
    /// seconds of it (bound included) goes, each date judged against all of the dates found.
    static std::map<std::string, platform::Date> readSettings(const std::vector<std::string>& ids, const FileSystem& fs,
                                                              const ItemPath& home);

    /// How the app at `path` was last seen: its last-used date when given, else its place in the
    /// recent list (the list's date less one second per place); then its preference-file date, which
    /// wins only when strictly later. Nothing when there is no sign at all.
    std::optional<LastSeen> lastSeen(const ItemPath& path, std::string_view bundleID,
                                     std::optional<platform::Date> lastUsed) const;

    friend bool operator==(const UseRecords&, const UseRecords&) = default;
};

} // namespace uninstall
