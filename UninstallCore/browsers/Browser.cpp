/*
 * Answers what the uninstaller asks about a browser from two fixed tables. The enum's value
 * indexes the facts table, from which the three public lookups take their answers. The name table
 * comes from Browser.def and serves the coding by raw value, with its cases checked against
 * `allBrowsers` at compile time.
 */
#include "UninstallCore/browsers/Browser.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;

namespace {

// clang-format off
constexpr auto browserNames = platform::caseNames<Browser>("Browser", {
#define BROWSER(name, text) text,
#include "UninstallCore/browsers/Browser.def"
#undef BROWSER
});
// clang-format on
static_assert(browserNames.all() == allBrowsers);

struct Facts {
    std::string_view displayName;
    std::string_view bundleID;
    std::vector<std::string> profileFolder;
};

const Facts& facts(Browser browser)
{
    // Rows follow the enum's declaration order, since the value is the index: `edge`, the third
    // case, has value 2 and finds the third row.
    static const std::array<Facts, 7> table{{
        {"Chrome", "com.google.Chrome", {"Google", "Chrome"}},
        {"Brave", "com.brave.Browser", {"BraveSoftware", "Brave-Browser"}},
        {"Edge", "com.microsoft.edgemac", {"Microsoft Edge"}},
        {"Vivaldi", "com.vivaldi.Vivaldi", {"Vivaldi"}},
        {"Chromium", "org.chromium.Chromium", {"Chromium"}},
        {"Arc", "company.thebrowser.Browser", {"Arc", "User Data"}},
        {"Firefox", "org.mozilla.firefox", {"Firefox", "Profiles"}},
    }};
    return table[static_cast<std::size_t>(browser)];
}

} // namespace

PLATFORM_CASE_CODEC(Browser, browserNames, browserNamed)

std::string_view displayName(Browser browser) { return facts(browser).displayName; }

std::vector<std::string> bundleIDs(Browser browser) { return {std::string(facts(browser).bundleID)}; }

std::vector<std::string> profileFolder(Browser browser) { return facts(browser).profileFolder; }

// A case added to the enum counts as Chromium family unless it is excluded here.
bool isChromiumFamily(Browser browser) { return browser != Browser::firefox; }

} // namespace uninstall
