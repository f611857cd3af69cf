/*
 * Turns a plan of leftovers into what a pane can show, and carries ticks and key presses back.
 * Names are worked out first, one position per item; leftoverSections uses them to group the
 * plan's items, and headers, rows and group boxes are read from those groups. Groups hold
 * positions rather than items, so they must be used with a plan whose items stand in the same
 * order. The keyboard functions work on line kinds alone, and the functions that tick go through
 * changeLeftoverPlan, which replaces the model's plan with a changed copy.
 */
#include "Uninstall/views/LeftoversView/LeftoversView.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/LogView/LogView.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/Collation.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace uninstall::views {

LeftoversPane leftoversPane(bool resultHere, bool answered, const std::optional<Plan>& plan)
{
    if (resultHere)
        return LeftoversPane::result;
    if (!answered)
        return LeftoversPane::searching;
    // An answer without a plan and an answer with an empty plan both fall through to `nothing`.
    if (plan && !plan->items().empty())
        return LeftoversPane::list;
    return LeftoversPane::nothing;
}

LeftoversPane leftoversPane(const UninstallModel& model)
{
    return leftoversPane(model.result() && model.result()->area == Area::leftovers, model.leftovers().has_value(),
                         model.leftoverPlan());
}

namespace {

/// The last part of the path as `ItemPath::name` gives it, without a copy.
std::string_view fileName(const ItemPath& path)
{
    const std::string& text = path.string();
    if (path.isRoot())
        return text;
    // The view points into the path's own text and must not outlive it. Without a slash, rfind
    // gives npos, and npos + 1 wraps to 0, which leaves the whole text.
    return std::string_view(text).substr(text.rfind('/') + 1);
}

/// Hashes texts and views of texts alike, so that a view finds a text without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Files names as they come: each new name gets the next position.
class NameFiler {
public:
    explicit NameFiler(LeftoverNaming& naming) : naming_(naming)
    {
        // Names already in the naming keep their positions; emplace leaves the first position
        // standing if a name occurs twice.
        for (std::uint32_t at = 0; at < naming_.names.size(); ++at)
            known_.emplace(naming_.names[at], at);
    }
    std::uint32_t file(std::string_view name)
    {
        if (const auto found = known_.find(name); found != known_.end())
            return found->second;
        // The size before the append is the new name's position: "B", "A", "B" are filed as 0, 1,
        // 0.
        const auto at = static_cast<std::uint32_t>(naming_.names.size());
        naming_.names.emplace_back(name);
        known_.emplace(naming_.names.back(), at);
        return at;
    }

private:
    // Held by reference: the naming must outlive the filer, and names must not be added to it past
    // the filer, or `known_` would miss them.
    LeftoverNaming& naming_;
    // Keyed by copies: the names' own texts move as their vector grows.
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> known_;
};

} // namespace

LeftoverNaming::LeftoverNaming(const std::vector<std::string>& perItem)
{
    NameFiler filer(*this);
    of.reserve(perItem.size());
    for (const std::string& name : perItem)
        of.push_back(filer.file(name));
}

std::vector<std::string> LeftoverNaming::perItem() const
{
    std::vector<std::string> each;
    each.reserve(of.size());
    for (const std::uint32_t at : of)
        each.push_back(names[at]);
    return each;
}

LeftoverNaming LeftoverNames::workOut(const std::vector<Match>& items, const SureLeftovers* rule)
{
    LeftoverNaming naming;
    naming.of.reserve(items.size());
    NameFiler filer(naming);
    // Items of one identifier or file name share one answer: the rule's may read a container's
    // metadata. The keys are views of the items' own texts, which outlive this call.
    std::unordered_map<std::string_view, std::uint32_t> asked;
    // Handed to the rule with each question of this call and dropped at its end, so nothing learnt
    // here carries over to the next list.
    SureLeftovers::Cache learnt;
    for (const Match& item : items) {
        // The search names a leftover by the identifier it carries; the rule knows the removed app's name.
        const auto* leftover = item.reason.as<Reason::Leftover>();
        const std::string_view key = leftover ? std::string_view(leftover->id) : fileName(item.path);
        // Installers never reach the rule, since leftoverSections puts them in a group of their
        // own whatever their name. They still get an entry in `of`, because entry n must belong to
        // item n.
        if (!rule || item.kind == Kind::installer) {
            naming.of.push_back(filer.file(key));
            continue;
        }
        // Different keys can still end at one position: when the rule gives the same name for two
        // identifiers, the filer returns the position it gave the first time.
        auto known = asked.find(key);
        if (known == asked.end())
            known = asked.emplace(key, filer.file(rule->name(key, learnt))).first;
        naming.of.push_back(known->second);
    }
    return naming;
}

