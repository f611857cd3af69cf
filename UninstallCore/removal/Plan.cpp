#include "UninstallCore/removal/Plan.h"

#include "UninstallCore/ownership/IDMatch.h"
#include "platform/base/Hashing.h"
#include "platform/base/Saturating.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <array>
#include <string>

namespace uninstall {

using platform::JSON;
using tessary::TickState;
namespace json = platform::json;

namespace {

/// What a reset never takes: the app itself, its background parts, installer records and things
/// removed like apps.
constexpr std::array<Kind, 15> notReset{
    Kind::bundle,          Kind::binary,      Kind::receipt,      Kind::receiptFile, Kind::dockTile,
    Kind::installer,       Kind::launchAgent, Kind::launchDaemon, Kind::helperTool,  Kind::kernelExtension,
    Kind::systemExtension, Kind::loginItem,   Kind::game,         Kind::addOn,       Kind::browserExtension};

bool isSameOrInside(const ItemPath& path, const AppIdentity& app) { return path.isSameOrInside(app.path); }

/// An item that needs administrator rights and is no receipt record: the receipts follow these.
bool isItemNeedingRoot(const Match& match) { return match.needsRoot && match.kind != Kind::receipt; }

std::vector<Match> without(const std::vector<Match>& matches, auto dropped)
{
    std::vector<Match> kept;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(kept), [&](const Match& m) { return !dropped(m); });
    return kept;
}

} // namespace

Plan::Plan() : Plan(Purpose::uninstall, {}, {}) {}

Plan::Plan(Purpose purpose, std::vector<AppIdentity> apps, std::vector<Match> items)
    : id_(platform::UUID::random()), purpose_(purpose), apps_(std::move(apps))
{
    items_.reserve(items.size());
    for (auto& match : items) {
        if (!index_.try_emplace(match.path, items_.size()).second)
            continue;
        if (match.startsTicked())
            ticked_.insert(match.path);
        if (isTickable(match))
            ++movableCount_;
        items_.push_back(std::move(match));
    }
}

Plan::Plan(const std::vector<Findings>& findings)
{
    std::vector<AppIdentity> apps;
    std::vector<Match> items;
    for (const auto& found : findings) {
        apps.push_back(found.app);
        items.insert(items.end(), found.matches.begin(), found.matches.end());
    }
    *this = Plan(Purpose::uninstall, std::move(apps), std::move(items));
    if (!ticksItemNeedingRoot())
        return;
    for (const auto& match : items_)
        if (match.kind == Kind::receipt && match.tier == Tier::certain && !match.clash)
            ticked_.insert(match.path);
}

Plan Plan::forFindings(const Findings& findings) { return Plan(Purpose::uninstall, {findings.app}, findings.matches); }

std::optional<Plan> Plan::forReset(const Findings& findings)
{
    const AppIdentity& app = findings.app;
    if (app.isApple() || !IDRules::usableID(app))
        return std::nullopt;
    auto items = without(findings.matches, [&](const Match& m) {
        return isSameOrInside(m.path, app) || std::find(notReset.begin(), notReset.end(), m.kind) != notReset.end();
    });
    return Plan(Purpose::reset, {app}, std::move(items));
}

Plan Plan::forTrashedApp(const Findings& findings)
{
    const AppIdentity& app = findings.app;
    auto items = without(findings.matches,
                         [&](const Match& m) { return m.kind == Kind::bundle || isSameOrInside(m.path, app); });
    return Plan(Purpose::uninstall, {app}, std::move(items));
}

const Match* Plan::item(const ItemPath& path) const
{
    const auto found = index_.find(path);
    return found == index_.end() ? nullptr : &items_[found->second];
}

void Plan::reindex()
{
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        index_.try_emplace(items_[i].path, i);
}

bool Plan::ticksItemNeedingRoot() const
{
    return std::any_of(ticked_.begin(), ticked_.end(), [&](const ItemPath& path) {
        const Match* match = item(path);
        return match && isItemNeedingRoot(*match);
    });
}

void Plan::untickReceipts()
{
    for (const auto& match : items_)
        if (match.kind == Kind::receipt)
            ticked_.erase(match.path);
}

void Plan::setTick(const ItemPath& path, bool on)
{
    const Match* match = item(path);
    if (!match || !isTickable(*match))
        return;
    if (on) {
        ticked_.insert(match->path);
        return;
    }
    ticked_.erase(match->path);
    if (isItemNeedingRoot(*match) && !ticksItemNeedingRoot())
        untickReceipts();
}

void Plan::setTicks(const std::vector<ItemPath>& paths, bool on)
{
    for (const auto& path : paths)
        setTick(path, on);
}

void Plan::setGroupTicks(FileGroup group, bool on)
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].group() == group)
            setTick(items_[i].path, on);
}

