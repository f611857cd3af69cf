/*
 * Checks the suggestions pane from its data to its effect on the model. The first tests call
 * functions that pick the cards, word them and choose the note and progress line, with the
 * suggestions built by hand. The last test opens cards on an AppsScene and follows the writes to
 * the app list through a field listener. Opening a card changes state that later calls start from,
 * so the order of the steps in that test matters.
 */
#include "Uninstall/views/Suggestions/Suggestions.h"

#include "Uninstall/views/AppsArea/AppsArea.h"
#include "Uninstall/views/tests/AppsScene.h"
#include "UninstallCore/leftovers/SureLeftovers.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;
using viewtests::AppsScene;
using viewtests::sceneApp;

namespace {

// The identifier goes into both the path and the reason, so two calls with the same id give two
// matches for one removed app.
Match suggestionLeftover(const std::string& id)
{
    Match match;
    match.path = ItemPath("/Users/me/Library/Caches/" + id);
    match.kind = Kind::caches;
    match.reason = Reason::leftover(id);
    return match;
}

} // namespace

TEST(SuggestionsPane, ShowsOnlySureLeftoversNotOpenedAndCopiesInTheModelsOrder)
{
    // The two kinds that get no card stand between those that do, so the result shows a filter
    // that keeps the given order rather than a sort.
    const std::vector<Suggestion> suggestions{
        {.kind = SuggestionKind::copies},         {.kind = SuggestionKind::largest},
        {.kind = SuggestionKind::otherLeftovers}, {.kind = SuggestionKind::notOpened},
        {.kind = SuggestionKind::sureLeftovers},
    };
    EXPECT_EQ(viewtests::fieldOf(shownSuggestions(suggestions), &Suggestion::kind),
              (std::vector{SuggestionKind::copies, SuggestionKind::notOpened, SuggestionKind::sureLeftovers}));
    EXPECT_TRUE(
        shownSuggestions({{.kind = SuggestionKind::largest}, {.kind = SuggestionKind::otherLeftovers}}).empty());
}

TEST(SuggestionsPane, CardsTellTheirKindAppsAndSize)
{
    // Sizes are worded in decimal units: 2'500'000 bytes read as 2.5 MB.
    const Suggestion notOpened{
        .kind = SuggestionKind::notOpened, .apps = {sceneApp("A"), sceneApp("B"), sceneApp("C")}, .size = 2'500'000};
    EXPECT_EQ(cardFacts(notOpened, nullptr), (CardFacts{.kind = SuggestionKind::notOpened,
                                                        .symbol = "moon.zzz",
                                                        .title = "Not opened in 3 months",
                                                        .detail = "3 apps",
                                                        .size = "2.5 MB",
                                                        .removable = false,
                                                        .openName = "Show Not opened in 3 months"}));
    const CardFacts copies = cardFacts({.kind = SuggestionKind::copies, .apps = {sceneApp("A")}}, nullptr);
    EXPECT_EQ(copies.detail, "1 app");
    EXPECT_EQ(copies.symbol, "square.on.square");

    // The leftovers card names the removed apps, by the rule of sure leftovers.
    const Suggestion sure{.kind = SuggestionKind::sureLeftovers,
                          .leftovers = std::vector{suggestionLeftover("com.example.gone"),
                                                   suggestionLeftover("com.example.gone"),
                                                   suggestionLeftover("com.example.other")},
                          .size = 4096};
    // With no rule there is nothing to name the apps by, so the detail stays empty while the title
    // and the remove button remain.
    const CardFacts withoutRule = cardFacts(sure, nullptr);
    EXPECT_EQ(withoutRule.detail, "");
    EXPECT_TRUE(withoutRule.removable);
    EXPECT_EQ(withoutRule.title, "Left by apps you removed");
    // The rule knows each removed app by identifier and name. Three leftovers carry two
    // identifiers, so the detail lists two names, with Gone App once.
    const SureLeftovers rule(std::make_shared<MemoryFileSystem>(platform::Date{viewtests::sceneNow}),
                             Roots::under(ItemPath("/")), InstalledApps(), platform::Date{viewtests::sceneNow},
                             {RemovedApp{.id = "com.example.gone", .name = "Gone App"},
                              RemovedApp{.id = "com.example.other", .name = "Other"}},
                             {}, nullptr, 501);
    EXPECT_EQ(cardFacts(sure, &rule).detail, "Gone App and Other");
}

TEST(SuggestionsPane, NoteAndProgressLine)
{
    // The note names each folder by its last component, so these paths read as A and B.
    const std::vector<ItemPath> unread{ItemPath("/Users/me/Library/A"), ItemPath("/Users/me/Library/B")};
    EXPECT_EQ(paneNote(false, {}), std::nullopt);
    EXPECT_EQ(paneNote(false, unread),
              (PaneNote{"clock.badge.exclamationmark", "Couldn't read A and B in time. What's in there isn't shown."}));
    EXPECT_EQ(paneNote(true, unread)->symbol, "network") << "the network note wins";

    // While the first argument is false the second makes no difference. Once it is true, the
    // second decides between the sizes line and no line at all.
    EXPECT_EQ(progressLine(false, true), "Looking for files left by apps that are gone");
    EXPECT_EQ(progressLine(false, false), "Looking for files left by apps that are gone");
    EXPECT_EQ(progressLine(true, false), "Still adding up sizes");
    EXPECT_EQ(progressLine(true, true), std::nullopt);
}

TEST(SuggestionsPane, OpeningACardShowsItsAppsOrTheLeftovers)
{
    AppsScene scene({sceneApp("Alpha"), sceneApp("Beta")});
    // A search is left in place so that the test can see the opened card clear it.
    writeSearch(*scene, "alp");
    std::vector<std::tuple<std::string, AppList::Group, AppList::Sort>> before;
    // The listener hears of a write before the value changes, so each entry holds the list as it
    // stood until then. The first entry still has the search "alp", the second has it cleared, and
    // the third has the new group with the old sort.
    const auto listener = scene->fields().listen([&](Field field) {
        if (field == Field::list)
            before.emplace_back(scene->list().search(), scene->list().group(), scene->list().sort());
    });
    openSuggestion(*scene, SuggestionKind::notOpened);
    // Detached here, so that the recorded entries belong to the first opening alone.
    scene->fields().ignore(listener);
    // Three writes: the search, the group, the sort, each seen in place by the next.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1], (std::tuple{std::string(), AppList::Group::all(), AppList::Sort::name}));
    EXPECT_EQ(before[2], (std::tuple{std::string(), AppList::Group::notOpenedLately(), AppList::Sort::name}));
    EXPECT_EQ(scene->list().sort(), AppList::Sort::size);
    EXPECT_EQ(showLabel(ShowChoice::reading(scene->list().group()), scene->list()), "Not Opened Lately (0)");
    EXPECT_EQ(scene->area(), Area::apps);

    // The sort is still by size from the first card. Opening the copies card replaces the search
    // and the group but writes no sort of its own.
    writeSearch(*scene, "b");
    openSuggestion(*scene, SuggestionKind::copies);
    EXPECT_EQ(scene->list().search(), "");
    EXPECT_EQ(scene->list().group(), AppList::Group::copies());
    EXPECT_EQ(scene->list().sort(), AppList::Sort::size) << "the sort stays";

    // Leftovers are not apps, so this card switches the area instead of filtering the app list.
    openSuggestion(*scene, SuggestionKind::sureLeftovers);
    EXPECT_EQ(scene->area(), Area::leftovers);
}
