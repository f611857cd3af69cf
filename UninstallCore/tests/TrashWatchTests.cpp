/*
 * Checks the watch that offers an app some time after it lands in the Trash. Arrivals and removals
 * are fed in as events with explicit times, and due is then asked at a chosen time, so no test has
 * to wait. An app passes from pending to offered when due returns it, and a removal event clears
 * it from either state. The last test runs random events against a simple model of that rule.
 */
#include "UninstallCore/trashwatch/TrashWatch.h"

#include <gtest/gtest.h>

#include <random>

using namespace uninstall;
using platform::Date;

namespace {

const ItemPath trash("/Users/ann/.Trash");
// Not a whole number of seconds, so the checks at exactly five seconds also cover a start time
// whose fraction has no exact binary form.
const Date dropTime = Date::fromReferenceDate(700'000'000.3);

ItemPath inTrash(std::string_view name) { return trash.appending(name); }

std::vector<std::string> pathTexts(const std::vector<ItemPath>& paths)
{
    std::vector<std::string> result;
    for (const auto& path : paths)
        result.push_back(path.string());
    return result;
}

} // namespace

// due is more than a question: it moves what it returns from pending to offered, which is why
// asking again at six seconds gives nothing.
TEST(TrashWatch, OffersAnAppOnceItHasStayedFiveSeconds)
{
    TrashWatch watch(trash);
    watch.handle(TrashWatch::Event::added(inTrash("Editor.app")), dropTime);
    EXPECT_TRUE(watch.due(dropTime.adding(4.9)).empty());
    EXPECT_EQ(pathTexts(watch.due(dropTime.adding(5.0))), std::vector<std::string>{"/Users/ann/.Trash/Editor.app"});
    EXPECT_TRUE(watch.due(dropTime.adding(6)).empty());
    EXPECT_TRUE(watch.pending().empty());
    EXPECT_EQ(watch.offered(), std::set{inTrash("Editor.app")});

    // The limit is inclusive: waiting exactly the delay is enough, 4.999 seconds is not.
    EXPECT_TRUE(TrashWatch::isDue(dropTime, dropTime.adding(TrashWatch::delay)));
    EXPECT_FALSE(TrashWatch::isDue(dropTime, dropTime.adding(4.999)));
}

TEST(TrashWatch, AnAppTakenBackWithinTheWaitIsNeverOffered)
{
    TrashWatch watch(trash);
    watch.handle(TrashWatch::Event::added(inTrash("Editor.app")), dropTime);
    watch.handle(TrashWatch::Event::removed(inTrash("Editor.app")), dropTime.adding(2));
    // Five seconds after the arrival it would have been due, but the removal at two seconds has
    // ended the wait.
    EXPECT_TRUE(watch.due(dropTime.adding(5)).empty());
    EXPECT_TRUE(watch.due(dropTime.adding(60)).empty());
}

TEST(TrashWatch, SeveralDueAppsComeInPathOrder)
{
    TrashWatch watch(trash);
    for (const char* name : {"Zed.app", "Alpha.app", "Mid.app"})
        watch.handle(TrashWatch::Event::added(inTrash(name)), dropTime);
    // Has its own wait: at five seconds it has stayed two, so it is left for the question at
    // eight.
    watch.handle(TrashWatch::Event::added(inTrash("Late.app")), dropTime.adding(3));
    EXPECT_EQ(pathTexts(watch.due(dropTime.adding(5))),
              (std::vector<std::string>{"/Users/ann/.Trash/Alpha.app", "/Users/ann/.Trash/Mid.app",
                                        "/Users/ann/.Trash/Zed.app"}));
    EXPECT_EQ(pathTexts(watch.due(dropTime.adding(8))), std::vector<std::string>{"/Users/ann/.Trash/Late.app"});
}

