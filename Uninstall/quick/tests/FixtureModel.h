#pragma once

// A model of the application over a fixture Mac in memory, whose calls to the system answer at once and
// change nothing: no app is ever open or has records of use, and the privileged helper is off. Its
// settings lie in a temporary folder of its own. The field watch's tests and the adapters' refresh
// benchmark build their scenes on it.

#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quicktests {

struct FixtureModel {
    testsupport::TempFolder state;
    std::shared_ptr<uninstall::UninstallModel> model;

    /// The model of `mac` as it is laid now, its context named `id` and its main queue `main`.
    FixtureModel(const testsupport::FixtureMac& mac, std::shared_ptr<uninstall::MainExecutor> main,
                 const std::string& id)
    {
        uninstall::Places::Parts env;
        env.fs = mac.fs();
        env.signatures = mac.signatures();
        env.roots = mac.roots();
        env.trash = std::make_shared<uninstall::MemoryTrash>(mac.fs(), env.roots.trash());
        env.now = [] { return testsupport::FixtureMac::defaultNow(); };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.isOpen = [](const uninstall::Blocker&) { return false; };
        env.close = [](const uninstall::Blocker&, bool) {};
        env.useRecords = [](const std::vector<uninstall::AppIdentity>&) { return uninstall::UseRecords::empty(); };
        env.openApps = [] { return std::unordered_set<uninstall::ItemPath>{}; };
        env.helper.status = [] { return uninstall::HelperAccess::Status::off; };
        model = uninstall::UninstallModel::make(
            tessary::ui::AppContext::make(id, tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state.string()}, true),
            std::move(env), std::move(main));
    }
};

} // namespace quicktests
