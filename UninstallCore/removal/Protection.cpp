#include "UninstallCore/removal/Protection.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/removal/Safety.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall {

namespace {

constexpr platform::CaseNames<Protection::Refusal, 6> refusalNames{
    "Refusal", {"apple", "unsignedAppleID", "system", "ignored", "itself", "notAnID"}};
constexpr platform::CaseNames<Protection::Route, 2> routeNames{"Route", {"trash", "finder"}};

} // namespace

Protection::Protection(Roots roots_, std::string_view ownID, const std::unordered_set<std::string>& hidden)
    : roots(std::move(roots_)), selfID(IDRules::folded(ownID))
{
    for (const auto& id : hidden)
        ignored.insert(IDRules::folded(id));
}

std::optional<Protection::Refusal> Protection::check(const AppIdentity& app) const
{
    const std::string id = IDRules::folded(app.bundleID);
    if (id == selfID)
        return Refusal::itself;
    if (app.isApple())
        return Refusal::apple;
    // A browser may give its web apps identifiers in Apple's range.
    if (id.starts_with("com.apple.") && !app.webApp)
        return Refusal::unsignedAppleID;
    if (!IDRules::isValid(app.bundleID))
        return Refusal::notAnID;
    // The real System folder counts whatever the roots say, so roots below a test folder still guard it.
    if (app.path.isSameOrInside(roots.system) || app.path.isSameOrInside(Safety::systemFolder()))
        return Refusal::system;
    const auto& systemApps = roots.systemApplications;
    if (std::any_of(systemApps.begin(), systemApps.end(), [&](const ItemPath& f) { return app.path.isInside(f); }))
        return Refusal::system;
    if (ignored.contains(id))
        return Refusal::ignored;
    return std::nullopt;
}

Protection::Route Protection::route(const AppIdentity& app)
{
    return app.ownedByRoot ? Route::finder : Route::trash;
}

std::string_view rawValue(Protection::Refusal refusal)
{
    return refusalNames.name(refusal);
}

std::optional<Protection::Refusal> protectionRefusalNamed(std::string_view raw)
{
    return refusalNames.named(raw);
}

std::string_view rawValue(Protection::Route route)
{
    return routeNames.name(route);
}

std::optional<Protection::Route> routeNamed(std::string_view raw)
{
    return routeNames.named(raw);
}

void to_json(platform::JSON& json, Protection::Refusal refusal)
{
    json = refusalNames.encode(refusal);
}

void from_json(const platform::JSON& json, Protection::Refusal& refusal)
{
    refusal = refusalNames.decode(json);
}

void to_json(platform::JSON& json, Protection::Route route)
{
    json = routeNames.encode(route);
}

void from_json(const platform::JSON& json, Protection::Route& route)
{
    route = routeNames.decode(json);
}

} // namespace uninstall
