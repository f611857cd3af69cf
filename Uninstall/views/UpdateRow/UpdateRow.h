#pragma once

#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/updates/UpdateReport.h"

#include <optional>
#include <string>
#include <string_view>

namespace uninstall::views {

/// What stands at an update row's trailing edge, by the step its app reached.
enum class UpdateTrailing {
    /// No step, or stopped: Update (any route but Homebrew in Terminal).
    update,
    /// No step, or stopped, for Homebrew in Terminal: Copy Command, or Copied for 2 seconds after.
    copyCommand,
    /// Downloading, waiting, checking or installing: a spinner and the step.
    progress,
    /// The check mark and the step.
    updated,
    /// The step alone.
    opened,
    /// After a failure.
    tryAgain,
};

/// One row of the list of findings.
struct UpdateRowFacts {
    /// The display name, else the name.
    std::string name;
    bool macOS = false;
    /// "1.2 to 1.3 · 52 MB · Mar 5"; "A macOS update is waiting" for macOS's.
    std::string versionLine;
    /// How the update is installed, or why it failed; none when there is nothing to say.
    std::optional<std::string> status;
    /// The status is a failure's: it shows with the danger icon.
    bool statusFailed = false;
    bool ticked = false;
    bool tickable = false;
    /// Tickable, and no run goes on.
    bool tickBoxEnabled = false;
    UpdateTrailing trailing = UpdateTrailing::update;
    /// The button's title or the step text.
    std::string trailingText;
    /// The button's spoken label; empty where there is no button.
    std::string trailingSpoken;
    bool trailingEnabled = false;
    /// The row as one element: name, version line and status joined by ", ".
    std::string accessibleLabel;
    /// "Ticked" or "Not ticked" for a tickable finding, empty otherwise.
    std::string accessibleValue;
    /// "Update Foo" for an app; empty for macOS's.
    std::string accessibleHint;

    friend bool operator==(const UpdateRowFacts&, const UpdateRowFacts&) = default;
};

/// The version line; a missing or negative size and a date that is not a finite moment are left out.
/// `zone` names the time zone the date is written in, empty for the machine's.
std::string versionLine(const UpdateFinding& finding, std::string_view zone = {});

/// The row of a finding as the model stands, with its `versionLine`, which changes only with the
/// finding; `copied` while its command was copied in the last 2 seconds.
UpdateRowFacts updateRow(const UninstallModel& model, const UpdateFinding& finding, bool copied,
                         std::string versionLine);
/// The same for a finding of the model's report, whose `tickable` the caller knows.
UpdateRowFacts updateRow(const UninstallModel& model, const UpdateFinding& finding, bool copied,
                         std::string versionLine, bool tickable);

/// What a click on a row's label does.
enum class UpdateRowClick { nothing, flipTick, runUpdate };

UpdateRowClick updateRowClick(const UninstallModel& model, const UpdateFinding& finding);

/// The tick box and the row's Tick action: flips the app's tick on a copy of the ticks and hands it to the
/// model; nothing for a finding that cannot be ticked or while a run goes on.
void flipUpdateTick(UninstallModel& model, const ItemPath& path);

/// A click on the label of the row of that app, as `updateRowClick` says.
void clickUpdateRow(UninstallModel& model, const ItemPath& path);

/// Copy Command: puts "brew upgrade --cask <token>" on the model's pasteboard in place of what was there.
/// False, with the pasteboard left as it was, unless the finding runs in Terminal with a plain cask name
/// and a pasteboard is there; only a true answer may show "Copied" and announce it.
bool copyUpdateCommand(const UninstallModel& model, const ItemPath& path);

/// The finding of the app in the model's report.
const UpdateFinding* findingAt(const UninstallModel& model, const ItemPath& path);

} // namespace uninstall::views
