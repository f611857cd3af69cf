/*
 * Tests LiveUpdateDoor, through which an app update reaches archives, tools, signatures, the
 * network and running apps. Most tests use the Door fixture, which builds a door over temporary
 * folders with fake hdiutil and spctl tools and with callbacks that only record what is opened or
 * launched. The archive tests write a crafted archive, unpack it into work/unpacked and check both
 * the answer and what landed on disk. The others read an app, move it into place, clear up work
 * folders, quit it or download it. A test that needs other settings changes a copy of options()
 * and builds a door of its own.
 */
#include "bindings/update/LiveUpdateDoor.h"

#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/process/ChildProcess.h"
#include "bindings/signatures/CodeSignatures.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/Archives.h"
#include "testsupport/FakeTools.h"
#include "testsupport/LocalServer.h"
#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

using namespace uninstall;
using namespace std::chrono_literals;
using archives::Format;
using ArchiveKind = UpdateRoute::Archive;
namespace fs = std::filesystem;
using testsupport::namesIn;

namespace {

ItemPath path(const fs::path& at) { return ItemPath(at.string()); }

// Keeps the order of the names. Callers compare the whole list, so they have to give the names in
// the order in which the door answers.
std::vector<ItemPath> paths(const fs::path& base, const std::vector<std::string>& names)
{
    std::vector<ItemPath> result;
    for (const auto& name : names)
        result.push_back(path(base / name));
    return result;
}

/// An app bundle on disk: its Info.plist with the identifier and, when given, its signature sidecar.
void writeApp(const fs::path& app, const std::string& bundleID, const std::string& signature = "")
{
    // Has to come first, as an ofstream creates no folders and would fail without a word. This
    // makes Contents too, where the Info.plist goes.
    fs::create_directories(app / "Contents/Resources");
    std::ofstream(app / "Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>CFBundleIdentifier</key><string>" << bundleID << "</string>"
        << "<key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>\n";
    // An empty signature writes no sidecar at all, which is how a test gets an app without one.
    if (!signature.empty())
        std::ofstream(app / "Contents/Resources/fixture-signature.json") << signature;
}

using UnpackResult = platform::Result<std::vector<ItemPath>, UpdateDoor::Error>;

// True for this one error code alone. A success, a timeout or another file error gives false, so a
// test cannot pass because the unpacking failed for some other reason.
bool isCorrupt(const UnpackResult& result)
{
    if (result)
        return false;
    const auto* error = std::get_if<platform::FileError>(&result.error());
    return error && error->code == platform::FileError::fileReadCorruptFile;
}

bool isTimeout(const UnpackResult& result) { return !result && std::holds_alternative<UpdateTimeout>(result.error()); }

// The stream is a temporary and closes at the end of its statement, so the script is complete
// before it is made executable and run.
std::string executableScript(const fs::path& at, const std::string& body)
{
    std::ofstream(at) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(at, fs::perms::owner_all);
    return at.string();
}

// googletest builds a new object for each test, so folders, records and door never carry over. The
// order of the fields matters: the tool paths and into are made from the folders above them, and
// door, the last, from options(), which reads the tool paths.
class Door : public testing::Test {
protected:
    testsupport::TempFolder folder;
    // Kept apart from folder because some tests compare the full list of names in folder, where
    // the fake tools would show up.
    testsupport::TempFolder tools;
    std::vector<ItemPath> launched;
    std::vector<std::string> opened;
    // Neither this folder nor its parent exists at the start; unpack makes them.
    ItemPath into = path(folder / "work" / "unpacked");
    std::string hdiutil = testsupport::installFakeTool("hdiutil", tools.path());
    std::string spctl = testsupport::installFakeTool("spctl", tools.path());

    // With fixture on, signatures are read from the sidecar and plain http from the local server
    // is taken; with it off, the door asks spctl and takes only https. The callbacks capture this,
    // so a door made from these options must not outlive the fixture object.
    LiveUpdateDoor::Options options(bool fixture = true)
    {
        LiveUpdateDoor::Options made;
        made.reader = BundleReader{std::make_shared<DiskFileSystem>(), std::make_shared<CodeSignatures>(),
                                   Roots::under(path(folder.path()))};
        made.open = [this](const platform::URL& url, std::stop_token) {
            opened.push_back(url.string());
            return true;
        };
        made.launch = [this](const ItemPath& app) { launched.push_back(app); };
        made.fixture = fixture;
        made.tools.hdiutil = hdiutil;
        made.tools.spctl = spctl;
        // Set here because quitting and launching an app would stop the program under the test
        // host rule.
        made.testHost = false;
        return made;
    }

    LiveUpdateDoor door{options()};

    UnpackResult unpack(const fs::path& archive, ArchiveKind kind)
    {
        return door.unpack(path(archive), kind, into, {});
    }

    // Each call replaces update.zip, so a path from an earlier call then names the new archive. A
    // test that needs two archives at once has to write the second under another name.
    fs::path zip(const std::vector<archives::Member>& members)
    {
        const auto file = folder / "update.zip";
        fs::remove(file);
        archives::write(file, Format::zip, members);
        return file;
    }
};

} // namespace

TEST_F(Door, FindsTheAppsOfAZipAtTheTopAndOneFolderDown)
{
    EXPECT_EQ(unpack(zip({archives::file("Folder/App.app/Contents/Info.plist")}), ArchiveKind::zip).value(),
              paths(folder / "work/unpacked", {"Folder/App.app"}));
    // Without this the app of the first archive would still be there and be found again.
    fs::remove_all(into.string());
    // The app lies two folders down, past the depth searched. That is no error: the unpacking
    // succeeds and the list is empty.
    EXPECT_EQ(unpack(zip({archives::file("Deep/Inner/App.app/Contents/Info.plist")}), ArchiveKind::zip).value(),
              std::vector<ItemPath>{});
    fs::remove_all(into.string());
    // Hidden names are passed over at the top only.
    EXPECT_EQ(unpack(zip({archives::file("Top.app/Contents/x"), archives::file(".hidden/Hidden.app/Contents/x"),
                          archives::file("Folder/.Dot.app/Contents/x"), archives::file("Folder/B.app/Contents/x"),
                          archives::file("notes.txt")}),
                     ArchiveKind::zip)
                  .value(),
              paths(folder / "work/unpacked", {"Folder/.Dot.app", "Folder/B.app", "Top.app"}));
}

TEST_F(Door, NeverAnswersAnAppThatIsALink)
{
    writeApp(folder / "Elsewhere.app", "com.example.elsewhere");
    // Three links are tried: an app at the top, a folder and an app one folder down. Linked points
    // at the test's own folder, which holds Elsewhere.app, so a search that followed it would
    // answer Linked/Elsewhere.app.
    const auto elsewhere = (folder / "Elsewhere.app").string();
    const auto apps =
        unpack(zip({archives::file("Real.app/Contents/x"), archives::symlink("Evil.app", elsewhere),
                    archives::symlink("Linked", folder.string()), archives::symlink("Folder/Inner.app", elsewhere)}),
               ArchiveKind::zip);
    ASSERT_TRUE(apps) << "the links themselves stay inside";
    EXPECT_EQ(apps.value(), paths(folder / "work/unpacked", {"Real.app"}));
}

TEST_F(Door, CopiesTheAppsOfADiskImageAndDetachesItOnce)
{
    const auto image = folder / "App.dmg";
    // A plain tar will do for the image, as the fake hdiutil and not the system's attaches it. The
    // link and the text file are there to show that nothing but apps is copied out.
    archives::write(image, Format::tar,
                    {archives::file("App.app/Contents/Info.plist", "plist"),
                     archives::symlink("Applications", "/Applications"), archives::file("ReadMe.txt")});
    EXPECT_EQ(unpack(image, ArchiveKind::dmg).value(), paths(folder / "work/unpacked", {"App.app"}));
    EXPECT_EQ(namesIn(into.string()), std::vector<std::string>{"App.app"});
    EXPECT_TRUE(fs::is_regular_file(into.string() + "/App.app/Contents/Info.plist"));

    const auto work = namesIn(folder / "work");
    // The mount point lies beside the unpacked folder. Its name sorts before "unpacked", which is
    // why work[0] is taken for it below.
    ASSERT_EQ(work.size(), 2u);
    EXPECT_THAT(work[0], testing::MatchesRegex("mount-[0-9A-F]{8}"));
    const auto mount = folder / "work" / work[0];
    // The detach has emptied the mount point, but the folder itself stays.
    EXPECT_TRUE(fs::is_empty(mount));
    const auto calls = testsupport::fakeToolCalls(tools.path());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "hdiutil attach -nobrowse -readonly -noautoopen -noverify -mountpoint " + mount.string() + " " +
                            image.string());
    EXPECT_EQ(calls[1], "hdiutil detach " + mount.string() + " -force");
}

