#pragma once

#include "UninstallCore/applist/AppRow.h"

#include <vector>

namespace uninstall {

/// Rows gathered from a drop or an open, each path once, in the order they came.
struct DropList {
    std::vector<AppRow> rows;

    /// Appends the row unless a row with its path is there already; true when it was added.
    bool add(AppRow row);

    friend bool operator==(const DropList&, const DropList&) = default;
};

} // namespace uninstall
