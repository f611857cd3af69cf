/*
 * Puts a table of replaceable functions between the callers of an update door and another door. A
 * call lands in an override here, which runs the function of the same name in `ops`; until a test
 * assigns another, that function passes the call on to the door below. Two members differ: trash()
 * goes straight to that door, and quitWait() returns a plain value. Calls the lower door makes to
 * its own methods do not come back through `ops`.
 */
#pragma once

#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateDoor.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace testsupport {

/// An update door whose operations a test replaces one at a time: each is a function of `ops`, which
/// starts as the same operation of the door it stands over (the refusing door over a Trash, or any
/// other, such as the live door), so a test changes only what it looks at. Its Trash is that door's.
class TestUpdateDoor final : public uninstall::UpdateDoor {
public:
    using ItemPath = uninstall::ItemPath;
    using AppIdentity = uninstall::AppIdentity;

    // The signatures follow the overrides below, so a replacement takes the same arguments and
    // gives the same result type. A function must not be left empty, since calling an empty
    // std::function throws std::bad_function_call.
    struct Operations {
        std::function<platform::Result<void, Error>(const platform::URL& url, const ItemPath& destination,
                                                    std::int64_t limit, std::function<void(double)> progress,
                                                    std::stop_token stop)>
            download;
        std::function<std::optional<std::int64_t>(const ItemPath& path)> freeSpace;
        std::function<std::optional<platform::FileBytes>(const ItemPath& path)> bytes;
        std::function<platform::Result<std::vector<ItemPath>, Error>(
            const ItemPath& archive, uninstall::UpdateRoute::Archive kind, const ItemPath& into, std::stop_token stop)>
            unpack;
        std::function<std::optional<AppIdentity>(const ItemPath& bundle)> read;
        std::function<bool(const ItemPath& bundle, const std::string& team)> meetsTeam;
        std::function<bool(const ItemPath& bundle, std::stop_token stop)> gatekeeper;
        std::function<platform::Result<void, Error>(const ItemPath& from, const ItemPath& to)> move;
        std::function<platform::Result<void, Error>(const ItemPath& first, const ItemPath& second)> exchange;
        // Nothing here links the three work folder functions: a folder made by a replaced
        // workFolder does not show up in leftoverWorkFolders by itself, so a test that needs them
        // to agree replaces them together.
        std::function<platform::Result<ItemPath, Error>(const ItemPath& app)> workFolder;
        std::function<platform::Result<void, Error>(const ItemPath& folder)> removeWorkFolder;
        std::function<std::vector<ItemPath>(const ItemPath& app)> leftoverWorkFolders;
        // Separate from quit: a replaced quit that only records its call leaves this answer as it
        // was, so a test that acts out an app closing changes both, for example through one shared
        // flag.
        std::function<bool(const AppIdentity& app)> running;
        std::function<void(const AppIdentity& app)> quit;
        std::function<void(const ItemPath& app)> launch;
        std::function<std::optional<BrewRun>(const std::vector<std::string>& arguments, double limit,
                                             std::stop_token stop)>
            brew;
        std::function<bool(const platform::URL& url, std::stop_token stop)> open;
        // Zero only until the constructor copies the lower door's wait; a test can assign a
        // shorter one, and the next quitWait() returns it.
        std::chrono::milliseconds quitWait{};
    };

    /// Over the refusing door with this Trash.
    explicit TestUpdateDoor(uninstall::TrashRef trash = nullptr);
    explicit TestUpdateDoor(std::shared_ptr<const uninstall::UpdateDoor> over);

    // Public and unguarded, so assign before other threads use the door. To wrap an operation,
    // copy the old function first, as in `auto before = door.ops.read;`, and call `before` from
    // the new one; calling `door.ops.read` there would recurse without end.
    Operations ops;

    platform::Result<void, Error> download(const platform::URL& url, const ItemPath& destination, std::int64_t limit,
                                           std::function<void(double)> progress, std::stop_token stop) const override
    {
        return ops.download(url, destination, limit, std::move(progress), std::move(stop));
    }
    std::optional<std::int64_t> freeSpace(const ItemPath& path) const override { return ops.freeSpace(path); }
    std::optional<platform::FileBytes> bytes(const ItemPath& path) const override { return ops.bytes(path); }
    platform::Result<std::vector<ItemPath>, Error> unpack(const ItemPath& archive, uninstall::UpdateRoute::Archive kind,
                                                          const ItemPath& into, std::stop_token stop) const override
    {
        return ops.unpack(archive, kind, into, std::move(stop));
    }
    std::optional<AppIdentity> read(const ItemPath& bundle) const override { return ops.read(bundle); }
    bool meetsTeam(const ItemPath& bundle, const std::string& team) const override
    {
        return ops.meetsTeam(bundle, team);
    }
    bool gatekeeper(const ItemPath& bundle, std::stop_token stop) const override
    {
        return ops.gatekeeper(bundle, std::move(stop));
    }
    // Has no entry in `ops`: to change the Trash, a test gives the constructor another one, or
    // another door.
    uninstall::Trash& trash() const override { return over_->trash(); }
    platform::Result<void, Error> move(const ItemPath& from, const ItemPath& to) const override
    {
        return ops.move(from, to);
    }
    platform::Result<void, Error> exchange(const ItemPath& first, const ItemPath& second) const override
    {
        return ops.exchange(first, second);
    }
    platform::Result<ItemPath, Error> workFolder(const ItemPath& app) const override { return ops.workFolder(app); }
    platform::Result<void, Error> removeWorkFolder(const ItemPath& folder) const override
    {
        return ops.removeWorkFolder(folder);
    }
    std::vector<ItemPath> leftoverWorkFolders(const ItemPath& app) const override
    {
        return ops.leftoverWorkFolders(app);
    }
    bool running(const AppIdentity& app) const override { return ops.running(app); }
    void quit(const AppIdentity& app) const override { ops.quit(app); }
    void launch(const ItemPath& app) const override { ops.launch(app); }
    std::optional<BrewRun> brew(const std::vector<std::string>& arguments, double limit,
                                std::stop_token stop) const override
    {
        return ops.brew(arguments, limit, std::move(stop));
    }
    bool open(const platform::URL& url, std::stop_token stop) const override { return ops.open(url, std::move(stop)); }
    std::chrono::milliseconds quitWait() const override { return ops.quitWait; }

private:
    // Needed after construction for trash() alone, since the default functions in `ops` hold their
    // own shares of the door.
    std::shared_ptr<const uninstall::UpdateDoor> over_;
};

} // namespace testsupport