TEST_F(Door, ADiskImageThatWillNotAttachIsCorruptAndLeavesItsMountPoint)
{
    const auto image = folder / "App.dmg";
    // Plain text instead of an archive makes the fake's attach fail.
    std::ofstream(image) << "not a disk image";
    EXPECT_TRUE(isCorrupt(unpack(image, ArchiveKind::dmg)));
    const auto work = namesIn(folder / "work");
    // The mount point and the unpacked folder are both made before the attach, and unpack removes
    // neither when it fails.
    ASSERT_EQ(work.size(), 2u);
    EXPECT_THAT(work[0], testing::MatchesRegex("mount-[0-9A-F]{8}"));
    EXPECT_TRUE(fs::is_empty(folder / "work" / work[0]));
    EXPECT_EQ(testsupport::fakeToolCalls(tools.path()).size(), 1u) << "no detach after a failed attach";
}

TEST_F(Door, AToolThatOverrunsOrCannotStartIsATimeout)
{
    auto slow = options();
    // The script would run for 30 seconds against a limit of 0.3. The bound of 10 seconds below
    // leaves room for a slow machine and still shows that the tool was cut off and not waited for.
    slow.tools.tar = executableScript(tools / "tar", "sleep 30");
    slow.toolTimeout = 0.3;
    const auto archive = folder / "update.tar.gz";
    archives::write(archive, Format::tar, {archives::file("App.app/Contents/x")});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(isTimeout(LiveUpdateDoor(slow).unpack(path(archive), ArchiveKind::tar, into, {})));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    auto missing = options();
    // A tool that cannot start answers the same error as one that overruns. It does not matter
    // that the archive is a tar passed as a zip, since ditto never gets to read it.
    missing.tools.ditto = (tools / "no-such-tool").string();
    EXPECT_TRUE(isTimeout(LiveUpdateDoor(missing).unpack(path(archive), ArchiveKind::zip, into, {})));
}

