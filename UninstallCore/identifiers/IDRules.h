#pragma once

#include <string>
#include <string_view>

/// What a bundle identifier is, as text: its shape, the stem of a name that carries one, and the form
/// identifiers are compared in. Whether an identifier found on disk belongs to an app is `IDMatch`'s.
namespace uninstall::IDRules {

/// The leftover suffixes, tried in this order: a name carrying an identifier often ends with one.
inline constexpr std::string_view leftoverSuffixes[] = {".plist", ".savedstate", ".binarycookies", ".log",
                                                        ".help",  ".sfl2",       ".sfl3",          ".sfl4"};

/// The shape of a bundle identifier: at least three non-empty parts between dots, each made only of
/// Unicode letters and numbers, "-" and "_". No length limit.
bool isValid(std::string_view identifier);

/// The name without the first leftover suffix it ends with (in any letter case; kept when the name is
/// nothing but the suffix), and, when `dropIdentifiers` is set, without a last "." part that is a
/// UUID or 12 hexadecimal digits. The rest keeps its letter case.
std::string stem(std::string_view name, bool dropIdentifiers);

/// The stem of the name is the identifier, ignoring letter case.
bool nameMatches(std::string_view name, std::string_view identifier, bool dropIdentifiers);

/// The form identifiers are compared in: lower-cased (locale-independent) and canonically composed.
std::string folded(std::string_view text);
/// `folded(text) == lower` for a text already folded, without a copy of ASCII text.
bool foldsTo(std::string_view text, std::string_view lower);
/// `lower`, a text already folded, is the folded text followed by "." and more.
bool extendsFolded(std::string_view lower, std::string_view text);

} // namespace uninstall::IDRules
