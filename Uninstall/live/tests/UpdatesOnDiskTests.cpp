// Updates of other apps over a Mac laid on the disk: an app's feed on a local https server offers a
// signed 2.0, which the model finds, installs through the live door and puts back.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "platform/base/UUID.h"
#include "testsupport/Archives.h"
#include "testsupport/Ed25519Signer.h"
#include "testsupport/KillAtStep.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;
namespace S = UpdateSteps;

namespace {

constexpr const char* updateTeamSidecar = R"({"team": "ABCD123456", "notarized": true})";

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
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("updatetest-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    testsupport::Ed25519Signer key;
    testsupport::TempFolder work;
    testsupport::TempFolder state;
    fs::path archive = work.path() / "Foo-2.0.zip";
    testsupport::LocalServer server;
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
            for (const auto& entry : fs::recursive_directory_iterator(foo))
                (void)::lchown(entry.path().c_str(), 65534, 65534);
        }

        archives::write(archive, archives::Format::zip,
                        {archives::folder("Foo.app/"), archives::folder("Foo.app/Contents/"),
                         archives::file("Foo.app/Contents/Info.plist", fooInfo("2.0", key.publicKey())),
                         archives::file("Foo.app/Contents/Resources/fixture-signature.json", updateTeamSidecar),
                         archives::file("Foo.app/Contents/MacOS/Foo", "#!/bin/sh\n")});
        const std::string bytes = testsupport::contentOf(archive);
        server.answer("/Foo-2.0.zip", testsupport::LocalServer::Answer::ok(bytes));
        server.answer("/appcast.xml",
                      testsupport::LocalServer::Answer::ok(
                          R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
                          R"(<channel><item><enclosure url="https://example.test/Foo-2.0.zip" sparkle:version="2.0" )"
                          R"(length=")" +
                          std::to_string(bytes.size()) + R"(" sparkle:edSignature=")" +
                          key.sign(platform::bytesOf(bytes)) + R"("/></item></channel></rss>)"));
        routes.emplace(network::TestNetwork{.authorityPEM = testsupport::LocalServer::authorityPEM(),
                                            .hosts = {"example.test"},
                                            .port = server.port()});
    }
    ~FooUpdateMac() { fs::remove_all(folder.parent_path()); }

    std::shared_ptr<UninstallModel> model(const std::shared_ptr<ManualExecutor>& main) const
    {
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state.string()}, true);
        return UninstallModel::make(
            context,
            Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false), main);
    }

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
    const testsupport::Steps& steps_;
};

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
    EXPECT_EQ(model->tickedUpdates().size(), 1u);

    // Each step as it was published, the download's percents as one.
    std::vector<UpdateStep> steps;
    bool idleAtCard = false;
    const auto listener = model->fields().listen([&](Field field) {
        if (field == Field::updateDone)
            idleAtCard = !model->updatingNow() && model->updateJobs().empty();
    });
    model->updateSteps.afterWrite([&](const auto&) {
        const auto step = model->updateSteps().find(foo);
        if (step == model->updateSteps().end())
            return;
        const bool sameKind = !steps.empty() && steps.back().index() == step->second.index();
        if (!sameKind)
            steps.push_back(step->second);
    });
    model->runUpdates(model->tickedUpdates());
    ASSERT_TRUE(main->runUntil([&] { return model->updateDone().has_value(); }, 60));
    model->fields().ignore(listener);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0], UpdateStep(S::Waiting{}));
    EXPECT_TRUE(std::holds_alternative<S::Downloading>(steps[1]));
    EXPECT_EQ((std::vector<UpdateStep>(steps.begin() + 2, steps.end())),
              (std::vector<UpdateStep>{S::Checking{}, S::Installing{}, S::Updated{"2.0"}}));
    EXPECT_TRUE(idleAtCard);
    EXPECT_EQ(mac.version(), "2.0");
    ASSERT_TRUE(model->updateDone()->canPutBack());

    model->putBackOldVersions();
    ASSERT_TRUE(main->runUntil([&] { return model->updateDone()->putBack.has_value(); }, 30));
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
    ASSERT_EQ(model->updateReport()->found.size(), 1u);
    EXPECT_EQ(model->updateReport()->found[0].app.path, foo);
}

TEST(UpdatesOnDisk, AnInstallKilledAtAnyStepLeavesTheAppListedAndOfferedAgainWhileTheOldOneStands)
{
    bool ended = false;
    for (int k = 0; !ended; ++k) {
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
            finding = model->tickedUpdates().front();
        }
        ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(30)));

        // The child installs through a door that reads the archive from the disk, stopping after
        // every step that changes the disk.
        ended = !testsupport::killedAt(k, [&](const testsupport::Steps& steps) {
            const auto main = std::make_shared<ManualExecutor>();
            Places::Parts env =
                Environments::make({"uninstall", "--roots", mac.folder.string()}, true, "com.example.uninstall", false);
            LiveUpdateDoor::Options options;
            options.trash = std::make_shared<UpdateSteppingTrash>(env.trash, steps);
            options.reader = BundleReader{.fs = env.fs, .signatures = env.signatures, .roots = env.roots};
            options.fixture = true;
            auto door = std::make_shared<testsupport::TestUpdateDoor>(LiveUpdateDoor::make(std::move(options)));
            door->ops.download = [&](const platform::URL&, const ItemPath& destination, std::int64_t,
                                     std::function<void(double)>,
                                     std::stop_token) -> platform::Result<void, UpdateDoor::Error> {
                std::error_code failed;
                fs::copy_file(mac.archive, destination.string(), failed);
                steps.step();
                return {};
            };
            for (auto* operation : {&door->ops.move, &door->ops.exchange})
                *operation = [inner = *operation, &steps](const ItemPath& from, const ItemPath& to) {
                    auto done = inner(from, to);
                    steps.step();
                    return done;
                };
            env.updateDoor = door;
            const auto context =
                tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                              {"uninstall", "--state-dir", mac.state.string()}, true);
            const auto model = UninstallModel::make(context, std::move(env), main);
            model->setUpdateChecks(true);
            model->publishReport(UpdateReport{.found = {*finding}});
            model->runUpdates(model->tickedUpdates());
            if (!main->runUntil([&] { return model->updateDone().has_value(); }, 60))
                ::_exit(3);
            ::_exit(model->updateDone()->updatedCount() == 1 ? 0 : 4);
        });

        // The next model lists Foo at its path, at either version.
        const auto main = std::make_shared<ManualExecutor>();
        const auto model = mac.model(main);
        ASSERT_TRUE(loaded(*main, *model)) << k;
        const auto& apps = model->installed().apps();
        const auto listed =
            std::find_if(apps.begin(), apps.end(), [&](const AppIdentity& app) { return app.path == foo; });
        ASSERT_NE(listed, apps.end()) << "killed at " << k << ": Foo is missing";
        ASSERT_TRUE(listed->version == "1.0" || listed->version == "2.0") << k;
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
