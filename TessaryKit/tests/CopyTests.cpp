/*
 * Checks the kit's texts against the exact words a user reads, from the table of keys to sentences
 * filled with values, lists, dates and a translation. The formatting locale belongs to the whole
 * process, so a test that changes it sets en_US again at its end, and the time-zone test also puts
 * back ICU's default zone. The German texts are read in a child process, which leaves the texts of
 * this one in English.
 */
#include "TessaryKit/resources/KitBundle.h"
#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace Copy = tessary::Copy;

TEST(Copy, EveryTextHasOneKeyAndADefaultThatTakesItsValues)
{
    std::set<std::string_view> keys;
    for (const auto& text : Copy::allTexts) {
        EXPECT_TRUE(keys.insert(text.key).second) << text.key << " is listed twice";
        const auto placeholders = platform::format::placeholders(text.english);
        // This has to stop the test on a mismatch, because the loop below indexes text.kinds by
        // the number of placeholders.
        ASSERT_EQ(placeholders.size(), text.kinds.size()) << text.key;
        for (std::size_t i = 0; i < placeholders.size(); ++i) {
            // The English text must use its values in order. A translation may reorder them by
            // number, as the German "%2$lld Zeilen, %1$lld gezeigt" does further down.
            EXPECT_EQ(placeholders[i].value, i) << text.key;
            EXPECT_EQ(placeholders[i].kind, text.kinds[i]) << text.key;
        }
    }
    // An exact count, so adding or removing a text means changing this number too.
    EXPECT_EQ(keys.size(), 117u);
    // The permission names the kit's permission steps show; their accessor comes with the permissions.
    for (auto key :
         {"permission.short.screenRecording", "permission.short.accessibility", "permission.short.fullDiskAccess"})
        EXPECT_TRUE(keys.contains(key)) << key;
}

TEST(Copy, TextsWithValuesInEnglish)
{
    EXPECT_EQ(Copy::stepOf(2, 5), "Step 2 of 5");
    EXPECT_EQ(Copy::Settings::version("2.1"), "Version 2.1");
    EXPECT_EQ(Copy::Permission::stuck("Uninstall", "Uninstall"),
              "Switched on, but Uninstall doesn't see it? Click Uninstall in the list, click \u2212 under it, then "
              "press Open System Settings again.");
    EXPECT_EQ(Copy::Menus::quit(""), "Quit ");
    EXPECT_EQ(Copy::Menus::settings(), "Settings\u2026");
    // A value that looks like a placeholder goes in as it is and is not expanded again.
    EXPECT_EQ(Copy::Doing::showFolder("50%@"), "Show 50%@ in Finder");
    EXPECT_EQ(Copy::Flow::busy(40), "40% done");
    EXPECT_EQ(Copy::Flow::skipped(-3), "Skipped: -3");
    EXPECT_EQ(Copy::MenuBar::status("Binsentry", true), "Binsentry, paused");
    EXPECT_EQ(Copy::MenuBar::status("Binsentry", false), "Binsentry, needs attention");
    const std::vector<std::string> pane{"System Settings", "Privacy & Security", "Full Disk Access"};
    EXPECT_EQ(Copy::Permission::goTo(pane), "Go to System Settings > Privacy & Security > Full Disk Access.");
    const std::vector<std::string> users{"Mail", "Notes", "Safari"};
    // The names are joined by the rules of the formatting locale, so this sentence holds only
    // while that is en_US.
    EXPECT_EQ(Copy::Shortcuts::sameAs(users), "Also set for Mail, Notes, and Safari.");
    EXPECT_EQ(Copy::supportSubject(tessary::Product("Uninstall", "Harrowly")), "Uninstall support");
    EXPECT_EQ(Copy::makerName, "Kelvarine LLC");
}

TEST(Copy, TheSentencesThatCloseThePrivacyTexts)
{
    EXPECT_EQ(Copy::Settings::privacy("Uninstall"),
              "Nothing leaves your Mac. Uninstall goes online only to look for updates and to list the family's "
              "other apps.");
    EXPECT_EQ(Copy::Diagnostics::caption("help@example.com", "Uninstall"),
              "Opens an email to help@example.com with the app version, your Mac model and Uninstall's own log "
              "since it last opened. You see it first. It leaves out your name and your Mac's name.");
    EXPECT_EQ(Copy::Diagnostics::footer("Uninstall", 200),
              "Log since Uninstall last opened, newest last, up to 200 lines. This Mac's name is left out.");
}

TEST(Copy, CountsOfShownAndTickedRows)
{
    // When both counts are equal the total is left out, also at 0 of 0.
    EXPECT_EQ(Copy::Find::shown(10, 10), "10 shown");
    EXPECT_EQ(Copy::Find::shown(0, 0), "0 shown");
    EXPECT_EQ(Copy::Find::shown(3, 10), "3 of 10 shown");
    EXPECT_EQ(Copy::Ticks::tally(2, 5), "2 of 5 ticked");
    EXPECT_EQ(Copy::Ticks::tally(2, 5, "1.5 MB"), "2 of 5 ticked, 1.5 MB");
    // A size that is given but empty still brings its comma; only leaving the argument out drops
    // it, as in the first tally.
    EXPECT_EQ(Copy::Ticks::tally(0, 0, ""), "0 of 0 ticked, ");
    EXPECT_EQ(Copy::tickState(tessary::TickState::on), "Ticked");
    EXPECT_EQ(Copy::tickState(tessary::TickState::off), "Not ticked");
    EXPECT_EQ(Copy::tickState(tessary::TickState::mixed), "Some ticked");
}

