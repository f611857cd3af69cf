#include "Uninstall/quick/LogView/KeyedRows.h"

#include <QMetaProperty>
#include <QStringList>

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
    const auto keys = [&](const QVariantList& list) {
        QStringList found;
        for (const QVariant& row : list)
            found.push_back(keyOf(row));
        return found;
    };
    if (keys(rows) != keys(rows_)) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row] == rows_[row])
            continue;
        rows_[row] = rows[row];
        emit dataChanged(index(row), index(row));
    }
}

} // namespace uninstall::quick
