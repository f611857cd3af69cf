#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantList>

namespace uninstall::quick {

/// Rows of maps as a list model whose roles are the maps' keys. A row keeps its item while only its
/// values change: the model resets only when the rows' keys (the first role) change.
class KeyedRows : public QAbstractListModel {
    Q_OBJECT

public:
    /// `roles` in order, the first naming each row.
    KeyedRows(QList<QByteArray> roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(QVariantList rows);

private:
    QList<QByteArray> roles_;
    QVariantList rows_;
};

} // namespace uninstall::quick
