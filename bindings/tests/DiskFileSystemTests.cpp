/*
 * Asks the disk's file system about real files, links, pipes and permissions in a temporary
 * folder. Where a question can be answered in two ways, such as a kept folder against whole paths
 * or the disk's own walk against the base class's, the test asks both and expects the same answer.
 * Permission tests first let others pass through the temporary folder, then ask as an ordinary
 * user, since root is not held back by permission bits. Failures are expected as empty answers,
 * not as errors.
 */
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/json/JSON.h"
#include "platform/plist/Plist.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and disk
// and sees nothing another has written.
class DiskFileSystemTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp;
    DiskFileSystem disk;

    // The absolute path of a name below the folder, for questions to the disk. The tests write
    // `temp / name` where the standard library needs the same item.
    ItemPath at(std::string_view name) const { return ItemPath(temp.string()).appending(name); }
};

} // namespace

TEST_F(DiskFileSystemTest, ReportsNodesWithoutFollowingLinks)
{
    temp.write("file.txt", "hello");
    temp.folder("folder");
    // The target does not exist, so whatever is answered about this item must come from the link
    // itself.
    fs::create_symlink("nowhere/at/all", temp / "dangling");
    fs::create_directory_symlink(temp / "folder", temp / "to-folder");

    const auto file = *disk.node(at("file.txt"));
    EXPECT_EQ(file.kind, Node::Kind::file);
    EXPECT_EQ(file.bytes, 5);
    EXPECT_EQ(file.path, at("file.txt"));
    EXPECT_EQ(file.mode & 0777, static_cast<int>(fs::status(temp / "file.txt").permissions() & fs::perms::mask));
    EXPECT_GT(file.fileID, 0u);
    // A billion seconds after 1970 falls in 2001: a low bar that a date left at zero would miss.
    EXPECT_GT(file.modified.secondsSince1970, 1e9);
    EXPECT_GT(file.created.secondsSince1970, 1e9);
    // A folder counts no bytes of its own, whatever its listing takes on the disk.
    EXPECT_EQ(disk.node(at("folder"))->bytes, 0);

    const auto dangling = *disk.node(at("dangling"));
    EXPECT_EQ(dangling.kind, Node::Kind::link);
    // A link's size is the length of its target's text, 14 bytes here.
    EXPECT_EQ(dangling.bytes, static_cast<std::int64_t>(std::string("nowhere/at/all").size()));
    EXPECT_TRUE(disk.exists(at("dangling")));
    // A relative target is joined to the folder the link lies in.
    EXPECT_EQ(disk.linkTarget(at("dangling")), at("nowhere/at/all"));

    EXPECT_EQ(disk.node(at("to-folder"))->kind, Node::Kind::link);
    // A link to a folder is a link in every question: it is not listed, not a folder and not read,
    // although what it leads to could be listed.
    EXPECT_TRUE(disk.children(at("to-folder")).empty());
    EXPECT_FALSE(disk.canList(at("to-folder")));
    EXPECT_FALSE(disk.isFolder(at("to-folder")));
    EXPECT_FALSE(disk.read(at("to-folder"), 10));
    EXPECT_FALSE(disk.node(at("missing")));
    EXPECT_EQ(disk.node(at("file.txt")), disk.node(at("file.txt")));
}

TEST_F(DiskFileSystemTest, ListsSortedWithHiddenNames)
{
    temp.write("list/b", "");
    temp.write("list/.hidden", "");
    temp.write("list/A", "");
    temp.folder("list/c-d");
    temp.folder("list/c");
    temp.write("list/caf\u00E9", "");
    std::vector<std::string> names;
    for (const auto& node : disk.children(at("list")))
        names.push_back(node.path.name());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A", "b", "c", "c-d", "caf\u00E9"}));
    // A decomposed name sorts by its composed form: "caf\u00E9" comes after "caff".
    temp.write("accents/cafe\u0301", "");
    temp.write("accents/caff", "");
    names.clear();
    for (const auto& node : disk.children(at("accents")))
        names.push_back(node.path.name());
    EXPECT_EQ(names, (std::vector<std::string>{"caff", "cafe\u0301"}));
    EXPECT_TRUE(disk.children(at("list/b")).empty());
    EXPECT_TRUE(disk.children(at("missing")).empty());
    // `children` is empty for a file and a missing item as well as for an empty folder; `canList`
    // is what tells them apart.
    EXPECT_TRUE(disk.canList(at("list")));
    EXPECT_FALSE(disk.canList(at("list/b")));
}

