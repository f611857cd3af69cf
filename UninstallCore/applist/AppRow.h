#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/LastSeen.h"
#include "platform/time/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// One app of the app list: what its bundle says, and what is learnt of it later. Identified by path.
struct AppRow {
    AppIdentity identity;
    /// Bytes the bundle takes on disk; absent until measured.
    std::optional<std::int64_t> size;
    /// When the app was last seen in use; absent until known.
    std::optional<LastSeen> lastSeen;

    AppRow() = default;
    explicit AppRow(AppIdentity identity, std::optional<std::int64_t> size = std::nullopt,
                    std::optional<LastSeen> lastSeen = std::nullopt);
    /// A row whose last use, when a date is given, is that `opened` date.
    static AppRow withOpened(AppIdentity identity, std::optional<std::int64_t> size,
                             std::optional<platform::Date> opened);

    const ItemPath& id() const { return identity.path; }
    /// The display name when the bundle has one, else its name.
    const std::string& shownName() const { return identity.title(); }
    /// `Maker::name` of the identity.
    std::optional<std::string> maker() const;

    friend bool operator==(const AppRow&, const AppRow&) = default;
    std::size_t hash() const;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::AppRow> {
    std::size_t operator()(const uninstall::AppRow& row) const noexcept { return row.hash(); }
};
