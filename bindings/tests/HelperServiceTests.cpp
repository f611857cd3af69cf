/*
 * Checks how a helper service answers requests to stop a service, forget a receipt, measure an
 * item or move it to the Trash. Most tests put an item on disk, turn it into a request, hand that
 * to handle with a caller's user id and compare the reply. The fixture stands in for two outside
 * effects: tool runs go to a list and are answered with a chosen status, and the Trash folder
 * comes from a function that a test can swap. The moves themselves happen on the real disk. The
 * last two tests do without the fixture and start real child processes.
 */
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/helper/HelperService.h"
#include "platform/json/JSON.h"

#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

constexpr const char* callerApp = "com.example.app";

/// A service over a Mac laid out below a temporary folder, its tools recorded and answered by script.
struct ServiceFixture : ::testing::Test {
    testsupport::TempFolder temp;
    // Members are initialised in the order they are declared, so this must stay below temp, whose
    // path it uses, and above service, which is built from it.
    Roots roots = Roots::under(ItemPath(temp.string()));
    // The user running the tests, who therefore owns the folders the fixture creates. A request
    // has to be handled as this user to pass the check on the Trash folder's owner.
    std::uint32_t me = ::getuid();
    std::vector<std::string> calls;
    // Read at each tool run rather than when the service is built, so a test can change the
    // outcome between two requests.
    std::int32_t status = 0;
    HelperService service{
        HelperPolicy(roots, false),
        std::make_shared<DiskFileSystem>(),
        [this](const std::string& executable, const std::vector<std::string>& arguments) {
            // Program and arguments become one line joined by single spaces, such as
            // "/usr/sbin/pkgutil --forget com.example.app.pkg". An argument with a space in it
            // would look like two.
            std::string call = executable;
            for (const auto& argument : arguments)
                call += " " + argument;
            calls.push_back(call);
            return status;
        },
        [this](const ItemPath& item, std::uint32_t user) {
            return HelperService::trashFolderFor(item, user, roots.home);
        },
    };

    // The home's Trash has to exist before a move, because trashFolderFor names that folder
    // without making it.
    ServiceFixture() { fs::create_directories(roots.trash().string()); }

    // Overwrites a file already at that path and makes missing parent folders, so a test can write
    // the same item again once the first one has gone to the Trash.
    ItemPath write(std::string_view below, std::string_view content = "data") const
    {
        const ItemPath path = roots.localLibrary.appending(below);
        fs::create_directories(fs::path(path.string()).parent_path());
        std::ofstream(path.string(), std::ios::binary) << content;
        return path;
    }

    // Takes size and identity from the disk at this moment, so the item must already exist. If its
    // size changes afterwards, the service refuses the request as changed.
    HelperRequest trashing(const ItemPath& path) const
    {
        Match found;
        found.path = path;
        found.node = DiskFileSystem().node(path).value();
        return HelperRequest::trashing(found, callerApp);
    }

    static HelperRequest named(HelperVerb verb, std::optional<std::string> label = {},
                               std::optional<std::string> receipt = {})
    {
        return {.verb = verb, .bundleID = callerApp, .label = std::move(label), .receipt = std::move(receipt)};
    }
};

/// A fresh folder on another volume than the temporary folder's, removed when the value goes; empty
/// when this machine has none to offer.
struct OtherVolume {
    explicit OtherVolume(const fs::path& near)
    {
        struct stat here {};
        struct stat shared {};
        // Two paths lie on the same volume exactly when their st_dev values match. Where /dev/shm
        // is missing, not writable or on the same volume, folder stays empty and callers must
        // skip.
        if (::stat(near.c_str(), &here) == 0 && ::stat("/dev/shm", &shared) == 0 && here.st_dev != shared.st_dev &&
            ::access("/dev/shm", W_OK) == 0) {
            // Borrows the temporary folder's own name, so tests with differently named temporary
            // folders don't share one here.
            folder = fs::path("/dev/shm") / near.filename();
            fs::create_directories(folder);
        }
    }
    ~OtherVolume()
    {
        if (!folder.empty())
            fs::remove_all(folder);
    }
    fs::path folder;
};

// The refusal for a request that was allowed but could not be carried out; the detail tells which
// step gave way.
HelperReply failedReply(std::string detail) { return {.refusal = HelperRefusal::failed, .detail = std::move(detail)}; }

} // namespace

