#pragma once

#include "Uninstall/model/fields/ModelValues.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/updates/UpdateReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall::views {

/// What the report block of the updates area shows, above the settings card.
struct UpdatesReportBlock {
    /// Something was asked and nothing answered.
    bool offline = false;
    /// Nothing was found: the up-to-date line with its Check Again.
    bool upToDate = false;
    /// The bulk bar and the list of findings.
    bool showsList = false;
    /// "2 of 5 ticked": apps only, a ticked macOS finding not counted.
    std::string bulkLine;
    std::int64_t ticked = 0;
    std::int64_t total = 0;
    /// The apps without a feed, then the feeds without an answer (never beside the offline note).
    std::vector<std::string> footnotes;

    friend bool operator==(const UpdatesReportBlock&, const UpdatesReportBlock&) = default;
};

/// The updates area's pane, from the model's published state.
struct UpdatesPane {
    /// The result card of the last run, alone.
    bool showsCard = false;
    /// Only while checks are on and a check has finished; the settings card shows always.
    std::optional<UpdatesReportBlock> report;
    /// The up-to-date line's Check Again, and its Ctrl+R.
    bool checkAgainEnabled = false;
    /// The bulk bar's Check Again.
    bool bulkCheckAgainEnabled = false;
    /// The bulk bar as a whole, and the switch.
    bool bulkBarEnabled = false;
    bool switchEnabled = false;
    bool untickEnabled = false;

    friend bool operator==(const UpdatesPane&, const UpdatesPane&) = default;
};

UpdatesPane updatesPane(const UninstallModel& model);

/// The report block of a report with these ticked findings.
UpdatesReportBlock reportBlock(const UpdateReport& report, const std::vector<UpdateFinding>& ticked);

/// The ticks after Tick All Shown: every finding that can run here, macOS's too, never one that must
/// run in Terminal.
tessary::ListSelection<ItemPath> tickAllShown(const UninstallModel& model);

/// An app the card lists as not updated, and why.
struct UpdateSkip {
    std::string name;
    std::string reason;
    friend bool operator==(const UpdateSkip&, const UpdateSkip&) = default;
};

/// The result card of an update run.
struct UpdatesCard {
    /// 0 until the old versions are back, then 1: the card is built anew and its figure rolls again.
    int identity = 0;
    /// Apps put back, else apps updated or handed over.
    std::int64_t value = 0;
    std::string line;
    std::vector<UpdateSkip> skipped;
    bool offersPutBack = false;

    friend bool operator==(const UpdatesCard&, const UpdatesCard&) = default;
};

UpdatesCard updatesCard(const UpdateDone& done);

/// "1 app", "3 apps", "0 apps": the card's rolling figure.
std::string figureText(std::int64_t apps);

} // namespace uninstall::views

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