bool LeftoverNames::knows(const std::vector<Match>& items, const SureLeftovers* rule) const
{
    // Of the rule only its presence is compared, not which rule it is. A fresh object already
    // knows an empty list without a rule, and its empty names are the right answer.
    if (ruled_ != (rule != nullptr) || ends_.size() != items.size())
        return false;
    // The same texts byte for byte: a list whose paths come in another Unicode form is named anew.
    std::size_t from = 0;
    for (std::size_t at = 0; at < items.size(); ++at) {
        // Each text is cut out by its end: "/a" and "/bc" are kept as "/a/bc" with ends 2 and 5,
        // so the second starts at 2 and is 3 long. The cut is a view, so comparing copies no path.
        if (std::string_view(paths_).substr(from, ends_[at] - from) != items[at].path.string())
            return false;
        from = ends_[at];
    }
    return true;
}

void LeftoverNames::keep(const std::vector<Match>& items, const SureLeftovers* rule, LeftoverNaming names)
{
    // The lengths are summed first so that the block is reserved once rather than grown path by
    // path.
    std::size_t length = 0;
    for (const Match& item : items)
        length += item.path.string().size();
    paths_.clear();
    paths_.reserve(length);
    ends_.clear();
    ends_.reserve(items.size());
    for (const Match& item : items) {
        paths_ += item.path.string();
        ends_.push_back(paths_.size());
    }
    ruled_ = rule != nullptr;
    names_ = std::move(names);
    // Goes up with each call, even when the new names equal the old ones.
    ++generation_;
}

// The reference is to the kept member, so a later call that has to work the names out anew changes
// what it refers to.
const LeftoverNaming& LeftoverNames::names(const std::vector<Match>& items, const SureLeftovers* rule)
{
    if (!knows(items, rule))
        keep(items, rule, workOut(items, rule));
    return names_;
}

LeftoverSections leftoverSections(const Plan& plan, const LeftoverNaming& names)
{
    LeftoverSections sections;
    const auto& items = plan.items();
    // The group of each of the names' names; items beyond the names go under their file names.
    constexpr auto none = static_cast<std::size_t>(-1);
    // Maps a name's position to its group's index in `gone`. Indexes are used because `gone` grows
    // while groups are made, which can move the groups themselves.
    std::vector<std::size_t> groupOfName(names.names.size(), none);
    std::unordered_map<std::string, std::size_t> byFileName;
    const auto groupFor = [&](const std::string& name) {
        sections.gone.push_back({.name = name, .items = {}});
        return sections.gone.size() - 1;
    };
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (items[at].kind == Kind::installer) {
            if (!sections.installers)
                sections.installers = LeftoverGroup{.name = Words::leftovers::installers(), .items = {}};
            sections.installers->items.push_back(at);
            continue;
        }
        std::size_t group = none;
        if (at < names.size()) {
            // A reference into `groupOfName`, so setting it here also records the group for later
            // items of the same name. Making a group does not touch that vector, so the reference
            // holds.
            std::size_t& known = groupOfName[names.of[at]];
            if (known == none) {
                const std::string& name = names[at];
                const auto same = byFileName.find(name);
                known = same != byFileName.end() ? same->second : groupFor(name);
            }
            group = known;
        } else {
            std::string name = items[at].path.name();
            auto found = byFileName.find(name);
            if (found == byFileName.end()) {
                // A file name may be one of the names' names already.
                const auto named = std::ranges::find(names.names, name);
                std::size_t made = none;
                // Writes to the name's own slot when there is one, so that both ways of naming
                // meet in one group, and otherwise to the local `made`. A listed name can still
                // have no group, for example when only installers were filed under it.
                std::size_t& known = named != names.names.end()
                                         ? groupOfName[static_cast<std::size_t>(named - names.names.begin())]
                                         : made;
                if (known == none)
                    known = groupFor(name);
                found = byFileName.emplace(std::move(name), known).first;
            }
            group = found->second;
        }
        sections.gone[group].items.push_back(at);
    }
    // Names whose order the collation does not tell apart keep the order of their first items. Each
    // name's sort key is worked out once; keys compare as the names do.
    const platform::NameCollator& collator = platform::NameCollator::current();
    std::vector<std::string> keys;
    keys.reserve(sections.gone.size());
    for (const LeftoverGroup& group : sections.gone)
        keys.push_back(collator.sortKey(group.name));
    // Positions are sorted instead of groups, so that each key stays at its group's index: groups
    // "B", "A" give the order 1, 0.
    std::vector<std::size_t> order(sections.gone.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<LeftoverGroup> sorted;
    sorted.reserve(order.size());
    for (const std::size_t at : order)
        sorted.push_back(std::move(sections.gone[at]));
    // From here on the group indexes gathered above no longer hold, since the groups have changed
    // places.
    sections.gone = std::move(sorted);
    return sections;
}

