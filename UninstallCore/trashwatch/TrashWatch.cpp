#include "UninstallCore/trashwatch/TrashWatch.h"

#include "platform/text/Unicode.h"

namespace uninstall {

void TrashWatch::handle(const Event& event, platform::Date date)
{
    const ItemPath& path = event.path;
    if (event.kind == Event::Case::removed) {
        pending_.erase(path);
        offered_.erase(path);
        return;
    }
    if (path.parent() != trash_ || !platform::unicode::lowercased(path.name()).ends_with(".app") ||
        offered_.contains(path))
        return;
    pending_.insert_or_assign(path, date);
}

std::vector<ItemPath> TrashWatch::due(platform::Date now)
{
    // The map iterates in ascending path order, the order the apps are offered in.
    std::vector<ItemPath> paths;
    for (auto entry = pending_.begin(); entry != pending_.end();) {
        if (!isDue(entry->second, now)) {
            ++entry;
            continue;
        }
        paths.push_back(entry->first);
        offered_.insert(entry->first);
        entry = pending_.erase(entry);
    }
    return paths;
}

bool TrashWatch::isDue(platform::Date arrival, platform::Date now)
{
    // Compared with the arrival plus the delay rather than by subtracting, so that a time a caller
    // made as arrival + 5 s is due whatever rounding that sum took.
    return now >= arrival.adding(delay);
}

} // namespace uninstall
