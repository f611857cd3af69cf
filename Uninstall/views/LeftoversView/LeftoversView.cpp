#include "Uninstall/views/LeftoversView/LeftoversView.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/LogView/LogView.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/Collation.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <variant>

namespace uninstall::views {

LeftoversPane leftoversPane(bool resultHere, bool answered, const std::optional<Plan>& plan)
{
    if (resultHere)
        return LeftoversPane::result;
    if (!answered)
        return LeftoversPane::searching;
    if (plan && !plan->items().empty())
        return LeftoversPane::list;
    return LeftoversPane::nothing;
}

LeftoversPane leftoversPane(const UninstallModel& model)
{
    return leftoversPane(model.result() && model.result()->area == Area::leftovers, model.leftovers().has_value(),
                         model.leftoverPlan());
}

std::vector<std::string> LeftoverNames::workOut(const std::vector<Match>& items, const SureLeftovers* rule)
{
    std::vector<std::string> names;
    names.reserve(items.size());
    // Items of one identifier ask the rule once: its answer may read a container's metadata.
    std::unordered_map<std::string, std::string> asked;
    for (const Match& item : items) {
        // The search names a leftover by the identifier it carries; the rule knows the removed app's name.
        const auto* leftover = item.reason.as<Reason::Leftover>();
        std::string key = leftover ? leftover->id : item.path.name();
        if (!rule || item.kind == Kind::installer) {
            names.push_back(std::move(key));
            continue;
        }
        auto known = asked.find(key);
        if (known == asked.end())
            known = asked.emplace(key, rule->name(key)).first;
        names.push_back(known->second);
    }
    return names;
}

bool LeftoverNames::knows(const std::vector<Match>& items, const SureLeftovers* rule) const
{
    return ruled_ == (rule != nullptr) && paths_.size() == items.size() &&
           std::equal(items.begin(), items.end(), paths_.begin(),
                      [](const Match& item, const ItemPath& path) { return item.path == path; });
}

void LeftoverNames::keep(const std::vector<Match>& items, const SureLeftovers* rule, std::vector<std::string> names)
{
    paths_.clear();
    paths_.reserve(items.size());
    for (const Match& item : items)
        paths_.push_back(item.path);
    ruled_ = rule != nullptr;
    names_ = std::move(names);
}

const std::vector<std::string>& LeftoverNames::names(const std::vector<Match>& items, const SureLeftovers* rule)
{
    if (!knows(items, rule))
        keep(items, rule, workOut(items, rule));
    return names_;
}

LeftoverSections leftoverSections(const Plan& plan, const std::vector<std::string>& names)
{
    LeftoverSections sections;
    std::unordered_map<std::string, std::size_t> byName;
    const auto& items = plan.items();
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (items[at].kind == Kind::installer) {
            if (!sections.installers)
                sections.installers = LeftoverGroup{.name = Words::leftovers::installers(), .items = {}};
            sections.installers->items.push_back(at);
            continue;
        }
        const std::string& name = at < names.size() ? names[at] : items[at].path.name();
        auto group = byName.find(name);
        if (group == byName.end()) {
            group = byName.emplace(name, sections.gone.size()).first;
            sections.gone.push_back({.name = name, .items = {}});
        }
        sections.gone[group->second].items.push_back(at);
    }
    // Names whose order the collation does not tell apart keep the order of their first items.
    std::stable_sort(sections.gone.begin(), sections.gone.end(), [](const LeftoverGroup& a, const LeftoverGroup& b) {
        return platform::localizedStandardCompare(a.name, b.name) < 0;
    });
    return sections;
}

std::vector<ItemPath> groupPaths(const Plan& plan, const LeftoverGroup& group)
{
    std::vector<ItemPath> paths;
    paths.reserve(group.items.size());
    for (const std::size_t at : group.items)
        paths.push_back(plan.items()[at].path);
    return paths;
}

std::optional<std::string> passwordNote(const Plan& plan)
{
    std::int64_t needingRoot = 0;
    for (const Match& item : plan.items())
        if (item.needsRoot && plan.isTicked(item.path))
            ++needingRoot;
    if (needingRoot == 0)
        return std::nullopt;
    return needingRoot == 1 ? Words::entries::note::passwordOne() : Words::entries::note::password(needingRoot);
}

GroupHeader groupHeader(const Plan& plan, const LeftoverGroup& group)
{
    std::int64_t bytes = 0;
    for (const std::size_t at : group.items)
        bytes += plan.items()[at].size;
    GroupHeader header{.count = Words::kind.count(static_cast<Words::Count>(group.items.size())),
                       .size = tessary::Formatting::bytes(bytes),
                       .tick = plan.tickState(groupPaths(plan, group)),
                       .label = {}};
    header.label = group.name + ", " + header.count;
    return header;
}

LeftoverRow leftoverRow(const Plan& plan, const Match& item, const std::string& groupName, const ItemPath& home)
{
    return {.fileName = item.path.name(),
            .size = tessary::Formatting::bytes(item.size),
            .ticked = plan.isTicked(item.path),
            .needsRoot = item.needsRoot,
            .help = shortPath(item.path.parent(), home) + " \u00B7 " + Words::reason(item.reason, groupName)};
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
    if (working || !hasPlan)
        return LeftoverKey::taken;
    return shift ? LeftoverKey::untickAll : LeftoverKey::tickAll;
}

namespace {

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
    changeLeftoverPlan(model,
                       [&](Plan& plan) { plan.setTicks(paths, plan.tickState(paths) != tessary::TickState::on); });
}

void tickLeftover(UninstallModel& model, const ItemPath& path, bool on)
{
    changeLeftoverPlan(model, [&](Plan& plan) { plan.setTick(path, on); });
}

} // namespace uninstall::views
