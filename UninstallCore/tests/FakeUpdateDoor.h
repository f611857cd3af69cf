#pragma once

// A door over a Mac held in memory that writes down every call it gets, one line each ("exchange
// /a /b"), so a test reads what an install did and in which order.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace uninstall::fake {

struct FakeUpdateDoorState {
    std::shared_ptr<MemoryFileSystem> fs = std::make_shared<MemoryFileSystem>(platform::Date::distantPast());
    std::shared_ptr<MemoryTrash> memoryTrash = std::make_shared<MemoryTrash>(fs, ItemPath("/Users/u/.Trash"));

    std::mutex lock;
    std::vector<std::string> calls;

    /// Apps that run, each with the number of looks that still find it running once it was asked to
    /// quit (a large number: it never quits).
    std::map<ItemPath, int> running;
    std::set<ItemPath> quitAsked;
    /// The exchanges that fail, counted from 1.
    std::set<int> failingExchanges;
    int exchanges = 0;
    /// The Trash says it cannot take anything.
    bool trashTakesNothing = false;
    /// The Trash's moves fail.
    bool trashRefuses = false;

    // What an install meets on its way to the swap.
    bool workFolderFails = false;
    /// The work folders erased, in order; each leaves its place for "/Erased" (calls does not list
    /// them: a test looks at the disk).
    std::vector<ItemPath> erased;
    /// Work folders that earlier installs left, found beside any app in their folder while they exist.
    std::vector<ItemPath> leftovers;
    std::optional<std::int64_t> freeSpace;
    /// What the download brings, and the fractions it reports on the way.
    platform::Bytes archive = platform::bytesOf("PK archive");
    std::vector<double> fractions;
    std::optional<UpdateDoor::Error> downloadError;
    /// Asked for a stop while the download runs.
    std::stop_source* stopDuringDownload = nullptr;
    std::optional<UpdateDoor::Error> unpackError;
    /// The bundles the archive holds, as `read` gives them; each lands in the unpacked folder under
    /// its path's name, with its build (else its version) in a file.
    std::vector<AppIdentity> bundles;
    bool meetsTeam = true;
    bool gatekeeper = true;
    bool opens = true;

    void record(std::string line)
    {
        std::lock_guard guard(lock);
        calls.push_back(std::move(line));
    }
    std::vector<std::string> recorded()
    {
        std::lock_guard guard(lock);
        return calls;
    }
    /// The recorded calls whose name is one of these.
    std::vector<std::string> recorded(const std::set<std::string>& names)
    {
        std::vector<std::string> kept;
        for (auto& line : recorded())
            if (names.contains(line.substr(0, line.find(' '))))
                kept.push_back(line);
        return kept;
    }
};

/// The door's Trash: the Trash in memory, recording its moves.
class FakeDoorTrash final : public Trash {
public:
    explicit FakeDoorTrash(std::shared_ptr<FakeUpdateDoorState> state) : state_(std::move(state)) {}

    bool canTrash(const ItemPath& path) const override
    {
        return !state_->trashTakesNothing && state_->memoryTrash->canTrash(path);
    }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        state_->record("trash " + path.string());
        if (state_->trashRefuses)
            return platform::FileError::writeUnknown("refused");
        return state_->memoryTrash->move(path);
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        state_->record("putBack " + trashed.string() + " " + original.string());
        return state_->memoryTrash->putBack(trashed, original);
    }

private:
    std::shared_ptr<FakeUpdateDoorState> state_;
};

