/*
 * Hashes swaps and outcomes over the fields their equality compares.
 */
#include "UninstallCore/updates/UpdateOutcome.h"

#include "platform/base/Hashing.h"

namespace uninstall::UpdateRun {

std::size_t Swap::hash() const
{
    std::size_t seed = app.hash();
    platform::hashCombine(seed, old);
    return seed;
}

std::size_t Outcome::hash() const
{
    std::size_t seed = path.hash();
    platform::hashCombine(seed, uninstall::hash(step));
    platform::hashCombine(seed, swap ? swap->hash() : 0);
    // Tells an outcome without a swap from one whose swap happens to hash to 0.
    platform::hashCombine(seed, swap.has_value());
    return seed;
}

} // namespace uninstall::UpdateRun
