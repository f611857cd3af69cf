#pragma once

#include "TessaryUI/TickTable/TickTableCell.h"

#include <optional>
#include <vector>

namespace tessary::ui::ticktable {

/// What a table asks of the one that feeds it: its rows, their cells, and what a click means. The
/// host's table calls these whenever it needs them.
template <typename ID>
class TableFeed {
public:
    virtual ~TableFeed() = default;
    virtual int numberOfRows() const = 0;
    /// The cell of a row; nothing before the feed has a table value, or for a row it does not have.
    virtual std::optional<CellFor<ID>> cellForRow(int row) = 0;
    virtual bool shouldSelectRow(int row) const = 0;
    /// After the table's selection changed, by a click, a key or the feed itself.
    virtual void selectionDidChange() = 0;
    /// After a double-click on `clickedRow`.
    virtual void doubleClicked() = 0;
    /// A row's own height; nothing when the table's fixed row height holds.
    virtual std::optional<double> heightOfRow(int row) const = 0;
};

/// The scrolling, recycling table a tick table drives: one column of cells, recycled by kind. It holds
/// its feed weakly and draws no highlight of its own.
template <typename ID>
class TableHost {
public:
    virtual ~TableHost() = default;
    /// The rows the table shows, as last counted.
    virtual int numberOfRows() const = 0;
    /// Counts the rows again and asks the feed for every cell it shows.
    virtual void reloadData() = 0;
    /// Counts the rows again; the cells it has keep what they show.
    virtual void noteNumberOfRowsChanged() = 0;
    /// The highlighted row, -1 when none.
    virtual int selectedRow() const = 0;
    /// Highlights exactly `row`, or nothing for -1, and tells the feed when the selection changed.
    virtual void selectRow(int row) = 0;
    virtual void scrollRowToVisible(int row) = 0;
    /// The row under the last click, -1 when it was outside the rows.
    virtual int clickedRow() const = 0;
    /// The rows whose cells the table has at hand: on screen, or kept ready beside it.
    virtual std::vector<int> cellRows() const = 0;
    /// Shows `fill` in the cell at hand for `row`, whatever kind the cell was made for.
    virtual void fillCell(int row, const Fill<ID>& fill) = 0;
};

} // namespace tessary::ui::ticktable
