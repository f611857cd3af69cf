/*
 * Checks the Trash watcher against real folders on disk while time is a plain number moved by the
 * tests, so waits of many seconds pass at once. A typical test builds a scene, starts the watcher,
 * changes the folder, calls rescan by hand to announce the change, and lets runUntil tick the
 * clock onwards. Offers come out as recorded notices, or as lines of a report file when one was
 * given, and opened URLs land in a list. What is in the folder before start counts as old, so the
 * order of put and start matters.
 */
#include "Binsentry/Watcher.h"

#include "UninstallCore/wayin/WayIn.h"
#include "platform/files/FolderWatch.h"
#include "platform/json/JSON.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using binsentry::Watcher;
using uninstall::ItemPath;
namespace fs = std::filesystem;

// Keeps posted notices in their order instead of showing them. The click handler is dropped, so
// the click test calls the watcher's open itself.
class PostedNotices : public tessary::Notifier {
public:
    void post(const tessary::Notice& notice) override { posted.push_back(notice); }
    void onClick(Click) override {}
    std::vector<tessary::Notice> posted;
};

// A Trash folder on the disk, a clock moved by hand and the watcher over both, ticked as the program
// ticks it: once a second.
struct TrashScene {
    testsupport::TempFolder temp;
    // Initialised from temp, so it must stay declared after it. A test may point it elsewhere, but
    // only before start, which hands the path to the watcher.
    fs::path trash = temp.folder("Trash");
    double clock = 0;
    std::shared_ptr<PostedNotices> notices = std::make_shared<PostedNotices>();
    std::vector<std::string> opened;
    // Declared last and so destroyed first, while the clock, the notices and the list its
    // callbacks use still exist.
    std::unique_ptr<Watcher> watcher;

    void start(std::optional<std::string> report = std::nullopt)
    {
        // The clock and open callbacks capture this scene by its address, so the scene must not be
        // moved once started.
        watcher = std::make_unique<Watcher>(
            ItemPath(trash.string()), std::move(report),
            binsentry::WatcherCalls{.now = [this] { return platform::Date{clock}; },
                                    .list = platform::files::entryNames,
                                    .notifier = notices,
                                    .open = [this](const platform::URL& url) { opened.push_back(url.string()); }});
    }
    // Moves the clock to `to`, ticking at every whole second on the way.
    void runUntil(double to)
    {
        // From 0 to 5.9 this ticks at 1, 2, 3, 4 and 5 and leaves the clock at 5.9. A following
        // call with 6 ticks once more, at 6, because the next whole second is taken from the floor
        // of the clock.
        while (std::floor(clock) + 1 <= to) {
            clock = std::floor(clock) + 1;
            watcher->tick();
        }
        clock = to;
    }
    // Every entry is made as a folder, even "Doc.pdf", and a nested name such as "dir/Inner.app"
    // makes its parent too. The watcher learns of it only at a rescan or a tick.
    void put(const std::string& name) { fs::create_directories(trash / name); }
    void take(const std::string& name) { fs::remove_all(trash / name); }
    std::vector<std::string> offered() const
    {
        std::vector<std::string> titles;
        // A notice's id is the full path of the app; its last part is enough to compare. Order of
        // posting and repeats are kept, so a second offer of the same app shows.
        for (const auto& notice : notices->posted)
            titles.push_back(ItemPath(notice.id).name());
        return titles;
    }
};

} // namespace

TEST(Watcher, OffersAnAppOnceItHasStayedFiveSecondsAndNeverWhatWasThereBefore)
{
    TrashScene scene;
    scene.put("Old.app");
    scene.start();
    scene.runUntil(1);
    scene.put("Foo.APP");
    scene.watcher->rescan();
    // Foo.APP came at 1, so the last tick here, at 5, finds it only four seconds old. The tick at
    // 6 completes the five.
    scene.runUntil(5.9);
    EXPECT_TRUE(scene.notices->posted.empty());
    scene.runUntil(6);
    ASSERT_EQ(scene.notices->posted.size(), 1u);
    const tessary::Notice& notice = scene.notices->posted.front();
    const ItemPath foo((scene.trash / "Foo.APP").string());
    EXPECT_EQ(notice.id, foo.string());
    EXPECT_EQ(notice.title, "Foo is in the Trash");
    EXPECT_EQ(notice.body, "Its settings and other files are still on your Mac. Click to see them in Uninstall.");
    const auto info = platform::json::parse(notice.userInfo);
    ASSERT_TRUE(info && info->contains("url"));
    const auto url = platform::URL::parse(info->at("url").get<std::string>());
    ASSERT_TRUE(url);
    EXPECT_EQ(uninstall::WayIn::parse(*url), uninstall::WayIn::trashed(foo));
    // Once only, for as long as it stays.
    scene.watcher->rescan();
    scene.runUntil(30);
    EXPECT_EQ(scene.notices->posted.size(), 1u);
}

