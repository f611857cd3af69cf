#pragma once

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The base of a tick table's cell (TickTableCell.qml): what the table refills in place. A cell is made
/// for one row kind and keeps it; a fill replaces the row it shows and the table's revision.
class TickTableCellItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TickTableCellItem(QQuickItem* parent = nullptr);

    /// Shows `id` under `revision`, in the properties `rowId` and `revision` of the cell.
    void fill(const QVariant& id, int revision);
};

} // namespace tessary::ui::quick
