/*
 * Builds removal plans from findings or JSON and keeps their ticks, running counts and size sum in
 * step. New items pass through contain, which drops repeated paths, indexes the rest by place and
 * works out flags that later code tests instead of the match. A tick is changed through mark,
 * which counts it in or out; setTickAt and tickAll add the rule that receipts follow items needing
 * root. The queries, the comparison and the encoding then walk the ticked places with nextTicked,
 * directly or through the Ticked view.
 */
#include "UninstallCore/removal/Plan.h"

#include "UninstallCore/ownership/IDMatch.h"
#include "platform/base/Hashing.h"
#include "platform/base/Saturating.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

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

// Copies, since the findings are const, and keeps the order, on which contain's choice between
// matches with one path depends.
std::vector<Match> without(const std::vector<Match>& matches, auto dropped)
{
    std::vector<Match> kept;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(kept), [&](const Match& m) { return !dropped(m); });
    return kept;
}

} // namespace

Plan::Plan() : Plan(Purpose::uninstall, {}, {}) {}

Plan::Plan(Purpose purpose, std::vector<AppIdentity> apps, std::vector<Match> items)
    : id_(platform::UUID::random()), purpose_(purpose), contents_(contain(std::move(apps), std::move(items)))
{
    const auto& kept = contents_->items;
    // mark indexes ticks_, so it gets its full length first; all flags at zero agree with the
    // counters' starting zeros.
    ticks_.assign(kept.size(), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].startsTicked())
            mark(i, true);
        // Counts kept items, not those passed in: three likely matches of which two share a path
        // give 2.
        if (has(i, tickable))
            ++movableCount_;
    }
}

// The source gets the shared empty contents instead of a null pointer, so items() and apps() still
// work on it. Its id and purpose stay as they were.
Plan::Plan(Plan&& other) noexcept
    : id_(other.id_),
      purpose_(other.purpose_),
      contents_(std::exchange(other.contents_, nothing())),
      ticks_(std::move(other.ticks_)),
      movableCount_(std::exchange(other.movableCount_, 0)),
      tickedCount_(std::exchange(other.tickedCount_, 0)),
      tickedOutside_(std::exchange(other.tickedOutside_, 0)),
      tickedNeedingRoot_(std::exchange(other.tickedNeedingRoot_, 0)),
      tickedNegative_(std::exchange(other.tickedNegative_, 0)),
      tickedSum_(std::exchange(other.tickedSum_, 0))
{
    // ticks_ must stay as long as the item list, now empty: nextTicked stops at the one and
    // Ticked::end at the other.
    other.ticks_.clear();
}

Plan& Plan::operator=(Plan&& other) noexcept
{
    // Without this test a self-move would clear ticks_ below while the items and the counts
    // stayed.
    if (this == &other)
        return *this;
    id_ = other.id_;
    purpose_ = other.purpose_;
    contents_ = std::exchange(other.contents_, nothing());
    ticks_ = std::move(other.ticks_);
    other.ticks_.clear();
    movableCount_ = std::exchange(other.movableCount_, 0);
    tickedCount_ = std::exchange(other.tickedCount_, 0);
    tickedOutside_ = std::exchange(other.tickedOutside_, 0);
    tickedNeedingRoot_ = std::exchange(other.tickedNeedingRoot_, 0);
    tickedNegative_ = std::exchange(other.tickedNegative_, 0);
    tickedSum_ = std::exchange(other.tickedSum_, 0);
    return *this;
}

Plan::Plan(const std::vector<Findings>& findings)
{
    std::vector<AppIdentity> apps;
    std::vector<Match> matches;
    for (const auto& found : findings) {
        apps.push_back(found.app);
        matches.insert(matches.end(), found.matches.begin(), found.matches.end());
    }
    *this = Plan(Purpose::uninstall, std::move(apps), std::move(matches));
    // With no ticked item that needs root, the receipts keep whatever tick they started with.
    if (tickedNeedingRoot_ == 0)
        return;
    const auto& kept = items();
    // A receipt that already started ticked is not counted twice, because mark returns when the
    // flag would not change.
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].kind == Kind::receipt && kept[i].tier == Tier::certain && !kept[i].clash)
            mark(i, true);
}

Plan Plan::forFindings(const Findings& findings) { return Plan(Purpose::uninstall, {findings.app}, findings.matches); }

