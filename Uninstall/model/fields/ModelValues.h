#pragma once

#include "Uninstall/model/fields/Area.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/updates/UpdateOutcome.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// Which list of the apps area has the keyboard; `find`: its find field is to take it, which the
/// window does once the field can be seen, handing the focus back to `list`.
enum class Focus : std::uint8_t { list, files, find };

/// The result screen of a move or a put back.
struct Outcome {
    JournalRun run;
    /// Once the run has been put back.
    std::optional<PutBack::Result> putBack;
    /// Where the work started.
    Area area = Area::apps;
    /// The found items that stayed in place; nothing until that is known. Those the run skipped and
    /// the result lists with the run's reason are only counted, in `stayedSkipped`: a move stopped at
    /// once leaves every item of its plan in place, and the run holds them already.
    std::optional<std::vector<Match>> stayed;
    std::size_t stayedSkipped = 0;
    /// The items that may be moved again.
    std::vector<Match> retry;
    /// The journal could not be saved with the run: its items are in the Trash, and only this run of
    /// the program holds it for sure.
    bool notRecorded = false;

    /// The screen's identity is its run's.
    const platform::UUID& id() const { return run.id; }
    /// What the screen shows: the run, the restored entries, the area, the paths that stayed and
    /// whether the run is recorded. The items to retry, the refusals of a put back and the rest of a
    /// stayed match take no part.
    friend bool operator==(const Outcome& a, const Outcome& b);
};

/// The result card of an update run.
struct UpdateDone {
    std::vector<UpdateRun::Outcome> outcomes{};
    /// Each app's display name.
    std::map<ItemPath, std::string> names{};
    /// How many old versions were put back, once they were.
    std::optional<std::int64_t> putBack{};
    /// The App Store app's name, when an update went there.
    std::optional<std::string> storeApp{};
    std::int64_t byBrew = 0;

    // Counted anew on every read, from the steps alone.
    std::int64_t updatedCount() const;
    /// Opened in the App Store.
    std::int64_t storeOpenedCount() const;
    /// Opened in the app itself.
    std::int64_t appOpenedCount() const;
    /// Opened anywhere.
    std::int64_t openedCount() const;
    /// The outcomes that failed or were stopped, in order.
    std::vector<UpdateRun::Outcome> failed() const;
    /// Nothing was put back yet, and some outcome kept an old version.
    bool canPutBack() const;

    friend bool operator==(const UpdateDone&, const UpdateDone&) = default;
};

/// How far a move has come.
struct Progress {
    std::int64_t done = 0;
    std::int64_t of = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
};

/// A ticked app that protection keeps from being removed.
struct LeftOut {
    std::string name;
    Protection::Refusal refusal{};
    friend bool operator==(const LeftOut&, const LeftOut&) = default;
};

/// An app's icon as the views draw it: an image file, or the shared placeholder of app bundles.
struct AppIcon {
    /// Nothing for the placeholder.
    std::optional<ItemPath> file;

    bool isPlaceholder() const { return !file; }
    /// The one placeholder, made the first time it is needed.
    static const AppIcon& placeholder();
    friend bool operator==(const AppIcon&, const AppIcon&) = default;
};

} // namespace uninstall
