/*
 * Decides whether an app may be uninstalled and by which route it goes to the Trash, and gives
 * both answers their text names. The constructor folds the own and hidden identifiers once, and
 * the refusal test folds the app's identifier the same way, so the two sides compare equal. The
 * tests after that return at the first match, so their order decides which reason is reported.
 */
#include "UninstallCore/removal/Protection.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/safety/Safety.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall {

namespace {

// clang-format off
constexpr auto refusalNames = platform::caseNames<Protection::Refusal>("Refusal", {
#define PROTECTION_REFUSAL(name, text) text,
#include "UninstallCore/removal/ProtectionRefusal.def"
#undef PROTECTION_REFUSAL
});
// clang-format on
// clang-format off
constexpr auto routeNames = platform::caseNames<Protection::Route>("Route", {
#define PROTECTION_ROUTE(name, text) text,
#include "UninstallCore/removal/ProtectionRoute.def"
#undef PROTECTION_ROUTE
});
// clang-format on

} // namespace

Protection::Protection(Roots roots_, std::string_view ownID, const std::unordered_set<std::string>& hidden)
    : roots(std::move(roots_)), selfID(IDRules::folded(ownID))
{
    for (const auto& id : hidden)
        ignored.insert(IDRules::folded(id));
}

std::optional<Protection::Refusal> Protection::refusalFor(const AppIdentity& app) const
{
    const std::string id = IDRules::folded(app.bundleID);
    if (id == selfID)
        return Refusal::itself;
    // Comes before the prefix test, so that one only sees apps for which `isApple()` is false.
    if (app.isApple())
        return Refusal::apple;
    // A browser may give its web apps identifiers in Apple's range.
    if (id.starts_with("com.apple.") && !app.webApp)
        return Refusal::unsignedAppleID;
    // Takes the identifier as the app declares it, not the folded copy.
    if (!IDRules::isValid(app.bundleID))
        return Refusal::notAnID;
    // The real System folder counts whatever the roots say, so roots below a test folder still guard it.
    if (app.path.isSameOrInside(roots.system) || app.path.isSameOrInside(Safety::systemFolder()))
        return Refusal::system;
    const auto& systemApps = roots.systemApplications;
    // Strictly inside: a path equal to the folder itself does not match here, unlike in the System
    // test above.
    if (std::any_of(systemApps.begin(), systemApps.end(), [&](const ItemPath& f) { return app.path.isInside(f); }))
        return Refusal::system;
    // Last, so a hidden app in the System folder is reported as `system`.
    if (ignored.contains(id))
        return Refusal::ignored;
    return std::nullopt;
}

Protection::Route Protection::route(const AppIdentity& app) { return app.ownedByRoot ? Route::finder : Route::trash; }

PLATFORM_CASE_CODEC(Protection::Refusal, refusalNames, protectionRefusalNamed)

PLATFORM_CASE_CODEC(Protection::Route, routeNames, routeNamed)

} // namespace uninstall
