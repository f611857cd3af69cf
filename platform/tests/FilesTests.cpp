/*
 * Exercises reading, atomic writing, moving, exchanging, trash lookup and line appending on real
 * files in a temporary folder that each test makes for itself. Failures are told apart by error
 * code, and by the system's errno where the cause matters. Several tests also list the folder
 * afterwards, because a leftover or missing neighbour is as wrong as bad content. Cases that need
 * root or a second volume run where the machine offers them.
 */
#include "platform/files/AppendFile.h"
#include "platform/files/Files.h"
#include "platform/files/TrashFolder.h"

#include "testsupport/StoppedWriter.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace files = platform::files;
namespace fs = std::filesystem;
using platform::FileError;

using testsupport::contentOf;
using testsupport::namesIn;

TEST(Files, ReadsTellMissingFromUnreadable)
{
    testsupport::TempFolder base;
    const auto file = base.write("a.json", "content");
    EXPECT_EQ(platform::textOf(files::read(file.string()).value()), "content");
    EXPECT_EQ(files::read((base / "missing").string()).error().code, FileError::fileReadNoSuchFile);
    // The link itself exists, but reading follows it, so a missing target counts as a missing
    // file.
    fs::create_symlink(base / "nowhere", base / "dangling");
    EXPECT_EQ(files::read((base / "dangling").string()).error().code, FileError::fileReadNoSuchFile);
    EXPECT_EQ(files::read(base.string()).error().code, FileError::fileReadUnknown);
    fs::permissions(file, fs::perms::none);
    // Root may read a file whatever its mode, so the refusal can be seen only under an ordinary
    // user.
    EXPECT_TRUE(testsupport::asOrdinaryUser(
        [&] { return files::read(file.string()).error().code == FileError::fileReadNoPermission; }));
}

TEST(Files, ANamedPipeInTheFilesPlaceIsUnreadableAtOnce)
{
    testsupport::TempFolder base;
    const auto pipe = base.fifo("store.json");
    // The read runs on another thread so that one that blocks becomes a test failure instead of a
    // hang.
    auto reading = std::async(std::launch::async, [&] { return files::read(pipe.string()); });
    if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Opening the other end releases a read that waits for a writer.
        std::ofstream release(pipe);
        ADD_FAILURE() << "the read waited for a writer";
    }
    // The result is collected in both cases; after a timeout the writer opened above has let the
    // read finish.
    const auto result = reading.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, FileError::fileReadUnknown);
}

TEST(Files, HeadsAreReadOnlyFromRegularFilesAndNeverWait)
{
    testsupport::TempFolder base;
    const auto file = base.write("notes.txt", "0123456789");
    const auto head = files::readHead(file.string(), 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(platform::textOf(head->bytes), "0123");
    // The size is that of the whole file, not of the four bytes read.
    EXPECT_EQ(head->size, 10u);
    // A limit above the file's size gives the whole content and is no error.
    EXPECT_EQ(platform::textOf(files::readHead(file.string(), 64)->bytes), "0123456789");

    fs::create_symlink(file, base / "link.txt");
    const auto pipe = base.fifo("pipe");
    auto reading = std::async(std::launch::async, [&] { return files::readHead(pipe.string(), 64); });
    if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::ofstream release(pipe);
        ADD_FAILURE() << "the read waited for a writer";
    }
    EXPECT_FALSE(reading.get());
    EXPECT_FALSE(files::readHead((base / "link.txt").string(), 64)) << "a link is not followed";
    EXPECT_FALSE(files::readHead(base.folder("folder").string(), 64));
    EXPECT_FALSE(files::readHead((base / "missing").string(), 64));
}

