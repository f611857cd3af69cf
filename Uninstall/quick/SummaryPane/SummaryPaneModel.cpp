#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/views/QuickLook/QuickLook.h"
#include "Uninstall/views/SummaryPane/FileLists.h"
#include "Uninstall/views/SummaryPane/SummaryHeaders.h"
#include "Uninstall/views/SummaryPane/SummaryPane.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

#include <algorithm>

namespace uninstall::quick {

namespace {

QString paneText(const std::string& text) { return QString::fromStdString(text); }

QStringList qtexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.push_back(paneText(text));
    return list;
}

QString tickStateName(tessary::TickState state)
{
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

QVariantMap fileRowMap(const views::FileRowFacts& row)
{
    return {{QStringLiteral("path"), paneText(row.path.string())},
            {QStringLiteral("title"), paneText(row.name)},
            {QStringLiteral("folder"), paneText(row.folder)},
            {QStringLiteral("size"), paneText(row.size)},
            {QStringLiteral("ticked"), row.ticked},
            {QStringLiteral("tickable"), row.tickable},
            {QStringLiteral("needsRoot"), row.needsRoot},
            {QStringLiteral("tip"), paneText(row.tip)},
            {QStringLiteral("spokenName"), paneText(row.spokenName)},
            {QStringLiteral("spokenValue"), paneText(row.spokenValue)}};
}

RemovedRowsModel::Row kindRowOf(const RemovalSummary::KindLine& line, bool open)
{
    const views::KindRowFacts facts = views::kindRow(line);
    return {.kind = line.kind,
            .title = paneText(facts.title),
            .count = paneText(facts.count),
            .size = paneText(facts.size),
            .tickState = tickStateName(facts.state),
            .open = open,
            .spoken = paneText(facts.spoken)};
}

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

SummaryPaneModel::SummaryPaneModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)), removedRows_(new RemovedRowsModel(this))
{
    removedRows_->home = model_->env().roots().home;
    removedRows_->tipOf = [this](const ItemPath& path) {
        const Match* match = plannedMatch(*model_, QString::fromStdString(path.string()));
        return match ? paneText(views::fileRow(*match, *model_->summary(), model_->env().roots().home).tip) : QString();
    };
    listener_ = model_->fields().listen([this](Field) {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &SummaryPaneModel::refresh, Qt::QueuedConnection);
    });
    refresh();
}

SummaryPaneModel::~SummaryPaneModel() { model_->fields().ignore(listener_); }

QString SummaryPaneModel::findingText() const { return paneText(Words::detail::finding()); }
QString SummaryPaneModel::cannotRunText() const { return paneText(Words::fact::cannotRunShort()); }
QString SummaryPaneModel::moreLabel() const { return paneText(Words::summary::more()); }
QString SummaryPaneModel::skipOpenText() const { return paneText(Words::action.skipOpen()); }
QString SummaryPaneModel::cancelText() const { return paneText(Words::preview::cancel()); }
QString SummaryPaneModel::allowText() const { return paneText(Words::note.allow()); }
QString SummaryPaneModel::maybeHint() const { return paneText(Words::summary::maybeHint()); }
QString SummaryPaneModel::loginRowText() const { return paneText(Words::stays.loginRow()); }
QString SummaryPaneModel::removeTooText() const { return paneText(Words::stays.removeToo()); }
QString SummaryPaneModel::lockText() const { return paneText(Words::summary::lock()); }
QString SummaryPaneModel::quickLookText() const { return paneText(Words::detail::quickLook()); }
QString SummaryPaneModel::showInFinderText() const { return paneText(Words::detail::showInFinder()); }
QString SummaryPaneModel::tickActionText() const { return paneText(Words::detail::tickAction()); }

void SummaryPaneModel::skipOpenApps() { model_->skipOpenApps(); }

void SummaryPaneModel::cancelStuck() { model_->stuck.set({}); }

void SummaryPaneModel::runMore(int item)
{
    const auto& summary = model_->summary();
    if (!summary || summary->apps().size() != 1 || item < 0 || item > static_cast<int>(views::MoreItem::hide))
        return;
    const AppIdentity app = summary->apps().front();
    views::runMoreItem(*model_, app, static_cast<views::MoreItem>(item));
}

void SummaryPaneModel::untickApp(const QString& path) { model_->untick(ItemPath(path.toStdString())); }

void SummaryPaneModel::toggleRemoved() { model_->showRemoved.set(!model_->showRemoved()); }

