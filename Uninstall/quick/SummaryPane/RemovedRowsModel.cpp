/*
 * Holds the card's rows as one flat list and answers for them role by role. `apply` matches a new
 * list against the held one by key from both ends, and signals the updates, removals and
 * insertions that lead from one to the other. `updateKind` and `updateFile` change a single row in
 * place without any matching. Whether a row has a path decides in `data` if stored texts are
 * returned or texts are worked out.
 */
#include "Uninstall/quick/SummaryPane/RemovedRowsModel.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/SummaryPane/FileLists.h"
#include "UninstallCore/words/Words.h"

#include <limits>

namespace uninstall::quick {

namespace {

// A file is known by its path and a kind's row by its kind. Ticks, sizes and texts are left out,
// so a row that differs only in those is kept and updated, not removed and inserted.
bool sameKey(const RemovedRowsModel::Row& a, const RemovedRowsModel::Row& b)
{
    if (a.path.has_value() != b.path.has_value())
        return false;
    return a.path ? *a.path == *b.path : a.kind == b.kind;
}

} // namespace

RemovedRowsModel::RemovedRowsModel(QObject* parent) : QAbstractListModel(parent) {}

void RemovedRowsModel::apply(std::vector<Row> next)
{
    const std::size_t before = rows_.size();
    const std::size_t after = next.size();
    std::size_t prefix = 0;
    // Held rows K1, a, b, K2 and next rows K1, a, c, K2 give a prefix of 2 and a suffix of 1, so
    // only b is removed and c inserted, both at index 2.
    while (prefix < before && prefix < after && sameKey(rows_[prefix], next[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only what the prefix left, so no row is counted twice; when all the keys
    // match, it stays 0.
    while (suffix < before - prefix && suffix < after - prefix &&
           sameKey(rows_[before - 1 - suffix], next[after - 1 - suffix]))
        ++suffix;

    // Kept rows take their new values, and runs of those that show something new are told as changed.
    const auto update = [&](std::size_t from, std::size_t to, std::size_t nextFrom) {
        // No run open: a plain number, which the optimiser follows where it misreads an optional's.
        constexpr std::size_t noRun = std::numeric_limits<std::size_t>::max();
        std::size_t runStart = noRun;
        // The loop takes one step past the range, where `changed` is false, so that a run reaching
        // the last row is closed too. Changes at 1 and 2 of 0 to 3 are told as one run when index
        // 3 is reached.
        for (std::size_t index = from; index <= to; ++index) {
            // Compared before the move below, which empties the row in `next`.
            const bool changed = index < to && !(rows_[index] == next[nextFrom + index - from]);
            if (index < to)
                rows_[index] = std::move(next[nextFrom + index - from]);
            if (changed && runStart == noRun)
                runStart = index;
            if (!changed && runStart != noRun) {
                emit dataChanged(this->index(static_cast<int>(runStart)), this->index(static_cast<int>(index - 1)));
                runStart = noRun;
            }
        }
    };
    // The prefix has the same indices in both lists, so it can be updated before any row shifts.
    update(0, prefix, 0);
    if (before - prefix - suffix > 0) {
        // Qt takes the last row as included, while `erase` stops before its end: with 4 rows,
        // prefix 2 and suffix 1, Qt is told 2 to 2 and the range erased is 2 up to 3. The vector
        // must change between the begin and end calls.
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(before - suffix - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                    rows_.begin() + static_cast<std::ptrdiff_t>(before - suffix));
        endRemoveRows();
    }
    if (after - prefix - suffix > 0) {
        beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(after - suffix - 1));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                     std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(prefix)),
                     std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(after - suffix)));
        endInsertRows();
    }
    // Only now does `rows_` have its new length, which puts the suffix at the same indices as in
    // `next`. The insertion moved just the middle out of `next`, so these rows are still whole.
    update(after - suffix, after, after - suffix);
    if (before != after)
        emit countChanged();
}

// The row is replaced whole, its key included, so `index` must be the place of that same kind and
// below the row count.
void RemovedRowsModel::updateKind(std::size_t index, Row row)
{
    if (rows_[index] == row)
        return;
    rows_[index] = std::move(row);
    emit dataChanged(this->index(static_cast<int>(index)), this->index(static_cast<int>(index)));
}

void RemovedRowsModel::updateFile(std::size_t index, std::int64_t bytes, bool ticked, bool tickable, bool needsRoot)
{
    Row& row = rows_[index];
    if (row.bytes == bytes && row.ticked == ticked && row.tickable == tickable && row.needsRoot == needsRoot)
        return;
    row.bytes = bytes;
    row.ticked = ticked;
    row.tickable = tickable;
    row.needsRoot = needsRoot;
    // No roles are named, which tells the view that all of them may have changed, the size text
    // among them.
    emit dataChanged(this->index(static_cast<int>(index)), this->index(static_cast<int>(index)));
}

int RemovedRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RemovedRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    // A kind's row answers the file roles with an empty text or false, so a delegate that binds to
    // every role gets a value of the right type.
    if (!row.path) {
        switch (role) {
        case IsKindRole:
            return true;
        case KindRole:
            return rawValue(row.kind);
        case TitleRole:
            return row.title;
        case CountRole:
            return row.count;
        case SizeRole:
            return row.size;
        case TickStateRole:
            return row.tickState;
        case OpenRole:
            return row.open;
        case SpokenNameRole:
            return row.spoken;
        case SpokenValueRole:
            return qtext(row.open ? Words::log::open() : Words::log::closed());
        case PathRole:
        case FolderRole:
        case TipRole:
            return QString();
        case TickedRole:
        case TickableRole:
        case NeedsRootRole:
            return false;
        default:
            return {};
        }
    }
    switch (role) {
    case IsKindRole:
        return false;
    case KindRole:
        return rawValue(row.kind);
    case PathRole:
        return qtext(row.path->string());
    case TitleRole:
        return qtext(row.path->name());
    case CountRole:
    case TickStateRole:
        return QString();
    case SizeRole:
        return qtext(tessary::Formatting::bytes(row.bytes));
    case OpenRole:
        return false;
    case FolderRole:
        return qtext(views::folderText(*row.path, home));
    case TickedRole:
        return row.ticked;
    case TickableRole:
        return row.tickable;
    case NeedsRootRole:
        return row.needsRoot;
    case TipRole:
        // The tip is asked for at each call, and without a `tipOf` it is empty.
        return tipOf ? tipOf(*row.path) : QString();
    case SpokenNameRole:
        return qtext(row.path->name() + ", " + views::folderText(*row.path, home));
    case SpokenValueRole:
        return qtext(row.ticked ? Words::item::willMove() : Words::item::willStay());
    default:
        return {};
    }
}

QHash<int, QByteArray> RemovedRowsModel::roleNames() const
{
    // The delegate reads the roles by these names, so a name changed here must change in the QML
    // too.
    return {{IsKindRole, "isKind"},
            {KindRole, "kind"},
            {PathRole, "path"},
            {TitleRole, "title"},
            {CountRole, "count"},
            {SizeRole, "size"},
            {TickStateRole, "tickState"},
            {OpenRole, "open"},
            {FolderRole, "folder"},
            {TickedRole, "ticked"},
            {TickableRole, "tickable"},
            {NeedsRootRole, "needsRoot"},
            {TipRole, "tip"},
            {SpokenNameRole, "spokenName"},
            {SpokenValueRole, "spokenValue"}};
}

} // namespace uninstall::quick
