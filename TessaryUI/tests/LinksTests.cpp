/*
 * Pins the links the app opens: the support mail built from the owner's configuration and the
 * addresses of the system's settings panes. Opening goes through a MacCalls whose open function is
 * replaced by a recorder, so no test opens anything for real.
 */
#include "TessaryUI/MacCalls/Links.h"

#include <gtest/gtest.h>

using platform::URL;
using tessary::ui::MacCalls;
namespace Links = tessary::ui::Links;

TEST(Links, BuildsTheSupportMailAndOpensOnlyWhatIsGiven)
{
    // A question mark or equals sign within the address is percent-encoded, so the only query in
    // the result is the subject.
    const struct {
        const char* address;
        std::optional<std::string> mail;
    } cases[] = {
        {"help@example.com", "mailto:help@example.com?subject=Uninstall%20support"},
        {"help@example.com?cc=other@example.com",
         "mailto:help@example.com%3Fcc%3Dother@example.com?subject=Uninstall%20support"},
        {"x PLACEHOLDER", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, mail] : cases) {
        tessary::OwnerConfig config;
        config.info = {{"QTSupportEmail", address}, {"CFBundleName", "Uninstall"}};
        const auto url = Links::supportMail(config);
        EXPECT_EQ(url ? std::optional(url->string()) : std::nullopt, mail) << address;
    }
    EXPECT_FALSE(Links::supportMail({}));

    std::vector<URL> opened;
    MacCalls recording;
    recording.open = [&](const URL& url) { opened.push_back(url); };
    // Without a URL the open function must not be called at all.
    Links::open(std::nullopt, recording);
    EXPECT_TRUE(opened.empty());
    Links::open(Links::accessibility(), recording);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].string(), "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_EQ(Links::notificationSettings("com.example.app")->string(),
              "x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=com.example.app");
}
