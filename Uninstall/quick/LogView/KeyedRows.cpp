#include "Uninstall/quick/LogView/KeyedRows.h"

#include <QStringList>
#include <QVariantMap>

namespace uninstall::quick {

KeyedRows::KeyedRows(QList<QByteArray> roles, QObject* parent) : QAbstractListModel(parent), roles_(std::move(roles)) {}

int KeyedRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    const int field = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || field < 0 || field >= roles_.size())
        return {};
    return rows_[index.row()].toMap().value(QString::fromLatin1(roles_[field]));
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int field = 0; field < roles_.size(); ++field)
        names.insert(Qt::UserRole + field, roles_[field]);
    return names;
}

void KeyedRows::replace(QVariantList rows)
{
    const QString key = QString::fromLatin1(roles_.front());
    const auto keys = [&](const QVariantList& list) {
        QStringList found;
        for (const QVariant& row : list)
            found.push_back(row.toMap().value(key).toString());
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