TEST(Watcher, FollowsArrivalsAndDeparturesByName)
{
    // The clock runs to `at` first; then come the puts, the takes and the renames, and one rescan
    // shows the watcher their joint outcome.
    struct Step {
        double at;
        std::vector<std::string> put;
        std::vector<std::string> take;
        std::vector<std::pair<std::string, std::string>> renamed = {};
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> offered;
    };
    // Traced for the app that goes out and back: in at 1, offered at 6, gone at 7, in again at 8
    // and offered a second time at 13. Forgetting a name when it leaves is what makes the second
    // offer possible.
    const Case cases[] = {
        {"in and out within 3 s", {{1, {"Foo.app"}, {}}, {4, {}, {"Foo.app"}}}, {}},
        {"offered, out and back",
         {{1, {"Foo.app"}, {}}, {7, {}, {"Foo.app"}}, {8, {"Foo.app"}, {}}},
         {"Foo.app", "Foo.app"}},
        {"two together, in path order", {{1, {"B.app", "A.app"}, {}}}, {"A.app", "B.app"}},
        {"documents, plain folders and apps in folders",
         {{1, {"Doc.pdf", "dir/Inner.app", "app", "x.app.zip"}, {}}},
         {}},
        {"renamed after its offer",
         {{1, {"Foo.app"}, {}}, {8, {}, {}, {{"Foo.app", "Bar.app"}}}},
         {"Foo.app", "Bar.app"}},
        {"renamed while waiting waits anew",
         {{1, {"Foo.app"}, {}}, {4, {}, {}, {{"Foo.app", "Bar.app"}}}},
         {"Bar.app"}},
    };
    for (const auto& c : cases) {
        TrashScene scene;
        scene.start();
        std::vector<double> offeredAt;
        for (const auto& step : c.steps) {
            scene.runUntil(step.at);
            for (const auto& name : step.put)
                scene.put(name);
            for (const auto& name : step.take)
                scene.take(name);
            for (const auto& [from, to] : step.renamed)
                fs::rename(scene.trash / from, scene.trash / to);
            scene.watcher->rescan();
        }
        // The latest step is at 8, so by 30 every wait has long run out and a surplus offer would
        // show as well.
        scene.runUntil(30);
        EXPECT_EQ(scene.offered(), c.offered) << c.name;
    }
}

TEST(Watcher, AFolderThatCannotBeListedCountsAsEmpty)
{
    TrashScene scene;
    // This folder does not exist yet, so the watcher starts from a listing that fails. Foo.app,
    // made at 1, is then an arrival and not something that was there before.
    scene.trash = scene.temp / "Later";
    scene.start();
    scene.runUntil(1);
    fs::create_directories(scene.trash / "Foo.app");
    scene.watcher->rescan();
    scene.runUntil(7);
    EXPECT_EQ(scene.offered(), std::vector<std::string>{"Foo.app"});
    // Gone, every name is forgotten; back, every app in it is new again.
    fs::rename(scene.trash, scene.temp / "Away");
    // Without a rescan between the two renames the watcher would see the same name before and
    // after, and there would be no second offer.
    scene.watcher->rescan();
    EXPECT_TRUE(scene.watcher->known().empty());
    fs::rename(scene.temp / "Away", scene.trash);
    scene.watcher->rescan();
    scene.runUntil(20);
    EXPECT_EQ(scene.offered(), (std::vector<std::string>{"Foo.app", "Foo.app"}));
}

