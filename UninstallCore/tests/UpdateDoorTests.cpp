/*
 * Pins down parts of the update code that need no running update: what a refusing door answers,
 * how a test door is copied, which feeds and redirects are accepted, what environment Homebrew
 * gets, and how run values compare and hash. The tests share two small helpers and no state, so
 * their order does not matter. A door tells failure either as a result holding an error or as an
 * empty or false answer, and the first test checks both forms. The later tests feed literal values
 * straight in and compare what comes back.
 */
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/FeedInstall.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/RefusingUpdateDoor.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateOutcome.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace std::chrono_literals;

namespace {

// Meant for literals known to parse, since the result is unwrapped without a check.
platform::URL url(const char* text) { return platform::URL::parse(text).value(); }

// The error is a variant, so get_if gives null for any other kind of error and the answer is then
// false rather than an exception.
bool isUnsupported(const UpdateDoor::Error& error)
{
    const auto* file = std::get_if<platform::FileError>(&error);
    return file && file->code == platform::FileError::featureUnsupported;
}

} // namespace

TEST(UpdateDoor, TheRefusingDoorRefusesAllButItsTrash)
{
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date::distantPast());
    const auto trash = std::make_shared<MemoryTrash>(fs, ItemPath("/Users/u/.Trash"));
    const RefusingUpdateDoor door(trash);
    const ItemPath app("/Applications/App.app");
    AppIdentity identity;
    identity.path = app;
    // Set by the progress callback alone, so it shows whether a refused download still reported
    // progress.
    bool progressed = false;

    const auto download = door.download(url("https://example.com/a.zip"), ItemPath("/tmp/a.zip"), 100,
                                        [&](double) { progressed = true; }, {});
    ASSERT_FALSE(download);
    EXPECT_TRUE(isUnsupported(download.error()));
    EXPECT_FALSE(progressed);
    EXPECT_EQ(door.freeSpace(app), std::nullopt);
    EXPECT_EQ(door.bytes(app), std::nullopt);
    // Unpacking differs from downloading: it succeeds with an empty list instead of giving an
    // error, so a caller has to handle finding no app.
    const auto unpacked = door.unpack(ItemPath("/tmp/a.zip"), UpdateRoute::Archive::zip, ItemPath("/tmp/u"), {});
    ASSERT_TRUE(unpacked);
    EXPECT_TRUE(unpacked.value().empty());
    EXPECT_EQ(door.read(app), std::nullopt);
    EXPECT_FALSE(door.meetsTeam(app, "ABCD123456"));
    EXPECT_FALSE(door.gatekeeper(app, {}));
    // Compares addresses, because the door must hand out the very trash it was given and not a
    // copy.
    EXPECT_EQ(&door.trash(), trash.get());
    const auto moved = door.move(app, ItemPath("/tmp/App.app"));
    ASSERT_FALSE(moved);
    EXPECT_TRUE(isUnsupported(moved.error()));
    const auto exchanged = door.exchange(app, ItemPath("/tmp/App.app"));
    ASSERT_FALSE(exchanged);
    EXPECT_TRUE(isUnsupported(exchanged.error()));
    const auto work = door.workFolder(app);
    ASSERT_FALSE(work);
    EXPECT_TRUE(isUnsupported(work.error()));
    EXPECT_FALSE(door.running(identity));
    // These two return nothing, so the check is simply that calling them on a refusing door comes
    // back.
    door.quit(identity);
    door.launch(app);
    EXPECT_EQ(door.brew({"info"}, 20, {}), std::nullopt);
    EXPECT_FALSE(door.open(url("macappstore://apps.apple.com/updates"), {}));
    EXPECT_EQ(door.quitWait(), 20s);
}

TEST(TestUpdateDoor, EveryOperationCanBeReplaced)
{
    testsupport::TestUpdateDoor door;
    door.ops.meetsTeam = [](const ItemPath&, const std::string& team) { return team == "T"; };
    door.ops.quitWait = 100ms;
    // The copy is const and must carry the replaced operations with it, including the changed
    // wait.
    const testsupport::TestUpdateDoor copy = door;
    EXPECT_TRUE(copy.meetsTeam(ItemPath("/A.app"), "T"));
    EXPECT_EQ(copy.quitWait(), 100ms);
}