bool Plan::canReset(const AppIdentity& app) { return !app.isApple() && IDRules::usableID(app); }

std::optional<Plan> Plan::forReset(const Findings& findings)
{
    const AppIdentity& app = findings.app;
    if (!canReset(app))
        return std::nullopt;
    // Two tests are needed: the path test drops whatever lies in the bundle, even of a kind a
    // reset takes, and the kind test drops things such as launch agents that lie elsewhere.
    auto items = without(findings.matches, [&](const Match& m) {
        return isSameOrInside(m.path, app) || std::find(notReset.begin(), notReset.end(), m.kind) != notReset.end();
    });
    return Plan(Purpose::reset, {app}, std::move(items));
}

Plan Plan::forTrashedApp(const Findings& findings)
{
    const AppIdentity& app = findings.app;
    // The kind test also drops a bundle match whose path is not at or below app.path. Unlike in a
    // reset, receipts and background items outside the app stay in the plan.
    auto items = without(findings.matches,
                         [&](const Match& m) { return m.kind == Kind::bundle || isSameOrInside(m.path, app); });
    return Plan(Purpose::uninstall, {app}, std::move(items));
}

std::shared_ptr<const Plan::Contents> Plan::contain(std::vector<AppIdentity> apps, std::vector<Match> items)
{
    auto made = std::make_shared<Contents>();
    made->apps = std::move(apps);
    made->items.reserve(items.size());
    for (auto& match : items) {
        // The value is the place the item is about to take. Paths A, B, A give A place 0 and B
        // place 1; the third insertion fails and that match is skipped. The key is a copy, so
        // moving the match afterwards leaves the index intact.
        if (!made->index.try_emplace(match.path, made->items.size()).second)
            continue;
        made->items.push_back(std::move(match));
    }
    made->traits.reserve(made->items.size());
    for (const auto& match : made->items) {
        // One bit per trait: a likely item outside the apps that needs root and is no receipt gets
        // 1 + 2 + 4 = 7, plus 16 if its size is negative.
        std::uint8_t traits = 0;
        if (isTickable(match))
            traits |= tickable;
        // For a plan without apps none_of is true, so its items all count as outside.
        if (std::none_of(made->apps.begin(), made->apps.end(),
                         [&](const AppIdentity& app) { return match.path.isSameOrInside(app.path); }))
            traits |= outsideApps;
        // A receipt gets its own flag below but never this one, so ticked receipts cannot keep the
        // count of root items above zero.
        if (isItemNeedingRoot(match))
            traits |= needingRoot;
        if (match.kind == Kind::receipt)
            traits |= receipt;
        if (match.size < 0)
            traits |= negativeSize;
        made->traits.push_back(traits);
    }
    return made;
}

// One empty object made on first use and shared by the plans moved from.
const std::shared_ptr<const Plan::Contents>& Plan::nothing()
{
    static const std::shared_ptr<const Contents> none = std::make_shared<const Contents>();
    return none;
}

std::optional<std::size_t> Plan::placeOf(const ItemPath& path) const
{
    const auto found = contents_->index.find(path);
    return found == contents_->index.end() ? std::nullopt : std::optional(found->second);
}

const Match* Plan::item(const ItemPath& path) const
{
    const auto place = placeOf(path);
    return place ? &items()[*place] : nullptr;
}

bool Plan::isTicked(const ItemPath& path) const
{
    const auto place = placeOf(path);
    return place && isTickedAt(*place);
}

// For flags 0, 1, 0, 1 a search from 0 gives 1, from 2 gives 3 and from 4 gives 4, the end. The
// callers' loops rely on that end value to stop.
std::size_t Plan::nextTicked(std::size_t from) const
{
    while (from < ticks_.size() && ticks_[from] == 0)
        ++from;
    return std::min(from, ticks_.size());
}

// Leaves it to the callers whether the item may be ticked, and expects a valid place.
void Plan::mark(std::size_t item, bool on)
{
    // A repeated tick or untick must stop here, or the counters and the sum would take the item in
    // or out twice.
    if ((ticks_[item] != 0) == on)
        return;
    ticks_[item] = on ? 1 : 0;
    const std::int64_t step = on ? 1 : -1;
    tickedCount_ += step;
    if (has(item, outsideApps))
        tickedOutside_ += step;
    if (has(item, needingRoot))
        tickedNeedingRoot_ += step;
    if (has(item, negativeSize))
        tickedNegative_ += step;
    // Widened before multiplying: the lowest 64-bit size times -1 would not fit in 64 bits.
    tickedSum_ += step * WideSum{items()[item].size};
}

