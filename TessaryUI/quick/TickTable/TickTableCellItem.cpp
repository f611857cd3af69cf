/*
 * Refills a cell in place by setting `rowId` first and then `revision` through Qt's property
 * system.
 */
#include "TessaryUI/quick/TickTable/TickTableCellItem.h"

namespace tessary::ui::quick {

TickTableCellItem::TickTableCellItem(QQuickItem* parent) : QQuickItem(parent) {}

void TickTableCellItem::fill(const QVariant& id, int revision)
{
    setProperty("rowId", id);
    setProperty("revision", revision);
}

} // namespace tessary::ui::quick
