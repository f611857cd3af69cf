#include "UninstallCore/removal/Remover.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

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

    /// Items that stayed together, told to the observer in one call.
    void skippedAll(std::vector<Skip> skips)
    {
        if (observer_)
            tell([&] { observer_->skippedAll(skips); });
        // A move stopped before its first item skips them all: the list becomes the run's as it is.
        if (run_.skipped.empty())
            run_.skipped = platform::SharedList<Skip>(std::move(skips));
        else
            run_.skipped.insert(run_.skipped.end(), std::make_move_iterator(skips.begin()),
                                std::make_move_iterator(skips.end()));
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

/// One call of `run`: the walk it tells, the items dealt with so far and the administrator batch it
/// keeps for the end.
class Remover::Pass {
public:
    Pass(const Remover& remover, const Approval& approval, const std::unordered_set<ItemPath>& current,
         const Options& options)
        : remover_(remover),
          moving_(approval.preview().moving()),
          cut_(approval.preview().cut()),
          current_(current),
          options_(options),
          walk_(approval, options.observer)
    {
        // Bundles of apps with system extensions go with the administrator batch, through Finder.
        if (remover_.rootTrash_)
            for (const AppIdentity& app : approval.preview().plan().apps())
                if (!app.systemExtensions.empty())
                    batchBundles_.insert(app.path);
    }

    JournalRun carryOut()
    {
        // Stopped before it began, the run moves nothing: no item lands in a Trash folder, and a look
        // at the folder of each of tens of thousands of items would only hold the result back.
        const bool stoppedAtOnce = stopped();
        if (const auto refused = walk_.begin(stoppedAtOnce ? std::vector<ItemPath>{} : trashFolders())) {
            failAll(*refused);
            return walk_.finish();
        }
        // Once the user stops, every item left stays: the rest is told at once.
        for (std::size_t at = 0; at < moving_.size(); ++at) {
            if (stopped()) {
                std::vector<Skip> rest;
                rest.reserve(moving_.size() - at);
                for (; at < moving_.size(); ++at)
                    rest.push_back(skipOf(moving_[at].path, Skip::Why::stopped));
                walk_.skippedAll(std::move(rest));
                break;
            }
            take(moving_[at]);
        }
        moveBatch();
        return walk_.finish();
    }

private:
    struct Batched {
        Match match;
        Node now;
    };

    bool inBatch(const Match& match) const { return match.needsRoot || batchBundles_.contains(match.path); }

    const Trash* trashFor(const Match& match) const
    {
        if (inBatch(match))
            return remover_.rootTrash_.get();
        return remover_.trash_.get();
    }

    /// The folders the items may land in, for the observer; items in one folder share their volume, so
    /// one question per folder of items will do.
    std::vector<ItemPath> trashFolders() const
    {
        std::vector<ItemPath> folders;
        if (!options_.observer)
            return folders;
        std::set<std::pair<const Trash*, ItemPath>> asked;
        for (const Match& match : moving_) {
            const Trash* trash = trashFor(match);
            if (!trash || !asked.emplace(trash, match.path.parent()).second)
                continue;
            std::optional<ItemPath> folder;
            try {
                folder = trash->folderFor(match.path);
            } catch (...) {
            }
            if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end())
                folders.push_back(*folder);
        }
        return folders;
    }

    void report(std::int64_t count) const
    {
        if (!options_.progress)
            return;
        try {
            options_.progress(count);
        } catch (...) {
        }
    }

    bool stopped() const
    {
        // A preview cut short by a stop left items unchecked: none of it moves.
        if (cut_)
            return true;
        if (!options_.stop)
            return false;
        try {
            return options_.stop();
        } catch (...) {
            // A stop test that cannot answer moves nothing more.
            return true;
        }
    }

    /// An observer that cannot follow the run moves nothing: every item fails with its error.
    void failAll(const std::string& refused)
    {
        std::vector<Skip> failed;
        failed.reserve(moving_.size());
        for (const Match& match : moving_)
            failed.push_back(skipOf(match.path, Skip::Why::unrecorded, refused));
        walk_.skippedAll(std::move(failed));
        for (std::size_t i = 0; i < moving_.size(); ++i)
            report(++done_);
    }

    /// The skip the caller's step answers for the item; a failure when it throws.
    std::optional<Skip> prepared(const Match& match) const
    {
        if (!options_.prepare)
            return std::nullopt;
        try {
            return options_.prepare(match);
        } catch (...) {
            return skipOf(match.path, Skip::Why::failed, describe(std::current_exception()));
        }
    }

    /// Looks at the item again, then moves it, keeps it for the batch or skips it.
    void take(const Match& match)
    {
        std::optional<Node> now;
        if (const auto why = remover_.recheck(match, current_, now)) {
            walk_.skipped(skipOf(match.path, *why));
            report(++done_);
            return;
        }
        if (auto skip = prepared(match)) {
            walk_.skipped(std::move(*skip));
            report(++done_);
            return;
        }
        if (inBatch(match)) {
            batch_.push_back({match, *now});
            return;
        }
        moveAlone(match, *now);
        report(++done_);
    }

    void moveAlone(const Match& match, const Node& now)
    {
        if (const auto unrecorded = walk_.moving(movingItem(match, now, false))) {
            walk_.skipped(skipOf(match.path, Skip::Why::unrecorded, *unrecorded));
            return;
        }
        try {
            auto landed = remover_.trash_->move(match.path);
            if (landed)
                walk_.moved(entryOf(match, landed.value(), false));
            else
                walk_.skipped(skipOf(match.path, Skip::Why::failed, landed.error().localizedDescription()));
        } catch (...) {
            walk_.skipped(skipOf(match.path, Skip::Why::failed, describe(std::current_exception())));
        }
    }

    /// The items kept for the root Trash, moved in one call at the end; a stop before it keeps them
    /// all, and without a root Trash they stay `refused`.
    void moveBatch()
    {
        if (!batch_.empty() && stopped()) {
            std::vector<Skip> kept;
            kept.reserve(batch_.size());
            for (const Batched& item : batch_)
                kept.push_back(skipOf(item.match.path, Skip::Why::stopped));
            walk_.skippedAll(std::move(kept));
            batch_.clear();
        }
        if (batch_.empty())
            return;
        if (remover_.rootTrash_) {
            moveBatchAsRoot();
        } else {
            for (const Batched& item : batch_)
                walk_.skipped(skipOf(item.match.path, Skip::Why::refused));
        }
        report(done_ + static_cast<std::int64_t>(batch_.size()));
    }

    void moveBatchAsRoot()
    {
        std::vector<std::optional<std::string>> unrecorded;
        std::vector<ItemPath> paths;
        for (const Batched& item : batch_) {
            unrecorded.push_back(walk_.moving(movingItem(item.match, item.now, item.match.needsRoot)));
            if (!unrecorded.back())
                paths.push_back(item.match.path);
        }
        const std::vector<platform::Result<ItemPath>> outcomes = moveAllAsRoot(paths);
        std::size_t next = 0;
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            const Match& match = batch_[i].match;
            if (unrecorded[i]) {
                walk_.skipped(skipOf(match.path, Skip::Why::unrecorded, *unrecorded[i]));
                continue;
            }
            // A back end that answers for fewer items than it was given fails the rest.
            if (next >= outcomes.size()) {
                walk_.skipped(skipOf(match.path, Skip::Why::failed, platform::FileError::writeUnknown().description));
                continue;
            }
            const auto& outcome = outcomes[next++];
            if (outcome)
                walk_.moved(entryOf(match, outcome.value(), match.needsRoot));
            else
                walk_.skipped(skipOf(match.path, Skip::Why::failed, outcome.error().localizedDescription()));
        }
    }

    /// The root Trash's outcome for each path; when it throws, the same failure for each.
    std::vector<platform::Result<ItemPath>> moveAllAsRoot(const std::vector<ItemPath>& paths) const
    {
        std::vector<platform::Result<ItemPath>> outcomes;
        if (paths.empty())
            return outcomes;
        try {
            outcomes = remover_.rootTrash_->moveAll(paths);
        } catch (...) {
            outcomes.clear();
            const std::string error = describe(std::current_exception());
            for (std::size_t i = 0; i < paths.size(); ++i)
                outcomes.push_back(platform::FileError::writeUnknown(error));
        }
        return outcomes;
    }

    const Remover& remover_;
    const Preview::Moving moving_;
    const bool cut_;
    const std::unordered_set<ItemPath>& current_;
    const Options& options_;
    Walk walk_;
    std::unordered_set<ItemPath> batchBundles_;
    std::vector<Batched> batch_;
    std::int64_t done_ = 0;
};

JournalRun Remover::run(const Approval& approval, const std::unordered_set<ItemPath>& current,
                        const Options& options) const
{
    return Pass(*this, approval, current, options).carryOut();
}

JournalRun Remover::runLeftovers(const Approval& approval, const std::unordered_set<ItemPath>& current,
                                 MoveObserver* observer) const
{
    return run(approval, current, {.observer = observer});
}

} // namespace uninstall
