#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <QVariantList>

namespace uninstall::quick {

/// Rows of one gadget type as a list model whose roles are the gadget's properties, in order, the first
/// naming each row: a delegate's required properties take the names the gadget declares. A row keeps its
/// item while its key stands: rows are inserted, removed, moved and changed one by one, and the model
/// resets only when no key stays.
class KeyedRows : public QAbstractListModel {
    Q_OBJECT

public:
    /// Rows of `Row`, none yet.
    template <typename Row>
    static KeyedRows* of(QObject* parent)
    {
        return new KeyedRows(Row::staticMetaObject, QMetaType::fromType<Row>(), parent);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// `rows` in place of the rows, of the type the model was made for.
    template <typename Row>
    void replace(const QList<Row>& rows)
    {
        Q_ASSERT(QMetaType::fromType<Row>() == type_);
        QVariantList values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.push_back(QVariant::fromValue(row));
        replaceRows(std::move(values));
    }
    void clear() { replaceRows({}); }

private:
    KeyedRows(const QMetaObject& row, QMetaType type, QObject* parent);
    void replaceRows(QVariantList rows);
    QString keyOf(const QVariant& row) const;

    const QMetaObject& row_;
    QMetaType type_;
    QVariantList rows_;
};

} // namespace uninstall::quick
