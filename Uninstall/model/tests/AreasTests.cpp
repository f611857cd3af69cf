// Moving between the areas, going back and the stage each area's tab shows.

#include "Uninstall/model/tests/ModelScene.h"

#include <gtest/gtest.h>

using namespace uninstall;
using modeltests::ModelScene;
using tessary::FlowStage;

namespace {

// The tests here look at the area of an outcome only, so the rest keeps its defaults.
Outcome outcomeIn(Area area)
{
    Outcome outcome;
    outcome.area = area;
    return outcome;
}

} // namespace

// setArea() notes the area being left, and goBack() goes there and notes the area it left in turn,
// so the two trade places: from log back to updates, with log remembered.
TEST(ModelAreas, SetAreaRemembersWhereItCameFromAndGoBackReturns)
{
    const ModelScene scene;
    const auto model = scene.make();
    model->setArea(Area::apps);
    EXPECT_EQ(model->previousArea, Area::apps);

    model->setArea(Area::updates);
    model->setArea(Area::log);
    EXPECT_TRUE(model->canGoBack());
    model->goBack();
    EXPECT_EQ(model->area(), Area::updates);
    EXPECT_EQ(model->previousArea, Area::log);

    // A plain write changes the area alone.
    model->setArea(Area::log);
    model->area.set(Area::log);
    // The remembered area is now the current one, so going there would change nothing; goBack()
    // falls back to apps instead.
    model->previousArea = Area::log;
    model->goBack();
    EXPECT_EQ(model->area(), Area::apps);
}

// The side effects of entering an area belong to setArea(). Writing the field directly moves the
// view but neither ends the self removal nor touches the remembered area.
TEST(ModelAreas, EnteringUpdatesEndsASelfRemovalAndAPlainWriteDoesNot)
{
    const ModelScene scene;
    const auto model = scene.make();
    model->removingSelf.set(true);
    model->area.set(Area::updates);
    EXPECT_TRUE(model->removingSelf());
    EXPECT_EQ(model->previousArea, Area::apps);

    // Leaves updates first, so that the setArea() below really enters it.
    model->area.set(Area::apps);
    model->setArea(Area::updates);
    EXPECT_FALSE(model->removingSelf());
    EXPECT_TRUE(model->openForUpdate().empty());
}

TEST(ModelAreas, AResultOfAnotherAreaCannotBeLeftFromHere)
{
    const ModelScene scene;
    const auto model = scene.make();
    // The model is in apps while the result belongs to leftovers. Going back here must not close a
    // result the user cannot see, though the leftovers tab already shows it as done.
    model->result.set(outcomeIn(Area::leftovers));
    EXPECT_FALSE(model->canGoBack());
    model->goBack();
    EXPECT_TRUE(model->result());
    EXPECT_EQ(model->areaState(Area::leftovers), FlowStage::done);

    model->area.set(Area::leftovers);
    EXPECT_TRUE(model->canGoBack());
    // With the result on screen, going back closes it and stays in the area; it does not move to
    // the previous one.
    model->goBack();
    EXPECT_FALSE(model->result());
    EXPECT_EQ(model->area(), Area::leftovers);
}

TEST(ModelAreas, EachTabShowsTheStageOfItsArea)
{
    struct Case {
        const char* name;
        std::function<void(UninstallModel&)> state;
        // Names just the areas a case is about; those left out are not checked.
        std::map<Area, FlowStage> stages;
    };
    const auto updateReport = [](UninstallModel& m) { m.updateReport.set(UpdateReport{}); };
    const Case cases[] = {
        {"at start",
         [](UninstallModel&) {},
         {{Area::apps, FlowStage::results},
          {Area::leftovers, FlowStage::scanning},
          {Area::extensions, FlowStage::results},
          {Area::updates, FlowStage::start},
          {Area::log, FlowStage::results}}},
        {"working without an area",
         [](UninstallModel& m) { m.working.set(true); },
         {{Area::apps, FlowStage::results}, {Area::updates, FlowStage::start}, {Area::log, FlowStage::results}}},
        {"working in extensions",
         [](UninstallModel& m) {
             // All three are set to show the order of precedence: work in progress in the area
             // wins over a finished result there.
             m.working.set(true);
             m.workingArea.set(Area::extensions);
             m.result.set(outcomeIn(Area::extensions));
         },
         {{Area::extensions, FlowStage::working}, {Area::apps, FlowStage::results}}},
        {"a result of the log",
         [](UninstallModel& m) { m.result.set(outcomeIn(Area::log)); },
         {{Area::log, FlowStage::done}, {Area::apps, FlowStage::results}}},
        {"leftovers searched",
         [](UninstallModel& m) { m.leftovers.set(std::vector<Match>{}); },
         {{Area::leftovers, FlowStage::results}}},
        {"updates checked", updateReport, {{Area::updates, FlowStage::results}}},
        {"updates done",
         [&](UninstallModel& m) {
             // Both a report and a finished run are present, and the finished run decides the
             // stage. In the next case a running update wins over that again.
             updateReport(m);
             m.updateDone.set(UpdateDone{});
         },
         {{Area::updates, FlowStage::done}}},
        {"updating with a card shown",
         [&](UninstallModel& m) {
             m.updateDone.set(UpdateDone{});
             m.updatingNow.set(true);
         },
         {{Area::updates, FlowStage::working}}},
    };
    for (const auto& c : cases) {
        // A new model for each case, so that no state set by one reaches the next.
        const ModelScene scene;
        const auto model = scene.make();
        c.state(*model);
        for (const auto& [area, stage] : c.stages)
            EXPECT_EQ(model->areaState(area), stage) << c.name << ", " << rawValue(area);
    }
}

TEST(ModelAreas, IconsComeFromTheOverrideThenTheLoadedOnesThenThePlaceholder)
{
    const ModelScene scene;
    const auto model = scene.make();
    const ItemPath app("/Applications/Tool.app");
    const ItemPath other("/Applications/Other.app");
    const AppIcon loaded{ItemPath("/icons/tool.png")};
    const AppIcon given{ItemPath("/icons/given.png")};
    EXPECT_TRUE(model->icon(app).isPlaceholder());
    // Compares addresses: the placeholder is one shared object, not a new one for each call.
    EXPECT_EQ(&AppIcon::placeholder(), &AppIcon::placeholder());

    model->icons.set({{app, loaded}});
    EXPECT_EQ(model->icon(app), loaded);
    // Returning nothing means no opinion, and the search goes on to the loaded icons and then the
    // placeholder. That is why Other, known to neither, still gets a placeholder.
    model->appList().setIconOverride([&](const ItemPath& path) -> std::optional<AppIcon> {
        return path == app ? std::optional(given) : std::nullopt;
    });
    EXPECT_EQ(model->icon(app), given);
    EXPECT_TRUE(model->icon(other).isPlaceholder());
}

TEST(ModelAreas, AreasHaveTheirTexts)
{
    for (const Area area : allAreas)
        EXPECT_EQ(areaNamed(rawValue(area)), area);
    EXPECT_EQ(rawValue(Area::log), "log");
    // The stored text is lower case and the lookup minds the case, so `Apps` finds nothing.
    EXPECT_FALSE(areaNamed("Apps"));
}
