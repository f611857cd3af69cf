#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/MoveObserver.h"
#include "UninstallCore/journal/Skip.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/trash/Trash.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>

namespace uninstall {

/// Carries out an approved removal. Each item is looked at again right before it moves, and moves
/// only when it is still what the user saw and still belongs to the apps; then it goes to the Trash
/// and becomes an entry of the run, or stays as a skip with its reason. Items that need administrator
/// rights, and the bundles of apps with system extensions, move together at the end through the root
/// Trash, or stay `refused` without one. Never fails as a whole and throws nothing: every problem is a
/// skip of its item, and a failure never stops the others. Of a preview cut short by a stop every item
/// stays, `stopped`.
///
/// An observer, when given, hears of the run before anything moves, of each item right before its
/// move and after it, and of the run at its end (`MoveLog` keeps that on disk until the run is saved).
class Remover {
public:
    /// Answers a skip to record in place of moving the item, or nothing to go on.
    using Preparation = std::function<std::optional<Skip>(const Match&)>;
    /// Told how many items were dealt with so far.
    using Progress = std::function<void(std::int64_t)>;
    /// True once the user asked to stop; read between items, never during a move. Once it answers
    /// true every item left stays.
    using StopTest = std::function<bool()>;

    /// What a run takes besides the approval, each part optional.
    struct Options {
        Preparation prepare{};
        Progress progress{};
        StopTest stop{};
        MoveObserver* observer = nullptr;
    };

    Remover(FileSystemRef fs, TrashRef trash, Safety safety, TrashRef rootTrash = nullptr);

    /// The removal of apps, a reset or single items. `current` holds every path that still matches
    /// the apps now; an item outside it stays.
    JournalRun run(const Approval& approval, const std::unordered_set<ItemPath>& current, const Options& options) const;
    /// A sweep of leftovers: no preparation, no progress, no stop.
    JournalRun runLeftovers(const Approval& approval, const std::unordered_set<ItemPath>& current,
                            MoveObserver* observer = nullptr) const;
    /// Why the item may not move now; nothing when it may.
    std::optional<Skip::Why> recheck(const Match& match, const std::unordered_set<ItemPath>& current) const;

private:
    class Pass;

    std::optional<Skip::Why> recheck(const Match& match, const std::unordered_set<ItemPath>& current,
                                     std::optional<Node>& now) const;

    FileSystemRef fs_;
    TrashRef trash_;
    Safety safety_;
    TrashRef rootTrash_;
};

} // namespace uninstall
