// The fold of the model's change notices into one refresh per loop turn, for the fields an adapter
// names and no other.
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/tests/FixtureModel.h"
#include "testsupport/mac/FixtureMac.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using namespace uninstall;

/// A model over an empty fixture Mac whose main queue runs only when the test turns it.
struct WatchScene : quicktests::FixtureModel {
    WatchScene()
        : FixtureModel(testsupport::FixtureMac(), std::make_shared<ManualExecutor>(),
                       "com.example.uninstall.watchtests")
    {
    }
};

TEST(FieldWatch, RefreshesOnceAfterTheStepForTheFieldsItNamesAlone)
{
    WatchScene scene;
    UninstallModel& model = *scene.model;
    QObject context;
    std::vector<std::set<Field>> refreshes;
    // Declared before it is filled because the callback captures it by reference and asks it what
    // was written. The callback must therefore not run before the assignment below is done.
    std::unique_ptr<quick::FieldWatch> watch;
    watch = std::make_unique<quick::FieldWatch>(
        model, &context, std::initializer_list{Field::message, Field::finding}, [&] {
            std::set<Field> wrote;
            // `showRemoved` is asked about too, though the watch does not name it, so a watch that
            // reported it would spoil the exact set comparisons below.
            for (const Field field : {Field::message, Field::finding, Field::showRemoved})
                if (watch->wrote(field))
                    wrote.insert(field);
            refreshes.push_back(wrote);
        });

    model.showRemoved.set(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(refreshes.empty()) << "a field the adapter does not read leaves it asleep";

    // Three writes to watched fields, two of them to `message`, with an unwatched one between
    // them: one refresh must report `message` and `finding` once each and leave `showRemoved` out.
    model.message.set("one");
    model.showRemoved.set(false);
    model.message.set("two");
    model.finding.set(true);
    EXPECT_TRUE(refreshes.empty()) << "the refresh waits for the step to end";
    QCoreApplication::processEvents();
    ASSERT_EQ(refreshes.size(), 1u) << "the step's writes fold into one refresh";
    EXPECT_EQ(refreshes[0], (std::set{Field::message, Field::finding}));

    // Only `finding` is written in this turn, so a `message` left over from the first refresh
    // would show in the second set.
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
    // The context goes after the write but before the loop turns, so a refresh is already due when
    // it dies. The watch itself is still alive, which leaves the context's end as the only reason
    // for the count to stay 0.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 0);
}

} // namespace
