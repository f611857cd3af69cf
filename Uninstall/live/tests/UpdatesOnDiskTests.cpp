// Updates of other apps over a Mac laid on the disk: an app's feed on a local https server offers a
// signed 2.0, which the model finds, installs through the live door and puts back.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/updates/BrewUpgrade.h"
#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/system/Processes.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "platform/base/UUID.h"
#include "platform/system/DetachedStart.h"
#include "testsupport/Archives.h"
#include "testsupport/Ed25519Signer.h"
#include "testsupport/FakeTools.h"
#include "testsupport/KillAtStep.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace uninstall;
namespace fs = std::filesystem;
namespace S = UpdateSteps;

namespace {

// Both the installed 1.0 and the 2.0 in the archive carry this text, so the update comes from the
// same team as the app it replaces.
constexpr const char* updateTeamSidecar = R"({"team": "ABCD123456", "notarized": true})";

// Foo's Info.plist for either version. The version goes into both version keys, so the two cannot
// disagree, and the public key is the one whose signer signs the archive in the feed. The feed's
// host is reached on the local server through the routes set up by FooUpdateMac.
std::string fooInfo(const std::string& version, const std::string& edKey)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.foo</string>"
           "<key>CFBundleName</key><string>Foo</string>"
           "<key>CFBundleShortVersionString</key><string>" +
           version + "</string><key>CFBundleVersion</key><string>" + version +
           "</string><key>SUFeedURL</key><string>https://example.test/appcast.xml</string>"
           "<key>SUPublicEDKey</key><string>" +
           edKey + "</string></dict></plist>\n";
}

/// A Mac folder inside the fixture cache with Foo 1.0, whose feed on a local server offers a signed
/// 2.0 zip; removed afterwards.
struct FooUpdateMac {
    // The Mac lies one level below a folder of its own, and the destructor removes that outer
    // folder, so whatever a run leaves beside the tree goes with it.
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("updatetest-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    // One signer serves both sides: its public key stands in Foo's Info.plist, and it signs the
    // zip's bytes for the feed.
    testsupport::Ed25519Signer key;
    testsupport::TempFolder work;
    testsupport::TempFolder state;
    fs::path archive = work.path() / "Foo-2.0.zip";
    testsupport::LocalServer server;
    // Filled at the end of the constructor, since it needs the server's port. Declared after the
    // server, it is destroyed first, so the routes are gone before the server they lead to.
    std::optional<network::TestNetwork::Scope> routes;
    fs::path foo;

    FooUpdateMac()
    {
        testsupport::FixtureMac mac;
        mac.app("Uninstall", "com.example.uninstall");
        const Roots roots = testsupport::DiskMac::write(mac, folder);
        foo = fs::path(roots.applications.front().string()) / "Foo.app";
        fs::create_directories(foo / "Contents/MacOS");
        fs::create_directories(foo / "Contents/Resources");
        std::ofstream(foo / "Contents/Info.plist") << fooInfo("1.0", key.publicKey());
        std::ofstream(foo / "Contents/Resources/fixture-signature.json") << updateTeamSidecar;
        std::ofstream(foo / "Contents/MacOS/Foo") << "#!/bin/sh\n";
        // An app that root owns is never replaced; the user's own app is.
        if (::geteuid() == 0) {
            (void)::lchown(foo.c_str(), 65534, 65534);
            // The iterator gives what lies inside Foo but not Foo itself, which is why the bundle
            // has its own call before the loop. lchown changes a link itself and not the file it
            // leads to.
            for (const auto& entry : fs::recursive_directory_iterator(foo))
                (void)::lchown(entry.path().c_str(), 65534, 65534);
        }

        archives::write(archive, archives::Format::zip,
                        {archives::folder("Foo.app/"), archives::folder("Foo.app/Contents/"),
                         archives::file("Foo.app/Contents/Info.plist", fooInfo("2.0", key.publicKey())),
                         archives::file("Foo.app/Contents/Resources/fixture-signature.json", updateTeamSidecar),
                         archives::file("Foo.app/Contents/MacOS/Foo", "#!/bin/sh\n")});
        // Read back from the disk so that the length and the signature in the feed are made from
        // the very bytes the server sends. The feed can therefore be written only after the
        // archive.
        const std::string bytes = testsupport::contentOf(archive);
        server.answer("/Foo-2.0.zip", testsupport::LocalServer::Answer::ok(bytes));
        server.answer("/appcast.xml",
                      testsupport::LocalServer::Answer::ok(
                          R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
                          R"(<channel><item><enclosure url="https://example.test/Foo-2.0.zip" sparkle:version="2.0" )"
                          R"(length=")" +
                          std::to_string(bytes.size()) + R"(" sparkle:edSignature=")" +
                          key.sign(platform::bytesOf(bytes)) + R"("/></item></channel></rss>)"));
        // Requests to example.test go to the local server's port, with the server's own authority
        // accepted for its certificate.
        routes.emplace(network::TestNetwork{.authorityPEM = testsupport::LocalServer::authorityPEM(),
                                            .hosts = {"example.test"},
                                            .port = server.port()});
    }
    ~FooUpdateMac() { fs::remove_all(folder.parent_path()); }

    // Each call makes a new context and environment over the same Mac folder and state folder, as
    // a new start of the program would. A second model therefore sees only what the earlier one,
    // or a killed child, left on the disk.
    std::shared_ptr<UninstallModel> model(const std::shared_ptr<ManualExecutor>& main) const
    {
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state.string()}, true);
        return UninstallModel::make(
            context,
            Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false), main);
    }

    // Reads the bundle on the disk and not the model's list, so it tells what was really
    // installed. The search takes in the whole string element, so the 1.0 in the plist's own
    // header plays no part; any text without that element counts as "1.0".
    std::string version() const
    {
        std::ifstream info(foo / "Contents/Info.plist");
        const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
        return text.find("<string>2.0</string>") != std::string::npos ? "2.0" : "1.0";
    }
};

