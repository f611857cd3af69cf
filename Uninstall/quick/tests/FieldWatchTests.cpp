// The fold of the model's change notices into one refresh per loop turn, for the fields an adapter
// names and no other.
#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

using namespace uninstall;

struct WatchScene {
    testsupport::TempFolder state;
    std::shared_ptr<UninstallModel> model;

    WatchScene()
    {
        auto fs = std::make_shared<MemoryFileSystem>(platform::Date{1'790'000'000});
        Places::Parts env;
        env.fs = fs;
        env.roots = Roots::under(ItemPath("/"));
        env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{1'790'000'000}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.isOpen = [](const Blocker&) { return false; };
        env.close = [](const Blocker&, bool) {};
        env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
        env.openApps = [] { return std::unordered_set<ItemPath>{}; };
        env.helper.status = [] { return HelperAccess::Status::off; };
        model = UninstallModel::make(tessary::ui::AppContext::make("com.example.uninstall.watchtests",
                                                                   tessary::AccentPair::uninstall(), {},
                                                                   {"uninstall", "--state-dir", state.string()}, true),
                                     std::move(env), std::make_shared<ManualExecutor>());
    }
};

TEST(FieldWatch, RefreshesOnceAfterTheStepForTheFieldsItNamesAlone)
{
    WatchScene scene;
    UninstallModel& model = *scene.model;
    QObject context;
    std::vector<std::set<Field>> refreshes;
    std::unique_ptr<quick::FieldWatch> watch;
    watch = std::make_unique<quick::FieldWatch>(
        model, &context, std::initializer_list{Field::message, Field::finding}, [&] {
            std::set<Field> wrote;
            for (const Field field : {Field::message, Field::finding, Field::showRemoved})
                if (watch->wrote(field))
                    wrote.insert(field);
            refreshes.push_back(wrote);
        });

    model.showRemoved.set(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(refreshes.empty()) << "a field the adapter does not read leaves it asleep";

    model.message.set("one");
    model.showRemoved.set(false);
    model.message.set("two");
    model.finding.set(true);
    EXPECT_TRUE(refreshes.empty()) << "the refresh waits for the step to end";
    QCoreApplication::processEvents();
    ASSERT_EQ(refreshes.size(), 1u) << "the step's writes fold into one refresh";
    EXPECT_EQ(refreshes[0], (std::set{Field::message, Field::finding}));

    model.finding.set(false);
    QCoreApplication::processEvents();
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[1], std::set{Field::finding}) << "each refresh is told only the writes since the last";
}

TEST(FieldWatch, CallsNothingOnceItsContextIsGone)
{
    WatchScene scene;
    int refreshes = 0;
    auto context = std::make_unique<QObject>();
    quick::FieldWatch watch(*scene.model, context.get(), {Field::message}, [&] { ++refreshes; });
    scene.model->message.set("one");
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 0);
}

} // namespace