void Plan::tickAll(bool on)
{
    bool rootItems = false;
    for (const auto& match : items_) {
        if (!isTickable(match))
            continue;
        if (on)
            ticked_.insert(match.path);
        else
            ticked_.erase(match.path);
        rootItems = rootItems || isItemNeedingRoot(match);
    }
    if (!on && rootItems && !ticksItemNeedingRoot())
        untickReceipts();
}

std::vector<Match> Plan::tickedItems() const
{
    return without(items_, [&](const Match& m) { return !ticked_.contains(m.path); });
}

std::int64_t Plan::tickedSize() const
{
    // Sizes may come from outside, in a plan read back from JSON: the sum stops at either end of its range.
    std::int64_t total = 0;
    for (const auto& match : items_)
        if (ticked_.contains(match.path))
            total = platform::saturatingSum(total, match.size);
    return total;
}

std::int64_t Plan::tickedOutsideApps() const
{
    std::int64_t count = 0;
    for (const auto& match : items_)
        if (ticked_.contains(match.path) && std::none_of(apps_.begin(), apps_.end(), [&](const AppIdentity& app) {
                return match.path.isSameOrInside(app.path);
            }))
            ++count;
    return count;
}

TickState Plan::tickState(const std::vector<ItemPath>& paths) const
{
    std::unordered_set<ItemPath> rows;
    for (const auto& path : paths)
        if (const Match* match = item(path); match && isTickable(*match))
            rows.insert(path);
    const auto ticked = std::count_if(rows.begin(), rows.end(), [&](const ItemPath& p) { return ticked_.contains(p); });
    if (ticked == 0)
        return TickState::off;
    return static_cast<std::size_t>(ticked) == rows.size() ? TickState::on : TickState::mixed;
}

std::vector<Match> Plan::tickedClashes() const
{
    return without(items_, [&](const Match& m) { return !m.clash || !ticked_.contains(m.path); });
}

bool Plan::hasTickedClash() const
{
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Match& m) { return m.clash && ticked_.contains(m.path); });
}

bool operator==(const Plan& a, const Plan& b)
{
    return a.id_ == b.id_ && a.purpose_ == b.purpose_ && a.apps_ == b.apps_ && a.items_ == b.items_ &&
           a.ticked_ == b.ticked_ && a.movableCount_ == b.movableCount_;
}

std::size_t Plan::hash() const
{
    std::size_t seed = std::hash<platform::UUID>{}(id_);
    platform::hashCombine(seed, static_cast<int>(purpose_));
    platform::hashCombine(seed, apps_.size());
    for (const auto& app : apps_)
        platform::hashCombine(seed, app);
    platform::hashCombine(seed, items_.size());
    for (const auto& match : items_)
        platform::hashCombine(seed, match);
    // The ticks are a set: their hash must not depend on the order they are stored in.
    std::size_t ticks = 0;
    for (const auto& path : ticked_)
        ticks += std::hash<ItemPath>{}(path);
    platform::hashCombine(seed, ticks);
    platform::hashCombine(seed, movableCount_);
    return seed;
}

void to_json(JSON& value, const Plan& plan)
{
    std::vector<ItemPath> ticked(plan.ticked_.begin(), plan.ticked_.end());
    std::sort(ticked.begin(), ticked.end());
    value = JSON::object();
    json::put(value, "id", plan.id_);
    json::put(value, "purpose", plan.purpose_);
    json::put(value, "apps", plan.apps_);
    json::put(value, "items", plan.items_);
    json::put(value, "ticked", ticked);
    json::put(value, "movableCount", plan.movableCount_);
}

void from_json(const JSON& value, Plan& plan)
{
    Plan read;
    read.id_ = json::field<platform::UUID>(value, "id");
    read.purpose_ = json::field<Purpose>(value, "purpose");
    read.apps_ = json::field<std::vector<AppIdentity>>(value, "apps");
    read.items_ = json::field<std::vector<Match>>(value, "items");
    const auto ticked = json::field<std::vector<ItemPath>>(value, "ticked");
    read.ticked_ = std::unordered_set<ItemPath>(ticked.begin(), ticked.end());
    read.movableCount_ = json::field<std::int64_t>(value, "movableCount");
    read.reindex();

    // What every plan keeps, a plan read from outside must keep too.
    if (read.index_.size() != read.items_.size())
        json::corrupted("Two items of the plan have one path.");
    for (const auto& path : read.ticked_)
        if (const Match* match = read.item(path); !match || !Plan::isTickable(*match))
            json::corrupted("The plan ticks " + path.string() + ", which is no item it can tick.");
    const auto movable = std::count_if(read.items_.begin(), read.items_.end(), Plan::isTickable);
    if (read.movableCount_ != movable)
        json::corrupted("The plan counts " + std::to_string(read.movableCount_) + " movable items but holds " +
                        std::to_string(movable) + ".");
    plan = std::move(read);
}

} // namespace uninstall