std::vector<ItemPath> groupPaths(const Plan& plan, const LeftoverGroup& group)
{
    // Copies of the paths, which stay usable after the plan is replaced, as toggleLeftoverGroup
    // needs them to.
    std::vector<ItemPath> paths;
    paths.reserve(group.items.size());
    for (const std::size_t at : group.items)
        paths.push_back(plan.items()[at].path);
    return paths;
}

std::optional<std::string> passwordNote(const Plan& plan)
{
    std::int64_t needingRoot = 0;
    // By the items' places: a look-up by path for each of thousands of items would cost more than the rest.
    const auto& items = plan.items();
    for (std::size_t at = 0; at < items.size(); ++at)
        if (items[at].needsRoot && plan.isTickedAt(at))
            ++needingRoot;
    if (needingRoot == 0)
        return std::nullopt;
    return needingRoot == 1 ? Words::entries::note::passwordOne() : Words::entries::note::password(needingRoot);
}

tessary::TickState groupTick(const Plan& plan, const LeftoverGroup& group)
{
    // A plan holds each path once, so the group's items are its tick state's rows: those that can be
    // ticked, counted without gathering their paths.
    std::size_t tickable = 0, ticked = 0;
    for (const std::size_t at : group.items) {
        // An item that cannot be ticked counts on neither side: of three items, one not tickable
        // and two ticked, the group is 2 of 2 and shows as on.
        if (!plan.items()[at].isLikelyOrBetter())
            continue;
        ++tickable;
        if (plan.isTickedAt(at))
            ++ticked;
    }
    // Zero is tested first: a group without tickable items has 0 of 0, which the second test would
    // call on.
    return ticked == 0          ? tessary::TickState::off
           : ticked == tickable ? tessary::TickState::on
                                : tessary::TickState::mixed;
}

GroupHeader groupHeader(const Plan& plan, const LeftoverGroup& group)
{
    // Count and size cover all items of the group, also those that cannot be ticked and that
    // groupTick leaves out.
    std::int64_t bytes = 0;
    for (const std::size_t at : group.items)
        bytes += plan.items()[at].size;
    GroupHeader header{.count = Words::kind.count(static_cast<Words::Count>(group.items.size())),
                       .size = tessary::Formatting::bytes(bytes),
                       .tick = groupTick(plan, group),
                       .label = {}};
    // Set after the rest because it reuses the finished count text.
    header.label = Words::isolated(group.name) + ", " + header.count;
    return header;
}

namespace {

LeftoverRow rowOf(const Match& item, bool ticked, const std::string& groupName, const ItemPath& home)
{
    return {.fileName = item.path.name(),
            .size = tessary::Formatting::bytes(item.size),
            .ticked = ticked,
            .needsRoot = item.needsRoot,
            .help = Words::isolated(shortPath(item.path.parent(), home)) + " \u00B7 " +
                    Words::reason(item.reason, Words::isolated(groupName))};
}

} // namespace

LeftoverRow leftoverRow(const Plan& plan, const Match& item, const std::string& groupName, const ItemPath& home)
{
    return rowOf(item, plan.isTicked(item.path), groupName, home);
}

LeftoverRow leftoverRow(const Plan& plan, std::size_t at, const std::string& groupName, const ItemPath& home)
{
    return rowOf(plan.items()[at], plan.isTickedAt(at), groupName, home);
}

LeftoverCounts leftoverCounts(const Plan& plan, bool working)
{
    return {
        .ticked = static_cast<std::int64_t>(plan.ticked().size()), .total = plan.movableCount(), .enabled = !working};
}

LeftoverKey leftoverKey(bool command, bool shift, bool working, bool hasPlan)
{
    if (!command)
        return LeftoverKey::passOn;
    // The press is still taken here, though nothing is done, so that it does not go on to other
    // handlers.
    if (working || !hasPlan)
        return LeftoverKey::taken;
    return shift ? LeftoverKey::untickAll : LeftoverKey::tickAll;
}

namespace {

bool acts(LeftoverLineKind kind) { return kind == LeftoverLineKind::group || kind == LeftoverLineKind::item; }

/// The line that acts nearest to `from` going by `step` (1 or -1), `from` itself included; -1 when none.
std::int64_t actingFrom(const std::vector<LeftoverLineKind>& lines, std::int64_t from, std::int64_t step)
{
    const auto count = static_cast<std::int64_t>(lines.size());
    for (std::int64_t line = from; line >= 0 && line < count; line += step) {
        if (acts(lines[static_cast<std::size_t>(line)]))
            return line;
    }
    return -1;
}

} // namespace

