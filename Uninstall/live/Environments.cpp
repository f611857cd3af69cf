/*
 * Builds the table of functions and objects (Places::Parts) through which the application reaches
 * a Mac: the running system, a throwaway fixture for a test host, or a Mac laid out in a folder.
 * make chooses among them from its arguments, and the last two start from the common parts that
 * testPlaces fills. What the functions need, such as the helper client or the running apps, sits
 * in shared pointers their lambdas capture, so it lives as long as they do. A --roots folder is
 * let through only when its resolved path lies inside the fixture cache.
 */
#include "Uninstall/live/Environments.h"

#include "TessaryKit/permissions/FullDiskAccess.h"
#include "TessaryKit/system/SystemVersion.h"
#include "TessaryUI/MacCalls/Opener.h"
#include "Uninstall/live/RunningApps.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/helper/HelperProtocol.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "bindings/dock/DockPrefs.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/helper/HelperClient.h"
#include "bindings/launchd/Launchd.h"
#include "bindings/network/UpdateFetch.h"
#include "bindings/receipts/PkgUtil.h"
#include "bindings/signatures/CodeSignatures.h"
#include "bindings/system/LaunchServices.h"
#include "bindings/system/Processes.h"
#include "bindings/system/Spotlight.h"
#include "bindings/system/Workspace.h"
#include "bindings/trash/FinderTrash.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "platform/base/Fatal.h"
#include "platform/base/UUID.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <unistd.h>

