#include "UninstallCore/ownership/IDMatch.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/Unicode.h"

namespace uninstall::IDRules {

namespace unicode = platform::unicode;

namespace {

constexpr std::string_view applePrefix = "com.apple.";

} // namespace

bool usableID(const AppIdentity& app)
{
    if (!isValid(app.bundleID))
        return false;
    if (!folded(app.bundleID).starts_with(applePrefix))
        return true;
    return app.signature.isApple || app.source == AppSource::apple || app.webApp.has_value();
}

std::optional<IDMatch> matchID(std::string_view found, const AppIdentity& app, const InstalledApps& installed,
                               bool dropIdentifiers)
{
    // Every name of every searched place comes through here, and nearly all of them match nothing:
    // the app's own identifier is folded in place rather than copied, and whether it may be used at
    // all is asked only once a name would match.
    std::string lowCandidate = stem(found, dropIdentifiers);
    if (unicode::isASCII(lowCandidate))
        for (char& c : lowCandidate)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    else
        lowCandidate = folded(lowCandidate);
    if (foldsTo(app.bundleID, lowCandidate))
        return usableID(app) ? std::optional(IDMatch{Tier::likely, Reason::exactID(app.bundleID)}) : std::nullopt;
    for (const auto& nested : app.nestedIDs)
        if (foldsTo(nested, lowCandidate))
            return usableID(app) ? std::optional(IDMatch{Tier::kept, Reason::declaredInside(nested)}) : std::nullopt;
    // The owner lookup walks every installed app, so it comes after the cheap tests.
    if (!extendsFolded(lowCandidate, app.bundleID) || !usableID(app))
        return std::nullopt;
    std::string candidate = stem(found, dropIdentifiers);
    if (isValid(candidate) && !installed.claimant(candidate, app))
        return IDMatch{Tier::kept, Reason::longerID(std::move(candidate))};
    return std::nullopt;
}

} // namespace uninstall::IDRules
