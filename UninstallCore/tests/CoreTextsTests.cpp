#include "UninstallCore/resources/CoreBundle.h"
#include "UninstallCore/resources/CoreTexts.h"

#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace uninstall;

namespace {

// The core's bundle and tables are found once per process, in the language of the environment then:
// each case runs in a child, which points the core at a bundle and a language and reports the texts.
[[noreturn]] void readTexts(const std::optional<std::string>& bundle, const std::optional<std::string>& language)
{
    testsupport::ScopedEnvironment environment{
        {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", language}, {"LANG", std::nullopt}};
    if (bundle)
        BundleFinder::useFolder(*bundle);
    std::fprintf(stderr, "read: %s / %s / %s / %s\n", CoreTexts::privacyLink().c_str(),
                 CoreTexts::privacyButton().c_str(), CoreTexts::selfRemove().c_str(), CoreTexts::selfDetail().c_str());
    std::exit(0);
}

} // namespace

TEST(CoreTextsDeathTest, WithoutATranslationEachTextIsItsEnglishDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string english =
        "read: Review the permissions macOS gave this app in System Settings > Privacy & Security"
        " / Privacy & Security / Remove Uninstall / Switches off the Trash watcher first.\n";
    EXPECT_EXIT(readTexts(std::nullopt, "xx_XX.UTF-8"), testing::ExitedWithCode(0), english);

    // The list of every text gives the same keys and defaults as the accessors.
    const std::pair<std::string_view, std::string_view> listed[] = {
        {"privacy.link", "Review the permissions macOS gave this app in System Settings > Privacy & Security"},
        {"privacy.button", "Privacy & Security"},
        {"self.remove", "Remove Uninstall"},
        {"self.detail", "Switches off the Trash watcher first."},
    };
    ASSERT_EQ(std::size(CoreTexts::entries), std::size(listed));
    for (std::size_t i = 0; i < std::size(listed); ++i) {
        EXPECT_EQ(CoreTexts::entries[i].key, listed[i].first);
        EXPECT_EQ(CoreTexts::entries[i].english, listed[i].second);
    }
}

TEST(CoreTextsDeathTest, TextsComeFromTheCoreTableOfTheUsersLanguage)
{
    // A translation that takes a value its English text does not is not used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempFolder bundle;
    bundle.write("Info.plist", "");
    bundle.write("de.lproj/Localizable.json", R"({
        "privacy.button": "Datenschutz & Sicherheit",
        "self.remove": "Uninstall entfernen",
        "self.detail": "Schaltet zuerst %@ aus."
    })");
    EXPECT_EXIT(readTexts(bundle.string(), "de_DE.UTF-8"), testing::ExitedWithCode(0),
                "read: Review the permissions macOS gave this app in System Settings > Privacy & Security / "
                "Datenschutz & Sicherheit / Uninstall entfernen / Switches off the Trash watcher first.\n");
}
