#pragma once

#include "UninstallCore/journal/JournalEntry.h"
#include "UninstallCore/journal/Purpose.h"
#include "UninstallCore/journal/Skip.h"
#include "platform/base/Bytes.h"
#include "platform/base/SharedList.h"
#include "platform/base/UUID.h"
#include "platform/json/JSONFwd.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// One removal as the journal keeps it: when and why, for which apps, what went to the Trash and
/// what stayed. Made whole by the remover; later it gains the removed Dock tiles, a sweep's items
/// and the date of its put back. Its identity is `id`, fresh and random for every run made.
///
/// The three app lists run in parallel: element i of each describes the same app. Readers pair
/// them by position and must bear a shorter `appNames` or `appTeams` (older runs).
struct JournalRun {
    platform::UUID id = platform::UUID::random();
    /// When it was made, after its moves.
    platform::Date date{};
    Purpose purpose = Purpose::uninstall;
    /// The display name, else the name, of each app.
    std::vector<std::string> appNames{};
    std::vector<std::string> appIDs{};
    /// What moved and what stayed, shared by the copies of the run until one of them changes them: the
    /// journal, its saves and the result screen hold one run of tens of thousands of items once.
    platform::SharedList<JournalEntry> entries{};
    platform::SharedList<Skip> skipped{};
    /// When it was put back; absent while it has not been.
    std::optional<platform::Date> putBack{};
    /// The Dock tiles removed with the apps, each a binary property list; absent when none were.
    std::optional<std::vector<platform::Bytes>> dockTiles{};
    /// The signing team of each app, an element absent for an unsigned app; the whole list absent in
    /// runs written before it was kept.
    std::optional<std::vector<std::optional<std::string>>> appTeams{};

    /// The bytes of everything that moved; the sum stops at either end of the 64-bit range.
    std::int64_t totalSize() const;

    friend bool operator==(const JournalRun&, const JournalRun&) = default;
};

/// An object keyed by field name; "putBack", "dockTiles" and "appTeams" are left out when absent, an
/// absent team inside "appTeams" is null. Every other key is required.
void to_json(platform::JSON& json, const JournalRun& run);
void from_json(const platform::JSON& json, JournalRun& run);

} // namespace uninstall

template <>
struct std::hash<uninstall::JournalRun> {
    std::size_t operator()(const uninstall::JournalRun& run) const noexcept;
};
