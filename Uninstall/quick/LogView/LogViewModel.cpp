/*
 * Turns the model's journal into rows for a view and remembers which runs are open. A change in a
 * watched model field or a toggle leads to `refresh`, which works out every row again and hands
 * the list to `KeyedRows`, where it is compared with the rows held. Detail lines are the
 * exception: they are kept in `open_` between refreshes. `putBack` only asks the model to act and
 * leaves the rows alone.
 */
#include "Uninstall/quick/LogView/LogViewModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/quick/LogView/LogRowData.h"
#include "Uninstall/views/LogView/LogView.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>

namespace uninstall::quick {

namespace {

// The switch has no default, so `nothing` and a value outside the enumerators both end at the last
// return.
QString trailingName(views::LogTrailing trailing)
{
    switch (trailing) {
    case views::LogTrailing::alreadyPutBack:
        return QStringLiteral("alreadyPutBack");
    case views::LogTrailing::putBack:
        return QStringLiteral("putBack");
    case views::LogTrailing::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QString paneName(views::LogPane pane)
{
    switch (pane) {
    case views::LogPane::reading:
        return QStringLiteral("reading");
    case views::LogPane::runs:
        return QStringLiteral("runs");
    case views::LogPane::empty:
        break;
    }
    return QStringLiteral("empty");
}

} // namespace

// Members are initialised in the order the class declares them, which puts `rows_` last. The first
// `refresh` uses it, so it runs in the body.
LogViewModel::LogViewModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      watch_(*model_, this, {Field::area, Field::journal, Field::readingJournal, Field::working},
             [this] { refresh(); }),
      rows_(KeyedRows::of<LogRowData>(this))
{
    refresh();
}

QString LogViewModel::readingText() const { return qtext(Words::log::reading()); }
QString LogViewModel::emptyTitle() const { return qtext(Words::log::empty()); }
QString LogViewModel::emptyLine() const { return qtext(Words::log::emptyLine()); }
QString LogViewModel::alreadyPutBack() const { return qtext(Words::log::putBack()); }
QString LogViewModel::putBackTitle() const { return qtext(Words::result::putBack()); }
QString LogViewModel::detailsLabel() const { return qtext(Words::log::details()); }
QString LogViewModel::shownText() const { return qtext(Words::log::open()); }
QString LogViewModel::hiddenText() const { return qtext(Words::log::closed()); }

// `erase` returns 0 when the run was closed, and only then is an entry added. That entry has
// `made` false, so the `refresh` that follows makes its lines.
void LogViewModel::toggle(const QString& id)
{
    const std::string key = id.toStdString();
    if (!open_.erase(key))
        open_.emplace(key, Open{});
    refresh();
}

void LogViewModel::putBack(const QString& id)
{
    const auto& runs = model_->journal().runs;
    const auto run =
        std::ranges::find_if(runs, [&](const JournalRun& each) { return each.id.string() == id.toStdString(); });
    // The row is worked out again from the model's present state, so a press on a row drawn
    // earlier does nothing if the offer has gone since. An id that is no longer in the journal is
    // ignored too.
    if (run != runs.end() && views::logRow(*run, model_->working()).putBackEnabled)
        model_->putBack(*run);
}

void LogViewModel::refresh()
{
    const UninstallModel& model = *model_;
    // Rows are made anew, closed, each time the log is shown again.
    if (model.area() != Area::log) {
        open_.clear();
        rows_->clear();
        emit changed();
        return;
    }
    QList<LogRowData> rows;
    // Collects the open entries whose runs are still in the journal. Those left behind in `open_`
    // are dropped when this map replaces it.
    std::map<std::string, Open> stillOpen;
    const auto& runs = model.journal().runs;
    // Read below by the same index as `runs`, so it must hold one row per run in the same order.
    const std::vector<views::LogRow> made = made_.rows(model.journal(), model.working());
    for (std::size_t at = 0; at < runs.size(); ++at) {
        const JournalRun& run = runs[at];
        const views::LogRow& row = made[at];
        const std::string id = row.id.string();
        const auto open = open_.find(id);
        LogRowData entry{.runId = qtext(id),
                         .title = qtext(row.title),
                         .line = qtext(row.line),
                         .trailing = trailingName(row.trailing),
                         .canPutBack = row.putBackEnabled,
                         .open = open != open_.end(),
                         .details = {}};
        if (open != open_.end()) {
            // A run only grows (a sweep merged into it), so its counts tell when its lines change.
            Open& shown = open->second;
            // With 3 entries and 1 skipped kept, a run now at 5 and 1 has its lines made again,
            // while one still at 3 and 1 reuses them. `made` is needed for a run with no entries
            // and none skipped, whose counts equal those of a fresh `Open`.
            if (!shown.made || shown.entries != run.entries.size() || shown.skipped != run.skipped.size()) {
                shown = Open{.entries = run.entries.size(), .skipped = run.skipped.size(), .made = true, .details = {}};
                const auto details = views::logDetails(run, model.env().roots().home);
                shown.details.reserve(qsizetype(details.size()));
                for (const views::LogDetail& detail : details)
                    shown.details.push_back({.text = qtext(detail.text), .skip = detail.skip});
            }
            // The row shares the lines' storage with what is kept.
            entry.details = shown.details;
            // Moves the map node itself, so the kept lines are not copied. `open` no longer
            // belongs to `open_` after this.
            stillOpen.insert(open_.extract(open));
        }
        rows.push_back(std::move(entry));
    }
    open_ = std::move(stillOpen);
    rows_->replace(rows);
    pane_ = paneName(views::logPane(model.readingJournal(), runs.size()));
    // Emitted once both the rows and `pane_` are set, so a binding that reads `count` and `pane`
    // sees them agree.
    emit changed();
}

} // namespace uninstall::quick
