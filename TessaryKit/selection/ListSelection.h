#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessary {

/// Which rows of a list are chosen, and the rules every list applies to clicks, Shift-clicks,
/// Command-clicks, moves and Select All. A highlight selection chooses highlighted rows (a plain click
/// chooses exactly one); a tick selection holds ticks, which a plain click never changes and which
/// survive rows being hidden by a search or a filter.
template <typename Row, typename Hash = std::hash<Row>, typename Equal = std::equal_to<Row>>
class ListSelection {
public:
    enum class Kind { highlight, ticks };
    using RowSet = std::unordered_set<Row, Hash, Equal>;

    explicit ListSelection(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    /// The rows as shown, in display order.
    const std::vector<Row>& rows() const { return rows_; }
    /// The cursor: where keyboard moves start and a plain click lands.
    const std::optional<Row>& current() const { return current_; }
    /// The chosen rows; may hold rows that are not shown.
    const RowSet& selected() const { return selected_; }

    bool isShown(const Row& row) const { return index_.contains(row); }
    bool isSelected(const Row& row) const { return selected_.contains(row); }

    /// Replaces the shown rows and repairs the cursor, the anchor and (highlight) the choice.
    void setRows(std::vector<Row> rows)
    {
        rows_ = std::move(rows);
        reindex();
        const bool currentShown = current_ && isShown(*current_);
        if (kind_ == Kind::ticks) {
            if (!currentShown) {
                current_ = firstRow();
                anchor_ = current_;
            }
            return;
        }
        std::erase_if(selected_, [this](const Row& row) { return !isShown(row); });
        if (currentShown) {
            if (selected_.empty())
                selected_.insert(*current_);
            return;
        }
        current_ = firstRow();
        anchor_ = current_;
        selected_.clear();
        if (current_)
            selected_.insert(*current_);
    }

    /// Moves the cursor to a shown row; with `extend`, chooses the range from the anchor to it
    /// (a tick range only ever adds ticks).
    void select(const Row& row, bool extend)
    {
        current_ = row;
        if (extend) {
            const Row start = anchor_.value_or(row);
            const auto from = index(start), to = index(row);
            if (from && to) {
                const auto lo = std::min(*from, *to), hi = std::max(*from, *to);
                if (kind_ == Kind::highlight)
                    selected_.clear();
                for (auto i = lo; i <= hi; ++i)
                    selected_.insert(rows_[i]);
                return;
            }
        }
        anchor_ = row;
        if (kind_ == Kind::highlight) {
            selected_.clear();
            selected_.insert(row);
        }
    }

    /// A mouse click on a row, with Shift (`extend`) and Command (`toggle`); a row not shown is ignored.
    void click(const Row& row, bool extend, bool toggle)
    {
        if (!isShown(row))
            return;
        if (extend) {
            select(row, true);
            return;
        }
        if (!toggle) {
            select(row, false);
            return;
        }
        if (kind_ == Kind::ticks) {
            if (!selected_.erase(row))
                selected_.insert(row);
            current_ = row;
            anchor_ = row;
            return;
        }
        if (selected_.contains(row) && selected_.size() >= 2) {
            selected_.erase(row);
            current_ = nearestChosen(*index(row));
            anchor_ = current_;
            return;
        }
        // Command-click never empties a highlight selection: the only chosen row stays chosen.
        selected_.insert(row);
        current_ = row;
        anchor_ = row;
    }

    /// Command-click on a row.
    void toggle(const Row& row) { click(row, false, true); }

    /// Moves the cursor by a number of rows, clamped to the list.
    void move(long offset, bool extend)
    {
        if (rows_.empty())
            return;
        const long start = static_cast<long>(currentIndex().value_or(0));
        const long last = static_cast<long>(rows_.size()) - 1;
        // Clamped before adding: start + offset would overflow for an offset near the ends of long.
        const long target = offset >= last - start ? last : offset <= -start ? 0 : start + offset;
        select(rows_[static_cast<std::size_t>(target)], extend);
    }

    /// Jumps to the first or the last shown row.
    void selectEdge(bool first, bool extend)
    {
        if (rows_.empty())
            return;
        select(first ? rows_.front() : rows_.back(), extend);
    }

    /// Chooses every shown row that passes the test (ticks are only added).
    template <typename Predicate>
    void selectAll(Predicate passes)
    {
        if (kind_ == Kind::highlight)
            selected_.clear();
        for (const auto& row : rows_)
            if (passes(row))
                selected_.insert(row);
        if (!current_)
            current_ = firstRow();
    }
    void selectAll()
    {
        selectAll([](const Row&) { return true; });
    }

    /// Flips every shown row; chosen rows that are not shown stay chosen.
    void invert()
    {
        // Each distinct shown row flips once, however often it is shown.
        for (const auto& [row, position] : index_)
            if (!selected_.erase(row))
                selected_.insert(row);
        if (kind_ == Kind::highlight && (!current_ || !selected_.contains(*current_))) {
            const auto chosen = selectedInRowOrder();
            current_ = chosen.empty() ? std::nullopt : std::optional<Row>(chosen.front());
        }
        anchor_ = current_;
    }

    /// Clears the choice: every tick (hidden rows included), or every highlight but the cursor's.
    void selectNone()
    {
        selected_.clear();
        if (kind_ == Kind::highlight && current_)
            selected_.insert(*current_);
        anchor_ = current_;
    }

    /// A plain select of the row, when it is shown.
    void selectIfShown(const Row& row)
    {
        if (isShown(row))
            select(row, false);
    }

    /// The chosen rows that are shown, in row order.
    std::vector<Row> selectedInRowOrder() const
    {
        std::vector<Row> chosen;
        for (const auto& row : rows_)
            if (selected_.contains(row))
                chosen.push_back(row);
        return chosen;
    }

    /// The position of the cursor among the shown rows.
    std::optional<std::size_t> currentIndex() const { return current_ ? index(*current_) : std::nullopt; }

    friend bool operator==(const ListSelection& a, const ListSelection& b)
    {
        return a.kind_ == b.kind_ && a.rows_ == b.rows_ && a.current_ == b.current_ && a.selected_ == b.selected_ &&
               a.anchor_ == b.anchor_;
    }

private:
    std::optional<Row> firstRow() const { return rows_.empty() ? std::nullopt : std::optional<Row>(rows_.front()); }

    /// The first position of a row among the shown rows.
    std::optional<std::size_t> index(const Row& row) const
    {
        const auto found = index_.find(row);
        return found == index_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }

    void reindex()
    {
        index_.clear();
        index_.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            index_.try_emplace(rows_[i], i);
    }

    // The chosen shown row closest to a position; of two at the same distance the one above wins.
    std::optional<Row> nearestChosen(std::size_t position) const
    {
        std::optional<Row> best;
        std::size_t bestDistance = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (!selected_.contains(rows_[i]) || index(rows_[i]) != i)
                continue;
            const std::size_t distance = i > position ? i - position : position - i;
            if (!best || distance < bestDistance) {
                best = rows_[i];
                bestDistance = distance;
            }
        }
        return best;
    }

    Kind kind_;
    std::vector<Row> rows_;
    std::optional<Row> current_;
    RowSet selected_;
    std::optional<Row> anchor_;
    std::unordered_map<Row, std::size_t, Hash, Equal> index_;
};

} // namespace tessary
