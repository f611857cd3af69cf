#pragma once

// A model over a list of apps made by hand, with its settings in a folder of its own and the system
// calls recorded; no job runs unless a test turns the main queue.

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace viewtests {

inline constexpr double sceneNow = 1'790'000'000;

/// A row of an app in /Applications: a valid identifier, its own team, both architectures.
inline uninstall::AppRow sceneApp(const std::string& name, const std::string& id = "")
{
    uninstall::AppIdentity app;
    app.path = uninstall::ItemPath("/Applications/" + name + ".app");
    app.bundleID = id.empty() ? "com.example." + std::to_string(std::hash<std::string>{}(name) % 100000) : id;
    app.name = name;
    app.architectures = {"arm64", "x86_64"};
    return uninstall::AppRow(std::move(app));
}

/// The `field` of each item, in order: the areas of tiles, the kinds of notes.
template <typename Item, typename Field>
std::vector<Field> fieldOf(const std::vector<Item>& items, Field Item::*field)
{
    std::vector<Field> values;
    for (const Item& item : items)
        values.push_back(item.*field);
    return values;
}

/// An update to 2.0 of the scene app of that name, found by that source and installed by that route.
inline uninstall::UpdateFinding sceneFinding(const std::string& name, uninstall::UpdateFinding::Source source,
                                             uninstall::UpdateRoute::Route route)
{
    return uninstall::UpdateFinding::make(sceneApp(name).identity, source, "2.0", {.route = std::move(route)});
}

struct AppsScene {
    testsupport::TempFolder state;
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    std::shared_ptr<uninstall::MemoryFileSystem> fs =
        std::make_shared<uninstall::MemoryFileSystem>(platform::Date{sceneNow});
    std::shared_ptr<uninstall::ManualExecutor> main = std::make_shared<uninstall::ManualExecutor>();
    std::vector<std::string> opened;
    std::vector<std::vector<std::string>> revealed;
    std::shared_ptr<tessary::ui::RecordingPasteboard> board = std::make_shared<tessary::ui::RecordingPasteboard>();
    std::shared_ptr<uninstall::UninstallModel> model;

    explicit AppsScene(std::vector<uninstall::AppRow> rows)
    {
        uninstall::Places::Parts env;
        env.fs = fs;
        env.roots = uninstall::Roots::under(uninstall::ItemPath("/"));
        env.trash = std::make_shared<uninstall::MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{sceneNow}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.isOpen = [](const uninstall::Blocker&) { return false; };
        env.close = [](const uninstall::Blocker&, bool) {};
        env.useRecords = [](const std::vector<uninstall::AppIdentity>&) { return uninstall::UseRecords::empty(); };
        env.openApps = [] { return std::unordered_set<uninstall::ItemPath>{}; };
        env.helper.status = [] { return uninstall::HelperAccess::Status::off; };
        env.helper.unregister = []() -> platform::Result<void> { return {}; };
        env.calls.open = [this](const platform::URL& url) { opened.push_back(url.string()); };
        env.calls.reveal = [this](const std::vector<platform::URL>& urls) {
            std::vector<std::string> texts;
            for (const auto& url : urls)
                texts.push_back(url.string());
            revealed.push_back(texts);
        };
        env.calls.board = board;
        model = uninstall::UninstallModel::make(context, std::move(env), main);
        uninstall::AppList list(std::move(rows), platform::Date{sceneNow});
        list.prune();
        model->publishList(std::move(list));
        model->loading.set(false);
    }

    uninstall::UninstallModel& operator*() const { return *model; }
    uninstall::UninstallModel* operator->() const { return model.get(); }
};

} // namespace viewtests
