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

bool keepsRunningUntilRestart(const Match& item)
{
    if (item.kind == Kind::kernelExtension)
        return true;
    return item.needsRoot &&
           (item.kind == Kind::launchDaemon || item.kind == Kind::launchAgent || item.kind == Kind::helperTool);
}

RemovalSummary::Button buttonFor(const Plan& plan, const std::unordered_set<std::string>& open,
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
    const auto& items = plan.items();
    if (std::none_of(items.begin(), items.end(), [](const Match& item) { return item.kind == Kind::bundle; }))
        return Button::removeLeftovers(tickedCount);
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

RemovalSummary::RemovalSummary(Plan plan, const std::unordered_set<std::string>& open,
                               const std::unordered_set<std::string>& refused)
    : plan_(std::move(plan))
{
    const auto& apps = plan_.apps();
    std::array<std::vector<Match>, std::size(allRemovalKinds)> groups;
    for (const auto& item : plan_.items()) {
        if (liesInApp(item, apps)) {
            keepsLoginRow_ = keepsLoginRow_ || item.kind == Kind::loginItem;
            continue;
        }
        const bool ticked = plan_.isTicked(item.path);
        const bool receipt = item.kind == Kind::receipt;
        if (item.tier == Tier::certain && !item.clash && (!receipt || ticked))
            if (const auto kind = removalKind(item.kind))
                groups[static_cast<std::size_t>(*kind)].push_back(item);
        if (item.tier == Tier::likely)
            maybe_.push_back(item);
        const bool stays = (item.tier == Tier::kept && item.kind != Kind::makerFolder) ||
                           (item.tier == Tier::certain && item.clash) || (receipt && !ticked);
        if (stays)
            stays_.push_back(item);
    }
    for (const RemovalKind kind : allRemovalKinds) {
        auto& items = groups[static_cast<std::size_t>(kind)];
        if (items.empty())
            continue;
        std::stable_sort(items.begin(), items.end(), [](const Match& a, const Match& b) { return a.path < b.path; });
        std::vector<ItemPath> paths;
        std::int64_t size = 0;
        for (const auto& item : items) {
            paths.push_back(item.path);
            if (plan_.isTicked(item.path))
                size += item.size;
        }
        kinds_.push_back({kind, std::move(items), plan_.tickState(paths), size});
    }

    std::vector<std::string> openNames;
    for (const auto& app : apps)
        if (open.contains(app.bundleID))
            openNames.push_back(shownName(app));
    if (!openNames.empty())
        notes_.push_back(Note::open(std::move(openNames)));
    const auto ticked = plan_.tickedItems();
    const auto needsRoot =
        std::count_if(ticked.begin(), ticked.end(), [](const Match& item) { return item.needsRoot; });
    if (needsRoot > 0)
        notes_.push_back(Note::password(needsRoot));
    for (const auto& app : apps)
        if (!app.systemExtensions.empty() && plan_.isTicked(app.path))
            notes_.push_back(Note::systemPart(shownName(app)));
    if (std::any_of(ticked.begin(), ticked.end(), keepsRunningUntilRestart))
        notes_.push_back(Note::restart());

    button_ = buttonFor(plan_, open, refused);
}

bool RemovalSummary::canAct() const
{
    const bool acts =
        !std::holds_alternative<Button::None>(button_.value) && !std::holds_alternative<Button::Refused>(button_.value);
    return acts && !plan_.ticked().empty();
}

std::size_t RemovalSummary::Note::hash() const { return hashOfCase(value); }

std::size_t RemovalSummary::Button::hash() const { return hashOfCase(value); }

} // namespace uninstall