void SummaryPaneModel::toggleKind(int kind)
{
    const auto& summary = model_->summary();
    if (!summary)
        return;
    for (const RemovalSummary::KindLine& line : summary->kinds())
        if (rawValue(line.kind) == kind) {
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
    if (!openKinds_.erase(*named))
        openKinds_.insert(*named);
    refreshRemoved();
}

void SummaryPaneModel::tickFile(const QString& path)
{
    if (const Match* match = plannedMatch(*model_, path)) {
        const Match copy = *match;
        views::tickFile(*model_, copy, !model_->summary()->plan().isTicked(copy.path));
    }
}

void SummaryPaneModel::removeToo(const QString& path) { model_->tickMatch(ItemPath(path.toStdString()), true); }

void SummaryPaneModel::quickLook(const QString& path)
{
    views::QuickLook::show(platform::URL::fileURL(path.toStdString()));
}

void SummaryPaneModel::reveal(const QString& path)
{
    if (model_->env().calls().reveal)
        model_->env().calls().reveal({platform::URL::fileURL(path.toStdString())});
}

void SummaryPaneModel::refresh()
{
    pending_ = false;
    const UninstallModel& model = *model_;
    const views::PaneState paneState = views::paneState(model);
    state_ = QString::fromLatin1(paneStateName(paneState));
    finding_ = model.finding();
    header_ = QStringLiteral("none");
    const auto& summary = model.summary();
    const ItemPath& home = model.env().roots().home;

    const auto titleOf = [&](const AppIdentity& app) {
        appName_ = paneText(app.title());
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
        const RemovalSummary& shown = *summary;
        if (shown.apps().size() == 1) {
            header_ = QStringLiteral("app");
            const AppIdentity& app = shown.apps().front();
            titleOf(app);
            const views::AppHeaderFacts facts = views::appHeader(app, shown);
            sizeValue_ = static_cast<double>(facts.size);
            sizeText_ = paneText(facts.sizeText);
            summaryLine_ = paneText(facts.line);
            spokenSize_ = paneText(facts.spokenSize);
            cannotRun_ = facts.cannotRun;
            showsMore_ = facts.showsMore;
            moreItems_.clear();
            for (const views::MoreItem item : views::moreItems(model, app))
                moreItems_.push_back(QVariantMap{{QStringLiteral("item"), static_cast<int>(item)},
                                                 {QStringLiteral("title"), paneText(views::moreItemTitle(item, app))},
                                                 {QStringLiteral("dividerBefore"),
                                                  item == views::MoreItem::reset || item == views::MoreItem::hide}});
        } else if (shown.apps().size() >= 2) {
            header_ = QStringLiteral("batch");
            const views::BatchHeaderFacts facts = views::batchHeader(model, shown);
            batchTitle_ = paneText(facts.title);
            summaryLine_ = paneText(facts.line);
            sizeValue_ = static_cast<double>(shown.tickedSize());
            for (const views::BatchRow& row : facts.rows)
                batchRows_.push_back(
                    QVariantMap{{QStringLiteral("path"), paneText(row.path.string())},
                                {QStringLiteral("name"), paneText(row.name)},
                                {QStringLiteral("icon"), AppRowsModel::iconSource(model.icon(row.path).file)},
                                {QStringLiteral("size"), paneText(row.size)},
                                {QStringLiteral("untickLabel"), paneText(row.untickLabel)}});
        }
        for (const views::SummaryNote& note : views::summaryNotes(model, shown))
            notes_.push_back(QVariantMap{{QStringLiteral("kind"), static_cast<int>(note.kind)},
                                         {QStringLiteral("symbol"), paneText(note.symbol)},
                                         {QStringLiteral("text"), paneText(note.text)},
                                         {QStringLiteral("skipOpen"), note.skipOpen},
                                         {QStringLiteral("cancel"), note.cancel},
                                         {QStringLiteral("allow"), note.allow}});
        maybeTitle_ = paneText(Words::summary::maybe(views::planAppName(shown)));
        for (const Match& match : shown.maybe())
            maybeRows_.push_back(fileRowMap(views::fileRow(match, shown, home)));
        staysShown_ = views::staysShown(shown);
        staysTitle_ = paneText(views::staysTitle(shown));
        keepsLoginRow_ = shown.keepsLoginRow();
        for (const Match& match : shown.stays()) {
            const views::StaysRowFacts row = views::staysRow(match, shown, home);
            staysRows_.push_back(QVariantMap{{QStringLiteral("path"), paneText(row.path.string())},
                                             {QStringLiteral("title"), paneText(row.name)},
                                             {QStringLiteral("reason"), paneText(row.reason)},
                                             {QStringLiteral("folder"), paneText(row.folder)},
                                             {QStringLiteral("removeToo"), row.removeToo}});
        }
    }
    showRemoved_ = model.showRemoved();
    removedTitle_ = paneText(views::removedTitle(showRemoved_));
    refreshRemoved();
    emit changed();
}

bool SummaryPaneModel::refreshRemovedInPlace(const RemovalSummary& summary)
{
    // The rows shown already stand for these kinds, these open and on these files in this order: the
    // usual case after a tick, where no path needs copying. Rows made from the very same list hold its
    // paths without a look at them.
    const auto& rows = removedRows_->rows();
    std::vector<bool> sameLists;
    std::size_t at = 0;
    for (const RemovalSummary::KindLine& line : summary.kinds()) {
        if (at == rows.size() || rows[at].path || rows[at].kind != line.kind)
            return false;
        ++at;
        if (!openKinds_.contains(line.kind))
            continue;
        if (rows.size() - at < line.items.size())
            return false;
        const auto shown = shownLists_.find(line.kind);
        const bool same = shown != shownLists_.end() && shown->second.isSameList(line.items);
        sameLists.push_back(same);
        if (same) {
            at += line.items.size();
            continue;
        }
        for (const Match& match : line.items)
            if (!rows[at].path || !(*rows[at++].path == match.path))
                return false;
    }
    if (at != rows.size())
        return false;

    at = 0;
    std::size_t opened = 0;
    for (const RemovalSummary::KindLine& line : summary.kinds()) {
        const bool open = openKinds_.contains(line.kind);
        removedRows_->updateKind(at++, kindRowOf(line, open));
        if (!open)
            continue;
        const bool same = sameLists[opened++];
        for (std::size_t i = 0; i < line.items.size(); ++i, ++at) {
            const bool ticked = line.ticks[i];
            if (same && rows[at].ticked == ticked)
                continue;
            const Match& match = line.items[i];
            removedRows_->updateFile(at, match.size, ticked, match.isLikelyOrBetter(), match.needsRoot);
        }
        shownLists_[line.kind] = line.items;
    }
    return true;
}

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
    if (!summary || !model_->showRemoved() || views::paneState(*model_) != views::PaneState::summary) {
        applyRemoved(std::move(next), {});
        return;
    }
    if (refreshRemovedInPlace(*summary))
        return;
    std::size_t count = 0;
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
