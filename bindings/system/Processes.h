#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The running processes with the paths of their executables: which run from inside a folder, which
/// apps of a list have one running inside their bundle, and ending them. Every call lists the
/// processes afresh, once; nothing raises: a process that ends while it is listed, or whose
/// executable the system will not tell, is left out.
class Processes {
public:
    struct Entry {
        int pid = 0;
        ItemPath path;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    /// Lists the processes, in the order the system lists them.
    using Lister = std::function<std::vector<Entry>()>;

    /// Over the system's process table.
    Processes();
    explicit Processes(Lister lister);

    /// The system's process table: each process of /proc whose executable can be read, " (deleted)"
    /// dropped from the end of an executable replaced since it started.
    static std::vector<Entry> live();

    std::vector<Entry> list() const;
    /// The pids whose executable lies strictly inside the folder, compared as exact text.
    std::vector<int> inside(const ItemPath& folder) const;
    /// The bundle identifiers of the apps with a process running from inside their bundle: inside
    /// the app itself or an app nested in it. A bundle is recognised in an executable's path by
    /// ".app/" in any letter case, but compared with each app's path as exact text.
    std::unordered_set<std::string> running(const std::vector<AppIdentity>& apps) const;
    /// Asks each process inside the folder to end: SIGTERM, or SIGKILL when forced. Nothing is waited
    /// for and nothing is reported; the caller looks again later.
    void terminate(const ItemPath& folder, bool force) const;
    void terminate(const ItemPath& folder) const { terminate(folder, false); }
    void forceTerminate(const ItemPath& folder) const { terminate(folder, true); }

private:
    Lister lister_;
};

} // namespace uninstall
