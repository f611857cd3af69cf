/*
 * Drives UpdateRun::install through a fake update door over an in-memory file system. A test
 * builds an InstallScene, changes the finding, the feed item or the fake's state, and then runs
 * the install once. The door and the test share that state, so changes made after the door was
 * built still reach it. Results are read from three places: the outcome that install returns, the
 * steps reported on the way, and the door calls recorded in order. Recorded calls, steps and files
 * pile up in a scene, so tables of cases build a new one per row.
 */
#include "FakeUpdateDoor.h"

#include "UninstallCore/updates/FeedInstall.h"
#include "testsupport/Ed25519Signer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace uninstall;
namespace F = UpdateFailures;
namespace S = UpdateSteps;

namespace {

// Wraps the failure in the UpdateStep variant, so that tables can put failures beside S::Updated
// or S::Stopped in one column and compare them directly.
UpdateStep failedStep(UpdateFailure failure) { return S::Failed{std::move(failure)}; }

/// An installed app at build 100 whose feed offers build 101 ("2.0") as a zip, and an archive that
/// holds that version.
struct InstallScene {
    // Has to stay above door: members are initialised in the order they are declared, and the door
    // is built from this pointer.
    std::shared_ptr<fake::FakeUpdateDoorState> state = std::make_shared<fake::FakeUpdateDoorState>();
    testsupport::TestUpdateDoor door = fake::fakeUpdateDoor(state);
    SwapGate gate;
    UpdateFinding finding;
    AppcastItem item;
    AppIdentity fresh;
    // Outlives the run, so a test can ask for the stop beforehand or from inside a door operation,
    // and install sees it through the token.
    std::stop_source stop;
    // Guards steps while the callback appends to it. Tests read steps without the lock, which is
    // fine only once install has returned.
    std::mutex lock;
    std::vector<UpdateStep> steps;

    InstallScene()
    {
        state->fs->addFolder("/Users/u/.Trash");
        // This one file stands for the installed version. It reads "1.0" until a swap succeeds,
        // and then "101", which is the new bundle's build and not its version "2.0".
        state->fs->addFile("/Applications/Tool.app/version", "1.0");
        finding.app.path = ItemPath("/Applications/Tool.app");
        finding.app.bundleID = "com.example.tool";
        finding.app.version = "1.0";
        finding.app.build = "100";
        // Needed for the install to start at all; the unpacked app is later held to this same
        // team.
        finding.app.signature.teamID = "TEAM123456";
        finding.version = "2.0";
        item.version = "101";
        item.url = "https://example.com/downloads/Tool%202.0.zip";
        fresh = bundle("Tool.app", "com.example.tool", "101");
        // The apps that the fake finds in the unpacked archive. They are copies, so a test must
        // change state->bundles; changing fresh after this point has no effect on the run.
        state->bundles = {fresh};
    }

    // Describes an app lying in the work folder's unpacked directory. Passing no build also leaves
    // the version empty, which gives an app that cannot be compared with the installed one.
    static AppIdentity bundle(const char* name, const char* id, std::optional<std::string> build)
    {
        AppIdentity identity;
        identity.path = ItemPath("/Applications/.work/unpacked").appending(name);
        identity.bundleID = id;
        identity.version = build ? std::optional<std::string>("2.0") : std::nullopt;
        identity.build = std::move(build);
        return identity;
    }

    UpdateRun::Outcome install()
    {
        return UpdateRun::install(
            finding, item, door, gate,
            [this](const ItemPath& app, const UpdateStep& step) {
                // Steps are reported under the installed app's path, even while the run is working
                // on the unpacked copy.
                EXPECT_EQ(app, finding.app.path);
                std::lock_guard guard(lock);
                steps.push_back(step);
            },
            stop.get_token());
    }
    // Runs the install and keeps only its final step, dropping the swap. A second call would run
    // the install again on what the first one left behind.
    UpdateStep end() { return install().step; }

    // A missing file reads as empty text, so a lost app shows up as a failed comparison instead of
    // an access to an empty optional.
    std::string installedVersion() const { return state->fs->text("/Applications/Tool.app/version").value_or(""); }
    // Picks the calls with these names out of the record. Naming a call that is then absent from
    // the expected list also proves that it was not made.
    std::vector<std::string> calls(const std::set<std::string>& names) const { return state->recorded(names); }
    bool called(const std::string& name) const { return !state->recorded({name}).empty(); }
};

} // namespace

