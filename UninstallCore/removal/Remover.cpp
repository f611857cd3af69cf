#include "UninstallCore/removal/Remover.h"

#include <algorithm>
#include <exception>
#include <set>
#include <unordered_map>

namespace uninstall {

namespace {

Skip skipOf(const ItemPath& path, Skip::Why why, std::optional<std::string> detail = std::nullopt)
{
    return Skip{.path = path, .why = why, .detail = std::move(detail)};
}

/// A Trash or a caller's step that throws fails its item like an error it returned.
std::string describe(const std::exception_ptr& thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

/// One removal as it goes: the run it builds and the observer it tells.
class Walk {
public:
    Walk(const Approval& approval, MoveObserver* observer) : observer_(observer)
    {
        const Plan& plan = approval.preview().plan();
        run_.purpose = plan.purpose();
        std::vector<std::optional<std::string>> teams;
        for (const AppIdentity& app : plan.apps()) {
            run_.appNames.push_back(app.title());
            run_.appIDs.push_back(app.bundleID);
            teams.push_back(app.teamID());
        }
        run_.appTeams = std::move(teams);
    }

    const JournalRun& run() const { return run_; }

    /// Before anything moves; the error when the observer cannot follow the run.
    std::optional<std::string> begin(const std::vector<ItemPath>& trashFolders)
    {
        if (!observer_)
            return std::nullopt;
        try {
            if (auto begun = observer_->begin(run_, trashFolders); !begun)
                return begun.error().localizedDescription();
        } catch (...) {
            return describe(std::current_exception());
        }
        return std::nullopt;
    }

    /// Right before a move; the error when the observer could not record it.
    std::optional<std::string> moving(const MovingItem& item)
    {
        if (!observer_)
            return std::nullopt;
        try {
            if (auto told = observer_->moving(item); !told)
                return told.error().localizedDescription();
        } catch (...) {
            return describe(std::current_exception());
        }
        return std::nullopt;
    }

    void moved(JournalEntry entry)
    {
        if (observer_)
            tell([&] { observer_->moved(entry); });
        run_.entries.push_back(std::move(entry));
    }

    void skipped(Skip skip)
    {
        if (observer_)
            tell([&] { observer_->skipped(skip); });
        run_.skipped.push_back(std::move(skip));
    }

    JournalRun finish()
    {
        run_.date = platform::Date::now();
        if (observer_)
            tell([&] { observer_->finished(run_); });
        return std::move(run_);
    }

private:
    static void tell(const std::function<void()>& call)
    {
        // The run in hand records the item whatever the observer makes of it.
        try {
            call();
        } catch (...) {
        }
    }

    MoveObserver* observer_;
    JournalRun run_;
};

JournalEntry entryOf(const Match& match, const ItemPath& trashed, bool viaHelper)
{
    return JournalEntry{.original = match.path,
                        .trashed = trashed,
                        .owner = match.node.owner,
                        .mode = match.node.mode,
                        .size = match.size,
                        .fileID = match.node.fileID,
                        .kind = match.kind,
                        .viaHelper = viaHelper};
}

MovingItem movingItem(const Match& match, const Node& now, bool viaHelper)
{
    return MovingItem{.path = match.path,
                      .device = now.device,
                      .fileID = now.fileID,
                      .kind = match.kind,
                      .owner = match.node.owner,
                      .mode = match.node.mode,
                      .size = match.size,
                      .viaHelper = viaHelper};
}

} // namespace

Remover::Remover(FileSystemRef fs, TrashRef trash, Safety safety, TrashRef rootTrash)
    : fs_(std::move(fs)), trash_(std::move(trash)), safety_(std::move(safety)), rootTrash_(std::move(rootTrash))
{
}

std::optional<Skip::Why> Remover::recheck(const Match& match, const std::unordered_set<ItemPath>& current) const
{
    std::optional<Node> now;
    return recheck(match, current, now);
}

std::optional<Skip::Why> Remover::recheck(const Match& match, const std::unordered_set<ItemPath>& current,
                                          std::optional<Node>& now) const
{
    now = fs_->node(match.path);
    if (!now)
        return Skip::Why::notFound;
    if (safety_.refusalFor(match.path) && !isReceiptPlist(match, safety_))
        return Skip::Why::refused;
    if (fs_->hasLinkAbove(match.path))
        return Skip::Why::refused;
    // An item that needs administrator rights and has no root Trash to go to stays `refused` later.
    const Trash* chosen = match.needsRoot ? rootTrash_.get() : trash_.get();
    if (chosen) {
        bool takes = false;
        try {
            takes = chosen->canTrashFound(match.path, *now);
        } catch (...) {
        }
        if (!takes)
            return Skip::Why::noTrash;
    }
    const Node& found = match.node;
    if (now->fileID != found.fileID || now->kind != found.kind || now->modified != found.modified ||
        now->bytes != found.bytes)
        return Skip::Why::changed;
    if (now->isFolder() && fs_->size(match.path) != match.size)
        return Skip::Why::changed;
    if (!current.contains(match.path))
        return Skip::Why::noLongerMatches;
    return std::nullopt;
}

JournalRun Remover::run(const Approval& approval, const std::unordered_set<ItemPath>& current,
                        const Options& options) const
{
    const auto& [prepare, progress, stop, observer] = options;
    const auto& moving = approval.preview().moving();
    Walk walk(approval, observer);

    // Bundles of apps with system extensions go with the administrator batch, through Finder.
    std::unordered_set<ItemPath> batchBundles;
    if (rootTrash_)
        for (const AppIdentity& app : approval.preview().plan().apps())
            if (!app.systemExtensions.empty())
                batchBundles.insert(app.path);
    const auto inBatch = [&](const Match& match) { return match.needsRoot || batchBundles.contains(match.path); };
    const auto trashFor = [&](const Match& match) -> const Trash* {
        if (inBatch(match))
            return rootTrash_.get();
        return trash_.get();
    };

    // The folders the items may land in; items in one folder share their volume, so one question
    // per folder of items will do.
    std::vector<ItemPath> trashFolders;
    if (observer) {
        std::set<std::pair<const Trash*, ItemPath>> asked;
        for (const Match& match : moving) {
            const Trash* trash = trashFor(match);
            if (!trash || !asked.emplace(trash, match.path.parent()).second)
                continue;
            std::optional<ItemPath> folder;
            try {
                folder = trash->folderFor(match.path);
            } catch (...) {
            }
            if (folder && std::find(trashFolders.begin(), trashFolders.end(), *folder) == trashFolders.end())
                trashFolders.push_back(*folder);
        }
    }

    std::int64_t done = 0;
    const auto report = [&](std::int64_t count) {
        if (!progress)
            return;
        try {
            progress(count);
        } catch (...) {
        }
    };
    const auto stopped = [&] {
        if (!stop)
            return false;
        try {
            return stop();
        } catch (...) {
            // A stop test that cannot answer moves nothing more.
            return true;
        }
    };

    if (const auto refused = walk.begin(trashFolders)) {
        for (const Match& match : moving) {
            walk.skipped(skipOf(match.path, Skip::Why::failed, *refused));
            report(++done);
        }
        return walk.finish();
    }

    struct Batched {
        Match match;
        Node now;
    };
    std::vector<Batched> batch;
    for (const Match& match : moving) {
        if (stopped()) {
            walk.skipped(skipOf(match.path, Skip::Why::stopped));
            continue;
        }
        std::optional<Node> now;
        if (const auto why = recheck(match, current, now)) {
            walk.skipped(skipOf(match.path, *why));
            report(++done);
            continue;
        }
        if (prepare) {
            std::optional<Skip> prepared;
            try {
                prepared = prepare(match);
            } catch (...) {
                prepared = skipOf(match.path, Skip::Why::failed, describe(std::current_exception()));
            }
            if (prepared) {
                walk.skipped(std::move(*prepared));
                report(++done);
                continue;
            }
        }
        if (inBatch(match)) {
            batch.push_back({match, *now});
            continue;
        }
        if (const auto unrecorded = walk.moving(movingItem(match, *now, false))) {
            walk.skipped(skipOf(match.path, Skip::Why::failed, *unrecorded));
        } else {
            try {
                auto landed = trash_->move(match.path);
                if (landed)
                    walk.moved(entryOf(match, landed.value(), false));
                else
                    walk.skipped(skipOf(match.path, Skip::Why::failed, landed.error().localizedDescription()));
            } catch (...) {
                walk.skipped(skipOf(match.path, Skip::Why::failed, describe(std::current_exception())));
            }
        }
        report(++done);
    }

    if (!batch.empty() && stopped()) {
        for (const Batched& item : batch)
            walk.skipped(skipOf(item.match.path, Skip::Why::stopped));
        batch.clear();
    }
    if (!batch.empty()) {
        if (rootTrash_) {
            std::vector<std::optional<std::string>> unrecorded;
            std::vector<ItemPath> paths;
            for (const Batched& item : batch) {
                unrecorded.push_back(walk.moving(movingItem(item.match, item.now, item.match.needsRoot)));
                if (!unrecorded.back())
                    paths.push_back(item.match.path);
            }
            std::vector<platform::Result<ItemPath>> outcomes;
            if (!paths.empty()) {
                try {
                    outcomes = rootTrash_->moveAll(paths);
                } catch (...) {
                    outcomes.clear();
                    const std::string error = describe(std::current_exception());
                    for (std::size_t i = 0; i < paths.size(); ++i)
                        outcomes.push_back(platform::FileError::writeUnknown(error));
                }
            }
            std::size_t next = 0;
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const Match& match = batch[i].match;
                if (unrecorded[i]) {
                    walk.skipped(skipOf(match.path, Skip::Why::failed, *unrecorded[i]));
                    continue;
                }
                // A back end that answers for fewer items than it was given fails the rest.
                if (next >= outcomes.size()) {
                    walk.skipped(
                        skipOf(match.path, Skip::Why::failed, platform::FileError::writeUnknown().description));
                    continue;
                }
                const auto& outcome = outcomes[next++];
                if (outcome)
                    walk.moved(entryOf(match, outcome.value(), match.needsRoot));
                else
                    walk.skipped(skipOf(match.path, Skip::Why::failed, outcome.error().localizedDescription()));
            }
        } else {
            for (const Batched& item : batch)
                walk.skipped(skipOf(item.match.path, Skip::Why::refused));
        }
        report(done + static_cast<std::int64_t>(batch.size()));
    }
    return walk.finish();
}

JournalRun Remover::runLeftovers(const Approval& approval, const std::unordered_set<ItemPath>& current,
                                 MoveObserver* observer) const
{
    return run(approval, current, {.observer = observer});
}

} // namespace uninstall
