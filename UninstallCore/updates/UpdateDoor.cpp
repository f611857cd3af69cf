/*
 * Builds a door from one callable per operation plus a Trash and a quit wait. The first
 * constructor stores what it is given; the second delegates to it with callables that refuse or
 * answer nothing, so that only the Trash does real work.
 */
#include "UninstallCore/updates/UpdateDoor.h"

#include <utility>

namespace uninstall {

// Each parameter has the name of the member it fills: in the initializers the outer name is the
// member, the inner one the parameter. Inside a body the names would mean the moved-from
// parameters. `std::move` must stay qualified, because plain `move` names a parameter here.
UpdateDoor::UpdateDoor(Download download, FreeSpace freeSpace, Contents bytes, Unpack unpack, Read read,
                       MeetsTeam meetsTeam, Gatekeeper gatekeeper, TrashRef trash, Move move, Exchange exchange, WorkFolder workFolder,
                       Running running, Quit quit, Launch launch, Brew brew, Open open,
                       std::chrono::milliseconds quitWait)
    : download(std::move(download)),
      freeSpace(std::move(freeSpace)),
      bytes(std::move(bytes)),
      unpack(std::move(unpack)),
      read(std::move(read)),
      meetsTeam(std::move(meetsTeam)),
      gatekeeper(std::move(gatekeeper)),
      trash(std::move(trash)),
      move(std::move(move)),
      exchange(std::move(exchange)),
      workFolder(std::move(workFolder)),
      running(std::move(running)),
      quit(std::move(quit)),
      launch(std::move(launch)),
      brew(std::move(brew)),
      open(std::move(open)),
      quitWait(quitWait)
{
}

// The arguments are matched by position and must follow the first constructor's order. Unpack
// succeeds with an empty list while the other Result operations fail, and `running` answers false,
// so a wait for quitting ends at once.
UpdateDoor::UpdateDoor(TrashRef trash)
    : UpdateDoor(
          [](const platform::URL&, const ItemPath&, std::int64_t, std::function<void(double)>, std::stop_token)
              -> platform::Result<void, Error> { return Error(platform::FileError::unsupported()); },
          [](const ItemPath&) -> std::optional<std::int64_t> { return std::nullopt; },
          [](const ItemPath&) -> std::optional<platform::FileBytes> { return std::nullopt; },
          [](const ItemPath&, UpdateRoute::Archive, const ItemPath&, std::stop_token)
              -> platform::Result<std::vector<ItemPath>, Error> { return std::vector<ItemPath>{}; },
          [](const ItemPath&) -> std::optional<AppIdentity> { return std::nullopt; },
          [](const ItemPath&, const std::string&) { return false; },
          [](const ItemPath&, std::stop_token) { return false; },
          std::move(trash),
          [](const ItemPath&, const ItemPath&) -> platform::Result<void, Error> {
              // The explicit return type is what turns the bare Error into a failed Result.
              return Error(platform::FileError::unsupported());
          },
          [](const ItemPath&, const ItemPath&) -> platform::Result<void, Error> {
              // Exchange has the same signature as move above, so swapping the two arguments would
              // still compile.
              return Error(platform::FileError::unsupported());
          },
          [](const ItemPath&) -> platform::Result<ItemPath, Error> { return Error(platform::FileError::unsupported()); },
          [](const AppIdentity&) { return false; },
          [](const AppIdentity&) {},
          [](const ItemPath&) {},
          [](const std::vector<std::string>&, double, std::stop_token) -> std::optional<BrewRun> { return std::nullopt; },
          [](const platform::URL&, std::stop_token) { return false; },
          standardQuitWait)
{
}

} // namespace uninstall
