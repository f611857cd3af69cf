/*
 * Fills each function in `ops` with a lambda that passes its arguments on to the door below, so an
 * untouched operation behaves as that door does. The Trash constructor builds a refusing door and
 * hands it to the other constructor, which does all the wiring.
 */
#include "testsupport/mac/TestUpdateDoor.h"

#include "UninstallCore/updates/RefusingUpdateDoor.h"

#include <utility>

namespace testsupport {

using namespace uninstall;

TestUpdateDoor::TestUpdateDoor(TrashRef trash) : TestUpdateDoor(std::make_shared<RefusingUpdateDoor>(std::move(trash)))
{
}

// `over` must not be null: the body calls quitWait() through it at once.
TestUpdateDoor::TestUpdateDoor(std::shared_ptr<const UpdateDoor> over) : over_(std::move(over))
{
    // `door` is a reference, but each `[door]` capture copies the shared_ptr itself, so every
    // lambda owns a share of the door below and none holds `this`. A function copied out of `ops`
    // therefore keeps working after this object is gone.
    const auto& door = over_;
    ops.download = [door](const platform::URL& url, const ItemPath& destination, std::int64_t limit,
                          std::function<void(double)> progress, std::stop_token stop) {
        return door->download(url, destination, limit, std::move(progress), std::move(stop));
    };
    ops.freeSpace = [door](const ItemPath& path) { return door->freeSpace(path); };
    ops.bytes = [door](const ItemPath& path) { return door->bytes(path); };
    ops.unpack = [door](const ItemPath& archive, UpdateRoute::Archive kind, const ItemPath& into,
                        std::stop_token stop) { return door->unpack(archive, kind, into, std::move(stop)); };
    ops.read = [door](const ItemPath& bundle) { return door->read(bundle); };
    ops.meetsTeam = [door](const ItemPath& bundle, const std::string& team) { return door->meetsTeam(bundle, team); };
    ops.gatekeeper = [door](const ItemPath& bundle, std::stop_token stop) {
        return door->gatekeeper(bundle, std::move(stop));
    };
    ops.move = [door](const ItemPath& from, const ItemPath& to) { return door->move(from, to); };
    ops.exchange = [door](const ItemPath& first, const ItemPath& second) { return door->exchange(first, second); };
    ops.workFolder = [door](const ItemPath& app) { return door->workFolder(app); };
    ops.removeWorkFolder = [door](const ItemPath& folder) { return door->removeWorkFolder(folder); };
    ops.leftoverWorkFolders = [door](const ItemPath& app) { return door->leftoverWorkFolders(app); };
    ops.running = [door](const AppIdentity& app) { return door->running(app); };
    ops.quit = [door](const AppIdentity& app) { door->quit(app); };
    ops.launch = [door](const ItemPath& app) { door->launch(app); };
    ops.brew = [door](const std::vector<std::string>& arguments, double limit, std::stop_token stop) {
        return door->brew(arguments, limit, std::move(stop));
    };
    ops.open = [door](const platform::URL& url, std::stop_token stop) { return door->open(url, std::move(stop)); };
    // Unlike the functions, this is a value read once here: a later change in the door below does
    // not show through.
    ops.quitWait = door->quitWait();
}

} // namespace testsupport
