/*
 * Builds the summary in two steps, split by whether ticks matter. `gather` walks the plan's items
 * once and sorts them into groups and lists, noting each item's place in `plan.items()`; `count`
 * then asks the plan which of those places are ticked and derives sizes, tick states, notes and
 * the button. The gathering is immutable and shared between summaries, and its places mean
 * something only for plans that share the same items. `count` appends to the members, so it runs
 * once per object, from the constructor, after the plan and the gathering are set.
 */
#include "UninstallCore/removal/RemovalSummary.h"

#include "platform/base/Hashing.h"

#include <algorithm>
#include <array>
#include <optional>

namespace uninstall {

namespace {

const std::string& shownName(const AppIdentity& app) { return app.title(); }

bool liesInApp(const Match& item, const std::vector<AppIdentity>& apps)
{
    return std::any_of(apps.begin(), apps.end(), [&](const AppIdentity& app) { return item.path.isInside(app.path); });
}

// A kernel extension counts whatever its rights; a launch daemon, launch agent or helper tool
// counts only when it also needs administrator rights.
bool keepsRunningUntilRestart(const Match& item)
{
    if (item.kind == Kind::kernelExtension)
        return true;
    return item.needsRoot &&
           (item.kind == Kind::launchDaemon || item.kind == Kind::launchAgent || item.kind == Kind::helperTool);
}

/// Kept items (but maker folders) and certain ones another app claims; a receipt not ticked stays too.
bool staysWhateverTicked(const Match& item)
{
    return (item.tier == Tier::kept && item.kind != Kind::makerFolder) || (item.tier == Tier::certain && item.clash);
}

// The purpose decides first; only an uninstall or items plan that has apps and a bundle goes on to
// weigh which apps are refused or open. With four apps, one refused and two of the others open,
// the result is `quitAndUninstallMany(2, 3)`.
RemovalSummary::Button buttonFor(const Plan& plan, bool hasBundle, const std::unordered_set<std::string>& open,
                                 const std::unordered_set<std::string>& refused)
{
    using Button = RemovalSummary::Button;
    const auto& apps = plan.apps();
    const auto tickedCount = static_cast<std::int64_t>(plan.ticked().size());
    switch (plan.purpose()) {
    case Purpose::reset:
        return apps.empty() ? Button::none() : Button::reset(shownName(apps.front()));
    case Purpose::leftovers:
        return Button::removeLeftovers(tickedCount);
    case Purpose::uninstall:
    case Purpose::items:
        break;
    }
    if (apps.empty())
        return Button::none();
    // A plan without a bundle is for an app already in the Trash: only what it left can go.
    if (!hasBundle)
        return Button::removeLeftovers(tickedCount);
    // These point into the plan's own app list, which outlives the call.
    std::vector<const AppIdentity*> allowed;
    std::int64_t openCount = 0;
    for (const auto& app : apps) {
        if (!refused.contains(app.bundleID))
            allowed.push_back(&app);
        if (open.contains(app.bundleID))
            ++openCount;
    }
    if (allowed.empty())
        return Button::refused();
    if (allowed.size() == 1)
        return openCount > 0 ? Button::quitAndUninstall(shownName(*allowed.front()))
                             : Button::uninstall(shownName(*allowed.front()));
    const auto allowedCount = static_cast<std::int64_t>(allowed.size());
    return openCount > 0 ? Button::quitAndUninstallMany(openCount, allowedCount) : Button::uninstallMany(allowedCount);
}

// Starts from the variant's index, so `Uninstall` and `QuitAndUninstall` with the same app name
// begin from different seeds. Payloads are told apart by their field names, and one without fields
// hashes to its index alone, as `Restart` does to 3. A new payload whose fields match no branch
// would also hash by index only, so equal values would still agree but different ones would
// collide.
template <typename Case>
std::size_t hashOfCase(const Case& value)
{
    std::size_t seed = value.index();
    std::visit(
        [&seed](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, RemovalSummary::Note::Open>) {
                for (const auto& name : payload.names)
                    platform::hashCombine(seed, name);
            } else if constexpr (requires { payload.appName; }) {
                platform::hashCombine(seed, payload.appName);
            } else if constexpr (requires { payload.count; }) {
                platform::hashCombine(seed, payload.count);
            } else if constexpr (requires { payload.open; }) {
                platform::hashCombine(seed, payload.open);
                platform::hashCombine(seed, payload.of);
            }
        },
        value);
    return seed;
}

} // namespace

