#pragma once

#include "Uninstall/model/fields/ModelValues.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/updates/UpdateReport.h"

#include <cstdint>
#include <optional>
#include <string>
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