TEST_F(Door, UnpacksATarArchive)
{
    const auto archive = folder / "update.tar";
    archives::write(archive, Format::tar,
                    {archives::file("App.app/Contents/Info.plist", "plist"),
                     archives::symlink("App.app/Contents/Link", "Info.plist")});
    EXPECT_EQ(unpack(archive, ArchiveKind::tar).value(), paths(folder / "work/unpacked", {"App.app"}));
    // read_symlink gives the text of the link itself, so this shows that a link inside the app
    // stays a link and keeps its relative target.
    EXPECT_EQ(fs::read_symlink(into.string() + "/App.app/Contents/Link"), "Info.plist");
}

TEST_F(Door, NoMemberOfAnArchiveLandsOutsideItsFolder)
{
    const auto outside = folder / "outside";
    const auto victim = folder / "victim";
    struct Case {
        const char* name;
        Format format;
        std::vector<archives::Member> members;
        /// Refused as corrupt; otherwise unpacked, every member below the folder.
        bool corrupt;
    };
    const std::string absolute = (outside / "absolute").string();
    // The archives unpack into work/unpacked, so ../../outside leads to the outside folder and
    // ../../victim to the victim file. The link cases first place a link that points out and then
    // a file whose path goes through it. Only the tar with an absolute name is accepted, because
    // its member lands below the folder.
    const Case cases[] = {
        {"zip with ..", Format::zip, {archives::file("../../outside/dotdot")}, true},
        {"zip with an absolute name", Format::zip, {archives::file(absolute)}, true},
        {"zip through a link out",
         Format::zip,
         {archives::symlink("l", outside.string()), archives::file("l/through")},
         true},
        {"zip through a relative link",
         Format::zip,
         {archives::symlink("r", "../../outside"), archives::file("r/through")},
         true},
        {"tar with ..", Format::tar, {archives::file("../../outside/dotdot")}, true},
        {"tar with an absolute name", Format::tar, {archives::file(absolute)}, false},
        {"tar through a link out",
         Format::tar,
         {archives::symlink("l", outside.string()), archives::file("l/through")},
         true},
        {"tar through a relative link",
         Format::tar,
         {archives::symlink("r", "../../outside"), archives::file("r/through")},
         true},
        {"tar hard link out", Format::tar, {archives::hardlink("h", victim.string())}, true},
        {"tar relative hard link out", Format::tar, {archives::hardlink("h", "../../victim")}, true},
    };
    for (const auto& item : cases) {
        // Every case starts from an empty outside folder, a fresh victim and no work folder, so
        // what one case leaves behind is not blamed on the next.
        fs::remove_all(outside);
        fs::create_directories(outside);
        std::ofstream(victim) << "v";
        fs::remove_all(folder / "work");
        const auto archive = folder / "crafted";
        fs::remove(archive);
        archives::write(archive, item.format, item.members);

        const auto result = unpack(archive, item.format == Format::zip ? ArchiveKind::zip : ArchiveKind::tar);
        if (item.corrupt)
            EXPECT_TRUE(isCorrupt(result)) << item.name;
        else
            EXPECT_TRUE(result) << item.name;
        EXPECT_TRUE(fs::is_empty(outside)) << item.name;
        // A hard link to the victim would raise its count to 2 wherever the link landed, which the
        // look into the outside folder would miss.
        EXPECT_EQ(fs::hard_link_count(victim), 1u) << item.name;
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"crafted", "outside", "victim", "work"}))
            << item.name;
    }
}

