#include "Uninstall/quick/tests/AppsAreaScene.h"
#include "Uninstall/views/AppsArea/AppsArea.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace uninstall;

namespace {

constexpr double menuNow = 1'790'000'000;
constexpr double menuDay = 86'400;

ItemPath menuAppPath(const std::string& name) { return ItemPath("/Applications/" + name + ".app"); }

// The Show menu's entry for the apps not opened lately.
std::string latelyLabel(const quick::AppsAreaModel& area)
{
    const QString id = QString::fromStdString(views::ShowChoice::lately().id());
    for (const auto& entry : area.showLabels())
        if (entry.id == id)
            return entry.label.toStdString();
    return {};
}

// The scene's list changed by `change`, published, and read by the apps area.
template <typename Change>
void publishChanged(quicktests::AppsAreaScene& scene, Change change)
{
    AppList next = scene.model().list();
    change(next);
    scene.model().publishList(std::move(next));
    scene.appsArea().refresh();
}

} // namespace

// The Show menu counts apps by source, maker and last use: it is built again when one of them changes,
// and a size arriving, or rows copied alike, leave it as it was. Of the scene's apps, Beta and Old Scanner
// were opened long ago, Foo two days ago, and Alpha never.
TEST(AppsAreaModel, BuildsTheShowMenuAgainOnlyWhenWhatItCountsChanges)
{
    quicktests::AppsAreaScene scene;
    QSignalSpy menus(&scene.appsArea(), &quick::AppsAreaModel::menusChanged);
    EXPECT_EQ(latelyLabel(scene.appsArea()), "Not Opened Lately (2)");

    publishChanged(scene, [](AppList& list) { list.setSize(5'000, menuAppPath("Foo")); });
    EXPECT_EQ(menus.count(), 0) << "a size arriving";

    const auto longAgo = platform::Date{menuNow - 200 * menuDay};
    publishChanged(scene, [&](AppList& list) { list.setOpened(longAgo, menuAppPath("Foo")); });
    EXPECT_EQ(menus.count(), 1) << "a last use arriving";
    EXPECT_EQ(latelyLabel(scene.appsArea()), "Not Opened Lately (3)");

    // The same last use again, in rows of their own, then one more size: the menu stands.
    publishChanged(scene, [&](AppList& list) { list.setOpened(longAgo, menuAppPath("Foo")); });
    publishChanged(scene, [](AppList& list) { list.setSize(6'000, menuAppPath("Alpha")); });
    EXPECT_EQ(menus.count(), 1);

    publishChanged(scene, [](AppList& list) { list.setOpened(std::nullopt, menuAppPath("Beta")); });
    EXPECT_EQ(menus.count(), 2) << "a last use gone";
    EXPECT_EQ(latelyLabel(scene.appsArea()), "Not Opened Lately (2)");
}
