/*
 * Checks how translated texts are chosen, from the environment's language list to the finished
 * string. A fixture writes one JSON table per language into a temporary bundle, the table is
 * loaded for an ordered list of languages, and lookups pass a key with its English default. Where
 * no usable entry exists, the default is what comes back. A log capture counts the complaints, so
 * it has to be alive before the step expected to log.
 */
#include "platform/resources/StringTable.h"

#include "platform/log/Log.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::StringTable;
using platform::format::Value;

// Collects the log's entries while it lives.
class LogCapture {
public:
    // The sink holds this object's address, so the capture must stay where it was built. The
    // entries are declared before the previous sink and so exist before the new sink can be
    // called.
    LogCapture()
        : previous_(platform::log::setSink([this](const platform::LogEntry& entry) { entries.push_back(entry); }))
    {
    }
    // The old sink is back before the entries are destroyed, so no later log line reaches a dead
    // vector.
    ~LogCapture() { platform::log::setSink(previous_); }
    std::vector<platform::LogEntry> entries;

private:
    platform::log::Sink previous_;
};

struct Bundle {
    testsupport::TempFolder folder;
    // For "de" this writes de.lproj/Localizable.json below the fixture's folder. A table has to be
    // written before the load that should see it.
    void table(std::string_view language, std::string_view json) const
    {
        folder.write(std::string(language) + ".lproj/Localizable.json", json);
    }
    platform::ResourceBundle bundle() const { return platform::ResourceBundle(folder.string()); }
};

} // namespace

TEST(StringTable, LanguagesComeFromTheFirstVariableSet)
{
    using List = std::vector<std::string>;
    using V = std::optional<std::string>;
    // The columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in falling rank, and an empty text
    // counts as not set. Encoding and modifier are cut, and a regional name is followed by its
    // plain language: "pt_BR.UTF-8@latin" gives "pt_BR", "pt". In "de_AT:fr::de" the last "de" is
    // already listed and adds nothing. "POSIX" ends the search with no language, though LANG names
    // one.
    const std::tuple<V, V, V, V, List> cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8", {"de_DE", "de"}},
        {std::nullopt, "fr_CA", "es", "de_DE", {"fr_CA", "fr"}},
        {"", "", "pt_BR.UTF-8@latin", "de", {"pt_BR", "pt"}},
        {"de_AT:fr::de", "C", std::nullopt, std::nullopt, {"de_AT", "de", "fr"}},
        {std::nullopt, std::nullopt, std::nullopt, "C.UTF-8", {}},
        {std::nullopt, "POSIX", std::nullopt, "de", {}},
        {"../../etc/x:de", std::nullopt, std::nullopt, std::nullopt, {"de"}},
    };
    for (const auto& [language, all, messages, lang, expected] : cases) {
        // All four are given for each case, so the settings of the machine running the test cannot
        // decide the result.
        testsupport::ScopedEnvironment environment{
            {"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        EXPECT_EQ(platform::preferredLanguages(), expected) << language.value_or("-") << " " << all.value_or("-") << " "
                                                            << messages.value_or("-") << " " << lang.value_or("-");
    }
}

TEST(StringTable, AnEntryTheTableLacksIsTheEnglishDefault)
{
    Bundle fixture;
    fixture.table("de", R"({"tick.on": "Angekreuzt", "find.shownOf": "%2$lld, davon %1$lld gezeigt"})");
    const std::vector<std::string> languages{"de_DE", "de"};
    const auto table = StringTable::load(fixture.bundle(), languages);
    EXPECT_EQ(table.text("tick.on", "Ticked"), "Angekreuzt");
    EXPECT_EQ(table.text("tick.off", "Not ticked"), "Not ticked");
    const Value counts[] = {std::int64_t{3}, std::int64_t{10}};
    // The German text numbers its values: "%2$lld" takes the second, 10, and "%1$lld" the first,
    // 3, so a translation may change their order.
    EXPECT_EQ(table.text("find.shownOf", "%lld of %lld shown", counts), "10, davon 3 gezeigt");
    // The default uses one value though two are passed; the extra one is ignored.
    EXPECT_EQ(table.text("find.shownAll", "%lld shown", counts), "3 shown");
}

TEST(StringTable, AnEntryTakingOtherValuesIsNotUsedAndLoggedOnce)
{
    Bundle fixture;
    // The first entry takes two values where its default takes one; the second takes a text where
    // its default takes an integer.
    fixture.table("de", R"({"menu.quit": "%@ von %@ beenden", "flow.skipped": "Übersprungen: %@"})");
    const std::vector<std::string> languages{"de"};
    const auto table = StringTable::load(fixture.bundle(), languages);
    LogCapture log;
    const Value name[] = {std::string_view("Uninstall")};
    EXPECT_EQ(table.text("menu.quit", "Quit %@", name), "Quit Uninstall");
    EXPECT_EQ(table.text("menu.quit", "Quit %@", name), "Quit Uninstall");
    const Value count[] = {std::int64_t{2}};
    EXPECT_EQ(table.text("flow.skipped", "Skipped: %lld", count), "Skipped: 2");
    // Three lookups leave two lines, one for each key, as the repeated "menu.quit" is not logged
    // again.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NE(log.entries[0].message.find("menu.quit"), std::string::npos);
    // The raw entry is still there: it is checked against the default when a text is asked for,
    // not removed on loading.
    EXPECT_EQ(table.entry("menu.quit"), "%@ von %@ beenden");
}

TEST(StringTable, EarlierLanguagesWinAndTheRestFillIn)
{
    Bundle fixture;
    fixture.table("de_AT", R"({"a": "Servus"})");
    fixture.table("de", R"({"a": "Hallo", "b": "Tschüss"})");
    fixture.table("fr", R"({"c": "Merci"})");
    const std::vector<std::string> languages{"de_AT", "de", "fr", "it"};
    const auto table = StringTable::load(fixture.bundle(), languages);
    // The keys are "a", "b" and "c"; the second "a" does not count again, and "it" has no table to
    // add.
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.text("a", "Hello"), "Servus");
    EXPECT_EQ(table.text("b", "Bye"), "Tschüss");
    EXPECT_EQ(table.text("c", "Thanks"), "Merci");
}

