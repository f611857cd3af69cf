/*
 * Feeds fixed JSON texts, property list values and a fake brew function to the code that looks for
 * updates, and checks the values that come out. For Homebrew the steps build on each other: ask
 * fetches two answers, casks and outdated read one each, and cask joins both to an app by its
 * path. The JSON readers share a rule: a broken outer shape gives an empty result, while an entry
 * lacking a required field is dropped alone. The other tests cover the finding itself, with its
 * starting version and its note, and the URLs, arguments and commands that are built from plain
 * values.
 */
#include "UninstallCore/updates/AppStoreLookup.h"
#include "UninstallCore/updates/BrewUpgrade.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uninstall;

TEST(UpdateFinding, TakesItsFromAndNoteFromTheApp)
{
    // The version stays unset at first, so from falls back to an empty text. Once it is "1.0" that
    // is used, and an explicit from, such as "0.9" below, wins over it.
    AppIdentity app;
    app.path = ItemPath("/Applications/A.app");
    const auto finding =
        UpdateFinding::make(app, UpdateFinding::Source::feed, "2.0", {.route = UpdateRoute::OpenApp{}});
    EXPECT_EQ(finding.from, "");
    app.version = "1.0";
    EXPECT_EQ(UpdateFinding::make(app, UpdateFinding::Source::feed, "2.0", {.route = UpdateRoute::OpenApp{}}).from,
              "1.0");
    EXPECT_EQ(
        UpdateFinding::make(app, UpdateFinding::Source::brew, "2.0", {.route = UpdateRoute::OpenApp{}, .from = "0.9"})
            .from,
        "0.9");

    using Note = UpdateFinding::Note;
    // The note follows from the route alone. Install and Brew have none; each of the other four
    // routes has its own.
    const std::pair<UpdateRoute::Route, std::optional<Note>> routes[] = {
        {UpdateRoute::Install{}, std::nullopt},
        {UpdateRoute::Brew{"a"}, std::nullopt},
        {UpdateRoute::BrewInTerminal{"a"}, Note::terminal},
        {UpdateRoute::AppStore{7}, Note::appStore},
        {UpdateRoute::OpenApp{}, Note::openApp},
        {UpdateRoute::SoftwareUpdate{}, Note::softwareUpdate},
    };
    for (const auto& [route, note] : routes) {
        // Only the route differs from the finding above, so a wrong note can't come from another
        // field.
        UpdateFinding each = finding;
        each.route = route;
        EXPECT_EQ(each.note(), note) << route.index();
    }

    UpdateFinding other = finding;
    // Equality has to reach into the nested app: the path is still the same here and only the
    // bundle identifier differs.
    other.app.bundleID = "changed";
    EXPECT_NE(other, finding);
    other = finding;
    EXPECT_EQ(other, finding);
    // Equal findings must hash alike or hashed containers lose them. Unequal ones may collide, so
    // their hashes are not compared.
    EXPECT_EQ(std::hash<UpdateFinding>{}(other), std::hash<UpdateFinding>{}(finding));
    // The copy equals the original at this point, which leaves the offered item as the only
    // difference.
    other.offered = AppcastItem{};
    other.offered->version = "1";
    EXPECT_NE(other, finding);

    EXPECT_EQ(updateSourceNamed("macOS"), UpdateFinding::Source::macOS);
    // The lookup is case sensitive, so a name must be spelled exactly as it was written.
    EXPECT_EQ(updateSourceNamed("macos"), std::nullopt);
    EXPECT_EQ(rawValue(UpdateFinding::Source::appStore), "appStore");
}

TEST(UpdateReport, IsOfflineOnlyWhenNothingAnswered)
{
    EXPECT_TRUE(UpdateReport{}.empty());
    // Offline needs the last two counts to be equal and above zero: 3 and 3 is offline, 3 and 2 is
    // not, and neither is 0 and 0. A report without findings is therefore not offline by itself.
    EXPECT_FALSE((UpdateReport{{}, 0, 0, 0}).offline());
    EXPECT_TRUE((UpdateReport{{}, 0, 3, 3}).offline());
    EXPECT_FALSE((UpdateReport{{}, 0, 3, 2}).offline());
    // A count of 1 in the second place is enough to make the report non-empty, even with no
    // findings.
    EXPECT_FALSE((UpdateReport{{}, 1, 0, 0}).empty());
}

