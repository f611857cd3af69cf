#pragma once

#include "Uninstall/model/environment/Places.h"
#include "bindings/system/Processes.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The running apps of this machine: an app runs when a process runs from inside its bundle. The
/// open apps are the top-level ".app" bundles the processes run inside, and a bundle's identifier is
/// the one its Info.plist gives. Every call lists the processes afresh; calls may come from any thread.
/// Under the test host each call stops the program before it looks at or touches any process.
class RunningApps {
public:
    explicit RunningApps(Processes processes = Processes(), bool testHost = tessary::TestHost::isActive);

    /// The outermost ".app" folder on the path (any letter case); nothing when there is none.
    static std::optional<ItemPath> topBundle(const ItemPath& executable);

    /// The bundles of the running apps.
    std::unordered_set<ItemPath> openApps() const;
    /// By the path when the blocker has one: a process runs inside it; else the first identifier in
    /// order that an open app has.
    bool isOpen(const Blocker& blocker) const;
    /// By the path when the blocker has one: every process inside it is asked to end, or forced; else
    /// each open app with one of the identifiers, in their order.
    void close(const Blocker& blocker, bool force) const;
    /// For a Mac laid out below a folder: only a blocker with a path is ever open or closed.
    bool isOpenByPath(const Blocker& blocker) const;
    void closeByPath(const Blocker& blocker, bool force) const;

private:
    void refuseUnderTestHost(std::string_view what) const;
    /// The open apps whose bundle identifier is `id`, exactly.
    std::vector<ItemPath> openWithID(const std::string& id) const;

    Processes processes_;
    bool testHost_;
};

} // namespace uninstall
