#pragma once

#include "Uninstall/model/fields/ModelValues.h"
#include "UninstallCore/match/Match.h"
#include "platform/base/UUID.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall::views {

/// One line of a list of what did not move: the item's name and why.
struct NamedReason {
    std::string name;
    std::string reason;

    friend bool operator==(const NamedReason&, const NamedReason&) = default;
};

/// The result screen of an area after a move or a put back.
struct ResultScreen {
    /// A put back's result, else a move's.
    bool isPutBack = false;
    /// The counter's end: items back, or the bytes of the run.
    double value = 0;
    /// Something went to the Trash and is recorded, or came back; without it the card draws no check
    /// of success.
    bool moved = false;
    std::string line;
    /// How many rows the skipped list holds: `SkippedRows` makes them as they are shown.
    std::size_t skippedCount = 0;
    /// The card offers Put Back for the run.
    bool offersPutBack = false;
    /// "What stays (3)", with the stayed rows under it; empty when the section is not shown.
    std::string stayedTitle;
    /// How many stayed rows the section holds: `StayedRows` makes them as they are shown.
    std::size_t stayedCount = 0;
    bool showsTryAgain = false;
    /// The row on the privacy settings that the app had, after an app's bundle went to the Trash.
    bool showsPrivacy = false;

    friend bool operator==(const ResultScreen&, const ResultScreen&) = default;
};

/// The screen of the outcome; `sweepingRun` is the run whose sweep is under way.
ResultScreen resultScreen(const Outcome& outcome, const std::optional<platform::UUID>& sweepingRun);

/// The counter's text: "3 items back" after a put back, else the value written as bytes. The value is
/// rounded down.
std::string counterText(bool isPutBack, double value);

/// The line under the counter.
std::string doneLine(const Outcome& outcome);

/// Why a move moved nothing, in the words of its most frequent skip, with the system's own words of
/// the first skip of that kind; empty when it skipped nothing.
std::string nothingMovedReason(const Outcome& outcome);

/// What the removal skipped, those that can be tried again left out, then what a put back refused.
std::vector<NamedReason> skippedList(const Outcome& outcome);

/// The rows of `skippedList`, made one at a time as a list shows them: a move stopped at once skips
/// every item, and a list of tens of thousands draws only the rows in view.
class SkippedRows {
public:
    SkippedRows() = default;
    /// The rows of the outcome; a look at each skip only when some can be tried again, which the list
    /// leaves out.
    explicit SkippedRows(const Outcome& outcome);

    std::size_t size() const { return listedSkips() + refused_.size(); }
    /// The row at `index` below `size()`, of the outcome these rows were made of.
    NamedReason row(const Outcome& outcome, std::size_t index) const;

private:
    std::size_t listedSkips() const { return kept_ ? kept_->size() : skips_; }

    /// The run's skips listed, by their place in the run, when some are left out; all of them otherwise.
    std::optional<std::vector<std::size_t>> kept_;
    std::size_t skips_ = 0;
    /// The put back's refusals listed, by their place in its result.
    std::vector<std::size_t> refused_;
};

/// The rows of the stayed section, made one at a time as a list shows them: the stayed matches that the
/// skipped list does not list already, so that no item is counted under both headings. What the move
/// skipped stays on the disk too, and is told with the move's own reason among the skipped items.
class StayedRows {
public:
    StayedRows() = default;
    /// The rows of the outcome's stayed matches; a look at each only when the run skipped something.
    explicit StayedRows(const Outcome& outcome);

    std::size_t size() const { return kept_ ? kept_->size() : all_; }
    /// The row at `index` below `size()`, of the outcome these rows were made of: the stayed match's
    /// name and why it stayed.
    NamedReason row(const Outcome& outcome, std::size_t index) const;

private:
    /// The stayed matches listed, by their place in the outcome's list, when some are left out.
    std::optional<std::vector<std::size_t>> kept_;
    std::size_t all_ = 0;
};

/// The rows of `StayedRows`, all at once.
std::vector<NamedReason> stayedList(const Outcome& outcome);

/// Why a match stayed in place; `appName` is the run's first app.
std::string stayedReason(const Match& match, std::string_view appName);

/// What "Show in Removal Log" does on the result of an area: the window goes to the log, or, when the
/// result stands in the log already (a put back from there), the result goes so that the log's list shows.
enum class ToTheLog : std::uint8_t { goThere, leaveTheResult };
ToTheLog toTheLog(Area resultArea);

/// The address of the privacy settings the result screen opens.
inline constexpr std::string_view privacyAddress = "x-apple.systempreferences:com.apple.preference.security?Privacy";

} // namespace uninstall::views
