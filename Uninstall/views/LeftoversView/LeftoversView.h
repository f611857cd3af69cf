#pragma once

#include "TessaryKit/selection/TickState.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/Plan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

class SureLeftovers;
class UninstallModel;

namespace views {

/// What the leftovers pane shows, decided in this order: the result screen of a removal of leftovers,
/// the search that has not answered, the list, or that nothing was found.
enum class LeftoversPane : std::uint8_t { result, searching, list, nothing };

/// `resultHere`: a result of the leftovers area is shown; `answered`: the search has answered.
LeftoversPane leftoversPane(bool resultHere, bool answered, const std::optional<Plan>& plan);
/// The same of the model: only a result of the leftovers area counts.
LeftoversPane leftoversPane(const UninstallModel& model);

/// The names of a list of leftovers: each name once, in the order of the first item filed under it,
/// and for each item the position of its name.
struct LeftoverNaming {
    std::vector<std::string> names;
    std::vector<std::uint32_t> of;

    LeftoverNaming() = default;
    /// The naming of one name per item, in the items' order.
    explicit LeftoverNaming(const std::vector<std::string>& perItem);

    std::size_t size() const { return of.size(); }
    const std::string& operator[](std::size_t item) const { return names[of[item]]; }
    /// One name per item, in the items' order.
    std::vector<std::string> perItem() const;

    friend bool operator==(const LeftoverNaming&, const LeftoverNaming&) = default;
};

/// The name each leftover is filed under, worked out once for each new list of items: a name may come
/// from a container's metadata on the disk, and a tick changes the plan's ticks but never its items.
class LeftoverNames {
public:
    /// One name per item: the removed app's name for an identifier the search named the item by, else
    /// the item's file name or the removed app it names. Without a rule, the identifier or the file name
    /// itself. The rule is asked once per identifier or file name. Any thread.
    static LeftoverNaming workOut(const std::vector<Match>& items, const SureLeftovers* rule);

    /// Whether the names of these items, under a rule or none, are kept.
    bool knows(const std::vector<Match>& items, const SureLeftovers* rule) const;
    /// Keeps names worked out for these items.
    void keep(const std::vector<Match>& items, const SureLeftovers* rule, LeftoverNaming names);
    /// The kept names of these items, worked out first when they are not kept.
    const LeftoverNaming& names(const std::vector<Match>& items, const SureLeftovers* rule);
    /// Counts the names kept: what was worked out of the names stands while this stays.
    std::uint64_t generation() const { return generation_; }

private:
    // The items' path texts one after the other, and where each ends: one block however long the list.
    std::string paths_;
    std::vector<std::size_t> ends_;
    bool ruled_ = false;
    LeftoverNaming names_;
    std::uint64_t generation_ = 0;
};

/// The leftovers of one name: positions in the plan's items, in plan order.
struct LeftoverGroup {
    std::string name;
    std::vector<std::size_t> items;

    friend bool operator==(const LeftoverGroup&, const LeftoverGroup&) = default;
};

/// The list's two sections: the removed apps' groups sorted by name as the Finder sorts (numbers by
/// value), and every installer file in one group named "Installer files".
struct LeftoverSections {
    std::vector<LeftoverGroup> gone;
    std::optional<LeftoverGroup> installers;

    friend bool operator==(const LeftoverSections&, const LeftoverSections&) = default;
};

/// The sections of the plan's items under `names`; an item beyond them goes under its file name.
LeftoverSections leftoverSections(const Plan& plan, const LeftoverNaming& names);

/// The paths of a group's items.
std::vector<ItemPath> groupPaths(const Plan& plan, const LeftoverGroup& group);

/// The note over the list when ticked items need the password: how many there are.
std::optional<std::string> passwordNote(const Plan& plan);

/// What a group's header shows.
struct GroupHeader {
    std::string count;
    std::string size;
    tessary::TickState tick = tessary::TickState::off;
    /// The disclosure's spoken label: the name and the count.
    std::string label;

