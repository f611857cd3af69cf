/*
 * Checks the case of a last-seen record before giving out its date as an opening date, and hashes
 * case and date together.
 */
#include "UninstallCore/catalog/LastSeen.h"

#include "platform/base/Hashing.h"

namespace uninstall {

namespace {

constexpr double secondsPerDay = 86'400;

} // namespace

std::optional<platform::Date> LastSeen::openedDate() const
{
    return case_ == Case::opened ? std::optional(date_) : std::nullopt;
}

std::optional<platform::Date> LastSeen::openedBefore(double days, platform::Date now) const
{
    // For 2 days the bound is 172,800 seconds, and an age of exactly that passes.
    if (case_ != Case::opened || now.since(date_) < days * secondsPerDay)
        return std::nullopt;
    return date_;
}

std::size_t LastSeen::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, static_cast<int>(case_));
    platform::hashCombine(seed, date_.secondsSince1970);
    return seed;
}

} // namespace uninstall
