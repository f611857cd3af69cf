#pragma once

// A door over a Mac held in memory that writes down every call it gets, one line each ("exchange
// /a /b"), so a test reads what an install did and in which order.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/removal/MemoryTrash.h"
#include "UninstallCore/updates/UpdateDoor.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

/// The refusing door with the fields an install's swap and its put back use made to act in memory.
inline UpdateDoor fakeUpdateDoor(const std::shared_ptr<FakeUpdateDoorState>& state)
{
    using Error = UpdateDoor::Error;
    UpdateDoor door(std::make_shared<FakeDoorTrash>(state));
    door.quitWait = std::chrono::milliseconds(300);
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
    return door;
}

} // namespace uninstall::fake
