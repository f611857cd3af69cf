/*
 * Runs searches under a rising generation number and drops results that a newer lookup or a cancel
 * has overtaken. `findings` takes a number, searches without the lock, and compares the number
 * again before it stores or returns anything.
 */
#include "UninstallCore/finder/Lookup.h"

#include <set>
#include <string>

namespace uninstall {

Lookup::Lookup(Matcher matcher) : matcher_(std::move(matcher)) {}

std::optional<Findings> Lookup::cached(const ItemPath& app) const
{
    std::lock_guard guard(lock_);
    if (const auto found = kept_.find(app); found != kept_.end())
        return found->second;
    return std::nullopt;
}

std::optional<std::vector<Findings>> Lookup::findings(const std::vector<AppIdentity>& apps)
{
    std::uint64_t generation;
    {
        std::lock_guard guard(lock_);
        generation = ++newest_;
    }
    const auto late = [this, generation] { return !isCurrent(generation); };

    // The whole selection is gathered before the first search, so each app is judged against the
    // same company.
    std::set<std::string> together;
    for (const AppIdentity& app : apps)
        together.insert(app.bundleID);

    std::vector<Findings> result;
    result.reserve(apps.size());
    for (const AppIdentity& app : apps) {
        result.push_back(matcher_.search(app, together, late));
        if (late())
            return std::nullopt;
    }

    // The check and the store share one lock, so a cancel arriving after the loop's last test
    // still keeps overtaken findings out of the cache.
    std::lock_guard guard(lock_);
    if (newest_ != generation)
        return std::nullopt;
    // Findings of apps searched together depend on the company they were searched in.
    if (apps.size() == 1)
        kept_.insert_or_assign(apps.front().path, result.front());
    return result;
}

void Lookup::cancel()
{
    std::lock_guard guard(lock_);
    ++newest_;
}

bool Lookup::isCurrent(std::uint64_t generation) const
{
    std::lock_guard guard(lock_);
    return newest_ == generation;
}

} // namespace uninstall