TEST(Copy, NamedKeysByTheirCodes)
{
    const std::pair<std::uint16_t, const char*> named[] = {
        {36, "Return"},     {48, "Tab"},         {49, "Space"},        {51, "Delete"},          {53, "Escape"},
        {76, "Enter"},      {115, "Home"},       {116, "Page Up"},     {117, "Forward Delete"}, {119, "End"},
        {121, "Page Down"}, {123, "Left Arrow"}, {124, "Right Arrow"}, {125, "Down Arrow"},     {126, "Up Arrow"},
    };
    for (auto [code, name] : named)
        EXPECT_EQ(Copy::keyName(code), name) << code;
    // Some of these lie right beside named codes, such as 35 before 36 and 118 between 117 and
    // 119, so a neighbour's name must not be returned. 65535 is the largest code the type can
    // hold.
    for (std::uint16_t code : {0, 1, 35, 37, 118, 122, 127, 65535})
        EXPECT_EQ(Copy::keyName(code), std::nullopt) << code;
}

TEST(Copy, ListsJoinInTheFormattingLocale)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(Copy::list(List{}), "");
    EXPECT_EQ(Copy::list(List{"Mail"}), "Mail");
    EXPECT_EQ(Copy::list(List{"Mail", "Notes"}), "Mail and Notes");
    EXPECT_EQ(Copy::list(List{"A", "B", "C"}), "A, B, and C");
    // German puts no comma before "und", so the same three items show that the locale decides the
    // punctuation as well as the word.
    tessary::Formatting::setLocale("de_DE");
    EXPECT_EQ(Copy::list(List{"A", "B", "C"}), "A, B und C");
    tessary::Formatting::setLocale("en_US");
}

TEST(Copy, TheReleaseDayIsTheSameDayInEveryTimeZone)
{
    // createDefault returns a copy that the caller owns. It is held here until adoptDefault takes
    // it over at the end, hence the release() there.
    std::unique_ptr<icu::TimeZone> previous(icu::TimeZone::createDefault());
    for (const char* zone : {"Pacific/Auckland", "America/Los_Angeles", "UTC"}) {
        // TZ is what the C library goes by, while adoptDefault sets ICU's own default; setting
        // both keeps them in agreement for this round.
        testsupport::ScopedEnvironment environment{{"TZ", zone}};
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        // A new locale builds the formatters again, under the zone now in force.
        tessary::Formatting::setLocale("en_US");
        // Midnight UTC of day 0 is still December 31, 1969 in Los Angeles, so a formatter working
        // in the local zone would show the wrong day and year.
        EXPECT_EQ(Copy::Updates::released(tessary::ReleaseDay{0}), "Released January 1, 1970") << zone;
        EXPECT_EQ(Copy::Updates::released(tessary::ReleaseDay{-1}), "Released December 31, 1969") << zone;
        EXPECT_EQ(Copy::Updates::released(*tessary::ReleaseDay::parse("2024-02-29")), "Released February 29, 2024")
            << zone;
    }
    icu::TimeZone::adoptDefault(previous.release());
    tessary::Formatting::setLocale("en_US");
}

namespace {

// Run in a child: points the kit at the bundle, reads a few texts in German and reports them.
[[noreturn]] void readTextsInGerman(const std::string& bundle)
{
    // LC_ALL outranks LC_MESSAGES, and LANGUAGE does so in gettext, so a value inherited from the
    // shell could otherwise choose another language.
    testsupport::ScopedEnvironment environment{
        {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", "de_DE.UTF-8"}};
    // Must come before the first text is read, or the lookup would already have settled on another
    // bundle.
    tessary::BundleFinder::useFolder(bundle);
    const std::string read[] = {Copy::Ticks::on(), Copy::Ticks::off(), Copy::Find::shown(3, 10),
                                Copy::Menus::quit("Uninstall"), tessary::Formatting::bytes(0)};
    std::string line;
    for (const auto& text : read)
        line.append(text).append(" / ");
    // A death test matches what the child writes to stderr, so the report goes there and not to
    // stdout.
    std::fprintf(stderr, "read: %s\n", line.c_str());
    std::exit(0);
}

} // namespace

TEST(CopyDeathTest, TextsComeFromTheKitTableOfTheUsersLanguage)
{
    // The kit's bundle and tables are found once per process: a child points them at a bundle of
    // its own and reports what it read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempFolder bundle;
    bundle.write("Info.plist", "");
    bundle.write("de.lproj/Localizable.json", R"({
        "tick.on": "Angekreuzt",
        "find.shownOf": "%2$lld Zeilen, %1$lld gezeigt",
        "menu.quit": "%@ von %@ beenden",
        "unit.zeroKB": "0 kB"
    })");
    // "tick.off" is not in the table and falls back to English. The numbered placeholders swap 3
    // and 10. The German "menu.quit" asks for two values where the text has one, so the English
    // text is used instead.
    EXPECT_EXIT(readTextsInGerman(bundle.string()), testing::ExitedWithCode(0),
                "read: Angekreuzt / Not ticked / 10 Zeilen, 3 gezeigt / Quit Uninstall / 0 kB / ");
}
