/*
 * Answers one request at a time with the rights of root. The policy judges a request before
 * anything is done, then the verb picks the work: two verbs run a system tool, two just report,
 * and a move to the Trash carries on below the switch. The tool runner and the Trash lookup are
 * reached through replaceable function members, which is how a test host gets versions that stop
 * the program. Finding the Trash folder may also make it, so its owner and path are checked
 * afterwards, right before the move.
 */
#include "bindings/helper/HelperService.h"

#include "UninstallCore/trash/TrashNames.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/process/ChildProcess.h"
#include "platform/base/Fatal.h"
#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"

#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uninstall {

namespace {

HelperReply refused(HelperRefusal refusal) { return HelperReply{.refusal = refusal}; }

HelperReply failure(std::string detail)
{
    return HelperReply{.refusal = HelperRefusal::failed, .detail = std::move(detail)};
}

/// Makes a folder's path below an open folder one name at a time, each opened without following a link,
/// so no link planted on the way leads root's folder elsewhere. Only the last folder, when made here,
/// gets the user as its owner and mode 0700; the ones on the way stay root's.
void makeFolders(int top, const std::vector<std::string>& names, std::uint32_t user)
{
    // The loop closes each folder it leaves, so it starts from a duplicate and the caller's own
    // descriptor stays open.
    int current = ::dup(top);
    for (std::size_t i = 0; i < names.size() && current >= 0; ++i) {
        const bool last = i + 1 == names.size();
        // A failure here is often just a folder that exists already, so it is not an error;
        // opening the name decides. `made` then stays false, and an existing folder keeps its
        // owner and mode.
        const bool made = ::mkdirat(current, names[i].c_str(), last ? 0700 : 0755) == 0;
        const int next = ::openat(current, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Owner and mode are set through the open descriptor, so they land on the folder that was
        // opened even if the name is changed meanwhile. The umask can take bits from mkdirat's
        // mode but not from fchmod's.
        if (last && made && next >= 0) {
            (void)!::fchown(next, user, static_cast<gid_t>(-1));
            (void)!::fchmod(next, 0700);
        }
        ::close(current);
        // A failed open leaves -1 here, which ends the loop and skips the last close.
        current = next;
    }
    if (current >= 0)
        ::close(current);
}

/// The home folder of a user's account; nothing for a user without one.
std::optional<std::string> homeOf(std::uint32_t user)
{
    // The entry's strings live in this buffer, so the folder is copied into a string before
    // returning.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

} // namespace

HelperReply HelperService::handle(const HelperRequest& request, std::uint32_t caller) const
{
    // The cases below dereference the label, receipt and path without a check, so a request
    // lacking the field its verb needs has to be turned away here.
    if (const auto refusal = policy.refusalFor(request, *fs))
        return refused(*refusal);

    switch (request.verb) {
    case HelperVerb::stopService: {
        const auto status = run("/bin/launchctl", {"bootout", "system/" + *request.label});
        return status == 0 ? HelperReply{} : failure("launchctl " + std::to_string(status));
    }
    case HelperVerb::forgetReceipt: {
        const auto status = run("/usr/sbin/pkgutil", {"--forget", *request.receipt});
        return status == 0 ? HelperReply{} : failure("pkgutil " + std::to_string(status));
    }
    case HelperVerb::size: {
        HelperReply reply;
        reply.size = fs->size(ItemPath(*request.path));
        return reply;
    }
    case HelperVerb::version: {
        HelperReply reply;
        reply.version = std::string(helperVersion);
        return reply;
    }
    case HelperVerb::trash:
        break;
    }

    const ItemPath source(*request.path);
    const auto folder = trashFolder(source, caller);
    if (!folder)
        return failure("no Trash on that volume");
    // Errors while making the folder were dropped, so this is where a missing one shows, along
    // with one that belongs to another user or is reached through a link.
    const auto node = fs->node(*folder);
    if (!node || !node->isFolder() || node->owner != caller || fs->hasLinkAbove(*folder))
        return failure("the Trash folder is not the caller's");
    // Another process can take the free name before the move, hence a move that does not replace.
    const ItemPath destination = TrashNames::free(
        source.name(), *folder, [&](const ItemPath& candidate) { return fs->node(candidate).has_value(); });
    if (auto moved = platform::files::moveWithoutReplacing(source.string(), destination.string()); !moved)
        return failure(std::strerror(moved.error().posixCode));
    HelperReply reply;
    reply.trashed = destination.string();
    return reply;
}

std::int32_t HelperService::runTool(const std::string& executable, const std::vector<std::string>& arguments)
{
    auto child = ChildProcess::start({.executable = executable, .arguments = arguments});
    // The caller sees this as a tool status, so a launchctl that cannot start is answered with
    // "launchctl -1".
    if (!child)
        return -1;
    return child.value().wait().status();
}

std::optional<ItemPath> HelperService::trashFolderFor(const ItemPath& item, std::uint32_t user, const ItemPath& home)
{
    struct stat itemInfo {};
    // Looks at the item itself, not at what it points to, so a link counts as lying on the volume
    // that holds the link.
    if (::lstat(item.string().c_str(), &itemInfo) != 0)
        return std::nullopt;
    struct stat homeInfo {};
    if (::stat(home.string().c_str(), &homeInfo) == 0 && homeInfo.st_dev == itemInfo.st_dev)
        return home.appending(".Trash");

    // The volume's top: the highest folder above the item that still lies on its volume.
    ItemPath volume = item.parent();
    struct stat info {};
    // An item that is itself a mount point has another device number than its parent, so it gets
    // no Trash folder.
    if (::stat(volume.string().c_str(), &info) != 0 || info.st_dev != itemInfo.st_dev)
        return std::nullopt;
    // For "/Volumes/Disk/a/b" the climb starts at "/Volumes/Disk/a", moves to "/Volumes/Disk" and
    // stops there, as "/Volumes" lies on another device. User 501 then gets
    // "/Volumes/Disk/.Trashes/501".
    while (!volume.isRoot()) {
        if (::stat(volume.parent().string().c_str(), &info) != 0 || info.st_dev != itemInfo.st_dev)
            break;
        volume = volume.parent();
    }
    const std::string own = std::to_string(user);
    if (const int top = ::open(volume.string().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); top >= 0) {
        makeFolders(top, {".Trashes", own}, user);
        ::close(top);
    }
    return volume.appending(".Trashes").appending(own);
}

std::optional<ItemPath> HelperService::callersTrash(const ItemPath& item, std::uint32_t user)
{
    const auto home = homeOf(user);
    if (!home)
        return std::nullopt;
    return trashFolderFor(item, user, ItemPath(*home));
}

HelperService HelperService::live(bool testHost)
{
    const auto temporary = platform::process::temporaryFolder();
    // The members are filled by position, so these must keep the order in which the header
    // declares them.
    HelperService service{
        HelperPolicy(Roots::live("/var/empty", temporary, {}), true),
        std::make_shared<DiskFileSystem>(),
        runTool,
        callersTrash,
    };
    if (testHost) {
        service.run = [](const std::string&, const std::vector<std::string>&) -> std::int32_t {
            platform::fatal("the helper may not run the system's tools inside a test host");
        };
        service.trashFolder = [](const ItemPath&, std::uint32_t) -> std::optional<ItemPath> {
            platform::fatal("the helper may not move items inside a test host");
        };
    }
    return service;
}

} // namespace uninstall
