#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/time/Date.h"

#include <map>
#include <set>
#include <vector>

namespace uninstall {

/// Which apps dropped into the Trash to offer, and when, decided from the watcher's reports of what
/// arrives in the Trash folder and what leaves it. Only an item directly in the folder whose name ends
/// with ".app" (any letter case) counts; it is offered once it has stayed `delay` seconds, so an app
/// dropped and taken back at once is never offered, and it is offered once for as long as it stays.
/// A plain value on one thread; it touches no disk.
class TrashWatch {
public:
    /// One change the watcher saw in the Trash folder.
    struct Event {
        enum class Case { added, removed };
        Case kind;
        ItemPath path;

        static Event added(ItemPath path) { return {Case::added, std::move(path)}; }
        static Event removed(ItemPath path) { return {Case::removed, std::move(path)}; }
        friend bool operator==(const Event&, const Event&) = default;
    };

    /// Seconds an app must stay before it is offered.
    static constexpr double delay = 5.0;

    explicit TrashWatch(ItemPath trash) : trash_(std::move(trash)) {}

    /// Feeds one change, seen at `date`. A removed path is forgotten whatever it was; an added app
    /// starts its wait (again, when it was already waiting), unless it was offered and has not left.
    void handle(const Event& event, platform::Date date);
    /// The apps whose wait is over at `now`, in ascending path order; from now on they count as offered.
    std::vector<ItemPath> due(platform::Date now);
    /// At least `delay` seconds lie between the arrival and now, exactly `delay` included.
    static bool isDue(platform::Date arrival, platform::Date now);

    const ItemPath& trash() const { return trash_; }
    /// The apps waiting, with the time each arrived. Never holds an offered path.
    const std::map<ItemPath, platform::Date>& pending() const { return pending_; }
    /// The apps offered that have not left the Trash since.
    const std::set<ItemPath>& offered() const { return offered_; }

private:
    ItemPath trash_;
    std::map<ItemPath, platform::Date> pending_;
    std::set<ItemPath> offered_;
};

} // namespace uninstall
