/*
 * Checks the browser knowledge that needs no file system: the Browser values and their JSON form,
 * the profile folders of a user, the paths that name one extension, and the recognition of web
 * apps. The folders from bases are what isExtensionPath judges a path against. WebApps::read gets
 * an Info.plist dictionary together with a bundle identifier and accepts them only if the two
 * agree, which is why the tests start from a matching pair and change one side. The site it
 * reports follows the same host rules that the last test checks on WebApps::site.
 */
#include "UninstallCore/browsers/BrowserExtensions.h"
#include "UninstallCore/browsers/WebApps.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistDictionary;

TEST(Browser, NamesTheSevenBrowsers)
{
    ASSERT_EQ(allBrowsers.size(), 7u);
    // Raw names have to survive the round trip, and the match is exact: Chrome with a capital
    // letter is not found.
    for (Browser each : allBrowsers)
        EXPECT_EQ(browserNamed(rawValue(each)), each);
    EXPECT_FALSE(browserNamed("Chrome"));
    EXPECT_EQ(displayName(Browser::edge), "Edge");
    EXPECT_EQ(bundleIDs(Browser::arc), std::vector<std::string>{"company.thebrowser.Browser"});
    EXPECT_FALSE(isChromiumFamily(Browser::firefox));
    EXPECT_TRUE(isChromiumFamily(Browser::vivaldi));
    EXPECT_EQ(platform::encodeJSON(Browser::brave), "\"brave\"");
    // An unknown name is an error when decoding, where browserNamed just gives an empty result.
    EXPECT_THROW(platform::decodeJSON<Browser>("\"safari\""), platform::DecodingError);
}

TEST(BrowserExtensions, ListsTheProfileFoldersOfAUser)
{
    Roots roots = Roots::under(ItemPath("/"));
    roots.home = ItemPath("/Users/x");
    const auto bases = BrowserExtensions::bases(roots);
    // The order is part of the check: Chrome comes first, Arc sixth and Firefox last. A base is
    // the folder that directly holds the profile folders, hence User Data for Arc and Profiles for
    // Firefox.
    ASSERT_EQ(bases.size(), 7u);
    EXPECT_EQ(bases.front(), (BrowserExtensions::Base{Browser::chrome,
                                                      ItemPath("/Users/x/Library/Application Support/Google/Chrome")}));
    EXPECT_EQ(bases[5].folder, ItemPath("/Users/x/Library/Application Support/Arc/User Data"));
    EXPECT_EQ(bases.back(), (BrowserExtensions::Base{
                                Browser::firefox, ItemPath("/Users/x/Library/Application Support/Firefox/Profiles")}));
}