TEST(Files, CreatesFolderChains)
{
    testsupport::TempFolder base;
    EXPECT_TRUE(files::createFolders((base / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(base / "a/b/c"));
    // A chain that already exists counts as success, also with a trailing slash.
    EXPECT_TRUE(files::createFolders((base / "a/b/c/").string()));
    base.write("file", "x");
    EXPECT_FALSE(files::createFolders((base / "file").string()));
    EXPECT_FALSE(files::createFolders((base / "file/below").string()));
}

TEST(Files, WritesAtomicallyAndLeavesNothingBeside)
{
    testsupport::TempFolder base;
    const auto file = base / "store.json";
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("first")));
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("second")));
    EXPECT_EQ(contentOf(file), "second");
    // After two writes the folder holds one entry, so neither write left its temporary file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(base.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(files::writeAtomically((base / "missing/x").string(), platform::bytesOf("x")).error().code,
              FileError::fileNoSuchFile);
    // A folder in the place of the target stays, and the new file does not linger beside it.
    base.folder("taken");
    EXPECT_FALSE(files::writeAtomically((base / "taken").string(), platform::bytesOf("x")));
    // The two entries are store.json and the folder "taken".
    EXPECT_EQ(std::distance(fs::directory_iterator(base.path()), fs::directory_iterator()), 2);
}

// A file written anew in the place of another is the file it replaced to everyone else: its mode, and
// its owner and group where this process may give them.
TEST(Files, AWriteKeepsTheModeAndOwnerOfTheFileItReplaces)
{
    testsupport::TempFolder base;
    const auto file = base / "uca.xml";
    // The mask drops the file type and keeps the permission bits together with set-user-id,
    // set-group-id and sticky.
    const auto modeOf = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return info.st_mode & 07777;
    };
    // The umask belongs to the whole process, so it is fixed here to make the new file's mode
    // predictable and put back after the loop. With 022 a request for 0666 comes out as 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("new")));
    EXPECT_EQ(modeOf(), 0644u) << "a new file";
    // The modes include 0444, as a target that is itself read-only can still be replaced, and one
    // with the sticky bit, which lies outside the nine permission bits.
    for (const mode_t mode : {0600u, 0640u, 0444u, 0755u, 0700u | S_ISVTX}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("again")));
        EXPECT_EQ(modeOf(), mode) << std::oct << mode;
        EXPECT_EQ(contentOf(file), "again");
    }
    ::umask(mask);
    // Giving a file to another owner takes root's rights, so this part runs for root alone.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("theirs")));
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}

TEST(Files, MovesOnlyToAFreeName)
{
    testsupport::TempFolder base;
    const auto from = base.write("a", "a");
    const auto taken = base.write("b", "b");
    // The taken name has to be refused with its content untouched, and the source must stay, since
    // the next move still uses it.
    EXPECT_EQ(files::moveWithoutReplacing(from.string(), taken.string()).error().code, FileError::fileWriteFileExists);
    EXPECT_EQ(contentOf(taken), "b");
    EXPECT_TRUE(files::moveWithoutReplacing(from.string(), (base / "c").string()));
    EXPECT_EQ(contentOf(base / "c"), "a");
    EXPECT_FALSE(fs::exists(from));
    // The source went to "c" in the move before, so this is the case of a missing source with a
    // free target.
    EXPECT_EQ(files::moveWithoutReplacing(from.string(), (base / "d").string()).error().code,
              FileError::fileNoSuchFile);
}

TEST(Files, ExchangesTwoItemsInOneStep)
{
    testsupport::TempFolder base;
    const auto app = base.write("Applications/A.app/Contents/Info.plist", "old");
    const auto fresh = base.write("work/A.app/Contents/Info.plist", "new");
    const auto installed = base / "Applications/A.app";
    const auto unpacked = base / "work/A.app";
    struct stat before {};
    // The inode number identifies the installed folder itself, whatever path it has later.
    ASSERT_EQ(::stat(installed.c_str(), &before), 0);
    ASSERT_TRUE(files::exchange(unpacked.string(), installed.string()));
    EXPECT_EQ(contentOf(app), "new");
    EXPECT_EQ(contentOf(fresh), "old");
    struct stat after {};
    ASSERT_EQ(::stat(unpacked.c_str(), &after), 0);
    // The old folder's inode is now found under the work path, so the folders themselves changed
    // places and no content was copied.
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Either side missing changes nothing, and the error names the missing one.
    const auto none = base / "none";
    // Each side is missing once, as an exchange needs both items to exist.
    for (const auto& [first, second] : {std::pair{none, installed}, std::pair{installed, none}}) {
        const auto refused = files::exchange(first.string(), second.string());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().posixCode, ENOENT);
        EXPECT_NE(refused.error().description.find("none"), std::string::npos) << refused.error().description;
    }
    EXPECT_EQ(contentOf(app), "new");
    EXPECT_EQ(contentOf(fresh), "old");
}