// Receipts carry no needingRoot flag, so this leaves tickedNeedingRoot_ alone and cannot set off
// the receipt rule again.
void Plan::untickReceipts()
{
    for (std::size_t i = 0; i < ticks_.size(); ++i)
        if (has(i, receipt))
            mark(i, false);
}

void Plan::setTickAt(std::size_t item, bool on)
{
    if (!has(item, tickable))
        return;
    mark(item, on);
    // Tested after mark has lowered the count. With two root items ticked, unticking one leaves 1
    // and the receipts stay; unticking the other gives 0 and they go.
    if (!on && has(item, needingRoot) && tickedNeedingRoot_ == 0)
        untickReceipts();
}

void Plan::setTick(const ItemPath& path, bool on)
{
    if (const auto place = placeOf(path))
        setTickAt(*place, on);
}

void Plan::setTicks(const std::vector<ItemPath>& paths, bool on)
{
    for (const auto& path : paths)
        setTick(path, on);
}

void Plan::setGroupTicks(FileGroup group, bool on)
{
    const auto& kept = items();
    // Unticking a group that holds the last ticked root items also unticks receipts in other
    // groups, through setTickAt.
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].group() == group)
            setTickAt(i, on);
}

void Plan::tickAll(bool on)
{
    // Remembers that a root item came by, so that the receipts are dealt with once after the loop
    // and not item by item.
    bool rootItems = false;
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        if (!has(i, tickable))
            continue;
        mark(i, on);
        rootItems = rootItems || has(i, needingRoot);
    }
    if (!on && rootItems && tickedNeedingRoot_ == 0)
        untickReceipts();
}

std::vector<Match> Plan::tickedItems() const
{
    std::vector<Match> ticked;
    ticked.reserve(static_cast<std::size_t>(tickedCount_));
    for (std::size_t i = nextTicked(0); i < ticks_.size(); i = nextTicked(i + 1))
        ticked.push_back(items()[i]);
    return ticked;
}

std::int64_t Plan::tickedSize() const
{
    // Sizes may come from outside, in a plan read back from JSON: the sum stops at either end of its range,
    // item by item. Without a size below zero that is the exact sum stopped at the top.
    if (tickedNegative_ == 0) {
        // No ticked size is negative here, so the sum cannot be below zero and only the top needs
        // a test before the cast.
        constexpr auto most = std::numeric_limits<std::int64_t>::max();
        return tickedSum_ > most ? most : static_cast<std::int64_t>(tickedSum_);
    }
    // With negative sizes the order matters: for the maximum, 1 and -5 the steps give the maximum,
    // the maximum again, then the maximum less 5, while the exact sum would be the maximum less 4.
    std::int64_t total = 0;
    for (std::size_t i = nextTicked(0); i < ticks_.size(); i = nextTicked(i + 1))
        total = platform::saturatingSum(total, items()[i].size);
    return total;
}

std::int64_t Plan::tickedOutsideApps() const { return tickedOutside_; }

TickState Plan::tickState(const std::vector<ItemPath>& paths) const
{
    std::vector<std::size_t> rows;
    rows.reserve(paths.size());
    for (const auto& path : paths)
        if (const auto place = placeOf(path); place && has(*place, tickable))
            rows.push_back(*place);
    // A path named twice counts once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const auto ticked = std::count_if(rows.begin(), rows.end(), [&](std::size_t row) { return isTickedAt(row); });
    // Must come before the comparison below: with no tickable row, 0 == 0 would otherwise report
    // on.
    if (ticked == 0)
        return TickState::off;
    return static_cast<std::size_t>(ticked) == rows.size() ? TickState::on : TickState::mixed;
}

std::vector<Match> Plan::tickedClashes() const
{
    std::vector<Match> clashes;
    for (std::size_t i = nextTicked(0); i < ticks_.size(); i = nextTicked(i + 1))
        if (items()[i].clash)
            clashes.push_back(items()[i]);
    return clashes;
}

// Stops at the first clash and copies no match, which is enough for Approval::of.
bool Plan::hasTickedClash() const
{
    for (std::size_t i = nextTicked(0); i < ticks_.size(); i = nextTicked(i + 1))
        if (items()[i].clash)
            return true;
    return false;
}

