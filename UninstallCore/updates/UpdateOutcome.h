#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateStep.h"

#include <cstddef>
#include <functional>
#include <optional>

// What an install of updates reports as it goes and how each install ended: the values every step
// of the install flow hands on, from the swap up to the run.
namespace uninstall::UpdateRun {

/// Told every step of every finding, under the installed app's path; called from several installs
/// at once.
using Progress = std::function<void(const ItemPath& app, const UpdateStep& step)>;

/// The replaced version of one app, kept in the Trash so that it can be put back.
struct Swap {
    /// The app as it was before the update; its path is where the app lives.
    AppIdentity app;
    /// Where the replaced bundle lies in the Trash.
    ItemPath old;
    friend bool operator==(const Swap&, const Swap&) = default;
    std::size_t hash() const;
};

/// How installing one finding ended, under the installed app's path.
struct Outcome {
    ItemPath path;
    UpdateStep step;
    /// Only after a feed install that swapped the bundle.
    std::optional<Swap> swap;
    friend bool operator==(const Outcome&, const Outcome&) = default;
    std::size_t hash() const;
};

} // namespace uninstall::UpdateRun
