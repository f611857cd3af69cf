#include "Uninstall/quick/LogView/KeyedRows.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace uninstall::quick {

KeyedRows::KeyedRows(const QMetaObject& row, QMetaType type, QObject* parent)
    : QAbstractListModel(parent), row_(row), type_(type)
{
}

int KeyedRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    const int field = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || field < 0 ||
        field >= row_.propertyCount() - row_.propertyOffset())
        return {};
    return row_.property(row_.propertyOffset() + field).readOnGadget(rows_[index.row()].constData());
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int field = 0; field < row_.propertyCount() - row_.propertyOffset(); ++field)
        names.insert(Qt::UserRole + field, row_.property(row_.propertyOffset() + field).name());
    return names;
}

QString KeyedRows::keyOf(const QVariant& row) const
{
    return row_.property(row_.propertyOffset()).readOnGadget(row.constData()).toString();
}

void KeyedRows::replaceRows(QVariantList rows)
{
    const auto keysOf = [&](const QVariantList& list) {
        QStringList found;
        found.reserve(list.size());
        for (const QVariant& row : list)
            found.push_back(keyOf(row));
        return found;
    };
    const QStringList keys = keysOf(rows);
    QStringList held = keysOf(rows_);
    // The same keys in the same order, as after a tick: only the rows that changed are told.
    if (keys == held) {
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row] == rows_[row])
                continue;
            rows_[row] = rows[row];
            emit dataChanged(index(int(row)), index(int(row)));
        }
        return;
    }
    const QSet<QString> wanted(keys.begin(), keys.end());
    const bool shared = std::ranges::any_of(held, [&](const QString& key) { return wanted.contains(key); });
    if (!shared) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // Rows whose keys stand keep their items: the rows that went are removed, the new ones inserted and
    // the ones that changed places moved, so a view makes only the rows it has not seen. A list may hold
    // thousands of rows (a group of leftovers per removed app, and an open group's items): a key is found
    // by hashing, and only a row that moved is looked for along the list.
    for (qsizetype row = held.size() - 1; row >= 0; --row) {
        if (wanted.contains(held[row]))
            continue;
        qsizetype first = row;
        while (first > 0 && !wanted.contains(held[first - 1]))
            --first;
        beginRemoveRows({}, int(first), int(row));
        rows_.remove(first, row - first + 1);
        held.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    // How many times each key is still held beyond the rows already placed.
    QHash<QString, qsizetype> waiting;
    for (const QString& key : held)
        ++waiting[key];
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString& key = keys[row];
        qsizetype at = row < held.size() && held[row] == key ? row : -1;
        if (at < 0 && waiting.value(key) > 0)
            at = held.indexOf(key, row);
        if (at < 0) {
            // A run of new rows goes in at once.
            qsizetype last = row;
            while (last + 1 < rows.size() && waiting.value(keys[last + 1]) == 0)
                ++last;
            beginInsertRows({}, int(row), int(last));
            for (qsizetype added = row; added <= last; ++added) {
                rows_.insert(added, rows[added]);
                held.insert(added, keys[added]);
            }
            endInsertRows();
            row = last;
            continue;
        }
        --waiting[key];
        if (at != row) {
            beginMoveRows({}, int(at), int(at), {}, int(row));
            rows_.move(at, row);
            held.move(at, row);
            endMoveRows();
        }
        if (rows[row] == rows_[row])
            continue;
        rows_[row] = rows[row];
        emit dataChanged(index(int(row)), index(int(row)));
    }
    // What a key held twice left over.
    if (rows_.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(rows_.size() - 1));
        rows_.resize(rows.size());
        endRemoveRows();
    }
}

} // namespace uninstall::quick
