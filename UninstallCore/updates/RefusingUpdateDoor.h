#pragma once

#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateDoor.h"

namespace uninstall {

/// The door that refuses everything but its Trash, for when no live door is given: download, move,
/// exchange, work folder and its removal fail with the "feature unsupported" file error; free space,
/// bytes, read and brew answer nothing; unpack answers no apps and no work folder is left over; every check and open
/// answers false; quit and launch do nothing; the quit wait is 20 seconds.
class RefusingUpdateDoor final : public UpdateDoor {
public:
    explicit RefusingUpdateDoor(TrashRef trash);

    platform::Result<void, Error> download(const platform::URL& url, const ItemPath& destination, std::int64_t limit,
                                           std::function<void(double)> progress, std::stop_token stop) const override;
    std::optional<std::int64_t> freeSpace(const ItemPath& path) const override;
    std::optional<platform::FileBytes> bytes(const ItemPath& path) const override;
    platform::Result<std::vector<ItemPath>, Error> unpack(const ItemPath& archive, UpdateRoute::Archive kind,
                                                          const ItemPath& into, std::stop_token stop) const override;
    std::optional<AppIdentity> read(const ItemPath& bundle) const override;
    bool meetsTeam(const ItemPath& bundle, const std::string& team) const override;
    bool gatekeeper(const ItemPath& bundle, std::stop_token stop) const override;
    /// The Trash given.
    Trash& trash() const override;
    platform::Result<void, Error> move(const ItemPath& from, const ItemPath& to) const override;
    platform::Result<void, Error> exchange(const ItemPath& first, const ItemPath& second) const override;
    platform::Result<ItemPath, Error> workFolder(const ItemPath& app) const override;
    platform::Result<void, Error> removeWorkFolder(const ItemPath& folder) const override;
    std::vector<ItemPath> leftoverWorkFolders(const ItemPath& app) const override;
    bool running(const AppIdentity& app) const override;
    void quit(const AppIdentity& app) const override;
    void launch(const ItemPath& app) const override;
    std::optional<BrewRun> brew(const std::vector<std::string>& arguments, double limit,
                                std::stop_token stop) const override;
    bool open(const platform::URL& url, std::stop_token stop) const override;
    std::chrono::milliseconds quitWait() const override;

private:
    TrashRef trash_;
};

} // namespace uninstall