/// A Trash that stops after every move it makes.
class UpdateSteppingTrash final : public Trash {
public:
    UpdateSteppingTrash(TrashRef inner, const testsupport::Steps& steps) : inner_(std::move(inner)), steps_(steps) {}
    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        // The step comes after the move and before the caller learns where the item landed. A kill
        // here leaves the disk changed while nothing that follows the move has been done.
        auto landed = inner_->move(path);
        steps_.step();
        return landed;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        auto back = inner_->putBack(trashed, original);
        steps_.step();
        return back;
    }

private:
    TrashRef inner_;
    // Held by reference, so the steps must outlive this Trash; in the test they last as long as
    // the child's work.
    const testsupport::Steps& steps_;
};

// Runs the main executor until the load has reported its end; false when that does not come within
// the limit.
bool loaded(ManualExecutor& main, UninstallModel& model)
{
    bool done = false;
    model.load([&] { done = true; });
    return main.runUntil([&] { return done; }, 30);
}

} // namespace

TEST(UpdatesOnDisk, FindsInstallsAndPutsBackASignedFeedUpdate)
{
    const FooUpdateMac mac;
    const auto main = std::make_shared<ManualExecutor>();
    const auto model = mac.model(main);
    ASSERT_TRUE(loaded(*main, *model));
    model->setUpdateChecks(true);
    model->checkUpdates();
    EXPECT_TRUE(model->checkingUpdates());
    ASSERT_TRUE(main->runUntil([&] { return !model->checkingUpdates(); }, 30));
    ASSERT_TRUE(model->updateReport());
    ASSERT_EQ(model->updateReport()->found.size(), 1u);
    const ItemPath foo(mac.foo.string());
    EXPECT_EQ(model->updateReport()->found[0].app.path, foo);
    // The test ticked nothing itself: a found update starts out ticked, and this list is what
    // runUpdates takes below.
    EXPECT_EQ(model->tickedUpdates().size(), 1u);

    // Each step as it was published, the download's percents as one.
    std::vector<UpdateStep> steps;
    // Taken at the moment updateDone is announced and not when the test gets to look, so it shows
    // that the jobs were already cleared when the card came up.
    bool idleAtCard = false;
    const auto listener = model->fields().listen([&](Field field) {
        if (field == Field::updateDone)
            idleAtCard = !model->updatingNow() && model->updateJobs().empty();
    });
    // Runs after each write of the steps. Only the kind of step is compared, by its index in the
    // variant: Downloading at one percent and then at another has the same index, so only the
    // first is kept, while Checking after it is added.
    model->updateSteps.afterWrite([&](const auto&) {
        const auto step = model->updateSteps().find(foo);
        // A write may leave Foo without a step, and then there is nothing to record.
        if (step == model->updateSteps().end())
            return;
        const bool sameKind = !steps.empty() && steps.back().index() == step->second.index();
        if (!sameKind)
            steps.push_back(step->second);
    });
    model->runUpdates(model->tickedUpdates());
    ASSERT_TRUE(main->runUntil([&] { return model->updateDone().has_value(); }, 60));
    // Putting back and closing the card change updateDone again; with the listener gone, those
    // changes no longer touch the flag.
    model->fields().ignore(listener);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0], UpdateStep(S::Waiting{}));
    // Only the kind is checked, because the percent of the first download step is not fixed. The
    // other four steps are compared whole, down to the version in Updated.
    EXPECT_TRUE(std::holds_alternative<S::Downloading>(steps[1]));
    EXPECT_EQ((std::vector<UpdateStep>(steps.begin() + 2, steps.end())),
              (std::vector<UpdateStep>{S::Checking{}, S::Installing{}, S::Updated{"2.0"}}));
    EXPECT_TRUE(idleAtCard);
    EXPECT_EQ(mac.version(), "2.0");
    ASSERT_TRUE(model->updateDone()->canPutBack());

    model->putBackOldVersions();
    ASSERT_TRUE(main->runUntil([&] { return model->updateDone()->putBack.has_value(); }, 30));
    // The count of apps put back, here Foo alone. The version read from the disk afterwards shows
    // that the old bundle itself has returned.
    EXPECT_EQ(model->updateDone()->putBack, 1);
    EXPECT_EQ(mac.version(), "1.0");
    // The list is loaded again, with Foo at 1.0.
    ASSERT_TRUE(main->runUntil([&] { return !model->loading(); }, 30));
    const auto& apps = model->installed().apps();
    const auto listed = std::find_if(apps.begin(), apps.end(), [&](const AppIdentity& app) { return app.path == foo; });
    ASSERT_NE(listed, apps.end());
    EXPECT_EQ(listed->version, "1.0");

    model->closeUpdateDone();
    EXPECT_FALSE(model->updateDone());
    // Foo is at 1.0 again, so once the card is closed its update stands in the report as before.
    ASSERT_EQ(model->updateReport()->found.size(), 1u);
    EXPECT_EQ(model->updateReport()->found[0].app.path, foo);
}

