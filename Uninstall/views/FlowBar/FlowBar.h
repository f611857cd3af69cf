#pragma once

#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelValues.h"
#include "UninstallCore/removal/RemovalSummary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// What the bar's main button asks of the model.
enum class FlowCall : std::uint8_t {
    /// The button does nothing.
    none,
    uninstall,
    /// Uninstall, quitting the apps that are still open first.
    forceQuitUninstall,
    confirmSureLeftovers,
    removeExtensions,
    /// Remove the ticked extensions, quitting the browsers first.
    forceQuitRemoveExtensions,
    runUpdates,
    checkUpdates,
    putBackLast,
};

/// What the busy line's Stop stops.
enum class FlowStop : std::uint8_t { none, move, leftoverSearch, updateRun };

/// The busy line: what is happening, how far it has come (nothing while that is unknown) and its Stop.
struct FlowBusy {
    std::string sentence = {};
    std::optional<double> value = std::nullopt;
    FlowStop stop = FlowStop::none;

    friend bool operator==(const FlowBusy&, const FlowBusy&) = default;
};

/// The bar under an area: its line, the main button and, while work runs in the area, the busy line.
struct FlowBarValue {
    std::string line = {};
    std::string action = {};
    bool enabled = false;
    bool returnKey = false;
    std::optional<FlowBusy> busy = std::nullopt;
    FlowCall run = FlowCall::none;

    friend bool operator==(const FlowBarValue&, const FlowBarValue&) = default;
};

/// The ticked and movable items of a plan and the bytes of the ticked ones.
struct PlanCounts {
    std::int64_t ticked = 0;
    std::int64_t movable = 0;
    std::int64_t tickedSize = 0;

    friend bool operator==(const PlanCounts&, const PlanCounts&) = default;
};

/// Everything of the model the bar reads, gathered once per redraw.
struct FlowFacts {
    Area area = Area::apps;

    // Work in progress.
    bool working = false;
    std::optional<Area> workingArea = std::nullopt;
    bool workingIsPutBack = false;
    std::optional<std::vector<std::string>> quittingNames = std::nullopt;
    std::optional<Progress> progress = std::nullopt;
    std::vector<std::string> workingNames = {};

    // Apps.
    /// The names of the apps that must quit first and are still open.
    std::vector<std::string> stuck = {};
    bool finding = false;
    std::int64_t tickedApps = 0;
    /// The chosen app's shown name, when a row is chosen.
    std::optional<std::string> chosenName = std::nullopt;
    struct Summary {
        /// The shown names of the plan's apps.
        std::vector<std::string> apps;
        std::int64_t tickedSize = 0;
        RemovalSummary::Button button = RemovalSummary::Button::none();
        friend bool operator==(const Summary&, const Summary&) = default;
    };
    std::optional<Summary> summary = std::nullopt;
    bool loading = false;
    std::int64_t visibleRows = 0;
    bool canUninstall = false;

    // Leftovers.
    /// The search for leftovers of removed apps has answered.
    bool leftoversAnswered = false;
    std::optional<PlanCounts> leftoverPlan = std::nullopt;

    // Extensions.
    std::int64_t extensionTicks = 0;
    std::int64_t extensions = 0;
    std::optional<PlanCounts> extensionPlan = std::nullopt;
    std::string extensionActionTitle = {};

    // Updates.
    bool updatingNow = false;
    std::int64_t updateJobs = 0;
    /// Jobs whose step ended (updated, opened, failed or stopped).
    std::int64_t updateJobsFinished = 0;
    bool updatesEnabled = false;
    bool hasUpdateReport = false;
    bool updatesFound = false;
    bool checkingUpdates = false;
    /// Ticked updates besides macOS's.
    std::int64_t tickedUpdateApps = 0;
    /// Whether any update is ticked, macOS's too.
    bool anyUpdateTicked = false;
    /// The download size of each ticked update, where its feed gave one.
    std::vector<std::optional<std::int64_t>> tickedUpdateSizes = {};
    std::string updateActionTitle = {};

    // Log.
    std::int64_t runs = 0;
    /// The journal kept from earlier starts is still being read: `runs` counts none of its runs.
    bool readingJournal = false;
    /// The model would put a run back for the command of the last removal.
    bool canPutBackLast = false;

    static FlowFacts of(const UninstallModel& model);
};

/// The busy line of the shown area: none unless work runs there.
std::optional<FlowBusy> busyLine(const FlowFacts& facts);

/// The bar of the shown area.
FlowBarValue flowBar(const FlowFacts& facts);

/// The sum of the sizes that are known, at most the largest 64-bit count; a negative size counts as
/// unknown, since the sizes come from update feeds.
std::int64_t knownSizeSum(std::span<const std::optional<std::int64_t>> sizes);

/// Runs the button's call on the model.
void perform(UninstallModel& model, FlowCall call);
/// Runs the busy line's Stop on the model.
void stop(UninstallModel& model, FlowStop stop);

} // namespace views
} // namespace uninstall
