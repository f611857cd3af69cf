#include "Uninstall/views/ResultScreen/ResultScreen.h"

#include "TessaryKit/text/Formatting.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace uninstall::views {

namespace {

std::string firstApp(const JournalRun& run) { return run.appNames.empty() ? std::string() : run.appNames.front(); }

bool isMove(const Outcome& outcome) { return !outcome.putBack; }

/// An app itself went to the Trash, not only its files, an extension or what a removed app left.
bool appWent(const JournalRun& run)
{
    return std::ranges::any_of(run.entries, [](const JournalEntry& entry) { return entry.kind == Kind::bundle; });
}

/// The line of a run that went to the Trash, before what tells whether it is recorded.
std::string movedLine(const Outcome& outcome)
{
    const JournalRun& run = outcome.run;
    if (run.purpose == Purpose::reset)
        return Words::reset::done(firstApp(run)) + ". " + Words::done::apps(run);
    if (!outcome.retry.empty() && !run.appNames.empty() && appWent(run))
        return Words::done::passwordNotGiven(firstApp(run), static_cast<Words::Count>(outcome.retry.size()));
    const bool uninstall = run.purpose == Purpose::uninstall;
    std::string base = uninstall ? Words::done::app(run) : Words::done::apps(run);
    if (uninstall && !run.appNames.empty() && outcome.stayed)
        return base + "\n" +
               Words::done::stayed(run.appNames,
                                   static_cast<Words::Count>(outcome.stayed->size() + outcome.stayedSkipped));
    return base + " " + Words::done::note();
}

} // namespace

ToTheLog toTheLog(Area resultArea) { return resultArea == Area::log ? ToTheLog::leaveTheResult : ToTheLog::goThere; }

std::string counterText(bool isPutBack, double value)
{
    const double floored = std::isfinite(value) ? std::floor(value) : 0.0;
    // Beyond this a double no longer converts to a count.
    const double bound = 9.2e18;
    const auto whole = static_cast<std::int64_t>(std::clamp(floored, -bound, bound));
    return isPutBack ? Words::done::back(whole) : tessary::Formatting::bytes(whole);
}

std::string doneLine(const Outcome& outcome)
{
    const JournalRun& run = outcome.run;
    if (outcome.putBack) {
        // Items found at their places already did not stay in the Trash: the line says so, not a refusal.
        const auto restored = static_cast<Words::Count>(outcome.putBack->restored.size());
        const auto already = static_cast<Words::Count>(
            std::ranges::count(outcome.putBack->refused, PutBack::Why::alreadyBack, &PutBack::Refused::why));
        if (already == 0)
            return Words::result::putBackDone(restored);
        if (restored == 0)
            return Words::result::backAlready(already);
        return Words::result::putBackDone(restored) + " " + Words::result::backAlready(already);
    }
    // A move of which nothing went says so and why, rather than counting no items in the Trash.
    if (run.entries.empty()) {
        const std::string reason = nothingMovedReason(outcome);
        return reason.empty() ? Words::done::nothingMoved() : Words::done::nothingMovedWhy(reason);
    }
    // The items are safe in the Trash either way; what may not last is the record to put them back by.
    if (outcome.notRecorded)
        return movedLine(outcome) + "\n" + Words::done::notRecorded();
    return movedLine(outcome);
}

std::string nothingMovedReason(const Outcome& outcome)
{
    const auto& skipped = outcome.run.skipped;
    if (skipped.empty())
        return outcome.retry.empty() ? std::string() : Words::skip(Skip::Why::refused);
    std::map<Skip::Why, std::int64_t> counts;
    for (const Skip& skip : skipped)
        ++counts[skip.why];
    // The first reason to reach the highest count wins a tie, so the line does not depend on the map's order.
    const Skip* first = &skipped.front();
    for (const Skip& skip : skipped)
        if (counts[skip.why] > counts[first->why])
            first = &skip;
    std::string reason = Words::skip(first->why);
    if (first->detail && !first->detail->empty()) {
        // The system's sentence in brackets, inside a sentence that ends after them: its own full stop goes.
        std::string_view detail = *first->detail;
        while (detail.ends_with('.'))
            detail.remove_suffix(1);
        reason += " (" + std::string(detail) + ")";
    }
    return reason;
}

SkippedRows::SkippedRows(const Outcome& outcome) : skips_(outcome.run.skipped.size())
{
    // An item that was back at its place already is counted in the line, not listed.
    if (outcome.putBack)
        for (std::size_t index = 0; index < outcome.putBack->refused.size(); ++index)
            if (outcome.putBack->refused[index].why != PutBack::Why::alreadyBack)
                refused_.push_back(index);
    if (outcome.retry.empty())
        return;
    // One lookup per skip: a run may skip thousands of items that can all be tried again.
    std::unordered_set<ItemPath> retry;
    retry.reserve(outcome.retry.size());
    for (const Match& match : outcome.retry)
        retry.insert(match.path);
    std::vector<std::size_t> kept;
    for (std::size_t index = 0; index < skips_; ++index)
        if (!retry.contains(outcome.run.skipped[index].path))
            kept.push_back(index);
    kept_ = std::move(kept);
}