TEST(UpdatesOnDisk, AnInstallKilledAtAnyStepLeavesTheAppListedAndOfferedAgainWhileTheOldOneStands)
{
    bool ended = false;
    // k is the step at which the child is killed: 0 stops it at the first, 1 at the second, and so
    // on. Once k lies past the last step the child runs to its end, killedAt returns false, and
    // that round is the last. No count of steps has to be kept here.
    for (int k = 0; !ended; ++k) {
        // A new Mac for each round, so that what a killed install left behind cannot reach the
        // next one.
        const FooUpdateMac mac;
        const ItemPath foo(mac.foo.string());
        std::optional<UpdateFinding> finding;
        {
            const auto main = std::make_shared<ManualExecutor>();
            const auto model = mac.model(main);
            ASSERT_TRUE(loaded(*main, *model));
            model->setUpdateChecks(true);
            model->checkUpdates();
            ASSERT_TRUE(main->runUntil([&] { return !model->checkingUpdates(); }, 30));
            ASSERT_EQ(model->tickedUpdates().size(), 1u);
            // Copied out because the model ends with this block, while the child needs the finding
            // to start its install without a check of its own.
            finding = model->tickedUpdates().front();
        }
        // The parent's background work has to be over before the child is made: a forked process
        // keeps only the thread that forked, so a lock held by another thread would stay held in
        // it.
        ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(30)));

        // The child installs through a door that reads the archive from the disk, stopping after
        // every step that changes the disk.
        ended = !testsupport::killedAt(k, [&](const testsupport::Steps& steps) {
            const auto main = std::make_shared<ManualExecutor>();
            Places::Parts env =
                Environments::make({"uninstall", "--roots", mac.folder.string()}, true, "com.example.uninstall", false);
            LiveUpdateDoor::Options options;
            // Every move into the Trash, and every put back out of it, becomes a step at which the
            // child can be killed.
            options.trash = std::make_shared<UpdateSteppingTrash>(env.trash, steps);
            options.reader = BundleReader{.fs = env.fs, .signatures = env.signatures, .roots = env.roots};
            options.fixture = true;
            auto door = std::make_shared<testsupport::TestUpdateDoor>(LiveUpdateDoor::make(std::move(options)));
            // The whole download is one step, counted once the copy is done. No percents are
            // reported, so the progress callback goes unused.
            door->ops.download = [&](const platform::URL&, const ItemPath& destination, std::int64_t,
                                     std::function<void(double)>,
                                     std::stop_token) -> platform::Result<void, UpdateDoor::Error> {
                std::error_code failed;
                fs::copy_file(mac.archive, destination.string(), failed);
                steps.step();
                return {};
            };
            // Each operation is wrapped in place. The capture copies the old function before the
            // assignment replaces it, so the wrapper calls the real operation and not itself. The
            // step follows the change, so a kill finds the bundles already moved or traded.
            for (auto* operation : {&door->ops.move, &door->ops.exchange})
                *operation = [inner = *operation, &steps](const ItemPath& from, const ItemPath& to) {
                    auto done = inner(from, to);
                    steps.step();
                    return done;
                };
            // Set before the environment is moved into the model, which would otherwise install
            // through the door that env came with.
            env.updateDoor = door;
            const auto context =
                tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                              {"uninstall", "--state-dir", mac.state.string()}, true);
            const auto model = UninstallModel::make(context, std::move(env), main);
            model->setUpdateChecks(true);
            // Publishing the parent's finding stands in for a check, so the child goes straight to
            // the install.
            model->publishReport(UpdateReport{.found = {*finding}});
            model->runUpdates(model->tickedUpdates());
            // The child leaves through _exit, with 3 when the run did not finish in time, 4 when
            // it finished without updating Foo and 0 when it did. No destructors run that way, so
            // the child does not remove the Mac folder that the parent still has to examine.
            if (!main->runUntil([&] { return model->updateDone().has_value(); }, 60))
                ::_exit(3);
            ::_exit(model->updateDone()->updatedCount() == 1 ? 0 : 4);
        });

        // The next model lists Foo at its path, at either version.
        const auto main = std::make_shared<ManualExecutor>();
        // A new model in the parent over the same folders, as at the next start after a crash. It
        // uses the ordinary door, without steps.
        const auto model = mac.model(main);
        ASSERT_TRUE(loaded(*main, *model)) << k;
        const auto& apps = model->installed().apps();
        const auto listed =
            std::find_if(apps.begin(), apps.end(), [&](const AppIdentity& app) { return app.path == foo; });
        // The check that matters most: at no step may Foo's place be empty or hold something that
        // is not listed as an app.
        ASSERT_NE(listed, apps.end()) << "killed at " << k << ": Foo is missing";
        ASSERT_TRUE(listed->version == "1.0" || listed->version == "2.0") << k;
        // Three outcomes are possible. A child that ran to its end must have left 2.0. One killed
        // with 1.0 still in place must be offered 2.0 again by a new check. One killed after 2.0
        // took its place needs nothing more.
        if (ended) {
            EXPECT_EQ(listed->version, "2.0");
        } else if (listed->version == "1.0") {
            model->setUpdateChecks(true);
            model->checkUpdates();
            ASSERT_TRUE(main->runUntil([&] { return !model->checkingUpdates(); }, 30)) << k;
            ASSERT_EQ(model->updateReport()->found.size(), 1u) << k;
            EXPECT_EQ(model->updateReport()->found[0].version, "2.0") << k;
        }
    }
}

