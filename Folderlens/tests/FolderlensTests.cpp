#include "Folderlens/Folderlens.h"

#include "UninstallCore/wayin/WayIn.h"
#include "testsupport/ChildRun.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using folderlens::Folderlens;
using folderlens::MenuKind;

class HeldSelection : public folderlens::FinderSyncController {
public:
    void setDirectoryURLs(std::vector<platform::URL> given) override { folders = std::move(given); }
    std::optional<std::vector<platform::URL>> selectedItemURLs() const override { return selected; }
    std::vector<platform::URL> folders;
    std::optional<std::vector<platform::URL>> selected;
};

struct LensScene {
    std::shared_ptr<HeldSelection> controller = std::make_shared<HeldSelection>();
    std::vector<std::string> opened;
    Folderlens lens{controller, "/Users/ann", Folderlens::commandEnglish,
                    [this](const platform::URL& url) { opened.push_back(url.string()); }};

    void select(const std::vector<std::string>& paths)
    {
        controller->selected.emplace();
        for (const auto& path : paths)
            controller->selected->push_back(platform::URL::fileURL(path));
    }
};

} // namespace

TEST(Folderlens, AsksAboutBothApplicationsFolders)
{
    LensScene scene;
    ASSERT_EQ(scene.controller->folders.size(), 2u);
    EXPECT_EQ(scene.controller->folders[0].filePath(), "/Applications");
    EXPECT_EQ(scene.controller->folders[1].filePath(), "/Users/ann/Applications");
}

TEST(Folderlens, OffersItsItemForOneAppInTheItemsMenuOnly)
{
    struct Case {
        MenuKind kind;
        std::vector<std::string> selection;
        bool offered;
    };
    const Case cases[] = {
        {MenuKind::itemsMenu, {"/Applications/Foo.app"}, true},
        {MenuKind::itemsMenu, {"/Users/ann/Applications/My App.app/"}, true},
        {MenuKind::containerMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::sidebarMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::toolbarMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::itemsMenu, {"/Applications/Foo.app", "/Applications/Bar.app"}, false},
        {MenuKind::itemsMenu, {"/Applications/Foo.APP"}, false},
        {MenuKind::itemsMenu, {"/Applications/Notes.txt"}, false},
        {MenuKind::itemsMenu, {"/Applications/Utilities"}, false},
        {MenuKind::itemsMenu, {"/Applications/.app"}, false},
        {MenuKind::itemsMenu, {}, false},
    };
    for (const auto& c : cases) {
        LensScene scene;
        scene.select(c.selection);
        const auto title = scene.lens.menu(c.kind);
        EXPECT_EQ(title.has_value(), c.offered) << static_cast<int>(c.kind) << " " << c.selection.size();
        EXPECT_EQ(title.value_or("Review Its Files in Uninstall"), "Review Its Files in Uninstall");
    }
    LensScene unknown;
    EXPECT_FALSE(unknown.lens.menu(MenuKind::itemsMenu));
}

TEST(Folderlens, OpensUninstallAtTheFirstItemByAURLItReadsBack)
{
    for (const std::string path : {"/Applications/Foo.app", "/Applications/My App.app", "/Applications/A&B+C=D#.app",
                                   "/Applications/100% ?x.app", "/Applications/Café.app"}) {
        LensScene scene;
        scene.select({path, "/Applications/Other.app"});
        scene.lens.review();
        ASSERT_EQ(scene.opened.size(), 1u) << path;
        const auto url = platform::URL::parse(scene.opened.front());
        ASSERT_TRUE(url) << scene.opened.front();
        EXPECT_EQ(uninstall::WayIn::parse(*url), uninstall::WayIn::path(uninstall::ItemPath(path))) << url->string();
        EXPECT_EQ(scene.opened.front(), uninstall::WayIn::path(uninstall::ItemPath(path)).url().string());
    }
    LensScene none;
    none.lens.review();
    none.select({});
    none.lens.review();
    EXPECT_TRUE(none.opened.empty());
}

TEST(FolderlensProgram, AnswersAsTheFileManagersExtensionAndOpensThroughTheDesktopsOpener)
{
    testsupport::TempFolder tools;
    testsupport::installFakeTool("xdg-open", tools.path());
    const testsupport::ScopedEnvironment environment{{"PATH", tools.string()}, {"HOME", "/Users/ann"}};

    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--folders"}),
              (std::pair<int, std::string>{0, "/Applications\n/Users/ann/Applications\n"}));
    const std::pair<std::vector<std::string>, std::string> menus[] = {
        {{"--menu", "0", "/Applications/Foo.app"}, "Review Its Files in Uninstall\n"},
        {{"--menu", "1", "/Applications/Foo.app"}, ""},
        {{"--menu", "3", "/Applications/Foo.app"}, ""},
        {{"--menu", "0", "/Applications/A.app", "/Applications/B.app"}, ""},
        {{"--menu", "0", "/Applications/Foo.APP"}, ""},
        {{"--menu", "0", "/Applications/Notes.txt"}, ""},
        {{"--menu", "0"}, ""},
        {{"--menu", "x", "/Applications/Foo.app"}, ""},
    };
    for (const auto& [arguments, printed] : menus)
        EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, arguments), (std::pair<int, std::string>{0, printed}))
            << arguments[1];

    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--review"}).first, 0);
    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--review", "/Applications/A&B.app"}).first, 0);
    // The opener runs on its own; its call is there once it has started.
    std::vector<std::string> calls;
    for (int waited = 0; waited < 5000 && calls.empty(); waited += 20) {
        calls = testsupport::fakeToolCalls(tools.path());
        if (calls.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string expected = uninstall::WayIn::path(uninstall::ItemPath("/Applications/A&B.app")).url().string();
    EXPECT_EQ(calls, std::vector<std::string>{"xdg-open " + expected});
}