TEST_F(DiskFileSystemTest, LeavesOutNamesThatAreNotUTF8)
{
    temp.write("odd/fine", "");
    // The byte 0xFF occurs nowhere in valid UTF-8, while the disk accepts it in a name.
    temp.write("odd/bad\xFF", "");
    const auto nodes = disk.children(at("odd"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].path.name(), "fine");
}

TEST_F(DiskFileSystemTest, NamesWhatItsChildrenListFromTheListingAlone)
{
    temp.write("list/b", "");
    temp.write("list/.hidden", "");
    temp.folder("list/sub");
    temp.write("list/cafe\u0301", "");
    temp.write("list/caff", "");
    temp.write("list/bad\xFF", "");
    fs::create_directory_symlink(temp / "list/sub", temp / "list/to-sub");
    fs::create_symlink("nowhere", temp / "list/dangling");
    // A named pipe, to show that what is neither a folder nor a link is listed as a file.
    ASSERT_EQ(::mkfifo((temp / "list/pipe").c_str(), 0644), 0);
    temp.folder("empty");

    using Kind = Node::Kind;
    const auto entries = disk.entries(at("list"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<FolderEntry>{{".hidden", Kind::file},
                                                  {"b", Kind::file},
                                                  {"caff", Kind::file},
                                                  {"cafe\u0301", Kind::file},
                                                  {"dangling", Kind::link},
                                                  {"pipe", Kind::file},
                                                  {"sub", Kind::folder},
                                                  {"to-sub", Kind::link}}));
    std::vector<FolderEntry> fromChildren;
    for (const Node& child : disk.children(at("list")))
        fromChildren.push_back({child.path.name(), child.kind});
    // Names, kinds and order must all agree with `children`, so that a caller needing no more than
    // these can use either.
    EXPECT_EQ(*entries, fromChildren);

    // An empty folder gives an empty list, whereas what cannot be listed gives nothing at all; the
    // lines below check the second.
    EXPECT_EQ(disk.entries(at("empty")), std::vector<FolderEntry>{});
    for (const char* path : {"list/b", "list/to-sub", "list/dangling", "missing"})
        EXPECT_FALSE(disk.entries(at(path))) << path;
    // A single name of 4096 bytes is longer than Linux allows, so the system refuses it.
    EXPECT_FALSE(disk.entries(ItemPath(std::string(4096, 'y'))));

    temp.folder("closed/inner");
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Mode 0701: others may pass through the folder to what lies below, but not read its names.
    fs::permissions(temp / "closed", fs::perms::owner_all | fs::perms::others_exec);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        // The disk is made inside the call, so it starts out with the ordinary user's rights.
        DiskFileSystem user;
        return !user.entries(at("closed")) && user.entries(at("closed/inner"));
    })) << "a folder that can be searched but not read lists nothing, while the folders in it do";
}

TEST_F(DiskFileSystemTest, SizesByAllocationAndCountsHardLinksPerLink)
{
    const std::string megabyte(1 << 20, 'x');
    temp.write("sized/one", megabyte);
    // Both names share the same blocks, yet each is counted in full: the total is 2 MiB and not
    // the 1 MiB really taken.
    fs::create_hard_link(temp / "sized/one", temp / "sized/two");
    const auto total = disk.size(at("sized"));
    EXPECT_GE(total, 2 * (1 << 20));
    EXPECT_LT(total, 2 * (1 << 20) + 64 * 1024);
    // Holds because the folder adds nothing of its own: 4096 bytes for it would make half the
    // total 2048 too large.
    EXPECT_EQ(disk.size(at("sized/one")), total / 2);

    fs::create_directory_symlink(temp / "sized", temp / "link-to-sized");
    // Following the link would give the 2 MiB of the folder; the small limit leaves room for the
    // link alone.
    EXPECT_LT(disk.size(at("link-to-sized")), 8192);
    EXPECT_EQ(disk.size(at("missing")), 0);

    temp.write("nested/a/b/c/file", megabyte);
    EXPECT_GE(disk.size(at("nested")), 1 << 20);
}

