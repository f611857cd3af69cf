#pragma once

#include "TessaryUI/TickTable/TableHost.h"
#include "TessaryUI/TickTable/TickTable.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessary::ui::ticktable {

/// Keeps one host table in step with the latest tick-table value, reloading as little as it can, and
/// the table's highlighted row in step with the value's binding in both directions. One per table on
/// screen; it holds its table weakly. Where an id repeats, the first row with it wins every look-up.
template <typename ID, typename Hash = std::hash<ID>>
class Coordinator : public TableFeed<ID> {
public:
    using Table = TickTable<ID>;
    using Row = typename Table::Row;

    std::shared_ptr<TableHost<ID>> table() const { return table_.lock(); }
    const std::vector<Row>& rows() const { return rows_ ? rows_->rows : noRows(); }
    const std::optional<RowsKey>& rowsKey() const { return rowsKey_; }
    const std::optional<Table>& spec() const { return spec_; }
    const std::optional<ID>& scrolledTo() const { return scrolledTo_; }
    bool settingSelection() const { return settingSelection_; }

    /// Takes a new table: the rows of its first value, and its selection. Scrolling waits for the first
    /// `update`.
    void attach(std::weak_ptr<TableHost<ID>> table, const Table& value)
    {
        table_ = std::move(table);
        adopt(value);
        if (auto host = this->table())
            host->reloadData();
        pushSelection();
    }

    /// The index of the first row with `id`.
    std::optional<int> place(const ID& id)
    {
        if (!placeMade_) {
            placeMade_.emplace();
            const auto& all = rows();
            placeMade_->reserve(all.size());
            for (std::size_t index = 0; index < all.size(); ++index)
                placeMade_->try_emplace(all[index].id, static_cast<int>(index));
        }
        const auto found = placeMade_->find(id);
        if (found == placeMade_->end())
            return std::nullopt;
        return found->second;
    }

    /// Whether `value` brings other rows: its key alone decides when it has one.
    bool needsReload(const Table& value) const
    {
        if (value.rowsKey)
            return !rowsKey_ || !(*rowsKey_ == *value.rowsKey);
        return !(rows_ == value.box || rows() == value.rows());
    }

    void adopt(const Table& value) { adopt(value, needsReload(value)); }

    /// Runs for every new value of the table.
    void update(const Table& value)
    {
        const auto host = table();
        if (!host)
            return;
        const bool changed = needsReload(value);
        if (!changed) {
            adopt(value, false);
            refreshVisible(value);
        } else {
            const bool sameShape = !value.rowHeight && sameHeightsAndKinds(value.rows(), rows());
            adopt(value, true);
            settingSelection_ = true;
            if (value.rowHeight || sameShape) {
                if (host->numberOfRows() != static_cast<int>(rows().size()))
                    host->noteNumberOfRowsChanged();
                settingSelection_ = false;
                refreshVisible(value);
            } else {
                host->reloadData();
                settingSelection_ = false;
            }
        }
        pushSelection();
        // An id that is not among the rows yet is tried again by later updates.
        if (value.scrollTo && scrolledTo_ != value.scrollTo) {
            if (const auto at = place(*value.scrollTo)) {
                scrolledTo_ = value.scrollTo;
                host->scrollRowToVisible(*at);
            }
        }
    }

    /// Refills every cell at hand with its row and the value's revision.
    void refreshVisible(const Table& value)
    {
        const auto host = table();
        if (!host)
            return;
        const auto& all = rows();
        for (int row : host->cellRows())
            if (row >= 0 && row < static_cast<int>(all.size()))
                host->fillCell(row, Fill<ID>{all[static_cast<std::size_t>(row)].id, value.revision});
    }

    /// Highlights the binding's row, or nothing when it holds no row of the table; never scrolls.
    void pushSelection()
    {
        const auto host = table();
        if (!host)
            return;
        int target = -1;
        if (spec_ && spec_->chosen.get)
            if (const auto id = spec_->chosen.get())
                target = place(*id).value_or(-1);
        if (host->selectedRow() == target)
            return;
        settingSelection_ = true;
        host->selectRow(target);
        settingSelection_ = false;
    }

