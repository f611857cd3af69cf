// The rows of what goes in the summary pane, over a model in memory: ticks reach the rows they change
// and no other, in place, whatever state their kind is in.
#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/SummaryPane/RemovedRowsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace uninstall;
using quick::RemovedRowsModel;

constexpr double rowsNow = 1'790'000'000;

/// A plan of Foo with four caches and two support files, what goes shown.
struct RowsScene {
    // Declared first and so destroyed last: the folder is still there while the pane and then the
    // model's pointer go.
    testsupport::TempFolder state;
    std::shared_ptr<UninstallModel> model;
    std::unique_ptr<quick::SummaryPaneModel> pane;
    std::vector<ItemPath> caches, support;

    RowsScene()
    {
        auto fs = std::make_shared<MemoryFileSystem>(platform::Date{rowsNow});
        Places::Parts env;
        env.fs = fs;
        env.roots = Roots::under(ItemPath("/"));
        env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{rowsNow}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.helper.status = [] { return HelperAccess::Status::off; };
        model = UninstallModel::make(
            tessary::ui::AppContext::make("com.example.uninstall.rows", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state.path().string()}, true),
            std::move(env), std::make_shared<ManualExecutor>());
        AppIdentity app;
        app.name = "Foo";
        app.path = ItemPath("/Applications/Foo.app");
        app.bundleID = "com.example.foo";
        std::vector<Match> items;
        Match bundle;
        bundle.path = app.path;
        bundle.kind = Kind::bundle;
        bundle.reason = Reason::theApp();
        items.push_back(bundle);
        const auto add = [&](const std::string& path, Kind kind, std::vector<ItemPath>& into) {
            Match match;
            match.path = ItemPath(path);
            match.kind = kind;
            match.size = 1000;
            match.reason = Reason::exactID("com.example.foo");
            // Copied out first, since the move below may leave the match without its path.
            into.push_back(match.path);
            items.push_back(std::move(match));
        };
        // caches[i] and support[i] hold the path of the file numbered i, so the test can name a
        // file by its index.
        for (int index = 0; index < 4; ++index)
            add("/Users/me/Library/Caches/com.example.foo/cache-" + std::to_string(index), Kind::caches, caches);
        for (int index = 0; index < 2; ++index)
            add("/Users/me/Library/Application Support/com.example.foo/data-" + std::to_string(index), Kind::support,
                support);
        model->plan.set(Plan(Purpose::uninstall, {app}, std::move(items)));
        model->showRemoved.set(true);
        pane = std::make_unique<quick::SummaryPaneModel>(model);
    }
    RemovedRowsModel& rows() { return *pane->removedRows(); }
};

/// Each file row's tick against the plan's, and the rows' paths in order; a kind's row is "kind".
std::vector<std::string> shownRows(RowsScene& scene)
{
    std::vector<std::string> shown;
    for (const RemovedRowsModel::Row& row : scene.rows().rows()) {
        if (!row.path) {
            shown.push_back("kind");
            continue;
        }
        // A mismatch is recorded without stopping the walk, so each call also checks the file
        // rows' ticks while it gathers names. The plan is dereferenced here, so one must be set.
        EXPECT_EQ(row.ticked, scene.model->plan()->isTicked(*row.path)) << row.path->string();
        shown.push_back(row.path->name());
    }
    return shown;
}

TEST(RemovedRows, ATickChangesItsFileAndItsKindInPlaceInEveryStateOfTheKind)
{
    RowsScene scene;
    // Declared after the scene, so it goes before the rows it watches. Fatal aborts the program at
    // the first break of the item model's contract.
    QAbstractItemModelTester tester(&scene.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    scene.pane->toggleKindOpen(rawValue(RemovalKind::caches));
    const std::vector<std::string> open{"kind", "kind", "cache-0", "cache-1", "cache-2", "cache-3", "kind"};
    // The row numbers below rest on this layout: row 0 is the bundle's kind, 1 the caches' kind, 2
    // to 5 the four caches and 6 the closed support kind. Any other layout ends the test here.
    ASSERT_EQ(shownRows(scene), open);

    // The spies start only now, so rows inserted by opening the caches do not count against the
    // steps.
    QSignalSpy changed(&scene.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&scene.rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&scene.rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&scene.rows(), &QAbstractItemModel::modelReset);
    struct Step {
        const char* what;
        std::function<void()> change;
        /// The rows told as changed, in order.
        std::vector<int> told;
    };
    // Each step starts from the plan the one before left. With caches[2], at row 4, already off,
    // turning off 0, 1 and 3 tells rows 2, 3 and 5 and the kind at row 1, but not 4. The flag
    // given to untickMatch is the tick to set, so true turns caches on again; caches[1] is on by
    // then, so row 3 is not told.
    const Step steps[] = {
        {"one cache off: the kind is mixed", [&] { scene.model->tickMatch(scene.caches[2], false); }, {1, 4}},
        {"the rest off: the kind is off",
         [&] {
             scene.model->untickMatch({scene.caches[0], scene.caches[1], scene.caches[3]}, false);
         },
         {1, 2, 3, 5}},
        {"one back on", [&] { scene.model->tickMatch(scene.caches[1], true); }, {1, 3}},
        {"all on again", [&] { scene.model->untickMatch(scene.caches, true); }, {1, 2, 4, 5}},
        {"a support file off: only its closed kind", [&] { scene.model->tickMatch(scene.support[0], false); }, {6}},
        {"the same plan again", [&] { scene.model->plan.set(*scene.model->plan()); }, {}},
    };
    for (const Step& step : steps) {
        changed.clear();
        step.change();
        // Refreshed by hand, as nothing here turns the model's ManualExecutor.
        scene.pane->refresh();
        std::vector<int> told;
        // A signal covers a range of rows, from its first index to its second. Spread out, ranges
        // 2 to 3 and 5 to 5 give 2, 3, 5, just as three single signals would, while a row told
        // twice or out of order fails.
        for (const auto& signal : changed)
            for (int row = signal[0].value<QModelIndex>().row(); row <= signal[1].value<QModelIndex>().row(); ++row)
                told.push_back(row);
        EXPECT_EQ(told, step.told) << step.what;
        EXPECT_EQ(shownRows(scene), open) << step.what;
    }
    EXPECT_EQ(inserted.size() + removed.size() + resets.size(), 0);

    // data-0 was unticked while its kind was closed; shownRows now checks that its new row shows
    // the plan's tick.
    scene.pane->toggleKindOpen(rawValue(RemovalKind::support));
    EXPECT_EQ(shownRows(scene), (std::vector<std::string>{"kind", "kind", "cache-0", "cache-1", "cache-2", "cache-3",
                                                          "kind", "data-0", "data-1"}));
    scene.pane->toggleKindOpen(rawValue(RemovalKind::caches));
    EXPECT_EQ(shownRows(scene), (std::vector<std::string>{"kind", "kind", "kind", "data-0", "data-1"}));
    // Opening and closing may insert and remove rows, so only resets are still ruled out.
    EXPECT_EQ(resets.size(), 0);
}

} // namespace
