#include "Uninstall/quick/LogView/KeyedRows.h"

#include <QMetaProperty>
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
    const bool shared = std::ranges::any_of(held, [&](const QString& key) { return keys.contains(key); });
    if (!shared) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // Rows whose keys stand keep their items: the rows that went are removed, the new ones inserted and
    // the ones that changed places moved, so a view makes only the rows it has not seen. The lists are
    // short (a row per run or per group), so finding a key by walking them costs little.
    for (qsizetype row = held.size() - 1; row >= 0; --row) {
        if (keys.contains(held[row]))
            continue;
        beginRemoveRows({}, int(row), int(row));
        rows_.removeAt(row);
        held.removeAt(row);
        endRemoveRows();
    }
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qsizetype at = held.indexOf(keys[row], row);
        if (at < 0) {
            beginInsertRows({}, int(row), int(row));
            rows_.insert(row, rows[row]);
            held.insert(row, keys[row]);
            endInsertRows();
            continue;
        }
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