bool onChevron(const std::vector<LeftoverLineKind>& lines, const LeftoverSpot& spot)
{
    // The range is checked before the line is read, since a spot may stand at -1 or past the end
    // of a list that has shrunk.
    return spot.chevron && spot.line >= 0 && spot.line < static_cast<std::int64_t>(lines.size()) &&
           lines[static_cast<std::size_t>(spot.line)] == LeftoverLineKind::group;
}

LeftoverSpot settleSpot(const std::vector<LeftoverLineKind>& lines, LeftoverSpot at)
{
    const auto count = static_cast<std::int64_t>(lines.size());
    // The inner max keeps the upper bound at 0 for an empty list; clamp must not get an upper
    // bound of -1 below its lower bound 0. The search then finds no line and gives -1.
    const std::int64_t from = std::clamp<std::int64_t>(at.line, 0, std::max<std::int64_t>(count - 1, 0));
    std::int64_t line = actingFrom(lines, from, 1);
    if (line < 0)
        line = actingFrom(lines, from, -1);
    // `chevron` is kept even when the spot lands on an item; onChevron is what tells whether it
    // counts there. With the lines heading, group, item, note, a spot at 9 is clamped to 3, finds
    // nothing below and settles on 2.
    return {.line = line, .chevron = at.chevron};
}

LeftoverSpot moveInLeftovers(const std::vector<LeftoverLineKind>& lines, LeftoverSpot at, LeftoverMove move,
                             std::int64_t page)
{
    // The lines may have changed since the last key. Past the next check at least one line acts
    // and `at.line` is such a line, which the searches below rely on.
    at = settleSpot(lines, at);
    if (at.line < 0)
        return at;
    const auto count = static_cast<std::int64_t>(lines.size());
    // The line that acts `by` lines on, or the last one that acts before the list ends.
    const auto onBy = [&](std::int64_t by) {
        // With the lines note, heading, group, item, item, heading, group and the spot on 3, a
        // page of 2 down aims at heading 5 and goes on to 6. A page up aims at heading 1, finds
        // nothing above and turns back to 2. Turning back stops at the starting line at the
        // latest, so a page key never moves the wrong way.
        const std::int64_t step = by < 0 ? -1 : 1;
        const std::int64_t target = std::clamp<std::int64_t>(at.line + by, 0, count - 1);
        const std::int64_t found = actingFrom(lines, target, step);
        return found >= 0 ? found : actingFrom(lines, target, -step);
    };
    switch (move) {
    case LeftoverMove::up:
        if (const std::int64_t line = actingFrom(lines, at.line - 1, -1); line >= 0)
            at.line = line;
        break;
    case LeftoverMove::down:
        if (const std::int64_t line = actingFrom(lines, at.line + 1, 1); line >= 0)
            at.line = line;
        break;
    case LeftoverMove::left:
        at.chevron = false;
        break;
    case LeftoverMove::right:
        // An item's line has no chevron to go to.
        if (lines[static_cast<std::size_t>(at.line)] == LeftoverLineKind::group)
            at.chevron = true;
        break;
    case LeftoverMove::first:
        at.line = actingFrom(lines, 0, 1);
        break;
    case LeftoverMove::last:
        at.line = actingFrom(lines, count - 1, -1);
        break;
    case LeftoverMove::pageUp:
        // At least one line, so that a page of 0 still moves and a negative one does not turn the
        // key round.
        at.line = onBy(-std::max<std::int64_t>(page, 1));
        break;
    case LeftoverMove::pageDown:
        at.line = onBy(std::max<std::int64_t>(page, 1));
        break;
    }
    return at;
}

namespace {

// The one place that checks whether the plan may be changed; a new kind of change belongs behind
// it too. `change` works on a copy, so the model gets the plan back only once the change is
// finished.
template <typename Change>
void changeLeftoverPlan(UninstallModel& model, Change&& change)
{
    if (model.working() || !model.leftoverPlan())
        return;
    Plan next = *model.leftoverPlan();
    change(next);
    model.leftoverPlan.set(std::move(next));
}

} // namespace

void tickAllLeftovers(UninstallModel& model, bool on)
{
    changeLeftoverPlan(model, [on](Plan& plan) { plan.tickAll(on); });
}

void toggleLeftoverGroup(UninstallModel& model, const std::vector<ItemPath>& paths)
{
    // The state is read from the same copy that is then changed. With one of three tickable items
    // ticked it is mixed, so all three get ticked; the next press finds the group on and unticks
    // it.
    changeLeftoverPlan(model,
                       [&](Plan& plan) { plan.setTicks(paths, plan.tickState(paths) != tessary::TickState::on); });
}

void tickLeftover(UninstallModel& model, const ItemPath& path, bool on)
{
    changeLeftoverPlan(model, [&](Plan& plan) { plan.setTick(path, on); });
}

} // namespace uninstall::views
