/*
 * Turns the model's update findings into list rows and keeps them in step at the least cost to the
 * view. `apply` picks the cheapest way: new findings rebuild the rows, a `rows` change looks at
 * each row again, and a `steps` change touches only the rows whose step differs. `make` builds a
 * row from nothing, and `remake` renews one in place and stays silent when nothing differs.
 * `index_` leads from an app's path to its row, and `steps_` holds the steps last seen, so both
 * must be renewed along with `rows_`.
 */
#include "Uninstall/quick/UpdatesView/UpdateRowsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/quick/Executor/Text.h"

namespace uninstall::quick {

namespace {

// The names are what QML compares against, so they must match the list given at the `rows`
// property. The switch has no default, which lets a compiler warn about a new value left out; the
// empty string serves only a value outside the enum.
QString updateTrailingName(views::UpdateTrailing trailing)
{
    switch (trailing) {
    case views::UpdateTrailing::update:
        return QStringLiteral("update");
    case views::UpdateTrailing::copyCommand:
        return QStringLiteral("copyCommand");
    case views::UpdateTrailing::progress:
        return QStringLiteral("progress");
    case views::UpdateTrailing::updated:
        return QStringLiteral("updated");
    case views::UpdateTrailing::opened:
        return QStringLiteral("opened");
    case views::UpdateTrailing::tryAgain:
        return QStringLiteral("tryAgain");
    }
    return {};
}

} // namespace

UpdateRowsModel::UpdateRowsModel(QObject* parent) : QAbstractListModel(parent) {}

int UpdateRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant UpdateRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const views::UpdateRowFacts& facts = row.facts;
    switch (role) {
    case path:
        return row.path;
    case name:
        return qtext(facts.name);
    case macOS:
        return facts.macOS;
    case versionLine:
        return qtext(facts.versionLine);
    case status:
        // A finding without a status gives an empty string rather than an invalid value, so QML
        // sees text in both cases.
        return facts.status ? qtext(*facts.status) : QString();
    case statusFailed:
        return facts.statusFailed;
    case ticked:
        return facts.ticked;
    case tickable:
        return facts.tickable;
    case tickBoxEnabled:
        return facts.tickBoxEnabled;
    case trailing:
        return updateTrailingName(facts.trailing);
    case trailingText:
        return qtext(facts.trailingText);
    case trailingSpoken:
        return qtext(facts.trailingSpoken);
    case trailingEnabled:
        return facts.trailingEnabled;
    case label:
        return qtext(facts.accessibleLabel);
    case value:
        return qtext(facts.accessibleValue);
    case hint:
        return qtext(facts.accessibleHint);
    case icon:
        return row.icon;
    case current:
        return row.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> UpdateRowsModel::roleNames() const
{
    // A role needs both an entry here and a case in `data`: without the entry a delegate can't
    // name it, without the case it reads as undefined.
    return {{path, "path"},
            {name, "name"},
            {macOS, "macOS"},
            {versionLine, "versionLine"},
            {status, "status"},
            {statusFailed, "statusFailed"},
            {ticked, "ticked"},
            {tickable, "tickable"},
            {tickBoxEnabled, "tickBoxEnabled"},
            {trailing, "trailing"},
            {trailingText, "trailingText"},
            {trailingSpoken, "trailingSpoken"},
            {trailingEnabled, "trailingEnabled"},
            {label, "label"},
            {value, "value"},
            {hint, "hint"},
            {icon, "icon"},
            {current, "current"}};
}

QStringList UpdateRowsModel::paths() const
{
    QStringList paths;
    for (const Row& row : rows_)
        paths.push_back(row.path);
    return paths;
}

UpdateRowsModel::Row UpdateRowsModel::make(const UninstallModel& model, const UpdateFinding& finding,
                                           const std::unordered_set<ItemPath>& copied) const
{
    // `facts` starts empty because `updateRow` takes the row's finished version line. A macOS
    // finding has no app icon and gets an empty source.
    Row row{.finding = finding,
            .path = qtext(finding.app.path.string()),
            .versionLine = views::versionLine(finding),
            .icon = finding.source == UpdateFinding::Source::macOS
                        ? QString()
                        : AppRowsModel::iconSource(model.icon(finding.app.path).file),
            .facts = {},
            .current = model.updateTicks().current() == finding.app.path};
    row.facts = views::updateRow(model, finding, copied.contains(finding.app.path), row.versionLine,
                                 model.canRunUpdate(finding.app.path));
    return row;
}

void UpdateRowsModel::remake(const UninstallModel& model, int at, const std::unordered_set<ItemPath>& copied)
{
    // The finding, the version line and whether the row can be ticked are taken from the row as it
    // stands; only the facts and the cursor are worked out again.
    Row& row = rows_[static_cast<std::size_t>(at)];
    const ItemPath& key = row.finding.app.path;
    // The rows are the findings of the model's report: whether one can be ticked changes only with it.
    views::UpdateRowFacts facts =
        views::updateRow(model, row.finding, copied.contains(key), row.versionLine, row.facts.tickable);
    const bool current = model.updateTicks().current() == key;
    // Equal facts and an unmoved cursor announce nothing, so looking at every row costs the view
    // only the rows that differ.
    if (facts == row.facts && current == row.current)
        return;
    row.facts = std::move(facts);
    row.current = current;
    emit dataChanged(index(at), index(at));
}

void UpdateRowsModel::apply(const UninstallModel& model, Changes changes, const std::unordered_set<ItemPath>& copied)
{
    // Stands in when the model has no report, so rows left from an earlier one are compared with
    // an empty list and cleared.
    static const std::vector<UpdateFinding> none;
    const auto& found = model.updateReport() ? model.updateReport()->found : none;
    // When the report was written but its findings equal the rows', this block changes nothing and
    // control goes on to the `rows` and `steps` checks below.
    if (changes.findings) {
        // Length and order count too. Going from apps A, B to B, A is a reset; A, B with a new
        // finding for A keeps the rows and announces 0 to 1 as changed.
        const bool sameKeys = std::ranges::equal(found, rows_, [](const UpdateFinding& finding, const Row& row) {
            return finding.app.path == row.finding.app.path;
        });
        if (!sameKeys || !std::ranges::equal(found, rows_, [](const UpdateFinding& finding, const Row& row) {
                return finding == row.finding;
            })) {
            // Built aside first, so the old rows stay whole until the reset has been announced.
            std::vector<Row> rows;
            rows.reserve(found.size());
            for (const UpdateFinding& finding : found)
                rows.push_back(make(model, finding, copied));
            if (!sameKeys)
                beginResetModel();
            rows_ = std::move(rows);
            index_.clear();
            for (std::size_t at = 0; at < rows_.size(); ++at)
                index_.emplace(rows_[at].finding.app.path, static_cast<int>(at));
            // The new rows already show the model's present steps. Without this copy the next walk
            // would report those steps as changes again.
            steps_ = model.updateSteps();
            if (!sameKeys) {
                endResetModel();
            } else if (!rows_.empty()) {
                emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
            }
            // The rows were just made from the model, so pending `rows` and `steps` changes are
            // covered as well.
            return;
        }
    }
    if (changes.rows) {
        // Every row is looked at below, so the steps are taken over whole instead of walked.
        steps_ = model.updateSteps();
        for (int at = 0; at < static_cast<int>(rows_.size()); ++at)
            remake(model, at, copied);
        return;
    }
    if (!changes.steps)
        return;
    // Both maps are sorted by path: one walk side by side finds the paths whose step came, went or changed.
    const auto& steps = model.updateSteps();
    std::vector<ItemPath> changed;
    // The walk also brings `steps_` up to date. With A:1, C:1 seen and B:1, C:2 now, A is erased,
    // B is inserted and C gets its new step; `changed` holds A, B, C and both maps are equal.
    auto seen = steps_.begin();
    auto now = steps.begin();
    while (seen != steps_.end() || now != steps.end()) {
        // The end checks come before the comparisons, so neither iterator is dereferenced past its
        // map.
        if (now == steps.end() || (seen != steps_.end() && seen->first < now->first)) {
            changed.push_back(seen->first);
            seen = steps_.erase(seen);
        } else if (seen == steps_.end() || now->first < seen->first) {
            changed.push_back(now->first);
            // `insert` returns the new entry, which lies just before the old `seen`; stepping on
            // once returns to the entry not yet compared.
            seen = std::next(steps_.insert(seen, *now));
            ++now;
        } else {
            if (!(seen->second == now->second)) {
                changed.push_back(now->first);
                seen->second = now->second;
            }
            ++seen;
            ++now;
        }
    }
    // A step can belong to an app without a row; `index_` doesn't know it and it is passed over.
    for (const ItemPath& key : changed)
        if (const auto at = index_.find(key); at != index_.end())
            remake(model, at->second, copied);
}

void UpdateRowsModel::applyRow(const UninstallModel& model, const ItemPath& key,
                               const std::unordered_set<ItemPath>& copied)
{
    // An app that has left the list since its command was copied is passed over; its "Copied" can
    // run out after the rows were rebuilt.
    if (const auto at = index_.find(key); at != index_.end())
        remake(model, at->second, copied);
}

} // namespace uninstall::quick