    std::optional<ID> selectedID() const
    {
        const auto host = table();
        if (!host)
            return std::nullopt;
        const int row = host->selectedRow();
        if (row < 0 || row >= static_cast<int>(rows().size()))
            return std::nullopt;
        return rows()[static_cast<std::size_t>(row)].id;
    }

    /// Moves the highlight one row up (-1) or down (+1) and into view; with none, to the first row.
    void move(int step)
    {
        const auto host = table();
        if (!host || rows().empty() || (spec_ && !spec_->selects))
            return;
        const int selected = host->selectedRow();
        const int last = static_cast<int>(rows().size()) - 1;
        const int target = selected < 0 ? 0 : std::clamp(selected + step, 0, last);
        host->selectRow(target);
        host->scrollRowToVisible(target);
    }

    void tickSelected()
    {
        const auto id = selectedID();
        if (id && spec_ && spec_->onTick)
            spec_->onTick(*id);
    }

    void openSelected()
    {
        const auto id = selectedID();
        if (id && spec_ && spec_->onOpen)
            spec_->onOpen(*id);
    }

    // What the table asks.

    int numberOfRows() const override { return static_cast<int>(rows().size()); }

    std::optional<CellFor<ID>> cellForRow(int row) override
    {
        if (!spec_ || row < 0 || row >= numberOfRows())
            return std::nullopt;
        const Row& shown = rows()[static_cast<std::size_t>(row)];
        return CellFor<ID>{shown.kind, Fill<ID>{shown.id, spec_->revision}};
    }

    bool shouldSelectRow(int) const override { return !spec_ || spec_->selects; }

    void selectionDidChange() override
    {
        if (settingSelection_ || !spec_)
            return;
        const auto picked = selectedID();
        if (spec_->chosen.get && spec_->chosen.set && picked != spec_->chosen.get())
            spec_->chosen.set(picked);
    }

    void doubleClicked() override
    {
        const auto host = table();
        if (!host || !spec_)
            return;
        const int row = host->clickedRow();
        if (row < 0 || row >= numberOfRows())
            return;
        if (spec_->onOpen)
            spec_->onOpen(rows()[static_cast<std::size_t>(row)].id);
    }

    std::optional<double> heightOfRow(int) const override { return std::nullopt; }

private:
    static const std::vector<Row>& noRows()
    {
        static const std::vector<Row> none;
        return none;
    }

    // With equal heights and kinds at every index, the cells the table has stay right: refilling them
    // is all a change of ids needs.
    static bool sameHeightsAndKinds(const std::vector<Row>& next, const std::vector<Row>& now)
    {
        return next.size() == now.size() &&
               std::equal(next.begin(), next.end(), now.begin(),
                          [](const Row& a, const Row& b) { return a.height == b.height && a.kind == b.kind; });
    }

    void adopt(const Table& value, bool changed)
    {
        if (changed) {
            rows_ = value.box;
            rowsKey_ = value.rowsKey;
            placeMade_.reset();
        }
        spec_ = value;
    }

    std::weak_ptr<TableHost<ID>> table_;
    // The rows the table shows: the box of the value they came with, which never changes.
    std::shared_ptr<const typename Table::RowsBox> rows_;
    std::optional<RowsKey> rowsKey_;
    std::optional<std::unordered_map<ID, int, Hash>> placeMade_;
    std::optional<Table> spec_;
    std::optional<ID> scrolledTo_;
    // True while the coordinator itself changes the table's rows or selection, so that the table's
    // news of it is not taken for the user's.
    bool settingSelection_ = false;
};

/// The coordinator of a table without a fixed row height: each row has its own.
template <typename ID, typename Hash = std::hash<ID>>
class VaryingHeights final : public Coordinator<ID, Hash> {
public:
    std::optional<double> heightOfRow(int row) const override
    {
        if (row < 0 || row >= this->numberOfRows())
            return std::nullopt;
        return this->rows()[static_cast<std::size_t>(row)].height;
    }
};

/// The coordinator a table gets when it is made, settled by its first value for the table's life.
template <typename ID, typename Hash = std::hash<ID>>
std::shared_ptr<Coordinator<ID, Hash>> makeCoordinator(const TickTable<ID>& value)
{
    if (value.rowHeight)
        return std::make_shared<Coordinator<ID, Hash>>();
    return std::make_shared<VaryingHeights<ID, Hash>>();
}

} // namespace tessary::ui::ticktable
