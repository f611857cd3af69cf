#pragma once

#include "Uninstall/model/fields/Area.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace uninstall::views {

/// What stands in the window's area pane: the view of an area, or the result screen of the last run in
/// the place of its area's view.
enum class Pane : std::uint8_t { apps, result, log, leftovers, extensions, updates };

inline constexpr std::array allPanes{Pane::apps,      Pane::result,     Pane::log,
                                     Pane::leftovers, Pane::extensions, Pane::updates};

/// Some of the panes.
class PaneSet {
public:
    PaneSet() = default;
    PaneSet(std::initializer_list<Pane> panes)
    {
        for (Pane pane : panes)
            add(pane);
    }

    bool has(Pane pane) const { return panes_[static_cast<std::size_t>(pane)]; }
    void add(Pane pane) { panes_[static_cast<std::size_t>(pane)] = true; }

    friend bool operator==(const PaneSet&, const PaneSet&) = default;

private:
    std::array<bool, allPanes.size()> panes_{};
};

/// The panes that show for the shown area: its own view, or the result screen in its place while the
/// area shows the result of its last run. The log and the updates show their view whatever the result.
PaneSet shownPanes(Area area, bool resultShown);

/// The panes the window has built. A pane is built on its first show, so that the window starts with the
/// pane it shows and no other, and kept from then on, so that an area shown again is there at once with
/// what it held.
class PaneBuilds {
public:
    /// Adds the panes shown now to those built; the panes built so far.
    const PaneSet& show(const PaneSet& shown);
    const PaneSet& built() const { return built_; }

private:
    PaneSet built_;
};

} // namespace uninstall::views
