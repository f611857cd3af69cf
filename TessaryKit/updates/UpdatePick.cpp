/*
 * Filters the feed down to entries newer than the running version, then scans those for the
 * highest one. Versions are ordered solely by the comparison the caller passes in.
 */
#include "TessaryKit/updates/UpdatePick.h"

namespace tessary {

UpdatePick UpdatePick::choose(const std::vector<AppcastEntry>& entries, const std::string& current,
                              const Compare& compare)
{
    std::vector<AppcastEntry> newer;
    for (const auto& entry : entries)
        if (compare(entry.version, current) == 1)
            newer.push_back(entry);
    auto best = newest(newer, compare);
    return best ? offer(std::move(*best)) : nothingNewer();
}

std::optional<AppcastEntry> UpdatePick::newest(const std::vector<AppcastEntry>& entries, const Compare& compare)
{
    if (entries.empty())
        return std::nullopt;
    const AppcastEntry* best = &entries.front();
    // Only a strictly greater version replaces the best so far, so equal versions keep the earlier
    // entry.
    for (const auto& entry : entries)
        if (compare(best->version, entry.version) == -1)
            best = &entry;
    return *best;
}

} // namespace tessary
