#pragma once

#include "Uninstall/model/removal/MoveArea.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// What a move took with it when it started, for its background job, its finish and its sweep.
struct MoveArea::MoveStart {
    /// The approval the move carries out, copied once for the move, and its plan.
    std::shared_ptr<const Approval> approval;
    const Plan& plan;
    Area area = Area::apps;
    Matcher matcher;
    std::map<ItemPath, Game> games;
    std::map<ItemPath, BrowserExtension> extensions;
    /// Whether the application was removing itself, and its own bundle.
    bool removingSelf = false;
    std::optional<ItemPath> ownBundle;
    std::int64_t number = 0;
    std::int64_t total = 0;

    /// An uninstall of apps, which its sweep follows.
    bool sweeps() const { return plan.purpose() == Purpose::uninstall && !plan.apps().empty(); }
};

/// What a move's job made of its run, so that the main queue moves it into place and copies nothing
/// that grows with the items.
struct MoveArea::MoveEnd {
    /// The run for the journal, for the result screen, and as the move made it, for the saves' journal
    /// and the sweep.
    JournalRun run;
    JournalRun shown;
    std::shared_ptr<const JournalRun> made;
    /// Where the run's entries were.
    std::unordered_set<ItemPath> moved;
    /// The plan's items that stayed refused or failed, in plan order.
    std::vector<Match> retry;
    std::filesystem::path log;
};

/// What a put back's job made of its result.
struct MoveArea::PutBackEnd {
    /// The run put back as the journal held it, and the result.
    JournalRun run;
    PutBack::Result restored;
    /// An entry that did not come back still lies where it landed.
    bool leftInTrash = false;
    /// When the put back ended.
    platform::Date date;
};

/// The findings of each app of a plan as a fresh search gives them: an extension's, a game's, else the
/// matcher's with all the plan's apps removed together, cut short once `late` answers true. Any thread.
std::vector<Findings> searchAgain(const Plan& plan, const Matcher& matcher, const std::map<ItemPath, Game>& games,
                                  const std::map<ItemPath, BrowserExtension>& extensions, const FileSystem& fs,
                                  const std::function<bool()>& late = nullptr);
/// The same for a list of apps removed together.
std::vector<Findings> searchAgain(const std::vector<AppIdentity>& apps, const Matcher& matcher,
                                  const std::map<ItemPath, Game>& games,
                                  const std::map<ItemPath, BrowserExtension>& extensions, const FileSystem& fs,
                                  const std::function<bool()>& late = nullptr);

/// The blocker of a browser: its name and identifiers, no path.
Blocker browserBlocker(Browser browser);

} // namespace uninstall
