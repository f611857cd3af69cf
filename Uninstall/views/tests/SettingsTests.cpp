/*
 * Checks what the settings screen works out from stored values: the rows for hidden apps, the
 * return of one hidden app to the list, and the tab to open. The row and tab checks feed case
 * tables to functions that need no model. The show check drives a whole AppsScene, so one call can
 * be compared in three places: the visible list, the hidden set and the stored defaults.
 */
#include "Uninstall/views/Settings/HiddenApps.h"

#include "AppsScene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uninstall;
using namespace uninstall::views;

namespace {

AppIdentity hiddenSceneApp(const std::string& name, const std::string& id, std::optional<std::string> displayName = {})
{
    AppIdentity app = viewtests::sceneApp(name, id).identity;
    app.displayName = std::move(displayName);
    return app;
}

} // namespace

TEST(HiddenApps, RowsInIdentifierOrderTitledByTheInstalledApp)
{
    // Two entries share com.bar.app. The plain "Bar" stands first, so a row titled "Bar" proves
    // that order decides, not the presence of a display name.
    const InstalledApps installed({hiddenSceneApp("foo", "com.foo.pro", "Foo Pro"),
                                   hiddenSceneApp("Bar", "com.bar.app"),
                                   hiddenSceneApp("Bar Copy", "com.bar.app", "Second Bar")});
    struct Case {
        std::set<std::string> hidden;
        std::vector<HiddenRow> rows;
    };
    // The second case names identifiers that no installed app has, so each titles its own row.
    const Case cases[] = {
        {{}, {}},
        {{"com.z.app", "com.a.app"}, {{"com.a.app", "com.a.app"}, {"com.z.app", "com.z.app"}}},
        {{"com.foo.pro"}, {{"com.foo.pro", "Foo Pro"}}},
        // The first installed app of an identifier names it, by its name when it has no display name.
        {{"com.bar.app", "com.foo.pro"}, {{"com.bar.app", "Bar"}, {"com.foo.pro", "Foo Pro"}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(hiddenRows(each.hidden, installed), each.rows) << each.hidden.size();
}

TEST(HiddenApps, ShowBringsTheAppBackAndStoresTheRestSorted)
{
    viewtests::AppsScene scene({viewtests::sceneApp("Foo", "com.foo.app"), viewtests::sceneApp("Bar", "com.bar.app")});
    // com.zed.app and com.able.app match no app in the scene, yet they must survive when Foo is
    // shown again.
    scene->hidden.set({"com.foo.app", "com.zed.app", "com.able.app"});
    const auto shownNames = [&] {
        std::vector<std::string> names;
        for (const AppRow& row : scene->list().visibleRows())
            names.push_back(row.identity.name);
        return names;
    };
    ASSERT_EQ(shownNames(), std::vector<std::string>{"Bar"});

    showHidden(*scene, "com.foo.app");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Bar", "Foo"}));
    EXPECT_EQ(scene->hidden(), (std::set<std::string>{"com.able.app", "com.zed.app"}));
    EXPECT_EQ(scene.context->defaults->strings(UninstallModel::hiddenKey),
              (std::vector<std::string>{"com.able.app", "com.zed.app"}));

    // An identifier hidden no longer takes nothing away.
    showHidden(*scene, "com.foo.app");
    EXPECT_EQ(scene->hidden().size(), 2u);
}

TEST(SettingsTabs, AStoredTabNamingNoTabOpensGeneral)
{
    // The match is exact: "About" with a capital falls back to general, just as an absent value
    // does.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"about", "about"},   {"general", "general"},    {"bogus", "general"},
        {"About", "general"}, {std::nullopt, "general"},
    };
    for (const auto& [stored, tab] : cases)
        EXPECT_EQ(settingsTabNamed(stored), tab) << stored.value_or("(none)");
}