// The .app extension matches in either case, but the Trash folder's own path is compared with
// case, so ".trash" does not count. The app must lie directly in the folder, not in a subfolder.
TEST(TrashWatch, OnlyAppsDirectlyInTheTrashCount)
{
    const std::pair<ItemPath, bool> cases[] = {
        {inTrash("Editor.APP"), true},
        {inTrash("Editor.app.zip"), false},
        {inTrash("Notes.txt"), false},
        {inTrash("Folder"), false},
        {inTrash("Folder/Editor.app"), false},
        {ItemPath("/Users/ann/Editor.app"), false},
        {ItemPath("/Users/ann/.trash/Editor.app"), false},
    };
    for (const auto& [path, offered] : cases) {
        // A new watch for each case, so an earlier path cannot add to the count.
        TrashWatch watch(trash);
        watch.handle(TrashWatch::Event::added(path), dropTime);
        EXPECT_EQ(watch.due(dropTime.adding(10)).size(), offered ? 1u : 0u) << path.string();
    }
}

TEST(TrashWatch, AddingAgainRestartsTheWaitUnlessOffered)
{
    TrashWatch watch(trash);
    const ItemPath app = inTrash("Editor.app");
    watch.handle(TrashWatch::Event::added(app), dropTime);
    watch.handle(TrashWatch::Event::added(app), dropTime.adding(3));
    // Seven seconds after the first arrival but four after the second, which is the one that
    // counts. At eight the five seconds are complete.
    EXPECT_TRUE(watch.due(dropTime.adding(7)).empty());
    EXPECT_EQ(watch.due(dropTime.adding(8)).size(), 1u);

    // Offered: a repeated arrival changes nothing until the app leaves the Trash.
    watch.handle(TrashWatch::Event::added(app), dropTime.adding(9));
    EXPECT_TRUE(watch.pending().empty());
    EXPECT_TRUE(watch.due(dropTime.adding(20)).empty());

    // Put back, then trashed again: offered again five seconds after the new arrival.
    watch.handle(TrashWatch::Event::removed(app), dropTime.adding(21));
    // Leaving the Trash clears the offered mark; without that the arrival at 30 would be ignored
    // like the one at 9.
    EXPECT_TRUE(watch.offered().empty());
    watch.handle(TrashWatch::Event::added(app), dropTime.adding(30));
    EXPECT_TRUE(watch.due(dropTime.adding(34)).empty());
    EXPECT_EQ(watch.due(dropTime.adding(35)).size(), 1u);

    // Removing what was never added changes nothing.
    watch.handle(TrashWatch::Event::removed(inTrash("Other.app")), dropTime.adding(36));
    EXPECT_EQ(watch.offered(), std::set{app});
}

TEST(TrashWatch, AnyEventsLeaveTheWatchConsistent)
{
    // Random arrivals, removals and questions over a few paths, some not in the Trash, with times
    // that may run backwards: a path is never both pending and offered, and never offered twice
    // without leaving in between.
    const std::vector<ItemPath> paths = {inTrash("A.app"),
                                         inTrash("b.APP"),
                                         inTrash("C.txt"),
                                         inTrash("D/E.app"),
                                         ItemPath("/"),
                                         trash,
                                         ItemPath("/Users/ann/.Trash/../X.app")};
    // The fixed seed gives the same sequence in each run, so a failing step can be reached again.
    std::mt19937 random(7);
    TrashWatch watch(trash);
    // The model the watch is compared with: a path goes in when it is offered and comes out when
    // it is removed.
    std::set<ItemPath> offeredSinceArrival;
    for (int step = 0; step < 5000; ++step) {
        const ItemPath& path = paths[random() % paths.size()];
        // Between 0 and 39.99 seconds after the drop, drawn anew at each step, so a later step can
        // carry an earlier time.
        const Date when = dropTime.adding(static_cast<double>(random() % 4000) / 100.0);
        switch (random() % 3) {
        case 0:
            watch.handle(TrashWatch::Event::added(path), when);
            break;
        case 1:
            watch.handle(TrashWatch::Event::removed(path), when);
            // Erasing a path that was not offered does nothing, just as such a removal must leave
            // the watch's offered set alone.
            offeredSinceArrival.erase(path);
            break;
        default:
            // insert reports false for a path already in the model, which means it was offered
            // twice with no removal in between.
            for (const auto& due : watch.due(when))
                EXPECT_TRUE(offeredSinceArrival.insert(due).second) << due.string() << " offered twice";
        }
        for (const auto& offered : watch.offered())
            ASSERT_FALSE(watch.pending().contains(offered)) << offered.string();
        // Compared after each step, not just at the end, so a mismatch shows up at the event that
        // caused it.
        EXPECT_EQ(watch.offered(), offeredSinceArrival);
    }
}
