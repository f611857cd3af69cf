/*
 * Holds the shown rows for the view and turns each new set of rows into change notices that Qt
 * views can follow. `apply` first tries the case where paths and order stand, and touches changed
 * rows alone; otherwise it removes what went, then walks the new order once, inserting, moving and
 * updating. Paths tie old rows to new ones, so each path may occur only once in a set. `data`
 * reads what `apply` left in `entries_` and works out texts on request.
 */
#include "Uninstall/quick/AppsArea/AppRowsModel.h"

#include "Uninstall/quick/Executor/Text.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

namespace uninstall::quick {

AppRowsModel::AppRowsModel(QObject* parent) : QAbstractListModel(parent) {}

QString AppRowsModel::iconSource(const std::optional<ItemPath>& file)
{
    // The path travels as the URL's path, each part percent-encoded, so that any name survives.
    QString source = QStringLiteral("image://appicon/");
    if (file)
        source += QString::fromUtf8(QUrl::toPercentEncoding(qtext(file->string()), "/"));
    return source;
}

// Walks the entries one by one, as no index by path is kept in step with the moves.
int AppRowsModel::indexOf(const QString& path) const
{
    const ItemPath key(path.toStdString());
    const auto found =
        std::ranges::find_if(entries_, [&](const std::unique_ptr<Entry>& entry) { return entry->row.id() == key; });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

namespace {

// Decides whether a row is copied and told to the view: a state field left out of this comparison
// could change without the view hearing of it. `now` counts too, so a new date updates rows whose
// app is untouched.
bool showsAs(const AppRowsModel::Entry& entry, const AppRowsModel::Shown& shown)
{
    const views::AppRowState& a = entry.state;
    const views::AppRowState& b = shown.state;
    return a.now == b.now && a.open == b.open && a.sizeUnknown == b.sizeUnknown && a.addOn == b.addOn &&
           a.ticked == b.ticked && a.allowed == b.allowed && a.selected == b.selected && entry.icon == shown.icon &&
           entry.row == *shown.row;
}

AppRowsModel::Entry entryOf(const AppRowsModel::Shown& shown)
{
    return {.row = *shown.row, .state = shown.state, .icon = shown.icon};
}

} // namespace

// The pointers in `shown` reach into `next`, which outlives the call below; the other overload
// copies what it keeps.
void AppRowsModel::apply(const std::vector<Entry>& next)
{
    std::vector<Shown> shown;
    shown.reserve(next.size());
    for (const Entry& entry : next)
        shown.push_back({.row = &entry.row, .state = entry.state, .icon = entry.icon});
    apply(shown);
}

// From A B C D to C A E: D goes, then B, which leaves A C; C moves up to position 0, A then stands
// at 1 already, and E is inserted at 2.
void AppRowsModel::apply(const std::vector<Shown>& next)
{
    const std::size_t before = entries_.size();
    const auto key = [&](std::size_t i) -> const ItemPath& { return entries_[i]->row.id(); };
    const auto tell = [&](std::size_t i) {
        const QModelIndex at = index(static_cast<int>(i));
        emit dataChanged(at, at);
    };
    // Called once a row stands at its final position, since the notice names the row by that
    // position.
    const auto update = [&](std::size_t i, const Shown& shown) {
        if (showsAs(*entries_[i], shown))
            return;
        *entries_[i] = entryOf(shown);
        tell(i);
    };

    // The same rows in the same order, the usual case: one comparison a row, and only changed rows are
    // copied and told.
    if (entries_.size() == next.size()) {
        std::vector<std::size_t> changed;
        bool sameKeys = true;
        for (std::size_t i = 0; sameKeys && i < next.size(); ++i) {
            if (showsAs(*entries_[i], next[i]))
                continue;
            // Only a row that differs has its path compared. The first differing path ends the
            // pass before anything was written or told, so the steps below start from untouched
            // entries.
            sameKeys = key(i) == next[i].row->id();
            changed.push_back(i);
        }
        if (sameKeys) {
            for (const std::size_t i : changed) {
                *entries_[i] = entryOf(next[i]);
                tell(i);
            }
            return;
        }
    }

    std::unordered_set<ItemPath> nextKeys;
    nextKeys.reserve(next.size());
    for (const Shown& shown : next)
        nextKeys.insert(shown.row->id());
    // Rows that go, each run of them in one step, from the end so that positions stay true.
    for (std::size_t end = entries_.size(); end > 0;) {
        if (nextKeys.contains(key(end - 1))) {
            --end;
            continue;
        }
        std::size_t first = end - 1;
        while (first > 0 && !nextKeys.contains(key(first - 1)))
            --first;
        // Qt counts the last row in, while `erase` stops before its end: with `first` 1 and `end`
        // 3, rows 1 and 2 go.
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                       entries_.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
        end = first;
    }
    std::unordered_set<ItemPath> kept;
    kept.reserve(entries_.size());
    for (const auto& entry : entries_)
        kept.insert(entry->row.id());
    // Every kept row is among the next ones: each position takes its row from further down, or new
    // rows arrive there, a run at a time.
    for (std::size_t i = 0; i < next.size();) {
        if (i < entries_.size() && key(i) == next[i].row->id()) {
            update(i, next[i]);
            ++i;
            continue;
        }
        // A path not shown before. The run stretches over the new rows right after it and stops at
        // the first kept one, so ten apps arriving side by side are one insertion.
        if (!kept.contains(next[i].row->id())) {
            std::size_t last = i;
            while (last + 1 < next.size() && !kept.contains(next[last + 1].row->id()))
                ++last;
            std::vector<std::unique_ptr<Entry>> arriving;
            arriving.reserve(last + 1 - i);
            for (std::size_t at = i; at <= last; ++at)
                arriving.push_back(std::make_unique<Entry>(entryOf(next[at])));
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(last));
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i),
                            std::make_move_iterator(arriving.begin()), std::make_move_iterator(arriving.end()));
            endInsertRows();
            i = last + 1;
            continue;
        }
        // Positions before `i` are final and `i` itself did not match, so the search starts one
        // further. It relies on the path being kept and not yet placed.
        const auto from =
            std::find_if(entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries_.end(),
                         [&](const std::unique_ptr<Entry>& entry) { return entry->row.id() == next[i].row->id(); });
        const int source = static_cast<int>(from - entries_.begin());
        beginMoveRows({}, source, source, {}, static_cast<int>(i));
        // Brings the row at `source` up to `i` and shifts those between down by one: A B C with
        // `i` 0 and `source` 2 becomes C A B.
        std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(i), from, from + 1);
        endMoveRows();
        // A moved row may have changed as well; that is told after the move has ended, at its new
        // position.
        update(i, next[i]);
        ++i;
    }
    if (entries_.size() != before)
        emit countChanged();
}

int AppRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant AppRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= entries_.size())
        return {};
    const Entry& entry = *entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PathRole:
        return qtext(entry.row.id().string());
    case TickedRole:
        return entry.state.ticked;
    case AllowedRole:
        return entry.state.allowed;
    case SelectedRole:
        return entry.state.selected;
    case IconRole:
        return iconSource(entry.icon);
    case BytesRole:
        return static_cast<double>(entry.row.size.value_or(0));
    default:
        break;
    }
    // The roles above return without working out any text. Each text role asked for works out the
    // row's facts anew from the entry, so no text has to be kept in step with it.
    const views::AppRowFacts facts = views::appRowFacts(entry.row, entry.state);
    switch (role) {
    case NameRole:
        return qtext(facts.name);
    case BadgesRole: {
        QStringList badges;
        for (const auto& badge : facts.badges)
            badges.push_back(qtext(badge));
        return badges;
    }
    case LastUseRole:
        return qtext(facts.lastUse.value_or(""));
    case SizeRole:
        return qtext(facts.size);
    case AccessibleNameRole:
        return qtext(facts.accessibleName);
    case AccessibleValueRole:
        return qtext(facts.accessibleValue);
    default:
        return {};
    }
}

QHash<int, QByteArray> AppRowsModel::roleNames() const
{
    // QML delegates read the roles by these names, so a new role needs its entry here as well as
    // in the enum.
    return {
        {PathRole, "path"},
        {NameRole, "name"},
        {BadgesRole, "badges"},
        {LastUseRole, "lastUse"},
        {SizeRole, "size"},
        {TickedRole, "ticked"},
        {AllowedRole, "allowed"},
        {SelectedRole, "selected"},
        {AccessibleNameRole, "accessibleName"},
        {AccessibleValueRole, "accessibleValue"},
        {IconRole, "icon"},
        {BytesRole, "bytes"},
    };
}

} // namespace uninstall::quick
