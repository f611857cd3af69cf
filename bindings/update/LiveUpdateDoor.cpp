/*
 * Carries out the system side of an app update: fetching and unpacking an archive, examining the
 * app inside, swapping bundles, and quitting or launching an app. The steps meet in a hidden work
 * folder made beside the installed item, which is later recognised by its name alone, both for
 * removal and for finding leftovers. External programs run through `Tool::run` with a time limit,
 * and file changes go through `platform::files` or direct system calls. Callers choose the order
 * of the steps; the door keeps only its options, the downloader and the sidecar reader. Under a
 * test host, `guard` or `refuseUnderTestHost` stops the program before an operation can touch live
 * files or processes.
 */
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
#include <ftw.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace uninstall {

namespace {

using Error = UpdateDoor::Error;

/// The entry names of a folder; nothing when it cannot be listed.
std::optional<std::vector<std::string>> entriesOf(const std::string& folder)
{
    // The pointer closes the folder on each way out; for a null pointer the deleter is not called,
    // so a failed `opendir` needs no special care.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return std::nullopt;
    std::vector<std::string> names;
    // A read error ends the loop just as the end of the folder does, so the list may then be
    // short. Names are copied because the next `readdir` may overwrite the entry.
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// False also when nothing can be looked at, so a false answer does not prove that the path exists.
bool isLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isFolderFollowingLinks(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// `realpath` fails unless the whole path exists, and `passesTestHostRule` relies on that to find
// where the existing part of a path ends.
std::optional<std::string> resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string(buffer);
}

/// One run of an unpacking tool, as the install flow tells its failures apart: a tool that did not
/// start or overran its time is a time-out, one that failed means the archive is not what it should be.
platform::Result<void, Error> unpackRun(const std::string& tool, const std::vector<std::string>& arguments,
                                        double limit, std::stop_token stop)
{
    // The limit covers this one run. An unpacking of several runs, such as the check and the
    // extraction of a tar, can take that long for each of them.
    const auto result = Tool::run(tool, arguments, limit, {.stop = std::move(stop)});
    if (!result)
        return Error(UpdateTimeout{});
    if (result->status != 0)
        return Error(platform::FileError::corruptFile());
    return {};
}

} // namespace

// `options` is moved from first, so the downloader must be built from `options_`; reading the
// parameter there would find emptied values. The downloader gets the test host flag itself, which
// is why `download` calls no `guard`.
LiveUpdateDoor::LiveUpdateDoor(Options options)
    : options_(std::move(options)),
      downloads_(std::make_shared<Downloads>(options_.fixture, options_.requestTimeout, options_.testHost)),
      sidecars_(std::make_shared<DiskFileSystem>())
{
}

std::shared_ptr<LiveUpdateDoor> LiveUpdateDoor::make(Options options)
{
    return std::make_shared<LiveUpdateDoor>(std::move(options));
}

void LiveUpdateDoor::refuseUnderTestHost(const char* operation)
{
    platform::fatal(std::string(operation) + " under the test host: a test reached the live system calls");
}

// Does nothing outside a test host. Inside one, a path that fails `passesTestHostRule` ends the
// program rather than returning an error, so a caller cannot swallow the refusal.
void LiveUpdateDoor::guard(const ItemPath& path, const char* operation) const
{
    if (options_.testHost && !passesTestHostRule(path))
        refuseUnderTestHost(operation);
}

platform::Result<void, Error> LiveUpdateDoor::download(const platform::URL& url, const ItemPath& destination,
                                                       std::int64_t limit, std::function<void(double)> progress,
                                                       std::stop_token stop) const
{
    return downloads_->get(url, destination, limit, progress, std::move(stop));
}

std::optional<std::int64_t> LiveUpdateDoor::freeSpace(const ItemPath& path) const
{
    struct statvfs volume {};
    if (::statvfs(path.string().c_str(), &volume) != 0)
        return std::nullopt;
    // Counts the blocks open to ordinary users, not those reserved for root, in units of the
    // fragment size: 1000 blocks of 4096 bytes give 4,096,000 bytes.
    return std::int64_t(volume.f_bavail) * std::int64_t(volume.f_frsize);
}

std::optional<platform::FileBytes> LiveUpdateDoor::bytes(const ItemPath& path) const
{
    return platform::FileBytes::map(path.string());
}

// Each kind ends with its apps below `into`, and the answer is read from that folder rather than
// from the tools' output. An archive without an app is therefore a success with an empty list,
// which the caller has to check. On failure, whatever was already written stays for the work
// folder's removal.
platform::Result<std::vector<ItemPath>, Error> LiveUpdateDoor::unpack(const ItemPath& archive,
                                                                      UpdateRoute::Archive kind, const ItemPath& into,
                                                                      std::stop_token stop) const
{
    guard(archive, "unpack");
    guard(into, "unpack");
    if (auto made = platform::files::createFolders(into.string()); !made)
        return Error(made.error());
    const auto& tools = options_.tools;
    const double limit = options_.toolTimeout;
    switch (kind) {
    case UpdateRoute::Archive::zip:
        if (auto run = unpackRun(tools.ditto, {"-x", "-k", archive.string(), into.string()}, limit, stop); !run)
            return run.error();
        break;
    case UpdateRoute::Archive::tar:
        // The system's tar writes whatever the archive holds: its members are judged first, by the
        // limits every unpacking keeps.
        if (auto checked = unpackRun(tools.ditto, {"--check-tar", archive.string(), into.string()}, limit, stop);
            !checked)
            return checked.error();
        // Whoever unpacks owns what lands, with the unpacker's own mask and no set-user or set-group
        // bit: run as root, a plain extraction would give an archive's member root's own identity.
        if (auto run = unpackRun(
                tools.tar, {"--no-same-owner", "--no-same-permissions", "-xf", archive.string(), "-C", into.string()},
                limit, stop);
            !run)
            return run.error();
        break;
    case UpdateRoute::Archive::dmg: {
        // The mount point lies beside `into`, not in it, so the final `appsOf(into)` cannot list
        // the image's own apps. The random part, eight characters, keeps a second unpacking from
        // meeting a mount point left by an earlier one.
        const ItemPath mount = into.parent().appending("mount-" + platform::UUID::random().string().substr(0, 8));
        if (auto made = platform::files::createFolders(mount.string()); !made)
            return Error(made.error());
        if (auto attached = unpackRun(tools.hdiutil,
                                      {"attach", "-nobrowse", "-readonly", "-noautoopen", "-noverify", "-mountpoint",
                                       mount.string(), archive.string()},
                                      limit, stop);
            !attached)
            return attached.error();
        // Held back instead of returned at once, because the image must be detached first whether
        // or not the copies worked. The detach also gets no stop token, so a cancelled update
        // still lets go of the image.
        std::optional<Error> failure;
        // Only apps are copied, not the rest of the image, and each lands directly in `into`: an
        // app found at "Extras/A.app" becomes "A.app" there.
        for (const auto& app : appsOf(mount)) {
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
    return appsOf(into);
}

std::optional<AppIdentity> LiveUpdateDoor::read(const ItemPath& bundle) const { return options_.reader.read(bundle); }

bool LiveUpdateDoor::meetsTeam(const ItemPath& app, const std::string& team) const
{
    if (!isTeamText(team))
        return false;
    if (!options_.fixture)
        return false;
    const auto facts = sidecars_.facts(app);
    return facts.teamID && *facts.teamID == team;
}

// With a fixture the sidecar's word decides and no tool runs. Otherwise only exit status 0 counts
// as accepted; a tool that did not start or ran out of time is a refusal, not an unknown.
bool LiveUpdateDoor::gatekeeper(const ItemPath& app, std::stop_token stop) const
{
    if (options_.fixture)
        return sidecars_.facts(app).notarized;
    const auto result =
        Tool::run(options_.tools.spctl, {"--assess", "--type", "execute", app.string()}, 30, {.stop = std::move(stop)});
    return result && result->status == 0;
}

// `options_.trash` must be set before this is called, since it is dereferenced without a look.
Trash& LiveUpdateDoor::trash() const { return *options_.trash; }

// Both ends are guarded, since a move changes the folder it leaves as well as the one it enters.
// Anything already at `to` makes it fail, so replacing an installed app is the work of `exchange`.
platform::Result<void, Error> LiveUpdateDoor::move(const ItemPath& from, const ItemPath& to) const
{
    guard(from, "move");
    guard(to, "move");
    if (auto moved = platform::files::moveWithoutReplacing(from.string(), to.string()); !moved)
        return Error(moved.error());
    return {};
}

platform::Result<void, Error> LiveUpdateDoor::exchange(const ItemPath& first, const ItemPath& second) const
{
    guard(first, "exchange");
    guard(second, "exchange");
    if (auto swapped = platform::files::exchange(first.string(), second.string()); !swapped)
        return Error(swapped.error());
    return {};
}

platform::Result<ItemPath, Error> LiveUpdateDoor::workFolder(const ItemPath& item) const
{
    // Beside the item, so the final swap is a rename on one volume; hidden, so no listing of the
    // item's folder takes it for an app.
    std::string pattern = item.parent().appending(std::string(workFolderPrefix) + "XXXXXX").string();
    // `mkdtemp` writes the chosen name into `pattern` itself and makes the folder for this user
    // alone. Its six replaced characters are the ones `isWorkFolderName` checks, so the template
    // and that check must change together.
    if (!::mkdtemp(pattern.data()))
        return Error(platform::files::writeError(errno, item.parent().string()));
    const ItemPath folder(pattern);
    guard(folder, "workFolder");
    return folder;
}

platform::Result<void, Error> LiveUpdateDoor::removeWorkFolder(const ItemPath& folder) const
{
    guard(folder, "removeWorkFolder");
    // The last barrier before a recursive delete: a folder whose name `workFolder` could not have
    // given is refused with EPERM, whatever the caller believes it to be.
    if (!isWorkFolderName(folder.name()))
        return Error(platform::files::writeError(EPERM, folder.string()));
    struct stat top {};
    // Looked at with `lstat`, so a link bearing a work folder's name is refused as not a folder
    // instead of being followed.
    if (::lstat(folder.string().c_str(), &top) != 0)
        return Error(platform::files::writeError(errno, folder.string()));
    if (!S_ISDIR(top.st_mode))
        return Error(platform::files::writeError(ENOTDIR, folder.string()));
    // Deepest first, links as links, and never into another volume; the first item that cannot go
    // is the error, and the rest is still removed where it can be.
    static thread_local int firstError;
    // `nftw` takes a plain function, which cannot capture, so the error travels through a static
    // variable. It is one per thread, which keeps parallel removals apart, and outlives the call,
    // hence the reset.
    firstError = 0;
    const auto erase = [](const char* path, const struct stat*, int kind, FTW*) {
        // The walk names a folder after its contents, as FTW_DP, when `rmdir` can succeed. Keeping
        // the first error reports the cause: a file refused with EPERM makes its folder fail with
        // ENOTEMPTY afterwards, and EPERM is what the caller sees. Returning 0 keeps the walk
        // going.
        const int failed = kind == FTW_DP ? ::rmdir(path) : ::unlink(path);
        if (failed != 0 && firstError == 0)
            firstError = errno;
        return 0;
    };
    if (::nftw(folder.string().c_str(), erase, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) != 0 && firstError == 0)
        firstError = errno;
    if (firstError != 0)
        return Error(platform::files::writeError(firstError, folder.string()));
    return {};
}

// Searches where `workFolder` would have made them, beside the app, and accepts only real folders,
// the same ones `removeWorkFolder` agrees to delete. A work folder still in use matches too, so
// the caller must know that no other update of a neighbouring item is under way. A parent that
// cannot be listed gives an empty list.
std::vector<ItemPath> LiveUpdateDoor::leftoverWorkFolders(const ItemPath& app) const
{
    std::vector<ItemPath> folders;
    const ItemPath parent = app.parent();
    for (const auto& name : entriesOf(parent.string()).value_or(std::vector<std::string>{})) {
        struct stat info {};
        const ItemPath entry = parent.appending(name);
        if (isWorkFolderName(name) && ::lstat(entry.string().c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            folders.push_back(entry);
    }
    std::ranges::sort(folders, [](const ItemPath& a, const ItemPath& b) { return a.string() < b.string(); });
    return folders;
}

bool LiveUpdateDoor::isWorkFolderName(std::string_view name)
{
    constexpr std::size_t letters = 6;
    // The length and the prefix are tested first, so `substr` never starts past the end of a short
    // name.
    return name.size() == workFolderPrefix.size() + letters && name.starts_with(workFolderPrefix) &&
           std::ranges::all_of(name.substr(workFolderPrefix.size()),
                               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Refused under a test host without asking for the path rule, as are `quit` and `launch`: they
// concern live processes, which no temporary folder keeps apart.
bool LiveUpdateDoor::running(const AppIdentity& app) const
{
    if (options_.testHost)
        refuseUnderTestHost("running");
    return !options_.processes.inside(app.path).empty();
}

void LiveUpdateDoor::quit(const AppIdentity& app) const
{
    if (options_.testHost)
        refuseUnderTestHost("quit");
    options_.processes.terminate(app.path);
}

void LiveUpdateDoor::launch(const ItemPath& app) const
{
    if (options_.testHost)
        refuseUnderTestHost("launch");
    if (options_.launch)
        options_.launch(app);
}

std::optional<UpdateDoor::BrewRun> LiveUpdateDoor::brew(const std::vector<std::string>& arguments, double limit,
                                                        std::stop_token stop) const
{
    if (!options_.brewPath)
        return std::nullopt;
    guard(ItemPath(*options_.brewPath), "brew");
    const auto result = Tool::run(*options_.brewPath, arguments, limit,
                                  {.environment = Homebrew::environment(arguments), .stop = std::move(stop)});
    if (!result)
        return std::nullopt;
    // A failing status is still an answer, passed on with its output; nothing is returned only
    // when no brew is configured or the run gave no result.
    return BrewRun{result->status, result->output};
}

bool LiveUpdateDoor::open(const platform::URL& url, std::stop_token stop) const
{
    return options_.open ? options_.open(url, std::move(stop)) : false;
}

std::chrono::milliseconds LiveUpdateDoor::quitWait() const { return standardQuitWait; }

// Looks at the folder and one level below it, for archives that wrap their app in a folder. Links
// are left out at both levels, so the "Applications" link usual in disk images does not bring in
// the installed apps. A bundle is not searched for further apps inside it. The result is sorted
// because `readdir` promises no order.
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
    // Must come first: a ".." in the part that does not exist yet would not be resolved below and
    // could lead out of the permitted folder after the prefix matched.
    if (hasDotParts(path.string()))
        return false;
    // The nearest existing folder with its links resolved, and the missing tail put back.
    std::optional<std::string> base;
    ItemPath existing = path;
    std::vector<std::string> tail;
    // Walks up until a folder exists, collecting names in front: for "T/a/b" where only "T"
    // exists, the tail grows from "b" to "a", "b", and is then appended to the resolved "T".
    while (!(base = resolved(existing.string()))) {
        if (existing.isRoot())
            return false;
        tail.insert(tail.begin(), existing.name());
        existing = existing.parent();
    }
    const std::string full = ItemPath(*base).appending(tail).string();
    // The permitted folders are resolved like the path, since on macOS the temporary folder is
    // usually reached through a link and the texts would not match otherwise. The closing "/"
    // keeps a neighbour such as "T2" from passing as "T", and the folder itself does not pass
    // either.
    const auto temporary = resolved(platform::process::temporaryFolder());
    const auto home = resolved(platform::process::homeFolder());
    return (temporary && full.starts_with(*temporary + "/")) ||
           (home && full.starts_with(*home + "/Library/Caches/Tessary/"));
}

// When the program's own path is unknown, the bare name is returned, and finding it is left to
// whoever runs it.
std::string LiveUpdateDoor::besideThisProgram(const std::string& name)
{
    const std::string program = platform::process::executablePath();
    if (program.empty())
        return name;
    return ItemPath(program).parent().appending(name).string();
}

bool LiveUpdateDoor::isTeamText(const std::string& team)
{
    return std::ranges::all_of(
        team, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

} // namespace uninstall