TEST_F(ServiceFixture, ARefusedRequestIsAnsweredWithItsRefusalAloneAndNothingHappens)
{
    const ItemPath item = write("Caches/com.example.app.ext");
    // The file holds the 4 bytes of "data" while the request now claims 5, so the service must
    // take it for another state of the item.
    auto stale = trashing(item);
    *stale.bytes += 1;
    // One request for each ground of refusal: an Apple app, a label of another app, a receipt that
    // starts with a dash, a size that no longer fits, and a path outside the allowed folders.
    const std::pair<HelperRequest, HelperRefusal> cases[] = {
        {{HelperVerb::stopService, "com.apple.finder", {}, "com.apple.finder.agent", {}, {}, {}, {}},
         HelperRefusal::appleID},
        {named(HelperVerb::stopService, "com.other.daemon"), HelperRefusal::noMatch},
        {named(HelperVerb::forgetReceipt, {}, "-pkg.x.y"), HelperRefusal::notAnID},
        {stale, HelperRefusal::changed},
        {{HelperVerb::trash, callerApp, temp.string() + "/elsewhere/com.example.app", {}, {}, 1, 1, 1},
         HelperRefusal::outsideAllowed},
    };
    // Comparing whole replies also proves that no detail, size or trashed path comes along with
    // the refusal.
    for (const auto& [request, refusal] : cases)
        EXPECT_EQ(service.handle(request, me), (HelperReply{.refusal = refusal})) << platform::encodeJSON(request);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(fs::exists(item.string()));
    EXPECT_TRUE(fs::is_empty(roots.trash().string()));
}

TEST_F(ServiceFixture, ToolsRunAsRootsOwnAndTheirFailuresSayWhich)
{
    EXPECT_EQ(service.handle(named(HelperVerb::stopService, "com.example.app.daemon"), me), HelperReply{});
    EXPECT_EQ(service.handle(named(HelperVerb::forgetReceipt, {}, "com.example.app.pkg"), me), HelperReply{});
    // From here the recorded tool reports 3, then -1. Both must reach the reply behind the tool's
    // short name, as in "launchctl 3".
    status = 3;
    EXPECT_EQ(service.handle(named(HelperVerb::stopService, "com.example.app.daemon"), me), failedReply("launchctl 3"));
    status = -1;
    EXPECT_EQ(service.handle(named(HelperVerb::forgetReceipt, {}, "com.example.app.pkg"), me),
              failedReply("pkgutil -1"));
    // Four requests give four runs, so a failed tool is not tried again. Full paths keep the
    // choice of program independent of PATH.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "/bin/launchctl bootout system/com.example.app.daemon",
                         "/usr/sbin/pkgutil --forget com.example.app.pkg",
                         "/bin/launchctl bootout system/com.example.app.daemon",
                         "/usr/sbin/pkgutil --forget com.example.app.pkg",
                     }));
}

