#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/helper/HelperProtocol.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/safety/Safety.h"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// Whether the privileged helper may act on one request. The helper runs as root, so nothing in the
/// request is trusted: the identifiers, the path's shape, every component for links, the folders that
/// never go, the few folders where a root-owned leftover may lie and how deep, who owns the folders
/// above the item, that the item is still the one the app saw, and that it belongs to the app named.
/// A pure function of the request, the roots and what the file system reports; it changes nothing.
/// Paths compare exactly, identifiers ignoring letter case.
struct HelperPolicy {
    HelperPolicy(Roots roots, bool rootParents);

    /// The local Library's LaunchDaemons, LaunchAgents, PrivilegedHelperTools, Extensions,
    /// Application Support, Caches, Preferences and Logs, then every folder of `roots.binaries`.
    std::vector<ItemPath> allowedRoots() const;

    /// The first refusal that applies; nothing when the request may be carried out. Reads one node per
    /// component of the path and at most one property list, and lists no folder.
    std::optional<HelperRefusal> refusalFor(const HelperRequest& request, const FileSystem& fs) const;

    /// The item is the app's: a kernel extension by the identifier of its information file, a launch job
    /// by its label, anything else by the stem of its name.
    static bool belongs(const ItemPath& path, std::string_view bundleID, const FileSystem& fs);

    Roots roots;
    Safety safety;
    /// Every folder from the item's parent up to its allowed root must be root's and writable by no
    /// one else (a sticky folder aside).
    bool rootParents = true;

private:
    /// The folders that never go, in the case the roots give; the roots never change, so neither do they.
    std::unordered_set<ItemPath> denied_;
};

} // namespace uninstall