bool operator==(const Plan::Ticked& a, const Plan::Ticked& b)
{
    // With shared contents a place means the same path in both plans, and flags are just 0 or 1,
    // so comparing the flags compares the sets.
    if (a.plan_->contents_ == b.plan_->contents_)
        return a.plan_->ticks_ == b.plan_->ticks_;
    // Paths within a plan are distinct, so equal sizes and each path of one found in the other
    // make the sets equal.
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&](const ItemPath& path) { return b.contains(path); });
}

bool operator==(const Plan& a, const Plan& b)
{
    // The pointer test spares copies the item-by-item comparison; a plan read back from JSON has
    // contents of its own and needs it.
    const bool sameItems = a.contents_ == b.contents_ ||
                           (a.contents_->apps == b.contents_->apps && a.contents_->items == b.contents_->items);
    return a.id_ == b.id_ && a.purpose_ == b.purpose_ && sameItems && a.ticked() == b.ticked() &&
           a.movableCount_ == b.movableCount_;
}

std::size_t Plan::hash() const
{
    std::size_t seed = std::hash<platform::UUID>{}(id_);
    platform::hashCombine(seed, static_cast<int>(purpose_));
    // The lengths go in ahead of the elements, so the hash also reflects where the apps end and
    // the items begin.
    platform::hashCombine(seed, apps().size());
    for (const auto& app : apps())
        platform::hashCombine(seed, app);
    platform::hashCombine(seed, items().size());
    for (const auto& match : items())
        platform::hashCombine(seed, match);
    // The ticks are a set: their hash must not depend on the order they were ticked in.
    std::size_t ticks = 0;
    for (const auto& path : ticked())
        ticks += std::hash<ItemPath>{}(path);
    platform::hashCombine(seed, ticks);
    platform::hashCombine(seed, movableCount_);
    return seed;
}

void to_json(JSON& value, const Plan& plan)
{
    // The two views are temporaries, but their iterators point at the plan itself and so outlive
    // them.
    std::vector<ItemPath> ticked(plan.ticked().begin(), plan.ticked().end());
    // Sorted, so that the written list depends on which paths are ticked and not on item order.
    std::sort(ticked.begin(), ticked.end());
    value = JSON::object();
    json::put(value, "id", plan.id_);
    json::put(value, "purpose", plan.purpose_);
    json::put(value, "apps", plan.apps());
    json::put(value, "items", plan.items());
    json::put(value, "ticked", ticked);
    json::put(value, "movableCount", plan.movableCount_);
}

void from_json(const JSON& value, Plan& plan)
{
    // Read into a separate plan, so that the caller's plan is replaced only after the last check.
    Plan read;
    read.id_ = json::field<platform::UUID>(value, "id");
    read.purpose_ = json::field<Purpose>(value, "purpose");
    auto apps = json::field<std::vector<AppIdentity>>(value, "apps");
    auto items = json::field<std::vector<Match>>(value, "items");
    const auto ticked = json::field<std::vector<ItemPath>>(value, "ticked");
    read.movableCount_ = json::field<std::int64_t>(value, "movableCount");
    // Taken before the items are moved away: contain drops repeated paths silently, and only this
    // count shows that it did.
    const std::size_t count = items.size();
    read.contents_ = Plan::contain(std::move(apps), std::move(items));
    // Starts with no ticks, not with startsTicked: the stored list decides, and mark rebuilds the
    // counters from it.
    read.ticks_.assign(read.items().size(), 0);

    // What every plan keeps, a plan read from outside must keep too.
    if (read.items().size() != count)
        json::corrupted("Two items of the plan have one path.");
    for (const auto& path : ticked) {
        const auto place = read.placeOf(path);
        // The place is tested first because has needs one to look up the flags.
        if (!place || !read.has(*place, Plan::tickable))
            json::corrupted("The plan ticks " + path.string() + ", which is no item it can tick.");
        read.mark(*place, true);
    }
    // Counted afresh from the items: a stored 3 beside two likely items and one that is not
    // tickable is refused.
    const auto movable = std::count_if(read.items().begin(), read.items().end(), Plan::isTickable);
    if (read.movableCount_ != movable)
        json::corrupted("The plan counts " + std::to_string(read.movableCount_) + " movable items but holds " +
                        std::to_string(movable) + ".");
    plan = std::move(read);
}

} // namespace uninstall
