#include "UninstallCore/resources/CoreTexts.h"

#include <gtest/gtest.h>

using namespace uninstall;

TEST(CoreTexts, WithoutATranslationEachTextIsItsEnglishDefault)
{
    EXPECT_EQ(CoreTexts::privacyLink(),
              "Review the permissions macOS gave this app in System Settings > Privacy & Security");
    EXPECT_EQ(CoreTexts::privacyButton(), "Privacy & Security");
    EXPECT_EQ(CoreTexts::selfRemove(), "Remove Uninstall");
    EXPECT_EQ(CoreTexts::selfDetail(), "Switches off the Trash watcher first.");

    const std::pair<std::string_view, std::string> listed[] = {
        {"privacy.link", CoreTexts::privacyLink()},
        {"privacy.button", CoreTexts::privacyButton()},
        {"self.remove", CoreTexts::selfRemove()},
        {"self.detail", CoreTexts::selfDetail()},
    };
    ASSERT_EQ(std::size(CoreTexts::entries), std::size(listed));
    for (std::size_t i = 0; i < std::size(listed); ++i) {
        EXPECT_EQ(CoreTexts::entries[i].key, listed[i].first);
        EXPECT_EQ(CoreTexts::entries[i].english, listed[i].second);
    }
}
