/*
 * Decides from an Info.plist alone whether a bundle is a web app, trying the Safari form first and
 * the browser shim form second. Each form must carry its own marker keys and also have the bundle
 * identifier that those keys imply. Once a form matches, a missing or unusable address costs only
 * the site, not the result.
 */
#include "UninstallCore/browsers/WebApps.h"

#include "UninstallCore/browsers/Browser.h"
#include "platform/base/UUID.h"
#include "platform/text/URL.h"
#include "platform/text/Unicode.h"

namespace uninstall::WebApps {

namespace plist = platform::plist;
namespace unicode = platform::unicode;

namespace {

// Accepts a null dictionary, so that a lookup in a nested dictionary can be passed straight in: an
// absent "Manifest" reads like an absent "start_url".
std::optional<std::string> textAt(const platform::PlistDictionary* dictionary, const std::string& key)
{
    if (!dictionary)
        return std::nullopt;
    const std::string* text = plist::string(*dictionary, key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<WebApp> safariWebApp(const platform::PlistDictionary& info, std::string_view bundleID)
{
    const bool* isTemplate = plist::boolean(info, "LSTemplateApplication");
    if (!isTemplate || !*isTemplate || info.contains("CFBundleExecutable"))
        return std::nullopt;
    const auto* parameters = plist::dictionary(info, "LSTemplateApplicationParameters");
    // An absent identifier compares unequal to the text, so it is turned down here too.
    if (!parameters || textAt(parameters, "CFBundleIdentifier") != "com.apple.Safari.WebApp")
        return std::nullopt;
    const auto uuid = textAt(parameters, "TemplateAppUUID");
    if (!uuid || !platform::UUID::parse(*uuid))
        return std::nullopt;
    std::string expected = "com.apple.Safari.WebApp.";
    expected.append(*uuid);
    if (unicode::lowercased(bundleID) != unicode::lowercased(expected))
        return std::nullopt;
    // The second address is consulted only when "start_url" is absent or not text; one that is
    // text but does not parse leaves the site empty.
    std::optional<std::string> address = textAt(plist::dictionary(info, "Manifest"), "start_url");
    if (!address)
        address = textAt(plist::dictionary(info, "WKPushBundleMetadata"), "manifestId");
    return WebApp{"Safari", site(address)};
}

std::optional<WebApp> browserShim(const platform::PlistDictionary& info, std::string_view bundleID)
{
    const auto browserID = textAt(&info, "CrBundleIdentifier");
    const auto shortcut = textAt(&info, "CrAppModeShortcutID");
    if (!browserID || !shortcut)
        return std::nullopt;
    // Browser "com.google.Chrome" with shortcut "abc" must give the bundle identifier
    // "com.google.Chrome.app.abc", in any letter case.
    std::string expected = *browserID;
    expected.append(".app.").append(*shortcut);
    if (unicode::lowercased(bundleID) != unicode::lowercased(expected))
        return std::nullopt;
    // "com.google.chrome.canary" matches because a dot follows the 17 characters of the known
    // identifier, and it is reported as "Chrome"; "com.google.chromes" has no dot there and does
    // not match.
    const std::string maker = unicode::lowercased(*browserID);
    for (Browser browser : allBrowsers) {
        if (!isChromiumFamily(browser))
            continue;
        const std::string known = unicode::lowercased(bundleIDs(browser).front());
        // A beta or canary extends its browser's identifier.
        if (maker == known || (maker.starts_with(known) && maker.size() > known.size() && maker[known.size()] == '.'))
            return WebApp{std::string(displayName(browser)), site(textAt(&info, "CrAppModeShortcutURL"))};
    }
    return std::nullopt;
}

} // namespace

std::optional<WebApp> read(const platform::PlistDictionary& info, std::string_view bundleID)
{
    if (auto webApp = safariWebApp(info, bundleID))
        return webApp;
    return browserShim(info, bundleID);
}

std::optional<std::string> site(const std::optional<std::string>& address)
{
    if (!address)
        return std::nullopt;
    const auto url = platform::URL::parse(*address);
    if (!url)
        return std::nullopt;
    std::string host = url->host();
    if (host.empty())
        return std::nullopt;
    if (host.starts_with("www."))
        host.erase(0, 4);
    return host;
}

} // namespace uninstall::WebApps
