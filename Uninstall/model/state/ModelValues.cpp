/*
 * Compares two removal outcomes by run, area, what was put back and which paths stayed, and hands
 * out one shared default icon.
 */
#include "Uninstall/model/state/ModelValues.h"

#include <algorithm>

namespace uninstall {

namespace {

// Order counts: {a, b} against {b, a} is unequal, as are lists of different length, while two
// empty lists are equal.
bool samePaths(const std::vector<Match>& a, const std::vector<Match>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Match& x, const Match& y) { return x.path == y.path; });
}

} // namespace

bool operator==(const Outcome& a, const Outcome& b)
{
    if (!(a.run == b.run) || a.area != b.area)
        return false;
    if (a.putBack.has_value() != b.putBack.has_value())
        return false;
    if (a.putBack && a.putBack->restored != b.putBack->restored)
        return false;
    if (a.stayed.has_value() != b.stayed.has_value())
        return false;
    return !a.stayed || samePaths(*a.stayed, *b.stayed);
}

const AppIcon& AppIcon::placeholder()
{
    static const AppIcon shared{};
    return shared;
}

} // namespace uninstall
