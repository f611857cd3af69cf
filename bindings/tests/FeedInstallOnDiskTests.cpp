// A feed install on the disk, from the local server to the user's Trash and back: the live door in
// its fixture mode (team and assessment from each app's signature sidecar), the unpacking tool, the
// bundle reader, and the app running as a real process that is quit and reopened.

#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/FeedInstall.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/process/ChildProcess.h"
#include "bindings/signatures/CodeSignatures.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"

#include "testsupport/Archives.h"
#include "testsupport/Ed25519Signer.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace uninstall;
namespace fs = std::filesystem;
namespace S = UpdateSteps;

namespace {

// Gives 0 when nothing is there. A rename within a volume keeps the inode while a copy gets a new
// one, so equal numbers show that the very same bundle was moved.
std::uint64_t inodeOf(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// An empty key leaves SUPublicEDKey out altogether instead of writing an empty string.
std::string infoPlist(const std::string& version, const std::string& build, const std::string& key)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.tool</string>"
           "<key>CFBundleExecutable</key><string>Tool</string>"
           "<key>CFBundleShortVersionString</key><string>" +
           version + "</string><key>CFBundleVersion</key><string>" + build + "</string>" +
           (key.empty() ? "" : "<key>SUPublicEDKey</key><string>" + key + "</string>") + "</dict></plist>\n";
}

// Both versions carry this same text, so the update has the same team as the installed app.
constexpr const char* sidecar = R"({"team": "TEAM123456", "notarized": true})";

} // namespace

TEST(FeedInstallOnDisk, InstallsASignedArchiveAndPutsTheOldVersionBack)
{
    testsupport::TempFolder temp;
    const Roots roots = Roots::under(ItemPath(temp.string()));
    fs::create_directories(roots.trash().string());
    const testsupport::Ed25519Signer maker;

    // Tool 1.0, running.
    const fs::path app = temp / "Applications/Tool.app";
    fs::create_directories(app / "Contents/MacOS");
    fs::create_directories(app / "Contents/Resources");
    std::ofstream(app / "Contents/Info.plist") << infoPlist("1.0", "100", maker.publicKey());
    std::ofstream(app / "Contents/Resources/fixture-signature.json") << sidecar;
    // A real executable is needed here, because the test later starts it from inside the bundle
    // and expects the install to quit it.
    fs::copy_file("/bin/sleep", app / "Contents/MacOS/Tool");
    const auto oldInode = inodeOf(app);

    // Tool 2.0 in a zip signed by the app's maker, served by the local server.
    const fs::path zip = temp / "Tool-2.0.zip";
    archives::write(zip, archives::Format::zip,
                    {archives::file("Tool.app/Contents/Info.plist", infoPlist("2.0", "101", maker.publicKey())),
                     archives::file("Tool.app/Contents/Resources/fixture-signature.json", sidecar),
                     archives::file("Tool.app/Contents/MacOS/Tool", "2.0")});
    // The archive is read back from the disk because the served body, the stated size and the
    // signature must all describe exactly the same bytes.
    std::ifstream in(zip, std::ios::binary);
    const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testsupport::LocalServer server(testsupport::LocalServer::http);
    server.answer("/downloads/Tool-2.0.zip", testsupport::LocalServer::Answer::ok(archive));

    std::vector<ItemPath> launched;
    LiveUpdateDoor::Options options;
    options.trash = std::make_shared<SystemTrash>(roots, false);
    options.reader = BundleReader{std::make_shared<DiskFileSystem>(), std::make_shared<CodeSignatures>(), roots};
    // Reopening is only recorded. The new version's executable is just the text 2.0 and could not
    // run.
    options.launch = [&](const ItemPath& path) { launched.push_back(path); };
    options.fixture = true;
    options.testHost = false;
    // Nothing of the test may reach a Trash outside its own folder.
    ASSERT_EQ(options.trash->folderFor(ItemPath(app.string())), roots.trash());
    testsupport::TestUpdateDoor door(LiveUpdateDoor::make(options));
    door.ops.quitWait = std::chrono::seconds(5);

    UpdateFinding finding;
    // The finding is read through the door before the install, so it describes version 1.0 with
    // its team and key.
    finding.app = door.read(ItemPath(app.string())).value();
    ASSERT_EQ(finding.app.teamID(), "TEAM123456");
    ASSERT_EQ(finding.app.edKey, maker.publicKey());
    finding.version = "2.0";
    AppcastItem item;
    // The feed item carries the build number 101, while the finding carries the version 2.0 that
    // the final step reports.
    item.version = "101";
    item.url = server.url("/downloads/Tool-2.0.zip");
    item.size = static_cast<std::int64_t>(archive.size());
    item.edSignature = maker.sign(platform::bytesOf(archive));

    // Thirty seconds outlast the five that the door waits for a quit, and the process still ends
    // by itself if the test stops early.
    auto started = ChildProcess::start({.executable = (app / "Contents/MacOS/Tool").string(), .arguments = {"30"}});
    ASSERT_TRUE(started);
    ChildProcess running = std::move(started).value();

    // Guards the list of steps, so the callback may also run on another thread than the test's.
    std::mutex lock;
    std::vector<UpdateStep> steps;
    SwapGate gate;
    const auto outcome = UpdateRun::install(finding, item, door, gate,
                                            [&](const ItemPath& path, const UpdateStep& step) {
                                                EXPECT_EQ(path, finding.app.path);
                                                std::lock_guard guard(lock);
                                                steps.push_back(step);
                                            },
                                            {});

    // The signal shows that the app was asked to quit: it neither slept to its end nor was killed
    // outright.
    EXPECT_EQ(running.wait().signal, SIGTERM);
    ASSERT_EQ(outcome.step, UpdateStep(S::Updated{"2.0"}));
    ASSERT_TRUE(outcome.swap);
    // At least one download step, then the check, then the install.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front(), UpdateStep(S::Downloading{0}));
    EXPECT_EQ(steps[steps.size() - 2], UpdateStep(S::Checking{}));
    EXPECT_EQ(steps.back(), UpdateStep(S::Installing{}));
    // Covers every step before the last two. Adding to the index instead of subtracting from the
    // size avoids wrapping below zero.
    for (std::size_t i = 0; i + 2 < steps.size(); ++i)
        EXPECT_TRUE(std::holds_alternative<S::Downloading>(steps[i]));
    const fs::path trashed = outcome.swap->old.string();
    EXPECT_EQ(trashed.parent_path(), fs::path(roots.trash().string()));
    // The old version in the Trash is the original folder, moved and not copied.
    EXPECT_EQ(inodeOf(trashed), oldInode);
    EXPECT_EQ(door.read(finding.app.path)->build, "101");
    EXPECT_EQ(launched, std::vector<ItemPath>{finding.app.path});

    // Putting back swaps the two bundles: version 1.0 returns to its place with its old inode, and
    // build 101 now lies at the path in the Trash that the old version had.
    EXPECT_EQ(UpdateRun::putBack({outcome}, door), std::vector<ItemPath>{finding.app.path});
    EXPECT_EQ(inodeOf(app), oldInode);
    EXPECT_EQ(door.read(finding.app.path)->build, "100");
    EXPECT_EQ(door.read(outcome.swap->old)->build, "101");
    // Still the one launch from the install: putting back reopened nothing here.
    EXPECT_EQ(launched.size(), 1u);
}