namespace {

/// Whether the condition holds within the seconds given, looking every 10 ms.
bool within(double seconds, const std::function<bool()>& condition)
{
    // A steady clock, so a change of the system's time neither shortens nor stretches the wait.
    // The condition is looked at before the deadline, so even a wait of zero seconds looks once,
    // and the last pause is followed by one more look.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// A Mac folder in the fixture cache with Foo 1.0, whose program is a script: each start adds the
/// bundle's version to a record outside the Mac, then the script becomes a program of the bundle that
/// waits (a copy of sleep), so that Foo is open as any app is while a program of its bundle runs.
struct OpenFooMac {
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("relaunchtest-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    // Outside the Mac, so that swapping, trashing or removing bundles leaves the record of starts
    // alone.
    testsupport::TempFolder records;
    fs::path record = records.path() / "starts";
    fs::path foo;
    Places::Parts env;

    OpenFooMac()
    {
        testsupport::FixtureMac mac;
        mac.app("Uninstall", "com.example.uninstall");
        const Roots roots = testsupport::DiskMac::write(mac, folder);
        foo = fs::path(roots.applications.front().string()) / "Foo.app";
        writeFoo(foo, "1.0");
        env = Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false);
    }
    ~OpenFooMac()
    {
        // A case may leave Foo running, or started again by the update. Its processes are ended
        // and seen to be gone before the folder is removed, so that none is left running from a
        // deleted bundle.
        Processes().terminate(ItemPath(folder.string()), true);
        EXPECT_TRUE(within(10, [&] { return Processes().inside(ItemPath(folder.string())).empty(); }));
        fs::remove_all(folder.parent_path());
    }

    // Writes Foo at its place in the Mac, and again as the unpacked 2.0 in the work folder. The
    // bundle must not hold the program yet: copy_file without options throws when its target
    // exists.
    void writeFoo(const fs::path& bundle, const std::string& version) const
    {
        fs::create_directories(bundle / "Contents/MacOS");
        std::ofstream(bundle / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example.foo</string>"
               "<key>CFBundleName</key><string>Foo</string>"
               "<key>CFBundleExecutable</key><string>Foo</string>"
               "<key>CFBundleShortVersionString</key><string>"
            << version << "</string></dict></plist>\n";
        fs::copy_file("/bin/sleep", bundle / "Contents/MacOS/Waiting");
        const fs::path program = bundle / "Contents/MacOS/Foo";
        std::ofstream(program) << "#!/bin/sh\necho " << version << " >> '" << record.string()
                               << "'\nexec \"$(dirname \"$0\")/Waiting\" 600\n";
        // A file written through a stream gets no right to run, so it is added here; without it
        // Foo could not be started.
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    }

    /// The versions started, in order.
    std::vector<std::string> starts() const
    {
        // A record that does not exist yet gives an empty list, which is what the case of an app
        // that was not open expects.
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    /// The processes with an argument inside Foo: the script while it runs, then the program it became.
    /// A process started is listed from the moment its start returns.
    std::set<int> startedFromFoo() const
    {
        std::set<int> pids;
        for (const auto& entry : Processes::live()) {
            // The arguments are separated by zero bytes. The script shows as the shell followed by
            // the path of Contents/MacOS/Foo, and later as the path of Contents/MacOS/Waiting;
            // both lie inside the bundle, so the process is found in either state. One that ended
            // since it was listed yields no arguments and is passed over.
            std::ifstream file("/proc/" + std::to_string(entry.pid) + "/cmdline");
            for (std::string argument; std::getline(file, argument, '\0');)
                if (ItemPath(argument).isInside(ItemPath(foo.string())))
                    pids.insert(entry.pid);
        }
        return pids;
    }

    bool isOpen() const { return !Processes().inside(ItemPath(foo.string())).empty(); }

    /// Starts Foo as the user would, and waits until it is open and its processes can be told: the
    /// program it became lists its arguments. In the middle of the program's start the system already
    /// names the new program while its arguments still read empty, and a list taken then would miss it.
    void open() const
    {
        ASSERT_TRUE(platform::process::DetachedRun::start((foo / "Contents/MacOS/Foo").string(), {}));
        ASSERT_TRUE(within(10, [&] { return isOpen() && !starts().empty() && !startedFromFoo().empty(); }));
    }
};

} // namespace

TEST(UpdatesOnDisk, AnAppOpenBeforeItsUpdateStartsAgainAfterASwapOrAHomebrewUpgradeOnly)
{
    // A put back begins with the same swap as the first kind and then undoes it.
    enum class Run : std::uint8_t { swap, brew, putBack };
    using Change = std::function<void(testsupport::TestUpdateDoor & door, const OpenFooMac& mac)>;
    struct Case {
        const char* name;
        Run run = Run::swap;
        bool open = true;
        // Applied once Foo is open and just before the update, so a case can break one part of the
        // door or the Mac without disturbing the user's own start.
        Change change{};
        UpdateStep step = S::Updated{"2.0"};
        /// The versions started, the user's own start first.
        std::vector<std::string> starts{"1.0", "2.0"};
        // Whether a process that was not there before the update must be running from Foo at the
        // end.
        bool startedAgain = true;
    };
    // The request to quit does nothing and the wait for it is cut to 300 ms, so the swap soon
    // finds Foo still open and gives up. Foo's process must then be the same one as before.
    const Change holdsOn = [](testsupport::TestUpdateDoor& door, const OpenFooMac&) {
        door.ops.quit = [](const AppIdentity&) {};
        door.ops.quitWait = std::chrono::milliseconds(300);
    };
    // A file in the place of each Trash folder of the Mac: the user's and its volume's.
    const Change trashRefuses = [](testsupport::TestUpdateDoor&, const OpenFooMac& mac) {
        for (const fs::path& trash : {fs::path(mac.env.roots.trash().string()), mac.folder / ".Trashes"}) {
            fs::remove_all(trash);
            std::ofstream(trash) << "no folder";
        }
    };
    // Foo has quit by the time the bundles are to trade places. The trade fails, 1.0 stays where
    // it is, and the case expects that Foo is not started again.
    const Change cannotTrade = [](testsupport::TestUpdateDoor& door, const OpenFooMac&) {
        door.ops.exchange = [](const ItemPath&, const ItemPath&) -> platform::Result<void, UpdateDoor::Error> {
            return UpdateDoor::Error{platform::FileError::writeUnknown()};
        };
    };
    // What the fake brew prints and the status it ends with. The case expects the line with the
    // error as the reason, not the progress line before it.
    const Change brewFails = [](testsupport::TestUpdateDoor&, const OpenFooMac& mac) {
        std::ofstream(mac.records.path() / "upgrade") << "==> Upgrading foo\nError: Download failed\n";
        std::ofstream(mac.records.path() / "upgrade.status") << "1";
    };
    // A case names only what differs from a plain swap of an open app that succeeds. The Homebrew
    // cases record 1.0 twice, even where the step says 2.0, because the fake tool leaves the
    // bundle as it is; they show that Foo starts again after an upgrade that fails as well.
    const Case cases[] = {
        {.name = "a swap"},
        {.name = "a swap of an app that was not open", .open = false, .starts = {}, .startedAgain = false},
        {.name = "a swap the app does not quit for",
         .change = holdsOn,
         .step = S::Failed{UpdateFailures::StillOpen{}},
         .starts = {"1.0"},
         .startedAgain = false},
        {.name = "a swap whose Trash refuses the old bundle",
         .change = trashRefuses,
         .step = S::Failed{UpdateFailures::Blocked{}},
         .starts = {"1.0"},
         .startedAgain = false},
        {.name = "a swap whose bundles cannot trade places",
         .change = cannotTrade,
         .step = S::Failed{UpdateFailures::Move{}},
         .starts = {"1.0"},
         .startedAgain = false},
        {.name = "a put back after a swap", .run = Run::putBack, .startedAgain = false},
        {.name = "a Homebrew upgrade", .run = Run::brew, .starts = {"1.0", "1.0"}},
        {.name = "a Homebrew upgrade that fails",
         .run = Run::brew,
         .change = brewFails,
         .step = S::Failed{UpdateFailures::Brew{"Error: Download failed"}},
         .starts = {"1.0", "1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenFooMac mac;
        ASSERT_TRUE(mac.env.updateDoor);
        testsupport::TestUpdateDoor door(mac.env.updateDoor);
        // Only the brew operation comes from this second door, which is given the path of the fake
        // tool. Everything else still goes through the Mac's own door.
        const auto brew = LiveUpdateDoor::make({.brewPath = testsupport::installFakeTool("brew", mac.records.path())});
        door.ops.brew = [brew](const std::vector<std::string>& arguments, double limit, std::stop_token stop) {
            return brew->brew(arguments, limit, std::move(stop));
        };
        const ItemPath foo(mac.foo.string());
        // Read while Foo is still at 1.0 and before the case's change, so the finding describes
        // the app as it was before the update.
        const auto app = door.read(foo);
        ASSERT_TRUE(app);
        if (c.open)
            mac.open();
        // The processes of the user's own start, empty when Foo was not opened. Checks after the
        // update tell a new start from the old one by comparing with this set.
        const std::set<int> before = mac.startedFromFoo();
        if (c.change)
            c.change(door, mac);

        UpdateStep step = S::Waiting{};
        if (c.run == Run::brew) {
            SwapGate gate;
            step = UpdateRun::brewUpgrade(
                UpdateFinding::make(*app, UpdateFinding::Source::brew, "2.0", {.route = UpdateRoute::Brew{"foo"}}),
                door, gate, [](const ItemPath&, const UpdateStep&) {}, {});
        } else {
            // The 2.0 bundle is built straight in the door's work folder, as if it had been
            // downloaded and unpacked, so the case covers the swap alone.
            const auto work = door.workFolder(foo);
            ASSERT_TRUE(work);
            const fs::path unpacked = fs::path(work.value().string()) / "Foo.app";
            mac.writeFoo(unpacked, "2.0");
            const auto bundle = door.read(ItemPath(unpacked.string()));
            ASSERT_TRUE(bundle);
            const UpdateRun::Outcome outcome =
                UpdateRun::swap(UpdateFinding::make(*app, UpdateFinding::Source::feed, "2.0", {}), *bundle, door);
            step = outcome.step;
            if (c.run == Run::putBack) {
                // The new version has to be open and in the record before it is put back.
                // Otherwise it could be made to quit before its script had written 2.0, and the
                // expected list of starts would depend on timing.
                EXPECT_TRUE(within(10, [&] { return mac.isOpen() && mac.starts().size() == 2; }));
                EXPECT_EQ(UpdateRun::putBack({outcome}, door), std::vector<ItemPath>{foo});
            }
        }
        EXPECT_EQ(step, c.step);
        // Taken at once, without waiting: a started process is listed from the moment its start
        // returns, so a start that should not have happened would already show here.
        const std::set<int> after = mac.startedFromFoo();
        if (c.startedAgain) {
            // The launch returns once the program is started on its own, which may not have reached its
            // program yet.
            EXPECT_TRUE(within(10, [&] {
                const std::set<int> now = mac.startedFromFoo();
                return std::any_of(now.begin(), now.end(), [&](int pid) { return !before.contains(pid); });
            }));
            // The whole list is compared, so a second start too many fails as surely as a missing
            // one.
            EXPECT_TRUE(within(10, [&] { return mac.isOpen() && mac.starts() == c.starts; })) << mac.starts().size();
        } else {
            // Only when Foo would not quit may its old process still be there. In the other cases
            // of this branch nothing runs from Foo any more: it had quit for the swap, was made to
            // quit again for the put back, or was never opened.
            const bool stillOpen = c.step == UpdateStep(S::Failed{UpdateFailures::StillOpen{}});
            EXPECT_EQ(after, stillOpen ? before : std::set<int>{});
            EXPECT_EQ(mac.isOpen(), stillOpen);
            EXPECT_EQ(mac.starts(), c.starts);
        }
    }
}
