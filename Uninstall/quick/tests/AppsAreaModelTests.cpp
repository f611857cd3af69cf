#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace uninstall;

namespace {

constexpr double menuNow = 1'790'000'000;
constexpr double menuDay = 86'400;

ItemPath menuAppPath(const std::string& name) { return ItemPath("/Applications/" + name + ".app"); }

AppRow menuApp(const std::string& name, std::optional<double> openedDaysAgo)
{
    AppIdentity app;
    app.path = menuAppPath(name);
    app.bundleID = "com.example." + name;
    app.name = name;
    return AppRow::withOpened(std::move(app), 1'000,
                              openedDaysAgo ? std::optional(platform::Date{menuNow - *openedDaysAgo * menuDay})
                                            : std::nullopt);
}

// The apps area's model over a model whose list holds Old (opened 100 days ago), Recent (3 days ago) and
// Fresh (never seen in use); loading done.
struct MenuScene {
    testsupport::TempFolder state;
    std::shared_ptr<UninstallModel> model;
    std::unique_ptr<quick::AppsAreaModel> area;

    MenuScene()
    {
        auto fs = std::make_shared<MemoryFileSystem>(platform::Date{menuNow});
        Places::Parts env;
        env.fs = fs;
        env.roots = Roots::under(ItemPath("/"));
        env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{menuNow}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.helper.status = [] { return HelperAccess::Status::off; };
        model = UninstallModel::make(tessary::ui::AppContext::make("com.example.uninstall.menus",
                                                                   tessary::AccentPair::uninstall(), {},
                                                                   {"uninstall", "--state-dir", state.string()}, true),
                                     std::move(env), std::make_shared<ManualExecutor>());
        AppList list({menuApp("Old", 100), menuApp("Recent", 3), menuApp("Fresh", std::nullopt)},
                     platform::Date{menuNow});
        list.prune();
        model->publishList(std::move(list));
        model->loading.set(false);
        area = std::make_unique<quick::AppsAreaModel>(model);
    }

    // The Show menu's entry for the apps not opened lately.
    std::string latelyLabel() const
    {
        const QString id = QString::fromStdString(views::ShowChoice::lately().id());
        for (const auto& entry : area->showLabels())
            if (entry.id == id)
                return entry.label.toStdString();
        return {};
    }

    // The model's list changed by `change`, published, and read by the apps area.
    template <typename Change>
    void publish(Change change)
    {
        AppList next = model->list();
        change(next);
        model->publishList(std::move(next));
        area->refresh();
    }
};

} // namespace

// The Show menu counts apps by source, maker and last use: it is built again when one of them changes,
// and a size arriving, or rows copied alike, leave it as it was.
TEST(AppsAreaModel, BuildsTheShowMenuAgainOnlyWhenWhatItCountsChanges)
{
    MenuScene scene;
    QSignalSpy menus(scene.area.get(), &quick::AppsAreaModel::menusChanged);
    EXPECT_EQ(scene.latelyLabel(), "Not Opened Lately (1)");

    scene.publish([](AppList& list) { list.setSize(5'000, menuAppPath("Recent")); });
    EXPECT_EQ(menus.count(), 0) << "a size arriving";

    scene.publish(
        [](AppList& list) { list.setOpened(platform::Date{menuNow - 200 * menuDay}, menuAppPath("Recent")); });
    EXPECT_EQ(menus.count(), 1) << "a last use arriving";
    EXPECT_EQ(scene.latelyLabel(), "Not Opened Lately (2)");

    // The same last use again, in rows of their own, then one more size: the menu stands.
    scene.publish(
        [](AppList& list) { list.setOpened(platform::Date{menuNow - 200 * menuDay}, menuAppPath("Recent")); });
    scene.publish([](AppList& list) { list.setSize(6'000, menuAppPath("Fresh")); });
    EXPECT_EQ(menus.count(), 1);

    scene.publish([](AppList& list) { list.setOpened(std::nullopt, menuAppPath("Old")); });
    EXPECT_EQ(menus.count(), 2) << "a last use gone";
    EXPECT_EQ(scene.latelyLabel(), "Not Opened Lately (1)");
}
