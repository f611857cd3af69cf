/*
 * Implements an update door without effects of its own: apart from handing out the Trash it was
 * given, each operation answers at once with a failure, an empty value or false. Arguments are
 * ignored, so stop tokens, limits and progress callbacks play no part. Operations that return a
 * Result share one error helper, except unpack, which succeeds with an empty list.
 */
#include "UninstallCore/updates/RefusingUpdateDoor.h"

#include <utility>

namespace uninstall {

namespace {

using UnpackedApps = platform::Result<std::vector<ItemPath>, UpdateDoor::Error>;

// Wraps the file error in the door's error variant, which each caller's return then turns into a
// failed Result.
UpdateDoor::Error unsupported() { return platform::FileError::unsupported(); }

} // namespace

RefusingUpdateDoor::RefusingUpdateDoor(TrashRef trash) : trash_(std::move(trash)) {}

platform::Result<void, UpdateDoor::Error> RefusingUpdateDoor::download(const platform::URL&, const ItemPath&,
                                                                       std::int64_t, std::function<void(double)>,
                                                                       std::stop_token) const
{
    return unsupported();
}

std::optional<std::int64_t> RefusingUpdateDoor::freeSpace(const ItemPath&) const { return std::nullopt; }

std::optional<platform::FileBytes> RefusingUpdateDoor::bytes(const ItemPath&) const { return std::nullopt; }

// Success with no apps rather than an error, so a caller that tests only for failure must also
// handle an empty list.
UnpackedApps RefusingUpdateDoor::unpack(const ItemPath&, UpdateRoute::Archive, const ItemPath&, std::stop_token) const
{
    return std::vector<ItemPath>{};
}

std::optional<AppIdentity> RefusingUpdateDoor::read(const ItemPath&) const { return std::nullopt; }

bool RefusingUpdateDoor::meetsTeam(const ItemPath&, const std::string&) const { return false; }

bool RefusingUpdateDoor::gatekeeper(const ItemPath&, std::stop_token) const { return false; }

// Dereferenced without a check, so the reference given to the constructor must not be null.
Trash& RefusingUpdateDoor::trash() const { return *trash_; }

platform::Result<void, UpdateDoor::Error> RefusingUpdateDoor::move(const ItemPath&, const ItemPath&) const
{
    return unsupported();
}

platform::Result<void, UpdateDoor::Error> RefusingUpdateDoor::exchange(const ItemPath&, const ItemPath&) const
{
    return unsupported();
}

platform::Result<ItemPath, UpdateDoor::Error> RefusingUpdateDoor::workFolder(const ItemPath&) const
{
    return unsupported();
}

platform::Result<void, UpdateDoor::Error> RefusingUpdateDoor::removeWorkFolder(const ItemPath&) const
{
    return unsupported();
}

std::vector<ItemPath> RefusingUpdateDoor::leftoverWorkFolders(const ItemPath&) const { return {}; }

// With false here, quitAndWait over this door skips its loop and returns true without sleeping,
// however long quitWait is.
bool RefusingUpdateDoor::running(const AppIdentity&) const { return false; }

void RefusingUpdateDoor::quit(const AppIdentity&) const {}

void RefusingUpdateDoor::launch(const ItemPath&) const {}

std::optional<UpdateDoor::BrewRun> RefusingUpdateDoor::brew(const std::vector<std::string>&, double,
                                                            std::stop_token) const
{
    return std::nullopt;
}

bool RefusingUpdateDoor::open(const platform::URL&, std::stop_token) const { return false; }

std::chrono::milliseconds RefusingUpdateDoor::quitWait() const { return standardQuitWait; }

} // namespace uninstall