TEST(FeedInstall, DownloadsChecksAndSwapsInTheNewVersion)
{
    InstallScene scene;
    scene.state->fractions = {0.5, 1.2, -0.1, std::nan("")};
    const auto outcome = scene.install();

    // The swap pairs the old app's identity with the place in the Trash where it now lies.
    EXPECT_EQ(outcome, (UpdateRun::Outcome{scene.finding.app.path, S::Updated{"2.0"},
                                           UpdateRun::Swap{scene.finding.app, ItemPath("/Users/u/.Trash/Tool.app")}}));
    // The exchange trades the two paths, so the new version lands in /Applications and the old one
    // in the work folder. That is why the trash call further down names the unpacked path although
    // it moves the old version.
    EXPECT_EQ(scene.installedVersion(), "101");
    EXPECT_EQ(scene.state->fs->text("/Users/u/.Trash/Tool.app/version"), "1.0");
    // The first 0 is reported before any fraction arrives. Then 0.5 gives 50, 1.2 is held to 100
    // and -0.1 to 0. NaN gives 0 too, and has to be caught before the conversion, because casting
    // it to an integer is undefined.
    EXPECT_EQ(scene.steps,
              (std::vector<UpdateStep>{S::Downloading{0}, S::Downloading{50}, S::Downloading{100}, S::Downloading{0},
                                       S::Downloading{0}, S::Checking{}, S::Installing{}}));
    // Without a size nothing asks for free space; the archive keeps its decoded name in the work folder.
    EXPECT_EQ(scene.calls({"workFolder", "freeSpace", "download", "bytes", "unpack", "meetsTeam", "gatekeeper",
                           "exchange", "trash"}),
              (std::vector<std::string>{
                  "workFolder /Applications/Tool.app",
                  "download https://example.com/downloads/Tool%202.0.zip /Applications/.work/Tool 2.0.zip 4294967296",
                  "unpack /Applications/.work/Tool 2.0.zip /Applications/.work/unpacked",
                  "meetsTeam /Applications/.work/unpacked/Tool.app TEAM123456",
                  "gatekeeper /Applications/.work/unpacked/Tool.app",
                  "exchange /Applications/.work/unpacked/Tool.app /Applications/Tool.app",
                  "trash /Applications/.work/unpacked/Tool.app",
              }));
}

TEST(FeedInstall, AnItemOrAppItCannotInstallFailsBeforeAnyDoorCall)
{
    // 252 letters and ".zip" make 256 bytes, one more than a file name may have here.
    const std::string longName = "https://example.com/" + std::string(252, 'a') + ".zip";
    // The archive's name is the last part of the URL after percent-decoding, so the checks must
    // look at the decoded form. "..%2F..%2FTool.zip" becomes "../../Tool.zip", which would climb
    // out of the work folder, "%2E%2E" becomes "..", and "%00" becomes a NUL byte. In the
    // "?x=.zip" case the ending belongs to the query and does not count as the name's.
    const std::optional<std::string> urls[] = {
        std::nullopt,
        "https://example.com/Tool.pkg",
        "https://example.com/a/..%2F..%2FTool.zip",
        "https://example.com/..%2F..",
        "https://example.com/%2E%2E?x=.zip",
        "https://example.com/bad%00name.zip",
        longName,
        "",
    };
    for (const auto& url : urls) {
        InstallScene scene;
        scene.item.url = url;
        EXPECT_EQ(scene.end(), failedStep(F::Download{})) << url.value_or("no url");
        // Not even the work folder was asked for, so these failures leave nothing to erase.
        EXPECT_TRUE(scene.state->recorded().empty()) << url.value_or("no url");
        EXPECT_TRUE(scene.steps.empty());
    }
    InstallScene noTeam;
    // Without a team there is nothing to hold the new app's signature to. The run ends before the
    // download instead of finding that out after it.
    noTeam.finding.app.signature.teamID.reset();
    EXPECT_EQ(noTeam.end(), failedStep(F::Download{}));
    EXPECT_TRUE(noTeam.state->recorded().empty());

    // 255 bytes is still one name.
    InstallScene longest;
    // 251 letters and ".zip" make exactly 255 bytes.
    longest.item.url = "https://example.com/" + std::string(251, 'a') + ".zip";
    EXPECT_EQ(longest.end(), (UpdateStep(S::Updated{"2.0"})));
}

TEST(FeedInstall, AnAppTheTrashCannotTakeIsOpenedForItsOwnUpdater)
{
    for (const bool opens : {true, false}) {
        InstallScene scene;
        // Here it is known before the run starts that the Trash cannot take the app. With
        // trashRefuses, used further down, the refusal comes only after the versions have traded
        // places.
        scene.state->trashTakesNothing = true;
        scene.state->opens = opens;
        EXPECT_EQ(scene.end(), opens ? UpdateStep(S::Opened{UpdateFinding::Note::openApp})
                                     : failedStep(F::NotOpened{UpdateFinding::Note::openApp}));
        // Opening the app is the sole call: no work folder is made and nothing is downloaded.
        EXPECT_EQ(scene.state->recorded(), (std::vector<std::string>{"open file:///Applications/Tool.app"}));
    }
}