// Nothing in here may depend on ticks, because summaries with different ticks share it. Places are
// indexes into the plan's items.
struct RemovalSummary::Gathering {
    /// A group's items by path and their places in the plan.
    struct Line {
        RemovalKind kind;
        Matches items;
        std::vector<std::size_t> places;
        /// Receipts among the items, which show only while ticked.
        bool hasReceipts = false;
    };
    /// Every group with an item that can show, in group order.
    std::vector<Line> lines;
    Matches maybe;
    /// The items that may stay, in plan order, with their places: receipts among them stay only while
    /// unticked.
    Matches stays;
    std::vector<std::size_t> staysPlaces;
    bool staysHaveReceipts = false;
    /// The places of the items that need administrator rights, and of those that keep running until the
    /// Mac restarts.
    std::vector<std::size_t> needingRoot;
    std::vector<std::size_t> runningUntilRestart;
    bool keepsLoginRow = false;
    bool hasBundle = false;
};

std::shared_ptr<const RemovalSummary::Gathering> RemovalSummary::gather(const Plan& plan)
{
    auto made = std::make_shared<Gathering>();
    const auto& apps = plan.apps();
    const auto& items = plan.items();
    // One bucket per group, indexed by the group's raw value.
    std::array<std::vector<std::size_t>, std::size(allRemovalKinds)> groups;
    std::vector<Match> maybe, stays;
    for (std::size_t place = 0; place < items.size(); ++place) {
        const Match& item = items[place];
        made->hasBundle = made->hasBundle || item.kind == Kind::bundle;
        // Rights and restarts are noted before the in-app test below, so an item inside a bundle
        // still counts towards those notes when it is ticked.
        if (item.needsRoot)
            made->needingRoot.push_back(place);
        if (keepsRunningUntilRestart(item))
            made->runningUntilRestart.push_back(place);
        // The bundle itself is not inside its own path, so it goes on to get a line; what lies
        // within it stops here and leaves at most the login row flag.
        if (liesInApp(item, apps)) {
            made->keepsLoginRow = made->keepsLoginRow || item.kind == Kind::loginItem;
            continue;
        }
        const bool receipt = item.kind == Kind::receipt;
        // A certain item whose kind has no removal group gets no line.
        if (item.tier == Tier::certain && !item.clash)
            if (const auto kind = removalKind(item.kind))
                groups[static_cast<std::size_t>(*kind)].push_back(place);
        if (item.tier == Tier::likely)
            maybe.push_back(item);
        // A certain receipt without a clash is now both in its group and here; `count` shows it in
        // just one of the two, by its tick.
        if (staysWhateverTicked(item) || receipt) {
            stays.push_back(item);
            made->staysPlaces.push_back(place);
            made->staysHaveReceipts = made->staysHaveReceipts || receipt;
        }
    }
    for (const RemovalKind kind : allRemovalKinds) {
        auto& places = groups[static_cast<std::size_t>(kind)];
        if (places.empty())
            continue;
        // Paths are unique in a plan: their order is the whole order.
        std::sort(places.begin(), places.end(),
                  [&](std::size_t a, std::size_t b) { return items[a].path < items[b].path; });
        std::vector<Match> lineItems;
        lineItems.reserve(places.size());
        bool hasReceipts = false;
        // Items are copied in the sorted order of `places`, so both lists stay parallel, which
        // `count` relies on to match ticks to items.
        for (const std::size_t place : places) {
            lineItems.push_back(items[place]);
            hasReceipts = hasReceipts || items[place].kind == Kind::receipt;
        }
        made->lines.push_back({kind, Matches(std::move(lineItems)), std::move(places), hasReceipts});
    }
    made->maybe = Matches(std::move(maybe));
    made->stays = Matches(std::move(stays));
    return made;
}

// `plan_` is declared before `gathering_`, so it is already set when `gather` reads it; swapping
// the two members would break this.
RemovalSummary::RemovalSummary(Plan plan, const std::unordered_set<std::string>& open,
                               const std::unordered_set<std::string>& refused)
    : plan_(std::move(plan)), gathering_(gather(plan_))
{
    count(open, refused);
}

// The comparison reads the member `plan_`, as the parameter has been moved from by then. When the
// items are not shared, or `before` holds no gathering, a fresh one is made, since old places
// could point at other items.
RemovalSummary::RemovalSummary(Plan plan, const std::unordered_set<std::string>& open,
                               const std::unordered_set<std::string>& refused, const RemovalSummary& before)
    : plan_(std::move(plan)),
      gathering_(before.plan_.sharesItemsWith(plan_) && before.gathering_ ? before.gathering_ : gather(plan_))
{
    count(open, refused);
}

