#pragma once

#include "TessaryKit/selection/ListSelection.h"

#include <algorithm>
#include <functional>

namespace tessary::ui {

/// How a list lays out its rows: a vertical column, a horizontal row strip, or lines of `columns` rows
/// read left to right.
struct ListLayout {
    enum class Kind { grid, column, row };
    Kind kind = Kind::column;
    int columns = 1;

    static ListLayout grid(int columns) { return {Kind::grid, columns}; }
    static ListLayout column() { return {Kind::column, 1}; }
    static ListLayout row() { return {Kind::row, 1}; }
    friend bool operator==(const ListLayout&, const ListLayout&) = default;
};

/// The keys a keyboard-driven list answers. `selectAll` is the Edit menu's Select All; `erase` is any of
/// Delete, Forward Delete and U+007F.
enum class ListKey { up, down, left, right, letterA, selectAll, space, enter, erase, escape };

/// What the owner of a list hands it: which rows may be ticked or chosen in bulk, and what Return,
/// the delete keys and Space do where the list does not act itself. An absent action leaves its key
/// to the rest of the window.
template <typename Row>
struct ListKeyActions {
    std::function<bool(const Row&)> tickable = [](const Row&) { return true; };
    std::function<void()> onReturn;
    std::function<void()> onDelete;
    std::function<void()> onSpace;
};

/// Applies one key to the selection of a focused list; true when the list handled the key, false when it
/// should pass on to the rest of the window. `command` is the platform's command modifier (Control off
/// the Mac).
template <typename Row, typename Hash, typename Equal>
bool pressListKey(ListSelection<Row, Hash, Equal>& selection, ListKey key, bool shift, bool command,
                  const ListLayout& layout, const ListKeyActions<Row>& actions)
{
    using Kind = typename ListSelection<Row, Hash, Equal>::Kind;
    const auto tickable = [&](const Row& row) { return !actions.tickable || actions.tickable(row); };
    const auto step = [&](long by) {
        if (command)
            selection.selectEdge(by < 0, shift);
        else
            selection.move(by, shift);
        return true;
    };
    const long vertical = layout.kind == ListLayout::Kind::grid ? std::max(1, layout.columns) : 1;
    switch (key) {
    case ListKey::up:
    case ListKey::down:
        if (layout.kind == ListLayout::Kind::row)
            return false;
        return step(key == ListKey::up ? -vertical : vertical);
    case ListKey::left:
    case ListKey::right:
        if (layout.kind == ListLayout::Kind::column)
            return false;
        return step(key == ListKey::left ? -1 : 1);
    case ListKey::letterA:
        if (!command)
            return false;
        if (shift)
            selection.selectNone();
        else
            selection.selectAll(tickable);
        return true;
    case ListKey::selectAll:
        selection.selectAll(tickable);
        return true;
    case ListKey::space:
        if (selection.kind() == Kind::ticks && selection.current()) {
            const Row& row = *selection.current();
            // A row that may not be ticked can still lose a tick it was given before.
            if (tickable(row) || selection.isSelected(row))
                selection.toggle(row);
            return true;
        }
        if (!actions.onSpace)
            return false;
        actions.onSpace();
        return true;
    case ListKey::enter:
        if (!actions.onReturn)
            return false;
        actions.onReturn();
        return true;
    case ListKey::erase:
        if (!actions.onDelete)
            return false;
        actions.onDelete();
        return true;
    case ListKey::escape:
        // Escape only narrows a highlight; it never unticks.
        if (selection.kind() != Kind::highlight || selection.selected().size() < 2)
            return false;
        selection.selectNone();
        return true;
    }
    return false;
}

} // namespace tessary::ui
