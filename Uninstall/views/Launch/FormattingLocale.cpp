/*
 * Works out, by text alone, a language the application has texts for and a locale that joins a
 * language to the user's region. userLocale reads the environment; the other two functions work
 * only on what they are passed.
 */
#include "Uninstall/views/Launch/FormattingLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace uninstall::views {

namespace {

// "pt_BR", "pt-BR" and "pt" all speak "pt".
std::string_view languagePart(std::string_view name) { return name.substr(0, name.find_first_of("_-.@")); }

bool isPlainName(std::string_view part)
{
    return !part.empty() && std::ranges::all_of(part, [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

std::string interfaceLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available)
{
    // The user's order is the outer loop, so it outranks the application's: wanted "pt-BR", "de"
    // against available "de", "pt_PT" gives "pt".
    for (const std::string& language : wanted)
        for (const std::string& have : available)
            if (languagePart(have) == languagePart(language) && isPlainName(languagePart(have)))
                return std::string(languagePart(have));
    for (const std::string& have : available)
        if (isPlainName(languagePart(have)))
            return std::string(languagePart(have));
    return "en";
}

std::string formattingLocale(std::string_view userLocale, std::string_view language)
{
    // "ll_CC.codeset@modifier": the region lies between the first "_" and the codeset or modifier.
    const std::string_view name = userLocale.substr(0, userLocale.find_first_of(".@"));
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return std::string(language);
    const std::string_view region = name.substr(underscore + 1);
    if (!isPlainName(region))
        return std::string(language);
    // "de_CH.UTF-8" with the language "en" is cut to "de_CH", whose region "CH" gives "en_CH".
    return std::string(language) + "_" + std::string(region);
}

std::string userLocale()
{
    // A variable set to empty text counts as unset, so the next one is asked.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

} // namespace uninstall::views
