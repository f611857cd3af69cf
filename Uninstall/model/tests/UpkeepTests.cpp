// What the model keeps in step: the published fields' notices and write hooks, the summary of the
// plan, and the collections derived from other state.

#include "Uninstall/model/tests/ModelScene.h"

#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

using namespace uninstall;
using modeltests::ModelScene;

namespace {

/// Counts the writes of each field.
struct WriteCount {
    std::map<Field, int> writes;
    // The listener keeps the address of this counter, so the counter must stay where it was built
    // while the model is written to. Writes made before it was built are not counted, so a test
    // does its setup first.
    explicit WriteCount(UninstallModel& model)
    {
        model.fields().listen([this](Field field) { ++writes[field]; });
    }
    // A field that was never written has no entry, and at() would throw for it, so the lookup asks
    // first and answers 0.
    int of(Field field) const { return writes.contains(field) ? writes.at(field) : 0; }
};

// A plan for one app whose only match is the app's own bundle, so the app and the match share the
// same path.
Plan planOf(std::string_view path, std::string_view bundleID)
{
    Match bundle;
    bundle.path = ItemPath(path);
    bundle.kind = Kind::bundle;
    return Plan(Purpose::uninstall, {testsupport::plainApp(path, bundleID)}, {bundle});
}

BrowserExtension extensionAt(std::string_view path)
{
    BrowserExtension extension;
    extension.paths = {ItemPath(path)};
    return extension;
}

// The one kind of step in these tests that keepFailedUpdateSteps may leave behind.
UpdateStep failedStep() { return UpdateSteps::Failed{UpdateFailures::Download{}}; }

} // namespace

TEST(ModelUpkeep, ListenersHearOfEveryWriteBeforeItHappens)
{
    const ModelScene scene;
    const auto model = scene.make();
    std::vector<std::pair<Field, bool>> heard;
    // The listener reads the model while it is being told, so each pair holds the value of working
    // from before the write in progress.
    model->fields().listen([&](Field field) { heard.emplace_back(field, model->working()); });
    model->working.set(true);
    model->working.set(true);
    model->message.set(std::nullopt);
    // The first write of true still sees false. The second changes nothing but is announced all
    // the same, and the write of message finds working already true.
    const std::vector<std::pair<Field, bool>> expected{
        {Field::working, false}, {Field::working, true}, {Field::message, true}};
    EXPECT_EQ(heard, expected);
}

TEST(ModelUpkeep, TheSummaryFollowsEveryPlanAndAChangedSetOfOpenApps)
{
    const ModelScene scene;
    const auto model = scene.make();
    const WriteCount count(*model);

    model->openIDs.set({"com.example.tool"});
    model->openIDs.set({"com.example.tool"});
    EXPECT_EQ(count.of(Field::openIDs), 2);
    // The second write held the same set, so the summary was made only once. Without a plan that
    // write leaves it empty, yet it still counts as a write.
    EXPECT_EQ(count.of(Field::summary), 1);
    EXPECT_FALSE(model->summary());

    const Plan plan = planOf("/Applications/Tool.app", "com.example.tool");
    model->plan.set(plan);
    model->plan.set(plan);
    // One write from the open apps and one for each of the two plan writes: unlike the set of open
    // apps, an equal plan makes the summary again.
    EXPECT_EQ(count.of(Field::summary), 3);
    ASSERT_TRUE(model->summary());
    EXPECT_EQ(*model->summary(), RemovalSummary(plan, {"com.example.tool"}, {}));
    EXPECT_EQ(count.of(Field::openIDs), 2) << "the summary sets the summary alone";

    model->plan.set(std::nullopt);
    EXPECT_FALSE(model->summary());
}

TEST(ModelUpkeep, TheSummaryRefusesProtectedAppsButNotItselfWhileRemovingItself)
{
    const ModelScene scene;
    const auto model = scene.make();
    // Each call sets a plan anew, so the summary is made from the hidden apps and the removingSelf
    // flag as they stand at that moment. The plan must be set first, since the summary is empty
    // without one.
    const auto refusedIn = [&](std::string_view id) {
        model->plan.set(planOf("/Applications/App.app", id));
        return model->summary()->button() == RemovalSummary::Button::refused();
    };
    EXPECT_FALSE(refusedIn("com.example.tool"));
    model->hidden.set({"com.example.tool"});
    EXPECT_TRUE(refusedIn("com.example.tool"));
    // This identifier is refused although the hidden apps hold only com.example.tool, so its
    // protection does not come from that set.
    EXPECT_TRUE(refusedIn("com.example.uninstall"));
    model->removingSelf.set(true);
    EXPECT_FALSE(refusedIn("com.example.uninstall"));
}

