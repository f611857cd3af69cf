#include "Uninstall/views/Intents/AppIntents.h"

#include "Uninstall/views/tests/AppsScene.h"
#include "UninstallCore/words/Words.h"

#include <gtest/gtest.h>

#include <memory>

using namespace uninstall;
using namespace uninstall::views;

TEST(AppIntents, WaitForTheModelAndRunInTheOrderPerformed)
{
    const std::pair<bool, Area> cases[] = {{true, Area::apps}, {false, Area::leftovers}};
    for (const auto& [findFirst, shown] : cases) {
        viewtests::AppsScene scene({viewtests::sceneApp("Foo")});
        scene->appList().setLoadedOnce(true);
        scene->setArea(Area::log);
        auto inbox = std::make_shared<WayInInbox>();
        if (findFirst) {
            FindLeftoversIntent{}.perform(*inbox);
            RemoveLeftoversIntent{}.perform(*inbox);
        } else {
            RemoveLeftoversIntent{}.perform(*inbox);
            FindLeftoversIntent{}.perform(*inbox);
        }
        // Each answered at once; nothing reached the model yet.
        EXPECT_EQ(scene->area(), Area::log);
        inbox->attach(scene.model);
        EXPECT_EQ(scene->area(), shown) << findFirst;
        inbox->attach(scene.model);
        EXPECT_EQ(scene->area(), shown);
    }
}

TEST(AppIntents, UninstallAnAppChoosesItByNameInAnyCaseOrByAPartOfIt)
{
    const std::tuple<const char*, std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"foo", "/Applications/Foo.app", std::nullopt},
        {"OO", "/Applications/Food.app", std::nullopt},
        {"Zed", std::nullopt, std::string(Words::drop::notAnApp())},
    };
    for (const auto& [name, chosen, message] : cases) {
        viewtests::AppsScene scene({viewtests::sceneApp("Food"), viewtests::sceneApp("Foo")});
        scene->appList().setLoadedOnce(true);
        auto inbox = std::make_shared<WayInInbox>();
        inbox->attach(scene.model);
        UninstallAppIntent{.appName = name}.perform(*inbox);
        scene.main->runPending();
        EXPECT_EQ(scene->selection(), chosen ? std::optional(ItemPath(*chosen)) : std::nullopt) << name;
        EXPECT_EQ(scene->message(), message) << name;
    }

    // The desktop's action names no app: the window asks for one in the apps area's find field.
    viewtests::AppsScene scene({viewtests::sceneApp("Foo")});
    scene->setArea(Area::log);
    auto inbox = std::make_shared<WayInInbox>();
    UninstallAppIntent{.appName = ""}.perform(*inbox);
    inbox->attach(scene.model);
    scene.main->runPending();
    EXPECT_EQ(scene->area(), Area::apps);
    EXPECT_EQ(scene->focus(), Focus::find);
    EXPECT_EQ(scene->message(), std::nullopt);
}