TEST_F(DiskFileSystemTest, UnopenableFoldersAddNothing)
{
    const std::string megabyte(1 << 20, 'x');
    temp.write("guarded/open/file", megabyte);
    temp.write("guarded/closed/file", megabyte);
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(temp / "guarded", fs::perms::all);
    fs::permissions(temp / "guarded/open", fs::perms::all);
    fs::permissions(temp / "guarded/open/file", fs::perms::all);
    // Closed last, after its file is written, because a folder without permissions takes no new
    // entries from an ordinary user.
    fs::permissions(temp / "guarded/closed", fs::perms::none);
    const ItemPath guarded = at("guarded"), closed = at("guarded/closed");
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        DiskFileSystem user;
        const auto size = user.size(guarded);
        // The lower bound shows that the open folder's megabyte is counted, the upper one that the
        // closed folder's is not, as both together would make 2 MiB. The closed folder still has a
        // node, because looking at an item needs search permission on the folders above it and
        // none on the item.
        return size >= (1 << 20) && size < (1 << 20) + 64 * 1024 && !user.canList(closed) &&
               user.children(closed).empty() && user.node(closed).has_value();
    }));
}

TEST_F(DiskFileSystemTest, FindsTheNewestChangeAsItsListingsWouldShowIt)
{
    // The item's own times, a link's included.
    const auto setAge = [&](const std::string& name, int days) {
        const struct timespec when {
            .tv_sec = ::time(nullptr) - days * 86'400, .tv_nsec = 0
        };
        const struct timespec times[2] = {when, when};
        // Sets the modification time without following a link. The same call moves the system's
        // own change time to now, so the expected ages come out only if modification times are
        // what is compared. A failed assertion leaves this lambda, not the test.
        ASSERT_EQ(::utimensat(AT_FDCWD, (temp / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    temp.write("tree/old", "x");
    temp.write("tree/deep/a/b/newest", "x");
    temp.write("tree/deep/a/older", "x");
    // What the link leads to is newer than everything, and not looked at.
    temp.write("elsewhere/newer-than-all", "x");
    fs::create_directory_symlink(temp / "elsewhere", temp / "tree/link");
    temp.write("tree/bad-\xff-name", "x");
    // Ages are set once the whole tree exists, because creating an entry renews the date of the
    // folder it is put in.
    for (const auto* name : {"tree/old", "tree/deep/a/older", "tree/deep/a", "tree/deep", "tree", "tree/link"})
        setAge(name, 40);
    setAge("tree/deep/a/b", 35);
    // 31 days is the youngest age a listing shows, four levels down, so the search has to go to
    // the bottom of the tree to find it.
    setAge("tree/deep/a/b/newest", 31);
    // A name the listings leave out counts for nothing.
    setAge("tree/bad-\xff-name", 1);
    // Made of `children`, as every other file system does it.
    struct Listed final : FileSystem {
        const DiskFileSystem& disk;
        explicit Listed(const DiskFileSystem& base) : disk(base) {}
        std::optional<Node> node(const ItemPath& path) const override { return disk.node(path); }
        std::vector<Node> children(const ItemPath& path) const override { return disk.children(path); }
        bool canList(const ItemPath& path) const override { return disk.canList(path); }
        std::int64_t size(const ItemPath& path) const override { return disk.size(path); }
        std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override
        {
            return disk.read(path, limit);
        }
        std::optional<ItemPath> linkTarget(const ItemPath& path) const override { return disk.linkTarget(path); }
        bool isNetwork(const ItemPath& path) const override { return disk.isNetwork(path); }
    } listed(disk);

    // The two starting dates lie on either side of all the files: the start of 1970 and a minute
    // from now.
    const platform::Date long_ago{0}, later = platform::Date::now().adding(60);
    const auto newest = disk.node(at("tree/deep/a/b/newest"))->modified;
    // The answer is the later of `from` and the newest change below the folder, or nothing when
    // there are more than `most` entries below. With seven entries, 7 still gives a date and 6
    // gives none. The item asked about does not count itself, so a file, a link and a missing path
    // all give `from` back.
    const struct {
        std::string folder;
        platform::Date from;
        int most;
        std::optional<platform::Date> newest;
    } cases[] = {
        {"tree", long_ago, 100, newest},
        {"tree", later, 100, later},
        // Seven entries below: old, deep, a, b, newest, older, link.
        {"tree", long_ago, 7, newest},
        {"tree", long_ago, 6, std::nullopt},
        {"tree/deep/a/b/newest", long_ago, 100, long_ago},
        {"missing", long_ago, 100, long_ago},
        {"tree/link", long_ago, 100, long_ago},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(disk.newestChange(at(c.folder), c.from, c.most), c.newest) << c.folder << " " << c.most;
        // `Listed` does not override `newestChange`, so this runs the base class's version over
        // the same disk and holds it to the same answers.
        EXPECT_EQ(listed.newestChange(at(c.folder), c.from, c.most), c.newest) << c.folder << " " << c.most;
    }
}

TEST_F(DiskFileSystemTest, LooksAtNamedEntriesAsTheirPathsWouldBe)
{
    temp.write("named/file", "x");
    temp.write("named/folder/inside", "x");
    fs::create_symlink(temp / "named/file", temp / "named/link");
    fs::create_directory_symlink(temp / "named", temp / "linked");
    // Deliberately neither sorted nor complete: the nodes must come back in the order asked for,
    // with the missing name left out.
    const std::vector<std::string> names{"link", "missing", "folder", "file"};
    for (const std::string folder : {"named", "linked", "missing"}) {
        std::vector<Node> each;
        for (const std::string& name : names)
            if (auto node = disk.node(at(folder).appending(name)))
                each.push_back(std::move(*node));
        // The linked folder must give nodes whose paths go through the link, as the single looks
        // do, and the missing folder gives an empty list.
        EXPECT_EQ(disk.nodes(at(folder), names), each) << folder;
    }
    EXPECT_EQ(disk.nodes(at("named"), names).size(), 3u);
    EXPECT_EQ(disk.nodes(at("linked"), names).size(), 3u) << "a linked folder's entries by their paths";
    // A name that is no single entry is looked at by its path as written.
    EXPECT_EQ(disk.nodes(at("named"), {"../named/file"}),
              std::vector<Node>{*disk.node(at("named").appending("../named/file"))});
}

TEST_F(DiskFileSystemTest, AKeptFolderReadsBelowItAsWholePathsWould)
{
    temp.write("top/file", "abc");
    temp.write("top/sub/inner", "def");
    temp.write("top/sub/deeper/leaf", "ghi");
    temp.write("elsewhere/far", "jkl");
    fs::create_directory_symlink(temp / "elsewhere", temp / "top/linked");
    fs::create_symlink(temp / "top/file", temp / "top/file-link");
    // Reading a pipe without a writer could block, so a kept folder has to refuse it just as the
    // disk does.
    ASSERT_EQ(::mkfifo((temp / "top/pipe").c_str(), 0644), 0);
    fs::create_directory_symlink(temp / "top", temp / "top-link");

    // The names cover each kind of step: direct and deeper items, a way through a linked folder, a
    // link at the end, a pipe, and paths that go on below a missing item or a file.
    const std::vector<std::string> below{"file",         "sub",        "sub/inner", "sub/deeper", "sub/deeper/leaf",
                                         "linked",       "linked/far", "file-link", "pipe",       "missing",
                                         "missing/more", "file/more"};
    // Kept as a folder, as a link to one (which lists nothing but reaches what lies below it), and
    // as what is no folder at all.
    for (const std::string folder : {"top", "top-link", "top/file", "missing"}) {
        const auto kept = disk.keep(at(folder));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->path(), at(folder));
        EXPECT_EQ(kept->entries(), disk.entries(at(folder))) << folder;
        // The second listing must start from the first name again, even if both read from one
        // folder held open.
        EXPECT_EQ(kept->entries(), disk.entries(at(folder))) << folder << ", listed again";
        for (const std::string& name : below) {
            const ItemPath path = at(folder).appending(name);
            // The limit of 2 cuts "abc" to "ab", so shortened reads are compared as well as
            // refused ones.
            EXPECT_EQ(kept->read(name, 2), disk.read(path, 2)) << folder << " " << name;
            // Keeping never fails here, even for a file or a missing name; what is kept then has a
            // path but no entries.
            const auto inner = kept->keep(name);
            EXPECT_EQ(inner->path(), path);
            EXPECT_EQ(inner->entries(), disk.entries(path)) << folder << " " << name;
            // Of the names above, "leaf" exists below "sub/deeper" alone; for the others both
            // sides must give nothing.
            EXPECT_EQ(inner->read("leaf", 10), disk.read(path.appending("leaf"), 10)) << folder << " " << name;
        }
    }
    const auto top = disk.keep(at("top"));
    // The loop compares two answers, which would also agree if both were empty, so real contents
    // are checked here.
    EXPECT_EQ(top->read("file", 10), platform::bytesOf("abc"));
    EXPECT_EQ(top->read("linked/far", 10), platform::bytesOf("jkl")) << "a link on the way leads on";
    // The length is given because the text would otherwise stop at the NUL: 4 + 1 + 4 = 9
    // characters, and 3 + 1 + 4 = 8 below. Cut at the NUL, the names would be those of a real file
    // and a real folder.
    EXPECT_FALSE(top->read(std::string("file\0more", 9), 10));
    EXPECT_FALSE(top->keep(std::string("sub\0more", 8))->entries());
    temp.write("plists/info.plist", "<plist><dict><key>Label</key><string>com.example.job</string></dict></plist>");
    const auto job = disk.keep(at("plists"))->plist("info.plist");
    ASSERT_TRUE(job);
    EXPECT_EQ(*platform::plist::string(*job, "Label"), "com.example.job");

    // A folder that can be searched but not read lists nothing, while what lies below it is read.
    temp.write("closed/inner/file", "mno");
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(temp / "closed", fs::perms::owner_all | fs::perms::others_exec);
    // Mode 0705: the inner folder may be listed as well as passed through, unlike the one above
    // it.
    fs::permissions(temp / "closed/inner", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        DiskFileSystem user;
        const auto closed = user.keep(at("closed"));
        return !closed->entries() && closed->read("inner/file", 10) == platform::bytesOf("mno") &&
               closed->keep("inner")->entries() == std::vector<FolderEntry>{{"file", Node::Kind::file}};
    }));
}

TEST_F(DiskFileSystemTest, ReadsOnlyRegularFiles)
{
    temp.write("empty", "");
    temp.write("short", "abc");
    // An empty file gives empty bytes, which is an answer; nothing at all means the item could not
    // be read.
    EXPECT_EQ(disk.read(at("empty"), 10), platform::Bytes{});
    EXPECT_EQ(disk.read(at("short"), 10), platform::bytesOf("abc"));
    EXPECT_EQ(disk.read(at("short"), 2), platform::bytesOf("ab"));
    // A limit of zero still succeeds for a readable file.
    EXPECT_EQ(disk.read(at("short"), 0), platform::Bytes{});
    EXPECT_FALSE(disk.read(at("."), 10));
    EXPECT_FALSE(disk.read(at("missing"), 10));
    // A named pipe would block a reader for ever.
    const auto pipe = temp / "pipe";
    ASSERT_EQ(std::system(("mkfifo '" + pipe.string() + "'").c_str()), 0);
    // The node calls the pipe a file, so its kind is not enough to tell whether an item can be
    // read.
    EXPECT_EQ(disk.node(at("pipe"))->kind, Node::Kind::file);
    EXPECT_FALSE(disk.read(at("pipe"), 10));
}

TEST_F(DiskFileSystemTest, JoinsRelativeLinkTargetsUnresolved)
{
    temp.folder("a/b");
    fs::create_symlink("../c", temp / "a/b/link");
    fs::create_symlink("/x//y/", temp / "a/b/absolute");
    // The ".." stays in the path: if the folder before it were a link, dropping both by text could
    // name a different place from the one the system reaches.
    EXPECT_EQ(disk.linkTarget(at("a/b/link"))->string(), at("a/b").string() + "/../c");
    // An absolute target replaces the link's folder altogether, and doubled and trailing slashes
    // are dropped.
    EXPECT_EQ(disk.linkTarget(at("a/b/absolute"))->string(), "/x/y");
    EXPECT_FALSE(disk.linkTarget(at("a/b")));
    // Long enough to show a target that is cut short on the way.
    const std::string longTarget(3000, 'z');
    fs::create_symlink(longTarget, temp / "long");
    EXPECT_EQ(disk.linkTarget(at("long"))->name(), longTarget);
}

TEST_F(DiskFileSystemTest, FindsALinkAboveInOneWalkAsTheLooksAtEachFolderDo)
{
    ASSERT_GE(ItemPath(temp.string()).depth(), 2);
    temp.write("real/a/b/file", "x");
    fs::create_directory_symlink(temp / "real", temp / "linked");
    fs::create_directory_symlink(temp / "real/a", temp / "real/alink");
    fs::create_symlink(temp / "real/a/b/file", temp / "real/a/filelink");
    fs::create_symlink("nowhere", temp / "real/dangling");

    // The last step is not above itself: "real/a/filelink" is false, but with "/x" after it the
    // link is on the way and the answer is true. A dangling link counts, a missing folder does
    // not, and "real/alink/.." counts although the ".." leaves the link again.
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"real/a/b/file", false},         {"real/a/filelink", false},  {"real/a/filelink/x", true},
        {"linked/a/b/file", true},        {"real/alink/b/file", true}, {"real/dangling/x/y", true},
        {"real/missing/x/y", false},      {"real/a/b/file/x", false},  {"real/a/../alink/b/c", true},
        {"real/alink/../a/b/file", true},
    };
    for (const auto& [name, linked] : cases) {
        // Joined as text and not with `at`, so the path holds the ".." steps just as the case
        // writes them.
        const ItemPath path(temp.string() + "/" + std::string(name));
        EXPECT_EQ(disk.hasLinkAbove(path), linked) << name;
        // The qualified name calls the base class's version, which must agree with the disk's own.
        EXPECT_EQ(disk.FileSystem::hasLinkAbove(path), linked) << name;
    }
}

