#pragma once

#include "UninstallCore/match/Kind.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <functional>

namespace uninstall {

/// One item of a removal that went to the Trash: where it was, where it landed, and what it was when
/// it was found, so that put back can tell it from anything else at the trashed path.
struct JournalEntry {
    ItemPath original{};
    ItemPath trashed{};
    std::uint32_t owner = 0;
    /// Permission bits when found.
    std::uint16_t mode = 0;
    /// Bytes when found; a folder's total.
    std::int64_t size = 0;
    /// The inode when found; 0 is unknown and takes whatever lies at the trashed path.
    std::uint64_t fileID = 0;
    Kind kind = Kind::bundle;
    /// It went through the Trash for items that need administrator rights, and comes back that way.
    bool viaHelper = false;

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

/// An object with all eight fields under their names, all required.
void to_json(platform::JSON& json, const JournalEntry& entry);
void from_json(const platform::JSON& json, JournalEntry& entry);

} // namespace uninstall

template <>
struct std::hash<uninstall::JournalEntry> {
    std::size_t operator()(const uninstall::JournalEntry& entry) const noexcept;
};
