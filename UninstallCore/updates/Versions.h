#pragma once

#include "UninstallCore/updates/AppcastItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// How two version texts of an app compare. Sources write versions as free text ("2.4.1",
/// "2.4.1 (5120)", "3.0b2"), so only their numbers count: letters never decide.
namespace uninstall::Updates {

/// The runs of characters that stand for a number, in order, each read as a decimal integer: "1.2.3b4"
/// gives 1, 2, 3, 4. A run that is not plain ASCII digits (digits of another script, "½") or does not
/// fit in 64 bits counts as 0; a text without numbers gives no parts.
std::vector<std::int64_t> numericParts(std::string_view version);

/// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`, part by part, a missing part counting
/// as 0: "2.10" is above "2.9", "2.1" equals "2.1.0", and "3.0b2" equals "3.0.2".
int compareVersions(std::string_view a, std::string_view b);

/// The same comparison over parts already taken, for callers that compare one version many times.
int compareParts(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

/// How an offered version stands to the installed one.
enum class Comparison : std::uint8_t { newer, same, older };

/// The item against the installed app: its machine version against the installed build when there is
/// a build (builds change when short versions do not), else its shown version against the installed
/// version ("0" when there is none).
Comparison compare(const AppcastItem& item, const std::optional<std::string>& installedVersion,
                   const std::optional<std::string>& installedBuild);

/// The version without a trailing build in brackets: "2.4.1 (5120)" gives "2.4.1", while "(beta)"
/// stays. Spaces and tabs around it go; nothing for nothing or a blank text.
std::optional<std::string> cleanVersion(const std::optional<std::string>& version);

/// The installed and the offered version as the user reads them; when both read alike, each with its
/// build in brackets, so the user sees what changes: ("2.4.1 (5120)", "2.4.1 (5121)").
std::pair<std::string, std::string> versionTexts(const std::optional<std::string>& installedVersion,
                                                 const std::optional<std::string>& installedBuild,
                                                 const AppcastItem& offered);

} // namespace uninstall::Updates
