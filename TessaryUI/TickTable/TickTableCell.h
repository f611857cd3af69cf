#pragma once

#include <string>

namespace tessary::ui::ticktable {

/// What one cell shows: the row, and the table's revision when the cell was filled, so that two fills of
/// one row under different revisions are different values and the cell draws again. The cell's drawing
/// of the row is its kind's, chosen once when the cell is made; a fill replaces everything the cell
/// showed before, so a recycled cell never shows its former row.
template <typename ID>
struct Fill {
    ID id;
    long revision = 0;
    friend bool operator==(const Fill&, const Fill&) = default;
};

/// A cell asked for a row: the kind it is recycled under and what it shows.
template <typename ID>
struct CellFor {
    std::string kind;
    Fill<ID> fill;
    friend bool operator==(const CellFor&, const CellFor&) = default;
};

} // namespace tessary::ui::ticktable
