#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/finder/Reason.h"
#include "UninstallCore/finder/Tier.h"

#include <optional>
#include <string>
#include <string_view>

namespace uninstall::IDRules {

/// Why a found identifier belongs to an app, and how sure that is.
struct IDMatch {
    Tier tier;
    Reason reason;
    friend bool operator==(const IDMatch&, const IDMatch&) = default;
};

/// The leftover suffixes, tried in this order: a name carrying an identifier often ends with one.
inline constexpr std::string_view leftoverSuffixes[] = {
    ".plist", ".savedstate", ".binarycookies", ".log", ".help", ".sfl2", ".sfl3", ".sfl4"};

/// The shape of a bundle identifier: at least three non-empty parts between dots, each made only of
/// Unicode letters and numbers, "-" and "_". No length limit.
bool isValid(std::string_view identifier);

/// The name without the first leftover suffix it ends with (in any letter case; kept when the name is
/// nothing but the suffix), and, when `dropIdentifiers` is set, without a last "." part that is a
/// UUID or 12 hexadecimal digits. The rest keeps its letter case.
std::string stem(std::string_view name, bool dropIdentifiers);

/// The stem of the name is the identifier, ignoring letter case.
bool nameMatches(std::string_view name, std::string_view identifier, bool dropIdentifiers);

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
std::optional<IDMatch> matchID(
    std::string_view found, const AppIdentity& app, const InstalledApps& installed, bool dropIdentifiers);

/// The form identifiers are compared in: lower-cased (locale-independent) and canonically composed.
std::string folded(std::string_view text);
/// `folded(text) == lower` for a text already folded, without a copy of ASCII text.
bool foldsTo(std::string_view text, std::string_view lower);

} // namespace uninstall::IDRules
