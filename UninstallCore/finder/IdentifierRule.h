#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/match/Rule.h"

#include <optional>
#include <string_view>

namespace uninstall {

/// The finder rule and reason by which an identifier found in an item belongs to an app.
struct IdentifierMatch {
    Rule rule;
    Reason reason;
    friend bool operator==(const IdentifierMatch&, const IdentifierMatch&) = default;
};

/// The identifier rule every finder applies to a name, a launchd label or a bundle identifier read from
/// an item: the text stripped of its leftover suffix (and, with `byHost`, of a trailing host identifier)
/// is the app's own identifier (`r1`, `exactID`), one of its nested identifiers (`r2`, `declaredInside`),
/// or a valid identifier that extends the app's by "." and more and that no other installed app claims
/// (`r2`, `longerID`). Nothing for anything else, or when the app's identifier is not usable.
std::optional<IdentifierMatch> identifierRule(std::string_view found, const AppIdentity& app,
                                              const InstalledApps& installed, bool byHost = false);

} // namespace uninstall
