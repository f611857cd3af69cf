/*
 * Matches running programs to folders and app bundles by executable path, and signals those inside
 * a folder. Each query calls the lister anew, live or supplied, and keeps no result, so two
 * queries may see different processes. Ending programs goes through the same folder match as
 * listing them.
 */
#include "bindings/system/Processes.h"

#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"

#include <signal.h>
#include <unistd.h>

#include <utility>

namespace uninstall {

namespace {

/// What the bundle set needs of ".app/" found without regard to letter case.
bool isAppMark(const std::string& text, std::size_t at)
{
    // Setting bit 0x20 turns "A" (0x41) into "a" (0x61) and leaves lowercase letters unchanged.
    const auto lower = [&](std::size_t i) { return char(text[i] | 0x20); };
    return text[at] == '.' && lower(at + 1) == 'a' && lower(at + 2) == 'p' && lower(at + 3) == 'p' &&
           text[at + 4] == '/';
}

} // namespace

Processes::Processes() : lister_(&Processes::live) {}

Processes::Processes(Lister lister) : lister_(std::move(lister)) {}

std::vector<Processes::Entry> Processes::live()
{
    std::vector<Entry> entries;
    for (const auto& program : platform::process::runningPrograms())
        entries.push_back({program.pid, ItemPath(platform::unicode::repaired(program.path))});
    return entries;
}

std::vector<Processes::Entry> Processes::list() const { return lister_(); }

std::vector<int> Processes::inside(const ItemPath& folder) const
{
    std::vector<int> pids;
    for (const auto& entry : list())
        if (entry.path.isInside(folder))
            pids.push_back(entry.pid);
    return pids;
}

std::unordered_set<std::string> Processes::running(const std::vector<AppIdentity>& apps) const
{
    std::unordered_set<std::string> result;
    if (apps.empty())
        return result;
    std::unordered_set<std::string> bundles;
    for (const auto& entry : list()) {
        const std::string& path = entry.path.string();
        // The bound keeps all five characters of the mark inside the path. Every enclosing bundle
        // is collected, not just the outermost: "/A.app/B.app/x" gives "/A.app" and
        // "/A.app/B.app". Prefixes keep their letter case, so the lookup below needs the app's
        // path spelled the same way.
        for (std::size_t at = path.find('.'); at != std::string::npos && at + 5 <= path.size();
             at = path.find('.', at + 1))
            if (isAppMark(path, at))
                bundles.emplace(path, 0, at + 4);
    }
    for (const auto& app : apps)
        if (bundles.contains(app.path.string()))
            result.insert(app.bundleID);
    return result;
}

void Processes::terminate(const ItemPath& folder, bool force) const
{
    // No application registry here: every process is asked by signal, and one already gone is no fault.
    for (const int pid : inside(folder))
        ::kill(pid, force ? SIGKILL : SIGTERM);
}

} // namespace uninstall
