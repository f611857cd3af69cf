#include "UninstallCore/browsers/Browser.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;

namespace {

constexpr platform::CaseNames<Browser, 7> names{"Browser",
                                               {"chrome", "brave", "edge", "vivaldi", "chromium", "arc", "firefox"}};
static_assert(names.all() == allBrowsers);

struct Facts {
    std::string_view displayName;
    std::string_view bundleID;
    std::vector<std::string> profileFolder;
};

const Facts& facts(Browser browser)
{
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

std::string_view rawValue(Browser browser)
{
    return names.name(browser);
}

std::optional<Browser> browserNamed(std::string_view raw)
{
    return names.named(raw);
}

std::string_view displayName(Browser browser)
{
    return facts(browser).displayName;
}

std::vector<std::string> bundleIDs(Browser browser)
{
    return {std::string(facts(browser).bundleID)};
}

std::vector<std::string> profileFolder(Browser browser)
{
    return facts(browser).profileFolder;
}

bool isChromiumFamily(Browser browser)
{
    return browser != Browser::firefox;
}

void to_json(JSON& value, Browser browser)
{
    value = names.encode(browser);
}

void from_json(const JSON& value, Browser& browser)
{
    browser = names.decode(value);
}

} // namespace uninstall