TEST(Watcher, WithAReportFileWritesOneLinePerAppAndNeverNotifies)
{
    TrashScene scene;
    const fs::path report = scene.temp / "report";
    scene.start(report.string());
    scene.runUntil(1);
    scene.put("Foo.app");
    // The line break in this name must come out escaped, or one app would give two lines and the
    // second would pass for an offer of B.app.
    scene.put("A.app\noffer B.app");
    scene.watcher->rescan();
    scene.runUntil(10);
    EXPECT_EQ(testsupport::contentOf(report), "offer A.app\\x0aoffer B.app\noffer Foo.app\n");
    // Arrives at 10, after the first two lines were written, which shows that a later line is
    // added behind them and does not replace the file.
    scene.put("Bar.app");
    scene.watcher->rescan();
    scene.runUntil(20);
    EXPECT_EQ(testsupport::contentOf(report), "offer A.app\\x0aoffer B.app\noffer Foo.app\noffer Bar.app\n");
    EXPECT_TRUE(scene.notices->posted.empty());
}

TEST(Watcher, AReportLineThatCannotBeWrittenIsDroppedAndNothingIsReplaced)
{
    TrashScene scene;
    const fs::path target = scene.temp.write("target", "kept\n");
    const fs::path link = scene.temp / "report";
    // The report path is a link to a file with content. The line must neither be written through
    // the link nor put a new file in its place.
    fs::create_symlink(target, link);
    scene.start(link.string());
    scene.put("Foo.app");
    scene.watcher->rescan();
    scene.runUntil(10);
    EXPECT_EQ(testsupport::contentOf(target), "kept\n");
    EXPECT_TRUE(fs::is_symlink(link));

    // A report in a folder that does not exist: nothing is written anywhere, nothing fails.
    TrashScene missing;
    missing.start((missing.temp / "no/such/report").string());
    missing.put("Foo.app");
    missing.watcher->rescan();
    missing.runUntil(10);
    EXPECT_FALSE(fs::exists(missing.temp / "no"));
}

TEST(Watcher, ANameThatIsNotUTF8GetsNoNotice)
{
    TrashScene scene;
    scene.start();
    // The bytes ff and fe never occur in UTF-8. Good.app beside it shows that such a name is
    // passed over without holding up the others.
    scene.put("\xff\xfe.app");
    scene.put("Good.app");
    scene.watcher->rescan();
    scene.runUntil(10);
    EXPECT_EQ(scene.offered(), std::vector<std::string>{"Good.app"});
}

TEST(Watcher, AClickOpensOnlyAURLThatUninstallReads)
{
    TrashScene scene;
    scene.start();
    // Only builds the notice; the app need not exist in the folder. The space in its name has to
    // survive being put into a URL and read back.
    const auto notice = Watcher::notice(ItemPath((scene.trash / "My App.app").string()));
    ASSERT_TRUE(notice);
    const std::pair<std::string, bool> cases[] = {
        {notice->userInfo, true},
        {R"({"url":"https://x"})", false},
        {R"({"url":"harrowly-uninstall://leftovers?path=relative.app"})", false},
        {R"({"url":5})", false},
        {R"({"url":["harrowly-uninstall://app?id=com.example.a"]})", false},
        {R"({})", false},
        {R"("harrowly-uninstall://app?id=com.example.a")", false},
        {"not json", false},
        {"", false},
    };
    // Refused are text that is no JSON, JSON that is no object, a missing url or one that is no
    // string, a foreign scheme, and the right scheme with a relative path.
    for (const auto& [userInfo, opens] : cases) {
        scene.opened.clear();
        scene.watcher->open(userInfo);
        EXPECT_EQ(scene.opened.size(), opens ? 1u : 0u) << userInfo;
    }
    scene.opened.clear();
    scene.watcher->open(notice->userInfo);
    ASSERT_EQ(scene.opened.size(), 1u);
    const auto url = platform::URL::parse(scene.opened.front());
    ASSERT_TRUE(url);
    EXPECT_EQ(uninstall::WayIn::parse(*url), uninstall::WayIn::trashed(ItemPath(notice->id)));
}