TEST(Appcast, TakesOnlySecureFeedsAndRedirectsToTheSameHost)
{
    EXPECT_TRUE(Appcast::isSecureFeed(url("https://example.com/feed.xml")));
    for (const char* text : {"http://example.com/feed.xml", "HTTPS://example.com/feed.xml", "https:///feed.xml",
                             "https:feed", "ftp://example.com/feed.xml", "/feed.xml"})
        EXPECT_FALSE(Appcast::isSecureFeed(url(text))) << text;

    struct Case {
        const char* requested;
        const char* target;
        bool follows;
    };
    // Hosts match whatever their case, but a subdomain is another host. Only the target has to be
    // https, so going from http up to https is followed and the reverse is not. Two URLs without a
    // host count as the same host, while one with and one without do not.
    const Case cases[] = {
        {"https://example.com/a", "https://example.com/b", true},
        {"https://Example.COM/a", "https://EXAMPLE.com/b", true},
        {"https://example.com/a", "https://sub.example.com/b", false},
        {"https://example.com/a", "https://example.org/b", false},
        {"https://example.com/a", "http://example.com/b", false},
        {"http://example.com/a", "https://example.com/b", true},
        {"https:/a", "https:/b", true},
        {"https:/a", "https://example.com/b", false},
        {"https://example.com/a", "https:/b", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Appcast::sameSecureHost(url(item.requested), url(item.target)), item.follows)
            << item.requested << " -> " << item.target;
}

TEST(Homebrew, QuestionsNeverRefreshHomebrewButUpgradesMay)
{
    const std::map<std::string, std::string> always{{"HOMEBREW_NO_ANALYTICS", "1"}, {"HOMEBREW_NO_ENV_HINTS", "1"}};
    auto question = always;
    question["HOMEBREW_NO_AUTO_UPDATE"] = "1";
    EXPECT_EQ(Homebrew::environment({"info", "--cask", "--json=v2", "--installed"}), question);
    // The first argument decides: "upgrade" in second place is still a question, and so is an
    // empty argument list.
    EXPECT_EQ(Homebrew::environment({"outdated", "upgrade"}), question);
    EXPECT_EQ(Homebrew::environment({}), question);
    EXPECT_EQ(Homebrew::environment({"upgrade", "--cask", "app", "--yes"}), always);
}

TEST(UpdateRunValues, AreEqualAndHashedByCaseAndPayload)
{
    namespace F = UpdateFailures;
    namespace S = UpdateSteps;
    EXPECT_NE(UpdateFailure(F::Brew{"a"}), UpdateFailure(F::Brew{"b"}));
    EXPECT_EQ(UpdateFailure(F::Brew{""}), UpdateFailure(F::Brew{""}));
    // Differing hashes are not promised for unequal values in general; here they show that the
    // payload goes into the hash and not just the case.
    EXPECT_NE(hash(UpdateFailure(F::Space{1})), hash(UpdateFailure(F::Space{2})));
    // Both are Failed steps, so the difference has to come from the failure nested inside.
    EXPECT_NE(UpdateStep(S::Failed{F::Download{}}), UpdateStep(S::Failed{F::Unpack{}}));
    EXPECT_NE(hash(UpdateStep(S::Updated{"1.0"})), hash(UpdateStep(S::Updated{"2.0"})));
    EXPECT_EQ(hash(UpdateStep(S::Downloading{40})), hash(UpdateStep(S::Downloading{40})));
    EXPECT_FALSE(ends(S::Installing{}));
    EXPECT_TRUE(ends(S::Updated{"2.0"}));
    EXPECT_TRUE(ends(S::Stopped{}));

    AppIdentity app;
    app.path = ItemPath("/Applications/App.app");
    app.bundleID = "com.example.app";
    // The two outcomes agree in path and step, so only the swap can tell them apart.
    const UpdateRun::Outcome bare{app.path, S::Updated{"2.0"}, std::nullopt};
    const UpdateRun::Outcome swapped{app.path, S::Updated{"2.0"},
                                     UpdateRun::Swap{app, ItemPath("/Users/u/.Trash/App.app")}};
    EXPECT_NE(bare, swapped);
    EXPECT_NE(bare.hash(), swapped.hash());
    EXPECT_EQ(swapped, swapped);
    // This is 2 to the 32nd, one more than an unsigned 32-bit integer can hold, so the limit needs
    // a wider type.
    EXPECT_EQ(UpdateRun::unknownSizeLimit, 4'294'967'296);
}