TEST_F(Door, RefusesArchivesThatUnpackTooLargeTooDeepOrToSpecialFiles)
{
    // Builds an archive whose one file lies depth folders down: depth 3 gives App.app/d/d/last.
    // With listed, the folders above the deepest get members of their own, here App.app/ and
    // App.app/d/; without it they are known only from the file's path.
    const auto nested = [](int depth, bool listed) {
        std::vector<archives::Member> members;
        std::string name = "App.app/";
        for (int level = 1; level < depth; ++level) {
            if (listed)
                members.push_back(archives::folder(name));
            name += "d/";
        }
        members.push_back(archives::file(name + "last"));
        return members;
    };
    // Zeros compress about a thousand times: far past 64 times the archive's size.
    const std::string zeros(16 << 20, '\0');
    struct Case {
        const char* name;
        Format format;
        std::vector<archives::Member> members;
        bool corrupt;
    };
    // The depth rows stand on both sides of the limit: 256 folders unpack and 257 are refused, in
    // a zip as in a tar. The zeros are 16 MiB and shrink to about 16 KiB, and 64 times that is
    // only about 1 MiB.
    const Case cases[] = {
        {"zip bomb", Format::zip, {archives::file("App.app/Contents/big", zeros)}, true},
        {"tar.gz bomb", Format::tarGz, {archives::file("App.app/Contents/big", zeros)}, true},
        {"zip 4,000 folders deep, each listed", Format::zip, nested(4000, true), true},
        {"zip 257 folders deep", Format::zip, nested(257, false), true},
        {"zip 256 folders deep", Format::zip, nested(256, true), false},
        {"tar 257 folders deep", Format::tar, nested(257, false), true},
        {"tar 256 folders deep", Format::tar, nested(256, true), false},
        {"tar with a FIFO", Format::tar, {archives::folder("App.app/"), archives::fifo("App.app/Info.plist")}, true},
        {"tar with a device", Format::tar, {archives::device("App.app/null")}, true},
    };
    for (const auto& item : cases) {
        fs::remove_all(folder / "work");
        const auto archive = folder / "crafted";
        fs::remove(archive);
        archives::write(archive, item.format, item.members);

        const auto result = unpack(archive, item.format == Format::zip ? ArchiveKind::zip : ArchiveKind::tar);
        if (item.corrupt)
            EXPECT_TRUE(isCorrupt(result)) << item.name;
        else
            EXPECT_TRUE(result) << item.name;
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"crafted", "work"})) << item.name;
        // A refused archive never gets as far as its special member or its whole size.
        if (!item.corrupt)
            continue;
        // A refusal may leave folders and part of a file behind. It must not leave a FIFO or a
        // device, nor a file of the full 16 MiB, which would mean the unpacking ran to its end.
        // The iterator throws when work does not exist, so that folder has to be there even after
        // a refusal.
        for (const auto& entry : fs::recursive_directory_iterator(folder / "work")) {
            EXPECT_TRUE(entry.is_directory() || entry.is_regular_file()) << item.name << ": " << entry.path();
            if (entry.is_regular_file()) {
                EXPECT_LT(entry.file_size(), zeros.size()) << item.name;
            }
        }
    }
}

