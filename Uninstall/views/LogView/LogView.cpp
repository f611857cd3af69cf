/*
 * Turns the journal's runs into the rows and detail lines of a log. LogRows keeps each row it has
 * built under its run's id and builds it again only when the run has changed in a way that it
 * checks, while the state of the put-back button is worked out at each call. shortPath also serves
 * the rows of the leftovers list.
 */
#include "Uninstall/views/LogView/LogView.h"

#include "TessaryKit/text/Formatting.h"
#include "TessaryKit/text/FormattingLocale.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::views {

LogPane logPane(bool readingJournal, std::size_t runs)
{
    if (readingJournal)
        return LogPane::reading;
    return runs > 0 ? LogPane::runs : LogPane::empty;
}

std::string runTitle(const std::vector<std::string>& appNames)
{
    // A run that names no app goes under the title of the leftovers.
    if (appNames.empty())
        return Words::leftovers::title();
    std::vector<std::string> names;
    names.reserve(appNames.size());
    for (const std::string& name : appNames)
        names.push_back(Words::isolated(name));
    return tessary::formatting::list(names);
}

LogRow logRow(const JournalRun& run, bool working, std::string_view zone)
{
    LogRow row{.id = run.id, .title = runTitle(run.appNames)};
    row.line = tessary::formatting::dateTime(run.date, zone) + " \u00B7 " +
               Words::items.countSize(static_cast<Words::Count>(run.entries.size()), run.totalSize());
    // A run already put back says so even if it has entries. One without entries that was not put
    // back keeps the default trailing, and its button stays disabled.
    if (run.putBack)
        row.trailing = LogTrailing::alreadyPutBack;
    else if (!run.entries.empty())
        row.trailing = LogTrailing::putBack;
    row.putBackEnabled = row.trailing == LogTrailing::putBack && !working;
    return row;
}

std::vector<LogRow> LogRows::rows(const Journal& journal, bool working, std::string_view zone)
{
    std::unordered_map<platform::UUID, Seen> kept;
    kept.reserve(journal.runs.size());
    std::vector<LogRow> rows;
    rows.reserve(journal.runs.size());
    for (const JournalRun& run : journal.runs) {
        auto found = seen_.find(run.id);
        // The number of entries and whether the run was put back decide if a kept row still
        // stands; both feed the row's texts or trailing.
        if (found == seen_.end() || found->second.entries != run.entries.size() ||
            found->second.putBack != run.putBack.has_value())
            found = seen_
                        .insert_or_assign(run.id,
                                          Seen{run.entries.size(), run.putBack.has_value(), logRow(run, false, zone)})
                        .first;
        LogRow row = found->second.row;
        // Set on the copy, so a move that starts or ends changes the button without building the
        // row again.
        row.putBackEnabled = row.trailing == LogTrailing::putBack && !working;
        kept.insert(*found);
        rows.push_back(std::move(row));
    }
    // Only runs met in this journal were carried over, so rows of runs that are gone are dropped
    // here.
    seen_ = std::move(kept);
    return rows;
}

std::string shortPath(const ItemPath& path, const ItemPath& home)
{
    if (path == home)
        return "~";
    const auto below = path.partsBelow(home);
    if (!below)
        return path.string();
    // With the parts "Library" and "Caches" below home this gives "~/Library/Caches"; a path
    // outside home was returned whole above.
    std::string text = "~";
    for (const std::string& part : *below)
        text += "/" + part;
    return text;
}

std::vector<LogDetail> logDetails(const JournalRun& run, const ItemPath& home)
{
    // Entries come first, marked false, then what was skipped, marked true. A skipped item shows
    // its name and the reason instead of its path and size.
    std::vector<LogDetail> details;
    details.reserve(run.entries.size() + run.skipped.size());
    for (const JournalEntry& entry : run.entries)
        details.push_back(
            {Words::isolated(shortPath(entry.original, home)) + " \u00B7 " + tessary::Formatting::bytes(entry.size),
             false});
    for (const Skip& skip : run.skipped)
        details.push_back({Words::isolated(skip.path.name()) + ": " + Words::skip(skip.why), true});
    return details;
}

} // namespace uninstall::views
