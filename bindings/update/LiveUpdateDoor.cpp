#include "bindings/update/LiveUpdateDoor.h"

#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/updates/Homebrew.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/network/Downloads.h"
#include "bindings/process/Tool.h"
#include "platform/base/Fatal.h"
#include "platform/base/UUID.h"
#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace uninstall {

namespace {

using Error = UpdateDoor::Error;

[[noreturn]] void refuseUnderTestHost(const char* operation)
{
    platform::fatal(std::string(operation) + " under the test host: a test reached the live system calls");
}

/// The entry names of a folder; nothing when it cannot be listed.
std::optional<std::vector<std::string>> entriesOf(const std::string& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

bool isLink(const std::string& path)
{
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isFolderFollowingLinks(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string(buffer);
}

/// One run of an unpacking tool, as the install flow tells its failures apart: a tool that did not
/// start or overran its time is a time-out, one that failed means the archive is not what it should be.
platform::Result<void, Error> unpackRun(const std::string& tool, const std::vector<std::string>& arguments, double limit,
                                        std::stop_token stop)
{
    const auto result = Tool::run(tool, arguments, limit, {.stop = std::move(stop)});
    if (!result)
        return Error(UpdateTimeout{});
    if (result->status != 0)
        return Error(platform::FileError::corruptFile());
    return {};
}

struct Door {
    LiveUpdateDoor::Options options;
    std::shared_ptr<Downloads> downloads;
    SidecarSignatures sidecars{std::make_shared<DiskFileSystem>()};

    void guard(const ItemPath& path, const char* operation) const
    {
        if (options.testHost && !LiveUpdateDoor::passesTestHostRule(path))
            refuseUnderTestHost(operation);
    }

    platform::Result<std::vector<ItemPath>, Error> unpack(const ItemPath& archive, UpdateRoute::Archive kind,
                                                          const ItemPath& into, std::stop_token stop) const
    {
        guard(archive, "unpack");
        guard(into, "unpack");
        if (auto made = platform::files::createFolders(into.string()); !made)
            return Error(made.error());
        const auto& tools = options.tools;
        const double limit = options.toolTimeout;
        switch (kind) {
        case UpdateRoute::Archive::zip:
            if (auto run = unpackRun(tools.ditto, {"-x", "-k", archive.string(), into.string()}, limit, stop); !run)
                return run.error();
            break;
        case UpdateRoute::Archive::tar:
            if (auto run = unpackRun(tools.tar, {"-xf", archive.string(), "-C", into.string()}, limit, stop); !run)
                return run.error();
            break;
        case UpdateRoute::Archive::dmg: {
            const ItemPath mount = into.parent().appending("mount-" + platform::UUID::random().string().substr(0, 8));
            if (auto made = platform::files::createFolders(mount.string()); !made)
                return Error(made.error());
            if (auto attached = unpackRun(tools.hdiutil,
                                          {"attach", "-nobrowse", "-readonly", "-noautoopen", "-noverify", "-mountpoint",
                                           mount.string(), archive.string()},
                                          limit, stop);
                !attached)
                return attached.error();
            std::optional<Error> failure;
            for (const auto& app : LiveUpdateDoor::appsOf(mount)) {
                if (auto copied = unpackRun(tools.ditto, {app.string(), into.appending(app.name()).string()}, limit, stop);
                    !copied) {
                    failure = copied.error();
                    break;
                }
            }
            // A detach is forced and its answer does not matter: the image is read-only and mounted
            // without browsing, and the mount point is left for the work folder's owner.
            (void)Tool::run(tools.hdiutil, {"detach", mount.string(), "-force"}, 30, {});
            if (failure)
                return *failure;
            break;
        }
        }
        return LiveUpdateDoor::appsOf(into);
    }

    platform::Result<ItemPath, Error> workFolder(const ItemPath& item) const
    {
        // Beside the item, so the final swap is a rename on one volume; hidden, so no listing of the
        // item's folder takes it for an app.
        std::string pattern = item.parent().appending(".Uninstall-update-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return Error(platform::files::writeError(errno, item.parent().string()));
        const ItemPath folder(pattern);
        guard(folder, "workFolder");
        return folder;
    }

    bool meetsTeam(const ItemPath& app, const std::string& team) const
    {
        if (!LiveUpdateDoor::isTeamText(team))
            return false;
        if (!options.fixture)
            return false;
        const auto facts = sidecars.facts(app);
        return facts.teamID && *facts.teamID == team;
    }

    bool gatekeeper(const ItemPath& app, std::stop_token stop) const
    {
        if (options.fixture)
            return sidecars.facts(app).notarized;
        const auto result = Tool::run(options.tools.spctl, {"--assess", "--type", "execute", app.string()}, 30,
                                      {.stop = std::move(stop)});
        return result && result->status == 0;
    }

    std::optional<UpdateDoor::BrewRun> brew(const std::vector<std::string>& arguments, double limit, std::stop_token stop) const
    {
        if (!options.brewPath)
            return std::nullopt;
        guard(ItemPath(*options.brewPath), "brew");
        const auto result = Tool::run(*options.brewPath, arguments, limit,
                                      {.environment = Homebrew::environment(arguments), .stop = std::move(stop)});
        if (!result)
            return std::nullopt;
        return UpdateDoor::BrewRun{result->status, result->output};
    }
};

} // namespace

UpdateDoor LiveUpdateDoor::make(Options options)
{
    auto door = std::make_shared<Door>();
    door->downloads = std::make_shared<Downloads>(options.fixture, options.requestTimeout, options.testHost);
    door->options = std::move(options);
    const TrashRef trash = door->options.trash;
    const UpdateDoor::Open open = door->options.open;

    return UpdateDoor(
        [door](const platform::URL& url, const ItemPath& destination, std::int64_t limit,
               std::function<void(double)> progress, std::stop_token stop) {
            return door->downloads->get(url, destination, limit, progress, std::move(stop));
        },
        [](const ItemPath& path) -> std::optional<std::int64_t> {
            struct statvfs volume{};
            if (::statvfs(path.string().c_str(), &volume) != 0)
                return std::nullopt;
            return std::int64_t(volume.f_bavail) * std::int64_t(volume.f_frsize);
        },
        [](const ItemPath& path) { return platform::FileBytes::map(path.string()); },
        [door](const ItemPath& archive, UpdateRoute::Archive kind, const ItemPath& into, std::stop_token stop) {
            return door->unpack(archive, kind, into, std::move(stop));
        },
        [door](const ItemPath& bundle) { return door->options.reader.read(bundle); },
        [door](const ItemPath& app, const std::string& team) { return door->meetsTeam(app, team); },
        [door](const ItemPath& app, std::stop_token stop) { return door->gatekeeper(app, std::move(stop)); },
        trash,
        [door](const ItemPath& from, const ItemPath& to) -> platform::Result<void, Error> {
            door->guard(from, "move");
            door->guard(to, "move");
            if (auto moved = platform::files::moveWithoutReplacing(from.string(), to.string()); !moved)
                return Error(moved.error());
            return {};
        },
        [door](const ItemPath& first, const ItemPath& second) -> platform::Result<void, Error> {
            door->guard(first, "exchange");
            door->guard(second, "exchange");
            if (auto swapped = platform::files::exchange(first.string(), second.string()); !swapped)
                return Error(swapped.error());
            return {};
        },
        [door](const ItemPath& item) { return door->workFolder(item); },
        [door](const AppIdentity& app) {
            if (door->options.testHost)
                refuseUnderTestHost("running");
            return !door->options.processes.inside(app.path).empty();
        },
        [door](const AppIdentity& app) {
            if (door->options.testHost)
                refuseUnderTestHost("quit");
            door->options.processes.terminate(app.path);
        },
        [door](const ItemPath& app) {
            if (door->options.testHost)
                refuseUnderTestHost("launch");
            if (door->options.launch)
                door->options.launch(app);
        },
        [door](const std::vector<std::string>& arguments, double limit, std::stop_token stop) {
            return door->brew(arguments, limit, std::move(stop));
        },
        [open](const platform::URL& url, std::stop_token stop) { return open ? open(url, std::move(stop)) : false; },
        UpdateDoor::standardQuitWait);
}

std::vector<ItemPath> LiveUpdateDoor::appsOf(const ItemPath& folder)
{
    std::vector<ItemPath> apps;
    const auto names = entriesOf(folder.string());
    if (!names)
        return apps;
    for (const auto& name : *names) {
        if (name.starts_with("."))
            continue;
        const ItemPath entry = folder.appending(name);
        if (name.ends_with(".app")) {
            if (!isLink(entry.string()))
                apps.push_back(entry);
            continue;
        }
        if (!isFolderFollowingLinks(entry.string()) || isLink(entry.string()))
            continue;
        for (const auto& inner : entriesOf(entry.string()).value_or(std::vector<std::string>{})) {
            const ItemPath app = entry.appending(inner);
            if (inner.ends_with(".app") && !isLink(app.string()))
                apps.push_back(app);
        }
    }
    std::ranges::sort(apps, [](const ItemPath& a, const ItemPath& b) { return a.string() < b.string(); });
    return apps;
}

bool LiveUpdateDoor::passesTestHostRule(const ItemPath& path)
{
    if (hasDotParts(path.string()))
        return false;
    // The nearest existing folder with its links resolved, and the missing tail put back.
    std::optional<std::string> base;
    ItemPath existing = path;
    std::vector<std::string> tail;
    while (!(base = resolved(existing.string()))) {
        if (existing.isRoot())
            return false;
        tail.insert(tail.begin(), existing.name());
        existing = existing.parent();
    }
    const std::string full = ItemPath(*base).appending(tail).string();
    const auto temporary = resolved(platform::process::temporaryFolder());
    const auto home = resolved(platform::process::homeFolder());
    return (temporary && full.starts_with(*temporary + "/")) || (home && full.starts_with(*home + "/Library/Caches/Tessary/"));
}

std::string LiveUpdateDoor::besideThisProgram(const std::string& name)
{
    const std::string program = platform::process::executablePath();
    if (program.empty())
        return name;
    return ItemPath(program).parent().appending(name).string();
}

bool LiveUpdateDoor::isTeamText(const std::string& team)
{
    return std::ranges::all_of(team, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

} // namespace uninstall
