// The result screen's lists over a model in memory: a move stopped at once lists every item it held,
// and the screen makes no row of them until its list shows it.
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/ResultScreen/ResultRowsModel.h"
#include "Uninstall/quick/ResultScreen/ResultScreenModel.h"
#include "Uninstall/quick/tests/FixtureModel.h"
#include "testsupport/mac/FixtureMac.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace uninstall;

/// A model over an empty fixture Mac whose main queue runs only when the test turns it.
struct ResultScene : quicktests::FixtureModel {
    ResultScene()
        : FixtureModel(testsupport::FixtureMac(), std::make_shared<ManualExecutor>(), "com.example.uninstall.result")
    {
    }

    /// An uninstall of Foo stopped before its first item: every one of `count` items skipped and staying,
    /// beside as many that were never ticked and stay too.
    Outcome stopped(int count) const
    {
        JournalRun run;
        run.appNames = {"Foo"};
        std::vector<Match> stayed;
        const auto stays = [&](const std::string& path) {
            Match match;
            match.path = ItemPath(path);
            match.tier = Tier::likely;
            stayed.push_back(match);
            return match.path;
        };
        for (int i = 0; i < count; ++i)
            run.skipped.push_back(
                {.path = stays("/Users/u/Library/Preferences/com.example.foo." + std::to_string(i) + ".plist"),
                 .why = Skip::Why::stopped});
        for (int i = 0; i < count; ++i)
            stays("/Users/u/Library/Caches/com.example.foo." + std::to_string(i));
        return Outcome{
            .run = run, .putBack = std::nullopt, .area = Area::apps, .stayed = std::move(stayed), .retry = {}};
    }
};

void settle() { QCoreApplication::processEvents(); }

} // namespace

TEST(ResultRows, TensOfThousandsOfRowsAreMadeOnlyAsTheListShowsThem)
{
    ResultScene scene;
    quick::ResultScreenModel screen(scene.model);
    scene.model->setArea(Area::apps);
    scene.model->result.set(scene.stopped(50'000));
    settle();
    quick::ResultRowsModel& skipped = *screen.skippedRows();
    quick::ResultRowsModel& stayed = *screen.stayedRows();
    EXPECT_EQ(skipped.count(), 50'000);
    EXPECT_EQ(stayed.count(), 50'000);
    EXPECT_EQ(skipped.rowsMade() + stayed.rowsMade(), 0U) << "no row made before a list shows one";

    const auto line = [](const quick::ResultRowsModel& rows, int row) {
        return rows.data(rows.index(row), Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_EQ(line(skipped, 49'999), "com.example.foo.49999.plist: You stopped the move before it got here");
    // What stays lists only what the skipped list does not.
    EXPECT_EQ(line(stayed, 7), "com.example.foo.7: Not ticked");
    EXPECT_EQ(skipped.rowsMade(), 1U);
    EXPECT_EQ(skipped.roleNames().value(Qt::DisplayRole), "modelData") << "the name a list of texts gives its rows";

    // The sweep's end changes the result shown, not its rows: those made stay, nothing is made anew.
    const auto before = skipped.rowsMade();
    scene.model->sweepingRun.set(std::nullopt);
    settle();
    EXPECT_EQ(skipped.rowsMade(), before);

    // A result replaced gives no row of the one before, even to a list that asks before its refresh.
    scene.model->result.set(scene.stopped(3));
    EXPECT_EQ(line(skipped, 10), "");
    settle();
    EXPECT_EQ(skipped.count(), 3);
    QAbstractItemModelTester tester(&skipped, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(skipped.text().toStdString(), "com.example.foo.0.plist: You stopped the move before it got here\n"
                                            "com.example.foo.1.plist: You stopped the move before it got here\n"
                                            "com.example.foo.2.plist: You stopped the move before it got here");

    scene.model->result.set(std::nullopt);
    settle();
    EXPECT_EQ(skipped.count(), 0);
    EXPECT_EQ(stayed.count(), 0);
}
