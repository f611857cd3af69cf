// Presses kept or answered while other work runs. An Uninstall pressed while the chosen app's files are
// still being found is kept until they are: what it then moves is what the press was for, the chosen app
// alone, not apps ticked since. The removal of the application itself asked or confirmed while another
// app's items move ends as a removal of the application does, or says why it did not happen.

#include "RemovalScene.h"
#include "platform/system/ProcessID.h"

#include <gtest/gtest.h>

#include <functional>

using namespace uninstall;
using modeltests::RemovalScene;

namespace {

/// The application itself and Notesmith in the user's Applications folder, for a removal of the
/// application asked while Notesmith's items move into a Trash that holds them until opened.
struct SelfRemovalScene : RemovalScene {
    ItemPath own = userApp("Uninstall", "com.example.uninstall");
    ItemPath notesmith = userApp("Notesmith", "com.example.notesmith");
    int quits = 0;
    int desktopWrites = 0;
    std::shared_ptr<modeltests::GatedTrash> gate;
    std::shared_ptr<UninstallModel> model;

    /// Starts Notesmith's move, held at its first item, and asks to remove the application meanwhile:
    /// the question's answer once it is up while the move still runs, nothing otherwise.
    [[nodiscard]] std::function<void()> askedDuringMove()
    {
        Places::Parts env = places(true);
        env.ownBundle = own;
        env.calls.quit = [this] { ++quits; };
        env.writeDesktopFiles = [this] { ++desktopWrites; };
        env.processesInside = [own = own](const ItemPath& folder) {
            return folder == own ? std::vector<int>{platform::process::processID()} : std::vector<int>{};
        };
        gate = std::make_shared<modeltests::GatedTrash>(env.trash, notesmith.string());
        env.trash = gate;
        model = loaded(Places(env));
        choose(*model, notesmith);
        model->uninstall(false);
        gate->awaitAsked();
        if (!model->working())
            return nullptr;
        model->removeSelf();
        if (!scene.main->runUntil([&] { return model->confirming().has_value(); }, 20))
            return nullptr;
        return model->confirming()->run;
    }
    /// Until Notesmith's move has ended, its items in the Trash and its run saved.
    bool notesmithMoved() const
    {
        return scene.main->runUntil(
            [&] { return !model->working() && !mac.fs()->node(notesmith) && !model->moves().owesSave(); }, 20);
    }
};

TEST(KeptPress, AnUninstallKeptDuringASearchMovesNoAppTickedMeanwhile)
{
    RemovalScene fixture;
    const ItemPath notesmith = fixture.userApp("Notesmith", "com.example.notesmith");
    const ItemPath photon = fixture.userApp("Photon", "com.example.photon");
    const auto model = fixture.loaded(Places(fixture.places()));
    fixture.choose(*model, notesmith);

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
    SelfRemovalScene fixture;
    fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.notesmith.plist"));
    const auto yes = fixture.askedDuringMove();
    ASSERT_TRUE(yes);
    const auto& model = fixture.model;
    fixture.gate->open();
    ASSERT_TRUE(fixture.notesmithMoved());
    model->confirming.set(std::nullopt);
    yes();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working() && !model->moves().owesSave(); }, 20));
    ASSERT_FALSE(fixture.mac.fs()->node(fixture.own)) << "the bundle moved";
    EXPECT_EQ(fixture.quits, 1) << "the program runs on with its bundle in the Trash";
    EXPECT_EQ(fixture.desktopWrites, 0) << "the desktop's files name a bundle in the Trash";
}

// The question to remove the application itself answered while another app's items still move: the
// answer is either carried out once that move has ended, or the window says why nothing happened.
TEST(KeptPress, ARemovalOfItselfConfirmedWhileAnotherMoveRunsIsNotDroppedUnseen)
{
    SelfRemovalScene fixture;
    const auto yes = fixture.askedDuringMove();
    ASSERT_TRUE(yes);
    const auto& model = fixture.model;
    model->confirming.set(std::nullopt);
    yes();
    fixture.gate->open();
    ASSERT_TRUE(fixture.notesmithMoved());
    for (int i = 0; i < 20; ++i)
        fixture.scene.main->advance(0.03);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working(); }, 20));
    EXPECT_TRUE(!fixture.mac.fs()->node(fixture.own) || model->message().has_value())
        << "the removal the user confirmed neither happened nor was told";
}

} // namespace
