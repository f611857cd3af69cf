/*
 * Checks how an application context takes its version, names, folders and settings store from
 * bundle information, configuration and arguments. Each test that makes a context first points
 * HOME at a temporary folder, since the default places for settings and files lie under it. The
 * last argument of make decides whether --state-dir counts. Settings are written through the
 * context and read back with a separate FileDefaults on the expected file, which proves the path
 * as well as the value.
 */
#include "TessaryUI/AppContext/AppContext.h"

#include "TessaryKit/defaults/FileDefaults.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using tessary::AccentPair;
using tessary::FileDefaults;
using tessary::OwnerConfig;
using tessary::ui::AppContext;
namespace fs = std::filesystem;

TEST(AppContext, ReadsVersionBuildAndNamesWithTheirFallbacks)
{
    using platform::PlistDictionary;
    // A missing key or a value that is not text gives the fallback, "1.0" for the version and
    // nothing for the build. An empty text is a value and stays empty, so the number 2 gives "1.0"
    // but "" gives "".
    const struct {
        const char* name;
        std::optional<PlistDictionary> information;
        std::string version;
        std::string build;
    } bundles[] = {
        {"no file", std::nullopt, "1.0", ""},
        {"neither key", PlistDictionary{}, "1.0", ""},
        {"both", PlistDictionary{{"CFBundleShortVersionString", "2.4"}, {"CFBundleVersion", "240"}}, "2.4", "240"},
        {"empty texts", PlistDictionary{{"CFBundleShortVersionString", ""}, {"CFBundleVersion", ""}}, "", ""},
        {"numbers", PlistDictionary{{"CFBundleShortVersionString", 2}, {"CFBundleVersion", 240}}, "1.0", ""},
    };
    for (const auto& bundle : bundles) {
        EXPECT_EQ(AppContext::version(bundle.information), bundle.version) << bundle.name;
        EXPECT_EQ(AppContext::build(bundle.information), bundle.build) << bundle.name;
    }

    testsupport::TempFolder home;
    const testsupport::ScopedEnvironment environment{{"HOME", home.string()}};
    // The display name comes first, then the bundle name, then "?". Here, unlike for the version,
    // an empty text counts as missing, and so does one that merely contains PLACEHOLDER.
    const struct {
        std::map<std::string, std::string, std::less<>> info;
        std::string name;
    } names[] = {
        {{{"CFBundleDisplayName", "Uninstall"}, {"CFBundleName", "Short"}}, "Uninstall"},
        {{{"CFBundleDisplayName", ""}, {"CFBundleName", "Short"}}, "Short"},
        {{{"CFBundleDisplayName", "x PLACEHOLDER"}, {"CFBundleName", "Short"}}, "Short"},
        {{{"CFBundleDisplayName", "PLACEHOLDER"}}, "?"},
        {{}, "?"},
    };
    for (const auto& [info, name] : names) {
        OwnerConfig config;
        config.info = info;
        const auto context = AppContext::make("com.example.app", AccentPair::uninstall(), config, {"/bin/app"}, false);
        EXPECT_EQ(context->product.name, name);
        EXPECT_EQ(context->product.qorName, "?");
        EXPECT_EQ(context->accent.name, "uninstall");
        EXPECT_EQ(context->bundleId, "com.example.app");
    }
}

TEST(AppContext, KeepsItsSettingsInTheStateFolderOnlyWhenAllowed)
{
    testsupport::TempFolder home;
    const testsupport::ScopedEnvironment environment{{"HOME", home.string()}};
    const fs::path state = home / "state";
    const std::vector<std::string> arguments{"/bin/app", "--state-dir", state.string()};

    const auto allowed = AppContext::make("com.example.app", AccentPair::uninstall(), {}, arguments, true);
    EXPECT_EQ(allowed->folders.app, state / "com.example.app");
    allowed->defaults->setString("settings.tab", "about");
    // A second reader on the file sees the value, so it was written out and not only kept in
    // memory. The settings file lies beside the program's folder in the state folder, not inside
    // it.
    EXPECT_EQ(FileDefaults(state / "defaults.plist", "x").string("settings.tab"), "about");

    const auto ignored = AppContext::make("com.example.app", AccentPair::uninstall(), {}, arguments, false);
    EXPECT_EQ(ignored->folders.app, home / "Library/Application Support/com.example.app");
    // The arguments are the same, but the flag is false: the tab just saved in the state folder
    // must not show through.
    EXPECT_FALSE(ignored->defaults->string("settings.tab"));
    ignored->defaults->setStrings("ignored.ids", {"zeta", "alpha"});
    // The order of the list is kept; it is not sorted on the way to the file.
    EXPECT_EQ(FileDefaults(home / "Library/Preferences/com.example.app.plist", "x").strings("ignored.ids"),
              (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_FALSE(fs::exists(state / "com.example.app")) << "making a context creates no folder";
}

TEST(AppContext, AnUnreadableSuiteNeitherFallsBackNorIsReplaced)
{
    testsupport::TempFolder home;
    const testsupport::ScopedEnvironment environment{{"HOME", home.string()}};
    // Writing a file below defaults.plist turns that path into a folder, which cannot be read as a
    // settings file.
    home.write("state/defaults.plist/inside", "kept");
    const auto context = AppContext::make("com.example.app", AccentPair::uninstall(), {},
                                          {"/bin/app", "--state-dir", (home / "state").string()}, true);
    // The write has nowhere to go. It must neither replace the folder nor land in the store under
    // HOME.
    context->defaults->setFlag("updates.enabled", true);
    EXPECT_EQ(testsupport::contentOf(home / "state/defaults.plist/inside"), "kept");
    EXPECT_FALSE(fs::exists(home / "Library/Preferences")) << "the user's own store is never touched";
}

TEST(AppContext, CurrentIsTheLastMadeWhileItLives)
{
    testsupport::TempFolder home;
    const testsupport::ScopedEnvironment environment{{"HOME", home.string()}};
    auto first = AppContext::make("com.example.first", AccentPair::uninstall(), {}, {}, false);
    EXPECT_EQ(AppContext::current(), first);
    auto second = AppContext::make("com.example.second", AccentPair::standard(), {}, {}, false);
    EXPECT_EQ(AppContext::current(), second);
    // The context is observed, not owned, by current: dropping the caller's pointer is enough to
    // end it.
    second.reset();
    EXPECT_EQ(AppContext::current(), nullptr) << "never the older context, though it lives";
    first.reset();
    EXPECT_EQ(AppContext::current(), nullptr);
}