TEST(AppStoreLookup, AsksOnceForAllAppsWithEachIdentifierEncoded)
{
    EXPECT_EQ(AppStoreLookup::url({"a", "b", "c"}).string(),
              "https://itunes.apple.com/lookup?bundleId=a,b,c&entity=desktopSoftware");
    // The commas that separate identifiers stay plain, while a comma inside one becomes %2C.
    // Without that "x,y" would be read as two identifiers, and a bare & would end the parameter
    // early.
    EXPECT_EQ(AppStoreLookup::url({"com.a&b", "x,y", "c d=e#f"}).string(),
              "https://itunes.apple.com/lookup?bundleId=com.a%26b,x%2Cy,c%20d%3De%23f&entity=desktopSoftware");
    EXPECT_EQ(AppStoreLookup::url({"com.example.Editor-Pro_2"}).query(),
              "bundleId=com.example.Editor-Pro_2&entity=desktopSoftware");
}

TEST(AppStoreLookup, ReadsWhatItCanOfEachResult)
{
    const auto results = AppStoreLookup::parse(R"({"resultCount":4,"results":[
        {"bundleId":"com.a","version":"2.1","fileSizeBytes":"52428800","trackId":123456,"minimumOsVersion":"14.0",
         "releaseNotes":"Fixes.","currentVersionReleaseDate":"2024-03-05T10:00:00Z"},
        {"bundleId":"com.b","version":"3","fileSizeBytes":52428800,"trackId":"123","currentVersionReleaseDate":"2024-03-05T10:00:00.5Z"},
        {"bundleId":"com.c"},
        {"bundleId":7,"version":"1"},
        {"bundleId":"com.d","version":"1","fileSizeBytes":"12345678901234567890","trackId":1.5},
        {"bundleId":"com.e","version":"1","fileSizeBytes":"+-123"}]})");
    // Six entries give four results: one has no version and one has a number as its bundle
    // identifier, and both fields are required. The indexes below count the survivors, so com.d is
    // at 2.
    ASSERT_EQ(results.size(), 4u);
    // The date is in seconds since 1970: 19787 days of 86400 seconds plus 10 hours make
    // 1709632800. The size arrives as a text and the track number as a number.
    EXPECT_EQ(results[0], (AppStoreLookup::Result{"com.a", "2.1", platform::Date{1'709'632'800}, "Fixes.", 52'428'800,
                                                  123456, "14.0"}));
    // A field of the wrong kind costs only itself. Here the size is a number, the track number is
    // a text and the date has a fraction of a second, so all three are left out, yet the entry
    // stays.
    EXPECT_EQ(results[1], (AppStoreLookup::Result{"com.b", "3", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt}));
    EXPECT_EQ(results[2].bundleID, "com.d");
    // 12345678901234567890 is above 9223372036854775807, the largest signed 64-bit value, so the
    // size is left out rather than wrapped or clamped.
    EXPECT_EQ(results[2].size, std::nullopt);
    EXPECT_EQ(results[2].trackID, std::nullopt);
    EXPECT_EQ(results[3].size, std::nullopt) << "one sign at most";

    // An element that is no object spoils the whole answer: the 3 also takes the valid entry
    // before it along. This is stricter than for an object with bad fields, which is skipped
    // alone.
    for (const char* answer :
         {"", "not json", "[]", R"({"results":{}})", R"({"results":[{"bundleId":"a","version":"1"},3]})",
          R"({"results":"x"})", R"({"other":[]})", "\x89PNG"})
        EXPECT_TRUE(AppStoreLookup::parse(answer).empty()) << answer;
}

TEST(UpdateRun, OpensTheStorePageOfOneAppElseItsUpdates)
{
    EXPECT_EQ(UpdateRun::storeURL({497799835}).string(), "macappstore://apps.apple.com/app/id497799835");
    // Exactly one known number opens a product page. An unknown number, two numbers or none at all
    // lead to the updates page.
    EXPECT_EQ(UpdateRun::storeURL({std::nullopt}).string(), "macappstore://showUpdatesPage");
    EXPECT_EQ(UpdateRun::storeURL({1, 2}).string(), "macappstore://showUpdatesPage");
    EXPECT_EQ(UpdateRun::storeURL({}).string(), "macappstore://showUpdatesPage");
    EXPECT_EQ(UpdateRun::brewArguments("editor"), (std::vector<std::string>{"upgrade", "--cask", "editor", "--yes"}));
}

