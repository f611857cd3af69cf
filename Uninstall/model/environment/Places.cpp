/*
 * Makes an environment complete, so that its callers never have to test whether a call is there.
 * The constructor puts a harmless answer in place of each empty call and then freezes the parts
 * behind a shared pointer to const, which copies of `Places` share. `Blocker::hash` lets blockers
 * serve as keys of unordered containers.
 */
#include "Uninstall/model/environment/Places.h"

#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/updates/RefusingUpdateDoor.h"

namespace uninstall {

std::size_t Blocker::hash() const
{
    std::size_t seed = std::hash<std::string>{}(name);
    // The result depends on the order of mixing, which suits `ids`: equality compares them in
    // order too.
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(path ? path->hash() : 0x51);
    mix(path.has_value());
    for (const auto& id : ids)
        mix(std::hash<std::string>{}(id));
    mix(ids.size());
    return seed;
}

Places::Places() : Places(Parts{}) {}

Places::Places(Parts parts)
{
    if (!parts.now)
        parts.now = [] { return platform::Date::now(); };
    if (!parts.isOpen)
        parts.isOpen = [](const Blocker&) { return false; };
    if (!parts.close)
        parts.close = [](const Blocker&, bool) {};
    if (!parts.lastOpened)
        parts.lastOpened = [](const ItemPath&) -> std::optional<platform::Date> { return std::nullopt; };
    if (!parts.useRecords)
        parts.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
    if (!parts.openApps)
        parts.openApps = [] { return std::unordered_set<ItemPath>{}; };
    if (!parts.runningIDs)
        parts.runningIDs = [](const std::vector<AppIdentity>&) { return std::unordered_set<std::string>{}; };
    // Copies the file system and the receipts folder now, because `parts` is moved away at the
    // end.
    if (!parts.packages)
        parts.packages = [receipts = FixtureReceipts{.fs = parts.fs, .folder = parts.roots.receipts}] {
            return receipts.load();
        };
    if (!parts.knownToSystem)
        parts.knownToSystem = [](const std::string&) { return false; };
    if (!parts.readsContainers)
        parts.readsContainers = [] { return true; };
    if (!parts.processesInside)
        parts.processesInside = [](const ItemPath&) { return std::vector<int>{}; };
    if (!parts.watcherLogin)
        parts.watcherLogin = [](bool) { return tessary::ui::LoginItem::Outcome{}; };
    if (!parts.watcherIsOn)
        parts.watcherIsOn = [] { return false; };
    if (!parts.removeDesktopFiles)
        parts.removeDesktopFiles = []() -> platform::Result<void> { return {}; };
    if (!parts.writeDesktopFiles)
        parts.writeDesktopFiles = [] {};
    // A Dock with one call missing is dropped, so whoever finds one may use both.
    if (parts.dock && (!parts.dock->read || !parts.dock->write))
        parts.dock.reset();
    // Must be noted before the default door is filled in; after that the pointer is never null.
    ownDoor_ = parts.updateDoor != nullptr;
    if (!parts.updateDoor)
        parts.updateDoor = std::make_shared<RefusingUpdateDoor>(parts.trash);
    if (!parts.helper.status)
        parts.helper.status = [] { return HelperAccess::Status::off; };
    if (!parts.helper.unregister)
        parts.helper.unregister = []() -> platform::Result<void> { return {}; };
    if (!parts.fetch)
        parts.fetch = [](const platform::URL&) -> std::optional<platform::Bytes> { return std::nullopt; };
    parts_ = std::make_shared<const Parts>(std::move(parts));
}

} // namespace uninstall