TEST_F(DiskFileSystemTest, LocalAndUnknownVolumesAreNotNetwork)
{
    EXPECT_FALSE(disk.isNetwork(ItemPath(temp.string())));
    // A path whose item does not exist is answered as not on a network.
    EXPECT_FALSE(disk.isNetwork(at("missing/deeper")));
}

TEST_F(DiskFileSystemTest, APathWithANulByteNamesNothing)
{
    // The C calls would stop at the NUL and answer for the real item in front of it.
    temp.write("folder/file", "secret");
    fs::create_symlink("target", temp / "link");
    // Adds three bytes: a NUL, "/" and "x". To a C call "folder/file" followed by these is simply
    // "folder/file".
    const auto cut = [&](std::string_view name) { return ItemPath(at(name).string() + std::string("\0/x", 3)); };
    EXPECT_FALSE(disk.node(cut("folder/file")));
    EXPECT_FALSE(disk.read(cut("folder/file"), 10));
    EXPECT_EQ(disk.size(cut("folder/file")), 0);
    EXPECT_EQ(disk.size(cut("folder")), 0);
    EXPECT_TRUE(disk.children(cut("folder")).empty());
    EXPECT_FALSE(disk.canList(cut("folder")));
    EXPECT_FALSE(disk.entries(cut("folder")));
    EXPECT_FALSE(disk.linkTarget(cut("link")));
    // The real item is still found, so the refusals above are due to the NUL and not to a missing
    // file.
    EXPECT_TRUE(disk.node(at("folder/file")));
}

TEST_F(DiskFileSystemTest, BadPathsGiveEmptyAnswers)
{
    const ItemPath hugePath(std::string(4096, 'y'));
    EXPECT_FALSE(disk.node(hugePath));
    EXPECT_TRUE(disk.children(hugePath).empty());
    EXPECT_EQ(disk.size(hugePath), 0);
    EXPECT_FALSE(disk.read(hugePath, 1));
    EXPECT_FALSE(disk.plist(at("missing.plist")));
    // Ends after a key without its value and with the dictionary still open, so no part of it is
    // given back.
    temp.write("truncated.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    EXPECT_FALSE(disk.plist(at("truncated.plist")));
    // A bare string between quotes is well-formed JSON by itself, yet it gives nothing here.
    temp.write("fragment.json", "\"just text\"");
    EXPECT_FALSE(disk.json(at("fragment.json")));
}