TEST(BrowserExtensions, TellsExactlyOneExtension)
{
    Roots roots = Roots::under(ItemPath("/"));
    roots.home = ItemPath("/Users/x");
    const auto bases = BrowserExtensions::bases(roots);
    const std::string support = "/Users/x/Library/Application Support/";
    // A path has to be a base, one profile, the extensions folder and exactly one name below it.
    // The folder is spelled Extensions for the Chromium browsers and extensions for Firefox, where
    // the name must also end in .xpi. A version folder is one level too deep, and the last two
    // paths lie under no base of /Users/x.
    const std::pair<std::string, bool> cases[] = {
        {support + "Google/Chrome/Default/Extensions/abcdefgh", true},
        {support + "BraveSoftware/Brave-Browser/Profile 1/Extensions/abc", true},
        {support + "Firefox/Profiles/xyz.default/extensions/addon@example.com.xpi", true},
        {support + "Google/Chrome/Default/Extensions/abcdefgh/1.0_0", false},
        {support + "Google/Chrome/Default/Extensions", false},
        {support + "Google/Chrome/Default/extensions/abcdefgh", false},
        {support + "Firefox/Profiles/xyz.default/extensions/addon", false},
        {support + "Firefox/Profiles/xyz.default/Extensions/addon.xpi", false},
        {"/Users/y/Library/Application Support/Google/Chrome/Default/Extensions/abc", false},
        {"/Library/Application Support/Google/Chrome/Default/Extensions/abc", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(BrowserExtensions::isExtensionPath(ItemPath(path), bases), expected) << path;
}

namespace {

// Used in both the dictionary and the identifier below, because read compares the two.
const char* const webAppUUID = "0D9B2C6A-5C4E-4E4B-9A7E-1F2E3D4C5B6A";

// Together with safariID() this is a pair that read accepts; the tests take copies and change
// single keys.
PlistDictionary safariInfo()
{
    return PlistDictionary{
        {"LSTemplateApplication", true},
        {"LSTemplateApplicationParameters",
         PlistDictionary{{"CFBundleIdentifier", "com.apple.Safari.WebApp"}, {"TemplateAppUUID", webAppUUID}}},
        {"Manifest", PlistDictionary{{"start_url", "https://www.example.com/start"}}},
    };
}

std::string safariID() { return std::string("com.apple.Safari.WebApp.") + webAppUUID; }

} // namespace

TEST(WebApps, RecognisesSafariWebApps)
{
    EXPECT_EQ(WebApps::read(safariInfo(), safariID()), (WebApp{"Safari", "example.com"}));
    // The bundle identifier is compared without regard to case, both in its fixed part and in the
    // UUID.
    EXPECT_EQ(WebApps::read(safariInfo(), "COM.APPLE.SAFARI.WEBAPP.0d9b2c6a-5c4e-4e4b-9a7e-1f2e3d4c5b6a"),
              (WebApp{"Safari", "example.com"}));

    // Without a Manifest the site is taken from manifestId. If that is missing as well, the app is
    // still a web app, just one without a site.
    PlistDictionary push = safariInfo();
    push.erase("Manifest");
    push["WKPushBundleMetadata"] = PlistDictionary{{"manifestId", "https://news.example.org/app"}};
    EXPECT_EQ(WebApps::read(push, safariID()), (WebApp{"Safari", "news.example.org"}));
    push.erase("WKPushBundleMetadata");
    EXPECT_EQ(WebApps::read(push, safariID()), (WebApp{"Safari", std::nullopt}));

    PlistDictionary manifestWithoutStart = safariInfo();
    // A start_url that is no text counts as missing, so the lookup moves on to manifestId instead
    // of giving up.
    manifestWithoutStart["Manifest"] = PlistDictionary{{"start_url", std::int64_t(1)}};
    manifestWithoutStart["WKPushBundleMetadata"] = PlistDictionary{{"manifestId", "https://push.example.net"}};
    EXPECT_EQ(WebApps::read(manifestWithoutStart, safariID())->site, "push.example.net");
}

TEST(WebApps, RefusesWhatIsNotASafariWebApp)
{
    // Each copy gets one fault: the flag is false or is the text YES, an executable is named, the
    // parameters are no dictionary, the inner identifier is in lower case, or the UUID does not
    // fit. Unlike the bundle identifier, the inner one is compared with case.
    std::vector<PlistDictionary> refused(6, safariInfo());
    refused[0]["LSTemplateApplication"] = false;
    refused[1]["LSTemplateApplication"] = "YES";
    refused[2]["CFBundleExecutable"] = "Runner";
    refused[3]["LSTemplateApplicationParameters"] = "none";
    refused[4]["LSTemplateApplicationParameters"] =
        PlistDictionary{{"CFBundleIdentifier", "com.apple.safari.webapp"}, {"TemplateAppUUID", webAppUUID}};
    refused[5]["LSTemplateApplicationParameters"] =
        PlistDictionary{{"CFBundleIdentifier", "com.apple.Safari.WebApp"}, {"TemplateAppUUID", "not-a-uuid"}};
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(WebApps::read(refused[i], safariID())) << i;
    EXPECT_FALSE(WebApps::read(safariInfo(), "com.apple.Safari.WebApp.other"));

    // A template with an executable can still be a browser's shim.
    PlistDictionary both = refused[2];
    // Failing as a Safari template must not end the reading, since the browser keys are still to
    // be tried.
    both["CrBundleIdentifier"] = "com.brave.Browser";
    both["CrAppModeShortcutID"] = "xyz";
    EXPECT_EQ(WebApps::read(both, "com.brave.Browser.app.xyz"), (WebApp{"Brave", std::nullopt}));
}

TEST(WebApps, RecognisesBrowserShims)
{
    // Without an address the key is absent, not empty, as for a shim that names no page.
    const auto shim = [](std::string browserID, std::string shortcut, std::optional<std::string> address) {
        PlistDictionary info{{"CrBundleIdentifier", browserID}, {"CrAppModeShortcutID", shortcut}};
        if (address)
            info["CrAppModeShortcutURL"] = *address;
        return info;
    };
    const std::string s = "abcdefghijklmnop";
    // The identifier must be the browser's own, then .app. and the shortcut. A channel such as
    // .beta after a known identifier is accepted, but Chromebook below is not, since it merely
    // begins with the same letters.
    EXPECT_EQ(WebApps::read(shim("com.google.Chrome.beta", s, "https://www.example.com/x"),
                            "com.google.Chrome.beta.app." + s),
              (WebApp{"Chrome", "example.com"}));
    EXPECT_EQ(WebApps::read(shim("com.microsoft.edgemac", s, std::nullopt), "COM.MICROSOFT.EDGEMAC.APP." + s),
              (WebApp{"Edge", std::nullopt}));
    // An address that cannot be read costs only the site, not the recognition.
    EXPECT_EQ(
        WebApps::read(shim("company.thebrowser.Browser", s, "not an address"), "company.thebrowser.Browser.app." + s),
        (WebApp{"Arc", std::nullopt}));
    EXPECT_FALSE(WebApps::read(shim("org.mozilla.firefox", s, std::nullopt), "org.mozilla.firefox.app." + s));
    EXPECT_FALSE(WebApps::read(shim("com.google.Chromebook", s, std::nullopt), "com.google.Chromebook.app." + s));
    EXPECT_FALSE(WebApps::read(shim("com.google.Chrome", s, std::nullopt), "com.google.Chrome.app.other"));
    EXPECT_FALSE(WebApps::read(shim("com.google.Chrome", s, std::nullopt), "com.google.Chrome." + s));
    // A missing shortcut must not pass as an empty one, which would fit this identifier ending in
    // .app. exactly.
    EXPECT_FALSE(WebApps::read(PlistDictionary{{"CrBundleIdentifier", "com.google.Chrome"}}, "com.google.Chrome.app."));
}

TEST(WebApps, TakesTheSiteFromTheHost)
{
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"https://www.example.com/x", "example.com"},
        {"https://WWW.example.com/x", "WWW.example.com"},
        {"http://wwwexample.com", "wwwexample.com"},
        {"https://user@www.sub.example.com:8443/?q", "sub.example.com"},
        {"file:///Users/x/page.html", std::nullopt},
        {"example.com", std::nullopt},
        {"http://[bad", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [address, site] : cases)
        EXPECT_EQ(WebApps::site(address), site) << address.value_or("(none)");
}
