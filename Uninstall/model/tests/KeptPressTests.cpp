// Presses kept or answered while other work runs. An Uninstall pressed while the chosen app's files are
// still being found is kept until they are: what it then moves is what the press was for, the chosen app
// alone, not apps ticked since. The removal of the application itself asked or confirmed while another
// app's items move ends as a removal of the application does, or says why it did not happen.

#include "ModelScene.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "platform/system/ProcessID.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;

namespace {

struct KeptPressScene {
    modeltests::ModelScene scene;
    testsupport::FixtureMac mac;

    KeptPressScene() { mac.folder(mac.roots().trash()); }
    Places::Parts places(bool live = false) const
    {
        Places::Parts env = scene.places(live);
        env.fs = mac.fs();
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash());
        return env;
    }
    /// An app in the user's Applications folder whose folder belongs to another user, as the removal
    /// tests make it.
    ItemPath userApp(std::string_view name, std::string_view id)
    {
        mac.folder(mac.roots().home.appending("Applications/" + std::string(name) + ".app"), 65534);
        return mac.userApp(name, id).path();
    }
};

TEST(KeptPress, AnUninstallKeptDuringASearchMovesNoAppTickedMeanwhile)
{
    KeptPressScene fixture;
    const ItemPath notesmith = fixture.userApp("Notesmith", "com.example.notesmith");
    const ItemPath photon = fixture.userApp("Photon", "com.example.photon");
    const auto model = fixture.scene.make(Places(fixture.places()));
    bool loaded = false;
    model->load([&] { loaded = true; });
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return loaded; }, 20));
    model->selection.set(notesmith);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->finding() && model->plan().has_value(); }, 20));

    // The press comes while Notesmith's files are still being found, and is kept.
    model->finding.set(true);
    ASSERT_TRUE(model->canUninstall());
    model->uninstall(false);
    // Meanwhile the user ticks Photon: the plan becomes Photon's, which the press never named.
    model->finding.set(false);
    model->toggleTick(photon);
    ASSERT_TRUE(fixture.scene.main->runUntil(
        [&] {
            return !model->finding() && model->plan() && model->plan()->apps().size() == 1 &&
                   model->plan()->apps().front().path == photon;
        },
        20));
    for (int i = 0; i < 20; ++i)
        fixture.scene.main->advance(0.03);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working(); }, 20));
    EXPECT_TRUE(fixture.mac.fs()->node(photon)) << "Photon was moved by a press made for Notesmith";
}

// "Remove Uninstall…" stays on the menu while another app's items move; its question is answered once
// that move has ended. The bundle goes to the Trash: the program ends as the removal of itself ends, and
// writes back none of what its confirmation took.
TEST(KeptPress, ARemovalOfItselfAskedWhileAnotherMoveRunsEndsTheProgram)
{
    KeptPressScene fixture;
    const ItemPath own = fixture.userApp("Uninstall", "com.example.uninstall");
    const ItemPath notesmith = fixture.userApp("Notesmith", "com.example.notesmith");
    fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.notesmith.plist"));
    int quits = 0;
    int desktopWrites = 0;
    Places::Parts env = fixture.places(true);
    env.ownBundle = own;
    env.calls.quit = [&] { ++quits; };
    env.writeDesktopFiles = [&] { ++desktopWrites; };
    env.processesInside = [own](const ItemPath& folder) {
        return folder == own ? std::vector<int>{platform::process::processID()} : std::vector<int>{};
    };
    const auto gate = std::make_shared<modeltests::GatedTrash>(env.trash, notesmith.string());
    env.trash = gate;
    const auto model = fixture.scene.make(Places(env));
    bool loaded = false;
    model->load([&] { loaded = true; });
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return loaded; }, 20));
    model->selection.set(notesmith);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->finding() && model->plan().has_value(); }, 20));
    model->uninstall(false);
    gate->awaitAsked();
    ASSERT_TRUE(model->working());

    model->removeSelf();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 20));
    const auto yes = model->confirming()->run;
    gate->open();
    ASSERT_TRUE(fixture.scene.main->runUntil(
        [&] { return !model->working() && !fixture.mac.fs()->node(notesmith) && !model->moves().owesSave(); }, 20));
    model->confirming.set(std::nullopt);
    yes();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working() && !model->moves().owesSave(); }, 20));
    ASSERT_FALSE(fixture.mac.fs()->node(own)) << "the bundle moved";
    EXPECT_EQ(quits, 1) << "the program runs on with its bundle in the Trash";
    EXPECT_EQ(desktopWrites, 0) << "the desktop's files name a bundle in the Trash";
}

// The question to remove the application itself answered while another app's items still move: the
// answer is either carried out once that move has ended, or the window says why nothing happened.
TEST(KeptPress, ARemovalOfItselfConfirmedWhileAnotherMoveRunsIsNotDroppedUnseen)
{
    KeptPressScene fixture;
    const ItemPath own = fixture.userApp("Uninstall", "com.example.uninstall");
    const ItemPath notesmith = fixture.userApp("Notesmith", "com.example.notesmith");
    Places::Parts env = fixture.places(true);
    env.ownBundle = own;
    env.calls.quit = [] {};
    env.processesInside = [own](const ItemPath& folder) {
        return folder == own ? std::vector<int>{platform::process::processID()} : std::vector<int>{};
    };
    const auto gate = std::make_shared<modeltests::GatedTrash>(env.trash, notesmith.string());
    env.trash = gate;
    const auto model = fixture.scene.make(Places(env));
    bool loaded = false;
    model->load([&] { loaded = true; });
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return loaded; }, 20));
    model->selection.set(notesmith);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->finding() && model->plan().has_value(); }, 20));
    model->uninstall(false);
    gate->awaitAsked();

    model->removeSelf();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 20));
    const auto yes = model->confirming()->run;
    model->confirming.set(std::nullopt);
    yes();
    gate->open();
    ASSERT_TRUE(fixture.scene.main->runUntil(
        [&] { return !model->working() && !fixture.mac.fs()->node(notesmith) && !model->moves().owesSave(); }, 20));
    for (int i = 0; i < 20; ++i)
        fixture.scene.main->advance(0.03);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working(); }, 20));
    EXPECT_TRUE(!fixture.mac.fs()->node(own) || model->message().has_value())
        << "the removal the user confirmed neither happened nor was told";
}

} // namespace