TEST(Files, TellsItemsAndVolumesApart)
{
    testsupport::TempFolder base;
    const auto file = base.write("file", "x");
    fs::create_symlink(base / "nowhere", base / "dangling");
    // The result is an errno value, with 0 for a regular file that could be opened.
    EXPECT_EQ(files::openAndClose(file.string()), 0);
    EXPECT_EQ(files::openAndClose((base / "none").string()), ENOENT);
    // The path leads through a regular file as if it were a folder, which differs from a name that
    // is merely absent.
    EXPECT_EQ(files::openAndClose((file / "below").string()), ENOTDIR);
    EXPECT_EQ(files::openAndClose(base.fifo("pipe").string()), EINVAL);
    EXPECT_EQ(files::openAndClose(base.string()), EISDIR);
    EXPECT_EQ(files::openAndClose("/dev/null"), EINVAL);

    EXPECT_EQ(files::device(file.string(), true), files::device(base.string(), true));
    // The flag chooses whether a link is followed: without it the link's own volume is given, with
    // it the missing target leaves no answer.
    EXPECT_TRUE(files::device((base / "dangling").string(), false));
    EXPECT_FALSE(files::device((base / "dangling").string(), true));

    const auto made = files::makeUniqueFolder(base.string(), ".work-");
    ASSERT_TRUE(made);
    EXPECT_EQ(fs::path(made.value()).parent_path(), base.path());
    EXPECT_TRUE(fs::path(made.value()).filename().string().starts_with(".work-"));
    EXPECT_EQ(fs::status(made.value()).permissions(), fs::perms::owner_all);
    // The same prefix used twice must give two folders, so callers cannot end up sharing one.
    EXPECT_NE(files::makeUniqueFolder(base.string(), ".work-").value(), made.value());
    EXPECT_EQ(files::makeUniqueFolder(file.string(), ".work-").error().code, FileError::fileWriteUnknown);
}

TEST(Files, AWriteRemovesWhatKilledWritesLeftButNotWhatALiveOneIsWriting)
{
    testsupport::TempFolder base;
    const auto file = base / "store.json";
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("old")));
    // A write's temporary file is the target's name with a leading dot and a suffix of 16
    // lowercase hex digits.
    const std::regex temporary(R"(\.store\.json\.[0-9a-f]{16})");
    // One mebibyte is far more than the 4096 given to the stopped writer, so that write cannot be
    // complete when it stops.
    const platform::Bytes large(1 << 20, 'x');
    auto writeLarge = [&] { (void)files::writeAtomically(file.string(), large); };

    // A writer stopped halfway: its new file lies beside the target and must stay while it lives.
    testsupport::StoppedWriter writer(4096, writeLarge);
    ASSERT_TRUE(writer.stopped());
    auto names = namesIn(base.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::regex_match(names[0], temporary)) << names[0];
    // This write succeeds beside the stopped one and must not take its temporary file for a
    // leftover, so the listing stays the same.
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("meanwhile")));
    EXPECT_EQ(namesIn(base.path()), names);
    EXPECT_EQ(contentOf(file), "meanwhile");

    // Killed, it leaves its new file for ever unless the next write takes it away. A second writer
    // killed in its turn has taken the first one's away, and left its own.
    ASSERT_TRUE(writer.kill());
    testsupport::StoppedWriter second(4096, writeLarge);
    ASSERT_TRUE(second.kill());
    const auto left = namesIn(base.path());
    // The two names are store.json and one temporary file. Its name differs from the first
    // writer's, so the first leftover was removed before the second writer was killed.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(std::regex_match(left[0], temporary)) << left[0];
    EXPECT_NE(left[0], names[0]);
    base.write(".store.json.fedcba9876543210", "another killed write's");
    base.write(".other.json.0123456789abcdef", "another target's");
    base.write(".store.json.0123456789abcdef.keep", "no new file of a write");
    ASSERT_TRUE(files::writeAtomically(file.string(), platform::bytesOf("new")));
    // The cleanup goes by the exact name pattern: the leftover for store.json is gone, while the
    // file for another target and the one with an extra ending stay.
    EXPECT_EQ(namesIn(base.path()), (std::vector<std::string>{".other.json.0123456789abcdef",
                                                              ".store.json.0123456789abcdef.keep", "store.json"}));
    EXPECT_EQ(contentOf(file), "new");
}