TEST(Homebrew, ReadsInstalledCasksAndTheirApps)
{
    // Artifacts that are no objects, such as "x" and [1], are passed over. Entries whose token is
    // missing, is no text, starts with a hyphen or holds shell characters are dropped whole.
    const auto casks = Homebrew::casks(R"({"formulae":[],"casks":[
        {"token":"editor","artifacts":[{"app":["Editor.app"],"target":"/Applications/Editor.app"},{"zap":[]},"x",[1]]},
        {"token":"driver","artifacts":[{"pkg":["Driver.pkg"]},{"uninstall":[]}]},
        {"token":"setup","artifacts":[{"installer":[{"script":"x"}]},{"app":["S.app"],"target":"/Applications/S.app"}]},
        {"token":"no-target","artifacts":[{"app":["N.app"]},{"app":["M.app"],"target":7}]},
        {"token":"plain"},
        {"token":7},
        {"artifacts":[]},
        {"token":"x;rm -rf ~","artifacts":[{"app":["E.app"],"target":"/Applications/E.app"}]},
        {"token":"-rf"}]})");
    // The last member is true for a cask with a pkg or installer artifact, even if it also places
    // an app, as setup does. Paths come from target alone, so an app without a text there adds
    // none, but its cask is kept.
    const std::vector<Homebrew::Cask> expected{
        {"editor", {ItemPath("/Applications/Editor.app")}, false},
        {"driver", {}, true},
        {"setup", {ItemPath("/Applications/S.app")}, true},
        {"no-target", {}, false},
        {"plain", {}, false},
    };
    EXPECT_EQ(casks, expected);
    for (const char* answer :
         {"", "{}", R"({"casks":{}})", R"({"casks":[{"token":"a"},1]})", "[1]", R"({"casks":null})"})
        EXPECT_TRUE(Homebrew::casks(answer).empty()) << answer;
}

TEST(Homebrew, ReadsOutdatedCasks)
{
    const auto outdated = Homebrew::outdated(R"({"formulae":[],"casks":[
        {"name":"editor","installed_versions":["1.0","1.1"],"current_version":"1.2"},
        {"name":"bare","current_version":"3"},
        {"name":"odd","installed_versions":["1",2],"current_version":"3"},
        {"name":"empty","installed_versions":[],"current_version":""},
        {"current_version":"9"},
        {"name":"twice","installed_versions":["1"],"current_version":"2"},
        {"name":"twice","installed_versions":["1"],"current_version":"5"}]})");
    // The last installed version counts, so editor goes from 1.1 to 1.2. A missing list, or one
    // with an element that is no text, leaves the old version empty. An empty new version drops
    // the entry, and a repeated name keeps its later entry, here 5.
    const std::map<std::string, Homebrew::Outdated> expected{
        {"editor", {"1.1", "1.2"}}, {"bare", {"", "3"}}, {"odd", {"", "3"}}, {"twice", {"1", "5"}}};
    EXPECT_EQ(outdated, expected);
    for (const char* answer : {"", "{}", R"({"casks":[1]})", R"({"casks":"x"})"})
        EXPECT_TRUE(Homebrew::outdated(answer).empty()) << answer;
}

TEST(Homebrew, MatchesAnAppToTheFirstOutdatedCaskThatInstalledIt)
{
    // All three casks claim the same app. The one called current is skipped because it is not in
    // the outdated map, and first then wins by its place in the list.
    const std::vector<Homebrew::Cask> casks{{"current", {ItemPath("/Applications/A.app")}, false},
                                            {"first", {ItemPath("/Applications/A.app")}, false},
                                            {"second", {ItemPath("/Applications/A.app")}, true}};
    const std::map<std::string, Homebrew::Outdated> outdated{{"first", {"1", "2"}}, {"second", {"1", "2"}}};
    AppIdentity app;
    app.path = ItemPath("/Applications/A.app");
    // This has to stop the test on failure, since the next line reads through the pointer.
    ASSERT_NE(Homebrew::cask(app, casks, outdated), nullptr);
    EXPECT_EQ(Homebrew::cask(app, casks, outdated)->token, "first");
    app.path = ItemPath("/Applications/B.app");
    EXPECT_EQ(Homebrew::cask(app, casks, outdated), nullptr);
}

TEST(Homebrew, WritesTheTerminalCommandOnlyForAPlainToken)
{
    EXPECT_EQ(Homebrew::terminalCommand("editor@beta"), "brew upgrade --cask editor@beta");
    EXPECT_EQ(Homebrew::terminalCommand("font-fira_code+nerd.2"), "brew upgrade --cask font-fira_code+nerd.2");
    // A terminal hands its line to a shell, so spaces, quotes, line breaks and substitutions are
    // refused, not quoted. A leading hyphen would be read as an option, and letters outside ASCII
    // are refused too.
    for (const char* token : {"x;rm -rf ~", "", "-rf", "a b", "$(id)", "a`b`", "caf\xC3\xA9", "a\nb", "a'b"})
        EXPECT_EQ(Homebrew::terminalCommand(token), std::nullopt) << token;
}