TEST(FeedInstall, AsksForThreeTimesTheSizeAndDownloadsAtMostATwentiethMore)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::optional<std::int64_t> size;
        std::optional<std::int64_t> free;
        UpdateStep step;
        // The byte limit handed to the download, or nothing when the run must end before
        // downloading.
        std::optional<std::int64_t> limit;
    };
    // For 100,000,000 bytes the run wants 300,000,000 free: with 250,000,000 it is 50,000,000
    // short, and exactly 300,000,000 is enough. The download limit is the size plus a twentieth,
    // 105,000,000. Unknown free space does not hold the run back. A missing or negative size skips
    // the space check and sets the limit to 4 GiB. For 9,000,000,000,000,000,000 both three times
    // the size and the added twentieth pass the 64-bit maximum, so each is held at that maximum.
    const Case cases[] = {
        {100'000'000, 250'000'000, failedStep(F::Space{50'000'000}), std::nullopt},
        {100'000'000, 300'000'000, S::Updated{"2.0"}, 105'000'000},
        {100'000'000, std::nullopt, S::Updated{"2.0"}, 105'000'000},
        {std::nullopt, 10, S::Updated{"2.0"}, 4'294'967'296},
        // A claimed length of 19 digits neither wraps the sums nor is taken as a small size.
        {9'000'000'000'000'000'000, 300'000'000, failedStep(F::Space{largest - 300'000'000}), std::nullopt},
        {9'000'000'000'000'000'000, std::nullopt, S::Updated{"2.0"}, largest},
        {-5, 10, S::Updated{"2.0"}, 4'294'967'296},
    };
    for (const auto& item : cases) {
        InstallScene scene;
        scene.item.size = item.size;
        scene.state->freeSpace = item.free;
        const std::string what =
            std::to_string(item.size.value_or(-1)) + " in " + std::to_string(item.free.value_or(-1));
        EXPECT_EQ(scene.end(), item.step) << what;
        const auto downloads = scene.calls({"download"});
        // Running out of space is found before the first Downloading step, so the callback has
        // heard nothing.
        if (!item.limit) {
            EXPECT_TRUE(downloads.empty()) << what;
            EXPECT_TRUE(scene.steps.empty()) << what;
            continue;
        }
        ASSERT_EQ(downloads.size(), 1u) << what;
        // The limit is the last word of the recorded call. The space in front keeps a longer
        // number with the same ending from matching.
        EXPECT_TRUE(downloads[0].ends_with(" " + std::to_string(*item.limit))) << what << ": " << downloads[0];
    }
}

TEST(FeedInstall, AnAppWithAKeyTakesOnlyAnArchiveItsMakerSigned)
{
    const testsupport::Ed25519Signer maker;
    const testsupport::Ed25519Signer other;
    const auto archive = platform::bytesOf("PK the real archive");
    struct Case {
        const char* name;
        std::optional<std::string> signature;
        std::string key;
        bool installs;
    };
    // An Ed25519 signature has 64 bytes, so 63 must be refused even though the base64 is well
    // formed. The last row has a good signature and an unusable key: such a key must fail the
    // install and not count as having no key.
    const Case cases[] = {
        {"signed", maker.sign(archive), maker.publicKey(), true},
        {"no signature", std::nullopt, maker.publicKey(), false},
        {"of other bytes", maker.sign(platform::bytesOf("PK another archive")), maker.publicKey(), false},
        {"by another key", other.sign(archive), maker.publicKey(), false},
        {"garbage", "not*base64!", maker.publicKey(), false},
        {"short", testsupport::Ed25519Signer::base64(platform::Bytes(63, 1)), maker.publicKey(), false},
        {"garbage key", maker.sign(archive), "AAAA\nAAAA", false},
    };
    for (const auto& item : cases) {
        InstallScene scene;
        scene.state->archive = archive;
        scene.finding.app.edKey = item.key;
        scene.item.edSignature = item.signature;
        const auto step = scene.end();
        EXPECT_EQ(step, item.installs ? UpdateStep(S::Updated{"2.0"}) : failedStep(F::Signature{})) << item.name;
        // The signature is checked before unpacking, so a refused archive is never opened.
        EXPECT_EQ(scene.called("unpack"), item.installs) << item.name << ": unpacked";
        // A missing signature fails without reading the archive. Any signature that is present
        // costs one read, even one that cannot be decoded.
        EXPECT_EQ(scene.calls({"bytes"}).size(), item.signature ? 1u : 0u) << item.name;
    }
    // Without a key the archive's bytes are never read, signed or not.
    InstallScene unkeyed;
    unkeyed.item.edSignature = "not*base64!";
    EXPECT_EQ(unkeyed.end(), (UpdateStep(S::Updated{"2.0"})));
    EXPECT_FALSE(unkeyed.called("bytes"));
}

TEST(FeedInstall, EachCheckOfTheArchiveEndsTheInstallWithItsOwnFailure)
{
    // other has a different bundle ID and may lie beside the right app. twin has the same ID under
    // another name, which makes the choice ambiguous. cased differs by one capital letter, and IDs
    // are compared exactly.
    const auto other = InstallScene::bundle("Other.app", "com.example.other", "101");
    const auto twin = InstallScene::bundle("Tool Copy.app", "com.example.tool", "101");
    const auto cased = InstallScene::bundle("Tool.app", "com.example.Tool", "101");
    struct Case {
        const char* name;
        // Applied to a finished scene just before the run, so it can change both the inputs and
        // the fake's behaviour.
        std::function<void(InstallScene&)> set;
        UpdateStep step;
    };
    // The version rows rest on two comparisons. The unpacked build must equal the item's version,
    // where 101.0 counts as 101 and an empty version promises nothing; it must also be newer than
    // the installed build 100. Failing either gives Older.
    const Case cases[] = {
        {"download fails", [](InstallScene& s) { s.state->downloadError = platform::FileError::writeUnknown("lost"); },
         failedStep(F::Download{})},
        {"no work folder", [](InstallScene& s) { s.state->workFolderFails = true; }, failedStep(F::Download{})},
        {"unpack times out", [](InstallScene& s) { s.state->unpackError = UpdateTimeout{}; }, failedStep(F::Timeout{})},
        {"unpack fails", [](InstallScene& s) { s.state->unpackError = platform::FileError::corruptFile(); },
         failedStep(F::Unpack{})},
        {"no app", [](InstallScene& s) { s.state->bundles = {}; }, failedStep(F::WrongApp{})},
        {"two apps", [&](InstallScene& s) { s.state->bundles.push_back(twin); }, failedStep(F::WrongApp{})},
        {"another case", [&](InstallScene& s) { s.state->bundles = {cased}; }, failedStep(F::WrongApp{})},
        {"beside another app", [&](InstallScene& s) { s.state->bundles.insert(s.state->bundles.begin(), other); },
         S::Updated{"2.0"}},
        {"another team", [](InstallScene& s) { s.state->meetsTeam = false; }, failedStep(F::Signature{})},
        {"assessment refuses", [](InstallScene& s) { s.state->gatekeeper = false; }, failedStep(F::Gatekeeper{})},
        {"item 102", [](InstallScene& s) { s.item.version = "102"; }, failedStep(F::Older{})},
        {"item 101.0", [](InstallScene& s) { s.item.version = "101.0"; }, S::Updated{"2.0"}},
        {"item without version", [](InstallScene& s) { s.item.version = ""; }, S::Updated{"2.0"}},
        {"new build 100",
         [](InstallScene& s) {
             // Item and archive agree on 100 here, so the failure can come only from the
             // comparison with the installed build 100.
             s.state->bundles[0].build = "100";
             s.item.version = "100";
         },
         failedStep(F::Older{})},
        {"new without versions",
         [](InstallScene& s) {
             // With the item's version empty as well, the feed has nothing to disagree with. The
             // app is refused because it cannot be shown to be newer.
             s.state->bundles = {InstallScene::bundle("Tool.app", "com.example.tool", std::nullopt)};
             s.item.version = "";
         },
         failedStep(F::Older{})},
        {"the swap cannot trade places", [](InstallScene& s) { s.state->failingExchanges = {1}; },
         failedStep(F::Move{})},
    };
    for (const auto& item : cases) {
        InstallScene scene;
        item.set(scene);
        const auto outcome = scene.install();
        EXPECT_EQ(outcome.step, item.step) << item.name;
        const bool updated = std::holds_alternative<S::Updated>(item.step);
        // A swap is reported exactly when the new version is in place; in the other rows the
        // installed app must still read "1.0".
        EXPECT_EQ(outcome.swap.has_value(), updated) << item.name;
        EXPECT_EQ(scene.installedVersion(), updated ? "101" : "1.0") << item.name;
    }
}

TEST(FeedInstall, AStopRequestEndsItAtEachLookButNeverDuringTheSwap)
{
    InstallScene early;
    early.stop.request_stop();
    EXPECT_EQ(early.end(), (UpdateStep(S::Stopped{})));
    // The first look at the token comes after the work folder is made and before the download, so
    // this one call is expected.
    EXPECT_EQ(early.state->recorded(), (std::vector<std::string>{"workFolder /Applications/Tool.app"}));

    // A stop during the download wins whether the download breaks off with an error or completes;
    // the error must not surface as a Download failure.
    for (const bool downloadFails : {true, false}) {
        InstallScene scene;
        scene.state->stopDuringDownload = &scene.stop;
        if (downloadFails)
            scene.state->downloadError = platform::FileError::writeUnknown("cancelled");
        EXPECT_EQ(scene.end(), (UpdateStep(S::Stopped{}))) << downloadFails;
        EXPECT_FALSE(scene.called("unpack"));
        EXPECT_EQ(scene.steps, (std::vector<UpdateStep>{S::Downloading{0}}));
    }

    // An unpack failure stays what it is, whenever the stop came.
    InstallScene unpacking;
    unpacking.state->unpackError = platform::FileError::corruptFile();
    // The capture copies the fake's operation before the assignment replaces it. Calling
    // door.ops.unpack from inside the lambda would call the lambda itself without end.
    unpacking.door.ops.unpack = [unpack = unpacking.door.ops.unpack, &unpacking](
                                    const ItemPath& a, UpdateRoute::Archive k, const ItemPath& i, std::stop_token t) {
        unpacking.stop.request_stop();
        return unpack(a, k, i, t);
    };
    EXPECT_EQ(unpacking.end(), failedStep(F::Unpack{}));

    // Past the last look the swap runs whole.
    InstallScene swapping;
    swapping.door.ops.exchange = [exchange = swapping.door.ops.exchange, &swapping](const ItemPath& a,
                                                                                    const ItemPath& b) {
        // The stop arrives just before the places are traded. The run still has to move the old
        // version to the Trash, so it goes on and ends as Updated.
        swapping.stop.request_stop();
        return exchange(a, b);
    };
    EXPECT_EQ(swapping.end(), (UpdateStep(S::Updated{"2.0"})));
}

TEST(FeedInstall, ErasesItsWorkFolderAsItEndsUnlessTheOldVersionIsStillInside)
{
    struct Case {
        const char* name;
        std::function<void(InstallScene&)> set;
        UpdateStep step;
        bool erased;
    };
    // Erasing depends on what the work folder holds at the end. After trading back it holds the
    // new version, which can go; after an update the old version has already left for the Trash.
    const Case cases[] = {
        {"updated", [](InstallScene&) {}, S::Updated{"2.0"}, true},
        {"download fails", [](InstallScene& s) { s.state->downloadError = platform::FileError::writeUnknown("lost"); },
         failedStep(F::Download{}), true},
        {"unpack fails", [](InstallScene& s) { s.state->unpackError = platform::FileError::corruptFile(); },
         failedStep(F::Unpack{}), true},
        {"stopped at once", [](InstallScene& s) { s.stop.request_stop(); }, S::Stopped{}, true},
        {"cannot trade places", [](InstallScene& s) { s.state->failingExchanges = {1}; }, failedStep(F::Move{}), true},
        {"the Trash refuses, traded back", [](InstallScene& s) { s.state->trashRefuses = true; },
         failedStep(F::Blocked{}), true},
        // The old version is only in the work folder now: it must not be erased.
        {"the Trash refuses, cannot trade back",
         [](InstallScene& s) {
             s.state->trashRefuses = true;
             // Exchanges are counted from 1. The first puts the new version in place, the Trash
             // then refuses the old one, and the second, which should trade them back, fails. The
             // new version stays installed, so the run still ends as Updated.
             s.state->failingExchanges = {2};
         },
         S::Updated{"2.0"}, false},
    };
    for (const auto& item : cases) {
        InstallScene scene;
        item.set(scene);
        EXPECT_EQ(scene.end(), item.step) << item.name;
        // Compares the whole list, so erasing twice or erasing some other path fails as well.
        EXPECT_EQ(scene.state->erased,
                  item.erased ? std::vector<ItemPath>{ItemPath("/Applications/.work")} : std::vector<ItemPath>{})
            << item.name;
        EXPECT_EQ(scene.state->fs->exists(ItemPath("/Applications/.work")), !item.erased) << item.name;
        if (!item.erased) {
            EXPECT_EQ(scene.state->fs->text("/Applications/.work/unpacked/Tool.app/version"), "1.0") << item.name;
        }
    }
}
