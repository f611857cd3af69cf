/*
 * Moves items into a Trash folder and back out by renames that refuse to replace what is at the
 * target. The way in checks the volume, finds the Trash folder, computes a free name and renames,
 * starting again from the name when another item took it first. The ways out share one rename,
 * tried once, whose error number is sorted into a failure kind. Nothing is remembered between
 * calls, and a look at the disk may be outdated by the time of the move, so the rename has the
 * last word.
 */
#include "TessaryKit/files/TrashMove.h"

#include "platform/files/Files.h"
#include "platform/files/TrashFolder.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/FileNames.h"

#include <cerrno>
#include <string>
#include <utility>

namespace tessary {

namespace {

// A Trash folder taken by another mover between our look and our rename gets the next free name; a
// folder that keeps filling faster than this is no Trash to wait for.
constexpr int trashAttempts = 100;

platform::Result<std::string> trashFolderFor(const TrashMove::Path& url, const TrashMove::Context& context)
{
    return platform::files::trashFolder(url.string(), context.home.string(), context.user);
}

} // namespace

TrashMove::Context TrashMove::Context::live()
{
    return Context{
        .home = platform::process::homeFolder(),
        .user = platform::process::userID(),
        .volumeIsReadOnly = [](const Path& url) { return platform::files::isOnReadOnlyVolume(url.string()); },
    };
}

bool TrashMove::exists(const Path& url) { return platform::files::device(url.string(), false).has_value(); }

bool TrashMove::sameVolume(const Path& item, const Path& folder)
{
    const auto itemDevice = platform::files::device(item.string(), false);
    const auto folderDevice = platform::files::device(folder.string(), true);
    // Two empty optionals would compare equal, so both devices must be known before they are
    // compared.
    return itemDevice && folderDevice && *itemDevice == *folderDevice;
}

bool TrashMove::canTrash(const Path& url, const Context& context)
{
    // An unset test and a test without an answer both leave this empty, and empty is unequal to
    // false, so only a volume known to be writable goes on.
    const auto readOnly = context.volumeIsReadOnly ? context.volumeIsReadOnly(url) : std::nullopt;
    if (readOnly != false)
        return false;
    return trashFolderFor(url, context).ok();
}

platform::Result<TrashMove::Path, TrashMove::Error> TrashMove::trash(const Path& url, const Context& context)
{
    // The system's own move tells a missing item as such; the volume checks below need the item there.
    if (!TrashMove::exists(url)) {
        auto missing = platform::FileError::noSuchFile(
            std::string("The file “").append(url.filename().string()).append("” doesn’t exist."));
        missing.posixCode = ENOENT;
        return Error(std::move(missing));
    }
    if (!canTrash(url, context))
        return Error(Failure::noTrash());
    const auto folder = trashFolderFor(url, context);
    if (!folder)
        return Error(folder.error());
    const std::string name = url.filename().string();
    for (int attempt = 0;; ++attempt) {
        // Looked up anew on each pass: after a lost race the name just tried is taken, and the
        // search goes on to the next number.
        const Path landed = freeName(name, folder.value(), TrashMove::exists);
        const auto moved = platform::files::moveWithoutReplacing(url.string(), landed.string());
        if (moved)
            return landed;
        // Only a taken name is worth another pass; the hundredth collision in a row returns its
        // own error.
        if (moved.error().posixCode != EEXIST || attempt + 1 == trashAttempts)
            return Error(moved.error());
    }
}

platform::Result<void, TrashMove::Error> TrashMove::restore(const Path& item, const Path& former)
{
    if (TrashMove::exists(former))
        return Error(Failure::occupied());
    if (auto made = platform::files::createFolders(former.parent_path().string()); !made)
        return Error(made.error());
    // An item that appeared at the former path since the check above still comes back as occupied.
    // Folders made on the way stay when the rename fails.
    if (auto moved = TrashMove::rename(item, former); !moved)
        return Error(moved.error());
    return {};
}

platform::Result<TrashMove::Path, TrashMove::Failure> TrashMove::moveInto(const Path& item, const Path& folder)
{
    // An item or folder whose device cannot be read ends here too, as sameVolume is then false.
    if (!sameVolume(item, folder))
        return Failure::otherVolume();
    const Path target = freeName(item.filename().string(), folder, TrashMove::exists);
    if (auto moved = TrashMove::rename(item, target); !moved)
        return moved.error();
    return target;
}

TrashMove::Path TrashMove::freeName(std::string_view name, const Path& folder,
                                    const std::function<bool(const Path&)>& exists)
{
    Path candidate = folder / name;
    const std::string stem = platform::deletingPathExtension(name);
    const std::string extension = platform::pathExtension(name);
    // Counting starts at 2 because the plain name stands for the first. The loop has no upper
    // limit, so the test must call some name free.
    for (std::int64_t counter = 2; exists(candidate); ++counter) {
        std::string numbered = stem + " " + std::to_string(counter);
        if (!extension.empty())
            numbered.append(".").append(extension);
        candidate = folder / numbered;
    }
    return candidate;
}

platform::Result<void, TrashMove::Failure> TrashMove::rename(const Path& from, const Path& to)
{
    const auto moved = platform::files::moveWithoutReplacing(from.string(), to.string());
    if (moved)
        return {};
    switch (const int code = moved.error().posixCode) {
    case EEXIST:
        return Failure::occupied();
    case EXDEV:
        return Failure::otherVolume();
    default:
        return Failure::failed(code);
    }
}

} // namespace tessary
