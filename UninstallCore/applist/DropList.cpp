/*
 * Gathers rows in arrival order, comparing each new path with all those already held.
 */
#include "UninstallCore/applist/DropList.h"

#include <algorithm>

namespace uninstall {

bool DropList::add(AppRow row)
{
    if (std::any_of(rows.begin(), rows.end(), [&](const AppRow& each) { return each.id() == row.id(); }))
        return false;
    rows.push_back(std::move(row));
    return true;
}

} // namespace uninstall