    friend bool operator==(const GroupHeader&, const GroupHeader&) = default;
};
GroupHeader groupHeader(const Plan& plan, const LeftoverGroup& group);
/// The group's box alone: of its items that can be ticked none, all or some ticked; off without any.
tessary::TickState groupTick(const Plan& plan, const LeftoverGroup& group);

/// What an item's row shows.
struct LeftoverRow {
    std::string fileName;
    std::string size;
    bool ticked = false;
    bool needsRoot = false;
    /// The folder it lies in, "~" for the home folder, then " · " and why it was found.
    std::string help;

    friend bool operator==(const LeftoverRow&, const LeftoverRow&) = default;
};
LeftoverRow leftoverRow(const Plan& plan, const Match& item, const std::string& groupName, const ItemPath& home);
/// The same for the plan's item at `at`, whose tick is read by its place rather than looked up by its path.
LeftoverRow leftoverRow(const Plan& plan, std::size_t at, const std::string& groupName, const ItemPath& home);

/// The bulk bar: ticked of movable, and whether its buttons can be used.
struct LeftoverCounts {
    std::int64_t ticked = 0;
    std::int64_t total = 0;
    bool enabled = false;

    friend bool operator==(const LeftoverCounts&, const LeftoverCounts&) = default;
};
LeftoverCounts leftoverCounts(const Plan& plan, bool working);

/// What a press of "a" in the list does: with Command it is taken, and ticks (with Shift unticks) all
/// unless a move runs or there is no plan; without Command it goes on to other handlers.
enum class LeftoverKey : std::uint8_t { passOn, taken, tickAll, untickAll };
LeftoverKey leftoverKey(bool command, bool shift, bool working, bool hasPlan);

/// The kinds of the list's lines: notes and headings are read, groups and items act.
enum class LeftoverLineKind : std::uint8_t { note, heading, group, item };

/// Where the keyboard stands in the list: a line that acts, and on a group's line its box or its
/// chevron. `chevron` is kept while the keys pass items, whose lines hold a box alone, so that the arrows
/// go from chevron to chevron down the groups as they go from box to box.
struct LeftoverSpot {
    std::int64_t line = -1;
    bool chevron = false;

    friend bool operator==(const LeftoverSpot&, const LeftoverSpot&) = default;
};
/// Whether the spot stands on its line's chevron: only a group's line has one.
bool onChevron(const std::vector<LeftoverLineKind>& lines, const LeftoverSpot& spot);

/// The arrows, Home, End and the page keys in the list: to the line that acts above or below, to the
/// first or the last, a page of `page` lines up or down; left to a line's box, right to a group's chevron.
enum class LeftoverMove : std::uint8_t { up, down, left, right, first, last, pageUp, pageDown };
/// Where a key moves the keyboard from `at`, over the lines that act; it stays at the list's ends.
LeftoverSpot moveInLeftovers(const std::vector<LeftoverLineKind>& lines, LeftoverSpot at, LeftoverMove move,
                             std::int64_t page);
/// A spot on a line that acts, once the lines changed: `at` itself, else the nearest line below that acts,
/// else the nearest above; none (line -1) in a list without any.
LeftoverSpot settleSpot(const std::vector<LeftoverLineKind>& lines, LeftoverSpot at);

// The pane's changes of the leftover plan: each writes a changed copy, and none acts while a move runs
// or before there is a plan.

/// Ticks every tickable item, or unticks all.
void tickAllLeftovers(UninstallModel& model, bool on);
/// A group's box: ticks what it can of a group not fully ticked, unticks a fully ticked one.
void toggleLeftoverGroup(UninstallModel& model, const std::vector<ItemPath>& paths);
void tickLeftover(UninstallModel& model, const ItemPath& path, bool on);

} // namespace views
} // namespace uninstall
