/*
 * Spots changes in permission readings, within one GrantWatch through its last reading and beyond
 * it through a flag in Defaults, and chooses the buttons to offer.
 */
#include "TessaryKit/permissions/GrantWatch.h"

namespace tessary {

namespace {

std::string seenKey(const Permission& permission) { return "grant." + permission.id + ".seen"; }

} // namespace

std::optional<GrantWatch::Change> GrantWatch::update(bool reading)
{
    // Copied before the new reading overwrites it; the comparison below needs both.
    const std::optional<bool> previous = granted;
    granted = reading;
    if (!previous || *previous == reading)
        return std::nullopt;
    return reading ? Change::landed : Change::lost;
}

void GrantMemory::note(const Permission& permission, bool granted, Defaults& defaults)
{
    if (granted)
        defaults.setFlag(seenKey(permission), true);
}

bool GrantMemory::wasLost(const Permission& permission, bool granted, Defaults& defaults)
{
    const std::string key = seenKey(permission);
    if (granted) {
        defaults.setFlag(key, true);
        return false;
    }
    // An absent flag counts as never granted, so a permission not yet given is not reported lost.
    if (defaults.flag(key) != true)
        return false;
    defaults.remove(key);
    return true;
}

std::vector<GrantButton> grantButtons(bool flag)
{
    if (flag)
        return {GrantButton::quitAndReopen};
    return {GrantButton::quitAndReopen, GrantButton::openSettings};
}

} // namespace tessary