namespace uninstall::Environments {

namespace {

constexpr std::string_view rootsSwitch = "--roots";
// Like --self-id, read only in make, once --roots has named an accepted folder.
constexpr std::string_view nowSwitch = "--now";
constexpr std::string_view selfIDSwitch = "--self-id";

/// The path with its links resolved; nothing when it does not exist.
std::optional<std::string> resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return std::nullopt;
    return std::string(buffer);
}

/// A mount table's field: spaces, tabs, newlines and backslashes come as three octal digits.
std::string unescapedField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() + 1 &&
            std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
            // Octal to byte: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
            out.push_back(char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// An unreadable file leaves the text empty, and volumesIn then finds no volumes.
std::string mountTable()
{
    std::ifstream file("/proc/self/mounts");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::function<std::optional<platform::Bytes>(const platform::URL&)> updateFetch()
{
    // Held in a shared pointer because a std::function may be copied; its copies then use one
    // fetcher.
    auto fetcher = std::make_shared<UpdateFetch>();
    return [fetcher](const platform::URL& url) { return fetcher->fetch(url); };
}

HelperAccess liveHelper()
{
    auto client = std::make_shared<HelperClient>();
    return {
        .status =
            [client] {
                switch (client->status()) {
                case HelperClient::Status::off:
                    return HelperAccess::Status::off;
                case HelperClient::Status::needsApproval:
                    return HelperAccess::Status::needsApproval;
                case HelperClient::Status::on:
                    return HelperAccess::Status::on;
                case HelperClient::Status::unavailable:
                    break;
                }
                return HelperAccess::Status::unavailable;
            },
        .unregister = [client] { return client->unregisterDaemon(); },
    };
}

std::optional<std::string> brewTool()
{
    // The first match in the order of the locations wins. A folder can pass the X_OK test too, so
    // the file test is needed.
    for (const auto& place : Homebrew::locations())
        if (::access(place.string().c_str(), X_OK) == 0 && std::filesystem::is_regular_file(place.string()))
            return place.string();
    return std::nullopt;
}

/// Starts again an app that ran before its update, as the Mac opens an app without bringing it to the
/// front and without waiting for an answer: one that does not start stays closed, as it would after
/// a failed update.
void relaunch(const ItemPath& app) { (void)Workspace::openInBackground(app); }

/// What the fixture Mac and a Mac in a folder share.
Places::Parts testPlaces(const ItemPath& base)
{
    // Trash, clock, own identifier, isOpen and close are left out here, so fixture and disk must
    // each set them.
    Places::Parts env;
    auto disk = std::make_shared<DiskFileSystem>();
    env.fs = disk;
    env.roots = Roots::under(base);
    // Signatures come from sidecar files here, where live reads code signatures.
    env.signatures = std::make_shared<SidecarSignatures>(std::make_shared<DiskFileSystem>());
    env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    env.calls = tessary::ui::MacCalls::live();
    env.helper = liveHelper();
    env.fetch = updateFetch();
    return env;
}

} // namespace

std::function<bool(const ItemPath&)> rootTrashAllows(const Roots& roots)
{
    // Built once and shared by the copies of the function; the answer is yes when Safety has no
    // refusal for the path.
    auto safety = std::make_shared<const Safety>(roots);
    return [safety](const ItemPath& path) { return !safety->refusalFor(path).has_value(); };
}

const ItemPath& fixtureCache()
{
    // Worked out on the first call and kept, so a home folder that changes later is not followed.
    static const ItemPath cache =
        ItemPath(platform::process::homeFolder())
            .appending(std::vector<std::string>{"Library", "Caches", "Tessary", "uninstall-fixtures"});
    return cache;
}

// The first occurrence counts, and the argument after it is the value, whatever it looks like; a
// name that comes last has none. With the arguments --now 5, the value of --now is 5.
std::optional<std::string> switchValue(const std::vector<std::string>& arguments, std::string_view name)
{
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    if (found == arguments.end() || found + 1 == arguments.end())
        return std::nullopt;
    return *(found + 1);
}

// Expands a leading tilde, refuses relative paths and dot parts by their text, then resolves links
// and compares with the resolved cache. The caller gets the resolved path, not the one typed.
std::optional<ItemPath> rootsFolder(std::string_view value, const ItemPath& cache)
{
    std::string text(value);
    // With the home /Users/me, ~/a becomes /Users/me/a. A form such as ~other is left as it is and
    // refused below, since it does not begin with a slash.
    if (text == "~" || text.starts_with("~/"))
        text = platform::process::homeFolder() + text.substr(1);
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    std::string_view rest(text);
    // Looks at the parts one by one: /a/../b is refused at its double dot, /a/..b is not. It has
    // to come before resolving, which would fold the dots away.
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto part = rest.substr(0, slash);
        if (part == "." || part == "..")
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    // Both sides are resolved so that a link on the way to the cache does not make them differ,
    // and a link inside the cache that leads out of it is refused. A cache that does not exist
    // accepts nothing.
    const auto folder = resolved(text);
    const auto inside = resolved(cache.string());
    if (!folder || !inside)
        return std::nullopt;
    const ItemPath path(*folder);
    // A file there would be taken for an empty Mac, and the desktop's files written to name it.
    std::error_code error;
    if (!path.isInside(ItemPath(*inside)) || !std::filesystem::is_directory(*folder, error))
        return std::nullopt;
    return path;
}

std::optional<std::string> rootsProblem(const std::vector<std::string>& arguments, bool allowTests)
{
    // Without tests allowed, make ignores the switch, so there is no problem to tell; the same
    // goes for a --roots with no value.
    const auto roots = switchValue(arguments, rootsSwitch);
    if (!allowTests || !roots || rootsFolder(*roots, fixtureCache()))
        return std::nullopt;
    return "\"--roots " + *roots + "\" names no folder inside " + fixtureCache().string() +
           ", the only place a Mac in a folder may lie";
}

std::optional<platform::Date> fixedNow(std::string_view value)
{
    // Text that is no number gives nothing, and disk then runs on the real clock.
    const auto seconds = platform::cNumber(value);
    if (!seconds)
        return std::nullopt;
    return platform::Date{*seconds};
}

std::vector<std::string> volumesIn(std::string_view mounts)
{
    std::vector<std::string> volumes;
    std::istringstream lines{std::string(mounts)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string point;
        if (!(fields >> device >> point))
            continue;
        // Decoded only after the split: a space in the name stands as \040 until then, so
        // My\040Disk stays one field.
        point = unescapedField(point);
        // /Volumes/ is 9 characters, so at least one must follow: /Volumes/A passes, /Volumes/
        // alone does not.
        if (point.starts_with("/Volumes/") && point.size() > 9)
            volumes.push_back(point);
    }
    return volumes;
}

Places::Parts live(const std::string& selfID)
{
    // Order matters below: the roots come first because both Trashes and the Dock are made from
    // them, and the update door takes the Trash, signatures and calls as they stand when it is
    // made.
    Places::Parts env;
    const std::string home = platform::process::homeFolder();
    env.roots = Roots::live(home, platform::process::temporaryFolder(), volumesIn(mountTable()));
    auto disk = std::make_shared<DiskFileSystem>();
    env.fs = disk;
    env.signatures = std::make_shared<CodeSignatures>();
    env.trash = std::make_shared<SystemTrash>(env.roots);
    // No Apple Events reach a Finder here: the items that need administrator rights stay where they are.
    env.rootTrash =
        std::make_shared<FinderTrash>(env.roots, FinderTrash::runner("/usr/bin/osascript"), 0,
                                      ItemPath("/private/var/tmp"), env.roots.trash(), rootTrashAllows(env.roots));
    env.now = [] { return platform::Date::now(); };
    env.isFixture = false;
    env.selfID = selfID;
    env.launchStop = Launchd().launchStop();
    // Shared by isOpen, close and openApps, which keep it alive after this function returns.
    const auto running = std::make_shared<const RunningApps>();
    env.isOpen = [running](const Blocker& blocker) { return running->isOpen(blocker); };
    env.close = [running](const Blocker& blocker, bool force) { running->close(blocker, force); };
    env.lastOpened = [](const ItemPath& path) { return Spotlight::lastUsed(path.string()); };
    // The home is copied into the function; env itself is given away on return and cannot be
    // referred to.
    env.useRecords = [disk, home = env.roots.home](const std::vector<AppIdentity>& apps) {
        return UseRecords::read(apps, *disk, home);
    };
    env.openApps = [running] { return running->openApps(); };
    env.runningIDs = [](const std::vector<AppIdentity>& apps) { return Processes().running(apps); };
    env.processesInside = [](const ItemPath& folder) { return Processes().inside(folder); };
    if (const auto program = platform::process::executablePath(); !program.empty())
        env.ownBundle = RunningApps::topBundle(ItemPath(program));
    env.watcherLogin = [](bool on) {
        return tessary::ui::LoginItem::forThisApp(tessary::TestHost::isActive).set(appID() + ".trashwatch", on);
    };
    env.packages = [] { return PkgUtil().packages(); };
    env.knownToSystem = [services = std::make_shared<const LaunchServices>()](const std::string& id) {
        return services->knows(id);
    };
    env.readsContainers = [] { return tessary::FullDiskAccess::isGranted(); };
    const DockPrefs dock = DockPrefs::live(env.roots.home);
    env.dock = DockAccess{.read = dock.read, .write = dock.write};
    env.sweepDelay = Places::defaultSweepDelay;
    env.calls = tessary::ui::MacCalls::live();
    // brewTool looks once, here: a Homebrew installed later is seen when the parts are made again.
    env.updateDoor = LiveUpdateDoor::make({
        .trash = env.trash,
        .reader = BundleReader{.fs = disk, .signatures = env.signatures, .roots = env.roots},
        .open =
            [calls = env.calls](const platform::URL& url, std::stop_token) {
                // The desktop's opener says whether it started anything; a table of stand-ins cannot.
                if (calls.isLive && !tessary::TestHost::isActive)
                    return tessary::ui::Opener::fromPath().open(url);
                if (!calls.open)
                    return false;
                calls.open(url);
                return true;
            },
        .launch = relaunch,
        .fixture = false,
        .brewPath = brewTool(),
        .requestTimeout = 30,
        .toolTimeout = 120,
    });
    env.helper = liveHelper();
    env.fetch = updateFetch();
    return env;
}

Places::Parts fixture()
{
    // A random name keeps runs apart; the tree then lies at runs/apptest-1A2B3C4D/tree, for
    // example.
    std::string digits = platform::UUID::random().string().substr(0, 8);
    std::transform(digits.begin(), digits.end(), digits.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const std::string run = "apptest-" + digits;
    const ItemPath tree = fixtureCache().appending(std::vector<std::string>{"runs", run, "tree"});
    if (!tree.isInside(fixtureCache()))
        platform::fatal("The fixture Mac would lie outside the fixture cache folder");
    Places::Parts env = testPlaces(tree);
    // What a test lays: nothing it does reaches beyond the process and the fixture Mac.
    env.isFixture = true;
    env.macFolder = tree;
    const ItemPath trash = env.roots.trash();
    std::error_code ignored;
    std::filesystem::create_directories(trash.string(), ignored);
    env.trash = std::make_shared<FolderTrash>(trash);
    env.now = [] { return platform::Date{fixtureClock}; };
    env.selfID = std::string(fixtureSelfID);
    // No blocker counts as open and closing does nothing, so a test's close reaches no app.
    env.isOpen = [](const Blocker&) { return false; };
    env.close = [](const Blocker&, bool) {};
    return env;
}

Places::Parts disk(const ItemPath& folder, std::optional<platform::Date> fixed, const std::string& selfID)
{
    Places::Parts env = testPlaces(folder);
    // The Mac a user opens in a folder is the user's Mac: it gets what the live system gets wherever this
    // system has it (notices, the watcher and the helper switched off when the application removes itself).
    env.macFolder = folder;
    // Over a Mac folder the system's Trash never leaves the folder, and an item of another volume
    // goes to that volume's Trash, as on the live system.
    env.trash = std::make_shared<SystemTrash>(env.roots);
    // With a fixed date each call gives the same moment; without one the clock is asked anew each
    // time.
    if (fixed)
        env.now = [date = *fixed] { return date; };
    else
        env.now = [] { return platform::Date::now(); };
    env.selfID = selfID;
    const Launchd launchd;
    // Stopping goes to this system's launchd, while disabling and enabling do nothing.
    env.launchStop = LaunchStop{
        .stopper = [launchd](const std::string& label) { return launchd.stop(label); },
        .disabler = [](const std::string&) {},
        .enabler = [](const std::string&) {},
    };
    const auto running = std::make_shared<const RunningApps>();
    // The apps of the Mac in the folder run from inside it; whatever else runs on this machine is no app
    // of that Mac.
    env.watchesApps = true;
    env.openApps = [running, folder] {
        std::unordered_set<ItemPath> inside;
        for (const ItemPath& app : running->openApps())
            if (app.isInside(folder))
                inside.insert(app);
        return inside;
    };
    env.isOpen = [running](const Blocker& blocker) { return running->isOpenByPath(blocker); };
    env.runningIDs = [](const std::vector<AppIdentity>& apps) { return Processes().running(apps); };
    env.processesInside = [](const ItemPath& bundle) { return Processes().inside(bundle); };
    env.close = [running](const Blocker& blocker, bool force) { running->closeByPath(blocker, force); };
    env.lastOpened = [](const ItemPath& path) { return Spotlight::lastUsed(path.string()); };
    // Marked as a fixture and given no brew tool, unlike the door of live; the Trash is the one
    // set above.
    env.updateDoor = LiveUpdateDoor::make({
        .trash = env.trash,
        .reader = BundleReader{.fs = env.fs, .signatures = env.signatures, .roots = env.roots},
        .open =
            [calls = env.calls](const platform::URL& url, std::stop_token) {
                if (calls.open)
                    calls.open(url);
                return true;
            },
        .launch = relaunch,
        .fixture = true,
        .brewPath = std::nullopt,
        .requestTimeout = 30,
        .toolTimeout = 120,
    });
    return env;
}

// The version file of the Mac being shown comes first, and then version, line and facts are set
// together. Without it only the line is set, from osRelease or to none, and the other two stay as
// they were.
void tellRunningSystem(const Roots& roots, const std::optional<std::string>& osRelease)
{
    const ItemPath plist = roots.system.appending("Library/CoreServices/SystemVersion.plist");
    if (const auto version = tessary::SystemVersion::fromPlist(plist.string())) {
        tessary::SystemVersion::setRunning(*version);
        tessary::SystemLine::setRunning(tessary::SystemLine::of(*version));
        SystemFacts facts = SystemFacts::current();
        facts.macOS = version->text();
        SystemFacts::setCurrent(facts);
        return;
    }
    tessary::SystemLine::setRunning(osRelease ? tessary::SystemLine::fromOSRelease(*osRelease) : std::nullopt);
}

// The first case that fits wins: no tests allowed gives the live system whatever the switches say,
// a test host gets the fixture even beside --roots, and only then does --roots choose between a
// folder and the live system.
Places::Parts make(const std::vector<std::string>& arguments, bool allowTests, const std::string& selfID, bool testHost)
{
    if (!allowTests)
        return live(selfID);
    if (testHost)
        return fixture();
    const auto roots = switchValue(arguments, rootsSwitch);
    if (!roots)
        return live(selfID);
    const auto folder = rootsFolder(*roots, fixtureCache());
    // A refused folder ends the program instead of falling back to live, where the work would
    // touch the real system. rootsProblem makes the same test, so it has a text whenever this line
    // is reached.
    if (!folder)
        platform::fatal(*rootsProblem(arguments, allowTests));
    const auto now = switchValue(arguments, nowSwitch);
    return disk(*folder, now ? fixedNow(*now) : std::nullopt, switchValue(arguments, selfIDSwitch).value_or(selfID));
}

} // namespace uninstall::Environments
