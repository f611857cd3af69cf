#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The plain-text report the user may read, copy or mail when asking for help: the product's name,
/// labelled facts, and the newest lines of the application's own log, each scrubbed first so that
/// the report reveals neither the user's account name nor the Mac's name.
namespace tessary::DiagnosticReport {

/// The most log lines a report carries: the newest ones.
inline constexpr std::size_t lineLimit = 200;

/// The line to keep, or nothing when it must be dropped. "/Users/<user name>" and the home folder
/// become "~" where a "/" or the end of the line follows, so paths in the user's home stay readable;
/// then a line that still holds the Mac's or the user's name as a whole word, in any letter case, is
/// dropped. Invalid UTF-8 is repaired first. Empty names and an empty home folder scrub nothing.
std::optional<std::string> scrub(std::string_view line, std::string_view macName, std::string_view userName,
                                 std::string_view homeFolder);
/// The same with the process's home folder, which on this system need not lie in "/Users".
std::optional<std::string> scrub(std::string_view line, std::string_view macName, std::string_view userName);

/// The report: "<name> report", one "label: value" line per fact, an empty line, the last
/// `lineLimit` of the lines that scrubbing keeps (oldest first) followed by an empty line when there
/// are any, and the footer. Lines are joined by line feeds, with none after the last.
std::string build(std::string_view name, const std::vector<std::pair<std::string, std::string>>& facts,
                  const std::vector<std::string>& lines, std::string_view macName, std::string_view userName,
                  std::string_view homeFolder);
/// The same with the process's home folder.
std::string build(std::string_view name, const std::vector<std::pair<std::string, std::string>>& facts,
                  const std::vector<std::string>& lines, std::string_view macName, std::string_view userName);

/// The subject of the report mail: "Uninstall report 2.1 (45)". Not localised.
std::string subject(std::string_view name, std::string_view version, std::string_view build);

} // namespace tessary::DiagnosticReport
