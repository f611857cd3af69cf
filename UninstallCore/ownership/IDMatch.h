#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/match/Tier.h"

#include <optional>
#include <string_view>

namespace uninstall::IDRules {

/// Why a found identifier belongs to an app, and how sure that is.
struct IDMatch {
    Tier tier;
    Reason reason;
    friend bool operator==(const IDMatch&, const IDMatch&) = default;
};

/// Whether the app's identifier may be used to match files: it must be valid, and one under Apple's
/// prefix "com.apple." only for an app signed as Apple's, of source `apple`, or a web app (the
/// system's web-app shells carry identifiers under Apple's prefix).
bool usableID(const AppIdentity& app);

/// Whether an identifier found in an item (a file or folder name, a launchd label, a bundle
/// identifier) belongs to the app, compared in lower case after `stem`: the app's own identifier is
/// likely (`exactID`); one of its nested identifiers is kept (`declaredInside`, the first in the app's
/// order); a valid identifier that extends the app's by "." and more, and that no other installed app
/// claims, is kept (`longerID`, in the found letter case). Nothing for anything else, or when the app's
/// identifier is not usable.
std::optional<IDMatch> matchID(std::string_view found, const AppIdentity& app, const InstalledApps& installed,
                               bool dropIdentifiers);

} // namespace uninstall::IDRules