TEST_F(Door, ATruncatedArchiveIsCorrupt)
{
    for (const auto format : {Format::zip, Format::tar}) {
        const auto archive = folder / "whole";
        fs::remove(archive);
        archives::write(archive, format, {archives::file("App.app/Contents/Info.plist", std::string(100'000, 'p'))});
        // Half a zip has lost the directory at its end, and half of this tar breaks off inside the
        // file's 100,000 bytes.
        fs::resize_file(archive, fs::file_size(archive) / 2);
        fs::remove_all(folder / "work");
        EXPECT_TRUE(isCorrupt(unpack(archive, format == Format::zip ? ArchiveKind::zip : ArchiveKind::tar)));
    }
}

TEST_F(Door, AZipNeverSetsAnIdentityOrAnOwnerOnWhatItUnpacks)
{
    // Owned by whoever unpacks, as the bits are kept only for an owner that matches.
    const int uid = static_cast<int>(::geteuid());
    const int gid = static_cast<int>(::getegid());
    auto member = [](archives::Member made, int perm, int owner, int group) {
        made.perm = perm;
        made.uid = owner;
        made.gid = group;
        return made;
    };
    // The modes carry the set-user bit (04000), the set-group bit (02000) and, on the folder, the
    // sticky bit (01000). The owner 1234 matters when the tests run as root, since only root could
    // really give files away.
    const auto archive = zip({
        archives::folder("App.app/"),
        member(archives::file("App.app/Contents/MacOS/App"), 06755, uid, gid),
        member(archives::file("App.app/Contents/MacOS/helper"), 04711, 1234, 5678),
        member(archives::folder("App.app/Contents/Shared/"), 03775, uid, gid),
        member(archives::file("App.app/Contents/Shared/notes"), 0640, 1234, 5678),
    });
    ASSERT_TRUE(unpack(archive, ArchiveKind::zip));
    // Just the set-user and set-group bits go: 06755 becomes 0755 and 04711 becomes 0711. The
    // folder's 03775 becomes 01775, so the sticky bit stays, and a mode without special bits is
    // kept as it is.
    const struct {
        const char* name;
        mode_t mode;
    } expected[] = {
        {"App.app/Contents/MacOS/App", 0755},
        {"App.app/Contents/MacOS/helper", 0711},
        {"App.app/Contents/Shared", 01775},
        {"App.app/Contents/Shared/notes", 0640},
    };
    for (const auto& [name, mode] : expected) {
        struct stat facts {};
        ASSERT_EQ(::lstat((into.string() + "/" + name).c_str(), &facts), 0) << name;
        // The mask leaves out the file type, which st_mode holds as well.
        EXPECT_EQ(facts.st_mode & 07777, mode) << name;
        EXPECT_EQ(facts.st_uid, ::geteuid()) << name;
        EXPECT_EQ(facts.st_gid, ::getegid()) << name;
    }
}

TEST_F(Door, ATarNeverSetsAnIdentityOrAnOwnerOnWhatItUnpacks)
{
    auto member = [](archives::Member made, int perm, int owner) {
        made.perm = perm;
        made.uid = owner;
        made.gid = owner;
        return made;
    };
    // Here the owner of 0 claims root for the app's program, with both identity bits set.
    const auto archive = folder / "update.tar";
    archives::write(archive, Format::tar,
                    {archives::folder("App.app/"), member(archives::file("App.app/Contents/MacOS/App"), 06755, 0),
                     member(archives::file("App.app/Contents/MacOS/helper"), 04711, 1234),
                     member(archives::folder("App.app/Contents/Shared/"), 03775, 1234)});
    ASSERT_TRUE(unpack(archive, ArchiveKind::tar));
    for (const char* name :
         {"App.app/Contents/MacOS/App", "App.app/Contents/MacOS/helper", "App.app/Contents/Shared"}) {
        struct stat facts {};
        ASSERT_EQ(::lstat((into.string() + "/" + name).c_str(), &facts), 0) << name;
        // Looks only at the set-user and set-group bits, not at the whole mode as the zip test
        // does.
        EXPECT_EQ(facts.st_mode & 06000, 0u) << name;
        EXPECT_EQ(facts.st_uid, ::geteuid()) << name;
    }
}

// A volume of 4 MiB with 64 KiB left, less than a twentieth of it: what fits there unpacks, and what
// does not is refused before anything of it lands.
TEST_F(Door, UnpacksWhatFitsTheVolumeHowEverFullTheVolumeIs)
{
    const fs::path volume = folder / "volume";
    fs::create_directories(volume);
    // Bytes that do not compress: the archive is as large as what it unpacks to.
    std::string noise(96 << 10, '\0');
    // A xorshift generator: a fixed start gives the same bytes on every run. The start must not be
    // 0, since shifting and XOR would keep it at 0 and the noise would be all zeros.
    std::uint32_t state = 2463534242u;
    for (char& byte : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    const auto fits = zip({archives::file("App.app/Contents/Info.plist", "<plist/>")});
    // Written by hand because zip() would replace update.zip, the archive that fits names.
    const auto big = folder / "big.zip";
    archives::write(big, Format::zip, {archives::file("App.app/Contents/big", noise)});
    const auto passed = testsupport::onOwnVolume(volume, [&] {
        if (!testsupport::resize(volume, "4m"))
            return false;
        struct statvfs facts {};
        if (::statvfs(volume.c_str(), &facts) != 0)
            return false;
        // The space open to ordinary users, in bytes. The filler takes all of it but 64 KiB, or
        // 65,536 bytes, so the 98,304 bytes of noise cannot fit while the small Info.plist can. At
        // least 64 KiB has to be free here, or the subtraction would go below zero.
        const auto free = std::int64_t(facts.f_bavail) * std::int64_t(facts.f_frsize);
        std::ofstream(volume / "filler") << std::string(std::size_t(free - (64 << 10)), 'f');
        const ItemPath target = path(volume / "unpacked");
        const bool small = static_cast<bool>(door.unpack(path(fits), ArchiveKind::zip, target, {}));
        // Gives back the room the small app took, so the refusal that follows is down to the size
        // of the big archive alone.
        fs::remove_all(volume / "unpacked");
        const auto large = door.unpack(path(big), ArchiveKind::zip, target, {});
        // Being refused is not enough: not even the start of the big file may be there.
        return small && isCorrupt(large) && !fs::exists(volume / "unpacked/App.app/Contents/big");
    });
    // No value means that the volume could not be set up, which skips the test. A false from the
    // steps above, such as a failed resize, counts as a failure.
    if (!passed)
        GTEST_SKIP() << "no volume of its own here";
    EXPECT_TRUE(*passed);
}

TEST_F(Door, ReadsTheNewAppAndTestsItsTeamFromItsSidecar)
{
    const auto app = folder / "App.app";
    writeApp(app, "com.example.app", R"({"team": "ABCD123456", "notarized": true})");
    const auto identity = door.read(path(app));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->bundleID, "com.example.app");
    EXPECT_EQ(door.read(path(folder / "Missing.app")), std::nullopt);

    EXPECT_TRUE(door.meetsTeam(path(app), "ABCD123456"));
    // The team has to match in full: one other digit at the end is enough to fail, and an empty
    // team is never met.
    EXPECT_FALSE(door.meetsTeam(path(app), "ABCD123457"));
    EXPECT_FALSE(door.meetsTeam(path(app), ""));
    EXPECT_TRUE(door.gatekeeper(path(app), {}));

    // A team text of other characters answers false without a look at the signature: this
    // sidecar's team would match it.
    const auto odd = folder / "Odd.app";
    writeApp(odd, "com.example.odd", R"({"team": "AB-CD"})");
    EXPECT_FALSE(door.meetsTeam(path(odd), "AB-CD"));
    // This sidecar does not say notarized, and in a fixture the gatekeeper goes by the sidecar.
    EXPECT_FALSE(door.gatekeeper(path(odd), {}));

    // Without signatures of its own this system meets no team outside fixtures.
    EXPECT_FALSE(LiveUpdateDoor(options(false)).meetsTeam(path(app), "ABCD123456"));
}

TEST_F(Door, AsksTheAssessmentToolOutsideFixtures)
{
    const auto app = folder / "App.app";
    // Written without a sidecar, so the yes below can only come from the fake spctl.
    writeApp(app, "com.example.app");
    const LiveUpdateDoor live(options(false));
    EXPECT_TRUE(live.gatekeeper(path(app), {}));
    // The fake exits with the status in this file from now on, and any status but 0 should count
    // as a no; 3 is tried here.
    std::ofstream(tools / "status") << "3";
    EXPECT_FALSE(live.gatekeeper(path(app), {}));
    EXPECT_EQ(testsupport::fakeToolCalls(tools.path()),
              std::vector<std::string>(2, "spctl --assess --type execute " + app.string()));

    auto without = options(false);
    // A tool that cannot start is a no as well, so an app is never let through unassessed.
    without.tools.spctl = (tools / "no-such-tool").string();
    EXPECT_FALSE(LiveUpdateDoor(without).gatekeeper(path(app), {}));
}

TEST_F(Door, RunsHomebrewWithItsEnvironment)
{
    const auto start = std::chrono::steady_clock::now();
    // With no path to brew set, the answer comes at once; the bound of 1 second shows that the 20
    // seconds allowed are not used up.
    EXPECT_EQ(door.brew({"info"}, 20, {}), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    auto withBrew = options();
    // The script prints its arguments and three variables to the error stream and exits with 4, so
    // the checks below also show that error output is captured and the status handed on.
    withBrew.brewPath =
        executableScript(tools / "brew", "echo \"$* [$HOMEBREW_NO_AUTO_UPDATE] [$HOMEBREW_NO_ANALYTICS] "
                                         "[$HOMEBREW_NO_ENV_HINTS]\" >&2; exit 4");
    const LiveUpdateDoor brew(withBrew);
    EXPECT_EQ(brew.brew({"info", "--cask"}, 20, {}), (UpdateDoor::BrewRun{4, "info --cask [1] [1] [1]\n"}));
    // The first pair of brackets is empty: upgrade alone runs without HOMEBREW_NO_AUTO_UPDATE, so
    // Homebrew may fetch its newest package lists first.
    EXPECT_EQ(brew.brew({"upgrade", "--cask", "x", "--yes"}, 20, {}),
              (UpdateDoor::BrewRun{4, "upgrade --cask x --yes [] [1] [1]\n"}));
    withBrew.brewPath = executableScript(tools / "slow-brew", "sleep 30");
    // Overrunning the 0.2 seconds answers nothing, just as a missing Homebrew does.
    EXPECT_EQ(LiveUpdateDoor(withBrew).brew({"outdated"}, 0.2, {}), std::nullopt);
}

TEST_F(Door, MakesWorkFoldersBesideTheAppAndMovesWithoutReplacing)
{
    const auto app = folder / "Applications/App.app";
    writeApp(app, "com.example.app");
    // The work folder lies in the app's own parent folder and so on the same volume, where a
    // rename can put the new app in place; a rename cannot cross volumes. When that parent is
    // missing, the call fails and does not create it.
    const auto work = door.workFolder(path(app));
    ASSERT_TRUE(work);
    EXPECT_EQ(work.value().parent(), path(folder / "Applications"));
    EXPECT_TRUE(work.value().name().starts_with("."));
    EXPECT_TRUE(fs::is_directory(work.value().string()));
    EXPECT_EQ(door.workFolder(path(folder / "Missing/App.app")).ok(), false);

    const auto fresh = work.value().appending("App.app");
    writeApp(fresh.string(), "com.example.app");
    // The old app still holds the target path. The move has to refuse and leave both in place;
    // once the old app is renamed away, the same move goes through.
    const auto blocked = door.move(fresh, path(app));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(std::get<platform::FileError>(blocked.error()).code, platform::FileError::fileWriteFileExists);
    fs::rename(app, folder / "Old.app");
    EXPECT_TRUE(door.move(fresh, path(app)));
    EXPECT_TRUE(fs::exists(app / "Contents/Info.plist"));

    // The swap of an update: both stay, each at the other's path.
    writeApp(fresh.string(), "com.example.fresh");
    ASSERT_TRUE(door.exchange(fresh, path(app)));
    EXPECT_EQ(door.read(path(app)).value().bundleID, "com.example.fresh");
    EXPECT_EQ(door.read(fresh).value().bundleID, "com.example.app");
    // A missing side is an error with the system's own code, and nothing is swapped.
    const auto missing = door.exchange(path(folder / "None.app"), path(app));
    ASSERT_FALSE(missing);
    EXPECT_EQ(std::get<platform::FileError>(missing.error()).posixCode, ENOENT);

    const auto space = door.freeSpace(path(folder.path()));
    ASSERT_TRUE(space);
    EXPECT_GT(*space, 0);
    // No value means the path could not be looked at, which a caller can tell from a full volume
    // with 0 bytes free.
    EXPECT_EQ(door.freeSpace(path(folder / "missing")), std::nullopt);
    EXPECT_EQ(door.bytes(path(folder / "missing")), std::nullopt);
    folder.write("archive.zip", "PK");
    EXPECT_EQ(door.bytes(path(folder / "archive.zip")), platform::FileBytes(platform::bytesOf("PK")));
}

TEST_F(Door, ErasesOnlyItsOwnWorkFoldersAndNothingTheyLinkTo)
{
    const auto app = folder / "Applications/App.app";
    writeApp(app, "com.example.app");
    const auto outside = folder / "outside";
    fs::create_directories(outside / "kept");
    std::ofstream(outside / "kept/file") << "kept";
    // Two calls for the same app give two separate folders.
    const auto first = door.workFolder(path(app)).value();
    const auto second = door.workFolder(path(app)).value();
    fs::create_directories(first.string() + "/unpacked/App.app/Contents");
    std::ofstream(first.string() + "/unpacked/App.app/Contents/Info.plist") << "plist";
    std::ofstream(first.string() + "/App.zip") << "PK";
    // The links lead out of the work folder to files that must outlive it: removing the folder has
    // to delete the links and not follow them.
    fs::create_directory_symlink(outside, first.string() + "/unpacked/out");
    fs::create_symlink(outside / "kept/file", first.string() + "/file-link");
    // Not the door's: other hidden names, a link named as a work folder, a file.
    fs::create_directories(folder / "Applications/.Uninstall-update-toolong");
    fs::create_directories(folder / "Applications/.Other-update-abc123");
    // Link12 and File12 have six characters after the prefix, as a work folder has, while toolong
    // has seven. These two can therefore be told apart only by what they are, a link and a file.
    fs::create_directory_symlink(outside, folder / "Applications/.Uninstall-update-Link12");
    std::ofstream(folder / "Applications/.Uninstall-update-File12") << "f";

    auto expected = std::vector<ItemPath>{first, second};
    // The ends of the names are not known beforehand, so the expected list is sorted by path, the
    // order in which the door answers.
    std::ranges::sort(expected, [](const ItemPath& a, const ItemPath& b) { return a.string() < b.string(); });
    EXPECT_EQ(door.leftoverWorkFolders(path(app)), expected);
    EXPECT_EQ(door.leftoverWorkFolders(path(folder / "Missing/App.app")), std::vector<ItemPath>{});

    EXPECT_TRUE(door.removeWorkFolder(first));
    EXPECT_FALSE(fs::exists(first.string()));
    EXPECT_EQ(testsupport::contentOf(outside / "kept/file"), "kept");
    EXPECT_EQ(door.leftoverWorkFolders(path(app)), std::vector<ItemPath>{second});
    for (const char* name : {".Uninstall-update-toolong", ".Other-update-abc123", ".Uninstall-update-Link12",
                             ".Uninstall-update-File12", "App.app"}) {
        // removeWorkFolder checks name and kind itself and does not rely on being given a path
        // from leftoverWorkFolders. symlink_status looks at the link itself, so the link too has
        // to be still there.
        EXPECT_FALSE(door.removeWorkFolder(path(folder / "Applications" / name))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "Applications" / name))) << name;
    }
    EXPECT_TRUE(fs::exists(outside / "kept/file"));
}

TEST_F(Door, FindsQuitsAndRelaunchesTheApp)
{
    const auto app = folder / "App.app";
    fs::create_directories(app / "Contents/MacOS");
    // A copy of sleep serves as the app's program, so the process that runs has its path inside
    // the bundle, where the door can find it.
    fs::copy_file("/bin/sleep", app / "Contents/MacOS/App");
    AppIdentity identity;
    identity.path = path(app);
    identity.bundleID = "com.example.app";
    EXPECT_FALSE(door.running(identity));

    // Without quit the child would run for 30 seconds and end by itself, and the signal checked
    // below would then not be SIGTERM.
    auto started = ChildProcess::start({.executable = (app / "Contents/MacOS/App").string(), .arguments = {"30"}});
    ASSERT_TRUE(started);
    ChildProcess child = std::move(started).value();
    EXPECT_TRUE(door.running(identity));
    door.quit(identity);
    // wait also reaps the child, so no ended process is left for the next call of running to find.
    EXPECT_EQ(child.wait().signal, SIGTERM);
    EXPECT_FALSE(door.running(identity));

    door.launch(path(app));
    // The fixture's callback only notes the path, so no app really starts.
    EXPECT_EQ(launched, std::vector<ItemPath>{path(app)});
    EXPECT_TRUE(door.open(platform::URL::parse("macappstore://apps.apple.com/updates").value(), {}));
    EXPECT_EQ(opened, std::vector<std::string>{"macappstore://apps.apple.com/updates"});
    EXPECT_EQ(door.quitWait(), 20s);
}

TEST_F(Door, DownloadsFixturesFromTheLocalHost)
{
    testsupport::LocalServer server(testsupport::LocalServer::http);
    server.answer("/App.zip", testsupport::LocalServer::Answer::ok("zip"));
    const auto destination = path(folder / "App.zip");
    std::vector<double> fractions;
    ASSERT_TRUE(door.download(platform::URL::parse(server.url("/App.zip")).value(), destination, 100,
                              [&](double f) { fractions.push_back(f); }, {}));
    EXPECT_EQ(door.bytes(destination), platform::FileBytes(platform::bytesOf("zip")));
    // The last progress reported has to be the whole. back() needs at least one report, even for a
    // file of three bytes.
    EXPECT_EQ(fractions.back(), 1.0);

    // Outside fixtures only https is taken.
    const LiveUpdateDoor live(options(false));
    const auto refused =
        live.download(platform::URL::parse(server.url("/App.zip")).value(), path(folder / "B.zip"), 100, {}, {});
    // The server and the address are the same as before, so only the fixture setting can make the
    // difference.
    ASSERT_FALSE(refused);
    EXPECT_EQ(std::get<platform::URLError>(refused.error()).code,
              platform::URLError::appTransportSecurityRequiresSecureConnection);
}

TEST(TestHostRule, KeepsPathsInTheTemporaryAndCacheFolders)
{
    const testsupport::TempFolder folder;
    // A link inside the allowed folder that leads out of it, for the case etc-link/hostname below.
    fs::create_symlink("/etc", folder / "etc-link");
    // The home folder may itself be reached through a link, so its resolved path is used.
    const auto home = fs::canonical(platform::process::homeFolder());
    struct Case {
        std::string path;
        bool passes;
    };
    // A path passes when it lies below the temporary folder, even if it does not exist yet, but
    // the temporary folder itself does not. Links and .. are resolved first: etc-link/hostname is
    // judged as /etc/hostname. In the caches one named folder counts, and again only what lies
    // below it.
    const Case cases[] = {
        {(folder / "x").string(), true},
        {(folder / "missing/deeper/x").string(), true},
        {fs::temp_directory_path().string(), false},
        {"/etc/hostname", false},
        {(folder / "etc-link/hostname").string(), false},
        {(folder / "../../etc/x").string(), false},
        {(home / "Library/Caches/Tessary/Updates/x").string(), true},
        {(home / "Library/Caches/Other/x").string(), false},
        {(home / "Library/Caches/Tessary").string(), false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(LiveUpdateDoor::passesTestHostRule(ItemPath(item.path)), item.passes) << item.path;
}

TEST_F(Door, UnderTheTestHostNothingReachesTheUsersApps)
{
    auto guarded = options();
    guarded.testHost = true;
    const LiveUpdateDoor testDoor(guarded);
    folder.write("from", "x");
    // Both ends lie in the temporary folder, so the rule lets the move through. It also leaves the
    // file "to" for the cases below.
    EXPECT_TRUE(testDoor.move(path(folder / "from"), path(folder / "to")));
    EXPECT_TRUE(testDoor.workFolder(path(folder / "App.app")));
    AppIdentity app;
    app.path = ItemPath("/Applications/App.app");

    // EXPECT_DEATH runs each statement in a child process, so the test goes on after every stop.
    // The source is an allowed path here, so the target in /Applications alone is what stops the
    // program.
    EXPECT_DEATH((void)testDoor.move(path(folder / "to"), ItemPath("/Applications/App.app")),
                 "move under the test host");
    EXPECT_DEATH((void)testDoor.exchange(path(folder / "to"), ItemPath("/Applications/App.app")),
                 "exchange under the test host");
    // Even a question that changes nothing stops the program when it concerns an app outside the
    // allowed folders.
    EXPECT_DEATH((void)testDoor.running(app), "running under the test host");
    EXPECT_DEATH(testDoor.quit(app), "quit under the test host");
    EXPECT_DEATH(testDoor.launch(app.path), "launch under the test host");
    EXPECT_DEATH((void)testDoor.unpack(path(folder / "a.zip"), ArchiveKind::zip, ItemPath("/Applications/x"), {}),
                 "unpack under the test host");
    // The destination is an allowed path, so it is not what stops this download.
    EXPECT_DEATH((void)testDoor.download(platform::URL::parse("https://example.com/a.zip").value(),
                                         path(folder / "a.zip"), 100, {}, {}),
                 "download under the test host");
}

TEST(CodeSignatures, ReadsTheSidecarBesideTheCode)
{
    const testsupport::TempFolder folder;
    writeApp(folder / "Signed.app", "com.example.signed", R"({"team": "T1", "notarized": true})");
    writeApp(folder / "Bare.app", "com.example.bare");
    const CodeSignatures signatures;
    const auto facts = signatures.facts(path(folder / "Signed.app"));
    EXPECT_EQ(facts.teamID, "T1");
    EXPECT_TRUE(facts.notarized);
    EXPECT_EQ(facts.state, SignatureFacts::State::signed_);
    // An app without a sidecar is no error: its facts are simply blank.
    EXPECT_EQ(signatures.facts(path(folder / "Bare.app")), SignatureFacts::blank());
}