NamedReason SkippedRows::row(const Outcome& outcome, std::size_t index) const
{
    if (index < listedSkips()) {
        const Skip& skip = outcome.run.skipped[kept_ ? (*kept_)[index] : index];
        return {skip.path.name(), Words::skip(skip.why)};
    }
    const PutBack::Refused& refused = outcome.putBack->refused[refused_[index - listedSkips()]];
    return {refused.entry.original.name(), Words::putBack(refused.why)};
}

std::vector<NamedReason> skippedList(const Outcome& outcome)
{
    const SkippedRows rows(outcome);
    std::vector<NamedReason> list;
    list.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index)
        list.push_back(rows.row(outcome, index));
    return list;
}

StayedRows::StayedRows(const Outcome& outcome) : all_(outcome.stayed ? outcome.stayed->size() : 0)
{
    if (all_ == 0 || outcome.run.skipped.empty())
        return;
    // The stayed matches the skipped list shows: skipped, and not among those that can be tried again,
    // which are listed here. One lookup per item, in sets of the stayed and the retried paths alone: a
    // move stopped at once skips every item, tens of thousands, which the model counts rather than
    // listing among the stayed, and the result is looked at again at each change.
    std::unordered_map<std::string_view, std::size_t> stayed;
    stayed.reserve(all_);
    for (std::size_t index = 0; index < all_; ++index)
        stayed.emplace((*outcome.stayed)[index].path.string(), index);
    std::unordered_set<std::string_view> retry;
    retry.reserve(outcome.retry.size());
    for (const Match& match : outcome.retry)
        retry.insert(match.path.string());
    std::vector<bool> listed(all_, false);
    for (const Skip& skip : outcome.run.skipped)
        if (const auto found = stayed.find(skip.path.string());
            found != stayed.end() && !retry.contains(skip.path.string()))
            listed[found->second] = true;
    std::vector<std::size_t> kept;
    for (std::size_t index = 0; index < all_; ++index)
        if (!listed[stayed.find((*outcome.stayed)[index].path.string())->second])
            kept.push_back(index);
    kept_ = std::move(kept);
}

NamedReason StayedRows::row(const Outcome& outcome, std::size_t index) const
{
    const Match& match = outcome.stayed->at(kept_ ? kept_->at(index) : index);
    return {match.path.name(), stayedReason(match, firstApp(outcome.run))};
}

std::vector<NamedReason> stayedList(const Outcome& outcome)
{
    const StayedRows rows(outcome);
    std::vector<NamedReason> list;
    list.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index)
        list.push_back(rows.row(outcome, index));
    return list;
}

std::string stayedReason(const Match& match, std::string_view appName)
{
    if (match.tier == Tier::likely)
        return Words::entries::why::unticked();
    if (match.needsRoot)
        return Words::entries::why::needsPassword();
    if (match.tier == Tier::kept || match.clash)
        return Words::stays(match, appName);
    return Words::entries::why::unticked();
}

ResultScreen resultScreen(const Outcome& outcome, const std::optional<platform::UUID>& sweepingRun)
{
    const JournalRun& run = outcome.run;
    ResultScreen screen;
    screen.isPutBack = !isMove(outcome);
    screen.value =
        screen.isPutBack ? static_cast<double>(outcome.putBack->restored.size()) : static_cast<double>(run.totalSize());
    screen.moved = screen.isPutBack ? !outcome.putBack->restored.empty() : !run.entries.empty() && !outcome.notRecorded;
    screen.line = doneLine(outcome);
    screen.skippedCount = SkippedRows(outcome).size();
    screen.offersPutBack = isMove(outcome) && !run.putBack && !run.entries.empty() && sweepingRun != run.id;
    if (isMove(outcome) && outcome.stayed && !outcome.stayed->empty()) {
        // What the skipped list holds is not counted again.
        screen.stayedCount = StayedRows(outcome).size();
        if (screen.stayedCount > 0)
            screen.stayedTitle = Words::summary::stays(static_cast<Words::Count>(screen.stayedCount));
    }
    screen.showsTryAgain = isMove(outcome) && !outcome.retry.empty();
    // By what went, not by the run's ids: an extension's removal is an uninstall with an id of its own.
    screen.showsPrivacy = isMove(outcome) && run.purpose == Purpose::uninstall && appWent(run);
    return screen;
}

} // namespace uninstall::views
