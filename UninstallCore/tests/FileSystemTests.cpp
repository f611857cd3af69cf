/*
 * Checks the in-memory file system, the operations that file systems share, and the cache that can
 * be laid over one. Tests fill a MemoryFileSystem through its builders and read it back through
 * the common interface. The cache tests change the base behind the cache's back to see which
 * answers it remembers, and put a counting wrapper between the two to see how often the base is
 * asked. The memory system is both the subject here and the ground the other tests stand on, so
 * its IDs, dates and sizes are pinned to exact values.
 */
#include "UninstallCore/filesystem/CachedFileSystem.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "platform/json/JSON.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/mac/CountingFileSystem.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::Date;
using testsupport::CountingFileSystem;
using Operation = CountingFileSystem::Operation;

namespace {

// A fixed clock, so dates can be compared exactly.
const Date fileSystemNow = Date::fromReferenceDate(700'000'000);

// Shared ownership, because the wrappers tested below take the file system as their base while the
// test goes on changing it.
std::shared_ptr<MemoryFileSystem> memory() { return std::make_shared<MemoryFileSystem>(fileSystemNow); }

} // namespace

TEST(MemoryFileSystem, CreatesFoldersAboveWithPredictableFacts)
{
    auto fs = memory();
    // The root has no node, neither now nor once something lies below it, and its listing stays
    // empty even when /a exists.
    EXPECT_FALSE(fs->node(ItemPath("/")));
    fs->addFile("/a/b/c", "hello");
    EXPECT_FALSE(fs->node(ItemPath("/")));
    EXPECT_TRUE(fs->children(ItemPath("/")).empty());
    const auto a = *fs->node(ItemPath("/a")), b = *fs->node(ItemPath("/a/b")), c = *fs->node(ItemPath("/a/b/c"));
    // IDs count up from 101 in the order of creation. The folders above a file are made first,
    // from the top down, so the file comes last with 103.
    EXPECT_EQ(a.fileID, 101u);
    EXPECT_EQ(b.fileID, 102u);
    EXPECT_EQ(c.fileID, 103u);
    // Without an age given, an item is dated 30 days before the clock.
    EXPECT_EQ(a.modified, fileSystemNow.adding(-30 * 86'400.0));
    EXPECT_EQ(a.mode, 0755);
    EXPECT_EQ(a.owner, platform::process::userID());
    EXPECT_EQ(c.kind, Node::Kind::file);
    EXPECT_EQ(c.mode, 0644);
    EXPECT_EQ(c.bytes, 5);
    EXPECT_EQ(c.device, 1);
    // The last argument is an age in days: 2.5 times 86,400 is 216,000 seconds before now.
    fs->addFolder("/d", 501, 2.5);
    EXPECT_EQ(fs->node(ItemPath("/d"))->modified, fileSystemNow.adding(-216'000));
    EXPECT_EQ(fs->node(ItemPath("/d"))->owner, 501u);
}

TEST(MemoryFileSystem, ReplacesAndKeepsAsTheBuildersSay)
{
    auto fs = memory();
    fs->addFile("/x", "file");
    // addFolder keeps what is already at the path, here a file, while addFile replaces it.
    fs->addFolder("/x");
    EXPECT_EQ(fs->node(ItemPath("/x"))->kind, Node::Kind::file);
    fs->addFile("/f/inner", "1");
    // Replacing a folder by a file does not remove what was below it: /f lists nothing any more,
    // but /f/inner can still be found by its own path.
    fs->addFile("/f", "now a file");
    EXPECT_EQ(fs->node(ItemPath("/f"))->kind, Node::Kind::file);
    EXPECT_TRUE(fs->children(ItemPath("/f")).empty());
    EXPECT_TRUE(fs->node(ItemPath("/f/inner")));

    // rewrite needs an existing file and creates nothing for a missing path.
    fs->rewrite("/missing", "x");
    EXPECT_FALSE(fs->node(ItemPath("/missing")));
    const auto before = *fs->node(ItemPath("/x"));
    fs->setNow(fileSystemNow.adding(60));
    // Changes the contents in place: size and modification date follow, while creation date and ID
    // stay, so the file still counts as the same one.
    fs->rewrite("/x", "longer text");
    const auto after = *fs->node(ItemPath("/x"));
    EXPECT_EQ(after.bytes, 11);
    EXPECT_EQ(after.modified, fileSystemNow.adding(60));
    EXPECT_EQ(after.created, before.created);
    EXPECT_EQ(after.fileID, before.fileID);
    EXPECT_EQ(*fs->text("/x"), "longer text");
    // The path is taken as written; ".." is not resolved, so this does not reach /x.
    EXPECT_FALSE(fs->text("/f/../x"));

    fs->setMode(ItemPath("/x"), 0100777);
    EXPECT_EQ(fs->node(ItemPath("/x"))->mode, 0777) << "only the permission bits are kept";
    EXPECT_EQ(fs->node(ItemPath("/x"))->fileID, before.fileID);
    fs->setMode(ItemPath("/missing"), 0700);
    EXPECT_FALSE(fs->node(ItemPath("/missing")));

    // A written file is dated fileSystemNow, replaces what was there and makes no folders above it.
    fs->setNow(fileSystemNow.adding(120));
    fs->write("/loose/w", "abc");
    fs->write("/x", "new");
    const auto written = *fs->node(ItemPath("/loose/w"));
    EXPECT_EQ(written.modified, fileSystemNow.adding(120));
    EXPECT_EQ(written.created, fileSystemNow.adding(120));
    EXPECT_EQ(written.bytes, 3);
    EXPECT_EQ(written.mode, 0644);
    EXPECT_FALSE(fs->node(ItemPath("/loose")));
    EXPECT_EQ(*fs->text("/x"), "new");
    // Unlike rewrite, write puts a new file at the path, which shows in the new ID.
    EXPECT_NE(fs->node(ItemPath("/x"))->fileID, before.fileID);
}

TEST(MemoryFileSystem, SizesByAllocatedBlocks)
{
    // Sizes are rounded up to blocks of 4096 bytes, with one block as the minimum: 0 and 4096 both
    // take one, 4097 takes two.
    EXPECT_EQ(MemoryFileSystem::allocation(0), 4096);
    EXPECT_EQ(MemoryFileSystem::allocation(1), 4096);
    EXPECT_EQ(MemoryFileSystem::allocation(4096), 4096);
    EXPECT_EQ(MemoryFileSystem::allocation(4097), 8192);
    auto fs = memory();
    fs->addFile("/f/zero", "");
    fs->addFile(ItemPath("/f/big"), platform::Bytes(10'000, 'x'));
    EXPECT_EQ(fs->size(ItemPath("/f/zero")), 4096);
    // 10,000 bytes need three blocks, 3 times 4096.
    EXPECT_EQ(fs->size(ItemPath("/f/big")), 12'288);
    fs->addFile("/g/one", "1");
    fs->addLink("/g/link", "/far/away");
    fs->addFolder("/g/empty");
    // A folder that cannot be listed must not upset the total of the folder around it.
    fs->markUnlistable("/g/empty");
    EXPECT_EQ(fs->size(ItemPath("/g/link")), 4096);
    // Only the file "one" counts. The link has a size when asked about directly but adds nothing
    // to the folder's total.
    EXPECT_EQ(fs->size(ItemPath("/g")), 4096);
    // Sets a size without storing contents: 5000 bytes take two blocks, yet reading gives empty
    // bytes and not a failure.
    fs->addSized("/s", 5000);
    EXPECT_EQ(fs->node(ItemPath("/s"))->bytes, 5000);
    EXPECT_EQ(fs->size(ItemPath("/s")), 8192);
    EXPECT_EQ(fs->read(ItemPath("/s"), 100), platform::Bytes{});
    EXPECT_EQ(fs->size(ItemPath("/nothing")), 0);
}

TEST(MemoryFileSystem, ListsReadsAndFollowsNothing)
{
    auto fs = memory();
    fs->addFile("/d/b", "b");
    fs->addFile("/d/.hidden", "h");
    fs->addFile("/d/A", "a");
    fs->addLink("/d/l", "../t");
    fs->addLink("/d/abs", "/t//u");
    std::vector<std::string> names;
    for (const auto& node : fs->children(ItemPath("/d")))
        names.push_back(node.path.name());
    // Sorted by name and not by order of creation, with hidden files included.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A", "abs", "b", "l"}));
    // A relative target is joined to the link's own folder and keeps its "..". In an absolute one
    // the doubled slash is reduced to one.
    EXPECT_EQ(fs->linkTarget(ItemPath("/d/l"))->string(), "/d/../t");
    EXPECT_EQ(fs->linkTarget(ItemPath("/d/abs"))->string(), "/t/u");
    EXPECT_FALSE(fs->linkTarget(ItemPath("/d/b")));
    // Reading does not follow the link, and a folder has no contents to read; both give nothing. A
    // limit of 0 on a real file gives empty bytes instead, so the two results stay distinct.
    EXPECT_FALSE(fs->read(ItemPath("/d/l"), 10));
    EXPECT_FALSE(fs->read(ItemPath("/d"), 10));
    EXPECT_EQ(fs->read(ItemPath("/d/b"), 0), platform::Bytes{});
    // A link's size is the length of its target text, four characters for "../t".
    EXPECT_EQ(fs->node(ItemPath("/d/l"))->bytes, 4);
    // Being unlistable hides the listing only; an item inside can still be found by its path.
    fs->markUnlistable("/d");
    EXPECT_TRUE(fs->children(ItemPath("/d")).empty());
    EXPECT_FALSE(fs->canList(ItemPath("/d")));
    EXPECT_TRUE(fs->exists(ItemPath("/d/b")));
}

TEST(MemoryFileSystem, KeepsFilesWhoseNamesDifferInBytesThatAreNotUTF8)
{
    auto fs = memory();
    // The bytes FF and FE cannot occur in UTF-8. Turning names into text with a replacement
    // character would make these two equal, and one file would overwrite the other.
    fs->addFile("/d/\xFF", "first");
    fs->addFile("/d/\xFE", "second");
    EXPECT_EQ(fs->children(ItemPath("/d")).size(), 2u);
    EXPECT_EQ(fs->read(ItemPath("/d/\xFF"), 10), platform::bytesOf("first"));
    EXPECT_EQ(fs->read(ItemPath("/d/\xFE"), 10), platform::bytesOf("second"));
}

TEST(MemoryFileSystem, MarksDevicesAndNetworkVolumes)
{
    auto fs = memory();
    fs->addFile("/Volumes/X/a", "a");
    // The device applies to what is already below the path and also to what is added later, such
    // as b. A neighbouring volume keeps device 1.
    fs->setDevice(ItemPath("/Volumes/X"), 7);
    fs->addFile("/Volumes/X/b", "b");
    fs->addFolder("/Volumes/Y");
    EXPECT_EQ(fs->node(ItemPath("/Volumes/X/a"))->device, 7);
    EXPECT_EQ(fs->node(ItemPath("/Volumes/X/b"))->device, 7);
    EXPECT_EQ(fs->node(ItemPath("/Volumes/Y"))->device, 1);
    // No node is needed at the path for it to be marked.
    fs->markNetwork(ItemPath("/Volumes/N"));
    EXPECT_TRUE(fs->isNetwork(ItemPath("/Volumes/N")));
    EXPECT_TRUE(fs->isNetwork(ItemPath("/Volumes/N/x")));
    // Whole path components are compared: Nx begins with the same letters as N but does not lie
    // below it.
    EXPECT_FALSE(fs->isNetwork(ItemPath("/Volumes/Nx")));
}

TEST(MemoryFileSystem, MovesSubtrees)
{
    auto fs = memory();
    fs->addFile("/a/x", "x");
    const auto a = *fs->node(ItemPath("/a")), x = *fs->node(ItemPath("/a/x"));
    // The missing folder /b is made on the way. The moved items keep their IDs and dates, so they
    // can be recognised as the same ones afterwards.
    ASSERT_TRUE(fs->move(ItemPath("/a"), ItemPath("/b/c")));
    EXPECT_TRUE(fs->isFolder(ItemPath("/b")));
    const auto c = *fs->node(ItemPath("/b/c")), cx = *fs->node(ItemPath("/b/c/x"));
    EXPECT_EQ(c.fileID, a.fileID);
    EXPECT_EQ(c.modified, a.modified);
    EXPECT_EQ(cx.fileID, x.fileID);
    EXPECT_EQ(cx.path.string(), "/b/c/x");
    EXPECT_FALSE(fs->node(ItemPath("/a")));
    EXPECT_TRUE(fs->children(ItemPath("/a")).empty());
    EXPECT_EQ(fs->children(ItemPath("/b/c")).size(), 1u);
    EXPECT_EQ(*fs->text("/b/c/x"), "x");

    fs->addFile("/taken", "t");
    // Both errors would fit here, since the source is missing and the destination exists; the
    // missing source is reported.
    EXPECT_EQ(fs->move(ItemPath("/missing"), ItemPath("/taken")).error().code, platform::FileError::fileNoSuchFile);
    EXPECT_EQ(fs->move(ItemPath("/b"), ItemPath("/taken")).error().code, platform::FileError::fileWriteFileExists);
    // Into its own subtree: refused, nothing changes.
    const auto paths = fs->allPaths();
    EXPECT_FALSE(fs->move(ItemPath("/b"), ItemPath("/b/c/inside")));
    EXPECT_EQ(fs->allPaths(), paths);
    // Below a file or a link, near or far: refused, nothing changes.
    fs->addLink("/link", "/b");
    // For /taken/y/z the folder y must not be left behind by the refused move. The link points to
    // a folder, but the move does not go through it.
    for (const char* destination : {"/taken/x", "/taken/y/z", "/link/x"}) {
        EXPECT_FALSE(fs->move(ItemPath("/b"), ItemPath(destination))) << destination;
        // One more than before, for the link added since the paths were taken.
        EXPECT_EQ(fs->allPaths().size(), paths.size() + 1) << destination;
    }
}

TEST(FileSystem, SharedOperationsReadThroughTheProtocol)
{
    auto fs = memory();
    fs->addPlist("/p.plist", {{"CFBundleIdentifier", "com.example.app"}});
    // Well-formed, but the outermost value must be a dictionary, so plist gives nothing for it.
    fs->addFile("/array.plist", "<plist><array><string>a</string></array></plist>");
    // json takes an array at the top, even an empty one, but not a bare number.
    fs->addFile("/three.json", "3");
    fs->addFile("/empty.json", "[]");
    fs->addFile("/bad.json", "{");
    fs->addFile(ItemPath("/big.plist"), platform::Bytes(5 * 1024 * 1024, ' '));
    EXPECT_EQ(*platform::plist::string(*fs->plist(ItemPath("/p.plist")), "CFBundleIdentifier"), "com.example.app");
    EXPECT_FALSE(fs->plist(ItemPath("/array.plist")));
    EXPECT_FALSE(fs->plist(ItemPath("/big.plist")));
    EXPECT_FALSE(fs->plist(ItemPath("/missing")));
    EXPECT_FALSE(fs->json(ItemPath("/three.json")));
    EXPECT_EQ(*fs->json(ItemPath("/empty.json")), platform::JSON::array());
    EXPECT_FALSE(fs->json(ItemPath("/bad.json")));

    fs->addFolder("/target");
    fs->addLink("/dir-link", "/target");
    fs->addLink("/dangling", "/nowhere");
    // The link itself exists although its target does not. In the same way a link to a folder is
    // not a folder and cannot be listed.
    EXPECT_TRUE(fs->exists(ItemPath("/dangling")));
    EXPECT_FALSE(fs->isFolder(ItemPath("/dir-link")));
    EXPECT_TRUE(fs->isFolder(ItemPath("/target")));
    EXPECT_FALSE(fs->canList(ItemPath("/dir-link")));
}

// Links on the first two levels go unreported: /a and /a/b are passed over, while /a/b/c is found
// from /a/b/c/d.
TEST(FileSystem, LooksForLinksOnlyThreeLevelsDown)
{
    auto fs = memory();
    fs->addLink("/a", "/elsewhere");
    EXPECT_FALSE(fs->hasLinkAbove(ItemPath("/a/b")));
    auto deeper = memory();
    deeper->addLink("/a/b/c", "/elsewhere");
    EXPECT_TRUE(deeper->hasLinkAbove(ItemPath("/a/b/c/d")));
    // The path itself is not looked at, just the folders above it.
    EXPECT_FALSE(deeper->hasLinkAbove(ItemPath("/a/b/c")));
    auto shallow = memory();
    shallow->addLink("/a/b", "/elsewhere");
    EXPECT_FALSE(shallow->hasLinkAbove(ItemPath("/a/b/c/d")));
}

TEST(Node, ComparesAndCodesEveryField)
{
    // The values are given by position, so a field added in the middle of Node would shift those
    // after it.
    const Node node{ItemPath("/a"), Node::Kind::link, 3, 9, Date{1}, Date{2}, 501, 0644, 7};
    Node other = node;
    other.created = Date{3};
    EXPECT_NE(node, other);
    const auto json = platform::json::encode(node);
    EXPECT_EQ(json["kind"], "link");
    EXPECT_EQ(platform::json::decode<Node>(json), node);
    auto pipe = json;
    // An unknown kind must throw and not fall back to some default; a missing field does the same
    // below.
    pipe["kind"] = "pipe";
    EXPECT_THROW(platform::json::decode<Node>(pipe), platform::DecodingError);
    auto noDevice = json;
    noDevice.erase("device");
    EXPECT_THROW(platform::json::decode<Node>(noDevice), platform::DecodingError);
    EXPECT_EQ(uninstall::nodeKind("folder"), Node::Kind::folder);
    // Kind names are matched exactly, including their case.
    EXPECT_FALSE(uninstall::nodeKind("Folder"));
}

TEST(FileSystem, EveryImplementationNamesWhatItsChildrenList)
{
    auto base = memory();
    base->addFile("/d/b", "b");
    base->addFile("/d/.hidden", "h");
    base->addFolder("/d/sub");
    // Points to a folder, but must be listed as a link and refuse to be listed itself.
    base->addLink("/d/l", "sub");
    base->addFolder("/empty");
    base->addFolder("/closed");
    base->markUnlistable("/closed");
    base->addFile("/f", "x");
    using Kind = Node::Kind;
    // The four stand on the same base, so differing results can come only from the way each one
    // builds its entries.
    const std::pair<const char*, FileSystemRef> implementations[] = {
        {"memory", base},
        {"the protocol's own, over children", std::make_shared<CountingFileSystem>(base)},
        {"forwarding", std::make_shared<ForwardingFileSystem>(base)},
        {"cached", std::make_shared<CachedFileSystem>(base)},
    };
    for (const auto& [name, fs] : implementations) {
        EXPECT_EQ(fs->entries(ItemPath("/d")),
                  (std::vector<FolderEntry>{
                      {".hidden", Kind::file}, {"b", Kind::file}, {"l", Kind::link}, {"sub", Kind::folder}}))
            << name;
        // An empty folder is an empty listing; what cannot be listed is none.
        EXPECT_EQ(fs->entries(ItemPath("/empty")), std::vector<FolderEntry>{}) << name;
        // A folder that cannot be listed, a file, a link to a folder and a missing path: each
        // gives no listing, which callers can tell from an empty one.
        for (const char* path : {"/closed", "/f", "/d/l", "/missing"})
            EXPECT_FALSE(fs->entries(ItemPath(path))) << name << " " << path;
    }
}

TEST(CachedFileSystem, RemembersFirstAnswers)
{
    auto base = memory();
    base->addFile("/f/one", "1");
    CachedFileSystem cached(base);
    // Asked while nothing is there, because the answer "missing" must be remembered as well. The
    // same goes for the listing of /made/later.
    EXPECT_FALSE(cached.node(ItemPath("/later")));
    EXPECT_EQ(cached.children(ItemPath("/f")).size(), 1u);
    EXPECT_EQ(cached.size(ItemPath("/f")), 4096);
    EXPECT_EQ(cached.entries(ItemPath("/f"))->size(), 1u);
    EXPECT_FALSE(cached.entries(ItemPath("/made/later")));

    // From here on the base changes behind the cache, and the answers given above must stay as
    // they were.
    base->addFile("/made/later/x", "x");
    EXPECT_FALSE(cached.entries(ItemPath("/made/later")));
    base->addFile("/later", "x");
    base->addFile("/f/two", "22");
    base->rewrite("/f/one", "changed");
    EXPECT_FALSE(cached.node(ItemPath("/later")));
    EXPECT_EQ(cached.children(ItemPath("/f")).size(), 1u);
    EXPECT_EQ(cached.entries(ItemPath("/f"))->size(), 1u);
    // The base would now say 8192, one block for each of the two files.
    EXPECT_EQ(cached.size(ItemPath("/f")), 4096);
    // Contents are not remembered: reading passes through to the base and sees the new text.
    EXPECT_EQ(platform::textOf(*cached.read(ItemPath("/f/one"), 100)), "changed");

    base->addFolder("/closed");
    base->markUnlistable("/closed");
    EXPECT_TRUE(cached.children(ItemPath("/closed")).empty());
    EXPECT_FALSE(cached.canList(ItemPath("/closed")));
    // Added after the cache was made, yet seen, because nobody had asked about this path before.
    base->addFolder("/open");
    EXPECT_TRUE(cached.canList(ItemPath("/open")));
}

TEST(CachedFileSystem, AsksTheBaseOnceWithoutHoldingItsLock)
{
    auto base = memory();
    base->addFile("/f/x", "x");
    auto counting = std::make_shared<CountingFileSystem>(base);
    CachedFileSystem cached(counting);
    // A remembered answer must not reach the base again, and the lock must not be held while the
    // base works: the base calls back into the cache from inside.
    counting->onCall([&](Operation operation, const ItemPath& path) {
        if (operation == Operation::node)
            cached.canList(path);
        else if (operation == Operation::children)
            cached.node(ItemPath("/other"));
    });
    for (int i = 0; i < 3; ++i) {
        cached.node(ItemPath("/f/x"));
        cached.children(ItemPath("/f"));
    }
    EXPECT_EQ(counting->total(Operation::children), 1);
    // Names are remembered on their own: the base lists once more for them, and only once.
    for (int i = 0; i < 3; ++i)
        cached.entries(ItemPath("/f"));
    // Listing for the names sets off the callback again, but /other has been remembered by then,
    // so the node count below does not grow to 3.
    EXPECT_EQ(counting->total(Operation::children), 2);
    EXPECT_EQ(counting->total(Operation::node), 2); // "/f/x", then "/other" asked from inside the listing
}