TEST(StringTable, ABrokenTableIsIgnoredWhole)
{
    Bundle fixture;
    // Each of the first three tables breaks differently: a number as a value, an array at the top,
    // and a missing closing brace. The good "a" beside a bad entry is lost with it.
    fixture.table("de", R"({"a": "Hallo", "b": 3})");
    fixture.table("fr", R"(["Bonjour"])");
    fixture.table("es", R"({"a": "Hola")");
    fixture.table("it", R"({"a": "Ciao", "b": null, "c": "Grazie"})");
    for (const std::string language : {"de", "fr", "es"}) {
        LogCapture log;
        const std::vector<std::string> languages{language};
        const auto table = StringTable::load(fixture.bundle(), languages);
        EXPECT_EQ(table.size(), 0u) << language;
        EXPECT_EQ(table.text("a", "Hello"), "Hello") << language;
        EXPECT_EQ(log.entries.size(), 1u) << language;
    }
    // Where the caller wants it, a non-text entry is left out alone, with a line of its own.
    LogCapture log;
    const std::vector<std::string> languages{"it", "de"};
    const auto table = StringTable::load(fixture.bundle(), languages, platform::NonTextEntry::isSkipped);
    EXPECT_EQ(table.text("a", "Hello"), "Ciao");
    EXPECT_EQ(table.text("b", "Bye"), "Bye");
    EXPECT_EQ(table.text("c", "Thanks"), "Grazie");
    // One line comes from the null "b" in "it" and one from the number "b" in "de".
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(StringTable, NoLanguageOrNoTableMeansEnglish)
{
    Bundle fixture;
    fixture.table("de", R"({"a": "Hallo"})");
    const auto none = StringTable::load(fixture.bundle(), {});
    EXPECT_EQ(none.text("a", "Hello"), "Hello");
    // There is no table for "ja", and the other two names hold path steps, so the existing German
    // table is not reached through them.
    const std::vector<std::string> other{"ja", "../de", "de/../de"};
    EXPECT_EQ(StringTable::load(fixture.bundle(), other).size(), 0u);
}