TEST_F(ServiceFixture, VersionAndSizeAreAnswered)
{
    const ItemPath item = write("Application Support/com.example.app/data", std::string(10'000, 'x'));
    auto reply = service.handle(named(HelperVerb::version), me);
    EXPECT_EQ(reply.version, "1");
    EXPECT_TRUE(reply.succeeded());

    HelperRequest sizing{.verb = HelperVerb::size, .bundleID = callerApp, .path = item.parent().string()};
    reply = service.handle(sizing, me);
    // The service must agree with the disk file system's own measure of the folder. The lower
    // bound then shows that this measure counts the 10,000 bytes of the file inside.
    EXPECT_EQ(reply.size, DiskFileSystem().size(item.parent()));
    EXPECT_GE(*reply.size, 10'000);
}

TEST_F(ServiceFixture, AnItemGoesIntoTheCallersTrashUnderAFreeName)
{
    const ItemPath first = write("Caches/com.example.app.ext", "one");
    auto reply = service.handle(trashing(first), me);
    ASSERT_TRUE(reply.succeeded()) << reply.detail.value_or("");
    EXPECT_EQ(reply.trashed, roots.trash().appending("com.example.app.ext").string());

    // The same name is now taken in the Trash, so the number goes before the extension and starts
    // at 2: "com.example.app 2.ext".
    const ItemPath second = write("Caches/com.example.app.ext", "two");
    reply = service.handle(trashing(second), me);
    ASSERT_TRUE(reply.succeeded()) << reply.detail.value_or("");
    EXPECT_EQ(reply.trashed, roots.trash().appending("com.example.app 2.ext").string());
    EXPECT_EQ(testsupport::contentOf(*reply.trashed), "two");
    EXPECT_FALSE(fs::exists(second.string()));

    // A dangling link takes a name as well as any item does.
    const ItemPath third = write("Caches/com.example.app.ext", "three");
    // A check that follows links would find nothing at /nowhere and take 3 for free. Looking at
    // the link itself leaves 4 as the next name.
    fs::create_symlink("/nowhere", roots.trash().appending("com.example.app 3.ext").string());
    reply = service.handle(trashing(third), me);
    EXPECT_EQ(reply.trashed, roots.trash().appending("com.example.app 4.ext").string());
}

TEST_F(ServiceFixture, OnlyTheCallersOwnTrashFolderTakesAnItem)
{
    const ItemPath item = write("Caches/com.example.app.ext");
    const auto notTheCallers = failedReply("the Trash folder is not the caller's");

    // Another user's Trash.
    EXPECT_EQ(service.handle(trashing(item), me + 1), notTheCallers);

    // Three folders that must not be accepted: one that is missing, one that is a plain file, and
    // one that is a real folder of the caller's but reached through a linked parent.
    const fs::path real = temp / "real";
    fs::create_directories(real / ".Trash");
    fs::create_symlink(real, temp / "linked");
    fs::create_directories(temp / "plain");
    std::ofstream(temp / "plain/.Trash") << "a file";
    for (const fs::path& folder : {temp / "missing/.Trash", temp / "plain/.Trash", temp / "linked/.Trash"}) {
        service.trashFolder = [&](const ItemPath&, std::uint32_t) { return ItemPath(folder.string()); };
        EXPECT_EQ(service.handle(trashing(item), me), notTheCallers) << folder;
    }
    // Finding no folder at all is told apart from finding a wrong one by its own message.
    service.trashFolder = [](const ItemPath&, std::uint32_t) { return std::optional<ItemPath>(); };
    EXPECT_EQ(service.handle(trashing(item), me), failedReply("no Trash on that volume"));
    // After five refusals the item is still in place, and nothing arrived through the linked path
    // either.
    EXPECT_TRUE(fs::exists(item.string()));
    EXPECT_TRUE(fs::is_empty(real / ".Trash"));
}

TEST_F(ServiceFixture, AFailedMoveSaysWhyAndLeavesTheItem)
{
    const ItemPath item = write("Caches/com.example.app.ext");
    // A Trash folder on another volume: no rename reaches it.
    const OtherVolume other(temp.path());
    if (other.folder.empty())
        GTEST_SKIP() << "no other volume here";
    fs::create_directories(other.folder / ".Trash");
    // The test made this folder itself, so it passes the ownership check and the failure comes
    // from the move.
    service.trashFolder = [&](const ItemPath&, std::uint32_t) { return ItemPath((other.folder / ".Trash").string()); };
    // A rename between volumes fails with EXDEV, and its system text becomes the detail. The item
    // staying put shows that no copy and delete takes the rename's place.
    EXPECT_EQ(service.handle(trashing(item), me), failedReply(std::strerror(EXDEV)));
    EXPECT_TRUE(fs::exists(item.string()));
    EXPECT_TRUE(fs::is_empty(other.folder / ".Trash"));
}

TEST_F(ServiceFixture, TheTrashFolderOfAnotherVolumeIsMadeForTheUserAlone)
{
    const std::uint32_t user = 4321;
    // An item that does not exist has no volume to look up, so there is no folder to name.
    EXPECT_EQ(HelperService::trashFolderFor(ItemPath((temp / "missing").string()), user, roots.home), std::nullopt);
    const ItemPath home = ItemPath((temp / "home").string());
    fs::create_directories(home.string());
    const ItemPath nearby(write("Caches/x").string());
    // On the home folder's volume: the home's Trash, never made here.
    EXPECT_EQ(HelperService::trashFolderFor(nearby, user, home), home.appending(".Trash"));
    EXPECT_FALSE(fs::exists(home.appending(".Trash").string()));

    // On another volume, the user's folder in the volume's shared Trash folder, made for them alone.
    const OtherVolume other(temp.path());
    if (other.folder.empty())
        GTEST_SKIP() << "no other volume here";
    const fs::path item = other.folder / "item";
    std::ofstream(item) << "data";
    // Adding the process id gives test processes running side by side different users, and so
    // different folders in the shared Trash: process 1234 uses 3001234.
    const std::uint32_t someone = 3'000'000 + static_cast<std::uint32_t>(::getpid());
    const auto folder = HelperService::trashFolderFor(ItemPath(item.string()), someone, home);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name(), std::to_string(someone));
    EXPECT_EQ(folder->parent().name(), ".Trashes");
    // Two levels above the user's folder is the volume's root, which has to be a leading part of
    // the item's path.
    EXPECT_TRUE(fs::path(item).string().starts_with(folder->parent().parent().string()));
    struct stat own {};
    ASSERT_EQ(::lstat(folder->string().c_str(), &own), 0);
    EXPECT_EQ(own.st_uid, someone);
    // The mask 07777 takes in the set-id and sticky bits too, so 0700 means full access for the
    // owner and no other bit set.
    EXPECT_EQ(own.st_mode & 07777, 0700u);
    // Clears the name for the link below, which could not be created while the folder stood there.
    fs::remove(folder->string());

    // A link planted in the user's place is not followed, and the service then refuses the folder.
    const fs::path elsewhere = temp / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere, folder->string());
    // The path is still named although a link stands there; turning it down is left to handle,
    // which checks the folder before it moves anything.
    EXPECT_EQ(HelperService::trashFolderFor(ItemPath(item.string()), someone, home), folder);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    service.trashFolder = [&](const ItemPath&, std::uint32_t) { return folder; };
    const ItemPath planted = write("Caches/com.example.app.ext");
    EXPECT_EQ(service.handle(trashing(planted), someone), failedReply("the Trash folder is not the caller's"));
    EXPECT_TRUE(fs::exists(planted.string()));
    // Removes the link and not its target. The shared Trash lies outside other.folder, so the
    // destructor would leave the link behind.
    fs::remove(folder->string());
}

TEST_F(ServiceFixture, NoLinkLeadsTheMadeTrashFolderElsewhere)
{
    const std::uint32_t user = 4321;
    const ItemPath home((temp / "home").string());
    fs::create_directories(home.string());
    const fs::path volume = temp / "volume";
    // The checks are gathered into one returned bool. No value at all means that no volume could
    // be had, which is a skip and not a failure.
    const auto passed = testsupport::onOwnVolume(volume, [&] {
        const fs::path item = volume / "folder/item";
        fs::create_directories(item.parent_path());
        std::ofstream(item) << "data";
        const auto folder = HelperService::trashFolderFor(ItemPath(item.string()), user, home);
        struct stat own {};
        struct stat shared {};
        // The comparison comes first so that an empty folder ends the chain before it is
        // dereferenced. The shared folder must belong to this process's user and be closed to
        // writing by group and others: 0755 passes, 0775 does not.
        bool ok = folder == ItemPath((volume / ".Trashes/4321").string()) &&
                  ::lstat(folder->string().c_str(), &own) == 0 && own.st_uid == user && (own.st_mode & 07777) == 0700 &&
                  ::lstat((volume / ".Trashes").c_str(), &shared) == 0 && shared.st_uid == ::getuid() &&
                  (shared.st_mode & 0022) == 0;

        // Now the shared folder itself is the link, one level higher than in the test above. Its
        // target is on the same volume, so a difference of volume cannot be what stops the
        // service.
        fs::remove_all(volume / ".Trashes");
        fs::create_directories(volume / "elsewhere");
        fs::create_symlink(volume / "elsewhere", volume / ".Trashes");
        (void)HelperService::trashFolderFor(ItemPath(item.string()), user, home);
        return ok && fs::is_empty(volume / "elsewhere");
    });
    if (!passed)
        GTEST_SKIP() << "no volume of its own here";
    EXPECT_TRUE(*passed);
}

TEST(HelperServiceLive, ToolsRunToTheirEnd)
{
    // The exit code arrives decoded: the raw wait status for exit 3 would be 768. A tool ended by
    // a signal gives the signal's number, here 9, and one that cannot be started gives -1.
    EXPECT_EQ(HelperService::runTool("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(HelperService::runTool("/bin/sh", {"-c", "exit 0"}), 0);
    EXPECT_EQ(HelperService::runTool("/bin/sh", {"-c", "kill -9 $$"}), 9);
    EXPECT_EQ(HelperService::runTool("/nonexistent/launchctl", {"bootout", "system/x"}), -1);
}

TEST(HelperServiceLive, ActingInsideATestHostStopsTheProgram)
{
    const auto service = HelperService::live(true);
    const HelperRequest stop{.verb = HelperVerb::stopService, .bundleID = callerApp, .label = "com.example.app.daemon"};
    // The statement dies in a child process, so this one lives on to ask for the version, which
    // acts on nothing and is answered even here.
    EXPECT_DEATH((void)service.handle(stop, 501), "test host");
    const HelperRequest version{.verb = HelperVerb::version, .bundleID = callerApp};
    EXPECT_EQ(service.handle(version, 501).version, "1");
}
