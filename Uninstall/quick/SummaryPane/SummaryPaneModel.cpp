/*
 * Turns the uninstall model into texts, flags and row lists for QML, and turns the pane's clicks
 * into calls of that model. A change in a watched field leads to `refresh()`, which copies what
 * the pane shows and emits `changed()` once at the end. The rows of what goes take their own path:
 * `refreshRemoved()` first tries to update them where they stand and rebuilds them only when they
 * show other files. Most actions change the model and let the watch bring the result back; opening
 * a kind changes only `openKinds_`, so that action refreshes the rows itself.
 */
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/QuickLook/QuickLook.h"
#include "Uninstall/views/SummaryPane/FileLists.h"
#include "Uninstall/views/SummaryPane/SummaryHeaders.h"
#include "Uninstall/views/SummaryPane/SummaryPane.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>

namespace uninstall::quick {

namespace {

QString tickStateName(tessary::TickState state)
{
    // No default case, so a compiler that warns of unhandled enum values points here when a state
    // is added. The return after the switch covers a value outside the enum.
    switch (state) {
    case tessary::TickState::on:
        return QStringLiteral("on");
    case tessary::TickState::off:
        return QStringLiteral("off");
    case tessary::TickState::mixed:
        return QStringLiteral("mixed");
    }
    return {};
}

const char* paneStateName(views::PaneState state)
{
    switch (state) {
    case views::PaneState::summary:
        return "summary";
    case views::PaneState::looking:
        return "looking";
    case views::PaneState::finding:
        return "finding";
    case views::PaneState::empty:
        return "empty";
    }
    return "";
}

FileRowData fileRowOf(const views::FileRowFacts& row)
{
    return {.path = qtext(row.path.string()),
            .title = qtext(row.name),
            .folder = qtext(row.folder),
            .size = qtext(row.size),
            .ticked = row.ticked,
            .tickable = row.tickable,
            .needsRoot = row.needsRoot,
            .tip = qtext(row.tip),
            .spokenName = qtext(row.spokenName),
            .spokenValue = qtext(row.spokenValue)};
}

// Leaves `path` unset, and that is how `refreshRemovedInPlace` tells a kind's row from a file's
// row.
RemovedRowsModel::Row kindRowOf(const RemovalSummary::KindLine& line, bool open)
{
    const views::KindRowFacts facts = views::kindRow(line);
    return {.kind = line.kind,
            .title = qtext(facts.title),
            .count = qtext(facts.count),
            .size = qtext(facts.size),
            .tickState = tickStateName(facts.state),
            .open = open,
            .spoken = qtext(facts.spoken)};
}

// Searches the plan's items one by one. The result points into the summary's plan, so it must not
// be used once the summary is replaced; it is null without a summary or when no item has this
// path.
const Match* plannedMatch(const UninstallModel& model, const QString& path)
{
    if (!model.summary())
        return nullptr;
    const ItemPath wanted(path.toStdString());
    const auto& items = model.summary()->plan().items();
    const auto found = std::ranges::find_if(items, [&](const Match& match) { return match.path == wanted; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

// `model_` is declared before `watch_`, so it is set when the watch takes `*model_`. The callback
// reaches `removedRows_`, which is made after the watch, so it must not run while the watch is
// being built.
SummaryPaneModel::SummaryPaneModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      watch_(*model_, this,
             {Field::plan, Field::summary, Field::finding, Field::findings, Field::selection, Field::list,
              Field::hidden, Field::stuck, Field::leftOut, Field::removingSelf, Field::showRemoved, Field::icons},
             [this] { refresh(); }),
      removedRows_(new RemovedRowsModel(this))
{
    removedRows_->home = model_->env().roots().home;
    // File rows are built without a tip, so it is worked out here when asked for. A match found
    // means there is a summary to read; a path that has left the plan gives an empty text.
    removedRows_->tipOf = [this](const ItemPath& path) {
        const Match* match = plannedMatch(*model_, qtext(path.string()));
        return match ? qtext(views::fileRow(*match, *model_->summary(), model_->env().roots().home).tip) : QString();
    };
    // Fills the properties before the constructor returns, without waiting for a first change of
    // the model.
    refresh();
}

QString SummaryPaneModel::findingText() const { return qtext(Words::detail::finding()); }
QString SummaryPaneModel::cannotRunText() const { return qtext(Words::fact::cannotRunShort()); }
QString SummaryPaneModel::moreLabel() const { return qtext(Words::summary::more()); }
QString SummaryPaneModel::skipOpenText() const { return qtext(Words::action.skipOpen()); }
QString SummaryPaneModel::cancelText() const { return qtext(Words::preview::cancel()); }
QString SummaryPaneModel::allowText() const { return qtext(Words::note.allow()); }
QString SummaryPaneModel::maybeHint() const { return qtext(Words::summary::maybeHint()); }
QString SummaryPaneModel::loginRowText() const { return qtext(Words::stays.loginRow()); }
QString SummaryPaneModel::removeTooText() const { return qtext(Words::stays.removeToo()); }
QString SummaryPaneModel::lockText() const { return qtext(Words::summary::lock()); }
QString SummaryPaneModel::quickLookText() const { return qtext(Words::detail::quickLook()); }
QString SummaryPaneModel::showInFinderText() const { return qtext(Words::detail::showInFinder()); }
QString SummaryPaneModel::tickActionText() const { return qtext(Words::detail::tickAction()); }

void SummaryPaneModel::skipOpenApps() { model_->skipOpenApps(); }

void SummaryPaneModel::cancelStuck() { model_->stuck.set({}); }

// The number comes from QML, so it is checked before the cast. The upper bound takes `hide` as the
// last item: one added after it would be refused until the bound is moved.
void SummaryPaneModel::runMore(int item)
{
    const auto& summary = model_->summary();
    if (!summary || summary->apps().size() != 1 || item < 0 || item > static_cast<int>(views::MoreItem::hide))
        return;
    // A copy, so the app stays valid even if the item run replaces the summary.
    const AppIdentity app = summary->apps().front();
    views::runMoreItem(*model_, app, static_cast<views::MoreItem>(item));
}

void SummaryPaneModel::untickApp(const QString& path) { model_->untick(ItemPath(path.toStdString())); }

void SummaryPaneModel::toggleRemoved() { model_->showRemoved.set(!model_->showRemoved()); }

// Looks the number up among the summary's own kinds, so a kind with no line in it does nothing.
void SummaryPaneModel::toggleKind(int kind)
{
    const auto& summary = model_->summary();
    if (!summary)
        return;
    for (const RemovalSummary::KindLine& line : summary->kinds())
        if (rawValue(line.kind) == kind) {
            // The toggle may replace the summary that holds `line`, so it works on a copy, and the
            // loop is left right after it without touching the list again.
            const RemovalSummary::KindLine copy = line;
            views::toggleKind(*model_, copy);
            return;
        }
}

void SummaryPaneModel::toggleKindOpen(int kind)
{
    const auto named = removalKindFromRaw(kind);
    if (!named)
        return;
    // `erase` returns how many entries it removed: 1 for an open kind, which is now closed, and 0
    // for a closed one, which is then inserted.
    if (!openKinds_.erase(*named))
        openKinds_.insert(*named);
    // No field of the model has changed, so the watch will not call; the rows are refreshed
    // directly.
    refreshRemoved();
}

void SummaryPaneModel::tickFile(const QString& path)
{
    if (const Match* match = plannedMatch(*model_, path)) {
        // Copied because the match lives in the plan that ticking may replace.
        const Match copy = *match;
        views::tickFile(*model_, copy, !model_->summary()->plan().isTicked(copy.path));
    }
}

// Ticks and never unticks, unlike `tickFile`, which flips.
void SummaryPaneModel::removeToo(const QString& path) { model_->tickMatch(ItemPath(path.toStdString()), true); }

void SummaryPaneModel::quickLook(const QString& path)
{
    views::QuickLook::show(platform::URL::fileURL(path.toStdString()));
}

void SummaryPaneModel::reveal(const QString& path)
{
    // The environment may come without a reveal call; then nothing happens.
    if (model_->env().calls().reveal)
        model_->env().calls().reveal({platform::URL::fileURL(path.toStdString())});
}

// The header, the notes and the maybe, stays and batch rows are reset on each run. Other values,
// such as `appName_`, `sizeText_` and `moreItems_`, keep what they last held in states that do not
// set them, so `state` and `header` have to tell the pane which of them count.
void SummaryPaneModel::refresh()
{
    const UninstallModel& model = *model_;
    const views::PaneState paneState = views::paneState(model);
    state_ = QString::fromLatin1(paneStateName(paneState));
    finding_ = model.finding();
    header_ = QStringLiteral("none");
    const auto& summary = model.summary();
    const ItemPath& home = model.env().roots().home;

    // Shared by the looking state and the summary of one app. While looking, `header_` stays
    // "none" though the name, icon and facts are filled.
    const auto titleOf = [&](const AppIdentity& app) {
        appName_ = qtext(app.title());
        appIcon_ = AppRowsModel::iconSource(model.icon(app.path).file);
        factsLine_ = qtexts(views::factsLine(app));
        facts_ = qtexts(views::appFacts(app));
    };
    if (paneState == views::PaneState::looking) {
        if (const auto row = model.selectedRow())
            titleOf(row->identity);
    }
    notes_.clear();
    maybeRows_.clear();
    staysRows_.clear();
    batchRows_.clear();
    if (paneState == views::PaneState::summary) {
        // Relies on `paneState` answering `summary` only when the model has a summary.
        const RemovalSummary& shown = *summary;
        // One app gives the "app" header and two or more give "batch". With no app the header
        // stays "none", but the notes and lists below are still filled.
        if (shown.apps().size() == 1) {
            header_ = QStringLiteral("app");
            const AppIdentity& app = shown.apps().front();
            titleOf(app);
            const views::AppHeaderFacts facts = views::appHeader(app, shown);
            // Numbers in QML are doubles, which hold whole numbers exactly up to 2^53.
            sizeValue_ = static_cast<double>(facts.size);
            sizeText_ = qtext(facts.sizeText);
            summaryLine_ = qtext(facts.line);
            spokenSize_ = qtext(facts.spokenSize);
            cannotRun_ = facts.cannotRun;
            showsMore_ = facts.showsMore;
            moreItems_.clear();
            // A divider goes before `reset` and before `hide`, where the menu has them. The item's
            // number is what `runMore` casts back.
            for (const views::MoreItem item : views::moreItems(model, app))
                moreItems_.push_back(
                    {.item = static_cast<int>(item),
                     .title = qtext(views::moreItemTitle(item, app)),
                     .dividerBefore = item == views::MoreItem::reset || item == views::MoreItem::hide});
        } else if (shown.apps().size() >= 2) {
            header_ = QStringLiteral("batch");
            const views::BatchHeaderFacts facts = views::batchHeader(model, shown);
            batchTitle_ = qtext(facts.title);
            summaryLine_ = qtext(facts.line);
            sizeValue_ = static_cast<double>(shown.tickedSize());
            for (const views::BatchRow& row : facts.rows)
                batchRows_.push_back({.path = qtext(row.path.string()),
                                      .name = qtext(row.name),
                                      .title = qtext(row.title),
                                      .icon = AppRowsModel::iconSource(model.icon(row.path).file),
                                      .size = qtext(row.size),
                                      .untickLabel = qtext(row.untickLabel)});
        }
        for (const views::SummaryNote& note : views::summaryNotes(model, shown))
            notes_.push_back({.kind = static_cast<int>(note.kind),
                              .symbol = qtext(note.symbol),
                              .text = qtext(note.text),
                              .skipOpen = note.skipOpen,
                              .cancel = note.cancel,
                              .allow = note.allow});
        maybeTitle_ = qtext(Words::summary::maybe(views::planAppName(shown)));
        for (const Match& match : shown.maybe())
            maybeRows_.push_back(fileRowOf(views::fileRow(match, shown, home)));
        staysShown_ = views::staysShown(shown);
        staysTitle_ = qtext(views::staysTitle(shown));
        keepsLoginRow_ = shown.keepsLoginRow();
        for (const Match& match : shown.stays()) {
            const views::StaysRowFacts row = views::staysRow(match, shown, home);
            staysRows_.push_back({.path = qtext(row.path.string()),
                                  .title = qtext(row.name),
                                  .reason = qtext(row.reason),
                                  .folder = qtext(row.folder),
                                  .removeToo = row.removeToo});
        }
    }
    showRemoved_ = model.showRemoved();
    removedTitle_ = qtext(views::removedTitle(showRemoved_));
    // Called in every state, not just for a summary, so that rows left from an earlier summary are
    // cleared.
    refreshRemoved();
    // Sent after all the copies are set, so a binding that reads several of them does not mix old
    // and new values.
    emit changed();
}

// Works in two passes: the first only compares and the second writes, so a false answer leaves the
// rows untouched for a rebuild. Say the rows show an open kind with 3 files and then a closed
// kind, 5 rows in all. `at` goes 0, 1, 4, 5 and matches the size. Had the first kind just been
// closed, `at` would be 1 where the next kind is due, find a row with a path there and give false.
bool SummaryPaneModel::refreshRemovedInPlace(const RemovalSummary& summary)
{
    // The rows shown already stand for these kinds, these open and on these files in this order: the
    // usual case after a tick, where no path needs copying. Rows made from the very same list hold its
    // paths without a look at them.
    const auto& rows = removedRows_->rows();
    // One entry for each open kind, in the order of the kinds; the second pass reads them back
    // through `opened`.
    std::vector<bool> sameLists;
    std::size_t at = 0;
    for (const RemovalSummary::KindLine& line : summary.kinds()) {
        // The end is tested first, so `rows[at]` is not read past it. A row with a path is a
        // file's, where a kind's is due.
        if (at == rows.size() || rows[at].path || rows[at].kind != line.kind)
            return false;
        ++at;
        if (!openKinds_.contains(line.kind))
            continue;
        // `at` is at most `rows.size()` here, so the unsigned subtraction cannot wrap. Passing
        // this test also keeps the steps over this kind's files within the rows.
        if (rows.size() - at < line.items.size())
            return false;
        const auto shown = shownLists_.find(line.kind);
        const bool same = shown != shownLists_.end() && shown->second.isSameList(line.items);
        sameLists.push_back(same);
        // Needs no look at the rows, because `shownLists_` is kept in step with them.
        if (same) {
            at += line.items.size();
            continue;
        }
        // `at` moves on only once the row is known to have a path, as `||` finishes its left side
        // first.
        for (const Match& match : line.items)
            if (!rows[at].path || !(*rows[at++].path == match.path))
                return false;
    }
    // Rows left over mean that a kind at the end has gone or that its files are no longer shown.
    if (at != rows.size())
        return false;

    at = 0;
    std::size_t opened = 0;
    for (const RemovalSummary::KindLine& line : summary.kinds()) {
        const bool open = openKinds_.contains(line.kind);
        // Kind rows are written each time, while a file row may be skipped below.
        removedRows_->updateKind(at++, kindRowOf(line, open));
        if (!open)
            continue;
        const bool same = sameLists[opened++];
        for (std::size_t i = 0; i < line.items.size(); ++i, ++at) {
            const bool ticked = line.ticks[i];
            // With the very same list only the tick can differ. With another list the row is
            // written even if the tick is equal, since the size or flags may have changed under
            // the same path.
            if (same && rows[at].ticked == ticked)
                continue;
            const Match& match = line.items[i];
            removedRows_->updateFile(at, match.size, ticked, match.isLikelyOrBetter(), match.needsRoot);
        }
        // Remembers the new list even when only its paths matched, so the next refresh with it can
        // skip the comparison.
        shownLists_[line.kind] = line.items;
    }
    return true;
}

// Replaces the rows and the lists they came from together. If the two drifted apart,
// `refreshRemovedInPlace` would skip checks on rows made from another list.
void SummaryPaneModel::applyRemoved(std::vector<RemovedRowsModel::Row> rows,
                                    std::map<RemovalKind, RemovalSummary::Matches> lists)
{
    shownLists_ = std::move(lists);
    removedRows_->apply(std::move(rows));
}

void SummaryPaneModel::refreshRemoved()
{
    const auto& summary = model_->summary();
    std::vector<RemovedRowsModel::Row> next;
    // With nothing to show, both rows and lists are emptied. `openKinds_` is kept, so the same
    // kinds are open when the list comes back.
    if (!summary || !model_->showRemoved() || views::paneState(*model_) != views::PaneState::summary) {
        applyRemoved(std::move(next), {});
        return;
    }
    if (refreshRemovedInPlace(*summary))
        return;
    std::size_t count = 0;
    // One row for the kind, plus its files if it is open: an open kind with 3 files and a closed
    // one with 5 make (1 + 3) + (1 + 0) = 5.
    for (const RemovalSummary::KindLine& line : summary->kinds())
        count += 1 + (openKinds_.contains(line.kind) ? line.items.size() : 0);
    next.reserve(count);
    std::map<RemovalKind, RemovalSummary::Matches> lists;
    for (const RemovalSummary::KindLine& line : summary->kinds()) {
        const bool open = openKinds_.contains(line.kind);
        next.push_back(kindRowOf(line, open));
        if (!open)
            continue;
        lists.emplace(line.kind, line.items);
        // Only the path and the flags: the texts are the row model's to work out for the rows shown.
        for (std::size_t i = 0; i < line.items.size(); ++i) {
            // `ticks` runs parallel to `items`: `ticks[i]` is the tick of `items[i]`.
            const Match& match = line.items[i];
            next.push_back({.kind = line.kind,
                            .path = match.path,
                            .bytes = match.size,
                            .ticked = line.ticks[i],
                            .tickable = match.isLikelyOrBetter(),
                            .needsRoot = match.needsRoot});
        }
    }
    applyRemoved(std::move(next), std::move(lists));
}

} // namespace uninstall::quick
