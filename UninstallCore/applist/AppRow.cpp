/*
 * Builds an app row from its parts and hashes it; the maker's name is asked of `Maker` on each
 * call and not stored.
 */
#include "UninstallCore/applist/AppRow.h"

#include "UninstallCore/catalog/Maker.h"
#include "platform/base/Hashing.h"

namespace uninstall {

AppRow::AppRow(AppIdentity app, std::optional<std::int64_t> bytes, std::optional<LastSeen> seen)
    : identity(std::move(app)), size(bytes), lastSeen(seen)
{
}

AppRow AppRow::withOpened(AppIdentity identity, std::optional<std::int64_t> size, std::optional<platform::Date> opened)
{
    return AppRow(std::move(identity), size, opened ? std::optional(LastSeen::opened(*opened)) : std::nullopt);
}

std::optional<std::string> AppRow::maker() const { return Maker::name(identity); }

std::size_t AppRow::hash() const
{
    std::size_t seed = identity.hash();
    // Presence is mixed in before the value, so an unmeasured row and one of 0 bytes feed the hash
    // differently; the last use is treated likewise.
    platform::hashCombine(seed, size.has_value());
    if (size)
        platform::hashCombine(seed, *size);
    platform::hashCombine(seed, lastSeen.has_value());
    if (lastSeen)
        platform::hashCombine(seed, *lastSeen);
    return seed;
}

} // namespace uninstall