void RemovalSummary::count(const std::unordered_set<std::string>& open, const std::unordered_set<std::string>& refused)
{
    const Gathering& gathered = *gathering_;
    const auto& items = plan_.items();
    // A receipt shows in its group while ticked and stays while not.
    const auto shows = [&](std::size_t place) { return items[place].kind != Kind::receipt || plan_.isTickedAt(place); };
    for (const Gathering::Line& line : gathered.lines) {
        KindLine shown{.kind = line.kind, .items = line.items};
        std::vector<std::size_t> shownPlaces;
        const std::vector<std::size_t>* places = &line.places;
        // Only a line with receipts can shrink. If all of its receipts are ticked, it keeps the
        // shared list; with three items and one unticked receipt, it gets its own list of two and
        // `places` switches to the matching two places.
        if (line.hasReceipts) {
            std::vector<Match> kept;
            for (const std::size_t place : line.places)
                if (shows(place)) {
                    kept.push_back(items[place]);
                    shownPlaces.push_back(place);
                }
            if (kept.empty())
                continue;
            if (kept.size() < line.places.size()) {
                shown.items = Matches(std::move(kept));
                places = &shownPlaces;
            }
        }
        // Only certain items gather into groups, and every one of them can be ticked.
        std::size_t ticked = 0;
        shown.ticks.reserve(places->size());
        for (const std::size_t place : *places) {
            const bool on = plan_.isTickedAt(place);
            shown.ticks.push_back(on);
            if (on) {
                ++ticked;
                shown.size += items[place].size;
            }
        }
        // `places` is never empty here, so no ticks really means off. With three items of which
        // two are ticked, at 10 and 20 bytes, the line is mixed and its size is 30.
        shown.state = ticked == 0                ? tessary::TickState::off
                      : ticked == places->size() ? tessary::TickState::on
                                                 : tessary::TickState::mixed;
        kinds_.push_back(std::move(shown));
    }
    maybe_ = gathered.maybe;
    // Without receipts the list cannot change with ticks, so it is shared as it is.
    if (!gathered.staysHaveReceipts) {
        stays_ = gathered.stays;
    } else {
        std::vector<Match> stays;
        // Every place here is either an item that stays regardless or a receipt, so the tick test
        // decides only receipts; one that another app claims stays even when ticked.
        for (const std::size_t place : gathered.staysPlaces)
            if (staysWhateverTicked(items[place]) || !plan_.isTickedAt(place))
                stays.push_back(items[place]);
        stays_ = Matches(std::move(stays));
    }
    keepsLoginRow_ = gathered.keepsLoginRow;

    // The notes are pushed in the order they are shown, so moving a block changes what the user
    // sees.
    const auto& apps = plan_.apps();
    std::vector<std::string> openNames;
    for (const auto& app : apps)
        if (open.contains(app.bundleID))
            openNames.push_back(shownName(app));
    if (!openNames.empty())
        notes_.push_back(Note::open(std::move(openNames)));
    const auto needsRoot = std::count_if(gathered.needingRoot.begin(), gathered.needingRoot.end(),
                                         [&](std::size_t place) { return plan_.isTickedAt(place); });
    if (needsRoot > 0)
        notes_.push_back(Note::password(needsRoot));
    // One note for each such app, and only if its bundle's own path is ticked.
    for (const auto& app : apps)
        if (!app.systemExtensions.empty() && plan_.isTicked(app.path))
            notes_.push_back(Note::systemPart(shownName(app)));
    // At most one restart note, however many ticked items call for it.
    if (std::any_of(gathered.runningUntilRestart.begin(), gathered.runningUntilRestart.end(),
                    [&](std::size_t place) { return plan_.isTickedAt(place); }))
        notes_.push_back(Note::restart());

    button_ = buttonFor(plan_, gathered.hasBundle, open, refused);
}

// Lists shared through one gathering compare by pointer first, so summaries of the same plan's
// copies seldom compare item by item.
bool operator==(const RemovalSummary& a, const RemovalSummary& b)
{
    return a.plan_ == b.plan_ && a.kinds_ == b.kinds_ && a.maybe_ == b.maybe_ && a.stays_ == b.stays_ &&
           a.notes_ == b.notes_ && a.button_ == b.button_ && a.keepsLoginRow_ == b.keepsLoginRow_;
}

// Stands in for a list that was never set. Being static, it outlives every caller, and `begin()`
// and `end()` of an unset list come from the same vector.
const std::vector<Match>& RemovalSummary::Matches::none()
{
    static const std::vector<Match> empty;
    return empty;
}

// Both tests are needed: a leftovers plan with nothing ticked still has a `RemoveLeftovers` button
// with count 0, yet it cannot act.
bool RemovalSummary::canAct() const
{
    const bool acts =
        !std::holds_alternative<Button::None>(button_.value) && !std::holds_alternative<Button::Refused>(button_.value);
    return acts && !plan_.ticked().empty();
}

// Mixes in the same fields that `==` compares, so equal notes hash alike; the names of open apps
// count in their order.
std::size_t RemovalSummary::Note::hash() const { return hashOfCase(value); }

std::size_t RemovalSummary::Button::hash() const { return hashOfCase(value); }

} // namespace uninstall