TEST(Homebrew, AsksTheOutdatedQuestionOnlyAfterTheInfoQuestionWorked)
{
    std::vector<std::vector<std::string>> calls;
    std::vector<UpdateDoor::BrewRun> answers;
    // Both vectors are captured by reference, so each round below can swap the answers without
    // building a new function.
    const Homebrew::Brew brew = [&](const std::vector<std::string>& arguments, double limit, std::stop_token) {
        EXPECT_EQ(limit, 20);
        calls.push_back(arguments);
        std::optional<UpdateDoor::BrewRun> run;
        // The call is recorded first, so the first call has size 1 and takes answer 0. When the
        // answers run out the result stays empty, as if brew gave no run at all.
        if (calls.size() <= answers.size())
            run = answers[calls.size() - 1];
        return run;
    };
    answers = {{0, "{\"casks\":[]}"}, {0, "{}"}};
    const auto both = Homebrew::ask(brew);
    ASSERT_TRUE(both);
    EXPECT_EQ(platform::textOf(both->info), "{\"casks\":[]}");
    EXPECT_EQ(platform::textOf(both->outdated), "{}");
    // The order matters as well as the content: info is asked first, then outdated.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{Homebrew::infoArguments, Homebrew::outdatedArguments}));

    // The number of recorded calls picks the answer, so it must go back to zero before each round.
    // Otherwise the next call would look for answer 2.
    calls.clear();
    answers = {{1, "Error"}};
    EXPECT_EQ(Homebrew::ask(brew), std::nullopt);
    EXPECT_EQ(calls.size(), 1u);
    calls.clear();
    // The first answer is good here, yet a failed second one discards both. The caller gets a
    // complete pair or nothing.
    answers = {{0, "{}"}, {1, ""}};
    EXPECT_EQ(Homebrew::ask(brew), std::nullopt);
    calls.clear();
    answers = {};
    EXPECT_EQ(Homebrew::ask(brew), std::nullopt);
    EXPECT_EQ(calls.size(), 1u);
    // Calling an empty std::function throws bad_function_call, so ask must give no result instead
    // of letting that out.
    EXPECT_EQ(Homebrew::ask(Homebrew::Brew{}), std::nullopt);
}

TEST(SystemUpdate, CountsTheWaitingUpdates)
{
    using platform::PlistArray;
    using platform::PlistDictionary;
    const PlistArray two{PlistDictionary{}, PlistDictionary{}};
    // A list wins over the number, even an empty one: two entries beat 5, and none beats 3. The
    // number counts only when the list is missing or of another type, and a negative or
    // non-integer number gives 0.
    const std::pair<PlistDictionary, std::int64_t> cases[] = {
        {{{"RecommendedUpdates", two}, {"LastRecommendedUpdatesAvailable", std::int64_t(5)}}, 2},
        {{{"RecommendedUpdates", PlistArray{}}, {"LastRecommendedUpdatesAvailable", std::int64_t(3)}}, 0},
        {{{"LastRecommendedUpdatesAvailable", std::int64_t(1)}}, 1},
        {{{"RecommendedUpdates", std::string("x")}, {"LastRecommendedUpdatesAvailable", std::int64_t(4)}}, 4},
        {{{"LastRecommendedUpdatesAvailable", std::string("1")}}, 0},
        {{{"LastRecommendedUpdatesAvailable", std::int64_t(-2)}}, 0},
        {{}, 0},
    };
    for (const auto& [preferences, expected] : cases)
        EXPECT_EQ(SystemUpdate::pending(preferences), expected);
    // The same object comes back on both calls, so a reference to it can be compared by address.
    EXPECT_EQ(&SystemUpdate::macOSApp(), &SystemUpdate::macOSApp());
    EXPECT_EQ(SystemUpdate::macOSApp().bundleID, "com.apple.macos");
    EXPECT_TRUE(SystemUpdate::macOSApp().isApple());
    EXPECT_EQ(SystemUpdate::settingsURL().string(),
              "x-apple.systempreferences:com.apple.Software-Update-Settings.extension");
    EXPECT_EQ(SystemUpdate::plistPath(Roots::under(ItemPath("/mac"))).string(),
              "/mac/Library/Preferences/com.apple.SoftwareUpdate.plist");
}
