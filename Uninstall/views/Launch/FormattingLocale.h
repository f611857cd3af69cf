#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace uninstall::views {

/// The language the interface is shown in: the first of the user's languages that the application has
/// texts for ("ll_CC" or "ll"), else the first it has, else "en". Only the language part counts.
std::string interfaceLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

/// The locale numbers, sizes and dates are written in: the user's locale (a POSIX value such as
/// "de_CH.UTF-8") with its language replaced by `language`, so that they read in the interface's
/// language with the user's region. Without a region ("C", "POSIX", empty), the language alone.
std::string formattingLocale(std::string_view userLocale, std::string_view language);

/// The user's locale for numbers: the first of LC_ALL, LC_NUMERIC and LANG that is set and not empty.
std::string userLocale();

} // namespace uninstall::views