/// A door acting in memory: downloads write the state's archive, unpacking lays out its bundles.
inline testsupport::TestUpdateDoor fakeUpdateDoor(const std::shared_ptr<FakeUpdateDoorState>& state)
{
    using Error = UpdateDoor::Error;
    testsupport::TestUpdateDoor fake(std::make_shared<FakeDoorTrash>(state));
    auto& door = fake.ops;
    door.quitWait = std::chrono::milliseconds(300);
    door.workFolder = [state](const ItemPath& app) -> platform::Result<ItemPath, Error> {
        state->record("workFolder " + app.string());
        if (state->workFolderFails)
            return Error(platform::FileError::writeUnknown("refused"));
        return state->fs->addFolder(app.parent().appending(".work").string());
    };
    door.removeWorkFolder = [state](const ItemPath& folder) -> platform::Result<void, Error> {
        std::size_t count = 0;
        {
            std::lock_guard guard(state->lock);
            state->erased.push_back(folder);
            count = state->erased.size();
        }
        if (auto moved = state->fs->move(folder, ItemPath("/Erased/" + std::to_string(count))); !moved)
            return Error(moved.error());
        return {};
    };
    door.leftoverWorkFolders = [state](const ItemPath& app) {
        std::vector<ItemPath> found;
        for (const auto& folder : state->leftovers)
            if (folder.parent() == app.parent() && state->fs->exists(folder))
                found.push_back(folder);
        return found;
    };
    door.freeSpace = [state](const ItemPath& path) {
        state->record("freeSpace " + path.string());
        return state->freeSpace;
    };
    door.download = [state](const platform::URL& url, const ItemPath& destination, std::int64_t limit,
                            std::function<void(double)> progress, std::stop_token) -> platform::Result<void, Error> {
        state->record("download " + url.string() + " " + destination.string() + " " + std::to_string(limit));
        for (double fraction : state->fractions)
            progress(fraction);
        if (state->stopDuringDownload)
            state->stopDuringDownload->request_stop();
        if (state->downloadError)
            return *state->downloadError;
        state->fs->addFile(destination, state->archive);
        return {};
    };
    door.bytes = [state](const ItemPath& path) -> std::optional<platform::FileBytes> {
        state->record("bytes " + path.string());
        auto data = state->fs->read(path, std::numeric_limits<std::int64_t>::max());
        if (!data)
            return std::nullopt;
        return platform::FileBytes(std::move(*data));
    };
    door.unpack = [state](const ItemPath& archive, UpdateRoute::Archive, const ItemPath& into,
                          std::stop_token) -> platform::Result<std::vector<ItemPath>, Error> {
        state->record("unpack " + archive.string() + " " + into.string());
        if (state->unpackError)
            return *state->unpackError;
        std::vector<ItemPath> paths;
        for (const auto& bundle : state->bundles) {
            paths.push_back(into.appending(bundle.path.name()));
            state->fs->addFile(paths.back().appending("version").string(),
                               bundle.build.value_or(bundle.version.value_or("")));
        }
        return paths;
    };
    door.read = [state](const ItemPath& path) -> std::optional<AppIdentity> {
        for (const auto& bundle : state->bundles)
            if (bundle.path == path)
                return bundle;
        return std::nullopt;
    };
    door.meetsTeam = [state](const ItemPath& bundle, const std::string& team) {
        state->record("meetsTeam " + bundle.string() + " " + team);
        return state->meetsTeam;
    };
    door.gatekeeper = [state](const ItemPath& bundle, std::stop_token) {
        state->record("gatekeeper " + bundle.string());
        return state->gatekeeper;
    };
    door.open = [state](const platform::URL& url, std::stop_token) {
        state->record("open " + url.string());
        return state->opens;
    };
    door.move = [state](const ItemPath& from, const ItemPath& to) -> platform::Result<void, Error> {
        state->record("move " + from.string() + " " + to.string());
        if (auto moved = state->fs->move(from, to); !moved)
            return Error(moved.error());
        return {};
    };
    door.exchange = [state](const ItemPath& first, const ItemPath& second) -> platform::Result<void, Error> {
        state->record("exchange " + first.string() + " " + second.string());
        {
            std::lock_guard guard(state->lock);
            if (state->failingExchanges.contains(++state->exchanges))
                return Error(platform::FileError::writeUnknown("refused"));
        }
        if (!state->fs->exists(first) || !state->fs->exists(second))
            return Error(platform::FileError::noSuchFile());
        const ItemPath aside = first.parent().appending(".exchanging");
        for (const auto& [from, to] : {std::pair{first, aside}, std::pair{second, first}, std::pair{aside, second}})
            if (auto moved = state->fs->move(from, to); !moved)
                return Error(moved.error());
        return {};
    };
    door.running = [state](const AppIdentity& app) {
        state->record("running " + app.path.string());
        std::lock_guard guard(state->lock);
        const auto found = state->running.find(app.path);
        if (found == state->running.end())
            return false;
        if (!state->quitAsked.contains(app.path))
            return true;
        if (found->second <= 0)
            return false;
        --found->second;
        return true;
    };
    door.quit = [state](const AppIdentity& app) {
        state->record("quit " + app.path.string());
        std::lock_guard guard(state->lock);
        state->quitAsked.insert(app.path);
    };
    door.launch = [state](const ItemPath& app) { state->record("launch " + app.string()); };
    return fake;
}

} // namespace uninstall::fake