TEST(Files, MovesSayWhichSystemErrorStoppedThem)
{
    testsupport::TempFolder base;
    const auto from = base.write("a", "a");
    const auto taken = base.write("b", "b");
    EXPECT_EQ(files::moveWithoutReplacing(from.string(), taken.string()).error().posixCode, EEXIST);
    EXPECT_EQ(files::moveWithoutReplacing((base / "none").string(), (base / "c").string()).error().posixCode, ENOENT);
    // Another volume, when this machine has one at hand.
    struct stat here {};
    struct stat shm {};
    // A rename cannot cross file systems, so the case needs /dev/shm to be on a device other than
    // the temporary folder's.
    if (::stat(base.string().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev) {
        // The temporary folder's own name serves as a name likely to be free in the shared folder.
        const auto moved = files::moveWithoutReplacing(from.string(), "/dev/shm/" + base.path().filename().string());
        ASSERT_FALSE(moved);
        EXPECT_EQ(moved.error().posixCode, EXDEV);
        // A failed move must leave the source where it was, so that a caller can still choose to
        // copy it.
        EXPECT_TRUE(fs::exists(from));
    }
}

TEST(TrashFolder, TheHomeVolumesItemsGoToTheHomesTrash)
{
    testsupport::TempFolder base;
    const auto home = base.folder("home");
    const auto item = base.write("elsewhere/item", "x");
    const unsigned uid = ::geteuid();
    const auto folder = files::trashFolder(item.string(), home.string(), uid);
    ASSERT_TRUE(folder) << folder.error().description;
    EXPECT_EQ(folder.value(), (home / ".Trash").string());
    // The trash folder is made on demand and is open to its owner alone.
    EXPECT_EQ(fs::status(home / ".Trash").permissions(), fs::perms::owner_all);
    // Made once; the second answer finds it.
    EXPECT_EQ(files::trashFolder(item.string(), home.string(), uid).value(), folder.value());
    // The item has to exist, since its volume decides which trash is used.
    EXPECT_EQ(files::trashFolder((base / "missing").string(), home.string(), uid).error().code,
              FileError::fileNoSuchFile);
}

TEST(TrashFolder, AMacBelowAFolderKeepsItsTrashesInsideIt)
{
    // Without a home folder to compare with, the walk up the item's volume would reach the machine's
    // own root; the Mac's top stops it.
    testsupport::TempFolder base;
    const auto mac = base.folder("Mac");
    const auto item = base.write("Mac/Applications/Tool.app/Contents/Info.plist", "x");
    const unsigned uid = ::geteuid();
    // The home folder passed here does not exist, so the answer has to come from the top given as
    // the last argument.
    const auto folder = files::trashFolder(item.string(), (mac / "Users/none").string(), uid, mac.string());
    ASSERT_TRUE(folder) << folder.error().description;
    EXPECT_EQ(folder.value(), (mac / ".Trashes" / std::to_string(uid)).string());
    // The walk must not climb past the given top into the folder that holds it.
    EXPECT_FALSE(fs::exists(base / ".Trashes"));
}

TEST(TrashFolder, NeverLeadsThroughALinkOrIntoAnotherUsersFolder)
{
    testsupport::TempFolder base;
    const auto item = base.write("item", "x");
    const auto target = base.folder("target");
    const unsigned uid = ::geteuid();

    const auto linked = base.folder("linked");
    fs::create_directory_symlink(target, linked / ".Trash");
    const auto throughLink = files::trashFolder(item.string(), linked.string(), uid);
    // The link points to a real folder of the same user, so it is refused for being a link and not
    // for lack of access.
    ASSERT_FALSE(throughLink);
    EXPECT_EQ(throughLink.error().code, FileError::fileWriteNoPermission);

    const auto filed = base.folder("filed");
    base.write("filed/.Trash", "not a folder");
    EXPECT_EQ(files::trashFolder(item.string(), filed.string(), uid).error().code, FileError::fileWriteNoPermission);

    const auto others = base.folder("others");
    base.folder("others/.Trash");
    // The trash folder belongs to the current user, so asking on behalf of the next user id makes
    // it someone else's.
    EXPECT_EQ(files::trashFolder(item.string(), others.string(), uid + 1).error().code,
              FileError::fileWriteNoPermission);
    // The link's target is still empty, so nothing was made through it before the refusal.
    EXPECT_TRUE(fs::is_empty(target));
}

TEST(TrashFolder, AnotherVolumeGetsATrashOfTheUsersOwnAtItsTop)
{
    testsupport::TempFolder base;
    struct stat here {};
    struct stat shm {};
    // The test needs a writable /dev/shm on a device of its own and is skipped elsewhere.
    if (::stat(base.string().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable volume";
    const fs::path item = "/dev/shm/" + base.path().filename().string();
    std::ofstream(item) << "x";
    const unsigned uid = ::geteuid();
    const auto folder = files::trashFolder(item.string(), base.string(), uid);
    // The item is removed before the first assertion, as a failing ASSERT leaves the test at once
    // and would leave it in the shared folder.
    fs::remove(item);
    ASSERT_TRUE(folder) << folder.error().description;
    EXPECT_EQ(folder.value(), "/dev/shm/.Trashes/" + std::to_string(uid));
    struct stat own {};
    // lstat looks at the entry itself, so a link in the folder's place would not pass for it.
    ASSERT_EQ(::lstat(folder.value().c_str(), &own), 0);
    EXPECT_EQ(own.st_mode & 07777, 0700u);
    EXPECT_EQ(own.st_uid, uid);
    struct stat shared {};
    ASSERT_EQ(::lstat("/dev/shm/.Trashes", &shared), 0);
    // The sticky bit on the shared parent keeps users from removing or renaming each other's
    // folders in it.
    EXPECT_TRUE(shared.st_mode & S_ISVTX);
}

TEST(TrashFolder, TellsAReadOnlyVolume)
{
    testsupport::TempFolder base;
    EXPECT_EQ(files::isOnReadOnlyVolume(base.write("a", "x").string()), false);
    // An item that cannot be examined gives an empty answer, which callers must tell apart from
    // "not read-only".
    EXPECT_EQ(files::isOnReadOnlyVolume((base / "missing").string()), std::nullopt);
}

TEST(AppendFile, AddsWholeLinesAndGoesOnAfterAReopen)
{
    testsupport::TempFolder base;
    const auto path = (base / "log").string();
    {
        // The inner scope ends this object before the file is opened again, so the second one has
        // to find the end of the existing content by itself.
        auto file = files::AppendFile::open(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.value().appendLine("first"));
        ASSERT_TRUE(file.value().appendLine(R"({"second":2})"));
    }
    auto again = files::AppendFile::open(path);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again.value().appendLine("third"));
    EXPECT_EQ(contentOf(path), "first\n{\"second\":2}\nthird\n");
    // The log is readable and writable for its owner alone, and the reopening has left that so.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files::AppendFile::open((base / "missing/log").string()).error().code, FileError::fileNoSuchFile);
    fs::create_symlink(path, base / "linked");
    // A link is refused even though it leads to a valid log.
    EXPECT_FALSE(files::AppendFile::open((base / "linked").string()));

    // A line torn by an earlier process's end stays a line of its own, and the next one starts anew.
    std::ofstream(path, std::ios::app) << "{\"torn";
    auto afterCrash = files::AppendFile::open(path);
    ASSERT_TRUE(afterCrash);
    ASSERT_TRUE(afterCrash.value().appendLine("fourth"));
    ASSERT_TRUE(afterCrash.value().sync());
    // The torn text has no newline of its own, so one is added before "fourth"; otherwise the two
    // would run together into one broken line.
    EXPECT_EQ(contentOf(path), "first\n{\"second\":2}\nthird\n{\"torn\nfourth\n");
}

TEST(AppendFile, TellsAFullDiskInOneSentence)
{
    // A device that takes no byte, as a full disk: the sentence is shown inside a detail's parentheses.
    auto full = files::AppendFile::open("/dev/full");
    // Opening the device succeeds, and the lack of space shows at the first write.
    ASSERT_TRUE(full);
    const auto written = full.value().appendLine("line");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, FileError::fileWriteOutOfSpace);
    // The sentence names the last part of the path, "full", and not the whole path.
    EXPECT_EQ(written.error().description, "The file “full” couldn’t be saved because there isn’t enough space.");
}
