#pragma once

// A model over a fixture Mac in memory, with a Trash folder of its own, as the removal tests use it.

#include "ModelScene.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace modeltests {

struct RemovalScene {
    ModelScene scene;
    testsupport::FixtureMac mac;

    RemovalScene() { mac.folder(mac.roots().trash()); }
    uninstall::Places::Parts places(bool live = false) const
    {
        uninstall::Places::Parts env = scene.places(live);
        env.fs = mac.fs();
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.trash = std::make_shared<uninstall::MemoryTrash>(mac.fs(), mac.roots().trash());
        return env;
    }
    std::shared_ptr<uninstall::UninstallModel> loaded(uninstall::Places env) const
    {
        const auto model = scene.make(std::move(env));
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(scene.main->runUntil([&] { return done; }, 20));
        return model;
    }
    /// An app in the user's Applications folder. The tests may run as root, whose bundles only an
    /// administrator may move: the bundle's folder belongs to another user, as a user's own app would.
    uninstall::ItemPath userApp(std::string_view name, std::string_view id)
    {
        mac.folder(mac.roots().home.appending("Applications/" + std::string(name) + ".app"), 65534);
        return mac.userApp(name, id).path();
    }
    bool settled(const std::shared_ptr<uninstall::UninstallModel>& model) const
    {
        return scene.main->runUntil([&] { return !model->working(); }, 20);
    }
    /// Shows the app's files and waits for them; the waits of `waitForPlan` pass on the manual clock.
    void choose(uninstall::UninstallModel& model, const uninstall::ItemPath& app) const
    {
        model.selection.set(app);
        EXPECT_TRUE(scene.main->runUntil([&] { return !model.finding() && model.plan().has_value(); }, 20));
    }
};

} // namespace modeltests