TEST(ModelUpkeep, EveryWriteOfTheHiddenAppsIsStored)
{
    const ModelScene scene;
    const auto model = scene.make();
    model->hidden.set({"com.b", "com.a"});
    // The identifiers were given as b, a and are stored in sorted order, so the stored list does
    // not depend on the order in which apps were hidden.
    EXPECT_EQ(scene.context->defaults->strings("ignored.ids"), (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(model->list().ignored(), (std::set<std::string>{"com.a", "com.b"}));
    model->hidden.set({});
    EXPECT_EQ(scene.context->defaults->strings("ignored.ids"), std::vector<std::string>{});
}

TEST(ModelUpkeep, PrunesTheTickedExtensionsToThoseStillKnown)
{
    struct Case {
        const char* name;
        std::vector<std::string> known;
        std::set<std::string> kept;
        // Whether pruning must make the extension plan again: only when a tick was really dropped.
        bool rebuilt;
    };
    const Case cases[] = {
        {"one of three gone", {"/x/a", "/x/c"}, {"/x/a", "/x/c"}, true},
        {"all there", {"/x/a", "/x/b", "/x/c", "/x/d"}, {"/x/a", "/x/b", "/x/c"}, false},
        {"none there", {"/x/d"}, {}, true},
    };
    for (const auto& c : cases) {
        const ModelScene scene;
        const auto model = scene.make();
        model->extensionTicks.set({ItemPath("/x/a"), ItemPath("/x/b"), ItemPath("/x/c")});
        ExtensionsArea::Known known;
        for (const auto& path : c.known)
            known.emplace(ItemPath(path), extensionAt(path));
        // The known extensions are replaced before the counter is built, so the counts below come
        // from the pruning alone.
        model->extensionsArea().setKnown(std::move(known));
        const WriteCount count(*model);
        model->pruneExtensionTicks();
        std::set<std::string> kept;
        for (const auto& path : model->extensionTicks())
            kept.insert(path.string());
        EXPECT_EQ(kept, c.kept) << c.name;
        // The ticks are written once even when all of them stay, as in the second case, where the
        // known but unticked /x/d is not added either.
        EXPECT_EQ(count.of(Field::extensionTicks), 1) << c.name;
        // A rebuild either clears the plan at once or starts the job that makes it.
        EXPECT_EQ(model->extensionsArea().hasBuildJob() || count.of(Field::extensionPlan) > 0, c.rebuilt) << c.name;
    }
}

TEST(ModelUpkeep, ChosenExtensionsGoByFirstPathAsPlainText)
{
    // Comparing characters by their code puts A (65) before a (97) and a before b (98), so the
    // input b, A, a/c comes out as A, a/c, b.
    const auto sorted = UninstallModel::sortChosenExtensions(
        {extensionAt("/Users/x/b"), extensionAt("/Users/x/A"), extensionAt("/Users/x/a/c")});
    std::vector<std::string> order;
    for (const auto& extension : sorted)
        order.push_back(extension.path().string());
    EXPECT_EQ(order, (std::vector<std::string>{"/Users/x/A", "/Users/x/a/c", "/Users/x/b"}));
}

TEST(ModelUpkeep, UpdateStepsFollowTheFindingsAndTheClosedCard)
{
    const ItemPath a("/Applications/A.app"), b("/Applications/B.app"), c("/Applications/C.app");
    const std::map<ItemPath, UpdateStep> steps{
        {a, UpdateSteps::Downloading{40}}, {b, failedStep()}, {c, UpdateSteps::Updated{"2.0"}}};
    struct Case {
        const char* name;
        // Chooses the method under test. dropUpdateSteps removes just the steps of the given
        // paths; keepFailedUpdateSteps removes those and also every step that has not failed. With
        // only C given, the download of A goes too and B alone is left; with B and C given,
        // nothing is left.
        bool keepFailed;
        UninstallModel::PathSet paths;
        std::set<ItemPath> left;
    };
    const Case cases[] = {
        {"nothing went", false, {}, {a, b, c}},
        {"a running download went", false, {a}, {b, c}},
        {"closed: one updated, one failed", true, {c}, {b}},
        {"closed: a failure among the finished", true, {b, c}, {}},
        {"closed after a put back", true, {}, {b}},
    };
    for (const auto& k : cases) {
        const ModelScene scene;
        const auto model = scene.make();
        model->updateSteps.set(steps);
        if (k.keepFailed)
            model->keepFailedUpdateSteps(k.paths);
        else
            model->dropUpdateSteps(k.paths);
        std::set<ItemPath> left;
        for (const auto& [path, step] : model->updateSteps()) {
            left.insert(path);
            // A step that stays must keep its content, not just its path.
            EXPECT_EQ(step, steps.at(path)) << k.name;
        }
        EXPECT_EQ(left, k.left) << k.name;
    }
}

TEST(ModelUpkeep, FindingsOfABatchPairByPositionAndTheFirstOfAPathWins)
{
    Findings first, second, third;
    first.app.name = "first";
    second.app.name = "second";
    third.app.name = "third";
    const ItemPath a("/Applications/A.app"), b("/Applications/B.app");
    // Both of the first two findings belong to A, so "first" is kept and "second" is dropped. The
    // duplicate still uses up its position, which is why B gets "third" and not "second".
    const auto same = UninstallModel::findingsByApp({a, a, b}, {first, second, third});
    EXPECT_EQ(same, (std::map<ItemPath, Findings>{{a, first}, {b, third}}));
    // With two apps and one finding, the app without a partner gets no entry at all, rather than
    // an empty one.
    const auto surplus = UninstallModel::findingsByApp({a, b}, {second});
    EXPECT_EQ(surplus, (std::map<ItemPath, Findings>{{a, second}}));
}

TEST(ModelUpkeep, OutcomesCompareByWhatTheirScreenShows)
{
    Outcome base;
    base.run.appNames = {"Tool"};
    // The cases below reach into the stayed list and the put back result without checking, so the
    // base must hold both, with at least one stayed match.
    base.stayed = std::vector<Match>{Match{}};
    base.stayed->front().path = ItemPath("/x/stayed");
    base.putBack = PutBack::Result{};
    struct Case {
        const char* name;
        std::function<void(Outcome&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"another retry", [](Outcome& o) { o.retry.push_back(Match{}); }, true},
        {"another refusal of the put back", [](Outcome& o) { o.putBack->refused.push_back(PutBack::Refused{}); }, true},
        {"another size of a stayed item", [](Outcome& o) { o.stayed->front().size = 5; }, true},
        {"another stayed path", [](Outcome& o) { o.stayed->front().path = ItemPath("/x/other"); }, false},
        {"nothing stayed known", [](Outcome& o) { o.stayed.reset(); }, false},
        {"not put back", [](Outcome& o) { o.putBack.reset(); }, false},
        {"another restored entry", [](Outcome& o) { o.putBack->restored.push_back(JournalEntry{}); }, false},
        {"another area", [](Outcome& o) { o.area = Area::log; }, false},
        {"another run", [](Outcome& o) { o.run.appNames = {"Other"}; }, false},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh copy, so a difference comes from that one change and does not
        // add up over the cases.
        Outcome changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
    }
    EXPECT_EQ(base.id(), base.run.id);
}

TEST(ModelUpkeep, BlockersCompareAndHashByAllTheirFields)
{
    const Blocker one{.name = "Tool", .path = ItemPath("/Applications/Tool.app"), .ids = {"a", "b"}};
    // Each of these differs from the first blocker in a single field. The last holds the same
    // identifiers in another order, so the order counts.
    const Blocker cases[] = {
        {.name = "Other", .path = one.path, .ids = one.ids},
        {.name = "Tool", .path = std::nullopt, .ids = one.ids},
        {.name = "Tool", .path = one.path, .ids = {"b", "a"}},
    };
    // Equal blockers must also hash alike, or the set could keep both copies.
    std::unordered_set<Blocker> set{one, one};
    EXPECT_EQ(set.size(), 1u);
    for (const auto& other : cases) {
        EXPECT_NE(other, one);
        set.insert(other);
    }
    // The first blocker and the three variants. Equality decides this count, so it would hold even
    // if two of the hashes were the same.
    EXPECT_EQ(set.size(), 4u);
}
