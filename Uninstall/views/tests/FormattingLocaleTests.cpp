/*
 * Checks how formattingLocale joins the interface's language to the region in the user's locale,
 * and how interfaceLanguage picks that language from two ordered lists.
 */
#include "Uninstall/views/Launch/FormattingLocale.h"

#include <gtest/gtest.h>

TEST(FormattingLocale, TakesTheUsersRegionInTheInterfacesLanguage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"de_CH.UTF-8", "en_CH"},
        {"fr_FR@euro", "en_FR"},
        {"en_US", "en_US"},
        {"pt_BR.ISO-8859-1", "en_BR"},
        {"C", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"de_../x", "en"},
    };
    for (auto [user, expected] : cases)
        EXPECT_EQ(uninstall::views::formattingLocale(user, "en"), expected) << "from " << user;
    EXPECT_EQ(uninstall::views::formattingLocale("en_GB.UTF-8", "de"), "de_GB");
}

TEST(FormattingLocale, InterfaceLanguageIsTheFirstWantedThatTheApplicationSpeaks)
{
    using Names = std::vector<std::string>;
    // The wanted list sets the order: de_CH is not spoken, so de is next and wins, although the
    // application lists fr before it. With nothing spoken at all, the answer is en.
    EXPECT_EQ(uninstall::views::interfaceLanguage(Names{"de_CH", "de", "fr"}, Names{"en", "fr", "de"}), "de");
    EXPECT_EQ(uninstall::views::interfaceLanguage(Names{"ja"}, Names{"en", "fr"}), "en")
        << "no wanted language spoken: the application's first";
    EXPECT_EQ(uninstall::views::interfaceLanguage(Names{"fr"}, Names{}), "en");
    EXPECT_EQ(uninstall::views::interfaceLanguage(Names{}, Names{"fr"}), "fr");
}
